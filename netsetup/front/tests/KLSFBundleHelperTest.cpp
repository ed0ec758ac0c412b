// The Wi-Fi helper loader over the fake helper in a sandbox network-setup bundle.
#include <netsetup/front/KLAirPortHelper.h>
#include <netsetup/wifi/KLSFBundleHelper.h>

#include <testing/BundleSearchSandbox.h>
#include <testing/netsetup/FakeWiFiHelper.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using platform::Value;

TEST(KLSFBundleHelper, WithoutHelperEveryLoaderAnswersNothing)
{
    // The only network-setup bundle this process finds is one without the helper in its PlugIns folder
    // (searched before the built bundle).
    platform::testing::BundleSearchSandbox container("Wispel.bundle", "com.norvo.linkmere.Wispel");
    EXPECT_FALSE(KLSFBundleHelper::immediateLoader());
    EXPECT_FALSE(KLSFBundleHelper::immediateSimpleAPLoader());
    EXPECT_EQ(KLSFBundleHelper::SharedAirPort(), nullptr);
    EXPECT_EQ(KLSFBundleHelper::SharedSimpleAPAirPortSetup(), nullptr);
    KLSFBundleHelper::CleanupSharedAirPort();
    EXPECT_FALSE(KLSFBundleHelper::OpenedBundle());
    KLAirPortHelper ssidHelper;
    EXPECT_TRUE(ssidHelper.GetCurrentSSIDDictionary(true).isNull());
    EXPECT_FALSE(ssidHelper.CheckNeedPasswordFromKeychain());
}

TEST(KLSFBundleHelper, FreshObjectsOfBothClassesAnswerTheirCapabilities)
{
    KLSFFakeScript* script = fakeWiFiScript();
    ASSERT_NE(script, nullptr);
    platform::Ref<KLSFAirPort> airPort = KLSFBundleHelper::immediateLoader();
    platform::Ref<KLSFAirPort> simpleAP = KLSFBundleHelper::immediateSimpleAPLoader();
    ASSERT_TRUE(airPort);
    ASSERT_TRUE(simpleAP);
    Value cableless = airPort->GetCablelessSetupCapabilityWithHWType(Value(), true);
    EXPECT_EQ(cableless.get("ReturnCode").toInteger(-1), 0);
    EXPECT_TRUE(cableless.get("CanCablelessSetup").toBoolean());
    Value ap = simpleAP->GetCablelessSetupCapabilityWithHWType(Value("1234"), false);
    EXPECT_TRUE(ap.get("CanSimpleAPSetup").toBoolean());
    EXPECT_FALSE(ap.contains("CanCablelessSetup"));
    // Fresh objects are new each time; the shared one is the same until cleaned up.
    EXPECT_NE(KLSFBundleHelper::immediateLoader().get(), airPort.get());
    KLSFAirPort* shared = KLSFBundleHelper::SharedAirPort();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(KLSFBundleHelper::SharedAirPort(), shared);
    EXPECT_NE(KLSFBundleHelper::SharedSimpleAPAirPortSetup(), nullptr);
    EXPECT_NE(KLSFBundleHelper::SharedSimpleAPAirPortSetup(), shared);
    EXPECT_TRUE(KLSFBundleHelper::OpenedBundle());
    KLSFBundleHelper::CleanupSharedAirPort();
    KLSFBundleHelper::CleanupSharedSimpleAPAirPortSetup();
    EXPECT_NE(KLSFBundleHelper::SharedAirPort(), nullptr);
    KLSFBundleHelper::CleanupSharedAirPort();
}

TEST(KLSFBundleHelper, ConcurrentFirstCallsOpenTheBundleOnce)
{
    ASSERT_NE(fakeWiFiScript(), nullptr);
    std::vector<std::thread> threads;
    std::vector<KLSFAirPort*> seen(8, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = KLSFBundleHelper::SharedAirPort(); });
    for (auto& thread : threads)
        thread.join();
    for (KLSFAirPort* each : seen)
        EXPECT_EQ(each, seen.front());
    EXPECT_NE(seen.front(), nullptr);
    KLSFBundleHelper::CleanupSharedAirPort();
}

namespace {

class RecordingDelegate final : public KLSFAirPortDelegate {
public:
    void CablelessSetupStarted(const Value& ipAddress, const Value& subnetMask) override
    {
        m_ip = ipAddress.toString();
        m_mask = subnetMask.toString();
        m_thread = std::this_thread::get_id();
    }
    std::string m_ip, m_mask;
    std::thread::id m_thread;
};

} // namespace

