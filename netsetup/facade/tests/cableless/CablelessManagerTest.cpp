// The cableless setup manager's tables (timing, probe time, exit codes, Wi-Fi maps), its start and
// stop rules, and its Wi-Fi waits against a scripted helper that may never report.
#include <testing/netsetup/CablelessTestSupport.h>

#include <netsetup/core/CKLVariant.h>
#include <netsetup/core/KLWiFiSecurity.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

using namespace cableless;

namespace {

// What a scripted helper was asked, kept past its deletion.
struct HelperCounts {
    // Atomic because a stop can come from a thread other than the run's, as in the silent-helper
    // test, while the test's own thread reads the totals.
    std::atomic<int> deleted { 0 };
    std::atomic<int> aborts { 0 };
    std::atomic<int> restores { 0 };
};

// A helper whose moves and restores answer 2 and then report at once, or never (silent).
class ScriptedHelper : public IHBKCablelessSetupHelperIF {
public:
    // Without outside counts the helper counts into its own m_own, which dies with it. A test that
    // reads deletions, or reads anything after the manager may have released the helper, has to
    // pass its own HelperCounts.
    explicit ScriptedHelper(HelperCounts* counts = nullptr) : m_counts(counts ? counts : &m_own) {}
    ~ScriptedHelper() override { ++m_counts->deleted; }

