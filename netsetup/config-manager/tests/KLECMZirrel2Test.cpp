// Discovery and device commands over the configuration protocol against the simulated printer on
// 127.0.0.1: the probe aimed at its address, reachability, reads, the configuration lock around
// writes, a refused password and reboot polling.
#include "ECMTestSupport.h"
#include <testing/SimulatedPrinter.h>

#include <netsetup/config-manager/IKLECMNIFInfoFactoryIF.h>
#include <netsetup/modules/CKLProperty.h>

namespace {

// A started manager that probes the simulated printer by unicast and returns its record.
struct PrinterSession {
    explicit PrinterSession(const char* fixture) : printer(std::string(WISPEL_PROTOCOLS_FIXTURES "/") + fixture)
    {
        KLECMOptionMap options = settings.options();
        EXPECT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
        // Short pauses between the probe's repeats.
        manager.GetKLECMApi()->SetConst("Probe_RetryInterval", "50", nullptr, "Probe");
    }
    ~PrinterSession() { manager.Terminate(); }
    CKLECMNIFInfo* probe()
    {
        if (printer.portOf("klpc") == 0)
            return nullptr;
        std::string port = std::to_string(printer.portOf("klpc"));
        KLECMOptionMap options =
            optionsOf({{"Option.Probe.ToAddress", "127.0.0.1"}, {"Option.Probe.ToPort", port.c_str()}});
        for (const auto& entry : probeOptions)
            options[CKLString(entry.first.c_str())] = CKLString(entry.second.c_str());
        EXPECT_EQ(manager.Probe(KLECM_PROBE_CONNECT_LAN, &options), KLECM_RESULT_SUCCESS);
        if (!client.waitFor(1))
            return nullptr;
        manager.StopProbe();
        std::string line = client.lines().front();
        reported = line.substr(line.find("flag="));
        client.clear();
        // "OnProbe <MAC> ...": the record is kept under its MAC address.
        std::string mac = line.substr(8, line.find(' ', 8) - 8);
        return manager.GetNIFInfo(mac.c_str());
    }
    // Runs the command and returns the line it reported.
    std::string run(const std::function<_KLECM_RESULT()>& start)
    {
        client.clear();
        EXPECT_EQ(start(), KLECM_RESULT_SUCCESS);
        EXPECT_TRUE(client.waitFor(1));
        auto lines = client.lines();
        return lines.empty() ? "<none>" : lines.front();
    }
    std::map<std::string, std::string> probeOptions;
    // The probe report's flags ("flag=1 again=0": unicast, reported before).
    std::string reported;
    SimulatedPrinter printer;
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
};

int numberAt(CKLECMNIFInfo* record, const char* key)
{
    const CKLProperty* node = record->GetConstProperty(key);
    return node ? node->ToInt32(-1) : -1;
}

} // namespace

