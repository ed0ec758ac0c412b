// The cableless Wi-Fi helpers and their bridge on the fake Wi-Fi helper: what they send, what they
// read back, and what they report.
#include <testing/netsetup/CablelessTestSupport.h>

#include <netsetup/managers/CHBKSimpleAPSetupHelper.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

using namespace cableless;

namespace {

// Records the helper's reports: "change 3", "usable 0" ...
class Reports : public IHBKCablelessSetupHelperCallbackIF {
public:
    // The helper pointer is ignored, so a line does not tell which helper reported; a test that
    // needs to tell two runs apart uses two Reports objects.
    void OnGetCurrentWirelessLANInfo(const IHBKCablelessSetupHelperIF*, _HBKCSH_PROCESS p) override { add("current", p); }
    // This callback brings no process value. The 0 is a filler that keeps the line format, not a
    // result.
    void OnCheckBeforeCablelessSetupWithHWType(const IHBKCablelessSetupHelperIF*) override { add("check", 0); }
    void OnChangeWirelessLANConnection(const IHBKCablelessSetupHelperIF*, _HBKCSH_PROCESS p) override { add("change", p); }
    void OnRestoreWirelessLANConnection(const IHBKCablelessSetupHelperIF*, _HBKCSH_PROCESS p) override { add("restore", p); }
    void OnCreateWirelessLANConnection(const IHBKCablelessSetupHelperIF*, _HBKCSH_PROCESS p) override { add("create", p); }
    void OnGetUsableIPAddressInfo(const IHBKCablelessSetupHelperIF*, _HBKCSH_PROCESS p) override { add("usable", p); }

    // Waits for a report of that name (an event of the helper's worker; the bound only guards a hang).
    std::string waitFor(const std::string& name)
    {
        // A report that came before the call is found at once, so there is no race with a fast
        // worker. The first line of that name wins: after "usable 0" and "usable 1" it still gives
        // "usable 0". On a timeout the result is empty and the caller's comparison fails.
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 60s, [&] { return find(name) != nullptr; });
        const std::string* line = find(name);
        return line ? *line : std::string();
    }
    std::vector<std::string> lines()
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    void add(const char* name, _HBKCSH_PROCESS process)
    {
        // Called from whichever thread reports. The line is complete before the waiters wake,
        // because both happen under the lock.
        std::lock_guard lock(m_mutex);
        m_lines.push_back(std::string(name) + " " + std::to_string(process));
        m_changed.notify_all();
    }
    const std::string* find(const std::string& name)
    {
        // The caller must hold m_mutex and use the pointer only while holding it, since a later
        // push_back may move the strings. The added space makes the whole name match: "change"
        // does not find a line starting with "changed ".
        for (const std::string& line : m_lines)
            if (line.rfind(name + " ", 0) == 0)
                return &line;
        return nullptr;
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

struct HelperFixture {
    HelperFixture()
    {
        // The script may be null, and the constructor cannot end the test. It only skips the home
        // network then, and each test checks the pointer before going on.
        script = fakeWiFiScript();
        if (script)
            script->SetCurrentNetwork(homeNetwork());
    }
    KLSFFakeScript* script;
};

// A Wi-Fi object whose first IsCablelessSetupNow() holds the calling worker until the test opens the
// gate, as a Wi-Fi helper that answers late; it tells when it is gone. Every other question answers none.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    // The flags only ever go from false to true, so a waiter that comes late still sees an event
    // that has already happened.
    bool entered = false, open = false, destroyed = false;
    template <typename Done> bool waitUntil(Done&& done)
    {
        // The condition is evaluated with the mutex held, so it may read the flags directly but
        // must not call set() or waitUntil(), which would lock the same mutex again. False means
        // the bound ran out with the condition still unmet.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 60s, done); // An event; the bound only guards a hang.
    }
    // The member pointer chooses the flag: set(&Gate::open) raises open and wakes the waiters, and
    // each of them checks its own condition again.
    void set(bool Gate::*flag)
    {
        std::lock_guard lock(mutex);
        this->*flag = true;
        changed.notify_all();
    }
};

class GatedAirPort final : public KLSFAirPort {
public:
    explicit GatedAirPort(std::shared_ptr<Gate> gate) : m_gate(std::move(gate)) {}
    // The body runs before the members are destroyed, so m_gate still holds the gate while the
    // flag is raised.
    ~GatedAirPort() override { m_gate->set(&Gate::destroyed); }

