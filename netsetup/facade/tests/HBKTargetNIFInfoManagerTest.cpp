// The target-device manager on its own: a facade whose sequence phase and connection type the test
// sets, one device record that records the commands started on it, and no device traffic.
#include <netsetup/facade/CKLHBK.h>
#include <netsetup/managers/CHBKAppSequenceManager.h>
#include <netsetup/managers/CHBKCommunicationManager.h>
#include <netsetup/managers/CHBKTargetNIFInfoManager.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Differs from kOther only in its last byte. The reselect test also uses an address ending in 0D,
// which the communication double below does not know.
const char* kTarget = "00:26:AB:0A:0B:0C";
const char* kOther = "00:26:AB:0A:0B:0E";

// One line per command start: "<command> type=<channel>[ <option keys>]".
class RecordingRecord : public CKLHBKNIFInfo {
public:
    // Like the overrides after it, this does no device work: it passes its command name, channel
    // and options to started(). Nothing here ever reports a completion, so a slot marked running
    // stays so until the manager or a test changes it.
    _KLECM_RESULT GetDetail(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options) override
    {
        return started("GetDetail", type, options);
    }
    _KLECM_RESULT GetWirelessLANInfo(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options) override
    {
        return started("GetWirelessLANInfo", type, options);
    }
    // The password is left unnamed and is not recorded, so the tests can check the channel and the
    // options but not the text passed in.
    _KLECM_RESULT CheckPassword(_KLECM_CONNECT_TYPE type, const char*, const KLECMOptionMap* options) override
    {
        return started("CheckPassword", type, options);
    }
    _KLECM_RESULT SetDetail(_KLECM_CONNECT_TYPE type, const char*, const char*, const KLECMOptionMap* options) override
    {
        return started("SetDetail", type, options);
    }
    _KLECM_RESULT RebootPolling(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options) override
    {
        return started("RebootPolling", type, options);
    }
    _KLECM_RESULT GetNetworkDiagnosis(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options) override
    {
        return started("GetNetworkDiagnosis", type, options);
    }
    // Written without a channel, as a stop has none. A test that compares the whole of lines
    // therefore also notices a stop it did not expect.
    void StopCommand() override { lines.push_back("StopCommand"); }
    _KLHBK_RESULT MakeSetupData(uint32_t) override { return KLHBK_RESULT_SUCCESS; }
    bool IsSupportSSIDTriggerScanForKLPC() override { return false; }

    std::vector<std::string> lines;
    // A copy of the options of the latest start only. Each further start overwrites it, whereas
    // lines keeps growing.
    KLECMOptionMap lastOptions;
    // What the next starts return. A test sets it to another code, such as 7, to make a command
    // fail at its start.
    _KLECM_RESULT startResult = KLECM_RESULT_SUCCESS;

private:
    // Common end of all the command overrides. The call is recorded before startResult is
    // returned, so a start that fails leaves its line and its options too.
    _KLECM_RESULT started(const char* command, _KLECM_CONNECT_TYPE type, const KLECMOptionMap* options)
    {
        lines.push_back(std::string(command) + " type=" + std::to_string(type));
        // The pointer may be null; an empty map is stored then, so that the options of an earlier
        // command do not linger.
        lastOptions = options ? *options : KLECMOptionMap();
        return startResult;
    }
};

// Stands in for the sequence with the phase and the answer to a connection held in plain fields,
// which a test may change between calls. Disconnecting and resetting do nothing, so connects is
// the only trace the manager leaves here.
class PhasedSequence : public CHBKAppSequenceManager {
public:
    ESEQ_PHASE_ID GetPhaseID() const override { return phase; }
    uint32_t GetSetupCategory() const override { return 0; }
    // Counts the attempt before answering, so a refused connection raises connects just as an
    // accepted one does.
    _KLHBK_RESULT ConnectSetupSequence(const CKLHBKNIFInfo*) override
    {
        ++connects;
        return connectResult;
    }
    // A fixed value that the reselect test looks for in the facade's errors, which shows that the
    // manager passes on the sequence's own error.
    int GetLastSequenceError() const override { return 1001; }
    void DisconnectSetupSequence() override {}
    void SequenceStatusReset() override {}
    ESEQ_PHASE_ID phase = 0;
    int connects = 0;
    _KLHBK_RESULT connectResult = KLHBK_RESULT_SUCCESS;
};

