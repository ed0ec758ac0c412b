// The probe module's instance object.
#include <netsetup/protocols/CKLProbe.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/protocols/CKLProbeRecvThread.h>

#include "TKLThreadTable.h"

CKLProbe::CKLProbe() : m_threads(std::make_unique<TKLThreadTable<CKLProbeRecvThread>>()) {}

CKLProbe::~CKLProbe() { removeAllThread(); }

void CKLProbe::DestroyInstance(CKLModuleInstance*, CKLModuleParamCollection*)
{
    KL_TRY { removeAllThread(); }
    KL_TRANSLATE("KLMDProbe", "KLProbe")
}

void CKLProbe::Stop(CKLModuleInstance*, CKLModuleParamCollection*)
{
    KL_TRY { removeAllThread(); }
    KL_TRANSLATE("KLMDProbe", "KLProbe")
}

void CKLProbe::CallMethod(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    KL_TRY
    {
        if (!instance || !params)
            KL_THROW(EKLNullObjectException, "KLMDProbe", "KLProbe");
        if (params->GetMethodName() == "Probe")
            Probe(instance, params);
        else
            KL_THROW(EKLUnsupportedException, "KLMDProbe", "KLProbe", params->GetMethodName());
    }
    KL_TRANSLATE("KLMDProbe", "KLProbe")
}

void CKLProbe::Probe(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    KL_TRY
    {
        // A second Probe without a Stop between starts afresh rather than leave two threads on one path.
        removeAllThread();
        for (auto it = instance->Iterator(); !it.IsDone(); it.Next()) {
            CKLModuleInstance* sub = it.Current();
            try {
                m_threads->Start(this, sub, new CKLProbeRecvThread(params, sub));
            } catch (EKLException* e) {
                CKLModuleController* controller = params->GetModuleController();
                if (!controller || !params->GetListener())
                    throw;
                controller->PostCallbackException(instance, params, params->GetTarget(), e);
            }
        }
    }
    KL_TRANSLATE("KLMDProbe", "KLProbe")
}

void CKLProbe::removeAllThread() { m_threads->EndAll(this); }

int CKLProbe::GetThreadCount() { return m_threads->GetCount(this); }