TEST(KLECMZirrel2, ProbesChecksReachabilityAndReadsTheDevice)
{
    PrinterSession session("klpc-answering-printer.json");
    CKLECMNIFInfo* record = session.probe();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(session.manager.GetNIFInfo(record->GetMACAddress()), record);
    EXPECT_TRUE(record->IsLANConnected());
    EXPECT_TRUE(record->IsDiscovery(KLECM_CONNECT_LAN_KLPC));
    // The probe has checked reachability and read the lists before it reported the device.
    EXPECT_TRUE(record->IsUnicast(KLECM_CONNECT_LAN_KLPC));
    EXPECT_STREQ(record->GetLastPacketListName(), "GetListInfo_Unicast");
    std::string mac(record->GetMACAddress());

    EXPECT_EQ(session.run([&] { return record->CheckUnicast(KLECM_CONNECT_LAN_KLPC, nullptr); }),
              "OnCheckUnicast " + mac + " type=0 result=0 flag=1");
    EXPECT_STREQ(record->GetLastFunctionName(), "MultiSocketFunction_Unicast");
    EXPECT_STREQ(record->GetLastPacketListName(), "CheckUnicast_Unicast");
    EXPECT_STREQ(record->GetPropertyString("LAN.UnicastFlag"), "true");
    EXPECT_FALSE(record->IsLimitedBroadcastEnable());

    EXPECT_EQ(session.run([&] { return record->GetSupportInformation(KLECM_CONNECT_LAN_KLPC, nullptr); }),
              "OnGetSupportInformation " + mac + " type=0 result=0");
    EXPECT_EQ(numberAt(record, "KLPC.LockMode"), 0x50);

    EXPECT_EQ(session.run([&] { return record->GetDetail(KLECM_CONNECT_LAN_KLPC, nullptr); }),
              "OnGetDetail " + mac + " type=0 result=0");
    EXPECT_STREQ(record->GetLastFunctionName(), "SingleSocketFunction_Unicast");
    EXPECT_STREQ(record->GetLastPacketListName(), "GetDetail_Unicast");
    EXPECT_FALSE(record->GetRootProperty()->IsModify()) << "a read clears every modified mark";

    EXPECT_EQ(session.run([&] { return record->GetNetworkDiagnosis(KLECM_CONNECT_LAN_KLPC, nullptr); }),
              "OnGetNetworkDiagnosis " + mac + " type=0 result=3");
}

TEST(KLECMZirrel2, TheNetworkProbeRunsUntilItIsStopped)
{
    PrinterSession session("klpc-answering-printer.json");
    ASSERT_NE(session.printer.portOf("klpc"), 0);
    std::string port = std::to_string(session.printer.portOf("klpc"));
    KLECMOptionMap options =
        optionsOf({{"Option.Probe.ToAddress", "127.0.0.1"}, {"Option.Probe.ToPort", port.c_str()}});
    ASSERT_EQ(session.manager.Probe(KLECM_PROBE_CONNECT_LAN, &options), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(session.client.waitFor(1));
    EXPECT_TRUE(session.manager.IsRunningProbeProcess());
    session.manager.StopProbe();
    EXPECT_FALSE(session.manager.IsRunningProbeProcess());
    // Its record stays, but is no longer reported.
    std::string line = session.client.lines().front();
    CKLECMNIFInfo* record = session.manager.GetNIFInfo(line.substr(8, line.find(' ', 8) - 8).c_str());
    ASSERT_NE(record, nullptr);
    session.manager.OnProbe(record, KLECM_CONNECT_LAN_KLPC, true, false);
    EXPECT_EQ(session.client.lines().size(), 1u);
}

TEST(KLECMZirrel2, TheProbesFollowUpReadsCanBeLeftOut)
{
    // Without the support information the lock mode it sets is never there; without more
    // information the device is reported as it answered: no command ran, unicast unknown.
    struct Case {
        bool skip;
        bool omit;
        const char* lastList;
        int lockMode;
        bool unicast;
    };
    const Case cases[] = {
        {false, false, "GetListInfo_Unicast", 0x50, true},
        {true, false, "GetListInfo_Unicast", -1, true},
        {false, true, "", -1, false},
        {true, true, "", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skip ? "skip " : "") + (c.omit ? "omit" : ""));
        PrinterSession session("klpc-answering-printer.json");
        session.probeOptions = {{"Option.Probe.SkipGetSupportInformation", c.skip ? "true" : "false"},
                                {"Option.Probe.OmitGetMoreInfo", c.omit ? "true" : "false"}};
        CKLECMNIFInfo* record = session.probe();
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->GetLastPacketListName(), c.lastList);
        EXPECT_EQ(numberAt(record, "KLPC.LockMode"), c.lockMode);
        EXPECT_EQ(session.reported.find(c.unicast ? "flag=1" : "flag=0"), 0u) << session.reported;
    }
}

