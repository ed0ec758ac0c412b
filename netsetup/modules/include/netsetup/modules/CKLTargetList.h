// The devices one discovery produced. MargeOrAddTarget merges a probed target into the entry the
// controller's merge conditions find for it, or adds a copy; the probed target stays the caller's.
//
// The list's lock guards RemoveAll, RemoveAt, MargeOrAddTarget and GetCount; a walker sharing the
// list holds Lock and Unlock around the iterators. The list deletes no target in its destructor;
// RemoveAll and RemoveAt with true destroy the targets they take out.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/core/TKLObjectList.h>
#include <netsetup/modules/CKLApiObject.h>

#include <list>

class CKLTarget;

using CKLTargetIterator = TKLObjectListIterator<CKLTarget>;
using CKLTargetConstIterator = TKLObjectListConstIterator<CKLTarget>;

class CKLTargetList : public CKLApiObject, public CKLLockableObject {
public:
    explicit CKLTargetList(CKLCMApi* api = nullptr);
    ~CKLTargetList() override;
    CKLTargetList(const CKLTargetList&) = delete;
    // Appends the target and makes this its list; null adds nothing. Takes no lock.
    virtual CKLTarget* Add(CKLTarget* target);
    virtual void RemoveAll();
    // Takes out the first entry equal to the target, destroying it when `destroy`.
    virtual void RemoveAt(CKLTarget* target, bool destroy);
    // The listed target for the probed device; `merged` tells whether it was already listed.
    // Null (flag untouched) for a null target or a lock that cannot be taken; null (flag false)
    // for a new device once the list holds kMaxProbedTargets: answers from the network alone
    // never grow it without bound.
    virtual CKLTarget* MargeOrAddTarget(CKLTarget* probed, bool& merged);
    static constexpr int kMaxProbedTargets = 4096;
    virtual int GetCount();
    virtual CKLTargetIterator Iterator() { return CKLTargetIterator(&m_targets, m_targets.begin()); }
    virtual CKLTargetConstIterator ConstIterator() const
    {
        return CKLTargetConstIterator(&m_targets, m_targets.begin());
    }
    // Hands the list to the controller's DeleteTargetList.
    virtual void Destroy();
    virtual void onDestroy() {}

private:
    std::list<CKLTarget*> m_targets;
};
