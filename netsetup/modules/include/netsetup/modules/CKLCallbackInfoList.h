// The module controller's queue of results, first in first out. It owns its records: Pop hands
// one to the caller, every other removal destroys it.
#pragma once

#include <netsetup/core/TKLObjectList.h>
#include <netsetup/modules/CKLCallbackInfo.h>

using CKLCallbackInfoIterator = TKLObjectListIterator<CKLCallbackInfo>;
using CKLCallbackInfoConstIterator = TKLObjectListConstIterator<CKLCallbackInfo>;

class CKLCallbackInfoList
    : public TKLObjectList<CKLCallbackInfo, CKLCallbackInfoIterator, CKLCallbackInfoConstIterator> {
public:
    CKLCallbackInfoList() = default;
    ~CKLCallbackInfoList() override { RemoveAll(); }

    // Destroys every record naming the non-null instance, target or user parameter.
    virtual void RemoveCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user);
    virtual void Push(CKLCallbackInfo* info) { m_list.push_back(info); }
    // The head record, now the caller's; null when the queue is empty.
    virtual CKLCallbackInfo* Pop();

protected:
    CKLCallbackInfo* onNew() override { return new CKLCallbackInfo(); }
    void onDelete(CKLCallbackInfo* info) override { delete info; }
};
