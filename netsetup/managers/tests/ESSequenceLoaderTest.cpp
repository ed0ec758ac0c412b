// Sequence definitions read into a sequence: a small definition walked end to end (base and setup
// screens, per family and "default"), and a table of bad documents, each one change of the base.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/managers/CESSequence.h>
#include <netsetup/managers/IESManagerIF.h>

#include "ESRecordingLogger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct DefinitionManager : IESManagerIF {
    std::string document;
    std::vector<std::string> log;
    bool wired = true;
    IKLStream* CreateSequenceInfoStream(const std::map<CKLString, CKLString>&) override
    {
        auto* stream = new CKLMemoryStream();
        stream->Open(KL_OPEN_MODE_WRITE);
        stream->Write(reinterpret_cast<const unsigned char*>(document.data()), static_cast<int>(document.size()));
        stream->Close();
        stream->SetStreamName("test.xml");
        return stream;
    }
};

DefinitionManager& rec(IESManagerIF& m) { return static_cast<DefinitionManager&>(m); }

bool isWired(const IESManagerIF& m) { return static_cast<const DefinitionManager&>(m).wired; }
int OnEnterAutoSkip(IESManagerIF&, int, int, int event) { return event; }
void OnLeaveRecord(IESManagerIF& m, int from, int, int, bool chained)
{
    rec(m).log.push_back("leave " + std::to_string(from) + (chained ? " chained" : ""));
}
void SetValue(IESManagerIF& m, int, int, int, const CKLString& param)
{
    rec(m).log.push_back(std::string("set ") + static_cast<const char*>(param));
}

struct Provider : IESProcProviderIF {
    PESOnEnterScreenProc GetOnEnterScreenProc(const char* name, const IESManagerIF*, const InfoMap&) const override
    {
        return std::strcmp(name, "OnEnterAutoSkip") == 0 ? OnEnterAutoSkip : nullptr;
    }
    PESOnLeaveScreenProc GetOnLeaveScreenProc(const char* name, const IESManagerIF*, const InfoMap&) const override
    {
        return std::strcmp(name, "OnLeaveRecord") == 0 ? OnLeaveRecord : nullptr;
    }
    PESOnScreenTransitionProc GetOnScreenTransitionProc(const char* name, const IESManagerIF*,
                                                        const InfoMap&) const override
    {
        return std::strcmp(name, "SetValue") == 0 ? SetValue : nullptr;
    }
    PESConditionJudgmentProc GetConditionJudgmentProc(const char* name, const IESManagerIF*,
                                                      const InfoMap&) const override
    {
        return std::strcmp(name, "IsWired") == 0 ? isWired : nullptr;
    }
};

// Base: 1001 -next-> 1002 (wired) or 1003 (not wired); 1003 auto-skips on to the setup screen
// 2001 of the connected family. Setup sequences: 20 for "WiredLAN", 21 as "default".
const char* kBase = R"(<?xml version="1.0" encoding="utf-8"?>
<SequenceDefinition xmlns="http://schemas.norvo.example/Linkmere/EasyApplicationFramework/SequenceDefinition/1-0">
  <StartScreen screenID="1001"/>
  <BaseSequence sequenceID="10"/>
  <SetupSequenceList>
    <SetupSequence deviceFamily="WiredLAN" sequenceID="20"/>
    <SetupSequence deviceFamily="default" sequenceID="21"/>
  </SetupSequenceList>
  <StepInfoList>
    <StepInfo id="1" name="Preparation"/>
    <StepInfo id="2" name="Setup"/>
  </StepInfoList>
  <SequenceList>
    <Sequence id="10">
      <ScreenInfo id="1001" name="Start" relatedStepID="1">
        <OnLeaveScreenProc name="OnLeaveRecord"/>
        <ScreenEventList>
          <ScreenEvent id="0" name="Next">
            <ScreenTransitionInfoList>
              <ScreenTransitionInfo nextScreenID="1002" name="wired">
                <ScreenTransitionCondition judgmentType="AND">
                  <ConditionJudgmentProc name="IsWired"/>
                </ScreenTransitionCondition>
                <OnScreenTransitionProcList>
                  <OnScreenTransitionProc name="SetValue" param="wired"/>
                </OnScreenTransitionProcList>
              </ScreenTransitionInfo>
              <ScreenTransitionInfo nextScreenID="1003" name="wireless"/>
            </ScreenTransitionInfoList>
          </ScreenEvent>
        </ScreenEventList>
      </ScreenInfo>
      <ScreenInfo id="1002" name="Wired" relatedStepID="1"/>
      <ScreenInfo id="1003" name="Skip" relatedStepID="1">
        <OnEnterScreenProc name="OnEnterAutoSkip"/>
        <OnLeaveScreenProc name="OnLeaveRecord"/>
        <ScreenEventList>
          <ScreenEvent id="0">
            <ActiveEventCondition judgmentType="OR">
              <ConditionJudgmentProc name="IsWired" notFlag="true"/>
            </ActiveEventCondition>
            <ScreenTransitionInfoList>
              <ScreenTransitionInfo nextScreenID="2001"/>
            </ScreenTransitionInfoList>
          </ScreenEvent>
        </ScreenEventList>
      </ScreenInfo>
    </Sequence>
    <Sequence id="20">
      <ScreenInfo id="2001" name="WiredSetup" relatedStepID="2"/>
    </Sequence>
    <Sequence id="21">
      <ScreenInfo id="2001" name="DefaultSetup" relatedStepID="2"/>
      <ScreenInfo id="2002" name="DefaultMore" relatedStepID="2"/>
    </Sequence>
  </SequenceList>
