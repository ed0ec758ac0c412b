// The objects of a screen sequence: condition lists and their short-circuiting (in a call log),
// ownership of events and transitions, and the refusals of the Add operations.
#include <netsetup/core/CKLDebugLogger.h>
#include <netsetup/managers/CESScreenObjects.h>
#include <netsetup/managers/IESManagerIF.h>

#include "ESRecordingLogger.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<int> g_calls;

template <int N, bool R>
bool condition(const IESManagerIF&)
{
    g_calls.push_back(N);
    return R;
}

bool throwing(const IESManagerIF&)
{
    g_calls.push_back(99);
    throw std::runtime_error("condition failed");
}

void transitionProc(IESManagerIF&, int, int, int, const CKLString&) {}
void otherTransitionProc(IESManagerIF&, int, int, int, const CKLString&) {}
int enterProc(IESManagerIF&, int, int, int) { return 0; }


// Counts destructions so ownership shows.
int g_destroyed = 0;
struct CountedTransition : CESScreenTransitionInfo {
    using CESScreenTransitionInfo::CESScreenTransitionInfo;
    ~CountedTransition() override { ++g_destroyed; }
};
struct CountedEvent : CESScreenEvent {
    using CESScreenEvent::CESScreenEvent;
    ~CountedEvent() override { ++g_destroyed; }
};

struct ConditionCase {
    const char* what;
    _ES_CONDITIONJUDGMENTPROCLISTTYPE type;
    std::vector<std::pair<PESConditionJudgmentProc, bool>> conditions; // procedure, notFlag
    bool expected;
    std::vector<int> calls;
};

class ConditionTable : public testing::TestWithParam<ConditionCase> {};

TEST_P(ConditionTable, EventsAndTransitionsEvaluateTheSameRule)
{
    const ConditionCase& c = GetParam();
    IESManagerIF manager;
    CESScreenEvent event("event", 1);
    CESScreenTransitionInfo transition("transition", 2, false);
    event.SetActiveEventJudgmentProcListType(c.type);
    transition.SetScreenTransitionJudgmentProcListType(c.type);
    for (const auto& [proc, notFlag] : c.conditions) {
        event.AddActiveEventJudgmentProc("c", proc, notFlag, &manager);
        transition.AddScreenTransitionJudgmentProc("c", proc, notFlag, &manager);
    }
    g_calls.clear();
    EXPECT_EQ(event.IsActiveEvent(), c.expected) << c.what;
    EXPECT_EQ(g_calls, c.calls) << c.what;
    g_calls.clear();
    EXPECT_EQ(transition.IsScreenTransition(), c.expected) << c.what;
    EXPECT_EQ(g_calls, c.calls) << c.what;
}

constexpr auto AND = ES_CONDITIONJUDGMENTPROCLISTTYPE_AND;
constexpr auto OR = ES_CONDITIONJUDGMENTPROCLISTTYPE_OR;

INSTANTIATE_TEST_SUITE_P(
    Lists, ConditionTable,
    testing::Values(
        ConditionCase{"empty list holds, nothing called", AND, {}, true, {}},
        ConditionCase{"empty OR list holds too", OR, {}, true, {}},
        ConditionCase{"AND stops at the second of three",
                      AND,
                      {{condition<1, true>, false}, {condition<2, false>, false}, {condition<3, true>, false}},
                      false,
                      {1, 2}},
        ConditionCase{"OR stops at the second of three",
                      OR,
                      {{condition<1, false>, false}, {condition<2, true>, false}, {condition<3, false>, false}},
                      true,
                      {1, 2}},
        ConditionCase{"notFlag inverts before combining", AND, {{condition<1, false>, true}}, true, {1}},
        ConditionCase{"AND of holding conditions", AND,
                      {{condition<1, true>, false}, {condition<2, true>, false}}, true, {1, 2}},
        ConditionCase{"OR of failing conditions", OR,
                      {{condition<1, false>, false}, {condition<2, false>, false}}, false, {1, 2}},
        ConditionCase{"another list type never stops and gives the last value",
                      static_cast<_ES_CONDITIONJUDGMENTPROCLISTTYPE>(7),
                      {{condition<1, false>, false}, {condition<2, true>, false}},
                      true,
                      {1, 2}}));