// Knows one record, the target, and adds no local discovery options of its own.
class OneRecordCommunication : public CHBKCommunicationManager {
public:
    explicit OneRecordCommunication(RecordingRecord& record) : m_record(record) {}
    CKLECMNIFInfo* GetNIFInfo(const char* key) override
    {
        // With present set to false both addresses vanish, even for a target that has already been
        // selected. That is how a test makes the device disappear between two commands.
        if (!present || !key)
            return nullptr;
        if (std::string(key) == kOther)
            return &other;
        // The comparison is exact, letter case included, so an address in lower case is not found
        // here.
        return std::string(key) == kTarget ? &m_record : nullptr;
    }
    void StopProbe() override {}
    // The entry "local=5" is a marker: finding it among the recorded options proves that the
    // manager called this method for the command.
    void AddLocalDBCInfoOption(int, KLECMOptionMap& options, bool) const override { options["local"] = CKLString("5"); }
    bool present = true;
    // Has no address until a test gives it one; GetNIFInfo finds it by kOther all the same.
    RecordingRecord other;

private:
    // A reference, not a copy, so the test sees the very record that the manager works on. The
    // record must outlive this object.
    RecordingRecord& m_record;
};

// Hands the manager the doubles above in place of the real managers and collects internal errors
// instead of acting on them. The doubles are public members, so a test can change them while the
// manager is in use.
class TargetFacade : public CKLHBK {
public:
    explicit TargetFacade(RecordingRecord& record) : communication(record) {}
    CHBKCommunicationManager* GetCommunicationManager() override { return &communication; }
    CHBKAppSequenceManager* GetAppSequenceManager() override { return &sequence; }
    _KLHBK_CONNECTIONMODE GetConnectionType() override { return static_cast<_KLHBK_CONNECTIONMODE>(1); }
    void OnInternalError(_KLHBK_ERROR error) override { errors.push_back(static_cast<int>(error)); }
    OneRecordCommunication communication;
    std::vector<int> errors;
    PhasedSequence sequence;
};

// A manager with kTarget already selected, which costs one sequence connection: connects is 1
// before a test body begins. The manager is initialized before the target is set, because it
// reaches the communication and the sequence through the facade.
struct TargetRun {
    TargetRun()
    {
        record.SetMACAddress(kTarget);
        manager.Initialize(&facade, nullptr);
        manager.SetTargetNIFInfo(kTarget);
    }
    // The destructor body runs before any member is destroyed, so the manager lets go while the
    // facade and the record still exist.
    ~TargetRun() { manager.Terminate(); }
    // The order of the members matters: the facade binds a reference to the record, and the
    // manager is given the facade. Destruction runs the other way round, the manager first and the
    // record last.
    RecordingRecord record;
    TargetFacade facade { record };
    CHBKTargetNIFInfoManager manager;
};

// Turns the options into "key=value" strings in the order the map yields them. The tests compare
// with lists in ascending order, in which "local" follows "Option" because capitals sort before
// small letters.
std::vector<std::string> keysOf(const KLECMOptionMap& options)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : options)
        keys.push_back(std::string(key) + "=" + static_cast<const char*>(value));
    return keys;
}

} // namespace

