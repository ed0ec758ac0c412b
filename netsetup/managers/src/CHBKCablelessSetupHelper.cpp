// The cableless setup's Wi-Fi helper.
#include <netsetup/managers/CHBKCablelessSetupHelper.h>

#include <netsetup/wifi/KLSFBundleHelper.h>

#include <cstring>
#include <string>

using platform::Value;

namespace {

bool answerFlag(const Value& answer, const char* key)
{
    Value value = answer.get(key);
    return value.isBoolean() && value.asBoolean();
}

bool succeeded(const Value& answer)
{
    if (!answer.isDictionary())
        return false;
    Value code = answer.get("ReturnCode");
    return code.isInteger() && code.asInteger() == 0;
}

} // namespace

CHBKCablelessSetupHelper::~CHBKCablelessSetupHelper() { CHBKCablelessSetupHelper::Terminate(); }

KLSFAirPort* CHBKCablelessSetupHelper::wifiObject() const { return KLSFBundleHelper::SharedAirPort(); }

bool CHBKCablelessSetupHelper::Initialize()
{
    if (!KLSFBundleHelper::SharedAirPort())
        return false;
    m_objBridge = platform::Ref<HBKCablelessSetupCocoaBridge>(new HBKCablelessSetupCocoaBridge(), platform::adoptRef);
    m_objBridge->Initialize();
    m_objBridge->SetCallbackIF(this);
    return true;
}

void CHBKCablelessSetupHelper::Terminate()
{
    if (!m_objBridge)
        return;
    m_objBridge->SetCallbackIF(nullptr);
    m_objBridge->Terminate();
    m_objBridge = nullptr;
    storeRequest(nullptr, nullptr, nullptr, nullptr, nullptr);
}

void CHBKCablelessSetupHelper::storeRequest(IHBKCablelessSetupHelperCallbackIF* callback, _HBKCSH_WLANINFO* info,
                                            bool* ibssExists, bool* errorLevelHigh, _HBKCSH_IPADDRESSINFO* address)
{
    std::lock_guard lock(m_requestMutex);
    m_pCallbackIF = callback;
    m_pWLanInfo = info;
    m_pbExistIBSS = ibssExists;
    m_pbErrorLevelHigh = errorLevelHigh;
    m_pIPAddressInfo = address;
}

bool CHBKCablelessSetupHelper::IsNICAvailable() const
{
    KLSFAirPort* airPort = KLSFBundleHelper::SharedAirPort();
    if (!airPort)
        return false;
    Value answer = airPort->GetNICAvailability();
    return succeeded(answer) && answerFlag(answer, "HasEnableNIC");
}

bool CHBKCablelessSetupHelper::IsWirelessLANEnabled() const
{
    KLSFAirPort* airPort = KLSFBundleHelper::SharedAirPort();
    if (!airPort)
        return false;
    Value answer = airPort->GetWirelessLANStatus();
    return succeeded(answer) && answerFlag(answer, "IsWirelessOn");
}

bool CHBKCablelessSetupHelper::GetCablelessSetupCapability(const char* hardwareType, _HBKCSH_CAPABILITYINFO* info) const
{
    KLSFAirPort* airPort = KLSFBundleHelper::SharedAirPort();
    if (!airPort)
        return false;
    Value answer = airPort->GetCablelessSetupCapabilityWithHWType(Value(hardwareType ? hardwareType : ""), false);
    if (!succeeded(answer))
        return false;
    if (m_bCheckWiFi5GHz && answerFlag(answer, "Is5GHz"))
        return false;
    Value can = answer.get("CanCablelessSetup");
    Value name = answer.get("ESSIDName");
    if (!can.isBoolean() || !name.isString())
        return false;
    if (info) {
        info->CanCablelessSetup = can.asBoolean();
        HBKCSHCopyText(info->ESSIDName, sizeof info->ESSIDName, name.asString().c_str());
    }
    return true;
}

_HBKCSH_PROCESS CHBKCablelessSetupHelper::GetCurrentWirelessLANInfo(IHBKCablelessSetupHelperCallbackIF* callback,
                                                                    _HBKCSH_WLANINFO* info, bool asynchronous)
{
    storeRequest(callback, info, nullptr, nullptr, nullptr);
    if (!m_objBridge)
        return HBKCSH_PROCESS_FAILED;
    if (!asynchronous) {
        m_objBridge->GetCurrentWirelessLANInfo(info);
        return HBKCSH_PROCESS_SUCCESS;
    }
    KLSFAirPort* wifi = wifiObject();
    return wifi && wifi->IsCablelessSetupNow() ? HBKCSH_PROCESS_RUNNING : HBKCSH_PROCESS_FAILED;
}

void CHBKCablelessSetupHelper::GetCurrentWirelessLANInfo_StartThread(IHBKCablelessSetupHelperCallbackIF*,
                                                                     _HBKCSH_WLANINFO*, bool)
{
    // The read runs on the bridge's worker, never on the main thread, which a caller of Stop may hold.
    if (m_objBridge)
        m_objBridge->GetCurrentWirelessLANInfoRequest();
}

