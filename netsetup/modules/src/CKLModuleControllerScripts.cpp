// Running the definitions' scripts against a module instance.
#include <netsetup/modules/CKLModuleController.h>

#include <netsetup/xml-script/CKLScriptCollection.h>

bool CKLModuleController::ExecScript(const char* scriptName, CKLModuleInstance*, CKLModuleParamCollection*,
                                     const CKLScriptParams*)
{
    if (!scriptName || !*scriptName)
        return true;
    CKLScriptCollection* scripts = m_loader.GetScriptCollection();
    if (!scripts || !scripts->GetAt(scriptName))
        return false;
    return false;
}
