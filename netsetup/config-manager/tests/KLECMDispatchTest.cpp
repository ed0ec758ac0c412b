// Probing, the device list and the delivery of results on the manager's dispatch thread, with
// dummy devices standing in for printers.
#include "ECMTestSupport.h"

#include <netsetup/config-manager/CKLECMDummyProbe.h>
#include <netsetup/config-manager/CKLECMProbeInstance.h>
#include <netsetup/core/CKLSocket.h>
#include <netsetup/modules/CKLCallbackInfo.h>
#include <netsetup/modules/CKLTargetList.h>

#include <platform/core/Clock.h>

#include <arpa/inet.h>

#include <atomic>

namespace {

// A manager whose computer's directed broadcasts are the test's, when it gives some.
class BroadcastsManager : public CKLECM {
public:
    void getLDBCAddressListFromPC(std::vector<CKLString>& list) const override
    {
        // An empty list falls back to the computer's real addresses, so tests that do not care
        // about broadcasts need not set any.
        if (broadcasts.empty())
            CKLECM::getLDBCAddressListFromPC(list);
        else
            list = broadcasts;
    }
    std::vector<CKLString> broadcasts;
};

// A started manager over a fresh settings folder; the dummy folder is the fixture's, `more` adds to
// the start options.
struct StartedManager {
    // Initializes the manager at once. The client has to outlive this object, which is why the
    // tests declare it first: results may be delivered to it until Terminate.
    explicit StartedManager(IKLECMCallbackIF* client, const char* dummyFolder = nullptr,
                            const KLECMOptionMap& more = {})
    {
        KLECMOptionMap options = settings.options();
        if (dummyFolder)
            options[CKLString("Initialize.DummyProbe.RootDir")] =
                CKLString((std::string(WISPEL_PROTOCOLS_FIXTURES "/") + dummyFolder).c_str());
        // Applied last, so an entry in `more` replaces a default of the same name.
        for (const auto& entry : more)
            options[entry.first] = entry.second;
        // Kept in a member as well as checked, since a constructor cannot return it.
        result = manager.Initialize(client, nullptr, nullptr, &options);
        EXPECT_EQ(result, KLECM_RESULT_SUCCESS);
    }
    // Terminates before any member is destroyed, so the settings folder is still there while the
    // manager shuts down.
    ~StartedManager() { manager.Terminate(); }
    // A dummy record whose commands do not pause.
    CKLECMNIFInfo* quickDummy(const char* mac)
    {
        // Null for a MAC address the manager already holds, so each record of a test needs its
        // own.
        CKLECMNIFInfo* record = manager.CreateDummyNIFInfo(mac);
        EXPECT_NE(record, nullptr);
        // The pause is a property per command number, so each command is set to zero separately.
        for (int command = 0; command < KLECM_COMMAND_COUNT; ++command)
            record->SetPropertyString(("DebugMode.Dummy.CommandSleep." + std::to_string(command)).c_str(), "0");
        return record;
    }
    // Returns once what the record's finished command queued has been delivered: a marker
    // command queued behind it reaches an observer of its own.
    void deliverQueued(CKLECMNIFInfo* record)
    {
        // The record's command must have ended first: a marker started while it was still running
        // could be queued ahead of its result.
        record->StopCommand();
        CKLECMNIFInfo* marker = quickDummy("FF:FF:FF:FF:FF:FF");
        // The observer lives on this stack frame, so the wait below must come before the function
        // returns. Being separate from the manager's client, it also gets its result while the
        // client is silenced or unset.
        RecordingClient observer;
        ASSERT_EQ(marker->StartCommandAsync(KLECM_COMMAND_GET_LIST_INFO, KLECM_CONNECT_LAN_KLPC, &observer, nullptr),
                  KLECM_RESULT_SUCCESS);
        ASSERT_TRUE(observer.waitFor(1));
        // Removed again so that the next call can create a record with the same address.
        manager.RemoveNIFInfo(marker);
    }
    // Declared before the manager and therefore destroyed after it.
    SettingsFolder settings;
    BroadcastsManager manager;
    // Holds an error until Initialize has given the real result.
    _KLECM_RESULT result = KLECM_RESULT_ERROR;
};

struct HookedClient : RecordingClient {
    void OnGetDetail(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res) override
    {
        // The line is recorded before the hook runs, so waitFor may return while the hook is still
        // working. Tests that need the hook's effects have to wait for them separately.
        RecordingClient::OnGetDetail(r, t, res);
        if (hook)
            hook(r);
    }
    // Runs inside the delivery, on the dispatch thread, and so holds up further deliveries until
    // it returns. Set it before the first GetDetail.
    std::function<void(CKLECMNIFInfo*)> hook;
};

} // namespace

