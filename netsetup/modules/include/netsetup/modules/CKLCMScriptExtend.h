// The host extension that scripts of the definitions run with when the module framework starts
// them for a module instance: the target's property tree as "Properties", the framework's
// constants, the parameters and methods of the running instance and of its direct sub-instances.
//
// One object serves one script run, on the thread that runs it; it holds no lock and owns nothing.
#pragma once

#include <netsetup/xml-script/IKLScriptExtendIF.h>

class CKLModuleController;
class CKLModuleInstance;
class CKLModuleParamCollection;
class CKLTarget;

class CKLCMScriptExtend : public IKLScriptExtendIF {
public:
    // Binds the four pointers as given; none is tested here, a null target is no error.
    CKLCMScriptExtend(CKLModuleController* controller, CKLModuleInstance* instance,
                      CKLModuleParamCollection* params, CKLTarget* target);
    ~CKLCMScriptExtend() override;

    // The target's property trace, empty without a target.
    virtual CKLString ToTraceString();
    // An empty name is the bound instance; otherwise the first direct sub-instance of that exact
    // local name; null for no match or no bound instance.
    virtual CKLModuleInstance* objectNameToInstance(CKLString& name);

    static IKLVariantObjectIF* getValueProperties(IKLScriptExtendIF* extension, CKLString& name, CKLString& path);
    static void execSetConst(IKLScriptExtendIF* extension, CKLString& object, CKLScriptParams& params, void* user);
    static void execGetConst(IKLScriptExtendIF* extension, CKLString& object, CKLScriptParams& params, void* user);
    static void execSetParameter(IKLScriptExtendIF* extension, CKLString& object, CKLScriptParams& params,
                                 void* user);
    static void execGetParameter(IKLScriptExtendIF* extension, CKLString& object, CKLScriptParams& params,
                                 void* user);
    static void execCallMethod(IKLScriptExtendIF* extension, CKLString& object, CKLScriptParams& params, void* user);
    static void execIsPropertyExist(IKLScriptExtendIF* extension, CKLString& object, CKLScriptParams& params,
                                    void* user);

private:
    CKLModuleController* m_controller;
    CKLModuleInstance* m_instance;
    CKLModuleParamCollection* m_params;
    CKLTarget* m_target;
};
