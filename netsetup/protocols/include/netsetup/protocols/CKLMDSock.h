// The socket module's driver ("KLMDSock"): makes and unmakes CKLSock instance objects and
// switches the socket library on and off with the module framework. Instances of a driver that is
// switched off refuse to work instead of reporting success without any I/O.
#pragma once

#include <netsetup/modules/CKLModule.h>

class CKLMDSock : public CKLModule {
protected:
    void onInitialize(CKLModuleParamCollection* params) override;
    void onTerminate(CKLModuleParamCollection* params) override;
    IKLModInstanceIF* onNew() override;
    void onDelete(IKLModInstanceIF* object) override;
};
