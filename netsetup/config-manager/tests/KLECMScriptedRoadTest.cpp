// The decisions of the configuration-protocol road, with each function run scripted: the
// reachability fall-backs, the SSID scan and power-saving budgets and the phases of reboot polling.
// Every scripted run takes one virtual second, so the budgets are counted without waiting.
#include "ECMTestSupport.h"

#include <platform/core/Clock.h>

#include <deque>
#include <map>

using namespace std::chrono_literals;

namespace {

class ScriptedRecord : public CKLECMNIFInfo {
public:
    explicit ScriptedRecord(platform::VirtualClock& clock) : m_clock(clock) {}

    // Runs the command on this thread with the given options and returns its result.
    _KLECM_RESULT runNow(_KLECM_COMMAND command, const KLECMOptionMap& options)
    {
        return startCommand(command, KLECM_CONNECT_LAN_KLPC, nullptr, &options);
    }
    // The outcomes of "<function>|<packet list>" in turn; the last one repeats.
    void script(const std::string& run, std::vector<_KLECM_RESULT> results)
    {
        m_script[run] = std::deque<_KLECM_RESULT>(results.begin(), results.end());
    }
    std::vector<std::string> runs;
    bool addressAvailable = false;
    bool triggerScan = false;
    bool scanStarted = true;
    bool powerSaving = false;
    bool sleeping = false;
    int wakeupTime = 0;

    bool IsIPAddressAvailable() override { return addressAvailable; }
    bool IsSupportSSIDTriggerScanForKLPC() override { return triggerScan; }
    bool IsSSIDTriggerScanStartedForKLPC() override { return scanStarted; }
    bool IsSSIDTriggerScanFinishedForKLPC() override { return false; }
    bool IsSupportPowerSavingModeForKLPC() override { return powerSaving; }
    bool IsPowerSavingModeForKLPC() override { return sleeping; }
    int GetWakeupTimeToRecoveryFromPowerSavingModeForKLPC() override { return wakeupTime; }
    bool MakeRecoveryFromPowerSavingModePacketForKLPC() override { return true; }
    bool IsCommandReplayOKToRecoveryFromPowerSavingModeForKLPC() override { return true; }

protected:
    _KLECM_RESULT executeFunction(const char* function, const char* list, CKLModuleParamCollection&,
                                  _KLECM_SUFFIX_TYPE suffix) override
    {
        std::string run = std::string(makeFunctionName(function, suffix)) + "|" +
                          std::string(makePacketListName(list, suffix));
        runs.push_back(run);
        m_clock.advance(1s);
        auto found = m_script.find(run);
        if (found == m_script.end() || found->second.empty())
            return KLECM_RESULT_SUCCESS;
        _KLECM_RESULT result = found->second.front();
        if (found->second.size() > 1)
            found->second.pop_front();
        return result;
    }

private:
    platform::VirtualClock& m_clock;
    std::map<std::string, std::deque<_KLECM_RESULT>> m_script;
};

const char* const kUnicast = "MultiSocketFunction_Unicast|CheckUnicast_Unicast";
const char* const kBroadcast = "MultiSocketFunction_Broadcast|CheckUnicast_Broadcast";
const char* const kDirected = "MultiSocketFunction_LocalNetworkDBC|CheckUnicast_Broadcast";
const char* const kPoll = "RebootPolling|RebootPolling";

} // namespace

