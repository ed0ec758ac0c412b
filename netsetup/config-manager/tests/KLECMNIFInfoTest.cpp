// The device record: its property tree by dotted key, flags and merging, and the command engine's
// start, stop, pauses and option look-up.
#include "ECMTestSupport.h"

#include <future>

#include <netsetup/config-manager/CKLECMProperty.h>
#include <netsetup/modules/CKLCMApi.h>
#include <netsetup/modules/CKLCMApiConfig.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLProperty.h>

#include <platform/core/Clock.h>

#include <atomic>

using namespace std::chrono_literals;

// Drives a device record first on its own and then under a manager. The early cases build small
// property trees and compare what walking, removing, looking up and merging leave behind. Several
// command cases use dummy records, whose pause is set through a property, and a virtual clock, so
// that a pause ends by an explicit advance or by a stop. What a command reported is read from the
// lines the recording client keeps. These cases first wait until the pause has begun, since time
// moved on earlier would not count towards it.
TEST(KLECMNIFInfo, PropertyWalkRefusesEmptyComponentsAndIgnoresATrailingDot)
{
    CKLECMNIFInfo record;
    EXPECT_EQ(record.GetConstRootProperty(), nullptr);
    EXPECT_EQ(record.GetConstProperty("a"), nullptr);
    EXPECT_EQ(record.GetConstRootProperty(), nullptr) << "a const walk never makes the root";

    // The rows share one record, so nodes pile up from row to row: "a..b" fails at its empty
    // middle part but has made "a" by then, and "a.b." goes on from there to make "b".
    struct Case {
        const char* key;
        bool found;
    } cases[] = {{"", false}, {".a", false}, {"a..b", false}, {"a.b.", true}, {"x.y.z", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // With true the walk makes the nodes it lacks, so a null result means the key itself was
        // refused, not that a node was absent.
        EXPECT_EQ(record.GetProperty(c.key, true) != nullptr, c.found);
    }
    EXPECT_NE(record.GetConstProperty("a"), nullptr) << "nodes before an empty component stay";
    // Both spellings must give the same node pointer; equal contents would not be enough.
    EXPECT_EQ(record.GetProperty("a.b", false), record.GetProperty("a.b.", false));
    EXPECT_EQ(record.GetProperty("missing", false), nullptr);

    EXPECT_TRUE(record.SetPropertyString("KLPC.00_0021.DeviceName", "Office"));
    EXPECT_STREQ(record.GetPropertyString("KLPC.00_0021.DeviceName"), "Office");
    EXPECT_STREQ(record.GetPropertyString("KLPC.missing"), "");
    CKLVariant out;
    // The 7 is put in beforehand so that a failed read can be seen to leave the caller's value
    // alone.
    out.Set(7);
    EXPECT_FALSE(record.GetPropertyValue("KLPC.missing", out));
    EXPECT_EQ(out.ToInt32(0), 7);
    CKLVariant flag;
    // A boolean stored as a variant reads back as the text "true", which is the form the string
    // getter hands out.
    flag.Set(true);
    EXPECT_TRUE(record.SetPropertyValue("LAN.UnicastFlag", flag));
    EXPECT_STREQ(record.GetPropertyString("LAN.UnicastFlag"), "true");
}

namespace {

// The paths below the node, in tree order ("KLPC KLPC.00_0010 KLPC.00_0010.IPAddress ...").
std::string paths(const CKLProperty& node, const std::string& prefix = "")
{
    // Goes depth first and names a parent before its children. The prefix carries the dot already:
    // below KLPC it is "KLPC.", so the child 00_0010 comes out as "KLPC.00_0010".
    std::string out;
    for (auto it = node.ConstIterator(); !it.IsDone(); it.Next()) {
        std::string path = prefix + static_cast<const char*>(it.Current()->GetName());
        out += (out.empty() ? "" : " ") + path;
        std::string below = paths(*it.Current(), path + ".");
        // A leaf yields an empty string; adding a space for it would break the exact comparison
        // with the expected text.
        if (!below.empty())
            out += " " + below;
    }
    return out;
}

} // namespace

TEST(KLECMNIFInfo, RemovingAPropertyPrunesTheParentsItLeavesEmptyBelowTheFirstLevel)
{
    // The last field lists the whole tree expected after the removal, so a node lost by mistake
    // fails a row just as one left over does.
    struct Case {
        const char* key;
        bool prune;
        const char* left;
    };
    // In the first row IPAddress was the sole child of 00_0010, so pruning takes 00_0010 too,
    // while KLPC still holds 00_0021. The second row removes the same leaf without pruning and the
    // emptied 00_0010 stays.
    const Case cases[] = {
        {"KLPC.00_0010.IPAddress", true, "KLPC KLPC.00_0021 KLPC.00_0021.DeviceName"},
        {"KLPC.00_0010.IPAddress", false, "KLPC KLPC.00_0010 KLPC.00_0021 KLPC.00_0021.DeviceName"},
        // A first-level node stays, even when pruning empties it.
        {"KLPC.00_0021.DeviceName", true, "KLPC KLPC.00_0010 KLPC.00_0010.IPAddress"},
        {"KLPC", true, "KLPC KLPC.00_0010 KLPC.00_0010.IPAddress KLPC.00_0021 KLPC.00_0021.DeviceName"},
        {".KLPC", true, "KLPC KLPC.00_0010 KLPC.00_0010.IPAddress KLPC.00_0021 KLPC.00_0021.DeviceName"},
        {"", true, "KLPC KLPC.00_0010 KLPC.00_0010.IPAddress KLPC.00_0021 KLPC.00_0021.DeviceName"},
        // A missing node: pruning still removes the childless ancestors on the way.
        {"KLPC.00_0030.X.Y", true, "KLPC KLPC.00_0010 KLPC.00_0010.IPAddress KLPC.00_0021 KLPC.00_0021.DeviceName"},
        {"KLPC.Empty.X.Y", true, "KLPC KLPC.00_0010 KLPC.00_0010.IPAddress KLPC.00_0021 KLPC.00_0021.DeviceName"},
        {"KLPC.Empty.X.Y", false, "KLPC KLPC.00_0010 KLPC.00_0010.IPAddress KLPC.00_0021 KLPC.00_0021.DeviceName KLPC.Empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.prune ? " pruned" : ""));
        // Each row gets a fresh tree, because a removal would otherwise change what the next row
        // starts from. The tree works here without an API object.
        CKLECMProperty root(nullptr, nullptr);
        root.PathToProperty("KLPC.00_0010.IPAddress", true);
        root.PathToProperty("KLPC.00_0021.DeviceName", true);
        // The childless node is added just for the rows that name it; elsewhere it would turn up
        // in the expected paths. It is what a walk to the missing X.Y passes through, and with
        // pruning it goes.
        if (std::string(c.key).find("Empty") != std::string::npos)
            root.PathToProperty("KLPC.Empty", true);
        root.RemoveProperty(c.key, c.prune);
        EXPECT_EQ(paths(root), c.left);
    }
}

namespace {

// Child collections made so far through the API's hooks.
int g_collectionsMade = 0;

} // namespace

TEST(KLECMNIFInfo, LookingAChildUpMakesNoCollection)
{
    // The nodes are the configuration manager's, their child collections counted as they are made:
    // a node with an empty collection and one with none both hold no child.
    CKLCMApiConfig config;
    // The hooks go into the configuration before the API is initialized with it, so the nodes made
    // below come from the manager's own functions and can be cast to its property type.
    config.SetNewDeletePropertyFunc(CKLECM::newPropertyFunc, CKLECM::deletePropertyFunc);
    // The pair belongs together: what the first hook allocates with new, the second releases with
    // delete. The first captures nothing and therefore counts in a global.
    config.SetNewDeletePropertyCollectionFunc(
        [](CKLCMApi* api, CKLProperty* owner) {
            ++g_collectionsMade;
            return new CKLPropertyCollection(api, owner);
        },
        [](CKLCMApi*, CKLPropertyCollection* collection) { delete collection; });
    CKLCMApi api;
    api.Initialize(&config, nullptr);
    // Set back after Initialize, so that collections made during start-up, if there are such, do
    // not count against the look-ups.
    g_collectionsMade = 0;
    {
        // The root lives in its own block because it holds the API's address: it and its nodes
        // must be gone before Terminate is called on the API.
        CKLECMProperty root(&api, nullptr);
        EXPECT_EQ(root.GetConstProperty("KLPC"), nullptr);
        EXPECT_EQ(root.PathToConstProperty("KLPC.00_0010"), nullptr);
        EXPECT_EQ(g_collectionsMade, 0) << "the look-ups made the root no collection";
        // Making KLPC gives the root its collection, which is the one counted. KLPC itself has no
        // child yet and so gets none.
        CKLProperty* klpc = root.PathToProperty("KLPC", true);
        EXPECT_EQ(g_collectionsMade, 1);
        auto* own = dynamic_cast<CKLECMProperty*>(klpc);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->GetConstProperty("00_0010"), nullptr);
        EXPECT_EQ(root.PathToConstProperty("KLPC.00_0010.IPAddress"), nullptr);
        EXPECT_EQ(g_collectionsMade, 1) << "nor the node below it";
        EXPECT_EQ(root.GetConstProperty("KLPC"), klpc);
        // Names are matched by exact case. A null name simply finds nothing, and a path follows
        // the same rules as on the record: a trailing dot is ignored and an empty part ends the
        // search.
        EXPECT_EQ(root.GetConstProperty("klpc"), nullptr);
        EXPECT_EQ(root.GetConstProperty(nullptr), nullptr);
        EXPECT_EQ(root.PathToConstProperty("KLPC."), klpc);
        EXPECT_EQ(root.PathToConstProperty("KLPC..X"), nullptr);
        // Emptied again, the root keeps its collection and still finds nothing in it.
        root.RemoveAt("KLPC");
        EXPECT_EQ(root.GetConstProperty("KLPC"), nullptr);
        EXPECT_EQ(g_collectionsMade, 1);
    }
    api.Terminate();
}

// The record has neither an owner nor properties, so these are the answers that stand until a
// search or a command fills it in.
TEST(KLECMNIFInfo, ANewRecordHasNoCommandAndAnswersEveryCapabilityTestNo)
{
    CKLECMNIFInfo record;
    EXPECT_EQ(record.GetCommand(), KLECM_COMMAND_NONE);
    EXPECT_EQ(record.GetCommandResult(), KLECM_RESULT_SUCCESS);
    EXPECT_FALSE(record.IsIPAddressAvailable());
    EXPECT_FALSE(record.IsGetNetworkDiagnosisError());
    EXPECT_FALSE(record.IsSupportSSIDTriggerScanForKLPC());
    EXPECT_FALSE(record.IsSupportPowerSavingModeForKLPC());
    EXPECT_FALSE(record.IsPowerSavingModeForKLPC());
    EXPECT_FALSE(record.MakeRecoveryFromPowerSavingModePacketForKLPC());
    EXPECT_FALSE(record.IsEnableAdminPasswordForQOCV());
    EXPECT_EQ(record.GetWakeupTimeToRecoveryFromPowerSavingModeForKLPC(), 0);
    EXPECT_EQ(record.RebootPollingExtension(), KLECM_RESULT_NOT_SUPPORTED);
    EXPECT_FALSE(record.IsUnicast(KLECM_CONNECT_LAN_QOSV));
}

TEST(KLECMNIFInfo, MergingNeverClearsAFlagAndKeepsTheOwnLinks)
{
    CKLECMNIFInfo record;
    CKLECMNIFInfo other;
    // These addresses point to no object. They serve to tell the two links apart, and the test
    // relies on the merge not calling through them.
    auto* ownConnection = reinterpret_cast<IKLECMUSBConnectionIF*>(0x10);
    auto* otherConnection = reinterpret_cast<IKLECMUSBConnectionIF*>(0x20);
    record.SetUSBConnection(ownConnection);
    record.SetLANConnected(true);
    record.SetUnicast(KLECM_CONNECT_LAN_KLPC, true);
    other.SetUSBConnection(otherConnection);
    other.SetMACAddress("00:26:AB:01:02:03");
    other.SetUSBConnected(true);
    other.SetDiscovery(KLECM_CONNECT_USB_QOSV, true);
    other.SetLimitedBroadcastEnable(true);
    other.SetDummyNIFInfo(true);
    other.SetProbeCallbackCompletion(true);
    other.SetPropertyString("KLPC.00_0021.DeviceName", "Office");
    record.SetPropertyString("KLPC.00_0020.IPAddress", "10.0.0.5");

    // Data flows from the argument into the record. A flag set on either side ends up set: LAN
    // comes from the record, USB from the other, although each was unset on the opposite side.
    record.MargeNIFInfo(other);
    EXPECT_STREQ(record.GetMACAddress(), "00:26:AB:01:02:03");
    EXPECT_TRUE(record.IsLANConnected());
    EXPECT_TRUE(record.IsUSBConnected());
    EXPECT_TRUE(record.IsUnicast(KLECM_CONNECT_LAN_KLPC));
    EXPECT_TRUE(record.IsDiscovery(KLECM_CONNECT_USB_QOSV));
    EXPECT_TRUE(record.IsLimitedBroadcastEnable());
    EXPECT_TRUE(record.IsDummyNIFInfo());
    // The completion of the probe callback is the exception among the flags: it was set on the
    // other record and must not be carried over.
    EXPECT_FALSE(record.IsProbeCallbackCompletion());
    EXPECT_EQ(record.GetUSBConnection(), ownConnection);
    // The trees are joined below KLPC: the node that was merged in stands beside the one the
    // record already had.
    EXPECT_STREQ(record.GetPropertyString("KLPC.00_0021.DeviceName"), "Office");
    EXPECT_STREQ(record.GetPropertyString("KLPC.00_0020.IPAddress"), "10.0.0.5");
}

TEST(KLECMNIFInfo, CommandsNeedAnOwnerOrACallback)
{
    CKLECMNIFInfo record;
    EXPECT_EQ(record.GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_ERROR);
    EXPECT_EQ(record.CheckPassword(KLECM_CONNECT_LAN_KLPC, "secret", nullptr), KLECM_RESULT_ERROR);
    // Without an owner there is no client to report to, and no callback is given in its place, so
    // the start is refused before a command is entered in the record.
    EXPECT_EQ(record.StartCommandAsync(KLECM_COMMAND_GET_DETAIL, KLECM_CONNECT_LAN_KLPC, nullptr, nullptr),
              KLECM_RESULT_ERROR);
    EXPECT_EQ(record.GetCommand(), KLECM_COMMAND_NONE);
    // Stopping the probe twice is allowed and leaves the flag set.
    record.StopProbe();
    record.StopProbe();
    EXPECT_TRUE(record.IsStopProbe());
}

TEST(KLECMNIFInfo, RetryCountsAreTheRetryOptionPlusTheFirstTry)
{
    // Without an owner the built-in defaults stand behind the command's own options.
    CKLECMNIFInfo record;
    record.SetDummyNIFInfo(true);
    // The last part of the key is the command's number: 5 goes with the detail read. A pause of 0
    // lets the command end without waiting.
    record.SetPropertyString("DebugMode.Dummy.CommandSleep.5", "0");
    RecordingClient client;
    // The unreadable text is given on purpose: it replaces the built-in retry count of 4 and
    // counts as 0, instead of falling back to the default.
    KLECMOptionMap options = optionsOf({{"Option.CheckUnicast.Retry", "not a number"}});
    ASSERT_EQ(record.StartCommandAsync(KLECM_COMMAND_GET_DETAIL, KLECM_CONNECT_LAN_KLPC, &client, &options),
              KLECM_RESULT_SUCCESS);
    // The options handed over at the start remain in force after the stop, which the counts below
    // depend on.
    record.StopCommand();
    // The built-in retry option plus the first try gives 8. For the unicast check it is 0 + 1 = 1,
    // and reboot polling has a built-in 0 and also comes to 1.
    EXPECT_EQ(record.getRetryCount(KLECM_TIMEOUT_GET_DETAIL), 8);
    EXPECT_EQ(record.getRetryCount(KLECM_TIMEOUT_CHECK_UNICAST), 1);
    EXPECT_EQ(record.getRetryCount(KLECM_TIMEOUT_REBOOT_POLLING), 1);
    EXPECT_EQ(record.getTimeout(KLECM_TIMEOUT_CHECK_UNICAST), 2600);

    CKLModuleParamCollection params;
    // The values are stored under the given module name, and the retry parameter holds the count
    // with the first try included.
    record.setupModuleParams(KLECM_TIMEOUT_GET_DETAIL, params, "KLMDKLPC");
    EXPECT_EQ(params.GetParam("KLMDKLPC.timeout", false)->ToInt32(0), 3000);
    EXPECT_EQ(params.GetParam("KLMDKLPC.retry", false)->ToInt32(0), 8);

    // With an owner its options stand in for the defaults, and a key it lacks reads empty.
    CKLECM manager;
    record.SetOwnerKLECMInstance(&manager);
    // This manager was never started, so its table holds just this entry: the retry count is 2 + 1
    // = 3, while the timeout has no entry and reads as 0, not as the built-in value.
    manager.SetProperty("Option.GetDetail.Retry", "2");
    EXPECT_EQ(record.getRetryCount(KLECM_TIMEOUT_GET_DETAIL), 3);
    EXPECT_EQ(record.getTimeout(KLECM_TIMEOUT_GET_DETAIL), 0);
    EXPECT_EQ(record.getRetryCount(KLECM_TIMEOUT_CHECK_UNICAST), 1);
}

TEST(KLECMNIFInfo, NameSuffixesFollowTheRecordsFlags)
{
    // The three flags go into the record and the suffix is what the caller asks for. With the
    // automatic suffix unicast wins over limited broadcast, and that over the directed broadcast.
    // Packet lists have no name for the directed one and use "_Broadcast".
    struct Case {
        bool unicast, limited, directed;
        _KLECM_SUFFIX_TYPE suffix;
        const char* function;
        const char* list;
    } cases[] = {
        {true, true, true, KLECM_SUFFIX_AUTO, "F_Unicast", "L_Unicast"},
        {false, true, true, KLECM_SUFFIX_AUTO, "F_Broadcast", "L_Broadcast"},
        {false, false, true, KLECM_SUFFIX_AUTO, "F_LocalNetworkDBC", "L_Broadcast"},
        {false, false, false, KLECM_SUFFIX_AUTO, "F_Broadcast", "L_Broadcast"},
        {false, false, false, KLECM_SUFFIX_UNICAST, "F_Unicast", "L_Unicast"},
        {true, false, false, KLECM_SUFFIX_BROADCAST, "F_Broadcast", "L_Broadcast"},
        {false, false, true, KLECM_SUFFIX_LOCAL_NETWORK_DBC, "F_LocalNetworkDBC", "L_Broadcast"},
        {false, false, false, KLECM_SUFFIX_LOCAL_NETWORK_DBC, "F_Broadcast", "L_Broadcast"},
        {true, false, false, static_cast<_KLECM_SUFFIX_TYPE>(4), "F", "L"},
    };
    // An explicit suffix overrides the flags, except that the directed one falls back to
    // "_Broadcast" when its flag is off. The value 4 adds nothing, so the name stays as given.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.suffix));
        CKLECMNIFInfo record;
        record.SetUnicast(KLECM_CONNECT_LAN_KLPC, c.unicast);
        record.SetLimitedBroadcastEnable(c.limited);
        record.SetLocalNetworkDBCEnable(c.directed);
        EXPECT_STREQ(record.makeFunctionName("F", c.suffix), c.function);
        EXPECT_STREQ(record.makePacketListName("L", c.suffix), c.list);
    }
}