    bool IsCablelessSetupNow() override
    {
        // Entered is raised before the wait, which lets the test know that the worker is inside
        // this call. Once open is set it stays set, so further calls return without waiting.
        m_gate->set(&Gate::entered);
        m_gate->waitUntil([&] { return m_gate->open; });
        return false;
    }
    Value GetNICAvailability() override { return {}; }
    Value GetWirelessLANStatus() override { return {}; }
    Value GetCablelessSetupCapabilityWithHWType(const Value&, bool) override { return {}; }
    Value GetCablelessSetupCapabilityWithHWType2(const Value&) override { return {}; }
    Value GetWirelessSSIDInfo(bool) override { return {}; }
    Value GetSSIDList(const Value&) override { return {}; }
    Value CheckExistWAC2Network(const Value&) override { return {}; }
    Value GetDevicePropertyForXMLPath(const Value&, const Value&) override { return {}; }
    Value GetVersion() override { return {}; }
    Value GetWirelessLANKeychainPassword() override { return {}; }
    Value GetKeychainPassword(const Value&) override { return {}; }
    bool IsPCSupport5GHz() override { return false; }
    // Among the plain yes-or-no answers, this one, SetOption and AbortAirPortCablelessSetup say
    // true; the others say false.
    bool IsSupported() override { return true; }
    bool IsRequireAdminForAirPortControl() override { return false; }
    bool IsIBSSCreatedForCablelessSetup() override { return false; }
    bool IsWiFiDirect5GHz() override { return false; }
    bool IsSkipedConnectionWiFiDirect5GHz() override { return false; }
    std::int64_t AirPortBundleKind() override { return 0; }
    std::int64_t ErrorLevel() override { return 0; }
    Value GetCurrentWirelessProperty() override { return {}; }
    Value GetCablelessSetupWirelessProperty() override { return {}; }
    Value GetKeychainPasswordWithESSID(const Value&) override { return {}; }
    bool HasKeychainPasswordWithESSID(const Value&) override { return false; }
    bool CheckChannelTo5GHzBandWithWirelessProperty(const Value&) override { return false; }
    bool CheckIBSSAndWPAWithWirelessProperty(const Value&) override { return false; }
    bool SetOption(const Value&) override { return true; }
    bool CheckBeforeCablelessSetupWithHWType(const Value&, Value*) override { return false; }
    bool RunCablelessSetupWithHWType(const Value&) override { return false; }
    bool SetAirPortCablelessSetupWithProperty(const Value&) override { return false; }
    bool EndCablelessSetup() override { return false; }
    bool CheckAfterCablelessSetup() override { return false; }
    bool AbortAirPortCablelessSetup() override { return true; }
    Value GetCurrentIPAddressInfo(bool) override { return {}; }
    // The delegate is not kept, so Delegate() stays null and this object never calls back into a
    // bridge.
    void SetDelegate(KLSFAirPortDelegate*) override {}
    KLSFAirPortDelegate* Delegate() override { return nullptr; }

private:
    // Shared with the test, because the worker's last reference may release this object on another
    // thread than the test's.
    std::shared_ptr<Gate> m_gate;
};

} // namespace