TEST(ESScreenObjects, AThrowingConditionEndsTheEvaluationAndReachesTheCaller)
{
    IESManagerIF manager;
    ESRecordingLogger logger;
    logger.SetEnableLog(false);
    CESScreenEvent event("event", 1);
    event.SetDebugLogger(&logger);
    event.AddActiveEventJudgmentProc("first", condition<1, true>, false, &manager);
    event.AddActiveEventJudgmentProc("boom", throwing, true, &manager);
    event.AddActiveEventJudgmentProc("third", condition<3, true>, false, &manager);
    g_calls.clear();
    EXPECT_THROW(event.IsActiveEvent(), std::runtime_error);
    EXPECT_EQ(g_calls, (std::vector<int>{1, 99}));
    ASSERT_EQ(logger.lines.size(), 1u); // logging is off: only the error line, written switched on
    EXPECT_EQ(logger.lines[0],
              "ESSV308:[Error] An exception occurred during the execution of the callback function. Cannot continue "
              "processing. Function=\"CESScreenEvent::IsActiveEvent()\". Callback Info "
              "[type=\"PESConditionJudgmentProc\", name=\"boom\", NotFlag=\"1\"].");
    EXPECT_TRUE(logger.enabledAtWrite[0]);
    EXPECT_FALSE(logger.IsEnableLog());
}

TEST(ESScreenObjects, ProgressLinesOnlyWhileLoggingIsOn)
{
    IESManagerIF manager;
    ESRecordingLogger logger;
    logger.SetEnableLog(true);
    CESScreenTransitionInfo transition("toNext", 2, false);
    transition.SetDebugLogger(&logger);
    transition.SetScreenTransitionJudgmentProcListType(OR);
    transition.AddScreenTransitionJudgmentProc("isWired", condition<1, false>, true, &manager);
    EXPECT_TRUE(transition.IsScreenTransition());
    EXPECT_EQ(logger.lines, (std::vector<std::string>{
                                "+ IsScreenTransition(). ScreenTransitionInfo [name=\"toNext\", type=\"OR\"].",
                                "  # Completed:Execute ConditionJudgmentProc [name=\"isWired\", NotFlag=\"1\"]. "
                                "ReturnValue=\"0\", Result=\"1\".",
                                "- IsScreenTransition(). Result=\"1\"."}));
}