    // Set initializes, readFails and errorFlag before the helper goes into a ScriptedRun, because
    // that constructor already initializes the manager. The silent switches and movedAway must be
    // in place before Execute.
    bool initializes = true;
    bool silentMove = false;
    bool silentRestore = false;
    bool movedAway = false;
    // A failing read still fills the record, error bits included, so a test can show that the
    // manager goes by the answer and not by what the record holds.
    bool readFails = false;
    std::uint32_t errorFlag = 0;
    bool Initialize() override { return initializes; }
    void Terminate() override {}
    bool IsNICAvailable() const override { return true; }
    bool IsWirelessLANEnabled() const override { return true; }
    bool GetCablelessSetupCapability(const char*, _HBKCSH_CAPABILITYINFO* info) const override
    {
        info->CanCablelessSetup = true;
        return true;
    }
    _HBKCSH_PROCESS GetCurrentWirelessLANInfo(IHBKCablelessSetupHelperCallbackIF*, _HBKCSH_WLANINFO* info,
                                              bool asynchronous) override
    {
        // An asynchronous read leaves the record untouched, and no report follows it because the
        // matching StartThread method is empty.
        if (asynchronous)
            return HBKCSH_PROCESS_RUNNING;
        std::memset(info, 0, sizeof *info);
        std::strcpy(info->SSID, "HomeNet");
        info->STAMode = 1;
        info->ErrorFlag = errorFlag;
        return readFails ? HBKCSH_PROCESS_FAILED : HBKCSH_PROCESS_SUCCESS;
    }
    void GetCurrentWirelessLANInfo_StartThread(IHBKCablelessSetupHelperCallbackIF*, _HBKCSH_WLANINFO*, bool) override {}
    // Runs inside ChangeWirelessLANConnection, before that call answers. This lets a test act
    // between the request for the move and the manager's wait for its report.
    std::function<void()> onMove;
    _HBKCSH_PROCESS ChangeWirelessLANConnection(IHBKCablelessSetupHelperCallbackIF* callback, const char*, bool*, bool*,
                                                _HBKCSH_WLANINFO*) override
    {
        // Stored before onMove runs, so that a Stop made from onMove already finds a callback when
        // it aborts the address wait.
        m_callback = callback;
        if (onMove)
            onMove();
        return HBKCSH_PROCESS_RUNNING;
    }
    void ChangeWirelessLANConnection_StartThread(IHBKCablelessSetupHelperCallbackIF* callback, const char*, bool*,
                                                 bool*, _HBKCSH_WLANINFO*) override
    {
        // A move that does report reports a failure, so no run on this helper gets past the move
        // by the helper's own report.
        if (!silentMove)
            callback->OnChangeWirelessLANConnection(this, HBKCSH_PROCESS_FAILED);
    }
    _HBKCSH_PROCESS RestoreWirelessLANConnection(IHBKCablelessSetupHelperCallbackIF*, bool*) override
    {
        // Counts requests, not completed restores: a silent restore is counted as well.
        ++m_counts->restores;
        return HBKCSH_PROCESS_RUNNING;
    }
    void RestoreWirelessLANConnection_StartThread(IHBKCablelessSetupHelperCallbackIF* callback, bool*) override
    {
        if (!silentRestore)
            callback->OnRestoreWirelessLANConnection(this, HBKCSH_PROCESS_SUCCESS);
    }
    bool IsWirelessLANConnectionChanged() const override { return movedAway; }
    _HBKCSH_PROCESS GetUsableIPAddressInfo(IHBKCablelessSetupHelperCallbackIF*, _HBKCSH_IPADDRESSINFO*) override
    {
        return HBKCSH_PROCESS_FAILED;
    }
    void GetUsableIPAddressInfo_StartThread(IHBKCablelessSetupHelperCallbackIF*, _HBKCSH_IPADDRESSINFO*) override {}
    // As the real helper: the abort reports a failed address wait to the last caller, waiting or not.
    void AbortGetUsableIPAddressInfo() override
    {
        // The pointer is read once into a local, so the null test and the call use the same value.
        // Before the first move it is null and the abort reports nothing.
        if (IHBKCablelessSetupHelperCallbackIF* callback = m_callback)
            callback->OnGetUsableIPAddressInfo(this, HBKCSH_PROCESS_FAILED);
    }
    bool GetCurrentIPAddressInfo(_HBKCSH_IPADDRESSINFO*, bool) override { return false; }
    bool SetWACSetupOption(_HBKCSH_WACMODE, int, int) override { return true; }
    void SetCheckWiFi5GHz(bool, bool) override {}
    void SetSkipChangeWirelessLANConnection(bool) override {}
    bool IsWiFiDirect5GHz() override { return false; }
    bool IsSkipedConnectionWiFiDirect5GHz() override { return false; }
    // Only counts. It sends no report, so a manager waiting on a silent helper has to end that
    // wait by itself.
    void AbortWirelessLANOperation() override { ++m_counts->aborts; }
    int aborts() const { return m_counts->aborts; }

private:
    HelperCounts m_own;
    HelperCounts* m_counts;
    std::atomic<IHBKCablelessSetupHelperCallbackIF*> m_callback { nullptr };
};

class ScriptedManager : public CHBKCablelessSetupManager {
public:
    explicit ScriptedManager(ScriptedHelper* helper) : m_next(helper) {}
    // Terminate runs here, while this class's part of the object still exists. Once this
    // destructor is done, virtual calls would reach the base class and no longer the createHelper
    // below.
    ~ScriptedManager() override { Terminate(); }
    using CHBKCablelessSetupManager::callOnCablelessSetupAlert;
    using CHBKCablelessSetupManager::setDetailTargetDevice;
    using CHBKCablelessSetupManager::changeWirelessLANConnectionWithRetry;

protected:
    // Gives the helper away once and leaves null behind, so a second call cannot hand out a
    // pointer that the manager already owns and deletes.
    IHBKCablelessSetupHelperIF* createHelper(_KLHBK_CONNECTIONMODE) override { return std::exchange(m_next, nullptr); }

private:
    ScriptedHelper* m_next;
};

// A started facade (its own cableless manager unused) and a manager with a scripted helper on it.
struct ScriptedRun {
    // The mode goes to the scripted manager only; the facade in run is started with 8 whatever is
    // passed. The result of Initialize is not returned, so a test that depends on it asks
    // isInitialize.
    explicit ScriptedRun(ScriptedHelper* scripted, uint32_t mode = 8) : helper(scripted), manager(scripted)
    {
        manager.Initialize(run.facade.get(), nullptr, mode, 0, false, false, nullptr, nullptr, false, false);
    }
    // Declared before manager, so the facade exists when the manager is initialized with it and is
    // destroyed after the manager has terminated. The manager's reports arrive in this run's
    // listener.
    CablelessRun run { 8, "" };
    // Not owned: the manager deletes the helper, so this pointer dangles as soon as the manager
    // lets go of it, for example after a failed Initialize.
    ScriptedHelper* helper;
    ScriptedManager manager;
};

} // namespace

