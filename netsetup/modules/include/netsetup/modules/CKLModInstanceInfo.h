// One instance of the module mapping: the template from which running instances are built. Its
// children are the instances chained below it, each under its full dotted name; it owns them.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/core/TKLStringKeyCollection.h>

class CKLModule;
class CKLModuleInstance;
class CKLModuleParamCollection;
class CKLXmlElement;

class CKLModInstanceInfo;
using CKLModInstanceInfoIterator = TKLObjectListIterator<CKLModInstanceInfo>;
using CKLModInstanceInfoConstIterator = TKLObjectListConstIterator<CKLModInstanceInfo>;

class CKLModInstanceInfo
    : public TKLStringKeyCollection<CKLModInstanceInfo, CKLModInstanceInfoIterator, CKLModInstanceInfoConstIterator> {
public:
    explicit CKLModInstanceInfo(const char* name = nullptr);
    ~CKLModInstanceInfo() override;
    CKLModInstanceInfo& operator=(const CKLModInstanceInfo& other);

    // Reads the "module" attribute (required: EKLDefineFormatException), then "method" (else the
    // name), "methodRecv" (else the method), "onStartMethod" and "onEndMethod".
    virtual void Initialize(CKLXmlElement* element);
    virtual const CKLString& GetName() const { return m_name; }
    virtual const CKLString& GetLocalName() const { return m_localName; }
    virtual void SetLocalName(const char* name) { m_localName = name ? name : ""; }
    virtual const CKLString& GetModuleName() const { return m_moduleName; }
    virtual CKLModule* GetModule() const { return m_module; }
    virtual void SetModule(CKLModule* module) { m_module = module; }
    virtual const CKLString& GetMethod() const { return m_method; }
    virtual const CKLString& GetMethodRecv() const { return m_methodRecv; }
    virtual const CKLString& GetOnStartMethod() const { return m_onStartMethod; }
    virtual const CKLString& GetOnEndMethod() const { return m_onEndMethod; }
    CKLXmlElement* GetDefinition() const { return m_definition; }
    // Builds one running instance from this record: a top-level one bound to the controller's API
    // without a parent, else a sub-instance added to the parent. Null when the controller's
    // creation switches refuse the record. A top-level instance whose chain fails to build is
    // destroyed before the exception passes on.
    virtual CKLModuleInstance* CreateInstance(CKLModuleParamCollection* params, CKLModuleInstance* parent);
    // The packets the whole subtree sends for the list.
    virtual int GetPacketCount(const char* listName) const;

protected:
    void onDelete(CKLModInstanceInfo* info) override { delete info; }
    CKLModInstanceInfo* onNew(const CKLString& key) override { return new CKLModInstanceInfo(key); }

private:
    CKLXmlElement* m_definition;
    CKLModule* m_module;
    CKLString m_name;
    CKLString m_localName;
    CKLString m_method;
    CKLString m_methodRecv;
    CKLString m_moduleName;
    CKLString m_onStartMethod;
    CKLString m_onEndMethod;
};