</SequenceDefinition>
)";

struct Loaded {
    explicit Loaded(std::string document)
    {
        manager.document = std::move(document);
        sequence.SetSequenceManager(&manager);
        sequence.SetProcProvider(&provider);
        sequence.SetDebugLogger(&logger);
    }
    ESRecordingLogger logger;
    DefinitionManager manager;
    Provider provider;
    CESSequence sequence;
};

std::string changed(const char* from, const char* to)
{
    std::string text = kBase;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, std::strlen(from), to);
    return text;
}

TEST(ESSequenceLoader, ADefinitionLoadsAndWalksIntoTheSetupSequenceOfTheFamily)
{
    Loaded run(kBase);
    ASSERT_EQ(run.sequence.CreateBaseSequence(), ES_RESULT_SUCCESS);
    ASSERT_NE(run.sequence.GetCurrentScreenInfo(), nullptr);
    EXPECT_EQ(run.sequence.GetCurrentScreenInfo()->GetScreenID(), 1001);
    ASSERT_EQ(run.sequence.GetStepInfoList().size(), 2u);
    EXPECT_EQ(run.sequence.GetStepInfo(2)->GetInstanceName().Compare("Setup"), 0);
    EXPECT_EQ(run.sequence.GetScreenInfo(2001), nullptr); // setup screens wait for a device

    EXPECT_EQ(run.sequence.ExecuteScreenTransition(0), ES_RESULT_SUCCESS);
    EXPECT_EQ(run.sequence.GetCurrentScreenInfo()->GetScreenID(), 1002);
    EXPECT_EQ(run.manager.log, (std::vector<std::string>{"leave 1001", "set wired"}));

    // Not wired: through 1003, whose enter passes the event on, to the family's setup screen.
    ASSERT_EQ(run.sequence.ResetSequence(), ES_RESULT_SUCCESS);
    run.manager.wired = false;
    run.manager.log.clear();
    EXPECT_EQ(run.sequence.ExecuteScreenTransition(0), ES_RESULT_FAILED); // no setup sequence yet
    EXPECT_EQ(run.sequence.GetLastError(), ES_ERROR_INFORMATION_NOT_FOUND);
    ASSERT_EQ(run.sequence.ConnectSetupSequence("WiredLAN"), ES_RESULT_SUCCESS);
    run.manager.log.clear();
    EXPECT_EQ(run.sequence.ExecuteScreenTransition(0), ES_RESULT_SUCCESS);
    EXPECT_EQ(run.sequence.GetCurrentScreenInfo()->GetInstanceName().Compare("WiredSetup"), 0);
    EXPECT_EQ(run.manager.log, (std::vector<std::string>{"leave 1001", "leave 1003 chained"}));

    // Another family falls back to "default"; disconnecting moves the sequence off setup screens.
    ASSERT_EQ(run.sequence.ConnectSetupSequence("MultipleLAN"), ES_RESULT_SUCCESS);
    EXPECT_NE(run.sequence.GetScreenInfo(2002), nullptr);
    EXPECT_EQ(run.sequence.GetCurrentScreenInfo()->GetScreenID(), 1001);
    run.sequence.DisconnectSetupSequence();
    EXPECT_EQ(run.sequence.GetScreenInfo(2001), nullptr);
}