TEST(CablelessManager, TimingBudgetsOfModesAndLimits)
{
    struct Case {
        uint32_t mode;
        int wac;
        bool localOff, guideless;
        int t1, t2;
        bool opening;
        int period, budget, search;
    };
    // In mode 8 without WAC, a zero t1 becomes 300000 and t2 is added: 0 and 90000 give 300000 +
    // 90000 = 390000. With wac 4 the budget stays 300000 and there is no opening phase unless
    // localOff is set. Guideless takes t2 alone, or 300000 when it is zero. Mode 5 ignores both
    // limits.
    static const Case cases[] = {
        { 8, 0, false, false, 0, 0, true, 300000, 300000, 0 },
        { 8, 0, false, false, 0, 90000, true, 300000, 390000, 0 },
        { 8, 0, false, false, 30000, 0, true, 30000, 30000, 0 },
        { 8, 0, false, false, 30000, 90000, true, 30000, 120000, 0 },
        { 9, 4, false, false, 0, 0, false, 0, 300000, 120 },
        { 10, 4, false, false, 0, 90000, false, 0, 300000, 90 },
        { 8, 4, false, false, 30000, 0, false, 0, 300000, 120 },
        { 8, 4, false, false, 10000, 10000, false, 0, 300000, 30 },
        { 8, 4, true, false, 200000, 0, true, 200000, 300000, 120 },
        { 8, 0, false, true, 0, 60000, false, 0, 60000, 0 },
        { 8, 0, false, true, 0, 0, false, 0, 300000, 0 },
        { 5, 0, false, false, 30000, 90000, true, 0, 300000, 0 },
        { 6, 0, false, false, 0, 0, true, 0, 300000, 0 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << each.mode << " wac " << each.wac << " t1 " << each.t1 << " t2 "
                                        << each.t2 << " guideless " << each.guideless);
        auto timing = CHBKCablelessSetupManager::TimingOf(each.mode, each.wac, each.localOff, each.guideless, each.t1,
                                                          each.t2);
        EXPECT_EQ(timing.openingPhase, each.opening);
        EXPECT_EQ(timing.timerPeriod, each.period);
        EXPECT_EQ(timing.totalBudget, each.budget);
        // The search is in seconds, the other times in milliseconds. It lies between 30 and 120: a
        // t2 of 90000 gives 90, two limits of 10000 are raised to 30, and a zero t2 gives 120 even
        // with a t1 of 30000.
        EXPECT_EQ(timing.wacSearchSeconds, each.search);
    }
    // The probe gets what is left of the budget, held between 30000 and 120000. 120000 - 10000 =
    // 110000 passes as it is, 120000 - 100000 = 20000 is raised to 30000, and 300000 - 0 is cut to
    // 120000.
    EXPECT_EQ(CHBKCablelessSetupManager::ProbeTimeOf(120000, 10000), 110000);
    EXPECT_EQ(CHBKCablelessSetupManager::ProbeTimeOf(120000, 100000), 30000);
    EXPECT_EQ(CHBKCablelessSetupManager::ProbeTimeOf(300000, 0), 120000);
}

TEST(CablelessManager, ExitCodesOfResults)
{
    struct Case {
        _KLECS_RESULT result;
        uint32_t mode;
        bool guideless, errorLevel, configured;
        _KLEASYAPP_EXIT_CODE code;
    };
    // Result 8 depends on the mode: -3001 in modes 8 and 9, but -3 in mode 10, or -4 there when
    // guideless. For result 14 in mode 8 with errorLevel set, configured chooses between -98 and
    // -99; mode 10 gives -3 even with both set.
    static const Case cases[] = {
        { 0, 8, false, true, true, 0 },        { 8, 8, false, false, false, -3001 }, { 8, 9, false, false, false, -3001 },
        { 8, 10, false, false, false, -3 },    { 8, 10, true, false, false, -4 },    { 4, 8, false, false, false, -1 },
        { 13, 5, false, false, false, -1 },    { 15, 6, false, false, false, -1 },   { 16, 8, false, false, false, -1 },
        { 19, 9, false, false, false, -1 },    { 5, 8, false, false, false, -3 },    { 5, 8, true, false, false, -4 },
        { 14, 8, false, true, true, -98 },     { 14, 8, false, true, false, -99 },   { 14, 10, false, true, true, -3 },
        { 20, 8, false, false, false, -3 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "result " << each.result << " mode " << each.mode);
        EXPECT_EQ(CHBKCablelessSetupManager::ExitCodeOf(each.result, each.mode, each.guideless, each.errorLevel,
                                                        each.configured),
                  each.code);
    }
}