TEST(HBKTargetNIFInfoManager, TheChannelFollowsTheChoiceTheCommandThePhaseAndTheUSBConnection)
{
    // One row of the decision table: the first four fields are the input, channel is the expected
    // answer. For SET_DETAIL with choice 0 on a USB printer, phase 0 gives the network and phase 2
    // gives USB.
    struct Case {
        _KLHBK_COMMAND command;
        int choice; // 0 automatic, 1 network, 2 USB, 7 unknown (automatic)
        ESEQ_PHASE_ID phase;
        bool usb;
        _KLECM_CONNECT_TYPE channel;
    };
    const _KLECM_CONNECT_TYPE lan = KLECM_CONNECT_LAN_KLPC;
    const _KLECM_CONNECT_TYPE usb = KLECM_CONNECT_USB_QOSV;
    static const Case cases[] = {
        // The caller's choice wins, whatever the command.
        { KLECM_COMMAND_GET_NETWORK_DIAGNOSIS, 1, 2, true, lan },
        { KLECM_COMMAND_REBOOT_POLLING, 2, 0, false, usb },
        // Password check and set detail: USB only in the connection phase on a USB-connected printer.
        { KLECM_COMMAND_SET_DETAIL, 0, 0, true, lan },
        { KLECM_COMMAND_SET_DETAIL, 0, 2, true, usb },
        { KLECM_COMMAND_SET_DETAIL, 0, 2, false, lan },
        { KLECM_COMMAND_CHECK_PASSWORD, 7, 3, true, lan },
        { KLECM_COMMAND_CHECK_PASSWORD, 0, 2, true, usb },
        // Reboot polling always on the network, diagnosis always over USB.
        { KLECM_COMMAND_REBOOT_POLLING, 0, 2, true, lan },
        { KLECM_COMMAND_GET_NETWORK_DIAGNOSIS, 0, 0, false, usb },
        // The others by the printer's connection.
        { KLECM_COMMAND_GET_DETAIL, 0, 0, true, usb },
        { KLECM_COMMAND_GET_DETAIL, 7, 2, false, lan },
        { KLECM_COMMAND_GET_WIRELESS_LAN_INFO, 0, 0, true, usb },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "command " << each.command << " choice " << each.choice << " phase "
                                        << each.phase << " usb " << each.usb);
        // A new fixture for each row, so no phase or connection flag carries over from the row
        // before.
        TargetRun run;
        run.facade.sequence.phase = each.phase;
        run.record.SetUSBConnected(each.usb);
        // Asks for the channel directly and starts no command. The cast lets the value 7, which
        // stands for an unknown choice, reach the manager.
        EXPECT_EQ(run.manager.getConnectType(run.record, each.command, static_cast<_KLHBK_USE_CONNECT_TYPE>(each.choice)),
                  each.channel);
    }
}

TEST(HBKTargetNIFInfoManager, GetDetailRetryTakesTheLastSetupChannelAndForcesABroadcastOnTheNetwork)
{
    for (_KLECM_CONNECT_TYPE last : { KLECM_CONNECT_LAN_KLPC, KLECM_CONNECT_USB_QOSV }) {
        SCOPED_TRACE(last);
        TargetRun run;
        run.record.SetLastSetupConnectType(last);
        // Set for both rounds, so the check below can tell a cleared flag from one left alone: it
        // must be false after a retry on the network and still true after one over USB.
        run.record.SetUnicast(KLECM_CONNECT_LAN_KLPC, true);
        // The caller's choice of USB is not used.
        ASSERT_EQ(run.manager.GetDetailRetry(KLHBK_USE_CONNECT_USB), 0);
        EXPECT_EQ(run.record.lines, std::vector<std::string>({ "GetDetail type=" + std::to_string(last) }));
        EXPECT_EQ(run.record.IsUnicast(KLECM_CONNECT_LAN_KLPC), last != KLECM_CONNECT_LAN_KLPC);
        EXPECT_EQ(keysOf(run.record.lastOptions),
                  std::vector<std::string>({ "Option.RebootPolling.EnableLocalDBCInfo=true",
                                             "Option.RefreshNetworkInfo.RoutingInfo=true",
                                             "Option.RefreshNetworkInfo.UnicastInfo=true", "local=5" }));
        // The retry has a slot of its own, apart from that of the plain GetDetail.
        EXPECT_EQ(run.record.GetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL_RETRY), KLHBK_RESULT_RUNNING);
    }
}