TEST(ESSequenceLoader, AFamilyWithoutSequenceAndWithoutDefaultFailsAndLeavesNoSetupScreens)
{
    Loaded run(changed("<SetupSequence deviceFamily=\"default\" sequenceID=\"21\"/>", ""));
    ASSERT_EQ(run.sequence.CreateBaseSequence(), ES_RESULT_SUCCESS);
    EXPECT_EQ(run.sequence.ConnectSetupSequence("MultipleLAN"), ES_RESULT_FAILED);
    EXPECT_EQ(run.sequence.GetLastError(), ES_ERROR_INFORMATION_NOT_FOUND);
    EXPECT_EQ(run.sequence.ConnectSetupSequence(nullptr), ES_RESULT_FAILED);
    EXPECT_EQ(run.sequence.GetScreenInfo(2001), nullptr);
    // A family with a sequence of its own: the last error is cleared.
    ASSERT_EQ(run.sequence.ConnectSetupSequence("WiredLAN"), ES_RESULT_SUCCESS);
    EXPECT_EQ(run.sequence.GetLastError(), ES_ERROR_NONE);
    // A setup sequence whose screen repeats a base screen fails whole: nothing half-built stays.
    Loaded clash(changed("<ScreenInfo id=\"2001\" name=\"WiredSetup\"",
                         "<ScreenInfo id=\"2003\" name=\"Extra\" relatedStepID=\"2\"/><ScreenInfo id=\"1002\" "
                         "name=\"WiredSetup\""));
    ASSERT_EQ(clash.sequence.CreateBaseSequence(), ES_RESULT_SUCCESS);
    EXPECT_EQ(clash.sequence.ConnectSetupSequence("WiredLAN"), ES_RESULT_FAILED);
    EXPECT_EQ(clash.sequence.GetLastError(), ES_ERROR_NOT_COMPLETED);
    EXPECT_EQ(clash.sequence.GetScreenInfo(2003), nullptr);
}

struct BadCase {
    const char* what;
    const char* from;
    const char* to;
    const char* message; // the start of the first error line
    const char* from2 = nullptr; // a second change, where one alone would not parse
    const char* to2 = nullptr;
};

class BadDefinition : public testing::TestWithParam<BadCase> {};