TEST(CablelessManager, SecurityModesSentToThePrinter)
{
    struct Case {
        std::int32_t mode;
        std::uint32_t staMode;
        int keyLength;
        int sent; // -1: the key fits no WEP key, nothing is sent
    };
    // A WEP key has 5 or 13 characters, or 10 or 26 hex digits; the shorter kind is sent as 1, the
    // longer as 2. In the rows with staMode 1, mode -1 gives 254 even for a fitting 13, while mode
    // 6 goes by the length first and falls back to 254 only for 8. The modes 0, 4, 254 and 255
    // pass through unchanged.
    static const Case cases[] = {
        { -1, 0, 13, 2 }, { -1, 1, 13, 254 }, { -1, 0, 8, -1 }, { -1, 0, 0, 0 }, { -1, 0, 5, 1 }, { -1, 0, 26, 2 },
        { 6, 0, 10, 1 },  { 6, 1, 13, 2 },    { 6, 1, 8, 254 }, { 6, 0, 8, -1 }, { 0, 1, 0, 0 },  { 4, 1, 12, 4 },
        { 254, 1, 3, 254 }, { 255, 1, 3, 255 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.mode << " STA " << each.staMode << " key " << each.keyLength);
        EXPECT_EQ(CHBKCablelessSetupManager::SentSecurityModeOf(each.mode, each.staMode, each.keyLength), each.sent);
    }
}

TEST(CablelessManager, DeviceCommandResultsAsStepResults)
{
    struct Case {
        _KLECM_RESULT command;
        _KLECS_RESULT step;
        _KLECS_RESULT rebootPolling;
    };
    // Reboot polling differs in two rows: an error result becomes 16 instead of 12, and a timeout
    // 14 instead of 6. The 14 is the result that ExitCodeOf treats specially.
    static const Case cases[] = {
        { KLECM_RESULT_SUCCESS, 0, 0 },           { KLECM_RESULT_COMMUNICATION_ERROR, 7, 7 },
        { KLECM_RESULT_ERROR_RESULT, 12, 16 },    { KLECM_RESULT_TIMEOUT, 6, 14 },
        { KLECM_RESULT_STOPPED, 15, 15 },         { KLECM_RESULT_AUTHENTICATION_ERROR, 16, 16 },
        { KLECM_RESULT_ERROR, 16, 16 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.command);
        EXPECT_EQ(CHBKCablelessSetupManager::CommandResultOf(each.command, false), each.step);
        EXPECT_EQ(CHBKCablelessSetupManager::CommandResultOf(each.command, true), each.rebootPolling);
    }
}

TEST(CablelessManager, DeadlinesFollowTheVirtualClock)
{
    // Has to exist before SetEndTimer, so that the deadline and the later checks are taken from
    // the same virtual time.
    platform::ScopedVirtualClock clock;
    timeval deadline;
    CHBKCablelessSetupManager::SetEndTimer(&deadline, 1500);
    clock->advance(1500ms);
    // Exactly at the deadline the timer has not fired yet; the next millisecond, 1501 after the
    // start, fires it.
    EXPECT_FALSE(CHBKCablelessSetupManager::IsFiredTimer(&deadline));
    clock->advance(1ms);
    EXPECT_TRUE(CHBKCablelessSetupManager::IsFiredTimer(&deadline));
}