TEST(KLECMScriptedRoad, ReachabilityFallsBackFromUnicastToBroadcastsOnlyForSilentDevices)
{
    struct Case {
        const char* what;
        std::vector<_KLECM_RESULT> unicast, broadcast;
        bool directedEnabled, filtering;
        _KLECM_RESULT result;
        std::vector<std::string> runs;
        bool unicastFlag, limited;
    } cases[] = {
        {"unicast answers", {KLECM_RESULT_SUCCESS}, {}, true, false, KLECM_RESULT_SUCCESS, {kUnicast}, true, false},
        {"limited broadcast answers", {KLECM_RESULT_TIMEOUT}, {KLECM_RESULT_SUCCESS}, true, false,
         KLECM_RESULT_SUCCESS, {kUnicast, kBroadcast}, false, true},
        {"directed broadcast answers", {KLECM_RESULT_TIMEOUT}, {KLECM_RESULT_COMMUNICATION_ERROR}, true, false,
         KLECM_RESULT_SUCCESS, {kUnicast, kBroadcast, kDirected}, false, false},
        {"no directed broadcast", {KLECM_RESULT_TIMEOUT}, {KLECM_RESULT_TIMEOUT}, false, false, KLECM_RESULT_TIMEOUT,
         {kUnicast, kBroadcast}, false, false},
        {"filtered", {KLECM_RESULT_TIMEOUT}, {}, true, true, KLECM_RESULT_TIMEOUT, {kUnicast}, false, false},
        {"error result", {KLECM_RESULT_ERROR_RESULT}, {}, true, false, KLECM_RESULT_ERROR_RESULT, {kUnicast}, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ScopedVirtualClock clock;
        ScriptedRecord record(clock.clock());
        record.SetLocalNetworkDBCEnable(c.directedEnabled);
        record.script(kUnicast, c.unicast);
        if (!c.broadcast.empty())
            record.script(kBroadcast, c.broadcast);
        KLECMOptionMap options;
        if (c.filtering)
            options = optionsOf({{"Option.CheckUnicast.NonUnicastDeviceFiltering", "true"}});
        EXPECT_EQ(record.runNow(KLECM_COMMAND_CHECK_UNICAST, options), c.result);
        EXPECT_EQ(record.runs, c.runs);
        EXPECT_EQ(record.IsUnicast(KLECM_CONNECT_LAN_KLPC), c.unicastFlag);
        EXPECT_EQ(record.IsLimitedBroadcastEnable(), c.limited);
    }
}

TEST(KLECMScriptedRoad, AnSSIDScanThatNeverEndsRunsOutOfItsBudget)
{
    platform::ScopedVirtualClock clock;
    ScriptedRecord record(clock.clock());
    record.triggerScan = true;
    KLECMOptionMap options = optionsOf({{"Option.GetWirelessLANInfo.SSIDScanInterval", "0"},
                                        {"Option.GetWirelessLANInfo.SSIDScanTimeout", "10000"}});
    EXPECT_EQ(record.runNow(KLECM_COMMAND_GET_WIRELESS_LAN_INFO, options), KLECM_RESULT_TIMEOUT);
    // The refresh and nine polls fill the ten seconds; the budget is tested after each poll.
    ASSERT_EQ(record.runs.size(), 10u);
    EXPECT_EQ(record.runs.front(), "SingleSocketFunction_Broadcast|RefreshSSIDList_Broadcast");
    EXPECT_EQ(record.runs.back(), "SingleSocketFunction_Broadcast|GetWirelessLANInfo_Broadcast");

    record.runs.clear();
    record.scanStarted = false;
    EXPECT_EQ(record.runNow(KLECM_COMMAND_GET_WIRELESS_LAN_INFO, options), KLECM_RESULT_ERROR);
    EXPECT_EQ(record.runs.size(), 1u);
}

TEST(KLECMScriptedRoad, ASleepingDeviceIsWokenWithinTheLongerOfBothWakeUpTimes)
{
    platform::ScopedVirtualClock clock;
    ScriptedRecord record(clock.clock());
    record.powerSaving = true;
    record.sleeping = true;
    record.wakeupTime = 8000;
    KLECMOptionMap options = optionsOf({{"Option.RecoveryFromPowerSavingMode.Enable", "true"},
                                        {"Option.RecoveryFromPowerSavingMode.Interval", "0"},
                                        {"Option.RecoveryFromPowerSavingMode.Timeout", "5000"}});
    EXPECT_EQ(record.runNow(KLECM_COMMAND_GET_DETAIL, options), KLECM_RESULT_TIMEOUT);
    // The first state query, the wake-up request and eight polls.
    ASSERT_EQ(record.runs.size(), 10u);
    EXPECT_EQ(record.runs[1], "SingleSocketFunction_Broadcast|ExecutePowerMgmtCommand_Broadcast");

    // Switched off, nothing is sent before the command's own exchange.
    record.runs.clear();
    options[CKLString("Option.RecoveryFromPowerSavingMode.Enable")] = CKLString("false");
    EXPECT_EQ(record.runNow(KLECM_COMMAND_GET_DETAIL, options), KLECM_RESULT_SUCCESS);
    EXPECT_EQ(record.runs, (std::vector<std::string>{"SingleSocketFunction_Broadcast|GetDetail_Broadcast"}));
}

TEST(KLECMScriptedRoad, RebootPollingPhasesAndBudgets)
{
    KLECMOptionMap quick = optionsOf({{"Option.RebootPolling.FirstWait", "0"},
                                      {"Option.RebootPolling.SecondWait", "0"},
                                      {"Option.RebootPolling.SecondRetryWait", "0"},
                                      {"Option.RebootPolling.FirstResponseTimeout", "3000"},
                                      {"Option.RebootPolling.WaitForAutoIP", "3000"}});
    {
        SCOPED_TRACE("an answer when the first-response budget is just spent is too late");
        platform::ScopedVirtualClock clock;
        ScriptedRecord record(clock.clock());
        record.script(kPoll, {KLECM_RESULT_TIMEOUT, KLECM_RESULT_TIMEOUT, KLECM_RESULT_SUCCESS});
        EXPECT_EQ(record.runNow(KLECM_COMMAND_REBOOT_POLLING, quick), KLECM_RESULT_TIMEOUT);
        EXPECT_EQ(record.runs.size(), 3u);
        EXPECT_FALSE(record.IsLANConnected());
    }
    {
        SCOPED_TRACE("done at the first answer");
        platform::ScopedVirtualClock clock;
        ScriptedRecord record(clock.clock());
        KLECMOptionMap options = quick;
        options[CKLString("Option.RebootPolling.CompletedInFirstResponse")] = CKLString("true");
        EXPECT_EQ(record.runNow(KLECM_COMMAND_REBOOT_POLLING, options), KLECM_RESULT_SUCCESS);
        EXPECT_EQ(record.runs, (std::vector<std::string>{kPoll}));
        EXPECT_TRUE(record.IsLANConnected());
        EXPECT_EQ(record.GetPropertyString("KLPC.LockMode"), "0");
    }
    {
        SCOPED_TRACE("a device on an automatic address is waited for, then read out");
        platform::ScopedVirtualClock clock;
        ScriptedRecord record(clock.clock());
        record.script(kUnicast, {KLECM_RESULT_TIMEOUT});
        EXPECT_EQ(record.runNow(KLECM_COMMAND_REBOOT_POLLING, quick), KLECM_RESULT_SUCCESS);
        // First answer; then attempts of poll, unicast and broadcast check (three seconds each)
        // until the address budget is spent in the first attempt's check; then the read-out.
        EXPECT_EQ(record.runs, (std::vector<std::string>{kPoll, kPoll, kUnicast, kBroadcast,
                                                         "SingleSocketFunction_Broadcast|GetSupportInformation_Broadcast",
                                                         "SingleSocketFunction_Broadcast|GetListInfo_Broadcast"}));
        EXPECT_TRUE(record.IsLANConnected());
        EXPECT_FALSE(record.IsUnicast(KLECM_CONNECT_LAN_KLPC));
    }
    {
        SCOPED_TRACE("a unicast device is read out at once");
        platform::ScopedVirtualClock clock;
        ScriptedRecord record(clock.clock());
        EXPECT_EQ(record.runNow(KLECM_COMMAND_REBOOT_POLLING, quick), KLECM_RESULT_SUCCESS);
        EXPECT_EQ(record.runs, (std::vector<std::string>{kPoll, kPoll, kUnicast,
                                                         "SingleSocketFunction_Unicast|GetSupportInformation_Unicast",
                                                         "SingleSocketFunction_Unicast|GetListInfo_Unicast"}));
    }
}
