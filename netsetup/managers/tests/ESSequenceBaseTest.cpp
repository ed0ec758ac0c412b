// The walk from screen to screen against a recording manager: the order of leave, transition and
// enter procedures, chains of enter procedures that answer an event, and what each failure leaves.
#include <netsetup/managers/CESSequenceBase.h>
#include <netsetup/managers/IESManagerIF.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct RecordingManager : IESManagerIF {
    std::vector<std::string> log;
    int enterAnswer = ES_INVALID_ID; // what the answering enter procedure returns
};

RecordingManager& rec(IESManagerIF& manager) { return static_cast<RecordingManager&>(manager); }
const RecordingManager& rec(const IESManagerIF& manager) { return static_cast<const RecordingManager&>(manager); }

void onLeave(IESManagerIF& m, int from, int to, int event, bool chained)
{
    rec(m).log.push_back("leave " + std::to_string(from) + "->" + std::to_string(to) + " e" + std::to_string(event) +
                         (chained ? " chained" : ""));
}
void onTransition(IESManagerIF& m, int from, int to, int, const CKLString& param)
{
    rec(m).log.push_back("proc " + std::to_string(from) + "->" + std::to_string(to) + " " +
                         static_cast<const char*>(param));
}
int onEnterStop(IESManagerIF& m, int entered, int left, int)
{
    rec(m).log.push_back("enter " + std::to_string(entered) + " from " + std::to_string(left));
    return ES_INVALID_ID;
}
int onEnterAutoSkip(IESManagerIF& m, int entered, int, int event)
{
    rec(m).log.push_back("skip " + std::to_string(entered));
    return event;
}
int onEnterThrows(IESManagerIF& m, int entered, int, int)
{
    rec(m).log.push_back("throw " + std::to_string(entered));
    throw std::runtime_error("enter failed");
}
int onEnterAnswer(IESManagerIF& m, int first, int second, int event)
{
    rec(m).log.push_back("answer " + std::to_string(first) + "," + std::to_string(second) + " e" + std::to_string(event));
    return rec(m).enterAnswer;
}
bool holds(const IESManagerIF& m)
{
    const_cast<RecordingManager&>(rec(m)).log.push_back("holds");
    return true;
}
bool fails(const IESManagerIF& m)
{
    const_cast<RecordingManager&>(rec(m)).log.push_back("fails");
    return false;
}

class TestSequence : public CESSequenceBase {
public:
    CKLString GetClassName() const override { return "TestSequence"; }
    void Destroy() override { delete this; }
    _ES_RESULT CreateBaseSequence() override { return ES_RESULT_SUCCESS; }
    _ES_RESULT ConnectSetupSequence(const char*) override { return ES_RESULT_SUCCESS; }
    void DisconnectSetupSequence() override {}
    void ValidateAllSequence() override {}

    IESScreenInfoIF* screen(int id, _ES_SEQUENCE_TYPE type = ES_SEQUENCE_TYPE_BASE)
    {
        return addScreenInfo(type, id, CKLString(("s" + std::to_string(id)).c_str()), 1);
    }
    // An event on `from` with one transition to `to`, optionally conditioned and with a procedure.
    IESScreenTransitionInfoIF* link(int from, int event, int to, PESConditionJudgmentProc condition = nullptr,
                                    const char* param = nullptr)
    {
        IESScreenInfoIF* source = GetScreenInfo(from);
        IESScreenEventIF* e = source->GetScreenEvent(event);
        if (!e)
            e = source->AddScreenEvent(new CESScreenEvent("e", event));
        auto* t = e->AddScreenTransitionInfo(new CESScreenTransitionInfo("t", to, false));
        if (condition)
            t->AddScreenTransitionJudgmentProc("c", condition, false, m_pManager);
        if (param)
            t->AddOnScreenTransitionProc("p", onTransition, param);
        return t;
    }
    void start(int id)
    {
        m_pStartScreenInfo = GetScreenInfo(id);
        m_pCurrentScreenInfo = m_pStartScreenInfo;
    }
    using CESSequenceBase::addScreenInfo;
    using CESSequenceBase::addStepInfo;
    using CESSequenceBase::removeScreenInfo;
    using CESSequenceBase::removeScreenInfoList;
};

struct SequenceTest : testing::Test {
    SequenceTest()
    {
        sequence.SetSequenceManager(&manager);
        for (int id : {1001, 1002, 1003, 1004})
            sequence.screen(id);
    }
    int current() const { return sequence.GetCurrentScreenInfo()->GetScreenID(); }
    RecordingManager manager;
    TestSequence sequence;
};