TEST(CablelessHelper, ACancelInTheHelpersDialogIsReportedAsCancelEvenWithAnAdHocNetwork)
{
    HelperFixture fixture;
    ASSERT_NE(fixture.script, nullptr);
    // The refusal carries both marks at once. The cancel has to win: report 3 instead of 1, and no
    // ad-hoc flag.
    fixture.script->SetRefusal("CheckBeforeCablelessSetupWithHWType",
        Value::dictionary({ { "IsExistIBSS", Value(true) }, { "kIsUserCanceledCFStr", Value(true) } }));
    CHBKCablelessSetupHelper helper;
    ASSERT_TRUE(helper.Initialize());
    Reports reports;
    // Both start as true, so the false values expected below can only come from the helper.
    bool ibss = true, errorLevel = true;
    _HBKCSH_WLANINFO info;
    // A request takes two calls: the first accepts it and answers RUNNING, the second starts the
    // work. The result arrives through the pointers and the callback, so the variables must live
    // until the report.
    ASSERT_EQ(helper.ChangeWirelessLANConnection(&reports, "1F", &ibss, &errorLevel, &info), HBKCSH_PROCESS_RUNNING);
    helper.ChangeWirelessLANConnection_StartThread(&reports, "1F", &ibss, &errorLevel, &info);
    EXPECT_EQ(reports.waitFor("change"), "change 3");
    EXPECT_FALSE(ibss);
    EXPECT_FALSE(errorLevel);
    // The reports and the results are declared after the helper and are destroyed before it, so
    // the helper is ended while they still exist.
    helper.Terminate();
}

TEST(CablelessHelper, ARefusedMoveCarriesItsErrorBitsAndAdHocFlag)
{
    struct Case {
        const char* key;
        bool value;
        // The bits expected in info.ErrorFlag. The ad-hoc case expects 0, because it is told
        // through the separate bool instead.
        std::uint32_t errorFlag;
    };
    static const Case cases[] = {
        { "IsNetworkEnabled", false, HBKCSH_ERROR_NOT_USABLE },
        { "HasEnableMultiNIC", true, HBKCSH_ERROR_SEVERAL_INTERFACES },
        { "IsPasswordRequestError", true, HBKCSH_ERROR_NO_KEY },
        { "IsExistIBSS", true, 0 },
    };
    HelperFixture fixture;
    ASSERT_NE(fixture.script, nullptr);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.key);
        // Each turn replaces the refusal with one that holds a single key, so an error bit can be
        // traced to that key alone.
        fixture.script->SetRefusal("CheckBeforeCablelessSetupWithHWType",
            Value::dictionary({ { each.key, Value(each.value) } }));
        CHBKCablelessSetupHelper helper;
        ASSERT_TRUE(helper.Initialize());
        Reports reports;
        bool ibss = false, errorLevel = false;
        _HBKCSH_WLANINFO info;
        // The fill makes an unwritten field visible: without a write by the helper, ErrorFlag
        // would read 0xAAAAAAAA and not the 0 expected in the ad-hoc case.
        std::memset(&info, 0xAA, sizeof info);
        ASSERT_EQ(helper.ChangeWirelessLANConnection(&reports, "1F", &ibss, &errorLevel, &info), HBKCSH_PROCESS_RUNNING);
        helper.ChangeWirelessLANConnection_StartThread(&reports, "1F", &ibss, &errorLevel, &info);
        // Report 1 is the plain failure, as against 3 for a cancel. The results are read only
        // after it, since the worker may still be writing them before.
        EXPECT_EQ(reports.waitFor("change"), "change 1");
        EXPECT_EQ(info.ErrorFlag, each.errorFlag);
        EXPECT_EQ(ibss, std::string(each.key) == "IsExistIBSS");
        helper.Terminate();
    }
}