TEST(FakeWiFiHelper, ScriptedSetupJoinsAnnouncesOnItsOwnThreadAndRestores)
{
    KLSFFakeScript* script = fakeWiFiScript();
    ASSERT_NE(script, nullptr);
    Value home = Value::dictionary({ { "apsESSID", Value::data(Value::Bytes { 'h', 'o', 'm', 'e' }) },
        { "apsSecurityMode", Value(KLSFSecurityWPAPersonal) }, { "apsIsIBSS", Value(false) } });
    script->SetCurrentNetwork(home);
    script->SetAnnouncedAddress(Value("192.168.223.2"), Value("255.255.255.0"));
    KLSFAirPort* airPort = KLSFBundleHelper::SharedAirPort();
    ASSERT_NE(airPort, nullptr);
    RecordingDelegate delegate;
    airPort->SetDelegate(&delegate);
    Value error;
    ASSERT_TRUE(airPort->CheckBeforeCablelessSetupWithHWType(Value("1234"), &error));
    ASSERT_TRUE(airPort->RunCablelessSetupWithHWType(Value("1234")));
    EXPECT_TRUE(airPort->IsCablelessSetupNow());
    EXPECT_EQ(delegate.m_ip, "192.168.223.2");
    EXPECT_EQ(delegate.m_mask, "255.255.255.0");
    EXPECT_NE(delegate.m_thread, std::this_thread::get_id());
    EXPECT_NE(airPort->GetCurrentWirelessProperty(), home);
    ASSERT_TRUE(airPort->SetAirPortCablelessSetupWithProperty(
        Value::dictionary({ { "ESSIDName", Value("home") }, { "ESSIDPassword", Value("secret-phrase") } })));
    ASSERT_TRUE(airPort->EndCablelessSetup());
    EXPECT_EQ(airPort->GetCurrentWirelessProperty(), home);
    EXPECT_FALSE(airPort->IsCablelessSetupNow());
    airPort->SetDelegate(nullptr);

    Value log = script->Log();
    std::vector<std::string> calls;
    for (const Value& entry : log.asArray())
        calls.push_back(entry.get("Call").toString());
    std::vector<std::string> steps;
    for (const std::string& call : calls)
        if (call.find("CablelessSetup") != std::string::npos && call != "IsCablelessSetupNow")
            steps.push_back(call);
    EXPECT_EQ(steps, (std::vector<std::string> { "CheckBeforeCablelessSetupWithHWType", "RunCablelessSetupWithHWType",
                         "SetAirPortCablelessSetupWithProperty", "EndCablelessSetup" }));
    KLSFBundleHelper::CleanupSharedAirPort();
}

TEST(FakeWiFiHelper, RefusalsCarryTheirErrorKeysAndAbortRestores)
{
    struct Case {
        const char* operation;
        const char* errorKey;
    };
    static const Case cases[] = {
        { "CheckBeforeCablelessSetupWithHWType", "IsExistIBSS" },
        { "CheckBeforeCablelessSetupWithHWType", "kIsUserCanceledCFStr" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.errorKey);
        KLSFFakeScript* script = fakeWiFiScript();
        ASSERT_NE(script, nullptr);
        script->SetRefusal(each.operation, Value::dictionary({ { each.errorKey, Value(true) } }));
        platform::Ref<KLSFAirPort> airPort = KLSFBundleHelper::immediateLoader();
        ASSERT_TRUE(airPort);
        Value error;
        EXPECT_FALSE(airPort->CheckBeforeCablelessSetupWithHWType(Value("1234"), &error));
        EXPECT_TRUE(error.get(each.errorKey).toBoolean());
    }

    KLSFFakeScript* script = fakeWiFiScript();
    Value home = Value::dictionary({ { "apsESSID", Value::data(Value::Bytes { 'h' }) } });
    script->SetCurrentNetwork(home);
    script->SetRefusal("SetAirPortCablelessSetupWithProperty", Value::dictionary());
    platform::Ref<KLSFAirPort> airPort = KLSFBundleHelper::immediateLoader();
    ASSERT_TRUE(airPort->RunCablelessSetupWithHWType(Value("1234")));
    EXPECT_FALSE(airPort->SetAirPortCablelessSetupWithProperty(Value::dictionary()));
    EXPECT_TRUE(airPort->AbortAirPortCablelessSetup());
    EXPECT_EQ(airPort->GetCurrentWirelessProperty(), home);
}

TEST(FakeWiFiHelper, ScanListsFollowTheScriptCycleByCycleAndTheLastRepeats)
{
    KLSFFakeScript* script = fakeWiFiScript();
    ASSERT_NE(script, nullptr);
    Value first = Value::array({ Value::dictionary({ { "SSID", Value("a") } }) });
    Value second = Value::array({ Value::dictionary({ { "SSID", Value("a") } }),
        Value::dictionary({ { "SSID", Value("b") } }) });
    script->SetScanLists(Value::array({ first, second }));
    platform::Ref<KLSFAirPort> airPort = KLSFBundleHelper::immediateLoader();
    EXPECT_EQ(airPort->GetSSIDList(Value()), first);
    EXPECT_EQ(airPort->GetSSIDList(Value()), second);
    EXPECT_EQ(airPort->GetSSIDList(Value()), second);
    script->SetStoredPassword("home", "phrase");
    EXPECT_TRUE(airPort->HasKeychainPasswordWithESSID(Value::data(Value::Bytes { 'h', 'o', 'm', 'e' })));
    EXPECT_EQ(airPort->GetKeychainPasswordWithESSID(Value::data(Value::Bytes { 'h', 'o', 'm', 'e' }))
                  .get("apsPassword")
                  .toString(),
        "phrase");
    EXPECT_FALSE(airPort->HasKeychainPasswordWithESSID(Value::data(Value::Bytes { 'x' })));
}