TEST(CablelessManager, EveryHelperSecurityNumberMapsThroughTheOneTable)
{
    // Each row of the Wi-Fi layer's numbering: the record's number (read from a helper description)
    // and the key entry that number selects must agree; every WEP kind is a WEP key.
    CHBKCablelessSetupManager manager;
    for (std::int64_t helperMode = -2; helperMode <= 12; ++helperMode) {
        SCOPED_TRACE(helperMode);
        const KLWiFiSecurityRow& row = KLWiFiSecurityOf(helperMode);
        _HBKCSH_WLANINFO info;
        HBKCSHReadWLanInfo(Value::dictionary({ { "apsESSID", bytes("HomeNet") }, { "apsSecurityMode", Value(helperMode) },
                                               { "apsIsIBSS", Value(false) }, { "apsPassword", Value("k3y-phrase") } }),
                           nullptr, false, info);
        // The expected number comes from the table itself, so a changed row is followed here
        // without an edit. The choice of the key entry below is written out by hand: a new WEP or
        // pass-phrase number has to be added there, or it falls to SecurityPassword.
        EXPECT_EQ(info.SecurityMode, row.printerMode);
        KLHBKStringMap map;
        // Cleared because an error bit can make makeWLanInfoMap refuse the record, as the 5 GHz
        // bit does in the next test, and this test is about the numbers alone.
        info.ErrorFlag = 0;
        ASSERT_TRUE(manager.makeWLanInfoMap(info, map));
        EXPECT_EQ(std::string(map["KLPC.00_0064.SecurityMode"]), std::to_string(row.printerMode));
        const char* key = row.printerMode == -1 || row.printerMode == 1 || row.printerMode == 2 || row.printerMode == 6
                              ? "UI.KLPC.WEPKeyInfo.WEPKey.0"
                          : row.printerMode == 3 || row.printerMode == 4 ? "KLPC.00_0065.Password"
                                                                        : "KLPC.00_006C.SecurityPassword";
        EXPECT_EQ(std::string(map[key]), "k3y-phrase");
        // Three entries for the network plus one for the key, so a key stored under a second name
        // as well would be noticed.
        EXPECT_EQ(map.size(), 4u);
    }
}

TEST(CablelessManager, WiFiMapsOfRecords)
{
    CHBKCablelessSetupManager manager;
    _HBKCSH_WLANINFO info;
    // Zeroing also leaves HasPassword at 0. The password set below therefore must not appear in
    // the first map, and it shows up once the flag is set, with no other change to the record.
    std::memset(&info, 0, sizeof info);
    std::strcpy(info.SSID, "HomeNet");
    info.STAMode = 1;
    info.SecurityMode = 4;
    std::strcpy(info.Password, "phrase");
    KLHBKStringMap map;
    ASSERT_TRUE(manager.makeWLanInfoMap(info, map));
    EXPECT_EQ(map, (KLHBKStringMap { { "KLPC.00_0094.SSID", "HomeNet" }, { "KLPC.00_0094.STAMode", "1" },
                                     { "KLPC.00_0064.SecurityMode", "4" } }));
    info.HasPassword = 1;
    ASSERT_TRUE(manager.makeWLanInfoMap(info, map));
    EXPECT_EQ(std::string(map["KLPC.00_0065.Password"]), "phrase");
    info.ErrorFlag = HBKCSH_ERROR_5GHZ;
    EXPECT_FALSE(manager.makeWLanInfoMap(info, map));
    // The map still held the entries of the previous call, so a refusal has to empty it and not
    // merely leave it alone.
    EXPECT_TRUE(map.empty());
}