TEST(CablelessHelper, AnAddressAnnouncedBeforeArmingIsReportedOnceOnArming)
{
    HelperFixture fixture;
    ASSERT_NE(fixture.script, nullptr);
    // Must be scripted before the move, because the fake announces the address during the join.
    fixture.script->SetAnnouncedAddress(Value("192.168.9.20"), Value("255.255.255.0"));
    CHBKCablelessSetupHelper helper;
    ASSERT_TRUE(helper.Initialize());
    Reports reports;
    bool ibss = false, errorLevel = false;
    _HBKCSH_WLANINFO info;
    helper.ChangeWirelessLANConnection(&reports, "1F", &ibss, &errorLevel, &info);
    helper.ChangeWirelessLANConnection_StartThread(&reports, "1F", &ibss, &errorLevel, &info);
    // The fake announces while it joins, that is before the address is asked for.
    ASSERT_EQ(reports.waitFor("change"), "change 0");
    _HBKCSH_IPADDRESSINFO address;
    std::memset(&address, 0, sizeof address);
    // Only now is somebody waiting for an address. The one announced earlier must have been kept,
    // for no further announcement comes before the report expected below.
    ASSERT_EQ(helper.GetUsableIPAddressInfo(&reports, &address), HBKCSH_PROCESS_RUNNING);
    helper.GetUsableIPAddressInfo_StartThread(&reports, &address);
    EXPECT_EQ(reports.waitFor("usable"), "usable 0");
    EXPECT_STREQ(address.IPAddress, "192.168.9.20");
    EXPECT_STREQ(address.SubnetMask, "255.255.255.0");
    // Disarmed after the report: a later announcement reports nothing, an abort reports 1.
    fixture.script->Announce();
    // The whole list is compared without waiting, so the abort's report has to be there when the
    // call returns. A second "usable 0" would show that the later announcement still got through.
    helper.AbortGetUsableIPAddressInfo();
    EXPECT_EQ(reports.lines(), (std::vector<std::string> { "check 0", "change 0", "usable 0", "usable 1" }));
    helper.Terminate();
}

TEST(CablelessHelper, AddressTextsThatDoNotFitAreNoAddress)
{
    struct Case {
        Value answer;
        // The return value expected from GetCurrentIPAddressInfo.
        bool read;
    };
    // The first address has 15 characters, the longest a dotted IPv4 text can be; one more digit
    // makes 16 and must be refused, not cut short. The rest are an empty text, a number in place
    // of a text, a missing mask and an answer that is no dictionary.
    const Case cases[] = {
        { Value::dictionary({ { "IPAddress", Value("192.168.100.200") }, { "SubnetMask", Value("255.255.255.0") } }), true },
        { Value::dictionary({ { "IPAddress", Value("192.168.100.2001") }, { "SubnetMask", Value("255.255.255.0") } }), false },
        { Value::dictionary({ { "IPAddress", Value("") }, { "SubnetMask", Value("255.255.255.0") } }), false },
        { Value::dictionary({ { "IPAddress", Value(7) }, { "SubnetMask", Value("255.255.255.0") } }), false },
        { Value::dictionary({ { "IPAddress", Value("10.0.0.1") } }), false },
        { Value::array(), false },
    };
    HelperFixture fixture;
    ASSERT_NE(fixture.script, nullptr);
    CHBKCablelessSetupHelper helper;
    ASSERT_TRUE(helper.Initialize());
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& each = cases[index];
        SCOPED_TRACE(index);
        fixture.script->SetAnswer("GetCurrentIPAddressInfo", each.answer);
        _HBKCSH_IPADDRESSINFO address;
        // The fill holds no zero byte, so the terminator looked for below is there only if the
        // helper wrote it, on refusal too.
        std::memset(&address, 0x55, sizeof address);
        EXPECT_EQ(helper.GetCurrentIPAddressInfo(&address, true), each.read);
        EXPECT_TRUE(std::memchr(address.IPAddress, 0, sizeof address.IPAddress));
        if (!each.read) {
            EXPECT_STREQ(address.IPAddress, "");
        }
    }
    helper.Terminate();
}

TEST(CablelessHelper, TheCurrentNetworkIsReadOffTheRequestersThreadWithoutTheMainThread)
{
    HelperFixture fixture;
    ASSERT_NE(fixture.script, nullptr);
    // The script says that a cableless setup is under way and gives the home network as that
    // setup's network.
    fixture.script->SetAnswer("IsCablelessSetupNow", Value(true));
    fixture.script->SetAnswer("GetCablelessSetupWirelessProperty", homeNetwork());
    CHBKCablelessSetupHelper helper;
    ASSERT_TRUE(helper.Initialize());
    Reports reports;
    _HBKCSH_WLANINFO info;
    std::memset(&info, 0, sizeof info);
    // With a callback and true as the last argument the call answers RUNNING, and the info is
    // filled by the time of the report.
    ASSERT_EQ(helper.GetCurrentWirelessLANInfo(&reports, &info, true), HBKCSH_PROCESS_RUNNING);
    // No main run loop turns in this test: the read must not need one.
    helper.GetCurrentWirelessLANInfo_StartThread(&reports, &info, true);
    EXPECT_EQ(reports.waitFor("current"), "current 0");
    EXPECT_STREQ(info.SSID, "HomeNet");
    EXPECT_STREQ(info.Password, "home-secret");
    helper.Terminate();
}

