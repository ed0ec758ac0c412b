// The authored sequence definitions, read from the enciphered files the build writes, against the
// real name tables over a manager that answers each condition from a set of true names: every file
// loads and connects every device family into a closed graph of known screens, whole runs walk the
// front's pages, and a cyclic definition ends instead of hanging.
#include <netsetup/core/CKLEEFileStream.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/managers/CESProcProviders.h>
#include <netsetup/managers/CESSequence.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The screens of the definitions and the front's pages they stand for.
const std::map<int, int> kPageOfScreen = {
    {1001, 1}, {1002, 2},  {1010, 10}, {1011, 11}, {1012, 12}, {3700, 5}, {3900, 6}, {4000, 3}, {4100, 4},
    {4300, 13}, {4400, 14}, {5200, 7}, {6000, 8},  {6100, 9},  {6101, 9}, {6102, 9}};
// The walks below fire 0 to go forward and 1 to go back. The other events are checked in the graph
// test alone.
const std::set<int> kNavigationEvents = {0, 1, 2, 3, 4, 100, 101, 102, 103, 200};
// The names ConnectSetupSequence is called with. The graph test joins all five in turn to the same
// base.
const char* const kFamilies[] = {"default", "WiredLAN", "WirelessLAN", "MultipleLAN", "Unknown"};

// X is applied to each name. The manager uses the list to get one logging method per name, so a
// further int setter needs an entry here and nothing else.
#define WALK_INT_SETTERS(X)                                                                                       \
    X(SetNavigationType) X(SetMenuType) X(SetSendType) X(CancelSendType) X(SetErrorType)                          \
    X(SetCablelessSetupProgressStep) X(SetCablelessSetupProgressResult)
// Operations the name tables reach besides those they name themselves.
#define WALK_PLAIN_OPERATIONS(X)                                                                                  \
    X(ClearAllNIFList) X(OnEnterPreConnectionSend) X(OnEnterPreNetworkSend) X(OnEnterPreRebootPolling)            \
    X(OnEnterPrePCSetting)

// A manager whose conditions are a set of true names; every operation is logged as "Name(argument)".
class WalkManager : public IESManagerIF {
public:
    // A name that is not in the set is false. A misspelt name in a walk therefore raises no error;
    // its condition just stays false.
    std::set<std::string> truths;
    std::vector<std::string> log;
    std::string path;
    bool skipPCSetting = false;

    // The pointer is that of a WalkManager, so whoever turns it back has to cast it to exactly
    // this type and not to a base class.
    void* GetVoidPointer() override { return this; }
    const void* GetConstVoidPointer() const override { return this; }
    // The map is ignored, and path decides what is read. The manager keeps no pointer to the new
    // stream, so releasing it is up to the caller.
    IKLStream* CreateSequenceInfoStream(const std::map<CKLString, CKLString>&) override
    {
        // The length is tested first because size() - 4 would wrap round for a shorter path and
        // compare would throw. Files ending in .dat take the deciphering stream, and others, such
        // as the cyclic test's XML, are read as plain text.
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".dat") == 0) {
            auto* stream = new CKLEEFileStream();
            stream->SetFilePath(path.c_str());
            return stream;
        }
        // A file that cannot be opened raises nothing here. It gives an empty text, and the
        // failure shows later, when the sequence is created.
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto* stream = new CKLMemoryStream();
        stream->Open(KL_OPEN_MODE_WRITE);
        stream->Write(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        // The write side is closed before the stream is handed out, so that the reader can open it
        // for itself.
        stream->Close();
        stream->SetStreamName(path.c_str());
        return stream;
    }

