// The facade handle's option table and start parameters, and the bridge's dictionaries.
#include <netsetup/front/KLEasyNIFList.h>
#include <netsetup/front/KLHBKCallbackCocoaBridge.h>
#include <netsetup/front/KLHBKHandle.h>

#include "ScriptedFacade.h"

#include <gtest/gtest.h>

using platform::Value;

namespace {

struct OptionCase {
    const char* name;
    Value options;
    bool accepted;         // CheckOptions and ReadOptions both pass
    const char* invalidKey; // named when refused
};

} // namespace

TEST(KLHBKHandleOptions, TheOptionTableRefusesEveryWrongKeyAndFormat)
{
    const OptionCase cases[] = {
        {"empty", Value::dictionary(), true, ""},
        {"key outside the table", Value::dictionary({{"ReplyDelayTime", "2.0"}}), false, "ReplyDelayTime"},
        {"key with a space", Value::dictionary({{"mac ", "001122334455"}}), false, "mac "},
        {"connection type out of range", Value::dictionary({{"ConnectionType", "12"}}), false, "ConnectionType"},
        {"empty connection type", Value::dictionary({{"ConnectionType", ""}}), false, "ConnectionType"},
        {"connection type not digits", Value::dictionary({{"ConnectionType", "3a"}}), false, "ConnectionType"},
        {"connection type far too long", Value::dictionary({{"ConnectionType", "99999999999999999999"}}), false,
         "ConnectionType"},
        {"connection type not a text", Value::dictionary({{"ConnectionType", Value::array()}}), false, "ConnectionType"},
        {"wac_md 4", Value::dictionary({{"wac_md", "4"}}), true, ""},
        {"wac_md 7", Value::dictionary({{"wac_md", "7"}}), false, "wac_md"},
        {"mode easy", Value::dictionary({{"Mode", "easy"}}), true, ""},
        {"mode advanced", Value::dictionary({{"Mode", "Advanced"}}), false, "Mode"},
        {"timeout 1 is free text", Value::dictionary({{"CablelessTimeout1", "abc"}}), true, ""},
        {"timeout 2 digits only", Value::dictionary({{"CablelessTimeout2", "abc"}}), false, "CablelessTimeout2"},
        {"pid hexadecimal", Value::dictionary({{"pid", "17aF"}}), true, ""},
        {"pid not hexadecimal", Value::dictionary({{"pid", "17g"}}), false, "pid"},
        {"device type", Value::dictionary({{"DeviceType", "Scanner"}}), true, ""},
        {"device type unknown", Value::dictionary({{"DeviceType", "camera"}}), false, "DeviceType"},
        {"scan setting", Value::dictionary({{"ScanSetting", "Keep"}}), false, "ScanSetting"},
        {"product type 2", Value::dictionary({{"ProductType", "2"}}), false, "ProductType"},
        {"UI hexadecimal", Value::dictionary({{"UI", "1F"}}), true, ""},
        {"UI not hexadecimal", Value::dictionary({{"UI", "xyz"}}), false, "UI"},
        {"UI too long", Value::dictionary({{"UI", "123456789"}}), false, "UI"},
    };
    for (const OptionCase& row : cases) {
        SCOPED_TRACE(row.name);
        KLHBKHandle::ClearErrorInfo();
        KLHBKHandle::Parameters read;
        bool accepted = KLHBKHandle::CheckOptions(row.options) && KLHBKHandle::ReadOptions(row.options, read);
        EXPECT_EQ(accepted, row.accepted);
        if (!row.accepted) {
            EXPECT_EQ(KLHBKHandle::ErrorInfo().get(PROPKEY_OptionInvalidKey).toString(), row.invalidKey);
        }
    }
    EXPECT_EQ(KLHBKHandle::OptionKeys().size(), 27u);
}

