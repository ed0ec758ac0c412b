// Reader of the Wi-Fi helper's network description into the cableless setup's record.
#include <netsetup/managers/HBKCablelessSetupRecords.h>

#include <netsetup/core/KLWiFiSecurity.h>

#include <cstring>
#include <optional>

using platform::Value;

// Writes through a volatile pointer so that zeroing a record just before it goes out of scope is
// not optimised away.
void HBKCSHWipe(void* record, std::size_t size)
{
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(record);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}

// Cuts the text to fit and ends it with a zero byte. With size 4, "abcdef" gives length 3 and the
// field holds "abc". A null text gives an empty field, and size 0 writes nothing.
void HBKCSHCopyText(char* field, std::size_t size, const char* text)
{
    if (size == 0)
        return;
    std::size_t length = text ? strnlen(text, size - 1) : 0;
    if (length)
        std::memcpy(field, text, length);
    field[length] = '\0';
}

std::int32_t HBKCSHPrinterSecurityMode(std::int64_t helperMode, bool* unsupported)
{
    const KLWiFiSecurityRow& row = KLWiFiSecurityOf(helperMode);
    if (unsupported)
        *unsupported = row.unsupported;
    return row.printerMode;
}

// Fills the record from a description whose entries are checked by type first. Name, mode and ad
// hoc flag are required; BSSID and password may be missing but not of another type. On a mismatch
// the record stays zero apart from the not-usable bit.
void HBKCSHReadWLanInfo(const Value& properties, KLSFAirPort* airPort, bool check5GHz, _HBKCSH_WLANINFO& info)
{
    std::memset(&info, 0, sizeof info);
    Value name = properties.get("apsESSID");
    Value mode = properties.get("apsSecurityMode");
    Value adhoc = properties.get("apsIsIBSS");
    Value bssid = properties.get("apsBSSID");
    Value password = properties.get("apsPassword");
    if (!properties.isDictionary() || !name.isData() || !mode.isInteger() || !adhoc.isBoolean()
        || (!bssid.isNull() && !bssid.isString()) || (!password.isNull() && !password.isString())
        // A longer key would be cut into a wrong one: the network has no usable key then.
        || (password.isString() && password.asString().size() >= sizeof info.Password)) {
        info.ErrorFlag = HBKCSH_ERROR_NOT_USABLE;
        return;
    }
    const Value::Bytes& bytes = name.asData();
    // Strictly less, so the zeroed field keeps a terminator behind the name. One byte outside 0x20
    // to 0x7E makes the whole name unusable, and SSID then stays empty.
    bool ascii = bytes.size() < sizeof info.SSID;
    for (std::uint8_t byte : bytes)
        ascii = ascii && byte >= 0x20 && byte <= 0x7E;
    if (ascii)
        std::memcpy(info.SSID, bytes.data(), bytes.size());
    else
        info.ErrorFlag = HBKCSH_ERROR_SSID_NOT_ASCII;
    info.STAMode = adhoc.asBoolean() ? 0 : 1;
    // Added with |= from here on, since several conditions can hold at once, such as a non-ASCII
    // name on a 5 GHz channel.
    if (airPort && check5GHz && airPort->CheckChannelTo5GHzBandWithWirelessProperty(properties))
        info.ErrorFlag |= HBKCSH_ERROR_5GHZ;
    if (airPort && airPort->CheckIBSSAndWPAWithWirelessProperty(properties))
        info.ErrorFlag |= HBKCSH_ERROR_ADHOC_WPA;
    std::int64_t helperMode = mode.asInteger();
    bool unsupported = false;
    info.SecurityMode = HBKCSHPrinterSecurityMode(helperMode, &unsupported);
    if (unsupported)
        info.ErrorFlag |= HBKCSH_ERROR_UNSUPPORTED_SECURITY;
    // A number the Wi-Fi layer does not define is no description of the network.
    if (&KLWiFiSecurityOf(helperMode) == &kKLWiFiSecurityUnknown)
        info.ErrorFlag |= HBKCSH_ERROR_NOT_USABLE;
    // Modes that do not fit 32 bits become -1; a plain cast would turn 4294967297 into 1, which
    // looks like another mode.
    info.APSecurityMode = helperMode < INT32_MIN || helperMode > INT32_MAX ? -1 : static_cast<std::int32_t>(helperMode);
    if (password.isString()) {
        const std::string& text = password.asString();
        info.HasPassword = 1;
        // The length was checked against the field above, and the zeroed record supplies the
        // terminator.
        std::memcpy(info.Password, text.data(), text.size());
    }
}

void HBKCSHReadMoveError(const Value& error, bool check5GHz, _HBKCSH_WLANINFO& info, bool* ibssExists, bool* canceled)
{
    std::memset(&info, 0, sizeof info);
    struct Rule {
        const char* key;
        bool when;
        std::uint32_t bit;
    };
    // A rule sets its bit when the helper's answer equals when. "IsNetworkEnabled" therefore
    // counts when it is false, "IsIBSSEnabled" when it is true.
    static const Rule rules[] = {
        { "IsNetworkEnabled", false, HBKCSH_ERROR_NOT_USABLE },
        { "IsIllegalWirelessProperty", true, HBKCSH_ERROR_NOT_USABLE },
        { "IsIBSSEnabled", true, HBKCSH_ERROR_NOT_USABLE },
        { "HasKeychainPassword", false, HBKCSH_ERROR_NOT_USABLE },
        { "IsPasswordNotFound", true, HBKCSH_ERROR_NOT_USABLE },
        { "HasEnableMultiNIC", true, HBKCSH_ERROR_SEVERAL_INTERFACES },
        { "IsESSIDNotASCIIString", true, HBKCSH_ERROR_SSID_NOT_ASCII },
        { "IsChannelTo5GHzBand", true, HBKCSH_ERROR_5GHZ },
        { "IsPasswordRequestError", true, HBKCSH_ERROR_NO_KEY },
    };
    // Gives no value for a key that is missing or not boolean. An empty optional equals neither
    // true nor false, so such a key sets no bit, even for the rules that wait for false.
    auto flag = [&error](const char* key) -> std::optional<bool> {
        Value value = error.get(key);
        return value.isBoolean() ? std::optional<bool>(value.asBoolean()) : std::nullopt;
    };
    for (const Rule& rule : rules) {
        // The 5 GHz answer matters only when the caller asked for that check.
        if (rule.bit == HBKCSH_ERROR_5GHZ && !check5GHz)
            continue;
        if (flag(rule.key) == rule.when)
            info.ErrorFlag |= rule.bit;
    }
    if (ibssExists)
        *ibssExists = flag("IsExistIBSS").value_or(false);
    if (canceled)
        *canceled = flag("kIsUserCanceledCFStr").value_or(false);
}
