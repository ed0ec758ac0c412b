// Probing, the device list and the delivery of results on the manager's dispatch thread, with
// dummy devices standing in for printers.
#include "ECMTestSupport.h"

#include <netsetup/config-manager/CKLECMDummyProbe.h>
#include <netsetup/modules/CKLTargetList.h>

#include <atomic>

namespace {

// A started manager over a fresh settings folder; the dummy folder is the fixture's.
struct StartedManager {
    explicit StartedManager(IKLECMCallbackIF* client, const char* dummyFolder = nullptr)
    {
        KLECMOptionMap options = settings.options();
        if (dummyFolder)
            options[CKLString("Initialize.DummyProbe.RootDir")] =
                CKLString((std::string(WISPEL_PROTOCOLS_FIXTURES "/") + dummyFolder).c_str());
        result = manager.Initialize(client, nullptr, nullptr, &options);
        EXPECT_EQ(result, KLECM_RESULT_SUCCESS);
    }
    ~StartedManager() { manager.Terminate(); }
    // A dummy record whose commands do not pause.
    CKLECMNIFInfo* quickDummy(const char* mac)
    {
        CKLECMNIFInfo* record = manager.CreateDummyNIFInfo(mac);
        EXPECT_NE(record, nullptr);
        for (int command = 0; command < KLECM_COMMAND_COUNT; ++command)
            record->SetPropertyString(("DebugMode.Dummy.CommandSleep." + std::to_string(command)).c_str(), "0");
        return record;
    }
    // Returns once what the record's finished command queued has been delivered: a marker
    // command queued behind it reaches an observer of its own.
    void deliverQueued(CKLECMNIFInfo* record)
    {
        record->StopCommand();
        CKLECMNIFInfo* marker = quickDummy("FF:FF:FF:FF:FF:FF");
        RecordingClient observer;
        ASSERT_EQ(marker->StartCommandAsync(KLECM_COMMAND_GET_LIST_INFO, KLECM_CONNECT_LAN_KLPC, &observer, nullptr),
                  KLECM_RESULT_SUCCESS);
        ASSERT_TRUE(observer.waitForCount(1));
        manager.RemoveNIFInfo(marker);
    }
    SettingsFolder settings;
    CKLECM manager;
    _KLECM_RESULT result = KLECM_RESULT_ERROR;
};

struct HookedClient : RecordingClient {
    void OnGetDetail(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res) override
    {
        RecordingClient::OnGetDetail(r, t, res);
        if (hook)
            hook(r);
    }
    std::function<void(CKLECMNIFInfo*)> hook;
};

} // namespace

TEST(KLECMDispatch, CommandResultsArriveOneByOneOnTheDispatchThread)
{
    RecordingClient client;
    StartedManager started(&client);
    CKLECMNIFInfo* first = started.quickDummy("00:00:00:00:00:0A");
    CKLECMNIFInfo* second = started.quickDummy("00:00:00:00:00:0B");
    first->SetPropertyString("DebugMode.Dummy.CommandResult.GetDetail.1", "5");

    ASSERT_EQ(first->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(1));
    ASSERT_EQ(second->CheckUnicast(KLECM_CONNECT_USB_QOSV, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(2));
    ASSERT_EQ(first->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(3));

    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "OnGetDetail 00:00:00:00:00:0A type=0 result=5",
                                  "OnCheckUnicast 00:00:00:00:00:0B type=1 result=0 flag=0",
                                  "OnGetDetail 00:00:00:00:00:0A type=0 result=0",
                              }));
    auto threads = client.threads();
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[0], threads[1]);
    EXPECT_EQ(threads[1], threads[2]);
    EXPECT_EQ(first->GetDummyCommandCount(KLECM_COMMAND_GET_DETAIL), 2u);
}

