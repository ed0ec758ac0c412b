// The Wi-Fi helper of the simple access-point setup.
#include <netsetup/managers/CHBKSimpleAPSetupHelper.h>

#include <netsetup/wifi/KLSFBundleHelper.h>

using platform::Value;

KLSFAirPort* CHBKSimpleAPSetupHelper::wifiObject() const { return KLSFBundleHelper::SharedSimpleAPAirPortSetup(); }

bool CHBKSimpleAPSetupHelper::Initialize()
{
    if (!CHBKCablelessSetupHelper::Initialize())
        return false;
    m_objBridge->SetCablelessSetup(wifiObject());
    return true;
}

bool CHBKSimpleAPSetupHelper::GetCablelessSetupCapability(const char* hardwareType, _HBKCSH_CAPABILITYINFO* info) const
{
    KLSFAirPort* wifi = wifiObject();
    if (!wifi)
        return false;
    Value answer = wifi->GetCablelessSetupCapabilityWithHWType(Value(hardwareType ? hardwareType : ""), false);
    Value code = answer.get("ReturnCode");
    if (!answer.isDictionary() || !code.isInteger() || code.asInteger() != 0)
        return false;
    if (info) {
        auto flag = [&](const char* key) { return answer.get(key).isBoolean() && answer.get(key).asBoolean(); };
        info->CanCablelessSetup = flag("CanAutoSetup") && flag("CanSimpleAPSetup");
        info->ESSIDName[0] = '\0';
    }
    return true;
}

_HBKCSH_PROCESS CHBKSimpleAPSetupHelper::CreateWirelessLANConnection(IHBKCablelessSetupHelperCallbackIF* callback,
                                                                     const _HBKCSH_WLANSETUPINFO* accessPoint, bool, bool)
{
    // A create reports no error level.
    storeRequest(callback, nullptr, nullptr, nullptr, nullptr);
    KLSFAirPort* wifi = wifiObject();
    if (!m_objBridge || !accessPoint || !wifi || !wifi->IsCablelessSetupNow() || !wifi->IsIBSSCreatedForCablelessSetup())
        return HBKCSH_PROCESS_FAILED;
    m_objBridge->SetESSIDName(accessPoint->SSID);
    m_objBridge->SetESSIDPassword(accessPoint->Password);
    return HBKCSH_PROCESS_RUNNING;
}

void CHBKSimpleAPSetupHelper::CreateWirelessLANConnection_StartThread(IHBKCablelessSetupHelperCallbackIF*,
                                                                      const _HBKCSH_WLANSETUPINFO*, bool, bool)
{
    if (m_objBridge)
        m_objBridge->CreateWirelessLANConnectionRequest();
}

void CHBKSimpleAPSetupHelper::AbortCreateWirelessLANConnection()
{
    if (m_objBridge)
        m_objBridge->AbortCreateWirelessLANConnectionRequest();
}

void CHBKSimpleAPSetupHelper::SetCheckWiFi5GHz(bool, bool)
{
    m_bCheckWiFi5GHz = false;
    if (m_objBridge)
        m_objBridge->SetCheckWiFi5GHz(false);
}

void CHBKSimpleAPSetupHelper::SetSkipChangeWirelessLANConnection(bool skip)
{
    if (m_objBridge)
        m_objBridge->SetOptionDictionary(
            Value::dictionary({ { "SkipChangeWirelessLANConnection", Value(skip ? "YES" : "NO") } }));
}

bool CHBKSimpleAPSetupHelper::IsSkipedConnectionWiFiDirect5GHz()
{
    return m_objBridge && m_objBridge->IsSkipedConnectionWiFiDirect5GHz();
}

void CHBKSimpleAPSetupHelper::CreateWirelessLANConnectionCompleted(bool result)
{
    std::lock_guard lock(m_requestMutex);
    if (!m_pCallbackIF || !wifiObject())
        return;
    if (m_pbErrorLevelHigh)
        *m_pbErrorLevelHigh = false;
    m_pCallbackIF->OnCreateWirelessLANConnection(this, result ? HBKCSH_PROCESS_SUCCESS : HBKCSH_PROCESS_FAILED);
}
