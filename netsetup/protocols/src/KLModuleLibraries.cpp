// The engine's built-in module drivers, registered by name at every start-up of the framework.
#include <netsetup/modules/CKLCMApi.h>

#include <netsetup/protocols/CKLMDSock.h>

void CKLCMApi::InitializeModuleLibraries(CKLCMApi& api) { api.AddModuleStaticLibrary("KLMDSock", new CKLMDSock()); }