TEST(HBKTargetNIFInfoManager, RebootPollingAsksForTheDetailAndTheAutomaticAddressOnlyInTheConnectionPhase)
{
    // The five options expected in every phase. Phase 2 adds two more, which makes seven.
    const std::vector<std::string> always = { "Option.GetNetworkDiagnosis.ExecUDPTest=false",
                                              "Option.RebootPolling.EnableLocalDBCInfo=true",
                                              "Option.RebootPolling.ExecGetNetworkDiagnosis=true",
                                              "Option.RebootPolling.FirstWait=12000", "local=5" };
    for (ESEQ_PHASE_ID phase : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(phase);
        TargetRun run;
        run.facade.sequence.phase = phase;
        // Raised beforehand to show that starting the polling clears it, whatever the phase.
        run.record.SetIPAddrssConflict(true);
        ASSERT_EQ(run.manager.RebootPolling(KLHBK_USE_CONNECT_AUTO), 0);
        std::vector<std::string> expected = always;
        if (phase == 2) {
            expected.push_back("Option.RebootPolling.ExecGetDetail=true");
            expected.push_back("Option.RebootPolling.WaitForAutoIP=30000");
        }
        // The two extra entries were appended at the end, but the map yields its keys in order:
        // ExecGetDetail belongs between EnableLocalDBCInfo and ExecGetNetworkDiagnosis.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keysOf(run.record.lastOptions), expected);
        EXPECT_FALSE(run.record.IsIPAddrssConflict());
    }
}

TEST(HBKTargetNIFInfoManager, StopCommandTurnsOnlyTheRunningSlotsIntoStopped)
{
    TargetRun run;
    // One entry per slot, in slot order. The loops run to TARGETNIF_COMMAND_COUNT, so a new slot
    // needs an entry both here and in the list of expected values, or they would read past the
    // end. Slots 0, 2 and 4 are running and must change; the finished ones and the one already
    // stopped must not.
    const _KLHBK_RESULT before[] = { KLHBK_RESULT_RUNNING, KLHBK_RESULT_SUCCESS, KLHBK_RESULT_RUNNING,
                                     static_cast<_KLHBK_RESULT>(5), KLHBK_RESULT_RUNNING, static_cast<_KLHBK_RESULT>(15),
                                     KLHBK_RESULT_STOPPED };
    for (int slot = 0; slot < TARGETNIF_COMMAND_COUNT; ++slot)
        run.record.SetCommandStatus(static_cast<_TARGETNIF_COMMAND>(slot), before[slot]);
    run.manager.StopCommand();
    // Three slots were running, yet the record is told to stop just once.
    EXPECT_EQ(run.record.lines, std::vector<std::string>({ "StopCommand" }));
    const _KLHBK_RESULT after[] = { KLHBK_RESULT_STOPPED, KLHBK_RESULT_SUCCESS, KLHBK_RESULT_STOPPED,
                                    static_cast<_KLHBK_RESULT>(5), KLHBK_RESULT_STOPPED, static_cast<_KLHBK_RESULT>(15),
                                    KLHBK_RESULT_STOPPED };
    for (int slot = 0; slot < TARGETNIF_COMMAND_COUNT; ++slot)
        EXPECT_EQ(run.record.GetCommandStatus(static_cast<_TARGETNIF_COMMAND>(slot)), after[slot]) << "slot " << slot;
}

TEST(HBKTargetNIFInfoManager, ANewCommandMarksTheOneItStopsAsStopped)
{
    // The record stops its running command without a report when another starts, so the slot of the
    // stopped one would say "running" for ever.
    TargetRun run;
    ASSERT_EQ(run.manager.GetDetail(KLHBK_USE_CONNECT_AUTO), 0);
    // Written straight into the slot to pose as a command that ended earlier with code 5.
    run.record.SetCommandStatus(TARGETNIF_COMMAND_CHECK_PASSWORD, static_cast<_KLHBK_RESULT>(5));
    ASSERT_EQ(run.manager.GetWirelessLANInfo(KLHBK_USE_CONNECT_AUTO), 0);
    EXPECT_EQ(run.record.GetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL), KLHBK_RESULT_STOPPED);
    EXPECT_EQ(run.record.GetCommandStatus(TARGETNIF_COMMAND_CHECK_PASSWORD), 5) << "a finished command keeps its result";
    EXPECT_EQ(run.record.GetCommandStatus(TARGETNIF_COMMAND_GET_WIRELESS_LAN_INFO), KLHBK_RESULT_RUNNING);
}

