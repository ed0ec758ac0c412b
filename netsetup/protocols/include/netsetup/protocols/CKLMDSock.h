// The socket module's driver ("KLMDSock"): makes and unmakes CKLSock instance objects and
// switches the socket library on and off with the module framework. Instances made by the driver
// refuse to work while it is switched off, instead of reporting success without any I/O.
#pragma once

#include <netsetup/modules/CKLModule.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

class CKLMDSock : public CKLModule {
public:
    CKLMDSock();
    // A constant every instance made afterwards starts with.
    void SetConst(const char* name, const char* value);

protected:
    void onInitialize(CKLModuleParamCollection* params) override;
    void onTerminate(CKLModuleParamCollection* params) override;
    IKLModInstanceIF* onNew() override;
    void onDelete(IKLModInstanceIF* object) override;

private:
    std::shared_ptr<std::atomic<bool>> m_enabled;
    std::map<std::string, std::string> m_consts;
};