TEST(KLECMNIFInfo, APauseAfterAnEarlierStopStillRunsItsFullTime)
{
    platform::ScopedVirtualClock clock;
    CKLECMNIFInfo record;
    // Nothing is running, so this stop has nobody to wake. Were it remembered, the pause below
    // would end at once.
    record.StopCommand();
    // The start value -2 is neither 1, for a pause that ran its time, nor 0, for one that was
    // stopped, so it shows that the thread has not returned.
    std::atomic<int> answer{-2};
    std::thread sleeper([&] { answer = record.sleepAllowStopCommand(1000); });
    // The sleeper must be waiting before time moves. Otherwise its 1000 ms would begin after the
    // advances and the join would never return.
    clock->awaitWaiters(1);
    // One millisecond short of the end: 999 of 1000 ms must not finish the pause, and the next
    // single millisecond must.
    clock->advance(999ms);
    EXPECT_EQ(answer.load(), -2);
    clock->advance(1ms);
    sleeper.join();
    EXPECT_EQ(answer.load(), 1);
}

namespace {

// Advances the virtual clock until the condition holds; the count only guards against a hang.
template <typename Condition> bool advanceUntil(platform::VirtualClock& clock, Condition&& done)
{
    for (int step = 0; step < 100000; ++step) {
        if (done())
            return true;
        // Time goes on in small steps, because a thread woken by one step may begin another wait
        // that counts from the new time. The yield lets it get that far.
        clock.advance(10ms);
        std::this_thread::yield();
    }
    return done();
}

} // namespace