TEST_F(SequenceTest, LeaveThenTransitionProceduresThenEnterAndAnAutoSkipChainLeavesChained)
{
    sequence.GetScreenInfo(1001)->SetOnLeaveScreenProc("leave", onLeave);
    sequence.link(1001, 0, 1002, nullptr, "first");
    sequence.GetScreenInfo(1002)->SetOnEnterScreenProc("OnEnterAutoSkip", onEnterAutoSkip);
    sequence.GetScreenInfo(1002)->SetOnLeaveScreenProc("leave", onLeave);
    sequence.link(1002, 0, 1003, nullptr, "second");
    sequence.GetScreenInfo(1003)->SetOnEnterScreenProc("stop", onEnterStop);
    sequence.start(1001);

    EXPECT_EQ(sequence.ExecuteScreenTransition(0), ES_RESULT_SUCCESS);
    EXPECT_EQ(current(), 1003);
    EXPECT_EQ(sequence.GetLastError(), ES_ERROR_NONE);
    EXPECT_EQ(manager.log, (std::vector<std::string>{"leave 1001->1002 e0", "proc 1001->1002 first", "skip 1002",
                                                      "leave 1002->1003 e0 chained", "proc 1002->1003 second",
                                                      "enter 1003 from 1002"}));
}

TEST_F(SequenceTest, TheFirstApplicableTransitionWinsAndLaterConditionsAreNotCalled)
{
    sequence.link(1001, 0, 1002, fails);
    sequence.link(1001, 0, 1003, holds);
    sequence.link(1001, 0, 1004, holds);
    sequence.start(1001);
    EXPECT_EQ(sequence.GetNextScreenID(0, true), 1003);
    EXPECT_EQ(manager.log, (std::vector<std::string>{"fails", "holds"}));
    EXPECT_EQ(current(), 1001); // a look ahead does not move
    manager.log.clear();
    EXPECT_EQ(sequence.ExecuteScreenTransition(0), ES_RESULT_SUCCESS);
    EXPECT_EQ(current(), 1003);
    EXPECT_EQ(manager.log, (std::vector<std::string>{"fails", "holds"}));
}

TEST_F(SequenceTest, AnInactiveEventIsNoFailureAndRunsNothing)
{
    sequence.GetScreenInfo(1001)->SetOnLeaveScreenProc("leave", onLeave);
    sequence.link(1001, 0, 1002, nullptr, "p");
    sequence.GetScreenInfo(1001)->GetScreenEvent(0)->AddActiveEventJudgmentProc("off", fails, false, &manager);
    sequence.start(1001);
    EXPECT_EQ(sequence.ExecuteScreenTransition(0), ES_RESULT_SUCCESS);
    EXPECT_EQ(current(), 1001);
    EXPECT_EQ(sequence.GetLastError(), ES_ERROR_NONE);
    EXPECT_EQ(manager.log, (std::vector<std::string>{"fails"}));
    // The look ahead does not ask whether the event is active.
    manager.log.clear();
    EXPECT_EQ(sequence.GetNextScreenID(0, false), 1002);
    EXPECT_TRUE(manager.log.empty());
}

struct FailureCase {
    const char* what;
    int event;
    _ES_ERROR error;
};

class SequenceFailure : public SequenceTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(SequenceFailure, FailsWithEighteenAndStaysWhereItWas)
{
    const FailureCase& c = GetParam();
    sequence.GetScreenInfo(1001)->SetOnLeaveScreenProc("leave", onLeave);
    sequence.link(1001, 1, 1005);                                       // a screen that is not there
    sequence.link(1001, 2, 1002, fails);                                // no transition applies
    sequence.link(1001, 3, 1002, nullptr, "ran");                       // then an enter that throws
    sequence.GetScreenInfo(1002)->SetOnEnterScreenProc("throws", onEnterThrows);
    sequence.link(1001, 4, 1003);                                       // an endless chain 1003 <-> 1004
    sequence.GetScreenInfo(1003)->SetOnEnterScreenProc("OnEnterAutoSkip", onEnterAutoSkip);
    sequence.link(1003, 4, 1004);
    sequence.GetScreenInfo(1004)->SetOnEnterScreenProc("OnEnterAutoSkip", onEnterAutoSkip);
    sequence.link(1004, 4, 1003);
    sequence.start(1001);