TEST(CablelessHelper, AJoinOfTheAccessPointNeedsItsNameAndKey)
{
    HelperFixture fixture;
    ASSERT_NE(fixture.script, nullptr);
    // Both answers are set before the helper exists, so it finds a setup under way whose network
    // has already been created.
    fixture.script->SetAnswer("IsCablelessSetupNow", Value(true));
    fixture.script->SetAnswer("IsIBSSCreatedForCablelessSetup", Value(true));
    CHBKSimpleAPSetupHelper helper;
    ASSERT_TRUE(helper.Initialize());
    Reports reports;
    _HBKCSH_WLANSETUPINFO accessPoint;
    // Zeroed first, so that the fields not filled below hold no stray bytes.
    std::memset(&accessPoint, 0, sizeof accessPoint);
    std::strcpy(accessPoint.SSID, "PrinterAP");
    std::strcpy(accessPoint.Password, "ap-key-1234");
    ASSERT_EQ(helper.CreateWirelessLANConnection(&reports, &accessPoint, true, true), HBKCSH_PROCESS_RUNNING);
    helper.CreateWirelessLANConnection_StartThread(&reports, &accessPoint, true, true);
    EXPECT_EQ(reports.waitFor("create"), "create 0");
    Value log = fixture.script->Log();
    bool joined = false;
    // The last matching entry decides: a later join with other options would turn joined back to
    // false. The options must equal the dictionary as a whole, so an extra key fails as well.
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log.at(i).get("Call").toString() == "SetAirPortCablelessSetupWithProperty")
            joined = log.at(i).get("Options") == Value::dictionary({ { "ESSIDName", Value("PrinterAP") },
                                                                     { "ESSIDPassword", Value("ap-key-1234") } });
    EXPECT_TRUE(joined);

    // Without a key the request reports a failure and the Wi-Fi helper is not asked.
    HBKCablelessSetupCocoaBridge* bridge = helper.GetBridge();
    // A fresh object is needed, because waitFor on the first one would find its old "create 0" at
    // once.
    Reports second;
    helper.CreateWirelessLANConnection(&second, &accessPoint, true, true);
    // The order matters. The request call is given the access point with its key again, so the key
    // is removed from the bridge after that call and before the start.
    bridge->SetESSIDPassword(nullptr);
    // The log still holds the successful join from the first half. Taking its length here limits
    // the check below to the entries of the second run.
    std::size_t before = fixture.script->Log().size();
    helper.CreateWirelessLANConnection_StartThread(&second, &accessPoint, true, true);
    EXPECT_EQ(second.waitFor("create"), "create 1");
    Value after = fixture.script->Log();
    for (std::size_t i = before; i < after.size(); ++i)
        EXPECT_NE(after.at(i).get("Call").toString(), "SetAirPortCablelessSetupWithProperty");
    helper.Terminate();
}

