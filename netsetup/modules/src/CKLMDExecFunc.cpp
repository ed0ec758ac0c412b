// The function-execution module driver.
#include <netsetup/modules/CKLMDExecFunc.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLExecFunc.h>

CKLMDExecFunc::CKLMDExecFunc() = default;

CKLMDExecFunc::~CKLMDExecFunc() = default;

IKLModInstanceIF* CKLMDExecFunc::onNew()
{
    KL_TRY
    {
        return new CKLExecFunc;
    }
    KL_TRANSLATE("KLExecFunc", "KLMDExecFunc")
}

void CKLMDExecFunc::onDelete(IKLModInstanceIF* object)
{
    KL_TRY
    {
        delete object;
    }
    KL_TRANSLATE("KLExecFunc", "KLMDExecFunc")
}