TEST(ESScreenObjects, AddRefusalsThrowFourAndLeaveTheObjectUnchanged)
{
    IESManagerIF manager;
    ESRecordingLogger logger;
    CESScreenInfo screen("screen", 1001, 1);
    screen.SetDebugLogger(&logger);
    screen.AddScreenEvent(new CESScreenEvent("next", 1));

    CESScreenEvent invalid("invalid", ES_INVALID_ID);
    CESScreenEvent repeated("again", 1);
    EXPECT_THROW(screen.AddScreenEvent(nullptr), _ES_RESULT);
    EXPECT_THROW(screen.AddScreenEvent(&invalid), _ES_RESULT);
    try {
        screen.AddScreenEvent(&repeated);
        ADD_FAILURE() << "a repeated event ID was taken";
    } catch (_ES_RESULT result) {
        EXPECT_EQ(result, ES_RESULT_INVALID_PARAMETER);
    }
    EXPECT_EQ(screen.GetScreenEventList().size(), 1u);
    EXPECT_EQ(screen.GetScreenEvent(1)->GetInstanceName().Compare("next"), 0);
    EXPECT_EQ(screen.GetScreenEvent(2), nullptr);
    EXPECT_EQ(logger.lines,
              (std::vector<std::string>{
                  "ESSV302:[Error] Parameter \"pScreenEvent\" is invalid. Cannot continue processing. "
                  "Function=\"CESScreenInfo::AddScreenEvent()\". pScreenEvent=\"NULL\".",
                  "ESSV302:[Error] Parameter \"pScreenEvent\" is invalid. Cannot continue processing. "
                  "Function=\"CESScreenInfo::AddScreenEvent()\". pScreenEvent=\"ES_INVALID_ID\".",
                  "ESSV303:[Error] Information \"EventID(1)\" conflicts. Cannot continue processing. "
                  "Function=\"CESScreenInfo::AddScreenEvent()\". ScreenInfo [id=\"1001\", name=\"screen\"], "
                  "ScreenEvent [id=\"1\", name=\"again\"]."}));

    logger.lines.clear();
    CESScreenEvent event("event", 1);
    event.SetDebugLogger(&logger);
    EXPECT_THROW(event.AddActiveEventJudgmentProc("isX", nullptr, false, &manager), _ES_RESULT);
    EXPECT_THROW(event.AddActiveEventJudgmentProc(nullptr, condition<1, true>, false, nullptr), _ES_RESULT);
    EXPECT_THROW(event.AddScreenTransitionInfo(nullptr), _ES_RESULT);
    CESScreenTransitionInfo transition("t", 2, false);
    transition.SetDebugLogger(&logger);
    EXPECT_THROW(transition.AddScreenTransitionJudgmentProc("isY", condition<1, true>, false, nullptr), _ES_RESULT);
    EXPECT_THROW(transition.AddOnScreenTransitionProc("doZ", nullptr, "p"), _ES_RESULT);
    EXPECT_TRUE(event.GetActiveEventJudgmentProcList().empty());
    EXPECT_TRUE(transition.GetScreenTransitionJudgmentProcList().empty());
    EXPECT_TRUE(transition.GetOnScreenTransitionProcList().empty());
    EXPECT_EQ(logger.lines,
              (std::vector<std::string>{
                  "ESSV302:[Error] Parameter \"pActiveEventJudgmentProc\" is invalid. Cannot continue processing. "
                  "Function=\"CESScreenEvent::AddActiveEventJudgmentProc()\". szProcName==\"isX\", "
                  "pActiveEventJudgmentProc=\"NULL\".",
                  "ESSV302:[Error] Parameter \"pManager\" is invalid. Cannot continue processing. "
                  "Function=\"CESScreenEvent::AddActiveEventJudgmentProc()\". szProcName==\"\", pManager=\"NULL\".",
                  "ESSV302:[Error] Parameter \"pScreenTransitionInfo\" is invalid. Cannot continue processing. "
                  "Function=\"CESScreenEvent::AddScreenTransitionInfo()\". pScreenTransitionInfo=\"NULL\".",
                  "ESSV302:[Error] Parameter \"pManager\" is invalid. Cannot continue processing. "
                  "Function=\"CESScreenTransitionInfo::AddScreenTransitionJudgmentProc()\". szProcName=\"isY\", "
                  "pManager=\"NULL\".",
                  "ESSV302:[Error] Parameter \"pOnScreenTransitionProc\" is invalid. Cannot continue processing. "
                  "Function=\"CESScreenTransitionInfo::AddOnScreenTransitionProc()\". szProcName=\"doZ\", "
                  "pOnScreenTransitionProc=\"NULL\"."}));
}

