// The socket module's driver.
#include <netsetup/protocols/CKLMDSock.h>

#include <netsetup/core/CKLSocket.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/protocols/CKLSock.h>

void CKLMDSock::onInitialize(CKLModuleParamCollection*)
{
    KL_TRY { CKLSocket::Initialize(); }
    KL_TRANSLATE("KLMDSock", "KLMDSock")
}

void CKLMDSock::onTerminate(CKLModuleParamCollection*)
{
    KL_TRY { CKLSocket::Terminate(); }
    KL_TRANSLATE("KLMDSock", "KLMDSock")
}

IKLModInstanceIF* CKLMDSock::onNew()
{
    KL_TRY { return new CKLSock(); }
    KL_TRANSLATE("KLMDSock", "KLMDSock")
}

void CKLMDSock::onDelete(IKLModInstanceIF* object) { delete object; }
