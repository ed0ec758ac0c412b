// The argument block of every module call: named parameters plus the controller, instances,
// target, listeners and names the call runs for, and a return slot.
//
// A lookup by name tries the exact name, then "<owning instance>.<name>", then
// "<owning instance's module>.<name>", so a caller can address one instance of a chain or every
// instance of one module. Assignment copies everything except the owning instance and the return
// value.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLVariant.h>
#include <netsetup/core/TKLStringKeyCollection.h>
#include <netsetup/modules/CKLModuleParam.h>

class CKLModuleController;
class CKLModuleInstance;
class CKLStreamCollection;
class CKLTarget;
class CKLTargetList;
class IKLFunctionListener;
class IKLProgressListener;

using CKLModuleParamIterator = TKLObjectListIterator<CKLModuleParam>;
using CKLModuleParamConstIterator = TKLObjectListConstIterator<CKLModuleParam>;

class CKLModuleParamCollection
    : public TKLStringKeyCollection<CKLModuleParam, CKLModuleParamIterator, CKLModuleParamConstIterator> {
public:
    CKLModuleParamCollection();
    CKLModuleParamCollection(const CKLModuleParamCollection& other);
    ~CKLModuleParamCollection() override;

    using TKLStringKeyCollection::GetAt;
    CKLModuleParam* GetAt(const char* name) const override;

    virtual void SetTargetInstance(CKLModuleInstance* instance) { m_targetInstance = instance; }
    CKLModuleInstance* GetTargetInstance() const { return m_targetInstance; }
    virtual void SetModuleController(CKLModuleController* controller) { m_controller = controller; }
    virtual CKLModuleController* GetModuleController() const { return m_controller; }
    virtual void SetTarget(CKLTarget* target) { m_target = target; }
    virtual CKLTarget* GetTarget() const { return m_target; }
    virtual void SetTargetList(CKLTargetList* list) { m_targetList = list; }
    virtual CKLTargetList* GetTargetList() const { return m_targetList; }
    virtual void SetRootInstance(CKLModuleInstance* instance) { m_rootInstance = instance; }
    CKLModuleInstance* GetRootInstance() const { return m_rootInstance; }
    virtual void SetFunctionName(const char* name) { m_functionName = name ? name : ""; }
    virtual const CKLString& GetFunctionName() const { return m_functionName; }
    virtual void SetCallPacketListName(const char* name) { m_callPacketListName = name ? name : ""; }
    virtual const CKLString& GetCallPacketListName() const { return m_callPacketListName; }
    virtual void SetMethodName(const char* name) { m_methodName = name ? name : ""; }
    virtual const CKLString& GetMethodName() const { return m_methodName; }
    virtual void SetTemplateName(const char* name) { m_templateName = name ? name : ""; }
    virtual const CKLString& GetTemplateName() const { return m_templateName; }
    virtual void SetListener(IKLFunctionListener* listener) { m_listener = listener; }
    virtual IKLFunctionListener* GetListener() const { return m_listener; }
    virtual void SetProgressListener(IKLProgressListener* listener) { m_progressListener = listener; }
    virtual IKLProgressListener* GetProgressListener() const { return m_progressListener; }
    virtual void SetStreamCollection(CKLStreamCollection* streams) { m_streams = streams; }
    virtual CKLStreamCollection* GetStreamCollection() const { return m_streams; }
    virtual CKLModuleParamCollection& operator=(const CKLModuleParamCollection& other);
    // The parameter the lookup finds; on a miss, null, or with `create` a new empty one under the
    // exact name.
    virtual CKLModuleParam* GetParam(const char* name, bool create);
    virtual CKLVariant& GetReturn() { return m_return; }

protected:
    void onDelete(CKLModuleParam* param) override { delete param; }
    CKLModuleParam* onNew(const CKLString& key) override { return new CKLModuleParam(key); }

private:
    CKLModuleController* m_controller;
    CKLModuleInstance* m_rootInstance;
    CKLModuleInstance* m_targetInstance;
    CKLTarget* m_target;
    CKLTargetList* m_targetList;
    CKLStreamCollection* m_streams;
    IKLFunctionListener* m_listener;
    IKLProgressListener* m_progressListener;
    CKLString m_templateName;
    CKLString m_functionName;
    CKLString m_callPacketListName;
    CKLString m_methodName;
    CKLVariant m_return;
};