TEST_P(BadDefinition, FailsWithEighteenAndNoCurrentScreen)
{
    const BadCase& c = GetParam();
    std::string document = changed(c.from, c.to);
    if (c.from2) {
        const size_t at = document.find(c.from2);
        ASSERT_NE(at, std::string::npos);
        document.replace(at, std::strlen(c.from2), c.to2);
    }
    Loaded run(document);
    EXPECT_EQ(run.sequence.CreateBaseSequence(), ES_RESULT_FAILED) << c.what;
    EXPECT_EQ(run.sequence.GetCurrentScreenInfo(), nullptr) << c.what;
    const std::vector<std::string> errors = run.logger.errors();
    ASSERT_FALSE(errors.empty()) << c.what;
    EXPECT_EQ(errors.front().rfind(c.message, 0), 0u) << c.what << ": " << errors.front();
    EXPECT_EQ(run.sequence.ResetSequence(), ES_RESULT_FAILED) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDefinition,
    testing::Values(
        BadCase{"not XML", "<SequenceDefinition", "<<SequenceDefinition", "ESSV201"},
        BadCase{"encoding the document model refuses", "encoding=\"utf-8\"", "encoding=\"iso-8859-1\"", "ESSV201"},
        BadCase{"root name", "<SequenceDefinition xmlns", "<Definition xmlns", "ESSV203", "</SequenceDefinition>",
                "</Definition>"},
        BadCase{"namespace", "SequenceDefinition/1-0", "SequenceDefinition/2-0", "ESSV203"},
        BadCase{"missing start screen", "<StartScreen screenID=\"1001\"/>", "", "ESSV204"},
        BadCase{"plural base sequence", "<BaseSequence sequenceID=\"10\"/>",
                "<BaseSequence sequenceID=\"10\"/><BaseSequence sequenceID=\"10\"/>", "ESSV205"},
        BadCase{"empty step list", "<StepInfo id=\"1\" name=\"Preparation\"/>\n    <StepInfo id=\"2\" name=\"Setup\"/>",
                "", "ESSV204"},
        BadCase{"blank ID", "<StartScreen screenID=\"1001\"/>", "<StartScreen screenID=\"\"/>", "ESSV207"},
        BadCase{"signed ID", "<StartScreen screenID=\"1001\"/>", "<StartScreen screenID=\"+1001\"/>", "ESSV210"},
        BadCase{"ID that wraps past 32 bits", "<StartScreen screenID=\"1001\"/>",
                "<StartScreen screenID=\"99999999999\"/>", "ESSV210"},
        BadCase{"ID just past the largest", "<BaseSequence sequenceID=\"10\"/>",
                "<BaseSequence sequenceID=\"2147483648\"/>", "ESSV210"},
        BadCase{"repeated family", "deviceFamily=\"default\"", "deviceFamily=\"WiredLAN\"", "ESSV209"},
        BadCase{"repeated step", "<StepInfo id=\"2\"", "<StepInfo id=\"1\"", "ESSV209"},
        BadCase{"repeated sequence", "<Sequence id=\"21\">", "<Sequence id=\"20\">", "ESSV209"},
        BadCase{"start screen outside the base", "screenID=\"1001\"", "screenID=\"2001\"", "ESSV301"},
        BadCase{"unknown base sequence", "sequenceID=\"10\"", "sequenceID=\"11\"", "ESSV304"},
        BadCase{"repeated screen", "<ScreenInfo id=\"1002\"", "<ScreenInfo id=\"1001\"", "ESSV209"},
        BadCase{"repeated event", "<ScreenEvent id=\"0\">", "<ScreenEvent id=\"0\" name=\"Next\"/><ScreenEvent id=\"0\">", "ESSV209"},
        BadCase{"judgment type", "judgmentType=\"OR\"", "judgmentType=\"or\"", "ESSV211"},
        BadCase{"unknown condition", "<ConditionJudgmentProc name=\"IsWired\"/>",
                "<ConditionJudgmentProc name=\"IsWireless\"/>", "ESSV212"},
        BadCase{"unknown enter procedure", "<OnEnterScreenProc name=\"OnEnterAutoSkip\"/>",
                "<OnEnterScreenProc name=\"OnEnterNothing\"/>", "ESSV212"},
        BadCase{"plural enter procedures", "<OnEnterScreenProc name=\"OnEnterAutoSkip\"/>",
                "<OnEnterScreenProc name=\"OnEnterAutoSkip\"/><OnEnterScreenProc name=\"OnEnterAutoSkip\"/>", "ESSV205"},
        BadCase{"unknown transition procedure", "name=\"SetValue\"", "name=\"SetOther\"", "ESSV212"},
        BadCase{"blank procedure name", "<OnLeaveScreenProc name=\"OnLeaveRecord\"/>\n        <ScreenEventList>\n          <ScreenEvent id=\"0\" name",
                "<OnLeaveScreenProc name=\"\"/>\n        <ScreenEventList>\n          <ScreenEvent id=\"0\" name", "ESSV207"},
        BadCase{"missing next screen", "nextScreenID=\"1003\"", "nextScreenID=\"\"", "ESSV207"}));

TEST(ESSequenceLoader, WithoutManagerOrStreamTheLoadFails)
{
    CESSequence sequence;
    EXPECT_EQ(sequence.CreateBaseSequence(), ES_RESULT_FAILED);
    IESManagerIF noStream;
    sequence.SetSequenceManager(&noStream);
    EXPECT_EQ(sequence.CreateBaseSequence(), ES_RESULT_FAILED);
}

} // namespace
