// The printer's Wi-Fi values prepared from the computer's current network or from the start options.
#include <netsetup/front/KLEasyNIFList.h>

#include <netsetup/core/KLWiFiSecurity.h>
#include <netsetup/facade/CKLHBK.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/wifi/KLSFBundleHelper.h>

#include <platform/core/NotificationCenter.h>

using platform::Value;

namespace {

std::string textOf(const Value& value)
{
    if (value.isString())
        return value.asString();
    if (value.isData())
        return std::string(value.asData().begin(), value.asData().end());
    return {};
}

// Wipes the texts it was given when the scope ends.
struct WipeTexts {
    std::vector<std::string*> texts;
    ~WipeTexts()
    {
        for (std::string* text : texts)
            std::fill(text->begin(), text->end(), '\0');
    }
};

} // namespace

const char* KLEasyNIFList::PasswordKeyOfSecurityMode(std::int64_t securityMode)
{
    // The device list's numbering, as the Wi-Fi layer's one security table makes it: every WEP
    // kind, 255 (a WEP key whose size the helper could not tell) included, is a WEP key.
    for (const KLWiFiSecurityRow& row : kKLWiFiSecurityRows)
        if (row.deviceListMode == securityMode && securityMode != 254 && securityMode != 0)
            return KLWiFiKeyKindOf(row.printerMode) == KLWiFiKeyKind::PassPhrase ? "KLPC.00_0065.Password"
                                                                                 : "UI.KLPC.WEPKeyInfo.WEPKey.0";
    if (securityMode == 5)
        return "KLPC.00_0065.Password";
    if (securityMode == 254)
        return "KLPC.00_006C.SecurityPassword";
    return "";
}

int KLEasyNIFList::CheckSSIDDictionary(const Value& settings)
{
    CKLHBK* facade = GetKLHBK();
    if (!facade)
        return 2;
    KLHBKStringMap values;
    std::string raw = textOf(settings.get(PROPKEY_SSIDNameRaw));
    values[CKLString("KLPC.00_0094.SSID")] = CKLString(raw.data(), static_cast<int>(raw.size()), KL_CHARSET_UTF8);
    values[CKLString("KLPC.00_0094.STAMode")] =
        CKLString(std::to_string(settings.get(PROPKEY_SSIDCommunicationMode).toUnsigned(0)).c_str());
    std::int64_t security = settings.get(PROPKEY_SSIDSecurityMode).toInteger(0);
    values[CKLString("KLPC.00_0064.SecurityMode")] = CKLString(std::to_string(static_cast<std::uint32_t>(security)).c_str());
    std::string password;
    WipeTexts wipe{{&password}};
    if (settings.contains(PROPKEY_SSIDPassword)) {
        password = textOf(settings.get(PROPKEY_SSIDPassword));
        const char* key = PasswordKeyOfSecurityMode(security);
        if (*key)
            values[CKLString(key)] = CKLString(password.c_str());
    }
    CKLString errorKey, message;
    int detail = 0;
    int result = facade->CheckSetupValues(KLHBK_SETUP_ITEM_WIRELESS_LAN, values, errorKey, message, &detail);
    for (auto& entry : values)
        const_cast<CKLString&>(entry.second).Wipe();
    return result;
}

void KLEasyNIFList::DoCheckAutoSSIDSettings()
{
    Value network = m_AirPortHelper.GetCurrentSSIDDictionary(false);
    bool adhoc = network.contains(PROPKEY_SSIDCommunicationMode) && network.get(PROPKEY_SSIDCommunicationMode).toInteger(1) == 0;
    bool direct = network.get(PROPKEY_SSIDName).toString().rfind("DIRECT-", 0) == 0;
    CKLHBK* facade = GetKLHBK();
    CKLHBKNIFInfo* target = facade ? facade->GetTargetNIFInfo() : nullptr;
    int verdict = 1;
    if (target && !direct && target->IsWirelessLANSupport()) {
        int checked = CheckSSIDDictionary(network.isDictionary() ? network : Value::dictionary());
        if (!adhoc && checked == 0)
            verdict = 0;
    }
    Value dictionary = network.isDictionary() ? network.deepCopy() : Value::dictionary();
    dictionary.set(PROPKEY_Result, Value::integer(verdict));
    CheckAutoSSIDSettingsCompleted(dictionary);
}

void KLEasyNIFList::CheckAutoSSIDSettingsCompleted(const Value& network)
{
    CKLHBK* facade = GetKLHBK();
    Value handed;
    if (facade && facade->GetApplicationMode() == 0 &&
        (facade->GetConnectionType() == 1 || facade->GetConnectionType() == 10) && network.isDictionary()) {
        CKLHBKNIFInfo* target = facade->GetTargetNIFInfo();
        if (!target || (target->IsUSBConnected() && !facade->IsWLanError5GHzFrequencyBand()))
            handed = network;
    }
    DoSetAutoSSIDSettingsRequest(handed);
}

