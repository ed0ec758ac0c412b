// Running the definitions' scripts against a module instance.
#include <netsetup/modules/CKLModuleController.h>

#include <netsetup/modules/CKLCMScriptExtend.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptParams.h>

bool CKLModuleController::HasScript(const char* scriptName)
{
    CKLScriptCollection* scripts = scriptName ? m_loader.GetScriptCollection() : nullptr;
    return scripts && scripts->GetAt(scriptName);
}

bool CKLModuleController::ExecScript(const char* scriptName, CKLModuleInstance* instance,
                                     CKLModuleParamCollection* params, const CKLScriptParams* scriptParams)
{
    if (!scriptName || !*scriptName)
        return true;
    CKLScriptCollection* scripts = m_loader.GetScriptCollection();
    CKLScript* script = scripts ? scripts->GetAt(scriptName) : nullptr;
    if (!script)
        return false;
    CKLCMScriptExtend extension(this, instance, params, params ? params->GetTarget() : nullptr);
    // The run works on its own copy: the caller's arguments never change.
    CKLScriptParams arguments;
    if (scriptParams)
        arguments = *scriptParams;
    try {
        script->ExecScript(arguments, *scripts, &extension, nullptr);
    } catch (EKLException* e) {
        e->Destroy();
        return false;
    }
    return arguments.GetReturn()->ToBoolean(false);
}