TEST(CablelessManager, ExecuteStoresTheLimitsAndRefusesWhenItCannotStart)
{
    CHBKCablelessSetupManager unstarted;
    EXPECT_EQ(unstarted.Execute(30000, 30000), KLHBK_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(unstarted.StopAsync(), KLHBK_RESULT_NOT_INITIALIZED);

    auto* helper = new ScriptedHelper();
    // Keeps the run waiting for its move, so that the second Execute meets a run in progress.
    helper->silentMove = true;
    ScriptedRun scripted(helper);
    ASSERT_TRUE(scripted.manager.isInitialize());
    ASSERT_EQ(scripted.manager.Execute(1000000, 30000), KLHBK_RESULT_SUCCESS);
    // The limit of 1000000 is out of range and stored as 0, which does not stop the run from
    // starting; 998999 below is accepted.
    EXPECT_EQ(scripted.manager.GetOpeningTimeout(), 0);
    EXPECT_EQ(scripted.manager.GetOperationTimeout(), 30000);
    // Refused as already running, yet the new limits are stored, as the two getters show.
    EXPECT_EQ(scripted.manager.Execute(30000, 998999), KLHBK_RESULT_RUNNING);
    EXPECT_EQ(scripted.manager.GetOpeningTimeout(), 30000);
    EXPECT_EQ(scripted.manager.GetOperationTimeout(), 998999);
    scripted.manager.Stop();
    EXPECT_EQ(scripted.run.listener.result(), "result 15 none -1");
}

TEST(CablelessManager, AHelperWhoseInitializeFailsIsReleased)
{
    platform::ScopedVirtualClock clock;
    HelperCounts counts;
    auto* helper = new ScriptedHelper(&counts);
    helper->initializes = false;
    ScriptedRun scripted(helper);
    EXPECT_FALSE(scripted.manager.isInitialize());
    // Released exactly once and already during Initialize. From here on the helper pointer must
    // not be used; only counts, which lives outside the helper, may be read.
    EXPECT_EQ(counts.deleted.load(), 1);
    EXPECT_EQ(scripted.manager.GetHelper(), nullptr);
    EXPECT_FALSE(scripted.manager.IsAvailable());
    EXPECT_EQ(scripted.manager.Execute(0, 0), KLHBK_RESULT_NOT_INITIALIZED);
}

TEST(CablelessManager, ASilentMoveIsGivenUpAfterItsBound)
{
    auto* helper = new ScriptedHelper();
    helper->silentMove = true;
    ScriptedRun scripted(helper);
    ASSERT_EQ(scripted.manager.Execute(0, 0), KLHBK_RESULT_SUCCESS);
    // Read before the clock is advanced, so the elapsed time covers the whole wait for the move.
    auto start = scripted.run.clock->now();
    ASSERT_TRUE(advanceUntil(scripted.run.clock.clock(), [&] { return !scripted.run.listener.result().empty(); }));
    EXPECT_EQ(scripted.run.listener.result(), "result 4 none -1");
    EXPECT_GE(scripted.run.clock->now() - start, std::chrono::milliseconds(CHBKCablelessSetupManager::kMoveWaitMs));
    // Giving up also aborts the operation still pending in the helper, once.
    EXPECT_EQ(helper->aborts(), 1);
}

TEST(CablelessManager, ASilentHelperHoldsNeitherStopNorTerminate)
{
    struct Case {
        bool terminate;
        bool movedAway;
        int aborts;
    };
    // Away from its network, the run still tries to bring the computer back, within that wait's bound.
    // Stop's abort of the address wait reports a failure that is not taken for the move's report.
    static const Case cases[] = { { false, false, 1 }, { true, false, 1 }, { false, true, 2 }, { true, true, 2 } };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "terminate " << each.terminate << " moved away " << each.movedAway);
        HelperCounts counts;
        // The counts stay outside the helper because Terminate may have deleted it by the time
        // they are compared.
        auto* helper = new ScriptedHelper(&counts);
        helper->silentMove = true;
        helper->silentRestore = true;
        helper->movedAway = each.movedAway;
        ScriptedRun scripted(helper);
        ASSERT_EQ(scripted.manager.Execute(0, 0), KLHBK_RESULT_SUCCESS);
        // Until the run is about to move the computer.
        ASSERT_TRUE(advanceUntil(scripted.run.clock.clock(), [&] { return scripted.run.listener.count() >= 2; }));
        std::atomic<bool> returned { false };
        // Stop returns after the run has ended, and a silent restore ends only when the virtual
        // clock reaches its bound. The call therefore needs its own thread while this one keeps
        // advancing the clock.
        std::thread stopper([&] {
            if (each.terminate)
                scripted.manager.Terminate();
            else
                scripted.manager.Stop();
            returned = true;
        });
        // An EXPECT and not an ASSERT, because the thread must be joined even on failure: leaving
        // the function with a joinable std::thread ends the whole program.
        EXPECT_TRUE(advanceUntil(scripted.run.clock.clock(), [&] { return returned.load(); }));
        stopper.join();
        EXPECT_EQ(scripted.run.listener.result(), "result 15 none -1");
        // One abort ends the silent move. A computer away from its network adds a restore, which
        // is silent too and takes the second abort.
        EXPECT_EQ(counts.aborts.load(), each.aborts);
        EXPECT_EQ(counts.restores.load(), each.movedAway ? 1 : 0);
    }
}

