// The configuration manager's probing, device list, forwarding to the client and the dispatch
// loop that delivers queued results.
#include <netsetup/config-manager/CKLECM.h>

#include <netsetup/config-manager/CKLECMNIFInfo.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/EKLException.h>

#include <algorithm>

#define KLECM_RETHROW() KLECMRethrowAsFamily("KLECM", __LINE__)

_KLECM_RESULT CKLECM::Probe(_KLECM_PROBE_CONNECT_TYPE type, const KLECMOptionMap* options)
{
    try {
        RemoveAllNIFInfo();
        {
            CKLThreadLock lock(&m_CallbackSync);
            if (lock.Lock())
                m_bProbeRunning = true;
        }
        m_ProbeInstance.StartProbe(type, options);
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

void CKLECM::StopProbe()
{
    try {
        {
            CKLThreadLock lock(&m_CallbackSync);
            if (lock.Lock())
                m_bProbeRunning = false;
        }
        m_ProbeInstance.StopProbe();
    } catch (...) {
        KLECM_RETHROW();
    }
}

bool CKLECM::IsRunningProbeProcess()
{
    try {
        return m_ProbeInstance.IsRunningProbeProcess();
    } catch (...) {
        KLECMSwallowCurrentException();
        return false;
    }
}

CKLECMNIFInfo* CKLECM::GetNIFInfo(const char* key)
{
    try {
        return m_ProbeInstance.GetNIFInfo(key);
    } catch (...) {
        KLECMSwallowCurrentException();
        return nullptr;
    }
}

CKLTargetList* CKLECM::GetNIFInfoList() const
{
    return m_ProbeInstance.GetNIFInfoList();
}

void CKLECM::removeNotedCallbacks(CKLTarget* onlyThis, bool all)
{
    CKLThreadLock lock(&m_UserCallbackSync);
    if (!lock.Lock())
        return;
    if (all) {
        for (const auto& entry : m_UserCallbackTargetMap)
            m_KLECMApi.RemoveUserCallbackInfo(entry.first);
        m_UserCallbackTargetMap.clear();
        return;
    }
    auto found = m_UserCallbackTargetMap.find(onlyThis);
    if (found == m_UserCallbackTargetMap.end())
        return;
    m_KLECMApi.RemoveUserCallbackInfo(onlyThis);
    m_UserCallbackTargetMap.erase(found);
}

void CKLECM::RemoveNIFInfo(CKLECMNIFInfo* record)
{
    try {
        // No delivery is under way while the dispatch lock is held.
        CKLThreadLock dispatch(&m_DispatchSync);
        if (!record || !dispatch.Lock())
            return;
        removeNotedCallbacks(record, false);
        m_ProbeInstance.DestroyNIFInfo(record);
    } catch (...) {
        KLECM_RETHROW();
    }
}

void CKLECM::RemoveAllNIFInfo()
{
    try {
        StopProbe();
        CKLThreadLock dispatch(&m_DispatchSync);
        if (!dispatch.Lock())
            return;
        removeNotedCallbacks(nullptr, true);
        m_ProbeInstance.ClearNIFList();
    } catch (...) {
        KLECM_RETHROW();
    }
}

CKLECMNIFInfo* CKLECM::CreateDummyNIFInfo(const char* key)
{
    try {
        return m_ProbeInstance.CreateDummyNIFInfo(key);
    } catch (...) {
        KLECMSwallowCurrentException();
        return nullptr;
    }
}

bool CKLECM::SetCallbackIF(IKLECMCallbackIF* callback)
{
    try {
        CKLThreadLock lock(&m_CallbackSync);
        if (!lock.Lock())
            return false;
        m_pCallbackIF = callback;
        return true;
    } catch (...) {
        KLECMSwallowCurrentException();
        return false;
    }
}

void CKLECM::SetCallbackNotification(bool notify)
{
    try {
        CKLThreadLock lock(&m_CallbackSync);
        if (lock.Lock())
            m_bCallbackNotification = notify;
    } catch (...) {
        KLECM_RETHROW();
    }
}

void CKLECM::PostCallbackUser(CKLTarget* target, KLCallbackFunc function, int kind, void* argument)
{
    try {
        CKLThreadLock lock(&m_UserCallbackSync);
        if (!lock.Lock())
            return;
        m_UserCallbackTargetMap[target] = nullptr;
        m_KLECMApi.PostCallbackUser(nullptr, target, function, kind, argument, nullptr);
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

// ---- forwarding ----

template <typename Call> void CKLECM::forwardToClient(Call&& call)
{
    try {
        CKLThreadLock lock(&m_CallbackSync);
        if (!lock.Lock())
            return;
        if (m_bCallbackNotification && m_pCallbackIF)
            call(m_pCallbackIF);
    } catch (...) {
        KLECM_RETHROW();
    }
}

void CKLECM::OnProbe(CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE type, bool unicast, bool)
{
    forwardToClient([&](IKLECMCallbackIF* client) {
        if (!m_bProbeRunning || !record)
            return;
        bool reported = record->IsProbeCallbackCompletion();
        if (!reported)
            record->SetProbeCallbackCompletion(true);
        client->OnProbe(record, type, unicast, reported);
    });
}

void CKLECM::OnCheckUnicast(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res, bool unicast)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnCheckUnicast(r, t, res, unicast); });
}

void CKLECM::OnGetSupportInformation(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnGetSupportInformation(r, t, res); });
}

void CKLECM::OnGetListInfo(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnGetListInfo(r, t, res); });
}

void CKLECM::OnGetDetail(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnGetDetail(r, t, res); });
}

void CKLECM::OnGetWirelessLANInfo(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnGetWirelessLANInfo(r, t, res); });
}

void CKLECM::OnCheckPassword(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnCheckPassword(r, t, res); });
}

void CKLECM::OnSetDetail(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnSetDetail(r, t, res); });
}

void CKLECM::OnFactReset(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnFactReset(r, t, res); });
}

void CKLECM::OnRebootPolling(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res, bool unicast)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnRebootPolling(r, t, res, unicast); });
}

void CKLECM::OnGetNetworkDiagnosis(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnGetNetworkDiagnosis(r, t, res); });
}

void CKLECM::OnSetupWebService(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnSetupWebService(r, t, res); });
}

void CKLECM::OnDeleteWebService(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res)
{
    forwardToClient([&](IKLECMCallbackIF* client) { client->OnDeleteWebService(r, t, res); });
}

// ---- dispatch thread ----

void CKLECM::OnThread(void* argument)
{
    try {
        auto* manager = static_cast<CKLECM*>(argument);
        if (manager)
            manager->dispatchCallbackLoop();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

void CKLECM::dispatchCallbackLoop()
{
    int wait = 0;
    while (!m_bRequestEndDispatch) {
        bool delivered = false;
        try {
            CKLThreadLock lock(&m_DispatchSync);
            if (lock.Lock())
                delivered = m_KLECMApi.DispatchCallback(0);
        } catch (...) {
            // A client that throws does not end the deliveries.
            KLECMSwallowCurrentException();
            continue;
        }
        if (delivered) {
            wait = 0;
            continue;
        }
        wait = wait == 0 ? 1 : std::min(wait * 2, 100);
        m_dispatchWake.Wait(wait);
    }
}