// Each command is waited for before the next one starts, which fixes the order of the expected
// lines. The results must come from one thread that is not the test's own.
TEST(KLECMDispatch, CommandResultsArriveOneByOneOnTheDispatchThread)
{
    RecordingClient client;
    StartedManager started(&client);
    CKLECMNIFInfo* first = started.quickDummy("00:00:00:00:00:0A");
    CKLECMNIFInfo* second = started.quickDummy("00:00:00:00:00:0B");
    // The trailing number is the count of that command on this record: the first GetDetail gives
    // 5, while the second has no key and gives 0.
    first->SetPropertyString("DebugMode.Dummy.CommandResult.GetDetail.1", "5");

    ASSERT_EQ(first->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(1));
    ASSERT_EQ(second->CheckUnicast(KLECM_CONNECT_USB_QOSV, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(2));
    ASSERT_EQ(first->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(3));

    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "OnGetDetail 00:00:00:00:00:0A type=0 result=5",
                                  "OnCheckUnicast 00:00:00:00:00:0B type=1 result=0 flag=0",
                                  "OnGetDetail 00:00:00:00:00:0A type=0 result=0",
                              }));
    auto threads = client.threads();
    EXPECT_NE(threads[0], std::this_thread::get_id());
    // Two equalities in a chain show that all three deliveries used the same thread.
    EXPECT_EQ(threads[0], threads[1]);
    EXPECT_EQ(threads[1], threads[2]);
    // The run that gave result 5 counts as well as the successful one.
    EXPECT_EQ(first->GetDummyCommandCount(KLECM_COMMAND_GET_DETAIL), 2u);
}

