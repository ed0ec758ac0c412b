// What the tests of the large-format panes share: a pane of the plug-in's own layouts opened over the
// large-format model's fixture, on the virtual clock, with a printer-status model whose request and polls
// the test scripts (a poll without script decodes what the scripted printer's queue posted), and the
// harness of the classic panes for finding wrappers and views.
#pragma once

#include "ClassicPaneTestSupport.h"

#include <calderin/CDRXV2LFPV2_PDEPanelObject.h>
#include <calderin/CDRXV2LFPV2_PrintSettingPDEViewController.h>
#include <calderin/CDRXV2LFPV2_PrintSettingPanelObject.h>

#include <chrono>
#include <deque>
#include <testing/FreshShared.h>

namespace calderin_test {

inline platform::Value largeFormatModelData()
{
    auto data = platform::PropertyList::readFile(LARGE_FORMAT_MODEL_FIXTURE);
    EXPECT_TRUE(data.hasValue());
    return data.hasValue() ? *data : platform::Value::dictionary();
}

// The large-format printer-status model of a test. Results queued in `requests` and `polls` answer the
// request and the polls, one each; with none queued the request goes to the scripted printer's queue
// and a poll decodes the reply it posted. `replies` and `condition`, when set, stand in for what the model holds.
class ScriptedLargeFormatStatus : public ScriptedPaperSettingStatus {
public:
    static inline ScriptedLargeFormatStatus* last = nullptr;

    static void install()
    {
        calderin_test::CallLog::shared().statusModels = [] { return platform::makeRef<ScriptedLargeFormatStatus>(); };
    }
    ScriptedLargeFormatStatus() { last = this; }
    ~ScriptedLargeFormatStatus() override
    {
        if (last == this)
            last = nullptr;
    }

    std::int32_t sendReplyPritnerStatusMessage() override
    {
        ++requestCount;
        if (requests.empty())
            return ScriptedPaperSettingStatus::sendReplyPritnerStatusMessage();
        const auto result = requests.front();
        requests.pop_front();
        return result;
    }
    std::int32_t sendGetPritnerStatusMessage() override
    {
        ++pollCount;
        if (polls.empty())
            return ScriptedPaperSettingStatus::sendGetPritnerStatusMessage();
        const auto result = polls.front();
        polls.pop_front();
        return result;
    }
    bool hasAnyStatusReplies() override
    {
        return replies ? *replies : ScriptedPaperSettingStatus::hasAnyStatusReplies();
    }
    std::int32_t getStatusReplyErrCondition() override
    {
        return condition ? *condition : ScriptedPaperSettingStatus::getStatusReplyErrCondition();
    }

    std::deque<std::int32_t> requests;
    std::deque<std::int32_t> polls;
    std::optional<bool> replies;
    std::optional<std::int32_t> condition;
    int requestCount = 0;
    int pollCount = 0;
};

class LargeFormatPaneTest : public ClassicPaneTest {
protected:
    static constexpr const char* printSettingPane = "NVIJ_Pane_LFPV2_PrintSetting";
    static constexpr const char* printSettingLayout = "LFPV2_PrintSetting";

    void SetUp() override
    {
        ClassicPaneTest::SetUp();
        ScriptedLargeFormatStatus::install();
    }
    void TearDown() override
    {
        system.reset();
        calderin_test::CallLog::shared().statusModels = nullptr;
        platform::testing::FreshShared<platform::ui::Application>::end();
    }

    // The pane of the identifier built from its layout over `data` (the fixture by default), its
    // controls shown once; `layout` stands in for the shipped layout. The status model is bound to the
    // scripted printer's queue. The pane object is not shown: showPanel() does that.
    void openLargeFormatPane(const char* identifier = printSettingPane, const char* name = printSettingLayout,
        platform::Value data = largeFormatModelData(), std::optional<std::string> layout = std::nullopt)
    {
        openPane(identifier, name, std::move(data), std::move(layout));
        if (status())
            printer.bind(*system);
    }
    CDRXV2LFPV2_PDEPanelObject* panel() const
    {
        return dynamic_cast<CDRXV2LFPV2_PDEPanelObject*>(system->panel(0));
    }
    CDRXV2LFPV2_PrintSettingPDEViewController* controller() const
    {
        return dynamic_cast<CDRXV2LFPV2_PrintSettingPDEViewController*>(pane->getPDEViewController());
    }
    ScriptedLargeFormatStatus* status() const { return ScriptedLargeFormatStatus::last; }
    // The dialog shows the pane: the panel object's will-show handler.
    void showPanel() { system->panel(0)->willShow(); }
    void hidePanel() { system->panel(0)->shouldHide(); }
    // One half-second tick of the status timer.
    void tick() { printer.clock->advance(std::chrono::milliseconds(500)); }

    ScriptedPrinter printer;
};

} // namespace calderin_test
