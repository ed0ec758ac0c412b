// The Wi-Fi helper's network description read into the cableless setup's record.
#include <netsetup/managers/HBKCablelessSetupRecords.h>

#include <gtest/gtest.h>

#include <string>

using platform::Value;

namespace {

Value bytes(std::string_view text) { return Value::data(Value::Bytes(text.begin(), text.end())); }

Value network(Value name, Value mode, Value adhoc = Value(false))
{
    return Value::dictionary({ { "apsESSID", name }, { "apsBSSID", Value("02:11:22:33:44:55") },
        { "apsSecurityMode", mode }, { "apsIsIBSS", adhoc } });
}

} // namespace

TEST(HBKCablelessSetupRecords, SecurityNumbersMapOntoThePrintersNumbering)
{
    struct Case {
        std::int64_t helperMode;
        std::int32_t printerMode;
        std::uint32_t errorFlag;
    };
    // A number the Wi-Fi layer does not define makes the network unusable as well.
    static const Case cases[] = {
        { KLSFSecurityNone, 0, 0 }, { KLSFSecurityWEPUnknownSize, -1, 0 },
        { KLSFSecurityWEPAnySize, 6, 0 }, { KLSFSecurityWEP40, 1, 0 }, { KLSFSecurityWEP104, 2, 0 },
        { KLSFSecurityWPAPersonal, 3, 0 }, { KLSFSecurityWPA2Personal, 4, 0 },
        { KLSFSecurityWPAEnterprise, 255, HBKCSH_ERROR_UNSUPPORTED_SECURITY },
        { KLSFSecurityWPA2Enterprise, 255, HBKCSH_ERROR_UNSUPPORTED_SECURITY },
        { 7, 254, HBKCSH_ERROR_NOT_USABLE }, { 9, 254, HBKCSH_ERROR_NOT_USABLE }, { 11, 254, HBKCSH_ERROR_NOT_USABLE },
        { -3, 254, HBKCSH_ERROR_NOT_USABLE },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.helperMode);
        _HBKCSH_WLANINFO info;
        HBKCSHReadWLanInfo(network(bytes("home"), Value(each.helperMode)), nullptr, false, info);
        EXPECT_EQ(info.SecurityMode, each.printerMode);
        EXPECT_EQ(info.APSecurityMode, each.helperMode);
        EXPECT_EQ(info.ErrorFlag, each.errorFlag);
        EXPECT_STREQ(info.SSID, "home");
        EXPECT_EQ(info.STAMode, 1u);
    }
}

TEST(HBKCablelessSetupRecords, BadDescriptionsSetTheErrorBitsNeverAValue)
{
    Value longPhrase = network(bytes("home"), Value(KLSFSecurityWPA2Personal));
    longPhrase.set("apsPassword", Value(std::string(65, 'p')));
    Value textName = network(Value("home"), Value(0));
    Value noMode = network(bytes("home"), Value());
    noMode.remove("apsSecurityMode");
    struct Case {
        const char* label;
        Value properties;
        std::uint32_t errorFlag;
    };
    const Case cases[] = {
        { "not a dictionary", Value::array(), HBKCSH_ERROR_NOT_USABLE },
        { "no security mode", noMode, HBKCSH_ERROR_NOT_USABLE },
        { "mode as text", network(bytes("home"), Value("5")), HBKCSH_ERROR_NOT_USABLE },
        { "name as text", textName, HBKCSH_ERROR_NOT_USABLE },
        { "ad hoc as number", network(bytes("home"), Value(0), Value(1)), HBKCSH_ERROR_NOT_USABLE },
        { "0xFF in the name", network(bytes("caf\xFF"), Value(0)), HBKCSH_ERROR_SSID_NOT_ASCII },
        { "NUL in the name", network(Value::data(Value::Bytes { 'a', 0, 'b' }), Value(0)), HBKCSH_ERROR_SSID_NOT_ASCII },
        { "33-byte name", network(bytes(std::string(33, 'n')), Value(0)), HBKCSH_ERROR_SSID_NOT_ASCII },
        { "65-byte pass phrase", longPhrase, HBKCSH_ERROR_NOT_USABLE },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        _HBKCSH_WLANINFO info;
        HBKCSHReadWLanInfo(each.properties, nullptr, true, info);
        EXPECT_EQ(info.ErrorFlag, each.errorFlag);
        EXPECT_EQ(info.SSID[0], '\0');
        EXPECT_EQ(info.HasPassword, 0);
        EXPECT_EQ(info.Password[0], '\0');
    }
}

