// The current-SSID helper over the fake Wi-Fi helper.
#include <netsetup/front/KLAirPortHelper.h>
#include <netsetup/wifi/KLSFBundleHelper.h>

#include <testing/netsetup/FakeWiFiHelper.h>

#include <netsetup/core/KLWiFiSecurity.h>

#include <gtest/gtest.h>

using platform::Value;

namespace {

Value bytes(std::string_view text) { return Value::data(Value::Bytes(text.begin(), text.end())); }

Value network(Value name, std::int64_t mode, bool adhoc = false)
{
    return Value::dictionary({ { "apsESSID", name }, { "apsBSSID", Value("02:11:22:33:44:55") },
        { "apsSecurityMode", Value(mode) }, { "apsIsIBSS", Value(adhoc) } });
}

int callsOf(KLSFFakeScript& script, std::string_view call)
{
    int count = 0;
    Value log = script.Log();
    for (const Value& entry : log.asArray())
        count += entry.get("Call").toString() == call;
    return count;
}

} // namespace

TEST(KLAirPortHelper, SecurityModesMapFromTheHelpersNumbering)
{
    struct Case {
        std::int64_t helperMode;
        std::int64_t securityMode;
    };
    static const Case cases[] = {
        { KLSFSecurityNone, 0 }, { KLSFSecurityWEPUnknownSize, 255 }, { KLSFSecurityWEPAnySize, 1 },
        { KLSFSecurityWEP40, 1 }, { KLSFSecurityWEP104, 2 }, { KLSFSecurityWPAPersonal, 3 },
        { KLSFSecurityWPA2Personal, 4 }, { KLSFSecurityWPAEnterprise, 254 }, { 9, 254 }, { -1, 254 },
    };
    KLSFFakeScript* script = fakeWiFiScript();
    ASSERT_NE(script, nullptr);
    script->SetStoredPassword("home", "phrase");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.helperMode);
        EXPECT_EQ(KLAirPortHelper::SecurityModeOf(each.helperMode), each.securityMode);
        script->SetCurrentNetwork(network(bytes("home"), each.helperMode));
        KLAirPortHelper helper;
        Value dictionary = helper.GetCurrentSSIDDictionary(false);
        EXPECT_EQ(dictionary.get("SecurityMode").toInteger(-1), each.securityMode);
        EXPECT_EQ(dictionary.get("SSIDName").toString(), "home");
        EXPECT_EQ(dictionary.get("SSIDNameRaw"), bytes("home"));
        EXPECT_EQ(dictionary.get("CommunicationMode").toInteger(-1), 1);
    }
    script->SetCurrentNetwork(network(bytes("home"), KLSFSecurityNone, true));
    EXPECT_EQ(KLAirPortHelper().GetCurrentSSIDDictionary(false).get("CommunicationMode").toInteger(-1), 0);
}

TEST(KLAirPortHelper, TheDeviceListsNumberIsTheOneTablesForEveryHelperNumber)
{
    // The device list and the cableless records read one table: a WEP kind the printer decides by
    // the key's length stands in the device list as the WEP the list can offer.
    for (const KLWiFiSecurityRow& row : kKLWiFiSecurityRows) {
        SCOPED_TRACE(row.helperMode);
        EXPECT_EQ(KLAirPortHelper::SecurityModeOf(row.helperMode), row.deviceListMode);
        if (row.printerMode >= 0 && row.printerMode != 6 && !row.unsupported) {
            EXPECT_EQ(row.deviceListMode, row.printerMode);
        }
    }
    EXPECT_EQ(KLAirPortHelper::SecurityModeOf(12), kKLWiFiSecurityUnknown.deviceListMode);
}