TEST(CablelessManager, AReportOfAnotherHelperChangesNothing)
{
    auto* helper = new ScriptedHelper();
    helper->silentMove = true;
    ScriptedRun scripted(helper);
    ASSERT_EQ(scripted.manager.Execute(0, 0), KLHBK_RESULT_SUCCESS);
    ScriptedHelper stranger;
    // Until the move waits, then a report from a helper that is not the manager's own.
    ASSERT_TRUE(advanceUntil(scripted.run.clock.clock(), [&] { return scripted.run.listener.count() >= 2; }));
    // The callback's first argument tells the senders apart. This success carries the stranger's
    // address, so it must not count as the report of the move, and the run still ends through
    // Stop.
    scripted.manager.OnChangeWirelessLANConnection(&stranger, HBKCSH_PROCESS_SUCCESS);
    scripted.manager.Stop();
    EXPECT_EQ(scripted.run.listener.result(), "result 15 none -1");
}

TEST(CablelessManager, AStopJustBeforeTheMoveWaitEndsTheRunWithoutWaitingOutTheMove)
{
    auto* helper = new ScriptedHelper();
    helper->silentMove = true;
    // The hook captures this object and is set before Execute, since the run may reach the move as
    // soon as it has started.
    ScriptedRun scripted(helper);
    // The stop lands after the move was asked for and before its wait begins.
    helper->onMove = [&] { scripted.manager.Stop(); };
    ASSERT_EQ(scripted.manager.Execute(0, 0), KLHBK_RESULT_SUCCESS);
    auto& clock = scripted.run.clock.clock();
    const auto start = clock.now();
    ASSERT_TRUE(advanceUntil(clock, [&] { return !scripted.run.listener.result().empty(); }));
    EXPECT_EQ(scripted.run.listener.result(), "result 15 none -1");
    // Staying below the bound shows that the stop ended the wait; the bound running out would give
    // result 4, as in the silent-move test.
    EXPECT_LT(clock.now() - start, std::chrono::milliseconds(CHBKCablelessSetupManager::kMoveWaitMs));
    EXPECT_EQ(helper->aborts(), 1);
}

TEST(CablelessManager, TheAlertAnswerIsTheFirstNonZeroOne)
{
    struct Answering : IKLHBKCallbackIF {
        explicit Answering(int value) : answer(value) {}
        int OnCablelessSetupAlert(_KLECS_ALERTID) override { return answer; }
        int answer;
    };
    auto* helper = new ScriptedHelper();
    ScriptedRun scripted(helper);
    Answering zero(0), seven(7), three(3);
    // Callbacks are asked in the order they were added, the run's listener first. With 0 from the
    // listener and from zero, seven's 7 is taken and three's 3 does not count; with 5 from the
    // listener, the 5 wins at once.
    scripted.run.facade->AddCallbackIF(&zero);
    scripted.run.facade->AddCallbackIF(&seven);
    scripted.run.facade->AddCallbackIF(&three);
    scripted.run.listener.alertAnswer = 0;
    EXPECT_EQ(scripted.manager.callOnCablelessSetupAlert(1), 7);
    scripted.run.listener.alertAnswer = 5;
    EXPECT_EQ(scripted.manager.callOnCablelessSetupAlert(1), 5);
    // The three are locals declared after scripted and so are destroyed before it. Removing them
    // keeps the facade from holding dangling pointers during its own teardown.
    scripted.run.facade->RemoveCallbackIF(&zero);
    scripted.run.facade->RemoveCallbackIF(&seven);
    scripted.run.facade->RemoveCallbackIF(&three);
}