TEST(KLHBKHandleOptions, OptionsBecomeTheStartParameters)
{
    struct Case {
        Value options;
        std::function<bool(const KLHBKHandle::Parameters&)> check;
        const char* name;
    };
    const Case cases[] = {
        {Value::dictionary(), [](const auto& p) { return p.connectionMode == 10 && p.productType == -1 && p.wacMode == -1; },
         "defaults"},
        {Value::dictionary({{"wac_md", "2"}}), [](const auto& p) { return p.wacMode == 0; }, "wac_md 2 is 0"},
        {Value::dictionary({{"wac_md", "4"}}), [](const auto& p) { return p.wacMode == 4; }, "wac_md 4"},
        {Value::dictionary({{"fgh", "2"}}), [](const auto& p) { return p.printer5GHz == -1; }, "fgh 2"},
        {Value::dictionary({{"fgh", "1"}}), [](const auto& p) { return p.printer5GHz == 1; }, "fgh 1"},
        {Value::dictionary({{"FQA", "0"}}), [](const auto& p) { return p.guideless; }, "FQA 0 is guideless"},
        {Value::dictionary({{"SetupSequence", "japan"}}), [](const auto& p) { return p.destinationCode == "JP"; }, "JP"},
        {Value::dictionary({{"UI", "1f"}}), [](const auto& p) { return p.uiFlags == 0x1F; }, "UI"},
        {Value::dictionary({{"CablelessHelpPath", "/x"}, {"LoadLocalStartOption", Value::boolean(false)}}),
         [](const auto& p) { return p.localStartOptionOff; }, "local start option off"},
        {Value::dictionary({{"CablelessHelpPath", ""}, {"LoadLocalStartOption", Value::boolean(false)}}),
         [](const auto& p) { return !p.localStartOptionOff; }, "empty help path"},
        {Value::dictionary({{"IsAdhoc", "0"}, {"UsbKeychainPassword", ""}}),
         [](const auto& p) { return p.adhoc && p.usbKeychainPassword; }, "presence flags"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        KLHBKHandle::Parameters read;
        ASSERT_TRUE(KLHBKHandle::ReadOptions(row.options, read));
        EXPECT_TRUE(row.check(read));
    }
}

TEST(KLHBKHandleOptions, MACAddressForms)
{
    const std::pair<const char*, bool> cases[] = {
        {"00:11:22:33:44:55", true}, {"001122334455", true},   {"00-11-22-33-44-55", false},
        {"00:11:22:33:44:5G", false}, {"0011223344", false}, {"", false},
    };
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(KLHBKHandle::isValidMACAddress(text), valid);
    }
}

TEST(KLHBKHandleStartup, TheFacadesKnownRefusalsKeepTheirCodeAndEveryOtherBecomes20)
{
    // A start refused before any facade exists answers the option check's 11.
    KLHBKHandle handle(nullptr);
    KLHBKHandle::ClearErrorInfo();
    EXPECT_EQ(handle.Startup(Value::dictionary({{"Bogus", "1"}})), 11);
    EXPECT_EQ(KLHBKHandle::ErrorInfo().get(PROPKEY_OptionInvalidKey).toString(), "Bogus");
    EXPECT_EQ(handle.GetKLHBK(), nullptr);

    // Initialize's answers: 6, 16, 20 and 21 are passed on; anything else, bad parameters (4), no
    // lock (18) and already started (24) included, is reported as 20.
    const std::pair<int, int> cases[] = {
        {0, 0},   {4, 20},  {6, 6},   {16, 16}, {18, 20}, {20, 20},
        {21, 21}, {24, 20}, {2, 20},  {15, 20}, {-1, 20}, {99, 20},
    };
    MainLoopPump pump;
    RecordingWispel wispel;
    for (const auto& [facadeCode, expected] : cases) {
        SCOPED_TRACE(facadeCode);
        ScriptedNIFList list(wispel, facadeCode);
        int announced = 0;
        auto token = platform::NotificationCenter::defaultCenter().addObserver(
            KLHBKHanleInitializeCompletedNotification, list.NotificationObject(),
            [&](const platform::Notification&) { ++announced; });
        EXPECT_EQ(list.Startup(Value::dictionary({{"ConnectionType", "3"}})), expected);
        EXPECT_EQ(list.made, 1);
        // Only a started facade stays; a refused one is gone and nothing is announced for it.
        EXPECT_EQ(list.GetKLHBK() != nullptr, facadeCode == 0);
        platform::RunLoop::main().runUntilIdle();
        EXPECT_EQ(announced, 0);
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    }
}