TEST(KLECMZirrel2, WritesUnderTheConfigurationLockWithTheComputedLockTimeOut)
{
    PrinterSession session("klpc-answering-printer.json");
    CKLECMNIFInfo* record = session.probe();
    ASSERT_NE(record, nullptr);
    std::string mac(record->GetMACAddress());
    ASSERT_EQ(session.run([&] { return record->CheckUnicast(KLECM_CONNECT_LAN_KLPC, nullptr); }),
              "OnCheckUnicast " + mac + " type=0 result=0 flag=1");

    // CheckPassword: Unlock with two steps, then Lock with mode 0 and time-out 0.
    EXPECT_EQ(session.run([&] { return record->CheckPassword(KLECM_CONNECT_LAN_KLPC, "secret", nullptr); }),
              "OnCheckPassword " + mac + " type=0 result=0");
    EXPECT_EQ(numberAt(record, "KLPC.LockMode"), 0);
    EXPECT_EQ(numberAt(record, "KLPC.LockTimeout"), 0);
    EXPECT_STREQ(record->GetPassword(), "secret");

    // SetDetail: eight packets (the name, the address settings and the six of the Wi-Fi), so ten
    // steps: 12000 x 10 / 1000 = 120 s; the closing Lock uses the new password.
    record->SetPropertyString("KLPC.00_0021.DeviceName", "Studio");
    EXPECT_EQ(session.run([&] { return record->SetDetail(KLECM_CONNECT_LAN_KLPC, "secret", "better", nullptr); }),
              "OnSetDetail " + mac + " type=0 result=0");
    EXPECT_EQ(numberAt(record, "KLPC.LockMode"), 0x01);
    EXPECT_EQ(numberAt(record, "KLPC.LockTimeout"), 120);
    EXPECT_EQ(record->GetConfigLockState(0), 10u);
    EXPECT_STREQ(record->GetPassword(), "better");
    EXPECT_EQ(record->GetConstProperty("EncryptionMode"), nullptr) << "nothing is created there";

    // A coefficient whose product no longer fits 16 bits is held at the longest time the field takes.
    KLECMOptionMap options = optionsOf({{"Option.Unlock.UnlockTimeoutCoefficient", "30000000"}});
    EXPECT_EQ(session.run([&] { return record->FactReset(KLECM_CONNECT_LAN_KLPC, "better", &options); }),
              "OnFactReset " + mac + " type=0 result=0");
    EXPECT_EQ(numberAt(record, "KLPC.LockMode"), 0);
    EXPECT_EQ(numberAt(record, "KLPC.LockTimeout"), 65535);
    EXPECT_EQ(record->GetConfigLockState(0), 3u);
    EXPECT_STREQ(record->GetPassword(), "") << "the last Lock goes with an empty password";
}

TEST(KLECMZirrel2, ARefusedUnlockIsAnAuthenticationErrorAndNothingIsLocked)
{
    PrinterSession session("klpc-refusing-printer.json");
    CKLECMNIFInfo* record = session.probe();
    ASSERT_NE(record, nullptr);
    std::string mac(record->GetMACAddress());
    ASSERT_EQ(session.run([&] { return record->CheckUnicast(KLECM_CONNECT_LAN_KLPC, nullptr); }),
              "OnCheckUnicast " + mac + " type=0 result=0 flag=1");
    EXPECT_EQ(session.run([&] { return record->SetDetail(KLECM_CONNECT_LAN_KLPC, "wrong", "new", nullptr); }),
              "OnSetDetail " + mac + " type=0 result=7");
    EXPECT_STREQ(record->GetLastPacketListName(), "Unlock_Unicast");
    EXPECT_STREQ(record->GetPassword(), "wrong");
    // The same refusal of the password check's own list is only an error result.
    EXPECT_EQ(session.run([&] { return record->CheckPassword(KLECM_CONNECT_LAN_KLPC, "wrong", nullptr); }),
              "OnCheckPassword " + mac + " type=0 result=8");
    // GetSupportInformation counts an error result as an answer.
    EXPECT_EQ(session.run([&] { return record->GetSupportInformation(KLECM_CONNECT_LAN_KLPC, nullptr); }),
              "OnGetSupportInformation " + mac + " type=0 result=0");
}