bool KLEasyNIFList::CallDoSetAutoSSIDSettingsRequest(bool fromOptions, const Value& options)
{
    CKLHBK* facade = GetKLHBK();
    uint32_t mode = facade ? facade->GetConnectionType() : 0;
    std::string ssid = textOf(options.get("SSID"));
    if (!((fromOptions && mode == 11) || (mode == 1 && !ssid.empty()))) {
        DoCheckAutoSSIDSettings();
        return false;
    }
    std::string password = textOf(options.get("Password"));
    WipeTexts wipe{{&password}};
    if (mode == 1 && options.contains("UsbKeychainPassword") && !ssid.empty()) {
        // The pass phrase the computer keeps for the network the options name, which need not be the
        // one it is on now.
        KLSFAirPort* airPort = KLSFBundleHelper::SharedAirPort();
        Value stored = airPort ? airPort->GetKeychainPasswordWithESSID(Value::data(Value::Bytes(ssid.begin(), ssid.end())))
                               : Value();
        password = textOf(stored.get("apsPassword"));
        if (password.empty())
            password = textOf(stored.get("apsPasswordRaw"));
        if (password.empty())
            return true;
    }
    int communication = 1;
    int security = 254;
    if (options.contains("IsAdhoc")) {
        communication = 0;
        switch (password.size()) {
        case 0:
            security = 0;
            break;
        case 5:
        case 10:
            security = 1;
            break;
        case 13:
        case 26:
            security = 2;
            break;
        default:
            return true;
        }
    }
    DoSetAutoSSIDSettingsRequest(Value::dictionary({
        {PROPKEY_SSIDSecurityMode, Value::integer(security)},
        {PROPKEY_SSIDName, ssid},
        {PROPKEY_SSIDCommunicationMode, Value::integer(communication)},
        {PROPKEY_SSIDPassword, password},
    }));
    return false;
}

void KLEasyNIFList::DoSetAutoSSIDSettingsRequest(const Value& settings)
{
    CKLHBK* facade = GetKLHBK();
    bool allSet = false;
    if (facade && settings.isDictionary() && settings.contains(PROPKEY_SSIDSecurityMode) &&
        settings.contains(PROPKEY_SSIDName)) {
        std::int64_t security = settings.get(PROPKEY_SSIDSecurityMode).toInteger(0);
        bool hasPassword = settings.contains(PROPKEY_SSIDPassword);
        std::string password = textOf(settings.get(PROPKEY_SSIDPassword));
        WipeTexts wipe{{&password}};
        if (security == 0) {
            password.clear();
            hasPassword = false;
        } else if (!hasPassword && m_AirPortHelper.CheckNeedPasswordFromKeychain()) {
            Value stored = m_AirPortHelper.GetCurrentSSIDDictionary(true);
            hasPassword = stored.contains(PROPKEY_SSIDPassword);
            password = textOf(stored.get(PROPKEY_SSIDPassword));
        }
        facade->DeleteSetupValues(KLHBK_SETUP_ITEM_WIRELESS_LAN);
        CKLString message;
        // The name's raw bytes when the Wi-Fi reader gave them, so that a name in another encoding
        // reaches the printer unchanged.
        std::string name = settings.contains(PROPKEY_SSIDNameRaw) ? textOf(settings.get(PROPKEY_SSIDNameRaw))
                                                                  : textOf(settings.get(PROPKEY_SSIDName));
        std::string communication = std::to_string(settings.get(PROPKEY_SSIDCommunicationMode).toUnsigned(0));
        std::string securityText = std::to_string(security);
        allSet = facade->SetSetupValue("KLPC.00_0094.STAMode", communication.c_str(), message) == 0 &&
                 facade->SetSetupValue("KLPC.00_0094.SSID", name.c_str(), message) == 0 &&
                 facade->SetSetupValue("KLPC.00_0064.SecurityMode", securityText.c_str(), message) == 0;
        if (allSet && hasPassword && !password.empty()) {
            const char* key = PasswordKeyOfSecurityMode(security);
            if (*key) {
                CKLString secret(password.c_str());
                CKLWipeOnExit wipeSecret(secret);
                allSet = facade->SetSetupValue(key, secret, message) == 0;
            }
        }
    }
    if (facade)
        facade->SetSSIDAutoSetupMode(allSet ? 1 : 0);
    platform::NotificationCenter::defaultCenter().post(KLNextViewAutoChangeNotification, NotificationObject());
}