// Switches the notification off for one result and on again for the next. Only the second may
// reach the client.
TEST(KLECMDispatch, SilencedResultsAreDroppedAndNotReplayed)
{
    RecordingClient client;
    StartedManager started(&client);
    CKLECMNIFInfo* record = started.quickDummy("00:00:00:00:00:0A");
    started.manager.SetCallbackNotification(false);
    EXPECT_FALSE(started.manager.IsCallbackNotification());
    ASSERT_EQ(record->GetListInfo(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    // Must come before the notification is switched on again; otherwise the first result might
    // still be queued then and be forwarded.
    started.deliverQueued(record);
    // A later result shows the earlier one was delivered and dropped, not kept.
    started.manager.SetCallbackNotification(true);
    ASSERT_EQ(record->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(1));
    EXPECT_EQ(client.lines(), (std::vector<std::string>{"OnGetDetail 00:00:00:00:00:0A type=0 result=0"}));
}

// A null client is accepted and means that results are dropped. The new client receives only what
// is delivered after it was set.
TEST(KLECMDispatch, WithoutAClientNothingIsForwardedUntilANewOneIsSet)
{
    RecordingClient client;
    RecordingClient later;
    StartedManager started(&client);
    CKLECMNIFInfo* record = started.quickDummy("00:00:00:00:00:0A");
    EXPECT_TRUE(started.manager.SetCallbackIF(nullptr));
    ASSERT_EQ(record->GetListInfo(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    // Makes sure that the list result was delivered while no client was set, so it cannot reach
    // `later`.
    started.deliverQueued(record);
    EXPECT_TRUE(started.manager.SetCallbackIF(&later));
    ASSERT_EQ(record->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(later.waitFor(1));
    EXPECT_EQ(later.lines(), (std::vector<std::string>{"OnGetDetail 00:00:00:00:00:0A type=0 result=0"}));
    EXPECT_TRUE(client.lines().empty());
}

// The exception is thrown on the dispatch thread. The second result shows that the thread survived
// it and still delivers.
TEST(KLECMDispatch, AThrowingClientDoesNotStopLaterDeliveries)
{
    RecordingClient client;
    client.throwOnGetDetail = true;
    StartedManager started(&client);
    CKLECMNIFInfo* record = started.quickDummy("00:00:00:00:00:0A");
    ASSERT_EQ(record->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    // The line is recorded before the throw, so this wait also succeeds for the failing callback.
    ASSERT_TRUE(client.waitFor(1));
    ASSERT_EQ(record->GetListInfo(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(2));
    EXPECT_EQ(client.lines().back(), "OnGetListInfo 00:00:00:00:00:0A type=0 result=0");
}

// The first delivery keeps the dispatch thread busy while the second record's result is queued and
// the record removed. The third record's result then acts as a marker: a surviving result of the
// second would have been delivered before it.
TEST(KLECMDispatch, ARemovedRecordsQueuedResultIsNeverDelivered)
{
    HookedClient client;
    StartedManager started(&client);
    CKLECMNIFInfo* first = started.quickDummy("00:00:00:00:00:0A");
    CKLECMNIFInfo* second = started.quickDummy("00:00:00:00:00:0B");
    CKLECMNIFInfo* third = started.quickDummy("00:00:00:00:00:0C");
    // Atomic because the hook sets it on the dispatch thread while the test thread polls it.
    std::atomic<bool> removed{false};
    client.hook = [&](CKLECMNIFInfo* record) {
        // Reacts to the first record only, and only once.
        if (record != first || removed)
            return;
        // While this delivery runs, the second record's result is queued behind it.
        ASSERT_EQ(second->GetListInfo(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
        // Waits until the command has ended. The loop is bounded, so a command that never ends
        // makes the test fail instead of hanging.
        for (long spin = 0; second->IsStarted() && spin < 100000000L; ++spin)
            std::this_thread::yield();
        started.manager.RemoveNIFInfo(second);
        removed = true;
    };
    ASSERT_EQ(first->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(1));
    // The first line was recorded before the hook began, so waitFor(1) does not show that the
    // removal has happened.
    for (long spin = 0; !removed && spin < 100000000L; ++spin)
        std::this_thread::yield();
    // Also catches the case where an assertion inside the hook failed, since that leaves the
    // lambda but not the test.
    ASSERT_TRUE(removed);
    EXPECT_EQ(started.manager.GetNIFInfo("00:00:00:00:00:0B"), nullptr);
    ASSERT_EQ(third->GetSupportInformation(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(2));
    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "OnGetDetail 00:00:00:00:00:0A type=0 result=0",
                                  "OnGetSupportInformation 00:00:00:00:00:0C type=0 result=0",
                              }));
}

// Starting another command on a record takes back a result of it that is still waiting. Here a
// failed list read is withdrawn by a GetDetail started before the dispatch thread is free again.
TEST(KLECMDispatch, ANewCommandWithdrawsTheRecordsQueuedResult)
{
    HookedClient client;
    StartedManager started(&client);
    CKLECMNIFInfo* first = started.quickDummy("00:00:00:00:00:0A");
    CKLECMNIFInfo* second = started.quickDummy("00:00:00:00:00:0B");
    // The failing result makes the two commands easy to tell apart: a "result=5" line would be the
    // withdrawn one.
    second->SetPropertyString("DebugMode.Dummy.CommandResult.GetListInfo.1", "5");
    std::atomic<bool> done{false};
    client.hook = [&](CKLECMNIFInfo* record) {
        if (record != first || done)
            return;
        // While this delivery runs, the second record's failed read is queued behind it; a new
        // command on that record begins before it is delivered.
        ASSERT_EQ(second->GetListInfo(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
        for (long spin = 0; second->IsStarted() && spin < 100000000L; ++spin)
            std::this_thread::yield();
        // Uses the other connection type, so the withdrawal is seen to go by record and not by
        // connection.
        ASSERT_EQ(second->GetDetail(KLECM_CONNECT_USB_QOSV, nullptr), KLECM_RESULT_SUCCESS);
        done = true;
    };
    ASSERT_EQ(first->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    // The second line can be delivered only after the hook has returned to the dispatch thread, so
    // no extra wait for `done` is needed.
    ASSERT_TRUE(client.waitFor(2));
    EXPECT_TRUE(done);
    // The withdrawn result is not delivered late either.
    started.deliverQueued(second);
    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "OnGetDetail 00:00:00:00:00:0A type=0 result=0",
                                  "OnGetDetail 00:00:00:00:00:0B type=1 result=0",
                              }));
    // The list read did run once; only its report was taken back.
    EXPECT_EQ(second->GetDummyCommandCount(KLECM_COMMAND_GET_LIST_INFO), 1u);
}

// The MAC address is the key: a second record with the same one is refused, and after
// RemoveAllNIFInfo the lookup finds nothing.
TEST(KLECMDispatch, DummyRecordsAreKeptByKey)
{
    RecordingClient client;
    StartedManager started(&client);
    CKLECMNIFInfo* record = started.manager.CreateDummyNIFInfo("00:00:00:00:00:0A");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsDummyNIFInfo());
    EXPECT_STREQ(record->GetMACAddress(), "00:00:00:00:00:0A");
    EXPECT_EQ(started.manager.CreateDummyNIFInfo("00:00:00:00:00:0A"), nullptr);
    EXPECT_EQ(started.manager.GetNIFInfo("00:00:00:00:00:0A"), record);
    started.manager.RemoveAllNIFInfo();
    EXPECT_EQ(started.manager.GetNIFInfo("00:00:00:00:00:0A"), nullptr);
}

// The test calls the manager's OnProbe by hand, so no device has to answer. It passes `again` as
// false each time, and the manager works out the reported value itself.
TEST(KLECMProbe, RefusesAnUnknownTypeAndReportsRepeatedDevicesAsAlreadyReported)
{
    RecordingClient client;
    StartedManager started(&client);
    EXPECT_EQ(started.manager.Probe(static_cast<_KLECM_PROBE_CONNECT_TYPE>(3), nullptr),
              KLECM_RESULT_INVALID_PARAMETER);
    // The probe has to be started although it finds nothing: reports are forwarded only between
    // Probe and StopProbe.
    ASSERT_EQ(started.manager.Probe(KLECM_PROBE_CONNECT_USB, nullptr), KLECM_RESULT_SUCCESS);
    // USB alone starts no network probe, and no dummy folder exists.
    EXPECT_FALSE(started.manager.IsRunningProbeProcess());
    CKLECMNIFInfo* record = started.manager.CreateDummyNIFInfo("00:00:00:00:00:0A");
    started.manager.OnProbe(record, KLECM_CONNECT_LAN_KLPC, true, false);
    // The same record over the other connection type still counts as a repeat, hence again=1.
    started.manager.OnProbe(record, KLECM_CONNECT_USB_QOSV, false, false);
    started.manager.StopProbe();
    // Comes after StopProbe, so it is missing from the expected lines.
    started.manager.OnProbe(record, KLECM_CONNECT_LAN_KLPC, true, false);
    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "OnProbe 00:00:00:00:00:0A type=0 flag=1 again=0",
                                  "OnProbe 00:00:00:00:00:0A type=1 flag=0 again=1",
                              }));
    // Stopping the probe ends the reports but keeps the record in the list.
    EXPECT_EQ(started.manager.GetNIFInfo("00:00:00:00:00:0A"), record);
}

// Follows the fixture folder's printers through a whole run: report, stored properties, preset
// command results, and a second probe.
TEST(KLECMProbe, DummyFilesBecomeReportedRecords)
{
    if (!CKLECMDummyProbe::IsBuiltIn())
        GTEST_SKIP() << "built without the dummy probe";
    RecordingClient client;
    StartedManager started(&client, "dummy");
    // Only USB is asked for, yet the first printer is reported with the network type: the dummy
    // files decide their own connection.
    ASSERT_EQ(started.manager.Probe(KLECM_PROBE_CONNECT_USB, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(3));
    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "OnProbe 00:00:00:00:00:01 type=0 flag=0 again=0",
                                  "OnProbe 00:00:00:00:00:02 type=1 flag=1 again=0",
                                  "OnProbe 00:00:00:00:00:03 type=1 flag=1 again=0",
                              }));
    CKLECMNIFInfo* network = started.manager.GetNIFInfo("00:00:00:00:00:01");
    CKLECMNIFInfo* both = started.manager.GetNIFInfo("00:00:00:00:00:02");
    ASSERT_NE(network, nullptr);
    ASSERT_NE(both, nullptr);
    EXPECT_TRUE(network->IsDummyNIFInfo());
    EXPECT_TRUE(network->IsLANConnected());
    EXPECT_FALSE(network->IsUSBConnected());
    // The stored flag agrees with the reported one, which was flag=0 for this printer.
    EXPECT_STREQ(network->GetPropertyString("LAN.UnicastFlag"), "false");
    EXPECT_STREQ(network->GetPropertyString("IPAddress"), "192.168.5.20");
    EXPECT_STREQ(network->GetPropertyString("KLPC.02_0000_01.ModelName"), "Dummy 1A");
    EXPECT_STREQ(network->GetPropertyString("KLPC.00_0010.Version"), "3");
    CKLVariant key;
    ASSERT_TRUE(network->GetPropertyValue("KLPC.00_0100.Key", key));
    // An odd number of digits reads as if a 0 led them.
    CKLByteArray bytes = key.ToByteArray(nullptr, 0);
    // The five digits 0A0B1 become 00A0B1 and so three bytes.
    ASSERT_EQ(bytes.GetDataLength(), 3);
    const unsigned char* data = bytes.GetBuffer(0, 3);
    EXPECT_EQ(std::vector<int>(data, data + 3), (std::vector<int>{0x00, 0xA0, 0xB1}));
    // Reported once, with type=1, although it counts as discovered on both connections.
    EXPECT_TRUE(both->IsDiscovery(KLECM_CONNECT_LAN_KLPC));
    EXPECT_TRUE(both->IsDiscovery(KLECM_CONNECT_USB_QOSV));
    EXPECT_TRUE(both->IsUnicast(KLECM_CONNECT_LAN_KLPC));
    // The printer's own value is the one kept here, not the "Dummy 1A" the first printer has.
    EXPECT_STREQ(both->GetPropertyString("KLPC.02_0000_01.ModelName"), "Own Model");

    // The default set gives the first GetDetail the result 5; the second has no key.
    ASSERT_EQ(both->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(4));
    ASSERT_EQ(both->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(5));
    EXPECT_EQ(client.lines()[3], "OnGetDetail 00:00:00:00:00:02 type=0 result=5");
    EXPECT_EQ(client.lines()[4], "OnGetDetail 00:00:00:00:00:02 type=0 result=0");

    // A dummy SetDetail applies the prepared values and the connection flags.
    ASSERT_EQ(network->SetDetail(KLECM_CONNECT_LAN_KLPC, "", "", nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(6));
    EXPECT_STREQ(network->GetPropertyString("KLPC.00_0021.DeviceName"), "Renamed");
    // Was true before the command, so the change comes from SetDetail.
    EXPECT_FALSE(network->IsLANConnected());
    EXPECT_FALSE(network->IsUnicast(KLECM_CONNECT_LAN_KLPC));

    // A new probe makes the records anew and reports them as new.
    client.clear();
    ASSERT_EQ(started.manager.Probe(KLECM_PROBE_CONNECT_USB, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(3));
    EXPECT_EQ(client.lines()[0], "OnProbe 00:00:00:00:00:01 type=0 flag=0 again=0");
}

// The counterpart of the test above: the same folder is given, but a build lacking the dummy probe
// must leave both the list and the client empty.
TEST(KLECMProbe, ABuildWithoutTheDummyProbeReportsNoDummyFiles)
{
    if (CKLECMDummyProbe::IsBuiltIn())
        GTEST_SKIP() << "built with the dummy probe";
    RecordingClient client;
    StartedManager started(&client, "dummy");
    ASSERT_EQ(started.manager.Probe(KLECM_PROBE_CONNECT_USB, nullptr), KLECM_RESULT_SUCCESS);
    started.manager.StopProbe();
    EXPECT_EQ(started.manager.GetNIFInfoList()->GetCount(), 0);
    EXPECT_TRUE(client.lines().empty());
}

// The run stops by itself at the faulty printer. What was reported before it stays reported, hence
// exactly one line.
TEST(KLECMProbe, APropertyWithoutPathEndsTheDummyRunAtThePrinterUsingIt)
{
    if (!CKLECMDummyProbe::IsBuiltIn())
        GTEST_SKIP() << "built without the dummy probe";
    RecordingClient client;
    StartedManager started(&client, "dummy-bad-path");
    ASSERT_EQ(started.manager.Probe(KLECM_PROBE_CONNECT_USB, nullptr), KLECM_RESULT_SUCCESS);
    // Nothing is delivered when the run ends, so its end has to be polled, with a bound against
    // hanging.
    for (long spin = 0; started.manager.IsRunningProbeProcess() && spin < 100000000L; ++spin)
        std::this_thread::yield();
    EXPECT_FALSE(started.manager.IsRunningProbeProcess());
    EXPECT_EQ(client.lines(), (std::vector<std::string>{"OnProbe 00:00:00:00:00:0A type=1 flag=1 again=0"}));
}

namespace {

// A manager whose network probe runs, aimed at a silent socket of this test, so that answers can
// be handed to its probe instance by hand. The records' commands pause on the virtual clock,
// which the test never moves: the follow-up chain advances only through the results it is given.
// `probeOptions` add to the probe's options, `startOptions` to the manager's; `broadcasts` are the
// computer's directed broadcasts.
struct ProbingManager {
    explicit ProbingManager(RecordingClient& client, const KLECMOptionMap& probeOptions = {},
                            const KLECMOptionMap& startOptions = {}, std::vector<CKLString> broadcasts = {})
        : started(&client, nullptr, startOptions)
    {
        // Set before Probe, which hands the local broadcast entries their addresses when it
        // starts.
        started.manager.broadcasts = std::move(broadcasts);
        silent.Open(KL_PROTOCOL_UDP);
        // Port 0 lets the system choose a free port, so parallel runs do not collide.
        CKLSocketAddress local(KL_PROTOCOL_UDP, "127.0.0.1", 0);
        silent.Bind(&local);
        sockaddr_in bound{};
        // Asks which port was chosen; it comes in network byte order and is turned round by ntohs
        // below.
        socklen_t length = sizeof bound;
        ::getsockname(silent.GetDescriptor(), reinterpret_cast<sockaddr*>(&bound), &length);
        KLECMOptionMap options = probeOptions;
        // Written after the caller's options were copied, so the probe goes to the silent socket
        // whatever they contain.
        options[CKLString("Option.Probe.ToAddress")] = CKLString("127.0.0.1");
        options[CKLString("Option.Probe.ToPort")] = CKLString(std::to_string(ntohs(bound.sin_port)).c_str());
        EXPECT_EQ(started.manager.Probe(KLECM_PROBE_CONNECT_LAN, &options), KLECM_RESULT_SUCCESS);
    }
    ~ProbingManager()
    {
        // The probe is stopped before its target socket is closed.
        started.manager.StopProbe();
        silent.Close();
    }
    // A network answer: a dummy record (its commands touch no network) in the probe's list.
    CKLECMNIFInfo* answer(const char* mac)
    {
        // Made by the same factory function the manager provides, so the record is of the type
        // expected in its target list.
        auto* record = dynamic_cast<CKLECMNIFInfo*>(CKLECM::newTargetFunc(started.manager.GetKLECMApi()));
        record->SetApi(started.manager.GetKLECMApi());
        // Set before delivery, because the probe starts commands on the record as soon as it is
        // handed over.
        record->SetDummyNIFInfo(true);
        // An empty address leaves the property unset and so stands for a device that did not tell
        // its MAC address.
        if (*mac)
            record->SetPropertyString("KLPC.00_0010.MACAddress", mac);
        started.manager.GetNIFInfoList()->Add(record);
        return record;
    }
    CKLECMProbeInstance& probe() { return *started.manager.GetProbeInstance(); }
    // No callback information is given, so the probe cannot know which path the answer came over.
    void deliver(CKLECMNIFInfo* record) { probe().OnProbe(nullptr, nullptr, record, nullptr); }
    // The answer as the module instance of that name received it.
    void deliver(CKLECMNIFInfo* record, const char* instance)
    {
        CKLCallbackInfo info;
        // The name is the probe's prefix and the path, as in "Probe.Bind".
        info.SetInstanceName(instance);
        probe().OnProbe(nullptr, nullptr, record, &info);
    }
    // The follow-up reads all succeed.
    void readsSucceed(CKLECMNIFInfo* record)
    {
        // Hands over the results in the order of the chain: unicast check, support information,
        // list. The last one leads to the report.
        probe().OnCheckUnicast(record, KLECM_CONNECT_LAN_KLPC, KLECM_RESULT_SUCCESS, true);
        probe().OnGetSupportInformation(record, KLECM_CONNECT_LAN_KLPC, KLECM_RESULT_SUCCESS);
        probe().OnGetListInfo(record, KLECM_CONNECT_LAN_KLPC, KLECM_RESULT_SUCCESS);
    }

    // Declared first, so the virtual clock is in place before the manager starts and remains until
    // after it has been terminated.
    platform::ScopedVirtualClock time;
    StartedManager started;
    CKLSocket silent;
};

} // namespace

// Each case uses a new manager and hands it the results of the follow-up reads. A report is
// expected only when the chain runs to its end on a probe that was not stopped.
TEST(KLECMProbe, ANetworkAnswerIsReportedOnlyOnceItsFirstReadsSucceed)
{
    // The results the follow-up reads give, in turn; the chain ends at the first failure, as
    // the probe runs it.
    struct Case {
        const char* name;
        const char* mac;
        std::vector<_KLECM_RESULT> results;
        // Stops the record's probe before its answer is handed over, so it is never taken into the
        // list under its address.
        bool stopBefore;
        // Stops it once the chain has begun; the later successes must then lead to no report.
        bool stopDuring;
        bool reported;
    } cases[] = {
        {"every read succeeds", "00:00:00:00:01:01", {KLECM_RESULT_SUCCESS, KLECM_RESULT_SUCCESS, KLECM_RESULT_SUCCESS},
         false, false, true},
        {"support information the device lacks", "00:00:00:00:01:02",
         {KLECM_RESULT_SUCCESS, KLECM_RESULT_NOT_SUPPORTED, KLECM_RESULT_SUCCESS}, false, false, true},
        {"unreachable afterwards", "00:00:00:00:01:03", {KLECM_RESULT_TIMEOUT}, false, false, false},
        {"support information fails", "00:00:00:00:01:04", {KLECM_RESULT_SUCCESS, KLECM_RESULT_COMMUNICATION_ERROR},
         false, false, false},
        {"the list read fails", "00:00:00:00:01:05",
         {KLECM_RESULT_SUCCESS, KLECM_RESULT_SUCCESS, KLECM_RESULT_ERROR_RESULT}, false, false, false},
        {"no MAC address", "", {}, false, false, false},
        {"its probe stopped before the answer", "00:00:00:00:01:06", {}, true, false, false},
        {"its probe stopped during the reads", "00:00:00:00:01:07",
         {KLECM_RESULT_SUCCESS, KLECM_RESULT_SUCCESS, KLECM_RESULT_SUCCESS}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingClient client;
        ProbingManager probing(client);
        CKLECMNIFInfo* record = probing.answer(c.mac);
        if (c.stopBefore)
            record->StopProbe();
        probing.deliver(record);
        // The record is found under its address as soon as it has been delivered, before any read
        // has succeeded. Without an address, or when stopped before, it is not found.
        EXPECT_EQ(probing.started.manager.GetNIFInfo(c.mac), *c.mac && !c.stopBefore ? record : nullptr);
        // The same answer again is the same record: it neither merges into itself nor starts a
        // second chain.
        probing.deliver(record);
        if (c.stopDuring)
            record->StopProbe();
        CKLECMProbeInstance& probe = probing.probe();
        for (size_t i = 0; i < c.results.size(); ++i) {
            _KLECM_RESULT result = c.results[i];
            // The position in the list decides which read the result belongs to; a shorter list
            // simply ends the chain early.
            if (i == 0)
                probe.OnCheckUnicast(record, KLECM_CONNECT_LAN_KLPC, result, true);
            else if (i == 1)
                probe.OnGetSupportInformation(record, KLECM_CONNECT_LAN_KLPC, result);
            else
                probe.OnGetListInfo(record, KLECM_CONNECT_LAN_KLPC, result);
        }
        std::vector<std::string> expected;
        // Otherwise the expected list stays empty, and the comparison proves that nothing was
        // reported.
        if (c.reported)
            expected.push_back(std::string("OnProbe ") + c.mac + " type=0 flag=0 again=0");
        EXPECT_EQ(client.lines(), expected);
    }
}

// A failed chain must not mark the device as done. The second answer starts again from the unicast
// check.
TEST(KLECMProbe, ADeviceWhoseReadsFailedIsFollowedUpAgainOnItsNextAnswer)
{
    RecordingClient client;
    ProbingManager probing(client);
    CKLECMNIFInfo* record = probing.answer("00:00:00:00:02:01");
    CKLECMProbeInstance& probe = probing.probe();
    probing.deliver(record);
    probe.OnCheckUnicast(record, KLECM_CONNECT_LAN_KLPC, KLECM_RESULT_SUCCESS, true);
    // The chain ends here, so no list result is handed over for the first attempt.
    probe.OnGetSupportInformation(record, KLECM_CONNECT_LAN_KLPC, KLECM_RESULT_TIMEOUT);
    EXPECT_TRUE(client.lines().empty());
    probing.deliver(record);
    probe.OnCheckUnicast(record, KLECM_CONNECT_LAN_KLPC, KLECM_RESULT_SUCCESS, true);
    probe.OnGetSupportInformation(record, KLECM_CONNECT_LAN_KLPC, KLECM_RESULT_SUCCESS);
    probe.OnGetListInfo(record, KLECM_CONNECT_LAN_KLPC, KLECM_RESULT_SUCCESS);
    // The report says again=0, because the failed attempt was never reported.
    EXPECT_EQ(client.lines(), (std::vector<std::string>{"OnProbe 00:00:00:00:02:01 type=0 flag=0 again=0"}));
}

// Devices are told apart by MAC address, not by record. Later answers update the known record,
// whereas a dummy device never does.
TEST(KLECMProbe, AnAnswerOfAKnownDeviceFoldsIntoItsRecordAndADummyOfAKnownMACIsIgnored)
{
    RecordingClient client;
    ProbingManager probing(client);
    CKLECMNIFInfo* known = probing.answer("00:00:00:00:03:01");
    probing.deliver(known);
    // Set after the first delivery, so the change to "second" below can only come from the merge.
    known->SetPropertyString("KLPC.00_0021.DeviceName", "first");

    // The same device answering in another record, its MAC address written another way.
    CKLECMNIFInfo* again = probing.answer("00-00-00-00-03-01");
    again->SetPropertyString("KLPC.00_0021.DeviceName", "second");
    probing.deliver(again);
    // The duplicate record is stopped, while the one already known goes on with its chain.
    EXPECT_TRUE(again->IsStopProbe());
    EXPECT_FALSE(known->IsStopProbe());
    EXPECT_STREQ(known->GetPropertyString("KLPC.00_0021.DeviceName"), "second");
    EXPECT_EQ(probing.started.manager.GetNIFInfo("00:00:00:00:03:01"), known);

    // A dummy device of a MAC address already known changes nothing and is not reported.
    CKLECMNIFInfo dummy;
    dummy.SetMACAddress("00:00:00:00:03:01");
    dummy.SetPropertyString("KLPC.00_0021.DeviceName", "dummy");
    // Handed over directly, as the dummy probe would do it, without needing a build that contains
    // that probe.
    probing.probe().OnDummyProbe(nullptr, &dummy, KLECM_CONNECT_LAN_KLPC);
    EXPECT_STREQ(known->GetPropertyString("KLPC.00_0021.DeviceName"), "second");
    EXPECT_EQ(probing.started.manager.GetNIFInfo("00:00:00:00:03:01"), known);
    // No read result was given in this test, so not even the known device has been reported.
    EXPECT_TRUE(client.lines().empty());
}

// Checks which address a record keeps for each combination of the two options and the answering
// path, and that the device is reported in every case.
TEST(KLECMProbe, TheAnsweringPathsAddressIsKeptInTheRecordBeforeItsReads)
{
    // The probe sends over two more paths: "Bind", with the subnet of its bind address, and "Local",
    // with the computer's first directed broadcast; "Both" is on both lists.
    const KLECMOptionMap paths = optionsOf({
        {"Option.BindAddress.1.KLMDSockModulePath", "Bind"},
        {"Option.BindAddress.1.IPAddress", "127.1.2.3"},
        {"Option.BindAddress.1.SubNetmask", "255.255.0.0"},
        {"Option.BindAddress.2.KLMDSockModulePath", "Both"},
        {"Option.BindAddress.2.IPAddress", "127.2.2.3"},
        {"Option.BindAddress.2.SubNetmask", "255.255.0.0"},
        {"Option.LocalDBCInfo.1.KLMDSockModulePath", "Local"},
        {"Option.LocalDBCInfo.2.KLMDSockModulePath", "Both"},
    });
    const std::vector<CKLString> broadcasts = {CKLString("127.9.255.255"), CKLString("127.8.255.255")};
    struct Case {
        const char* name;
        bool bind;
        bool localDBC;
        const char* instance; // the path that received the answer; null: none known
        const char* address;  // the address the record keeps; null: none
    } cases[] = {
        {"the bind address of its path", true, false, "Probe.Bind", "127.1.255.255"},
        {"the directed broadcast of its path", false, true, "Probe.Local", "127.9.255.255"},
        {"both apply: the bind address wins", true, true, "Probe.Both", "127.2.255.255"},
        {"the directed broadcast where only it applies", true, true, "Probe.Local", "127.9.255.255"},
        {"a path of neither list", true, true, "Probe.Elsewhere", nullptr},
        {"the bind address without its option", false, true, "Probe.Bind", nullptr},
        {"no path known", true, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLECMOptionMap options = paths;
        // The entries of both lists are always present; only these two switches decide whether
        // they count.
        options[CKLString("Option.Probe.EnableBindAddress")] = CKLString(c.bind ? "true" : "false");
        options[CKLString("Option.Probe.EnableLocalDBCInfo")] = CKLString(c.localDBC ? "true" : "false");
        RecordingClient client;
        ProbingManager probing(client, options, {}, broadcasts);
        // A new manager and a new record per case, so no address is carried over from the case
        // before.
        CKLECMNIFInfo* record = probing.answer("00:00:00:00:04:01");
        if (c.instance)
            probing.deliver(record, c.instance);
        else
            probing.deliver(record);
        // An unset property reads as an empty string, so null in the table is compared as "".
        EXPECT_STREQ(record->GetPropertyString("LDBCAddress"), c.address ? c.address : "");
        EXPECT_EQ(record->IsLocalNetworkDBCEnable(), c.address != nullptr);
        // A second answer of the device over another path keeps the address it was first reached on.
        probing.deliver(record, "Probe.Local");
        EXPECT_STREQ(record->GetPropertyString("LDBCAddress"), c.address ? c.address : "");
        // A path without an address is no obstacle: the reads still lead to the report.
        probing.readsSucceed(record);
        EXPECT_EQ(client.lines(), (std::vector<std::string>{"OnProbe 00:00:00:00:04:01 type=0 flag=0 again=0"}));
    }
}

// When the address cannot be stored, the record gets no follow-up reads and so no report, although
// it stays in the list. Other devices are not affected.
TEST(KLECMProbe, ARecordThatCannotHoldTheAnsweringPathsAddressIsNeverReported)
{
    // The record's address property is named by a path no node can have.
    RecordingClient client;
    // The second map goes to the manager's start options, because the property's name is
    // configuration and not part of the probe.
    ProbingManager probing(client,
                           optionsOf({{"Option.Probe.EnableBindAddress", "true"},
                                      {"Option.BindAddress.1.KLMDSockModulePath", "Bind"},
                                      {"Option.BindAddress.1.IPAddress", "127.1.2.3"},
                                      {"Option.BindAddress.1.SubNetmask", "255.255.0.0"}}),
                           optionsOf({{"Config.NIFPropTree.LDBCAddress", "LDBC..Address"}}));
    CKLECMNIFInfo* record = probing.answer("00:00:00:00:05:01");
    probing.deliver(record, "Probe.Bind");
    EXPECT_FALSE(record->IsLocalNetworkDBCEnable());
    EXPECT_EQ(record->GetCommand(), KLECM_COMMAND_NONE) << "no read was started";
    // Results handed over without a started chain must not bring about a report.
    probing.readsSucceed(record);
    EXPECT_TRUE(client.lines().empty());
    EXPECT_EQ(probing.started.manager.GetNIFInfo("00:00:00:00:05:01"), record) << "it stays in the list";
    // An answer of another device over a path of neither list is still followed up.
    CKLECMNIFInfo* other = probing.answer("00:00:00:00:05:02");
    // This path has no address to store, so the unusable property name does not matter.
    probing.deliver(other, "Probe.Elsewhere");
    probing.readsSucceed(other);
    EXPECT_EQ(client.lines(), (std::vector<std::string>{"OnProbe 00:00:00:00:05:02 type=0 flag=0 again=0"}));
}