TEST(KLHBKCallbackBridge, DictionariesCarryTheMACAddressNotARecord)
{
    struct Owner : IKLHBKCallbackOwner {
        Value detail;
        bool OnGetDetailWithNIFInfoProperty(const Value& info) override
        {
            detail = info;
            return true;
        }
    } owner;
    KLHBKCallbackCocoaBridge bridge(&owner);
    bridge.OnGetDetail(nullptr, CKLString("00:11:22:33:44:55"), KLHBK_CONNECT_WIRED, KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(owner.detail.get(PROPKEY_NIFInfoObject).toString(), "00:11:22:33:44:55");
    EXPECT_TRUE(owner.detail.get(PROPKEY_NIFInfoObject).isString());
    EXPECT_EQ(owner.detail.get(PROPKEY_ConnectType).toInteger(-1), 1);
    EXPECT_EQ(owner.detail.get(PROPKEY_Result).toInteger(-1), 0);

    // An owner that takes nothing gets nothing, and the alert is answered 0.
    IKLHBKCallbackOwner silent;
    KLHBKCallbackCocoaBridge quiet(&silent);
    EXPECT_EQ(quiet.OnCablelessSetupAlert(1), 0);
    // The end of a cableless setup without a device has no "NIFInfoObject".
    struct Cableless : IKLHBKCallbackOwner {
        Value info;
        bool OnExecuteCablelessSetupWithNIFInfoProperty(CKLHBKNIFInfo*, const Value& value) override
        {
            info = value;
            return true;
        }
    } cableless;
    KLHBKCallbackCocoaBridge end(&cableless);
    end.OnExecuteCablelessSetup(3, nullptr, -3);
    EXPECT_FALSE(cableless.info.contains(PROPKEY_NIFInfoObject));
    EXPECT_EQ(cableless.info.get(PROPKEY_ExitCode).toInteger(0), -3);
}

TEST(KLEasyNIFListValues, AddrValueOfDottedAddresses)
{
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.0.1", "C0A80001"}, {"127.0.160.1", "7F00A001"}, {"10.0.0.256", ""}, {"1.2.3", ""},
        {"1.2.3.4.extra", "01020304"}, {"-1.2.3.4", ""},           {"", ""},           {"1..2.3", ""},
        {"1.2.3.1000", ""},
    };
    for (const auto& [address, expected] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(KLEasyNIFList::convertIPAddressToAddrValue(address), expected);
    }
}

TEST(KLEasyNIFListValues, PassPhraseKeysFollowTheWiFiLayersOneNumbering)
{
    // 255 is a WEP network whose key size the Wi-Fi helper could not tell: its key still goes to
    // the printer as a WEP key.
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {1, "UI.KLPC.WEPKeyInfo.WEPKey.0"},
        {2, "UI.KLPC.WEPKeyInfo.WEPKey.0"},
        {255, "UI.KLPC.WEPKeyInfo.WEPKey.0"},
        {3, "KLPC.00_0065.Password"},
        {4, "KLPC.00_0065.Password"},
        {5, "KLPC.00_0065.Password"},
        {254, "KLPC.00_006C.SecurityPassword"},
        {77, ""},
    };
    for (const auto& [mode, key] : cases) {
        SCOPED_TRACE(mode);
        EXPECT_STREQ(KLEasyNIFList::PasswordKeyOfSecurityMode(mode), key);
    }
}