TEST(ESScreenObjects, RemovalsTakeTheFirstMatchAndIgnoreWhatIsNotThere)
{
    IESManagerIF manager;
    CESScreenEvent event("event", 1);
    event.AddActiveEventJudgmentProc("a", condition<1, true>, false, &manager);
    event.AddActiveEventJudgmentProc("b", condition<2, true>, false, &manager);
    event.AddActiveEventJudgmentProc("c", condition<1, true>, true, &manager);
    event.RemoveActiveEventJudgmentProc(condition<1, true>);
    ASSERT_EQ(event.GetActiveEventJudgmentProcList().size(), 2u);
    EXPECT_EQ(event.GetActiveEventJudgmentProcList()[0].name.Compare("b"), 0);
    EXPECT_EQ(event.GetActiveEventJudgmentProcList()[1].name.Compare("c"), 0);

    CESScreenTransitionInfo transition("t", 2, true);
    transition.AddOnScreenTransitionProc("p", transitionProc, nullptr);
    transition.AddOnScreenTransitionProc("q", otherTransitionProc, "x");
    transition.RemoveOnScreenTransitionProc(transitionProc);
    ASSERT_EQ(transition.GetOnScreenTransitionProcList().size(), 1u);
    EXPECT_EQ(transition.GetOnScreenTransitionProcList()[0].param.Compare("x"), 0);
    transition.clearInstance();
    EXPECT_EQ(transition.GetNextScreenID(), ES_INVALID_ID);
    EXPECT_TRUE(transition.IsExcludeBaseSequenceValidation()); // the flag stays

    CESScreenInfo screen("s", 1001, 7);
    EXPECT_EQ(screen.GetOnEnterScreenProc(), nullptr);
    screen.SetOnEnterScreenProc("enter", nullptr);
    EXPECT_EQ(screen.GetOnEnterScreenProc(), nullptr);
    screen.SetOnEnterScreenProc("enter", enterProc);
    ASSERT_NE(screen.GetOnEnterScreenProc(), nullptr);
    EXPECT_EQ(screen.GetOnEnterScreenProc()->name.Compare("enter"), 0);
    screen.RemoveScreenEvent(5);
    screen.clearScreenInfo();
    EXPECT_EQ(screen.GetScreenID(), ES_INVALID_ID);
    EXPECT_EQ(screen.GetRelatedStepID(), 7);
    EXPECT_EQ(screen.GetOnEnterScreenProc(), nullptr);
}

TEST(ESScreenObjects, DestroyingAScreenDestroysItsEventsAndTheirTransitionsOnce)
{
    g_destroyed = 0;
    auto* screen = new CESScreenInfo("s", 1001, 1);
    auto* first = screen->AddScreenEvent(new CountedEvent("a", 1));
    first->AddScreenTransitionInfo(new CountedTransition("t1", 1002, false));
    first->AddScreenTransitionInfo(new CountedTransition("t2", 1003, false));
    auto* second = screen->AddScreenEvent(new CountedEvent("b", 2));
    second->AddScreenTransitionInfo(new CountedTransition("t3", 1004, false));

    // A transition of another event is neither removed nor destroyed.
    CountedTransition stranger("x", 1, false);
    first->RemoveScreenTransitionInfo(&stranger);
    EXPECT_EQ(first->GetScreenTransitionInfoList().size(), 2u);
    EXPECT_EQ(g_destroyed, 0);

    first->RemoveScreenTransitionInfo(first->GetScreenTransitionInfoList().front());
    EXPECT_EQ(g_destroyed, 1);
    screen->RemoveScreenEvent(2);
    EXPECT_EQ(g_destroyed, 3); // the event and its transition
    EXPECT_EQ(screen->GetScreenEvent(2), nullptr);
    screen->Destroy();
    EXPECT_EQ(g_destroyed, 5);
}

TEST(ESScreenObjects, ClassNames)
{
    EXPECT_EQ(CESScreenInfo("", 1, 1).GetClassName().Compare("CESScreenInfo"), 0);
    EXPECT_EQ(CESScreenEvent("", 1).GetClassName().Compare("CESScreenEvent"), 0);
    EXPECT_EQ(CESScreenTransitionInfo("", 1, false).GetClassName().Compare("CESScreenTransitionInfo"), 0);
    EXPECT_EQ(CESStepInfo("step", 3).GetClassName().Compare("CESStepInfo"), 0);
}

} // namespace