TEST(CablelessHelper, CapabilityAnswers)
{
    struct Case {
        bool simpleAP;
        // True in the second case only, which gives SetCheckWiFi5GHz(false, false) and so turns
        // the check on; the others pass true first and leave it off.
        bool check5GHz;
        Value answer;
        // Whether the call returns true, which is separate from can: a Simple AP answer with only
        // CanAutoSetup is answered, yet the setup is not possible.
        bool answered;
        bool can;
    };
    // The first case is the accepted one. The next three each change one thing and are refused: a
    // 5 GHz network with the check on, a return code other than 0, and the text "yes" where a bool
    // is needed. The last two show that the Simple AP helper goes by CanSimpleAPSetup.
    const Case cases[] = {
        { false, false, Value::dictionary({ { "ReturnCode", Value(0) }, { "CanCablelessSetup", Value(true) },
                                            { "ESSIDName", Value("HomeNet") } }), true, true },
        { false, true, Value::dictionary({ { "ReturnCode", Value(0) }, { "CanCablelessSetup", Value(true) },
                                           { "ESSIDName", Value("HomeNet") }, { "Is5GHz", Value(true) } }), false, false },
        { false, false, Value::dictionary({ { "ReturnCode", Value(1) }, { "CanCablelessSetup", Value(true) },
                                            { "ESSIDName", Value("HomeNet") } }), false, false },
        { false, false, Value::dictionary({ { "ReturnCode", Value(0) }, { "CanCablelessSetup", Value("yes") },
                                            { "ESSIDName", Value("HomeNet") } }), false, false },
        { true, false, Value::dictionary({ { "ReturnCode", Value(0) }, { "CanAutoSetup", Value(true) } }), true, false },
        { true, false, Value::dictionary({ { "ReturnCode", Value(0) }, { "CanAutoSetup", Value(true) },
                                           { "CanSimpleAPSetup", Value(true) } }), true, true },
    };
    HelperFixture fixture;
    ASSERT_NE(fixture.script, nullptr);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& each = cases[index];
        SCOPED_TRACE(index);
        fixture.script->SetAnswer("GetCablelessSetupCapabilityWithHWType", each.answer);
        std::unique_ptr<CHBKCablelessSetupHelper> helper(each.simpleAP ? new CHBKSimpleAPSetupHelper()
                                                                       : new CHBKCablelessSetupHelper());
        ASSERT_TRUE(helper->Initialize());
        // The 5 GHz check is on when neither the printer takes 5 GHz nor a network was named.
        helper->SetCheckWiFi5GHz(!each.check5GHz, false);
        _HBKCSH_CAPABILITYINFO info;
        // Refused cases expect CanCablelessSetup to be false, and the zero fill gives that even if
        // the helper leaves the struct alone.
        std::memset(&info, 0, sizeof info);
        EXPECT_EQ(helper->GetCablelessSetupCapability("1F", &info), each.answered);
        EXPECT_EQ(info.CanCablelessSetup, each.can);
        helper->Terminate();
    }
}

TEST(CablelessHelper, ADescriptionWithoutBSSIDIsCompleteFromTenFourteenOn)
{
    struct Case {
        const char* osVersion;
        std::uint32_t errorFlag;
        const char* ssid;
    };
    // With the same description, 10.13 gives an error and an empty SSID, while 10.14 gives no
    // error and the network's name.
    static const Case cases[] = { { "10.13", HBKCSH_ERROR_NOT_USABLE, "" }, { "10.14", 0, "HomeNet" } };
    HelperFixture fixture;
    ASSERT_NE(fixture.script, nullptr);
    Value network = homeNetwork();
    // Only the BSSID is taken out; the name stays, so the missing BSSID is what makes the
    // difference between the cases.
    network.remove("apsBSSID");
    fixture.script->SetCurrentNetwork(network);
    CHBKCablelessSetupHelper helper;
    ASSERT_TRUE(helper.Initialize());
    for (const Case& each : cases) {
        SCOPED_TRACE(each.osVersion);
        // A named local, so the setting holds for the rest of this turn. The helper was
        // initialized before the first setting, so the version must be looked at when the network
        // is read and not at the start.
        OSVersionSetting os(each.osVersion);
        _HBKCSH_WLANINFO info;
        // Without a callback and with false as the last argument the answer is SUCCESS at once, so
        // the info can be read on the next line.
        ASSERT_EQ(helper.GetCurrentWirelessLANInfo(nullptr, &info, false), HBKCSH_PROCESS_SUCCESS);
        EXPECT_EQ(info.ErrorFlag, each.errorFlag);
        EXPECT_STREQ(info.SSID, each.ssid);
    }
    helper.Terminate();
}