TEST(KLECMZirrel2, RebootPollingFollowsTheDeviceBackAndReadsItAgain)
{
    PrinterSession session("klpc-answering-printer.json");
    CKLECMNIFInfo* record = session.probe();
    ASSERT_NE(record, nullptr);
    std::string mac(record->GetMACAddress());
    KLECMOptionMap options = optionsOf({{"Option.RebootPolling.FirstWait", "0"},
                                        {"Option.RebootPolling.SecondWait", "0"},
                                        {"Option.RebootPolling.SecondRetryWait", "0"}});
    EXPECT_EQ(session.run([&] { return record->RebootPolling(KLECM_CONNECT_LAN_KLPC, &options); }),
              "OnRebootPolling " + mac + " type=0 result=0 flag=1");
    EXPECT_TRUE(record->IsLANConnected());
    EXPECT_STREQ(record->GetLastPacketListName(), "GetListInfo_Unicast");

    // Done at the first answer: no reachability check, the unicast flag stays clear.
    options[CKLString("Option.RebootPolling.CompletedInFirstResponse")] = CKLString("true");
    EXPECT_EQ(session.run([&] { return record->RebootPolling(KLECM_CONNECT_LAN_KLPC, &options); }),
              "OnRebootPolling " + mac + " type=0 result=0 flag=0");
    EXPECT_STREQ(record->GetLastFunctionName(), "RebootPolling");

    // The extension of this record class is not offered.
    options[CKLString("Option.RebootPolling.CompletedInFirstResponse")] = CKLString("false");
    options[CKLString("Option.RebootPolling.ExecRebootPollingExtension")] = CKLString("true");
    EXPECT_EQ(session.run([&] { return record->RebootPolling(KLECM_CONNECT_LAN_KLPC, &options); }),
              "OnRebootPolling " + mac + " type=0 result=3 flag=1");
    EXPECT_FALSE(record->IsLANConnected());
}

namespace {

// A record that reads the device's power management and wireless scan as a client's record
// does, from the properties the base definitions fill.
class PowerRecord : public CKLECMNIFInfo {
public:
    using CKLECMNIFInfo::CKLECMNIFInfo;
    bool IsSupportSSIDTriggerScanForKLPC() override { return number("KLPC.00_0100.SupportWLanSettings") & 2; }
    bool IsSSIDTriggerScanStartedForKLPC() override
    {
        int reply = number("KLPC.00_005A.SSIDListRefreshReply");
        return reply >= 0 && reply < 2;
    }
    bool IsSSIDTriggerScanFinishedForKLPC() override
    {
        int level = number("KLPC.00_0056.SignalLevelType");
        return level >= 0 && level < 255;
    }
    bool IsSupportPowerSavingModeForKLPC() override
    {
        return (number("KLPC.00_0100.SupportPowerMgmtFunction") & 1) && number("KLPC.00_0110.PowerMgmtCommandSupport") > 0;
    }
    bool IsPowerSavingModeForKLPC() override { return number("KLPC.00_0110.CurrentPowerState") == 1; }
    int GetWakeupTimeToRecoveryFromPowerSavingModeForKLPC() override { return number("KLPC.00_0110.WakeupTime"); }
    bool MakeRecoveryFromPowerSavingModePacketForKLPC() override
    {
        return SetPropertyString("KLPC.00_0111.PowerMgmtCommand", "1");
    }
    bool IsCommandReplayOKToRecoveryFromPowerSavingModeForKLPC() override
    {
        return number("KLPC.00_0111.PowerMgmtCommandReply") == 0;
    }

private:
    int number(const char* key) { return numberAt(this, key); }
};

struct PowerRecords : IKLECMNIFInfoFactoryIF {
    CKLECMNIFInfo* CreateNIFInfo(CKLECM*, CKLECMApi* api) override { return new PowerRecord(api); }
    void DestroyNIFInfo(CKLECM*, CKLECMApi*, CKLECMNIFInfo* record) override { delete record; }
};

} // namespace