TEST(KLECMDispatch, SilencedResultsAreDroppedAndNotReplayed)
{
    RecordingClient client;
    StartedManager started(&client);
    CKLECMNIFInfo* record = started.quickDummy("00:00:00:00:00:0A");
    started.manager.SetCallbackNotification(false);
    EXPECT_FALSE(started.manager.IsCallbackNotification());
    ASSERT_EQ(record->GetListInfo(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    started.deliverQueued(record);
    // A later result shows the earlier one was delivered and dropped, not kept.
    started.manager.SetCallbackNotification(true);
    ASSERT_EQ(record->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(1));
    EXPECT_EQ(client.lines(), (std::vector<std::string>{"OnGetDetail 00:00:00:00:00:0A type=0 result=0"}));
}

TEST(KLECMDispatch, WithoutAClientNothingIsForwardedUntilANewOneIsSet)
{
    RecordingClient client;
    RecordingClient later;
    StartedManager started(&client);
    CKLECMNIFInfo* record = started.quickDummy("00:00:00:00:00:0A");
    EXPECT_TRUE(started.manager.SetCallbackIF(nullptr));
    ASSERT_EQ(record->GetListInfo(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    started.deliverQueued(record);
    EXPECT_TRUE(started.manager.SetCallbackIF(&later));
    ASSERT_EQ(record->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(later.waitForCount(1));
    EXPECT_EQ(later.lines(), (std::vector<std::string>{"OnGetDetail 00:00:00:00:00:0A type=0 result=0"}));
    EXPECT_TRUE(client.lines().empty());
}

TEST(KLECMDispatch, AThrowingClientDoesNotStopLaterDeliveries)
{
    RecordingClient client;
    client.throwOnGetDetail = true;
    StartedManager started(&client);
    CKLECMNIFInfo* record = started.quickDummy("00:00:00:00:00:0A");
    ASSERT_EQ(record->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(1));
    ASSERT_EQ(record->GetListInfo(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(2));
    EXPECT_EQ(client.lines().back(), "OnGetListInfo 00:00:00:00:00:0A type=0 result=0");
}

TEST(KLECMDispatch, ARemovedRecordsQueuedResultIsNeverDelivered)
{
    HookedClient client;
    StartedManager started(&client);
    CKLECMNIFInfo* first = started.quickDummy("00:00:00:00:00:0A");
    CKLECMNIFInfo* second = started.quickDummy("00:00:00:00:00:0B");
    CKLECMNIFInfo* third = started.quickDummy("00:00:00:00:00:0C");
    std::atomic<bool> removed{false};
    client.hook = [&](CKLECMNIFInfo* record) {
        if (record != first || removed)
            return;
        // While this delivery runs, the second record's result is queued behind it.
        ASSERT_EQ(second->GetListInfo(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
        for (long spin = 0; second->IsStarted() && spin < 100000000L; ++spin)
            std::this_thread::yield();
        started.manager.RemoveNIFInfo(second);
        removed = true;
    };
    ASSERT_EQ(first->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(1));
    for (long spin = 0; !removed && spin < 100000000L; ++spin)
        std::this_thread::yield();
    ASSERT_TRUE(removed);
    EXPECT_EQ(started.manager.GetNIFInfo("00:00:00:00:00:0B"), nullptr);
    ASSERT_EQ(third->GetSupportInformation(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(2));
    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "OnGetDetail 00:00:00:00:00:0A type=0 result=0",
                                  "OnGetSupportInformation 00:00:00:00:00:0C type=0 result=0",
                              }));
}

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

TEST(KLECMProbe, RefusesAnUnknownTypeAndReportsRepeatedDevicesAsAlreadyReported)
{
    RecordingClient client;
    StartedManager started(&client);
    EXPECT_EQ(started.manager.Probe(static_cast<_KLECM_PROBE_CONNECT_TYPE>(3), nullptr),
              KLECM_RESULT_INVALID_PARAMETER);
    ASSERT_EQ(started.manager.Probe(KLECM_PROBE_CONNECT_USB, nullptr), KLECM_RESULT_SUCCESS);
    // USB alone starts no network probe, and no dummy folder exists.
    EXPECT_FALSE(started.manager.IsRunningProbeProcess());
    CKLECMNIFInfo* record = started.manager.CreateDummyNIFInfo("00:00:00:00:00:0A");
    started.manager.OnProbe(record, KLECM_CONNECT_LAN_KLPC, true, false);
    started.manager.OnProbe(record, KLECM_CONNECT_USB_QOSV, false, false);
    started.manager.StopProbe();
    started.manager.OnProbe(record, KLECM_CONNECT_LAN_KLPC, true, false);
    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "OnProbe 00:00:00:00:00:0A type=0 flag=1 again=0",
                                  "OnProbe 00:00:00:00:00:0A type=1 flag=0 again=1",
                              }));
    EXPECT_EQ(started.manager.GetNIFInfo("00:00:00:00:00:0A"), record);
}

TEST(KLECMProbe, DummyFilesBecomeReportedRecords)
{
    if (!CKLECMDummyProbe::IsBuiltIn())
        GTEST_SKIP() << "built without the dummy probe";
    RecordingClient client;
    StartedManager started(&client, "dummy");
    ASSERT_EQ(started.manager.Probe(KLECM_PROBE_CONNECT_USB, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(3));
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
    EXPECT_STREQ(network->GetPropertyString("LAN.UnicastFlag"), "false");
    EXPECT_STREQ(network->GetPropertyString("IPAddress"), "192.168.5.20");
    EXPECT_STREQ(network->GetPropertyString("KLPC.02_0000_01.ModelName"), "Dummy 1A");
    EXPECT_STREQ(network->GetPropertyString("KLPC.00_0010.Version"), "3");
    CKLVariant key;
    ASSERT_TRUE(network->GetPropertyValue("KLPC.00_0100.Key", key));
    // An odd number of digits reads as if a 0 led them.
    CKLByteArray bytes = key.ToByteArray(nullptr, 0);
    ASSERT_EQ(bytes.GetDataLength(), 3);
    const unsigned char* data = bytes.GetBuffer(0, 3);
    EXPECT_EQ(std::vector<int>(data, data + 3), (std::vector<int>{0x00, 0xA0, 0xB1}));
    EXPECT_TRUE(both->IsDiscovery(KLECM_CONNECT_LAN_KLPC));
    EXPECT_TRUE(both->IsDiscovery(KLECM_CONNECT_USB_QOSV));
    EXPECT_TRUE(both->IsUnicast(KLECM_CONNECT_LAN_KLPC));
    EXPECT_STREQ(both->GetPropertyString("KLPC.02_0000_01.ModelName"), "Own Model");

    // The default set gives the first GetDetail the result 5; the second has no key.
    ASSERT_EQ(both->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(4));
    ASSERT_EQ(both->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(5));
    EXPECT_EQ(client.lines()[3], "OnGetDetail 00:00:00:00:00:02 type=0 result=5");
    EXPECT_EQ(client.lines()[4], "OnGetDetail 00:00:00:00:00:02 type=0 result=0");

    // A dummy SetDetail applies the prepared values and the connection flags.
    ASSERT_EQ(network->SetDetail(KLECM_CONNECT_LAN_KLPC, "", "", nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(6));
    EXPECT_STREQ(network->GetPropertyString("KLPC.00_0021.DeviceName"), "Renamed");
    EXPECT_FALSE(network->IsLANConnected());
    EXPECT_FALSE(network->IsUnicast(KLECM_CONNECT_LAN_KLPC));

    // A new probe makes the records anew and reports them as new.
    client.clear();
    ASSERT_EQ(started.manager.Probe(KLECM_PROBE_CONNECT_USB, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitForCount(3));
    EXPECT_EQ(client.lines()[0], "OnProbe 00:00:00:00:00:01 type=0 flag=0 again=0");
}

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

TEST(KLECMProbe, APropertyWithoutPathEndsTheDummyRunAtThePrinterUsingIt)
{
    if (!CKLECMDummyProbe::IsBuiltIn())
        GTEST_SKIP() << "built without the dummy probe";
    RecordingClient client;
    StartedManager started(&client, "dummy-bad-path");
    ASSERT_EQ(started.manager.Probe(KLECM_PROBE_CONNECT_USB, nullptr), KLECM_RESULT_SUCCESS);
    for (long spin = 0; started.manager.IsRunningProbeProcess() && spin < 100000000L; ++spin)
        std::this_thread::yield();
    EXPECT_FALSE(started.manager.IsRunningProbeProcess());
    EXPECT_EQ(client.lines(), (std::vector<std::string>{"OnProbe 00:00:00:00:00:0A type=1 flag=1 again=0"}));
}