TEST(CablelessHelper, AWorkerLeftInAWiFiCallOutlivesItsOwnerAndTheSharedObjectsOnItsOwnReferences)
{
    // The worker reads the current network: its Wi-Fi object answers late, meanwhile its owner gives
    // the run up and goes and the front cleans the shared Wi-Fi object up. The worker then reads that
    // shared object and ends: on references of its own, never a freed or a newly made object.
    HelperFixture fixture;
    ASSERT_NE(fixture.script, nullptr);
    // Makes sure the shared object exists, so that the cleanup further down has something to take
    // away from the worker.
    ASSERT_NE(KLSFBundleHelper::SharedAirPort(), nullptr);
    // Held outside the block, because the test still opens the gate and waits on it after its own
    // references to the bridge and the Wi-Fi object are gone.
    auto gate = std::make_shared<Gate>();
    {
        platform::Ref<GatedAirPort> gated(new GatedAirPort(gate), platform::adoptRef);
        platform::Ref<HBKCablelessSetupCocoaBridge> bridge(new HBKCablelessSetupCocoaBridge(), platform::adoptRef);
        bridge->SetCablelessSetup(gated.get());
        bridge->GetCurrentWirelessLANInfoRequest();
        // The worker must be inside the Wi-Fi call before the owner gives up. Otherwise the bridge
        // could end before the worker had touched the object, and nothing would be tested.
        ASSERT_TRUE(gate->waitUntil([&] { return gate->entered; }));
        // The callback is taken away before the bridge ends. At the closing brace the test's two
        // references go, while the worker is still held at the gate.
        bridge->SetCallbackIF(nullptr);
        bridge->Terminate();
    }
    // Cleaned up while the gate is still shut, so the worker comes back from its call only after
    // the shared object has been let go.
    KLSFBundleHelper::CleanupSharedAirPort();
    gate->set(&Gate::open);
    // The Wi-Fi object goes with the worker's last reference, once the worker is done with it.
    EXPECT_TRUE(gate->waitUntil([&] { return gate->destroyed; }));
}

TEST(CablelessHelper, AHelperThatEndsWithoutPuttingTheComputerBackIsNoLongerTheWiFiDelegate)
{
    // A run given up without the restore (an error too serious to put the computer back) ends its
    // helper while the moved Wi-Fi object still names the bridge as its delegate; the Wi-Fi helper
    // then tells about the next address.
    HelperFixture fixture;
    ASSERT_NE(fixture.script, nullptr);
    fixture.script->SetAnnouncedAddress(Value("192.168.9.20"), Value("255.255.255.0"));
    // A plain pointer to the shared object, through which its delegate is watched before and after
    // the helper ends.
    KLSFAirPort* wifi = KLSFBundleHelper::SharedAirPort();
    ASSERT_NE(wifi, nullptr);
    CHBKCablelessSetupHelper helper;
    ASSERT_TRUE(helper.Initialize());
    Reports reports;
    bool ibss = false, errorLevel = false;
    _HBKCSH_WLANINFO info;
    helper.ChangeWirelessLANConnection(&reports, "1F", &ibss, &errorLevel, &info);
    helper.ChangeWirelessLANConnection_StartThread(&reports, "1F", &ibss, &errorLevel, &info);
    ASSERT_EQ(reports.waitFor("change"), "change 0");
    // A reference of the test's own keeps the bridge alive past Terminate. The null delegate found
    // afterwards is therefore the work of Terminate and not of the bridge's destruction.
    platform::Ref<HBKCablelessSetupCocoaBridge> bridge(helper.GetBridge(), platform::retainRef);
    ASSERT_EQ(wifi->Delegate(), bridge.get());
    // The worker lets the bridge go right after its report; the bound only guards a hang.
    for (int turn = 0; turn < 10000000 && bridge->RunningWorkers() > 0; ++turn)
        std::this_thread::yield();
    // A worker still counted here could hold a reference of its own, and the release below would
    // then not be the last one.
    ASSERT_EQ(bridge->RunningWorkers(), 0);

    helper.Terminate();
    // The Wi-Fi object must have dropped the bridge while the bridge still exists, as the test's
    // reference ensures.
    EXPECT_EQ(wifi->Delegate(), nullptr);
    bridge = nullptr; // The last reference: the bridge is gone.
    // With the bridge gone, an announcement to a delegate left behind would call into a destroyed
    // object. There is nothing to compare here: the step passes when the call simply returns.
    fixture.script->Announce();
}
