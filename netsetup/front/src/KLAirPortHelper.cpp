// Current-SSID helper.
#include <netsetup/front/KLAirPortHelper.h>

#include <netsetup/wifi/KLSFBundleHelper.h>

#include <netsetup/core/KLWiFiSecurity.h>

using platform::Value;

namespace {

constexpr std::size_t kMaxSSIDBytes = 32;

// Printable ASCII only: a name with NUL or bytes above 0x7E has no text form.
bool asciiText(const Value::Bytes& bytes, std::string& text)
{
    for (std::uint8_t byte : bytes)
        if (byte < 0x20 || byte > 0x7E)
            return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

std::int64_t KLAirPortHelper::SecurityModeOf(std::int64_t helperMode)
{
    return KLWiFiSecurityOf(helperMode).deviceListMode;
}

KLSFAirPort* KLAirPortHelper::helper() const { return m_helper ? m_helper : KLSFBundleHelper::SharedAirPort(); }

void KLAirPortHelper::addStoredPassword(KLSFAirPort& airPort)
{
    Value raw = m_ssidDictionary.get("SSIDNameRaw");
    if (raw.isNull())
        return;
    Value stored = airPort.GetKeychainPasswordWithESSID(raw);
    if (!stored.isDictionary() || !stored.contains("apsPasswordRaw"))
        return;
    m_ssidDictionary.set("SSIDPasswordRaw", stored.get("apsPasswordRaw"));
    if (stored.get("apsPassword").isString())
        m_ssidDictionary.set("SSIDPassword", stored.get("apsPassword"));
}

Value KLAirPortHelper::GetCurrentSSIDDictionary(bool withPassword)
{
    KLSFAirPort* airPort = helper();
    if (!airPort || !airPort->IsSupported())
        return Value();
    if (!m_ssidDictionary.isNull()) {
        if (withPassword && !m_ssidDictionary.contains("SSIDPasswordRaw") && airPort->AirPortBundleKind() == 1)
            addStoredPassword(*airPort);
        return m_ssidDictionary;
    }

    Value current = airPort->GetCurrentWirelessProperty();
    if (!current.isDictionary())
        return Value();
    Value name = current.get("apsESSID");
    Value mode = current.get("apsSecurityMode");
    if ((!name.isNull() && (!name.isData() || name.asData().size() > kMaxSSIDBytes))
        || (!mode.isNull() && !mode.isInteger()))
        return Value();

    Value dictionary = current.deepCopy();
    if (name.isData()) {
        dictionary.set("SSIDNameRaw", name);
        std::string text;
        if (asciiText(name.asData(), text))
            dictionary.set("SSIDName", Value(text));
    }
    dictionary.set("CommunicationMode", Value(current.get("apsIsIBSS").toBoolean() ? 0 : 1));
    std::int64_t helperMode = mode.toInteger(KLSFSecurityNone);
    dictionary.set("SecurityMode", Value(SecurityModeOf(helperMode)));
    if (helperMode == KLSFSecurityWEPUnknownSize && name.isData() && airPort->AirPortBundleKind() == 1
        && !airPort->HasKeychainPasswordWithESSID(name)) {
        // Nothing can be offered for a WEP network whose key is not stored: kept empty for good.
        m_ssidDictionary = Value::dictionary();
        return m_ssidDictionary;
    }

    m_ssidDictionary = dictionary;
    if (current.contains("apsPasswordRaw")) {
        m_ssidDictionary.set("SSIDPasswordRaw", current.get("apsPasswordRaw"));
        if (current.get("apsPassword").isString())
            m_ssidDictionary.set("SSIDPassword", current.get("apsPassword"));
    } else if (withPassword && airPort->AirPortBundleKind() == 1) {
        addStoredPassword(*airPort);
    }
    return m_ssidDictionary;
}

bool KLAirPortHelper::CheckNeedPasswordFromKeychain()
{
    Value dictionary = GetCurrentSSIDDictionary(false);
    if (!dictionary.isDictionary() || dictionary.get("SecurityMode").toInteger(0) == 0
        || dictionary.contains("SSIDPasswordRaw"))
        return false;
    KLSFAirPort* airPort = helper();
    if (!airPort || airPort->AirPortBundleKind() != 1 || !dictionary.contains("SSIDNameRaw"))
        return false;
    return airPort->HasKeychainPasswordWithESSID(dictionary.get("SSIDNameRaw"));
}

bool KLAirPortHelper::IsRequireAdminForAirPortControl()
{
    KLSFAirPort* airPort = KLSFBundleHelper::SharedAirPort();
    return airPort && airPort->IsRequireAdminForAirPortControl();
}
