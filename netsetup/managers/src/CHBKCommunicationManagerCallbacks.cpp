// Communication manager: what it does with the configuration manager's reports, the detected
// addresses, and the relay to the facade's listeners.
#include <netsetup/managers/CHBKCommunicationManager.h>

#include <netsetup/core/CKLThread.h>
#include <netsetup/managers/CHBKAppSequenceManager.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>

template <typename Call> void CHBKCommunicationManager::relay(Call&& call)
{
    IHBKFacadeIF* facade = facadeOrNull();
    if (!facade)
        return;
    CKLThreadSync* sync = facade->GetCallbackSyncObject();
    try {
        CKLThreadLock lock(sync);
        if (lock.Lock() && facade->IsCallbackNotification())
            call(facade->GetCallbackIF());
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
    // A copy taken under the list's own lock: a listener added or removed meanwhile cannot move
    // the walk, and the facade's access lock is not needed here.
    for (IKLHBKCallbackIF* listener : facade->CopyAdditionalCallbackIFList()) {
        if (!listener)
            continue;
        try {
            CKLThreadLock lock(sync);
            if (lock.Lock() && facade->IsCallbackNotification())
                call(listener);
        } catch (...) {
            KLHBKSwallowCurrentException();
        }
    }
}

void CHBKCommunicationManager::queueRefused(CKLECMNIFInfo* record)
{
    {
        CKLThreadLock lock(&m_refusedSync);
        if (!lock.Lock())
            return;
        m_refused.push_back({record, m_generation});
    }
    CKLThreadLock start(&m_reaperStartSync);
    if (start.Lock())
        m_reaper.Start(nullptr);
}

void CHBKCommunicationManager::RefusedRecordReaper::OnThread(void*)
{
    for (;;) {
        CKLThreadLock reap(&m_owner.m_reapSync);
        if (!reap.Lock())
            return;
        RefusedRecord entry{nullptr, 0};
        uint64_t generation = 0;
        {
            CKLThreadLock lock(&m_owner.m_refusedSync);
            if (!lock.Lock() || m_owner.m_refused.empty())
                return;
            entry = m_owner.m_refused.front();
            m_owner.m_refused.erase(m_owner.m_refused.begin());
            generation = m_owner.m_generation;
        }
        if (entry.generation != generation)
            continue;
        try {
            m_owner.m_ecm.RemoveNIFInfo(entry.record);
        } catch (...) {
            KLHBKSwallowCurrentException();
        }
    }
}

void CHBKCommunicationManager::endReaper()
{
    CKLThreadLock start(&m_reaperStartSync);
    if (start.Lock())
        m_reaper.End();
}

_KLHBK_CONNECT_TYPE CHBKCommunicationManager::getConnectType(const CKLHBKNIFInfo& record,
                                                             _KLECM_CONNECT_TYPE type) const
{
    if (type != KLECM_CONNECT_LAN_KLPC)
        return KLHBK_CONNECT_OTHER;
    return record.IsWirelessLANConnected() ? KLHBK_CONNECT_WIRELESS : KLHBK_CONNECT_WIRED;
}

bool CHBKCommunicationManager::checkFilteringNIFInfo(const CKLHBKNIFInfo& record)
{
    auto matches = [&](const CKLHBKDeviceFilterInfo& filter) {
        if (filter.IsEnableHardwareTypeFiltering() && record.GetHardwareType() != filter.GetHardwareTypeFilterUInt32())
            return false;
        if (filter.IsEnableModelnameFiltering() && record.GetModelname() != filter.GetModelnameFilter())
            return false;
        if (filter.IsEnableMACAddressFiltering() && !filter.IsSameMACAddress(record.GetMACAddress()))
            return false;
        return true;
    };
    bool supported = true;
    if (IsSupportDeviceFilteringCurrent()) {
        KLHBKDeviceFilterList filters;
        GetSupportDeviceFilterListCurrent(filters);
        supported = false;
        for (const CKLHBKDeviceFilterInfo& filter : filters)
            if (matches(filter)) {
                supported = true;
                break;
            }
    }
    bool display = true;
    bool displayInForce = IsDisplayDeviceFilteringCurrent();
    if (displayInForce) {
        CKLHBKDeviceFilterInfo filter;
        GetDisplayDeviceFilterCurrent(filter);
        display = matches(filter);
    }
    IHBKFacadeIF* facade = facadeOrNull();
    if (facade && facade->GetAppSequenceManager()->GetConnectionType() == 10 && !displayInForce &&
        m_minimumHardwareType != 0) {
        uint32_t type = record.GetHardwareType();
        if (type < m_minimumHardwareType || type == 0xFFFFFFFFu)
            supported = false;
    }
    return supported && display;
}

bool CHBKCommunicationManager::registerDetectedIPAddressMap(const CKLString& address, const CKLHBKNIFInfo* record)
{
    CKLThreadLock lock(&m_detectedSync);
    if (!lock.Lock())
        return false;
    auto found = m_detectedAddresses.find(address);
    bool inserted = false;
    if (found == m_detectedAddresses.end()) {
        found = m_detectedAddresses.emplace(address, std::vector<const CKLHBKNIFInfo*>()).first;
        inserted = true;
    }
    // Another device at this address means a conflict; this record's own earlier reports do not.
    bool other = false;
    for (const CKLHBKNIFInfo* known : found->second)
        if (known != record)
            other = true;
    // An address seen before only on a refused device is recorded with an empty list.
    if (found->second.empty() && !inserted)
        other = true;
    if (record) {
        bool already = false;
        for (const CKLHBKNIFInfo* known : found->second)
            already = already || known == record;
        if (!already)
            found->second.push_back(record);
    }
    return other;
}

void CHBKCommunicationManager::notifyDetectedIPAddressNIFInfo(const CKLString& address, const CKLHBKNIFInfo* reporter)
{
    std::vector<const CKLHBKNIFInfo*> copy;
    {
        CKLThreadLock lock(&m_detectedSync);
        if (!lock.Lock())
            return;
        auto found = m_detectedAddresses.find(address);
        if (found == m_detectedAddresses.end())
            return;
        copy = found->second;
    }
    for (const CKLHBKNIFInfo* entry : copy) {
        if (!entry || entry == reporter || entry->IsIPAddrssConflict())
            continue;
        auto* record = const_cast<CKLHBKNIFInfo*>(entry);
        record->SetIPAddrssConflict(true);
        CKLString mac = record->GetMACAddress();
        _KLHBK_CONNECT_TYPE type = getConnectType(*record, KLECM_CONNECT_LAN_KLPC);
        bool unicast = record->IsUnicast(KLECM_CONNECT_LAN_KLPC);
        relay([&](IKLHBKCallbackIF* listener) { listener->OnProbe(record, mac, type, unicast, true); });
    }
}

void CHBKCommunicationManager::OnProbe(CKLECMNIFInfo* base, _KLECM_CONNECT_TYPE type, bool unicast, bool updated)
{
    try {
        auto* record = dynamic_cast<CKLHBKNIFInfo*>(base);
        IHBKFacadeIF* facade = facadeOrNull();
        if (!record || !facade)
            return;
        if ((facade->GetUIOptionFlags() & 0x01000000) && !record->IsUDPUnicast())
            return;
        if (!record->GetOwnerKLHBKInstance())
            record->SetOwnerKLHBKInstance(facade);
        bool accepted = checkFilteringNIFInfo(*record);
        if (accepted) {
            if (facade->GetAppSequenceManager()->GetConnectionType() == 10)
                accepted = !record->IsPOSPrinter();
            else
                accepted = !record->IsOEMPOSPrinter();
        }
        if (type == KLECM_CONNECT_LAN_KLPC) {
            record->SetVersionSupported(record->IsKLPCVersionSupported());
            CKLString address = record->GetCurrentIPAddress();
            notifyDetectedIPAddressNIFInfo(address, record);
            record->SetIPAddrssConflict(registerDetectedIPAddressMap(address, accepted ? record : nullptr));
        } else if (type == KLECM_CONNECT_USB_QOSV || type == KLECM_CONNECT_LAN_QOSV) {
            record->SetVersionSupported(record->IsAuthenticationVersionSupported());
        }
        if (!accepted) {
            queueRefused(record);
            return;
        }
        if (type == KLECM_CONNECT_LAN_KLPC && !record->IsEnableKLPC()) {
            record->SetLANConnected(false);
            return;
        }
        record->ConvertDefaultGateway();
        if (!record->GetConstProperty("UI.SSIDList.RefreshFlag"))
            record->SetPropertyString("UI.SSIDList.RefreshFlag", "true");
        record->ResetModify();
        CKLString mac = record->GetMACAddress();
        appendProbedMAC(mac);
        _KLHBK_CONNECT_TYPE listenerType = getConnectType(*record, type);
        relay([&](IKLHBKCallbackIF* listener) { listener->OnProbe(record, mac, listenerType, unicast, updated); });
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

namespace {
// Runs conversion steps on a successful result; the first failing step makes the result 15.
template <typename... Steps> _KLHBK_RESULT converted(_KLHBK_RESULT result, Steps... steps)
{
    if (result != KLHBK_RESULT_SUCCESS)
        return result;
    bool failed = false;
    ((failed = failed || steps() != KLHBK_RESULT_SUCCESS), ...);
    return failed ? KLHBK_RESULT_ENGINE_ERROR : result;
}
}

#define KLHBK_RELAY(method, ...)                                                                  \
    do {                                                                                          \
        CKLString mac = record->GetMACAddress();                                                  \
        _KLHBK_CONNECT_TYPE listenerType = getConnectType(*record, type);                         \
        relay([&](IKLHBKCallbackIF* listener) { listener->method(record, mac, listenerType, __VA_ARGS__); }); \
    } while (0)

#define KLHBK_RECORD_OR_RETURN()                                                                  \
    auto* record = dynamic_cast<CKLHBKNIFInfo*>(base);                                            \
    if (!record)                                                                                  \
        return;                                                                                   \
    auto outcome = static_cast<_KLHBK_RESULT>(result)

void CHBKCommunicationManager::OnCheckUnicast(CKLECMNIFInfo* base, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result,
                                              bool unicast)
{
    try {
        KLHBK_RECORD_OR_RETURN();
        outcome = converted(outcome, [&] { return record->ConvertDefaultGateway(); });
        record->ResetModify();
        KLHBK_RELAY(OnCheckUnicast, outcome, unicast);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCommunicationManager::OnGetSupportInformation(CKLECMNIFInfo* base, _KLECM_CONNECT_TYPE type,
                                                       _KLECM_RESULT result)
{
    try {
        KLHBK_RECORD_OR_RETURN();
        KLHBK_RELAY(OnGetSupportInformation, outcome);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCommunicationManager::OnGetListInfo(CKLECMNIFInfo* base, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result)
{
    try {
        KLHBK_RECORD_OR_RETURN();
        outcome = converted(outcome, [&] { return record->ConvertDefaultGateway(); });
        record->ResetModify();
        KLHBK_RELAY(OnGetListInfo, outcome);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCommunicationManager::OnGetDetail(CKLECMNIFInfo* base, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result)
{
    try {
        KLHBK_RECORD_OR_RETURN();
        outcome = converted(
            outcome, [&] { return record->CreateOptimizeSSIDList(); }, [&] { return record->ConvertCurrentSSID(); },
            [&] { return record->ConvertDefaultGateway(); });
        record->ResetModify();
        if (record->GetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL) == KLHBK_RESULT_RUNNING)
            record->SetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL, outcome);
        else if (record->GetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL_RETRY) == KLHBK_RESULT_RUNNING)
            record->SetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL_RETRY, outcome);
        else
            outcome = KLHBK_RESULT_ENGINE_ERROR;
        KLHBK_RELAY(OnGetDetail, outcome);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCommunicationManager::OnGetWirelessLANInfo(CKLECMNIFInfo* base, _KLECM_CONNECT_TYPE type,
                                                    _KLECM_RESULT result)
{
    try {
        KLHBK_RECORD_OR_RETURN();
        outcome = converted(outcome, [&] { return record->CreateOptimizeSSIDList(); });
        record->SetPropertyString("UI.SSIDList.RefreshFlag", outcome == KLHBK_RESULT_SUCCESS ? "false" : "true");
        record->ResetModify();
        record->SetCommandStatus(TARGETNIF_COMMAND_GET_WIRELESS_LAN_INFO, outcome);
        KLHBK_RELAY(OnGetWirelessLANInfo, outcome);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCommunicationManager::OnCheckPassword(CKLECMNIFInfo* base, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result)
{
    try {
        KLHBK_RECORD_OR_RETURN();
        record->SetCommandStatus(TARGETNIF_COMMAND_CHECK_PASSWORD, outcome);
        KLHBK_RELAY(OnCheckPassword, outcome);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCommunicationManager::OnSetDetail(CKLECMNIFInfo* base, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result)
{
    try {
        KLHBK_RECORD_OR_RETURN();
        CKLThread::Sleep(3000);
        record->SetCommandStatus(TARGETNIF_COMMAND_SET_DETAIL, outcome);
        KLHBK_RELAY(OnSetDetail, outcome);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCommunicationManager::OnFactReset(CKLECMNIFInfo* base, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result)
{
    try {
        KLHBK_RECORD_OR_RETURN();
        CKLThread::Sleep(3000);
        KLHBK_RELAY(OnFactReset, outcome);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCommunicationManager::OnRebootPolling(CKLECMNIFInfo* base, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result,
                                               bool unicast)
{
    try {
        KLHBK_RECORD_OR_RETURN();
        outcome = converted(
            outcome, [&] { return record->CreateOptimizeSSIDList(); }, [&] { return record->ConvertCurrentSSID(); },
            [&] { return record->ConvertDefaultGateway(); });
        record->SetPropertyString("UI.SSIDList.RefreshFlag", "true");
        record->ResetModify();
        record->SetCommandStatus(TARGETNIF_COMMAND_REBOOT_POLLING, outcome);
        KLHBK_RELAY(OnRebootPolling, outcome, unicast);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCommunicationManager::OnGetNetworkDiagnosis(CKLECMNIFInfo* base, _KLECM_CONNECT_TYPE type,
                                                     _KLECM_RESULT result)
{
    try {
        KLHBK_RECORD_OR_RETURN();
        record->SetCommandStatus(TARGETNIF_COMMAND_GET_NETWORK_DIAGNOSIS, outcome);
        KLHBK_RELAY(OnGetNetworkDiagnosis, outcome);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}
