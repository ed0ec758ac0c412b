// The engine's built-in module drivers, registered by name at every start-up of the framework.
#include <netsetup/modules/CKLCMApi.h>
#include <netsetup/modules/CKLMDExecFunc.h>

#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLMDProbe.h>
#include <netsetup/protocols/CKLMDRebootPolling.h>
#include <netsetup/protocols/CKLMDSock.h>

void CKLCMApi::InitializeModuleLibraries(CKLCMApi& api)
{
    api.AddModuleStaticLibrary("KLMDExecFunc", new CKLMDExecFunc());
    api.AddModuleStaticLibrary("KLMDProbe", new CKLMDProbe());
    api.AddModuleStaticLibrary("KLMDRebootPolling", new CKLMDRebootPolling());
    CKLModule* klpc = new CKLMDKLPC();
    api.AddModuleStaticLibrary("KLMDKLPC", klpc);
    api.AddModuleStaticLibrary("KLMDSock", new CKLMDSock());
}
