// The four name tables over a recording manager: every name a definition may use, the manager
// operation it reaches with which argument, what it answers, and the names that resolve to nothing.
#include <netsetup/managers/CESProcProviders.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The conditions that ask the manager's operation of their own name.
#define SAME_NAME(X)                                                                                              \
    X(IsAcceptEULA) X(IsProbeTimeout) X(IsFailedSetup) X(IsGetDetailSuccess) X(IsGetDetailRetrySuccess)          \
    X(IsSetDetailSuccess) X(IsSetDetailChecked) X(IsRebootPollingSuccess) X(IsRebootPollingChecked)              \
    X(IsPCSettingSuccess) X(IsPCSettingPreProbeSuccess) X(IsPCSettingChecked) X(IsSelectedUSBNavigation)         \
    X(IsSelectedWiredLANNavigation) X(IsSelectedWirelessLANNavigation) X(IsSelectedSecondPCNavigation)           \
    X(IsUSBSequence) X(IsUSBConnected) X(IsUSBConnectedOnly) X(IsWiredLANConnected) X(IsNetworkTypeChanged)      \
    X(IsUnicast) X(IsAutoSSIDSetting) X(IsAutoSSIDSettingPasswordMode) X(IsAutoSSIDSettingWEPSecurity)           \
    X(IsAutoSSIDSettingWPASecurity) X(IsAutoSSIDSettingAutoSecurity) X(IsSelectedMenuAllSetting)                 \
    X(IsSelectedNetworkTypeWired) X(IsSelectedNetworkTypeWirelessAuto) X(IsSelectedNetworkTypeWirelessManual)    \
    X(IsSelectedSecurityTypeNone) X(IsSelectedSecurityTypeWEP) X(IsSelectedSecurityTypeWPA)                      \
    X(IsSelectedSecurityTypeUnknown) X(IsNetworkSettingSkipped) X(IsIPSettingSkipped)                            \
    X(IsIPMemoryCardSendRequest) X(IsRetry) X(IsConnectionSettingSendError) X(IsConnectionSettingPollingError)   \
    X(IsConnectionSettingError) X(IsNetworkSettingError) X(IsCablelessSettingError) X(IsNIFPasswordCanceled)     \
    X(IsWindowsOS) X(IsEnabledWiredNetwork) X(IsEnabledWirelessNetwork) X(IsEnableBackIPorMemoryCard)            \
    X(IsEnableBackIP) X(IsStrageSupported) X(IsCurrentTopologyWired) X(IsCurrentTopologyWireless)                \
    X(IsAutoChangeNetworkCheck) X(IsWiredLANSupported) X(IsWirelessLANSupported) X(IsConnectionSettingChanged)   \
    X(IsCanDoAbortCablelessSetup) X(IsAdHocChangedCompleted) X(IsCablelessSettingPrinterFound)                   \
    X(IsExecuteCablelessSetupCompleted) X(IsCablelessSetupFailed) X(IsWiFiDirectConnected)                       \
    X(IsWirelessSetupMethodUSB) X(IsWirelessSetupMethodManual) X(IsWirelessSetupMethodWAC) X(IsProductTypeCIJ)   \
    X(IsDestinationCodeJP) X(IsNeedIPSettingForCIJ)

// Operations that take a number. For the screen transitions, the tables turn the parameter's text
// into that number before the call, so the log shows the translated value.
#define INT_SETTERS(X)                                                                                            \
    X(SetNavigationType) X(SetMenuType) X(SetSendType) X(CancelSendType) X(SetErrorType)                          \
    X(SetCablelessSetupProgressStep) X(SetCablelessSetupProgressResult)
// Operations that take a flag, logged as "true" or "false".
#define BOOL_SETTERS(X)                                                                                           \
    X(SetNetworkSettingSkipped) X(SetIPMemoryCardSettingSkipped) X(SetPCSettingSkipped) X(SetNIFPasswordCanceled) \
    X(SetWirelessEnable) X(SetEnableBackIPStatus) X(SetConnectionSettingChanged)