TEST(KLAirPortHelper, NamesWithoutATextFormKeepOnlyTheirBytesAndOverlongNamesAreNoAnswer)
{
    struct Case {
        const char* label;
        Value name;
        bool answered;
        bool hasText;
    };
    const Case cases[] = {
        { "0xFF", bytes("caf\xFF"), true, false },
        { "NUL", Value::data(Value::Bytes { 'a', 0, 'b' }), true, false },
        { "32 bytes", bytes(std::string(32, 'n')), true, true },
        { "33 bytes", bytes(std::string(33, 'n')), false, false },
        { "text, not data", Value("home"), false, false },
    };
    KLSFFakeScript* script = fakeWiFiScript();
    ASSERT_NE(script, nullptr);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        script->SetCurrentNetwork(network(each.name, KLSFSecurityNone));
        Value dictionary = KLAirPortHelper().GetCurrentSSIDDictionary(false);
        EXPECT_EQ(dictionary.isDictionary(), each.answered);
        EXPECT_EQ(dictionary.contains("SSIDName"), each.hasText);
        if (each.answered) {
            EXPECT_EQ(dictionary.get("SSIDNameRaw"), each.name);
        }
    }
    script->SetCurrentNetwork(Value::dictionary({ { "apsESSID", bytes("home") }, { "apsSecurityMode", Value("5") } }));
    EXPECT_TRUE(KLAirPortHelper().GetCurrentSSIDDictionary(false).isNull());
    script->SetCurrentNetwork(Value());
    EXPECT_TRUE(KLAirPortHelper().GetCurrentSSIDDictionary(false).isNull());
}

TEST(KLAirPortHelper, UnstoredWEPKeyOfAKeepingHelperGivesAnEmptyDictionaryForGood)
{
    KLSFFakeScript* script = fakeWiFiScript();
    ASSERT_NE(script, nullptr);
    script->SetCurrentNetwork(network(bytes("wep"), KLSFSecurityWEPUnknownSize));
    KLAirPortHelper helper;
    EXPECT_EQ(helper.GetCurrentSSIDDictionary(false), Value::dictionary());
    script->SetStoredPassword("wep", "key");
    script->SetCurrentNetwork(network(bytes("other"), KLSFSecurityNone));
    EXPECT_EQ(helper.GetCurrentSSIDDictionary(false), Value::dictionary());
    EXPECT_EQ(callsOf(*script, "GetCurrentWirelessProperty"), 1);
    // Another kind of helper keeps no pass phrases: the network is offered as WEP of unknown kind.
    script->SetCurrentNetwork(network(bytes("wep"), KLSFSecurityWEPUnknownSize));
    script->SetAnswer("AirPortBundleKind", Value(2));
    EXPECT_EQ(KLAirPortHelper().GetCurrentSSIDDictionary(false).get("SecurityMode").toInteger(-1), 255);
}

TEST(KLAirPortHelper, StoredPassPhraseJoinsTheKeptDictionaryWithoutAskingForTheNetworkAgain)
{
    KLSFFakeScript* script = fakeWiFiScript();
    ASSERT_NE(script, nullptr);
    script->SetCurrentNetwork(network(bytes("home"), KLSFSecurityWPAPersonal));
    script->SetStoredPassword("home", "phrase");
    KLAirPortHelper helper;
    EXPECT_TRUE(helper.CheckNeedPasswordFromKeychain());
    Value first = helper.GetCurrentSSIDDictionary(false);
    EXPECT_FALSE(first.contains("SSIDPasswordRaw"));
    Value second = helper.GetCurrentSSIDDictionary(true);
    EXPECT_EQ(second.get("SSIDPasswordRaw"), bytes("phrase"));
    EXPECT_EQ(second.get("SSIDPassword").toString(), "phrase");
    EXPECT_EQ(callsOf(*script, "GetCurrentWirelessProperty"), 1);
    EXPECT_FALSE(helper.CheckNeedPasswordFromKeychain());

    // The helper's own pass phrase is taken as it stands.
    Value withPhrase = network(bytes("home"), KLSFSecurityWPAPersonal);
    withPhrase.set("apsPasswordRaw", bytes("given"));
    script->SetCurrentNetwork(withPhrase);
    Value given = KLAirPortHelper().GetCurrentSSIDDictionary(true);
    EXPECT_EQ(given.get("SSIDPasswordRaw"), bytes("given"));
    EXPECT_FALSE(given.contains("SSIDPassword"));
}