TEST(KLECMZirrel2, ASleepingDeviceIsWokenAScanIsFollowedAndItsLockIsKept)
{
    // Made first: the records outlive the manager that makes and destroys them.
    PowerRecords records;
    PrinterSession session("klpc-sleeping-printer.json");
    // The manager anew, with records of the client's class.
    session.manager.Terminate();
    KLECMOptionMap start = session.settings.options();
    ASSERT_EQ(session.manager.Initialize(&session.client, &records, nullptr, &start), KLECM_RESULT_SUCCESS);
    session.manager.GetKLECMApi()->SetConst("Probe_RetryInterval", "50", nullptr, "Probe");
    CKLECMNIFInfo* record = session.probe();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(dynamic_cast<PowerRecord*>(record), nullptr);
    std::string mac(record->GetMACAddress());
    // What the device supports came with the probe's first reads.
    EXPECT_EQ(numberAt(record, "KLPC.00_0110.CurrentPowerState"), 1);
    EXPECT_EQ(numberAt(record, "KLPC.00_0110.WakeupTime"), 3000);

    // The read wakes the device first: the command, then state reads until it is awake.
    KLECMOptionMap wake = optionsOf({{"Option.RecoveryFromPowerSavingMode.Enable", "true"},
                                     {"Option.RecoveryFromPowerSavingMode.Interval", "0"}});
    EXPECT_EQ(session.run([&] { return record->GetDetail(KLECM_CONNECT_LAN_KLPC, &wake); }),
              "OnGetDetail " + mac + " type=0 result=0");
    EXPECT_EQ(numberAt(record, "KLPC.00_0111.PowerMgmtCommandReply"), 0);
    EXPECT_EQ(numberAt(record, "KLPC.00_0110.CurrentPowerState"), 0);

    // The wireless scan is started and its list read until the scan is done.
    ASSERT_TRUE(record->SetPropertyString("KLPC.00_005A.SSIDListRefresh", "1"));
    KLECMOptionMap scan = optionsOf({{"Option.GetWirelessLANInfo.SSIDScanInterval", "0"}});
    EXPECT_EQ(session.run([&] { return record->GetWirelessLANInfo(KLECM_CONNECT_LAN_KLPC, &scan); }),
              "OnGetWirelessLANInfo " + mac + " type=0 result=0");
    EXPECT_EQ(numberAt(record, "KLPC.00_0056.SignalLevelType"), 70);
    EXPECT_STREQ(record->GetPropertyString("KLPC.00_0056.SSID"), "Office");

    // A lock time-out cut to nothing lets the device refuse the write; the built-in one holds.
    struct Case {
        const char* coefficient;
        const char* name;
        const char* reported;
        const char* read;
    } cases[] = {
        {"50", "Lab", "result=8", "Office"},
        {nullptr, "Hall", "result=0", "Hall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLECMOptionMap options;
        if (c.coefficient)
            options = optionsOf({{"Option.Unlock.UnlockTimeoutCoefficient", c.coefficient}});
        ASSERT_TRUE(record->SetPropertyString("KLPC.00_0021.DeviceName", c.name));
        EXPECT_EQ(session.run([&] { return record->SetDetail(KLECM_CONNECT_LAN_KLPC, "", "", &options); }),
                  "OnSetDetail " + mac + " type=0 " + c.reported);
        EXPECT_EQ(session.run([&] { return record->GetListInfo(KLECM_CONNECT_LAN_KLPC, nullptr); }),
                  "OnGetListInfo " + mac + " type=0 result=0");
        EXPECT_STREQ(record->GetPropertyString("KLPC.00_0021.DeviceName"), c.read);
    }
}
