// The reboot-polling module's driver.
#include <netsetup/protocols/CKLMDRebootPolling.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/protocols/CKLRebootPolling.h>

IKLModInstanceIF* CKLMDRebootPolling::onNew()
{
    KL_TRY { return new CKLRebootPolling(); }
    KL_TRANSLATE("KLMDRebootPolling", "KLMDRebootPolling")
}

void CKLMDRebootPolling::onDelete(IKLModInstanceIF* object) { delete object; }
