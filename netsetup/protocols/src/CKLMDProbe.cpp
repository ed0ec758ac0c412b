// The probe module's driver.
#include <netsetup/protocols/CKLMDProbe.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/protocols/CKLProbe.h>

IKLModInstanceIF* CKLMDProbe::onNew()
{
    KL_TRY { return new CKLProbe(); }
    KL_TRANSLATE("KLMDProbe", "KLMDProbe")
}

void CKLMDProbe::onDelete(IKLModInstanceIF* object) { delete object; }
