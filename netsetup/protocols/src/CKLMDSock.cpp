// The socket module's driver.
#include <netsetup/protocols/CKLMDSock.h>

#include <netsetup/core/CKLSocket.h>
#include <netsetup/protocols/CKLSock.h>

CKLMDSock::CKLMDSock() : m_enabled(std::make_shared<std::atomic<bool>>(false)) {}

void CKLMDSock::SetConst(const char* name, const char* value)
{
    if (name && value)
        m_consts[name] = value;
}

void CKLMDSock::onInitialize(CKLModuleParamCollection*)
{
    CKLSocket::Initialize();
    *m_enabled = true;
}

void CKLMDSock::onTerminate(CKLModuleParamCollection*)
{
    *m_enabled = false;
    CKLSocket::Terminate();
}

IKLModInstanceIF* CKLMDSock::onNew()
{
    auto* sock = new CKLSock(m_enabled);
    for (auto& [name, value] : m_consts)
        sock->SetConst(name.c_str(), value.c_str());
    return sock;
}

void CKLMDSock::onDelete(IKLModInstanceIF* object) { delete object; }