_HBKCSH_PROCESS CHBKCablelessSetupHelper::ChangeWirelessLANConnection(IHBKCablelessSetupHelperCallbackIF* callback,
                                                                      const char* hardwareType, bool* ibssExists,
                                                                      bool* errorLevelHigh, _HBKCSH_WLANINFO* info)
{
    storeRequest(callback, info, ibssExists, errorLevelHigh, nullptr);
    KLSFAirPort* wifi = wifiObject();
    if (!m_objBridge || !wifi)
        return HBKCSH_PROCESS_FAILED;
    if (wifi->IsCablelessSetupNow() && wifi->IsIBSSCreatedForCablelessSetup()) {
        if (errorLevelHigh)
            *errorLevelHigh = false;
        if (ibssExists)
            *ibssExists = false;
        m_objBridge->GetCurrentWirelessLANInfo(info);
        return HBKCSH_PROCESS_SUCCESS;
    }
    m_objBridge->SetHWType(hardwareType ? hardwareType : "");
    return HBKCSH_PROCESS_RUNNING;
}

void CHBKCablelessSetupHelper::ChangeWirelessLANConnection_StartThread(IHBKCablelessSetupHelperCallbackIF*, const char*,
                                                                       bool*, bool*, _HBKCSH_WLANINFO*)
{
    if (m_objBridge)
        m_objBridge->ChangeWirelessLANConnectionRequest();
}

_HBKCSH_PROCESS CHBKCablelessSetupHelper::RestoreWirelessLANConnection(IHBKCablelessSetupHelperCallbackIF* callback,
                                                                       bool* errorLevelHigh)
{
    storeRequest(callback, nullptr, nullptr, errorLevelHigh, nullptr);
    KLSFAirPort* wifi = wifiObject();
    if (!m_objBridge || !wifi)
        return HBKCSH_PROCESS_FAILED;
    if (!wifi->IsCablelessSetupNow() && wifi->ErrorLevel() == 1) {
        if (errorLevelHigh)
            *errorLevelHigh = false;
        return HBKCSH_PROCESS_SUCCESS;
    }
    return HBKCSH_PROCESS_RUNNING;
}

void CHBKCablelessSetupHelper::RestoreWirelessLANConnection_StartThread(IHBKCablelessSetupHelperCallbackIF*, bool*)
{
    if (m_objBridge)
        m_objBridge->RestoreWirelessLANConnectionRequest();
}

bool CHBKCablelessSetupHelper::IsWirelessLANConnectionChanged() const
{
    KLSFAirPort* wifi = wifiObject();
    return wifi && wifi->IsIBSSCreatedForCablelessSetup();
}

_HBKCSH_PROCESS CHBKCablelessSetupHelper::GetUsableIPAddressInfo(IHBKCablelessSetupHelperCallbackIF* callback,
                                                                 _HBKCSH_IPADDRESSINFO* info)
{
    storeRequest(callback, nullptr, nullptr, nullptr, info);
    return m_objBridge ? HBKCSH_PROCESS_RUNNING : HBKCSH_PROCESS_FAILED;
}

void CHBKCablelessSetupHelper::GetUsableIPAddressInfo_StartThread(IHBKCablelessSetupHelperCallbackIF*,
                                                                  _HBKCSH_IPADDRESSINFO*)
{
    if (m_objBridge)
        m_objBridge->GetUsableIPAddressInfoRequest();
}

void CHBKCablelessSetupHelper::AbortGetUsableIPAddressInfo()
{
    if (m_objBridge)
        m_objBridge->CancelUsableIPAddressInfoRequest();
    // The report of the given-up wait, and nothing of the caller kept afterwards.
    std::lock_guard lock(m_requestMutex);
    IHBKCablelessSetupHelperCallbackIF* callback = m_pCallbackIF;
    m_pIPAddressInfo = nullptr;
    if (callback)
        callback->OnGetUsableIPAddressInfo(this, HBKCSH_PROCESS_FAILED);
}

bool CHBKCablelessSetupHelper::GetCurrentIPAddressInfo(_HBKCSH_IPADDRESSINFO* info, bool refresh)
{
    return m_objBridge && m_objBridge->GetCurrentIPAddressInfo(info, refresh);
}

bool CHBKCablelessSetupHelper::SetWACSetupOption(_HBKCSH_WACMODE mode, int totalSeconds, int searchSeconds)
{
    if (m_objBridge)
        m_objBridge->SetOptionDictionary(Value::dictionary({ { "WACMode", Value(mode == 4 ? "WAC2" : "Cableless") },
            { "TotalTimeoutSec", Value(std::to_string(totalSeconds)) },
            { "SearchTimeoutSec", Value(std::to_string(searchSeconds)) } }));
    return true;
}

void CHBKCablelessSetupHelper::SetCheckWiFi5GHz(bool printerSupports5GHz, bool ssidGiven)
{
    m_bCheckWiFi5GHz = !printerSupports5GHz && !ssidGiven;
    if (m_objBridge)
        m_objBridge->SetCheckWiFi5GHz(m_bCheckWiFi5GHz);
}