// The method's own name is the key: IsProbeTimeout() looks for "IsProbeTimeout" in the set. The
// strings in the walks have to match the method names letter by letter.
#define WALK_CONDITION(name)                                                                                      \
    bool name() const { return truths.count(#name) != 0; }
    ES_SAME_NAME_CONDITIONS(WALK_CONDITION)
#undef WALK_CONDITION
    int GetProbedNIFCount() const { return 1; }
    // A constant, so definitions that depend on another setup method are not exercised by these
    // walks.
    int GetWirelessSetupMethodInt() const { return 0; }
    // Stands for the entry into the PC setting screen. ES_INVALID_ID lets the screen stay, while
    // 0, the forward event, moves the sequence on within the same call. The success name is set
    // first, because the transition that follows tests it.
    int OnEnterPrePCSettingWithSupportForSkip()
    {
        if (!skipPCSetting)
            return ES_INVALID_ID;
        truths.insert("IsPCSettingSuccess");
        return 0;
    }
// The entry has no blanks: SetSendType(7) is logged as "SetSendType(7)". The expectations in the
// walks have to be written in just this form.
#define WALK_INT_SETTER(name)                                                                                     \
    void name(int value) { log.push_back(#name "(" + std::to_string(value) + ")"); }
    WALK_INT_SETTERS(WALK_INT_SETTER)
#undef WALK_INT_SETTER
#define WALK_BOOL_SETTER(name)                                                                                    \
    void name(bool value) { set(#name, value); }
    ES_BOOLEAN_TRANSITIONS(WALK_BOOL_SETTER)
    WALK_BOOL_SETTER(SetConnectionSettingChanged)
#undef WALK_BOOL_SETTER
#define WALK_PLAIN(name)                                                                                          \
    void name() { log.push_back(#name "()"); }
    ES_PLAIN_TRANSITIONS(WALK_PLAIN)
    WALK_PLAIN_OPERATIONS(WALK_PLAIN)
#undef WALK_PLAIN

    bool logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

private:
    // The flags the definitions set and test themselves change the set; the call is logged too.
    void set(const char* setter, bool value)
    {
        // The log gets the call even if no flag belongs to the setter. SetWirelessEnable(true),
        // for instance, is logged and changes no condition.
        log.push_back(std::string(setter) + (value ? "(true)" : "(false)"));
        // Pairs a setter with the condition that reads it back. SetNIFPasswordCanceled(true) adds
        // "IsNIFPasswordCanceled" and a call with false removes it again, so a definition can
        // clear a flag that a walk has set. A setter whose effect a definition tests needs an
        // entry here.
        static const std::map<std::string, const char*> kFlags = {
            {"SetEnableBackIPStatus", "IsEnableBackIP"},
            {"SetNIFPasswordCanceled", "IsNIFPasswordCanceled"},
            {"SetConnectionSettingChanged", "IsConnectionSettingChanged"}};
        auto found = kFlags.find(setter);
        if (found == kFlags.end())
            return;
        if (value)
            truths.insert(found->second);
        else
            truths.erase(found->second);
    }
};

// Puts the real name tables, instantiated for WalkManager, behind the provider interface. Look-up
// goes by name alone, and the manager and the info map are not used. Because the tables are
// templates over the manager, WalkManager must have the operations they refer to, or the test does
// not compile.
class WalkProvider : public IESProcProviderIF {
public:
    PESOnEnterScreenProc GetOnEnterScreenProc(const char* name, const IESManagerIF*, const InfoMap&) const override
    {
        return m_enter.GetProc(name);
    }
    PESOnLeaveScreenProc GetOnLeaveScreenProc(const char* name, const IESManagerIF*, const InfoMap&) const override
    {
        return m_leave.GetProc(name);
    }
    PESOnScreenTransitionProc GetOnScreenTransitionProc(const char* name, const IESManagerIF*,
                                                        const InfoMap&) const override
    {
        return m_transition.GetProc(name);
    }
    PESConditionJudgmentProc GetConditionJudgmentProc(const char* name, const IESManagerIF*,
                                                      const InfoMap&) const override
    {
        return m_condition.GetProc(name);
    }

private:
    CESOnEnterScreenProcProvider<WalkManager> m_enter;
    CESOnLeaveScreenProcProvider<WalkManager> m_leave;
    CESOnScreenTransitionProcProvider<WalkManager> m_transition;
    CESConditionJudgmentProcProvider<WalkManager> m_condition;
};

std::string builtDefinition(const std::string& name)
{
    // For "klres306" this gives the settings directory followed by "/Framework/klres306.dat". The
    // ending sends the file through the deciphering branch of the manager.
    return std::string(WISPEL_FACADE_SETTINGS) + "/Framework/" + name + ".dat";
}

// One sequence over one manager, built from a file.
struct SequenceRun {
    // The order of these members matters. The sequence holds pointers to the manager and the
    // provider, and members are destroyed in reverse order, so the sequence goes first. For the
    // same reason a run must not be copied, since the copy would point into the original.
    WalkManager manager;
    WalkProvider provider;
    CESSequence sequence;

    explicit SequenceRun(const std::string& path)
    {
        // Nothing is read yet. The path must be in place before CreateBaseSequence asks the
        // manager for the stream.
        manager.path = path;
        sequence.SetSequenceManager(&manager);
        sequence.SetProcProvider(&provider);
    }
    int screen() const
    {
        const IESScreenInfoIF* current = sequence.GetCurrentScreenInfo();
        // There may be no current screen, for example before the sequence has been reset, and then
        // the invalid ID is given.
        return current ? current->GetScreenID() : ES_INVALID_ID;
    }
    int page() const
    {
        // Several screens can share a page: 6100, 6101 and 6102 all show page 9. A screen outside
        // the table gives -2, which no walk expects, so it shows up as a mismatch.
        auto found = kPageOfScreen.find(screen());
        return found == kPageOfScreen.end() ? -2 : found->second;
    }
};

// Each file becomes a test of its own, so one broken definition does not hide the state of the
// others.
const char* const kDefinitions[] = {"klres305", "klres306", "klres307", "klres308", "klres309", "klres311", "klres312",
                                    "klres313", "klres314", "klres315", "klres316", "klres320"};

class Definition : public testing::TestWithParam<const char*> {};

// Every family's setup sequence joins the base into one closed graph: each screen is one the front
// has a page for, each event one the front fires, each transition leads to a registered screen.
TEST_P(Definition, LoadsAndConnectsEveryFamilyIntoAClosedGraphOfKnownScreens)
{
    SequenceRun run(builtDefinition(GetParam()));
    // The order is fixed for all tests here: create the base, reset to the start screen, then
    // connect a family. These are ASSERTs because the later steps use what the earlier ones built.
    ASSERT_EQ(run.sequence.CreateBaseSequence(), ES_RESULT_SUCCESS);
    ASSERT_EQ(run.sequence.ResetSequence(), ES_RESULT_SUCCESS);
    // A run starts either with the search, screen 1001, or with the cableless part, screen 1010.
    EXPECT_TRUE(run.screen() == 1001 || run.screen() == 1010) << run.screen();
    for (const char* family : kFamilies) {
        SCOPED_TRACE(family);
        // The families follow each other without a disconnect in between. Connecting therefore
        // also has to work when another family is already joined, and must leave a graph as closed
        // as the first one.
        ASSERT_EQ(run.sequence.ConnectSetupSequence(family), ES_RESULT_SUCCESS);
        size_t screens = 0;
        for (const auto& [id, page] : kPageOfScreen) {
            const IESScreenInfoIF* screen = run.sequence.GetScreenInfo(id);
            // Not every definition uses every screen of the table, so a missing one is passed over
            // here. The lower bound after the loop keeps this from hiding an empty graph.
            if (!screen)
                continue;
            ++screens;
            for (const IESScreenEventIF* event : screen->GetScreenEventList()) {
                SCOPED_TRACE("screen " + std::to_string(id) + " event " + std::to_string(event->GetEventID()));
                EXPECT_TRUE(kNavigationEvents.count(event->GetEventID()));
                // An event without transitions would be accepted by the screen but could lead
                // nowhere.
                EXPECT_FALSE(event->GetScreenTransitionInfoList().empty());
                // The target is looked up in the joined sequence, so a transition from the base
                // into the family part, or the other way round, counts as closed.
                for (const IESScreenTransitionInfoIF* transition : event->GetScreenTransitionInfoList())
                    EXPECT_NE(run.sequence.GetScreenInfo(transition->GetNextScreenID()), nullptr)
                        << transition->GetNextScreenID();
            }
        }
        // No screen outside the page table: each ID above 1000 that is registered was counted.
        for (int id = 1000; id <= 7000; ++id) {
            // This is the check in the other direction. The loop above starts from the table and
            // would never notice a registered screen the table does not list.
            if (run.sequence.GetScreenInfo(id)) {
                EXPECT_TRUE(kPageOfScreen.count(id)) << id;
            }
        }
        // The table has 16 screens. A definition without the three cableless ones, 1010 to 1012,
        // still reaches 13.
        EXPECT_GE(screens, 13u);
        // Every screen the front shows can be moved on from, except the end screens.
        for (int id : {1001, 1002, 3700, 3900, 4000, 4300, 4400, 5200})
            EXPECT_NE(run.sequence.GetScreenInfo(id)->GetScreenEvent(0), nullptr) << id;
    }
    // Screen 5200 comes from the family part and was there a moment ago, so its absence shows that
    // disconnecting takes the joined screens out again.
    run.sequence.DisconnectSetupSequence();
    EXPECT_EQ(run.sequence.GetScreenInfo(5200), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Authored, Definition, testing::ValuesIn(kDefinitions),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// One step of a walk: names that become true (the front's work done on the page), then the event
// the front fires, then the page that must be shown.
struct Step {
    // The names stay true for the rest of the walk unless the definition clears them through one
    // of the flag setters. A step does not have to repeat what earlier ones made true.
    std::vector<const char*> becomeTrue;
    int event;
    int page;
};

struct Walk {
    const char* what;
    const char* file;
    const char* family;
    // True from the start, before the base is created, so conditions tested on the way to the
    // first page already see them.
    std::vector<const char*> truths;
    int startPage;
    std::vector<Step> steps;
    // The page alone does not tell how a run ended: page 9 can be 6100, 6101 or 6102.
    int endScreen;
    // Entries that must appear somewhere in the log. Their order is not checked, and further
    // entries are allowed.
    std::vector<const char*> logged;
};

// Names that mark a piece of the front's work as done. A step that leaves one out plays the
// failure: in the refused sending, event 0 on page 5 without kSent leads to page 9.
const char* const kDetail = "IsGetDetailSuccess";
const char* const kSent = "IsSetDetailSuccess";
const char* const kPolled = "IsRebootPollingSuccess";
const char* const kPCSet = "IsPCSettingSuccess";

// The first walk shows how to read the steps. {{kDetail}, 0, 3} makes IsGetDetailSuccess true,
// fires event 0 on page 1 and expects page 3. {{}, 1, 2} then goes back, to page 2, although the
// run came straight from page 1. Near its end {{}, 1, 7} fires the back event on page 7 and
// expects to stay there: once the settings are sent and the reboot is over, going back still
// succeeds but changes nothing.
const Walk kWalks[] = {
    {"Easy wired run of a wired printer: IP and storage pages, back and forth, then the second sending",
     "klres306", "MultipleLAN",
     {"IsSelectedWiredLANNavigation", "IsWiredLANSupported", "IsWirelessLANSupported", "IsCurrentTopologyWired",
      "IsNeedIPSettingForCIJ", "IsStrageSupported"},
     1,
     {{{kDetail}, 0, 3}, {{}, 1, 2}, {{}, 0, 3}, {{}, 0, 4}, {{}, 1, 3}, {{}, 0, 4},
      {{"IsIPMemoryCardSendRequest"}, 0, 13}, {{kSent}, 0, 14}, {{kPolled}, 0, 7}, {{}, 1, 7}, {{kPCSet}, 0, 8}},
     6000,
     {"SetNetworkDefaultEasy()", "SetForceWiredLANForEasy()", "SetSendType(7)", "SetSendType(8)", "CancelSendType(7)",
      "CancelSendType(8)", "OnEnterPreNetworkSend()", "OnEnterPreRebootPolling()"}},
    {"Easy wired run of a printer on its wireless LAN: the switch to wired is sent first", "klres306", "MultipleLAN",
     {"IsSelectedWiredLANNavigation", "IsWiredLANSupported", "IsWirelessLANSupported", "IsCurrentTopologyWireless"},
     1,
     {{{kDetail}, 0, 5}, {{kSent}, 0, 6}, {{kPolled}, 0, 7}, {{kPCSet}, 0, 8}},
     6000,
     {"SetForceWiredLANForEasy()", "SetWirelessEnable(false)", "SetSendType(1)", "OnEnterPreConnectionSend()",
      "SetSendType(0)"}},
    {"Easy wireless run through the printer list, back to the search and on", "klres306", "WirelessLAN",
     {"IsSelectedWirelessLANNavigation", "IsWirelessLANSupported", "IsCurrentTopologyWireless",
      "IsNeedIPSettingForCIJ"},
     1,
     {{{}, 0, 2}, {{}, 1, 1}, {{}, 0, 2}, {{kDetail}, 0, 3}, {{}, 0, 7}, {{}, 1, 3}, {{}, 0, 7}, {{kPCSet}, 0, 8}},
     6000,
     {"ClearAllNIFList()", "SetSendType(7)"}},
    {"USB run: the computer's Wi-Fi values are sent over the cable", "klres306", "MultipleLAN",
     {"IsUSBSequence", "IsWirelessLANSupported", "IsAutoSSIDSettingPasswordMode"},
     1,
     {{{kDetail}, 0, 5}, {{kSent}, 0, 6}, {{kPolled}, 0, 7}, {{kPCSet}, 0, 8}},
     6000,
     {"SetWirelessEnable(true)", "SetSendType(1)", "SetSendType(3)"}},
    {"A refused connection sending ends on the failed page", "klres306", "WirelessLAN",
     {"IsUSBSequence", "IsWirelessLANSupported", "IsAutoSSIDSettingPasswordMode"},
     1,
     {{{kDetail}, 0, 5}, {{}, 0, 9}},
     6100,
     {"SetErrorType(1)"}},
    {"The printer's password asked on the second sending and cancelled goes back to the storage page", "klres306",
     "MultipleLAN", {"IsNeedIPSettingForCIJ", "IsStrageSupported", "IsIPMemoryCardSendRequest"},
     1,
     {{{kDetail}, 0, 3}, {{}, 0, 4}, {{}, 0, 13}, {{"IsNIFPasswordCanceled"}, 1, 4}, {{}, 0, 13}, {{kSent}, 0, 14},
      {{kPolled}, 0, 7}, {{kPCSet}, 0, 8}},
     6000,
     {"OnEnterPreNetworkSend()"}},
    {"No printer found within the time-out", "klres306", "default", {"IsProbeTimeout"}, 1, {{{}, 0, 9}}, 6101, {}},
    {"A failing GetDetail on the search page", "klres306", "MultipleLAN", {"IsFailedSetup"}, 1, {{{}, 0, 9}}, 6100, {}},
    {"A failing GetDetail on the printer list", "klres307", "MultipleLAN", {}, 1, {{{}, 0, 2}, {{"IsFailedSetup"}, 0, 9}},
     6100, {}},
    {"Second computer: straight to the PC settings and back to the list", "klres306", "MultipleLAN",
     {"IsSelectedSecondPCNavigation", "IsNeedIPSettingForCIJ", "IsStrageSupported"},
     1,
     {{{}, 0, 2}, {{kDetail}, 0, 7}, {{}, 1, 2}, {{}, 0, 7}, {{kPCSet}, 0, 8}},
     6000,
     {}},
    {"A printer of no LAN family passes the network pages", "klres306", "Unknown", {"IsNeedIPSettingForCIJ"}, 1,
     {{{kDetail}, 0, 7}, {{}, 1, 2}, {{}, 0, 7}, {{kPCSet}, 0, 8}}, 6000, {}},
    {"A failing PC setting ends on the failed page of the network phase", "klres308", "WiredLAN", {}, 1,
     {{{kDetail}, 0, 3}, {{}, 0, 7}, {{"IsFailedSetup"}, 0, 9}}, 6102, {"SetErrorType(5)"}},
    {"Cableless setup, then the search for the printer it joined", "klres309", "MultipleLAN", {}, 10,
     {{{"IsAdHocChangedCompleted"}, 0, 11}, {{"IsCablelessSettingPrinterFound"}, 0, 12},
      {{"IsExecuteCablelessSetupCompleted"}, 0, 1}, {{kDetail}, 0, 7}, {{kPCSet}, 0, 8}},
     6000,
     {"SetCablelessSetupProgressStep(0)", "SetCablelessSetupProgressResult(0)"}},
    {"A failed simple access-point setup", "klres313", "WirelessLAN", {}, 10,
     {{{"IsAdHocChangedCompleted"}, 0, 11}, {{"IsCablelessSetupFailed"}, 0, 9}}, 6101, {}},
    {"Advanced run, PC settings only", "klres305", "MultipleLAN", {}, 1,
     {{{}, 0, 2}, {{kDetail}, 0, 7}, {{}, 1, 2}, {{}, 0, 7}, {{kPCSet}, 0, 8}}, 6000, {"SetNetworkDefaultAdvanced()"}},
    {"Advanced run switching a wired printer to its wireless LAN", "klres305", "MultipleLAN",
     {"IsSelectedMenuAllSetting", "IsNetworkTypeChanged", "IsWirelessLANSupported"},
     1,
     {{{}, 0, 2}, {{kDetail}, 0, 5}, {{kSent}, 0, 6}, {{kPolled}, 0, 3}, {{}, 1, 3}, {{}, 0, 7}, {{kPCSet}, 0, 8}},
     6000,
     {"SetWirelessEnable(true)", "SetSendType(3)"}},
    {"Wi-Fi Direct run: the network named in the options is sent", "klres320", "WirelessLAN",
     {"IsWirelessLANSupported", "IsAutoSSIDSettingPasswordMode"},
     1,
     {{{kDetail}, 0, 5}, {{kSent}, 0, 6}, {{kPolled}, 0, 3}, {{}, 0, 7}, {{kPCSet}, 0, 8}},
     6000,
     {}},
};

// googletest finds this by argument-dependent look-up, so it has to stay in the namespace of Walk.
// Without it a failure would print the bytes of the structure instead of the description.
void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.what; }

class WalkTest : public testing::TestWithParam<Walk> {};

TEST_P(WalkTest, WalksThePagesTheFrontExpects)
{
    const Walk& walk = GetParam();
    SequenceRun run(builtDefinition(walk.file));
    // The names go in before the sequence is created, so that nothing is judged against an empty
    // set.
    run.manager.truths.insert(walk.truths.begin(), walk.truths.end());
    ASSERT_EQ(run.sequence.CreateBaseSequence(), ES_RESULT_SUCCESS);
    ASSERT_EQ(run.sequence.ResetSequence(), ES_RESULT_SUCCESS);
    ASSERT_EQ(run.sequence.ConnectSetupSequence(walk.family), ES_RESULT_SUCCESS);
    EXPECT_EQ(run.page(), walk.startPage);
    std::vector<int> pages, expected;
    for (const Step& step : walk.steps) {
        // The conditions are judged during the transition, so the names must be true before the
        // event is fired.
        run.manager.truths.insert(step.becomeTrue.begin(), step.becomeTrue.end());
        // An EXPECT lets the walk go on, so that the whole route is collected. The page in the
        // message is read after the transition has been tried.
        EXPECT_EQ(run.sequence.ExecuteScreenTransition(step.event), ES_RESULT_SUCCESS) << "on page " << run.page();
        pages.push_back(run.page());
        expected.push_back(step.page);
    }
    // Comparing the two lists at once shows the full route in one message, and so the step at
    // which it left the expected one.
    EXPECT_EQ(pages, expected);
    EXPECT_EQ(run.screen(), walk.endScreen);
    for (const char* entry : walk.logged)
        EXPECT_TRUE(run.manager.logged(entry)) << entry;
}

INSTANTIATE_TEST_SUITE_P(Runs, WalkTest, testing::ValuesIn(kWalks), [](const testing::TestParamInfo<Walk>& info) {
    // Several walks use the same file, and test names must be unique, so the index is added: the
    // first walk is klres306_0.
    return std::string(info.param.file) + "_" + std::to_string(info.index);
});

TEST(SequenceDefinitions, ASkippedPCSettingMovesOnToTheCompletePageAtOnce)
{
    SequenceRun run(builtDefinition("klres306"));
    run.manager.skipPCSetting = true;
    // IsPCSettingSuccess is left out on purpose of the starting names. It can become true only
    // through the manager's entry handler, so reaching 6000 proves that the handler ran.
    run.manager.truths = {kDetail};
    ASSERT_EQ(run.sequence.CreateBaseSequence(), ES_RESULT_SUCCESS);
    ASSERT_EQ(run.sequence.ResetSequence(), ES_RESULT_SUCCESS);
    ASSERT_EQ(run.sequence.ConnectSetupSequence("MultipleLAN"), ES_RESULT_SUCCESS);
    // A single event has to carry the run from the search page through the PC setting screen to
    // the end screen.
    EXPECT_EQ(run.sequence.ExecuteScreenTransition(0), ES_RESULT_SUCCESS);
    EXPECT_EQ(run.screen(), 6000);
}

// 1002 and 1003 pass the event they were entered with on to each other: the engine's chain limit
// ends the call with a failure instead of looping for ever, and the start screen stays current.
TEST(SequenceDefinitions, ACyclicDefinitionEndsWithAFailure)
{
    // This definition is plain XML and reaches the sequence through the memory stream. No family
    // is connected, since the base alone holds the cycle.
    SequenceRun run(std::string(WISPEL_FACADE_TEST_DATA) + "/cyclic-auto-skip.xml");
    ASSERT_EQ(run.sequence.CreateBaseSequence(), ES_RESULT_SUCCESS);
    ASSERT_EQ(run.sequence.ResetSequence(), ES_RESULT_SUCCESS);
    EXPECT_EQ(run.sequence.ExecuteScreenTransition(0), ES_RESULT_FAILED);
    EXPECT_EQ(run.sequence.GetLastError(), 1003);
    EXPECT_EQ(run.screen(), 1001);
    // The way out of the cycle is still there.
    EXPECT_EQ(run.sequence.ExecuteScreenTransition(1), ES_RESULT_SUCCESS);
    // The same sequence object is used after the failure, without a reset, which shows that the
    // broken-off chain left it in a usable state.
    EXPECT_EQ(run.screen(), 6000);
}

} // namespace