TEST(CablelessManager, SetDetailSendsNothingForAKeyNoWEPKeyHasAndPutsTheDeviceNumberBack)
{
    auto* helper = new ScriptedHelper();
    ScriptedRun scripted(helper);
    _HBKCSH_WLANINFO network;
    // STAMode stays 0, which matters here: with mode -1 and an STAMode of 1, SentSecurityModeOf
    // would give 254 instead of judging the key by its length.
    std::memset(&network, 0, sizeof network);
    std::strcpy(network.SSID, "HomeNet");
    network.SecurityMode = -1;
    network.HasPassword = 1;

    // A record of no configuration manager: its commands fail, its tree is there.
    CKLHBKNIFInfo record;
    CKLVariant number;
    number.Set(static_cast<unsigned char>(7));
    ASSERT_TRUE(record.SetPropertyValue("DeviceNumber", number));
    std::strcpy(network.Password, "8-chars!");
    // Eight characters fit no WEP key, so the method returns 2 before any command; the empty
    // function name shows that none was tried.
    EXPECT_EQ(scripted.manager.setDetailTargetDevice(record, network), 2);
    EXPECT_EQ(std::string(record.GetLastFunctionName()), "");

    std::strcpy(network.Password, "13-characters");
    // Thirteen characters fit, so the command is tried and fails for lack of a configuration
    // manager. The checks below thus cover the clean-up on the failing path.
    EXPECT_EQ(scripted.manager.setDetailTargetDevice(record, network), 16);
    EXPECT_NE(std::string(record.GetLastFunctionName()), "");
    CKLVariant after;
    ASSERT_TRUE(record.GetPropertyValue("DeviceNumber", after));
    // The 7 set at the start is back even though the command failed.
    EXPECT_EQ(after.ToByte(0), 7);
    // Written for the command, the key does not stay in the record's tree after it.
    CKLVariant key;
    ASSERT_TRUE(record.GetPropertyValue("KLPC.07_0010.SecurityPassword", key));
    EXPECT_EQ(key.GetLength(), 0);
    CKLVariant sent;
    ASSERT_TRUE(record.GetPropertyValue("KLPC.07_0010.SecurityMode", sent));
    // The security mode does stay in the tree, unlike the key: 2, the number for a 13-character
    // key.
    EXPECT_EQ(sent.ToByte(0), 2);
}

TEST(CablelessManager, TheStartUpNetworksBitsCountOnlyWhenItWasRead)
{
    struct Case {
        bool readFails;
        std::uint32_t errorFlag;
        bool fiveGHz, wpaAdhoc, wepIndex, map;
    };
    // In the last row all three bits are set but the read failed, so none of them counts and there
    // is no map either. In the two rows before it the read succeeds, each bit shows in its own
    // query, and the map is refused.
    static const Case cases[] = {
        { false, 0, false, false, false, true },
        { false, HBKCSH_ERROR_5GHZ | HBKCSH_ERROR_WEP_KEY_INDEX, true, false, true, false },
        { false, HBKCSH_ERROR_ADHOC_WPA, false, true, false, false },
        { true, HBKCSH_ERROR_5GHZ | HBKCSH_ERROR_ADHOC_WPA | HBKCSH_ERROR_WEP_KEY_INDEX, false, false, false, false },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "fails " << each.readFails << " flags " << each.errorFlag);
        auto* helper = new ScriptedHelper();
        // The switches must be set before ScriptedRun is built, as its constructor initializes the
        // manager, which reads the start-up network there.
        helper->readFails = each.readFails;
        helper->errorFlag = each.errorFlag;
        ScriptedRun scripted(helper);
        ASSERT_TRUE(scripted.manager.isInitialize());
        EXPECT_EQ(scripted.manager.IsWLanError5GHzFrequencyBand(), each.fiveGHz);
        EXPECT_EQ(scripted.manager.IsWLanUseWPASecurityInAdhoc(), each.wpaAdhoc);
        EXPECT_EQ(scripted.manager.IsWLanUseUnsupportedWEPKeyIndex(), each.wepIndex);
        // Starts with an entry so that a refusal is seen to empty the caller's map.
        KLHBKStringMap map { { "stale", "entry" } };
        EXPECT_EQ(scripted.manager.GetStartupWLanInfo(map), each.map);
        EXPECT_EQ(map.empty(), !each.map);
    }
}