bool CHBKCablelessSetupHelper::IsWiFiDirect5GHz() { return m_objBridge && m_objBridge->IsWiFiDirect5GHz(); }

void CHBKCablelessSetupHelper::AbortWirelessLANOperation()
{
    storeRequest(nullptr, nullptr, nullptr, nullptr, nullptr);
    if (m_objBridge)
        m_objBridge->AbortWirelessLANOperation();
}

void CHBKCablelessSetupHelper::GetCurrentWirelessLANInfoCompleted(bool result, const _HBKCSH_WLANINFO* info)
{
    std::lock_guard lock(m_requestMutex);
    if (!m_pCallbackIF || !wifiObject())
        return;
    bool copied = result && info && m_pWLanInfo;
    if (copied)
        *m_pWLanInfo = *info;
    m_pCallbackIF->OnGetCurrentWirelessLANInfo(this, copied ? HBKCSH_PROCESS_SUCCESS : HBKCSH_PROCESS_FAILED);
}

void CHBKCablelessSetupHelper::CheckBeforeCablelessSetupWithHWTypeCompleted()
{
    std::lock_guard lock(m_requestMutex);
    if (m_pCallbackIF)
        m_pCallbackIF->OnCheckBeforeCablelessSetupWithHWType(this);
}

void CHBKCablelessSetupHelper::ChangeWirelessLANConnectionCompleted(bool result, bool ibssExists,
                                                                    const _HBKCSH_WLANINFO* info)
{
    std::lock_guard lock(m_requestMutex);
    KLSFAirPort* wifi = wifiObject();
    if (!m_pCallbackIF || !wifi)
        return;
    if (m_pbExistIBSS)
        *m_pbExistIBSS = false;
    if (m_pbErrorLevelHigh)
        *m_pbErrorLevelHigh = false;
    if (m_pWLanInfo) {
        if (keepsMovedRecord() && info)
            *m_pWLanInfo = *info;
        else
            HBKCSHWipe(*m_pWLanInfo);
    }
    if (!result) {
        if (m_pbExistIBSS && ibssExists)
            *m_pbExistIBSS = true;
        if (m_pbErrorLevelHigh && wifi->ErrorLevel() >= 2)
            *m_pbErrorLevelHigh = true;
    }
    m_pCallbackIF->OnChangeWirelessLANConnection(this, result ? HBKCSH_PROCESS_SUCCESS : HBKCSH_PROCESS_FAILED);
}

void CHBKCablelessSetupHelper::ChangeWirelessLANConnectionCanceled()
{
    std::lock_guard lock(m_requestMutex);
    if (!m_pCallbackIF || !wifiObject())
        return;
    if (m_pbExistIBSS)
        *m_pbExistIBSS = false;
    if (m_pbErrorLevelHigh)
        *m_pbErrorLevelHigh = false;
    if (m_pWLanInfo)
        HBKCSHWipe(*m_pWLanInfo);
    m_pCallbackIF->OnChangeWirelessLANConnection(this, HBKCSH_PROCESS_CANCELED);
}

void CHBKCablelessSetupHelper::RestoreWirelessLANConnectionCompleted(bool result)
{
    std::lock_guard lock(m_requestMutex);
    KLSFAirPort* wifi = wifiObject();
    if (!m_pCallbackIF || !wifi)
        return;
    if (m_pbErrorLevelHigh) {
        *m_pbErrorLevelHigh = false;
        if (!result && restoreErrorLevelHigh(wifi->ErrorLevel()))
            *m_pbErrorLevelHigh = true;
    }
    m_pCallbackIF->OnRestoreWirelessLANConnection(this, result ? HBKCSH_PROCESS_SUCCESS : HBKCSH_PROCESS_FAILED);
}

void CHBKCablelessSetupHelper::GetUsableIPAddressInfoCompleted(bool result, const char* ipAddress,
                                                               const char* subnetMask)
{
    {
        std::lock_guard lock(m_requestMutex);
        if (!m_pCallbackIF || !wifiObject())
            return;
        // A text that does not fit the record is no address: cutting it would name another host.
        auto fits = [](const char* text) { return text && *text && std::strlen(text) < sizeof(_HBKCSH_IPADDRESSINFO::IPAddress); };
        bool copied = result && m_pIPAddressInfo && fits(ipAddress) && fits(subnetMask);
        if (copied) {
            HBKCSHCopyText(m_pIPAddressInfo->IPAddress, sizeof m_pIPAddressInfo->IPAddress, ipAddress);
            HBKCSHCopyText(m_pIPAddressInfo->SubnetMask, sizeof m_pIPAddressInfo->SubnetMask, subnetMask);
        }
        m_pCallbackIF->OnGetUsableIPAddressInfo(this, copied ? HBKCSH_PROCESS_SUCCESS : HBKCSH_PROCESS_FAILED);
    }
    if (m_objBridge)
        m_objBridge->CancelUsableIPAddressInfoRequest();
}