    EXPECT_EQ(sequence.ExecuteScreenTransition(c.event), ES_RESULT_FAILED) << c.what;
    EXPECT_EQ(sequence.GetLastError(), c.error) << c.what;
    EXPECT_EQ(current(), 1001) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SequenceFailure,
                         testing::Values(FailureCase{"event not on the screen", 9, ES_ERROR_INFORMATION_NOT_FOUND},
                                         FailureCase{"target not in the table", 1, ES_ERROR_INFORMATION_NOT_FOUND},
                                         FailureCase{"no transition applies", 2, ES_ERROR_INFORMATION_NOT_FOUND},
                                         FailureCase{"enter procedure throws", 3, ES_ERROR_PROCEDURE_EXCEPTION},
                                         FailureCase{"cyclic chain of enter procedures", 4,
                                                     ES_ERROR_NOT_COMPLETED}));

TEST_F(SequenceTest, ProceduresThatRanBeforeAFailureKeepTheirEffects)
{
    sequence.GetScreenInfo(1001)->SetOnLeaveScreenProc("leave", onLeave);
    sequence.link(1001, 0, 1002, nullptr, "ran");
    sequence.GetScreenInfo(1002)->SetOnEnterScreenProc("throws", onEnterThrows);
    sequence.start(1001);
    EXPECT_EQ(sequence.ExecuteScreenTransition(0), ES_RESULT_FAILED);
    EXPECT_EQ(manager.log, (std::vector<std::string>{"leave 1001->1002 e0", "proc 1001->1002 ran", "throw 1002"}));
    EXPECT_EQ(sequence.GetNextScreenID(7, false), ES_INVALID_ID);
    EXPECT_EQ(sequence.GetLastError(), ES_ERROR_INFORMATION_NOT_FOUND);
}

TEST_F(SequenceTest, ResetMakesTheStartCurrentAndAppliesTheEventItsEnterAnswers)
{
    EXPECT_EQ(sequence.ResetSequence(), ES_RESULT_FAILED); // nothing built yet
    sequence.GetScreenInfo(1001)->SetOnEnterScreenProc("answer", onEnterAnswer);
    sequence.link(1001, 0, 1002);
    sequence.link(1002, 0, 1003);
    sequence.start(1001);
    sequence.ExecuteScreenTransition(0);
    ASSERT_EQ(current(), 1002);

    manager.log.clear();
    EXPECT_EQ(sequence.ResetSequence(), ES_RESULT_SUCCESS);
    EXPECT_EQ(current(), 1001);
    EXPECT_EQ(manager.log, (std::vector<std::string>{"answer -1,1001 e-1"})); // a reset enters from nowhere

    manager.enterAnswer = 0;
    EXPECT_EQ(sequence.ResetSequence(), ES_RESULT_SUCCESS);
    EXPECT_EQ(current(), 1002);

    manager.enterAnswer = 5; // an event the start screen does not have: the start stays current
    EXPECT_EQ(sequence.ResetSequence(), ES_RESULT_FAILED);
    EXPECT_EQ(current(), 1001);
    EXPECT_EQ(sequence.GetLastError(), ES_ERROR_INFORMATION_NOT_FOUND);
}

TEST_F(SequenceTest, TablesRefuseInvalidAndRepeatedIDsOverBothSequenceTypes)
{
    EXPECT_THROW(sequence.screen(1001, ES_SEQUENCE_TYPE_SETUP), _ES_RESULT);
    EXPECT_THROW(sequence.screen(ES_INVALID_ID), _ES_RESULT);
    EXPECT_THROW(sequence.addScreenInfo(static_cast<_ES_SEQUENCE_TYPE>(2), 3001, "x", 1), _ES_RESULT);
    sequence.addStepInfo(1, "first");
    EXPECT_THROW(sequence.addStepInfo(1, "again"), _ES_RESULT);
    EXPECT_THROW(sequence.addStepInfo(ES_INVALID_ID, "none"), _ES_RESULT);
    EXPECT_EQ(sequence.GetStepInfoList().size(), 1u);

    // Transitions into a setup screen work only while it is in the table.
    sequence.screen(3001, ES_SEQUENCE_TYPE_SETUP);
    sequence.link(1001, 0, 3001);
    sequence.start(1001);
    sequence.removeScreenInfoList(static_cast<_ES_SEQUENCE_TYPE>(2));
    sequence.removeScreenInfo(4711);
    EXPECT_EQ(sequence.GetNextScreenID(0, false), 3001);
    sequence.removeScreenInfoList(ES_SEQUENCE_TYPE_SETUP);
    EXPECT_EQ(sequence.GetScreenInfo(3001), nullptr);
    EXPECT_NE(sequence.GetScreenInfo(1004), nullptr);
    EXPECT_EQ(sequence.ExecuteScreenTransition(0), ES_RESULT_FAILED);
    EXPECT_EQ(sequence.GetLastError(), ES_ERROR_INFORMATION_NOT_FOUND);
}

} // namespace