TEST(HBKCablelessSetupRecords, FullLengthNameAndPassPhraseAndAdHocAreKept)
{
    Value properties = network(bytes(std::string(32, 'n')), Value(KLSFSecurityWPA2Personal), Value(true));
    properties.set("apsPassword", Value(std::string(64, 'p')));
    _HBKCSH_WLANINFO info;
    HBKCSHReadWLanInfo(properties, nullptr, false, info);
    EXPECT_EQ(info.ErrorFlag, 0u);
    EXPECT_EQ(std::string(info.SSID), std::string(32, 'n'));
    EXPECT_EQ(info.STAMode, 0u);
    EXPECT_EQ(info.HasPassword, 1);
    EXPECT_EQ(std::string(info.Password), std::string(64, 'p'));
}

TEST(HBKCablelessSetupRecords, RefusedMoveErrorKeysBecomeErrorBits)
{
    struct Case {
        const char* key;
        Value value;
        bool check5GHz;
        std::uint32_t errorFlag;
    };
    const Case cases[] = {
        { "IsNetworkEnabled", Value(false), false, HBKCSH_ERROR_NOT_USABLE },
        { "IsNetworkEnabled", Value(true), false, 0 },
        { "IsIllegalWirelessProperty", Value(true), false, HBKCSH_ERROR_NOT_USABLE },
        { "IsIBSSEnabled", Value(true), false, HBKCSH_ERROR_NOT_USABLE },
        { "HasKeychainPassword", Value(false), false, HBKCSH_ERROR_NOT_USABLE },
        { "IsPasswordNotFound", Value(true), false, HBKCSH_ERROR_NOT_USABLE },
        { "HasEnableMultiNIC", Value(true), false, HBKCSH_ERROR_SEVERAL_INTERFACES },
        { "IsESSIDNotASCIIString", Value(true), false, HBKCSH_ERROR_SSID_NOT_ASCII },
        { "IsChannelTo5GHzBand", Value(true), true, HBKCSH_ERROR_5GHZ },
        { "IsChannelTo5GHzBand", Value(true), false, 0 },
        { "IsPasswordRequestError", Value(true), false, HBKCSH_ERROR_NO_KEY },
        { "HasEnableMultiNIC", Value("yes"), false, 0 },
        { "Unknown", Value(true), false, 0 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.key);
        _HBKCSH_WLANINFO info;
        bool ibss = true, canceled = true;
        HBKCSHReadMoveError(Value::dictionary({ { each.key, each.value } }), each.check5GHz, info, &ibss, &canceled);
        EXPECT_EQ(info.ErrorFlag, each.errorFlag);
        EXPECT_FALSE(ibss);
        EXPECT_FALSE(canceled);
    }
    // A cancel is reported even when an ad hoc network exists too.
    _HBKCSH_WLANINFO info;
    bool ibss = false, canceled = false;
    HBKCSHReadMoveError(Value::dictionary({ { "IsExistIBSS", Value(true) }, { "kIsUserCanceledCFStr", Value(true) } }),
        false, info, &ibss, &canceled);
    EXPECT_TRUE(ibss);
    EXPECT_TRUE(canceled);
    HBKCSHReadMoveError(Value(), false, info, &ibss, &canceled);
    EXPECT_FALSE(ibss);
    EXPECT_FALSE(canceled);
    EXPECT_EQ(info.ErrorFlag, 0u);
}