TEST(KLECMNIFInfo, ANewCommandStopsTheRunningOneWhichReportsNothing)
{
    platform::ScopedVirtualClock clock;
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
    KLECMOptionMap options = settings.options();
    ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
    CKLECMNIFInfo* record = manager.CreateDummyNIFInfo("00:00:00:00:00:0A");
    // The first command is given a pause that cannot end by itself while the clock stands still;
    // the second gets none.
    record->SetPropertyString("DebugMode.Dummy.CommandSleep.5", "1000");
    record->SetPropertyString("DebugMode.Dummy.CommandSleep.2", "0");
    ASSERT_EQ(record->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    // Under a started manager the test waits for two waiters, not one, before it takes the
    // command's pause as begun.
    clock->awaitWaiters(2);

    // The second command is started from another thread, so that a start stuck behind the first
    // one's pause shows up as a flag that stays false.
    std::atomic<bool> started{false};
    std::thread second([&] {
        EXPECT_EQ(record->GetListInfo(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
        started = true;
    });
    // The stop wakes the running pause at once: the new command starts without the clock moving.
    for (long spin = 0; !started && spin < 100000000L; ++spin)
        std::this_thread::yield();
    ASSERT_TRUE(started.load());
    // From here on the clock may move, as the way to the client's report can include waits of its
    // own.
    ASSERT_TRUE(advanceUntil(clock.clock(), [&] { return !client.lines().empty(); }));
    second.join();
    EXPECT_EQ(client.lines(), (std::vector<std::string>{"OnGetListInfo 00:00:00:00:00:0A type=0 result=0"}));
    // The count shows that the first command really ran, so its missing line means it was stopped
    // and not that it never began.
    EXPECT_EQ(record->GetDummyCommandCount(KLECM_COMMAND_GET_DETAIL), 1u);
    manager.Terminate();
}

TEST(KLECMNIFInfo, AStopOrARemovalCutsALongPauseShortAndReportsNothing)
{
    for (bool removal : {false, true}) {
        SCOPED_TRACE(removal ? "removal" : "stop");
        // Declared first and so destroyed last, after the manager whose threads wait on it.
        platform::ScopedVirtualClock clock;
        SettingsFolder settings;
        RecordingClient client;
        CKLECM manager;
        KLECMOptionMap options = settings.options();
        ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
        CKLECMNIFInfo* record = manager.CreateDummyNIFInfo("00:00:00:00:00:0B");
        record->SetPropertyString("DebugMode.Dummy.CommandSleep.5", "15000");
        ASSERT_EQ(record->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
        clock->awaitWaiters(2);
        // The virtual clock stands still: only the wake-up can end the pause.
        auto done = std::async(std::launch::async, [&] {
            if (removal)
                manager.RemoveNIFInfo(record);
            else
                record->StopCommand();
        });
        // The 60 seconds are real time, not virtual. They merely bound how long a wake-up that
        // never comes can hold the test.
        ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        done.get();
        EXPECT_TRUE(client.lines().empty());
        manager.Terminate();
    }
}

TEST(KLECMNIFInfo, AnUnknownConnectTypeOnARealDeviceReportsNotSupported)
{
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
    KLECMOptionMap options = settings.options();
    ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
    CKLECMNIFInfo* record = manager.CreateDummyNIFInfo("00:00:00:00:00:0A");
    // The dummy call is used to get a record without a search; with the flag cleared its commands
    // then take the road of a real device.
    record->SetDummyNIFInfo(false);
    // The start succeeds even for a connect type that does not exist: the refusal comes later, in
    // the report.
    ASSERT_EQ(record->CheckUnicast(static_cast<_KLECM_CONNECT_TYPE>(5), nullptr), KLECM_RESULT_SUCCESS);
    // The first report must be in before the next command starts, since a new command stops the
    // running one and its line would be lost.
    ASSERT_TRUE(client.waitFor(1));
    ASSERT_EQ(record->GetDetail(KLECM_CONNECT_USB_QOSV, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(2));
    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "OnCheckUnicast 00:00:00:00:00:0A type=5 result=3 flag=0",
                                  // A USB command on a record without USB connection has no end point.
                                  "OnGetDetail 00:00:00:00:00:0A type=1 result=15",
                              }));
    manager.Terminate();
}