// Operations without an argument. Some are reached from screen transitions and some on entering a
// screen; the lists are grouped by signature, not by table.
#define PLAIN_OPERATIONS(X)                                                                                       \
    X(ResetWirelessEnable) X(SetNetworkDefaultEasy) X(SetNetworkDefaultAdvanced) X(SetMemoryCardFullAccess)       \
    X(SetMemoryCardReadOnly) X(ClearWirelessAutoSettingInfo) X(SetForceWiredLANForEasy) X(ClearAllNIFList)        \
    X(OnEnterPreConnectionSend) X(OnEnterPreNetworkSend) X(OnEnterPreRebootPolling) X(OnEnterPrePCSetting)

// Logs every operation the tables reach as "Name(argument)"; conditions answer `answer`.
class RecordingManager : public IESManagerIF {
public:
    // With hollow set, both pointer getters answer null, which plays an interface that has no
    // manager object behind it.
    void* GetVoidPointer() override { return hollow ? nullptr : this; }
    const void* GetConstVoidPointer() const override { return hollow ? nullptr : this; }

// The conditions are const, so the log they write to is mutable. The #name text makes the log
// entry match the method's name without a second list to maintain.
#define CONDITION(name)                                                                                           \
    bool name() const                                                                                             \
    {                                                                                                             \
        log.push_back(#name "()");                                                                                \
        return answer;                                                                                            \
    }
    // Expands to one method per listed name. The same list builds the expected rows in the first
    // test, so a name added there is both provided and tested.
    SAME_NAME(CONDITION)
#undef CONDITION
    int GetProbedNIFCount() const
    {
        // Logged like the conditions, but answers a number, from which the two probe conditions
        // draw their yes or no.
        log.push_back("GetProbedNIFCount()");
        return probed;
    }
    int GetWirelessSetupMethodInt() const
    {
        // Lets a leave procedure be tested with different setup methods, while the log shows
        // whether it asked at all.
        log.push_back("GetWirelessSetupMethodInt()");
        return wirelessSetupMethod;
    }
    int OnEnterPrePCSettingWithSupportForSkip()
    {
        // Answers a value chosen by the test, so it can be seen whether the enter procedure passes
        // the manager's answer on.
        log.push_back("OnEnterPrePCSettingWithSupportForSkip()");
        return skipAnswer;
    }
#define INT_SETTER(name)                                                                                          \
    void name(int value) { log.push_back(#name "(" + std::to_string(value) + ")"); }
    // Each generated setter writes its argument into the log as text, so one string comparison
    // checks both the operation and the value it got.
    INT_SETTERS(INT_SETTER)
#undef INT_SETTER
#define BOOL_SETTER(name)                                                                                         \
    void name(bool value) { log.push_back(std::string(#name "(") + (value ? "true" : "false") + ")"); }
    BOOL_SETTERS(BOOL_SETTER)
#undef BOOL_SETTER
#define PLAIN(name)                                                                                               \
    void name() { log.push_back(#name "()"); }
    PLAIN_OPERATIONS(PLAIN)
#undef PLAIN

    mutable std::vector<std::string> log;
    // One answer for all generated conditions; a test sets it before calling the procedure.
    bool answer = true;
    bool hollow = false;
    int probed = 0;
    int wirelessSetupMethod = 0;
    // By default the manager names no event to skip to.
    int skipAnswer = ES_INVALID_ID;
};

using Log = std::vector<std::string>;

// Looks up each condition by name and runs it against a fresh manager, comparing both the answer
// and the operation that was asked.
TEST(ESProcProviders, EveryConditionAsksItsOperationAndAnswersWhatItAnswers)
{
    CESConditionJudgmentProcProvider<RecordingManager> provider;
    struct Row {
        const char* name;
        const char* asks;
    };
    // The 69 shared names ask the operation of their own name. The two probe conditions are added
    // by hand, because both ask GetProbedNIFCount instead.
    const Row rows[] = {
#define ROW(name) {#name, #name "()"},
        SAME_NAME(ROW)
#undef ROW
        {"IsNIFProbed", "GetProbedNIFCount()"},
        {"IsSingleNIFProbed", "GetProbedNIFCount()"},
    };
    // The definition's 72 names are these rows and "AlwaysButtonDisable", no more.
    EXPECT_EQ(std::size(rows) + 1, 72u);
    // Together with the count above, this catches a name that the table has and the rows lack: 69
    // shared names, 2 probe conditions and "AlwaysButtonDisable" make 72.
    EXPECT_EQ(provider.GetProcTable().size(), std::size(rows) + 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PESConditionJudgmentProc proc = provider.GetProc(row.name);
        ASSERT_NE(proc, nullptr);
        // Both answers are tried, so a procedure that returns a constant or the opposite fails in
        // one of the two rounds.
        for (bool answer : {true, false}) {
            RecordingManager manager;
            manager.answer = answer;
            // A count of 1 satisfies both probe conditions and 0 satisfies neither, so these two
            // rows can share the expectation with the rest.
            manager.probed = answer ? 1 : 0;
            EXPECT_EQ(proc(manager), answer);
            // Compares the whole log: the operation has to be asked once, with nothing else called
            // beside it.
            EXPECT_EQ(manager.log, Log{row.asks});
        }
    }
}

// Separates the two probe conditions, which the previous test cannot tell apart because it uses
// counts of 0 and 1 alone.
TEST(ESProcProviders, ProbedCountsAndTheConditionThatNeverHolds)
{
    CESConditionJudgmentProcProvider<RecordingManager> provider;
    PESConditionJudgmentProc any = provider.GetProc("IsNIFProbed");
    PESConditionJudgmentProc single = provider.GetProc("IsSingleNIFProbed");
    // The count of 2 is the telling case: something was probed, but not a single one.
    const struct {
        int probed;
        bool any, single;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probed);
        RecordingManager manager;
        manager.probed = c.probed;
        EXPECT_EQ(any(manager), c.any);
        EXPECT_EQ(single(manager), c.single);
    }
    // Asked of nobody: even an interface without an object behind it answers false.
    RecordingManager hollow;
    // A procedure that fetched the manager would throw for a hollow one, as a later test shows.
    // Answering false with an empty log proves that it is not consulted.
    hollow.hollow = true;
    EXPECT_FALSE(provider.GetProc("AlwaysButtonDisable")(hollow));
    EXPECT_TRUE(hollow.log.empty());
}

// An unknown name gives a null procedure. The cases cover a null name, other letter case, a
// trailing blank, and names that belong to another of the four tables.
TEST(ESProcProviders, NamesAreExactAndEachTableKnowsOnlyItsOwn)
{
    CESConditionJudgmentProcProvider<RecordingManager> conditions;
    CESOnEnterScreenProcProvider<RecordingManager> enters;
    CESOnLeaveScreenProcProvider<RecordingManager> leaves;
    CESOnScreenTransitionProcProvider<RecordingManager> transitions;
    EXPECT_EQ(conditions.GetProc(nullptr), nullptr);
    EXPECT_EQ(conditions.GetProc("isAcceptEULA"), nullptr);
    EXPECT_EQ(conditions.GetProc("IsAcceptEULA "), nullptr);
    EXPECT_EQ(conditions.GetProc("OnEnterAutoSkip"), nullptr);
    EXPECT_EQ(enters.GetProc("IsAcceptEULA"), nullptr);
    EXPECT_EQ(enters.GetProc(nullptr), nullptr);
    EXPECT_EQ(leaves.GetProc("SetSendType"), nullptr);
    EXPECT_EQ(transitions.GetProc("OnLeaveSettingSend"), nullptr);
    EXPECT_EQ(transitions.GetProc("setsendtype"), nullptr);
    // The sizes match the distinct names in the row tables of the tests below: 8 enter, 5 leave
    // and 18 transition names. A new name changes a size here and so asks for rows there.
    EXPECT_EQ(enters.GetProcTable().size(), 8u);
    EXPECT_EQ(leaves.GetProcTable().size(), 5u);
    EXPECT_EQ(transitions.GetProcTable().size(), 18u);
}

// Takes one procedure from each table and calls it with a manager whose pointer getters answer
// null. The other arguments are valid, so the refusal can come from the missing object alone.
TEST(ESProcProviders, AnInterfaceWithoutItsObjectIsRefusedWithResult1)
{
    RecordingManager hollow;
    hollow.hollow = true;
    CESConditionJudgmentProcProvider<RecordingManager> conditions;
    CESOnEnterScreenProcProvider<RecordingManager> enters;
    CESOnLeaveScreenProcProvider<RecordingManager> leaves;
    CESOnScreenTransitionProcProvider<RecordingManager> transitions;
    // True only for a thrown _ES_RESULT with the expected value. A call that returns normally
    // gives false, and an exception of another type leaves the lambda and fails the test.
    auto refused = [](auto&& call) {
        try {
            call();
        } catch (_ES_RESULT result) {
            return result == ES_RESULT_NOT_FOUND;
        }
        return false;
    };
    EXPECT_TRUE(refused([&] { conditions.GetProc("IsAcceptEULA")(hollow); }));
    EXPECT_TRUE(refused([&] { enters.GetProc("OnEnterPreProbe")(hollow, 1, 2, 0); }));
    EXPECT_TRUE(refused([&] { leaves.GetProc("OnLeaveSettingSend")(hollow, 1, 2, 0, false); }));
    EXPECT_TRUE(refused([&] { transitions.GetProc("SetSendType")(hollow, 1, 2, 0, "KLHBK_SENDTYPE_IP"); }));
    // The refusal has to come before any operation is reached.
    EXPECT_TRUE(hollow.log.empty());
    // The screen skip needs no manager at all.
    EXPECT_EQ(enters.GetProc("OnEnterAutoSkip")(hollow, 1, 2, 4), 4);
}

// An enter procedure answers the event to fire next, with -1 for none. OnEnterAutoSkip returns its
// own event, the variant with support for skip returns what the manager says, and the remaining
// ones answer -1 after calling their operations.
TEST(ESProcProviders, OnEnterProceduresCallTheirOperationsAndAnswerTheEventToFire)
{
    CESOnEnterScreenProcProvider<RecordingManager> provider;
    // In a row, event goes into the procedure, skipAnswer is what the manager will say, and log
    // and answer are what is expected. An empty log means that no operation may be called.
    const struct {
        const char* name;
        int event;
        int skipAnswer;
        Log log;
        int answer;
    } rows[] = {
        {"OnEnterAutoSkip", 0, -1, {}, 0},
        {"OnEnterAutoSkip", 1, -1, {}, 1},
        {"OnEnterAutoSkip", 4, -1, {}, 4},
        {"OnEnterPreProbe", 0, -1, {"ClearAllNIFList()"}, -1},
        {"OnEnterPreConnectionSend", 0, -1, {"OnEnterPreConnectionSend()"}, -1},
        {"OnEnterPreNetworkSend", 1, -1, {"OnEnterPreNetworkSend()"}, -1},
        {"OnEnterPreRebootPolling", 0, -1, {"OnEnterPreRebootPolling()"}, -1},
        {"OnEnterPrePCSetting", 0, -1, {"OnEnterPrePCSetting()"}, -1},
        {"OnEnterPrePCSettingWithSupportForSkip", 0, 0, {"OnEnterPrePCSettingWithSupportForSkip()"}, 0},
        {"OnEnterPrePCSettingWithSupportForSkip", 0, -1, {"OnEnterPrePCSettingWithSupportForSkip()"}, -1},
        {"OnEnterPreCablelessSetupOpening",
         0,
         -1,
         {"SetCablelessSetupProgressStep(0)", "SetCablelessSetupProgressResult(0)", "SetSendType(0)",
          "SetErrorType(0)"},
         -1},
    };
    // The trace names the procedure and the event, since several rows share one name and a failure
    // would otherwise not tell which of them it was.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " event " + std::to_string(row.event));
        PESOnEnterScreenProc proc = provider.GetProc(row.name);
        ASSERT_NE(proc, nullptr);
        RecordingManager manager;
        manager.skipAnswer = row.skipAnswer;
        // The two screen numbers are the same for all rows, so the expected answers depend on the
        // name, the event and the manager's answer.
        EXPECT_EQ(proc(manager, 3700, 1002, row.event), row.answer);
        // Vectors compare in order, so the four resets of OnEnterPreCablelessSetupOpening must
        // come in the sequence given in its row.
        EXPECT_EQ(manager.log, row.log);
    }
}

// Leave procedures act on some events and ignore others. OnLeaveSettingSend resets the send type
// for events 0 and 4 but not for 1, while OnLeaveConnectionSettingChanged sets true for 0, false
// for 1, and does nothing for 2.
TEST(ESProcProviders, OnLeaveProceduresLookOnlyAtTheLeavingEvent)
{
    CESOnLeaveScreenProcProvider<RecordingManager> provider;
    // The method column matters for OnLeaveWirelessSetupMethod alone. On event 0 it asks the
    // manager: method 3 also resets the progress result, method 2 does not. On event 1 it does not
    // even ask, although the method is 3.
    const struct {
        const char* name;
        int event;
        int method;
        Log log;
    } rows[] = {
        {"OnLeaveSettingSend", 0, 0, {"SetSendType(0)"}},
        {"OnLeaveSettingSend", 4, 0, {"SetSendType(0)"}},
        {"OnLeaveSettingSend", 1, 0, {}},
        {"OnLeaveConnectionSettingPassed", 0, 0, {"SetSendType(0)", "SetErrorType(0)"}},
        {"OnLeaveConnectionSettingPassed", 1, 0, {}},
        {"OnLeaveConnectionSettingChanged", 0, 0, {"SetConnectionSettingChanged(true)"}},
        {"OnLeaveConnectionSettingChanged", 1, 0, {"SetConnectionSettingChanged(false)"}},
        {"OnLeaveConnectionSettingChanged", 2, 0, {}},
        {"OnLeaveCablelessSetupSend",
         0,
         0,
         {"SetCablelessSetupProgressStep(0)", "SetSendType(0)", "SetErrorType(0)"}},
        {"OnLeaveCablelessSetupSend", 3, 0, {}},
        {"OnLeaveWirelessSetupMethod", 0, 3, {"GetWirelessSetupMethodInt()", "SetCablelessSetupProgressResult(0)"}},
        {"OnLeaveWirelessSetupMethod", 0, 2, {"GetWirelessSetupMethodInt()"}},
        {"OnLeaveWirelessSetupMethod", 1, 3, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " event " + std::to_string(row.event));
        PESOnLeaveScreenProc proc = provider.GetProc(row.name);
        ASSERT_NE(proc, nullptr);
        // The chained flag must make no difference, so the same log is expected with and without
        // it.
        for (bool chained : {false, true}) {
            // A new manager per round keeps the calls of the first round out of the second one's
            // log.
            RecordingManager manager;
            manager.wirelessSetupMethod = row.method;
            proc(manager, 4000, 4300, row.event, chained);
            EXPECT_EQ(manager.log, row.log);
        }
    }
}

// Checks how parameter texts are read. Names of types are matched as a whole and without regard to
// case, so "usenavigation_wireless" gives 3, while "WIRED" and a name with a leading blank give 0.
// A digit is not taken as a number either: "7" gives send type 0, not 7.
TEST(ESProcProviders, EachNameReadsItsParameterAndCallsItsOperation)
{
    CESOnScreenTransitionProcProvider<RecordingManager> provider;
    // For flags, "true" in upper or lower case and "1" give true; "", "0", "False" and "yes" give
    // false. Operations without an argument ignore the text, as the row that passes "true" to
    // ResetWirelessEnable shows.
    const struct {
        const char* name;
        const char* param;
        const char* call;
    } rows[] = {
        {"SetNavigationType", "USENAVIGATION_NONE", "SetNavigationType(0)"},
        {"SetNavigationType", "USENAVIGATION_WIRED", "SetNavigationType(2)"},
        {"SetNavigationType", "usenavigation_wireless", "SetNavigationType(3)"},
        {"SetNavigationType", "WIRED", "SetNavigationType(0)"},
        {"SetNavigationType", " USENAVIGATION_WIRED", "SetNavigationType(0)"},
        {"SetMenuType", "SETUPMENU_PCSETTING", "SetMenuType(1)"},
        {"SetMenuType", "SetupMenu_All", "SetMenuType(0)"},
        {"SetMenuType", "PCSETTING", "SetMenuType(0)"},
        {"SetSendType", "KLHBK_SENDTYPE_NONE", "SetSendType(0)"},
        {"SetSendType", "KLHBK_SENDTYPE_NETWORK", "SetSendType(1)"},
        {"SetSendType", "KLHBK_SENDTYPE_WIRELESS", "SetSendType(2)"},
        {"SetSendType", "KLHBK_SENDTYPE_WIRELESS_AUTO", "SetSendType(3)"},
        {"SetSendType", "KLHBK_SENDTYPE_SECURITY_WEP", "SetSendType(4)"},
        {"SetSendType", "KLHBK_SENDTYPE_SECURITY_WPA", "SetSendType(5)"},
        {"SetSendType", "KLHBK_SENDTYPE_SECURITY_AUTO", "SetSendType(6)"},
        {"SetSendType", "klhbk_sendtype_ip", "SetSendType(7)"},
        {"SetSendType", "KLHBK_SENDTYPE_MEMORYCARD", "SetSendType(8)"},
        {"SetSendType", "", "SetSendType(0)"},
        {"SetSendType", "7", "SetSendType(0)"},
        {"CancelSendType", "KLHBK_SENDTYPE_WIRELESS_AUTO", "CancelSendType(3)"},
        {"CancelSendType", "KLHBK_SENDTYPE_MEMORYCARD", "CancelSendType(8)"},
        {"CancelSendType", "other", "CancelSendType(0)"},
        {"SetErrorType", "KLHBK_ERRORTYPE_NOERROR", "SetErrorType(0)"},
        {"SetErrorType", "KLHBK_ERRORTYPE_CONNECTSEND", "SetErrorType(1)"},
        {"SetErrorType", "KLHBK_ERRORTYPE_CONNECTPOLLING", "SetErrorType(2)"},
        {"SetErrorType", "KLHBK_ERRORTYPE_NETWORKSEND", "SetErrorType(3)"},
        {"SetErrorType", "KLHBK_ERRORTYPE_NETWORKPOLLING", "SetErrorType(4)"},
        {"SetErrorType", "KLHBK_ERRORTYPE_PCSETTING", "SetErrorType(5)"},
        {"SetErrorType", "KLHBK_ERRORTYPE_NOT_UNICAST_WIFI_DIRECT", "SetErrorType(6)"},
        {"SetErrorType", "KLHBK_ERRORTYPE", "SetErrorType(0)"},
        {"SetNetworkSettingSkipped", "true", "SetNetworkSettingSkipped(true)"},
        {"SetIPMemoryCardSettingSkipped", "1", "SetIPMemoryCardSettingSkipped(true)"},
        {"SetPCSettingSkipped", "TRUE", "SetPCSettingSkipped(true)"},
        {"SetPCSettingSkipped", "", "SetPCSettingSkipped(false)"},
        {"SetPCSettingSkipped", "1", "SetPCSettingSkipped(true)"},
        {"SetNIFPasswordCanceled", "False", "SetNIFPasswordCanceled(false)"},
        {"SetWirelessEnable", "0", "SetWirelessEnable(false)"},
        {"SetWirelessEnable", "yes", "SetWirelessEnable(false)"},
        {"SetEnableBackIPStatus", "true", "SetEnableBackIPStatus(true)"},
        {"ResetWirelessEnable", "true", "ResetWirelessEnable()"},
        {"SetNetworkDefaultEasy", "", "SetNetworkDefaultEasy()"},
        {"SetNetworkDefaultAdvanced", "", "SetNetworkDefaultAdvanced()"},
        {"SetMemoryCardFullAccess", "", "SetMemoryCardFullAccess()"},
        {"SetMemoryCardReadOnly", "", "SetMemoryCardReadOnly()"},
        {"ClearWirelessAutoSettingInfo", "", "ClearWirelessAutoSettingInfo()"},
        {"SetForceWiredLANForEasy", "", "SetForceWiredLANForEasy()"},
    };
    for (const auto& row : rows) {
        // The parameter is quoted in the trace so that an empty text or a leading blank can be
        // seen in a failure message.
        SCOPED_TRACE(std::string(row.name) + " \"" + row.param + "\"");
        PESOnScreenTransitionProc proc = provider.GetProc(row.name);
        ASSERT_NE(proc, nullptr);
        RecordingManager manager;
        proc(manager, 4000, 4300, 0, row.param);
        // The log must hold this one call, so an unknown text still reaches the operation, with 0
        // or false, and is not dropped.
        EXPECT_EQ(manager.log, Log{row.call});
    }
}

} // namespace