TEST(HBKTargetNIFInfoManager, ACommandWhoseStartFailsKeepsTheCodeAndAVanishedDeviceChangesNoSlot)
{
    TargetRun run;
    run.record.startResult = static_cast<_KLECM_RESULT>(7);
    EXPECT_EQ(run.manager.GetWirelessLANInfo(KLHBK_USE_CONNECT_AUTO), 7);
    // The slot keeps the code of the failed start rather than staying at running, so whoever waits
    // on it sees an end.
    EXPECT_EQ(run.record.GetCommandStatus(TARGETNIF_COMMAND_GET_WIRELESS_LAN_INFO), 7);
    // A scan that never started will have no completion to raise this flag, so the manager raises
    // it when the start fails.
    EXPECT_STREQ(run.record.GetPropertyString("UI.SSIDList.RefreshFlag"), "true");
    // A scan that starts leaves the flag to its completion.
    run.record.startResult = KLECM_RESULT_SUCCESS;
    // Put back to "false" so that the next check shows the second, successful start does not touch
    // it.
    ASSERT_TRUE(run.record.SetPropertyString("UI.SSIDList.RefreshFlag", "false"));
    EXPECT_EQ(run.manager.GetWirelessLANInfo(KLHBK_USE_CONNECT_AUTO), 0);
    EXPECT_STREQ(run.record.GetPropertyString("UI.SSIDList.RefreshFlag"), "false");

    // The target was selected while the device was there. The next command looks it up anew, finds
    // nothing and returns 19 without touching its slot.
    run.facade.communication.present = false;
    EXPECT_EQ(run.manager.GetNetworkDiagnosis(KLHBK_USE_CONNECT_AUTO), 19);
    EXPECT_EQ(run.record.GetCommandStatus(TARGETNIF_COMMAND_GET_NETWORK_DIAGNOSIS), KLHBK_RESULT_NOT_RUN);
    // Never initialized, so it has no facade to ask. Its code 2 differs from the 19 of a vanished
    // device.
    CHBKTargetNIFInfoManager unstarted;
    EXPECT_EQ(unstarted.GetDetail(KLHBK_USE_CONNECT_AUTO), 2);
}

TEST(HBKTargetNIFInfoManager, TheTargetIsReselectedOnlyForAnotherAddressAndARefusedSequenceKeepsTheOldOne)
{
    TargetRun run;
    ASSERT_EQ(std::string(run.manager.GetTargetNIFInfoMACAddress()), kTarget);
    EXPECT_EQ(run.facade.sequence.connects, 1);
    // The same address in other letters: the sequence is not connected again.
    run.manager.SetTargetNIFInfo("00:26:ab:0a:0b:0c");
    EXPECT_EQ(run.facade.sequence.connects, 1);
    // An unknown address changes nothing and is no internal error.
    run.manager.SetTargetNIFInfo("00:26:AB:0A:0B:0D");
    EXPECT_EQ(std::string(run.manager.GetTargetNIFInfoMACAddress()), kTarget);
    EXPECT_TRUE(run.facade.errors.empty());
    // A sequence that refuses the other device is reported with its error; the target stays.
    run.facade.communication.other.SetMACAddress(kOther);
    // Set only now, after the fixture has connected kTarget with success, so just the switch to
    // kOther is refused.
    run.facade.sequence.connectResult = static_cast<_KLHBK_RESULT>(15);
    run.manager.SetTargetNIFInfo(kOther);
    // One connection from the fixture and one from this refused attempt. The total of 2 also shows
    // that the unknown address above never reached the sequence.
    EXPECT_EQ(run.facade.sequence.connects, 2);
    EXPECT_EQ(std::string(run.manager.GetTargetNIFInfoMACAddress()), kTarget);
    EXPECT_EQ(run.facade.errors, std::vector<int>({ 1001 }));
}
