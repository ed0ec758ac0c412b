// The large-format print dialog end to end: the headless print-panel host over the large-format model, for
// a queue of a private scheduler (over the large-format model's PPD) whose command filter asks the
// simulated large-format printer, whose roll is 6 mm narrower than the 24 inches the settings say. The
// panes are built from their layouts, the first status cycle finds the roll off and opens the alert
// dialog, Apply writes the width the printer's roll holds, and the job carries it with the chosen purpose.
#include "LargeFormatPaneTestSupport.h"
#include "StatusQueueSupport.h"

#include <calderin/CDRXV2LFPV2_PrintSettingPDEViewController.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>

#include <platform/core/Clock.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Application.h>
#include <platform/ui/Button.h>
#include <platform/ui/TextField.h>
#include <platform/ui/ShownLayoutCheck.h>
#include <platform/ui/Window.h>

#include <filesystem>
#include <testing/FreshShared.h>

using namespace calderin_test;
using namespace std::chrono_literals;

namespace {

// The print-setting pane's status model, reached from the pane the host shows.
CDRXV2PrinterStatusDataManager* statusOfShownPane(platform::print::PrintPanelHost& host)
{
    auto* view = dynamic_cast<CDRXV2PDEView*>(host.window().findView("pane"));
    auto* controller
        = view ? dynamic_cast<CDRXV2LFPV2_PrintSettingPDEViewController*>(view->getPDEViewController()) : nullptr;
    return controller ? controller->getPrinterStatusDataManager() : nullptr;
}

// Clicks `closer` in the modal dialog once its session runs, after `inside` has seen the dialog. The step
// is posted to the main loop, which the modal session spins; a dialog without that button is ended.
struct ModalStep {
    void whenTheDialogRuns(std::string closer, std::function<void(platform::ui::Window&)> inside)
    {
        attempts = 0;
        step = [this, closer = std::move(closer), inside = std::move(inside)] {
            auto* window = platform::ui::Application::shared().modalWindow();
            if (!window) {
                // The dialog opens later in the poll: look again at the next turn of the loop.
                if (++attempts < 100)
                    platform::RunLoop::main().post([this] { step(); });
                return;
            }
            inside(*window);
            if (auto* button = window->findView<platform::ui::Button>(closer))
                button->performClick();
            else
                platform::ui::Application::shared().abortModal();
        };
        platform::RunLoop::main().post([this] { step(); });
    }

    std::function<void()> step;
    int attempts = 0;
};

TEST(LargeFormatDialogOverAQueue, thePanesComeFromTheirLayoutsTheRollOffOpensTheAlertApplyWritesItAndTheJobCarriesIt)
{
    platform::testing::FreshShared<platform::ui::Application>::renew();
    StatusQueueRig rig(readText(SUITE_SOURCE_DIR "/rigs/printer-sim/fixtures/large-format-printer.json"),
        SUITE_SOURCE_DIR, STATUS_COMMAND_FILTER, STATUS_VEKP_BACKEND,
        "platform/print/tests/data/large-format.ppd");
    ASSERT_TRUE(rig.ready());
    auto clock = StatusQueueRig::makeDialogClock();
    platform::Clock::install(clock);
    DriverSandbox sandbox;
    sandbox.writePlugInBundle(plugInUIResources());
    const auto table
        = sandbox.host(std::string(driverBasePath) + "/CmdData/LX3600Cmd.bundle/Contents/Resources/LFP.cmd");
    std::filesystem::create_directories(table.parent_path());
    std::filesystem::copy_file(SUITE_SOURCE_DIR "/print-dialog/tests/data/large-format-LFP.cmd", table);
    ScopedModelData model(largeFormatModelData());

    auto opened = platform::print::PrintPanelHost::open(
        { StatusQueueRig::queueName, std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& host = **opened;
    auto step = [&](const std::string& line) {
        auto output = host.run(line);
        EXPECT_TRUE(output) << line << ": " << (output ? "" : output.error().describe());
        return output ? *output : std::string();
    };
    auto shows = [&](const char* text) { return step("dump").find(text) != std::string::npos; };

    // The three panes, each from its layout, with the model's captions.
    EXPECT_EQ(host.paneNames(), (std::vector<std::string> { "Print Settings", "Page Layout", "Additional Settings" }));
    step("show Page Layout");
    EXPECT_TRUE(shows("CDRXV2LFPV2_PageLayoutOptionView #pane")) << step("dump");
    EXPECT_TRUE(shows("#percentage tag=107"));
    step("show Additional Settings");
    EXPECT_TRUE(shows("CDRXV2LFPV2_ExtensionSettingView #pane")) << step("dump");
    step("show Print Settings");
    EXPECT_TRUE(shows("CDRXV2LFPV2_PrintSettingView #pane")) << step("dump");
    EXPECT_TRUE(shows("#rollWidth tag=3")) << step("dump");
    EXPECT_TRUE(shows("selected=\"24 in\\t(610 mm)\"")) << step("dump");

    // Showing the pane asked the printer: the request at the first tick, the reply read at the next one
    // opens the alert dialog with the roll's row; Apply closes it.
    clock->advance(500ms);
    ASSERT_TRUE(rig.waitForReply());
    std::vector<std::string> rows;
    ModalStep modal;
    std::vector<std::string> problems;
    modal.whenTheDialogRuns("printerStatusApply", [&](platform::ui::Window& dialog) {
        problems = platform::ui::shownLayoutProblems(dialog);
        for (int i = 0; i < 4; ++i)
            if (auto* message = dialog.findView<platform::ui::TextField>("printerStatusAlertMessage" + std::to_string(i));
                message && !message->stringValue().empty())
                rows.push_back(message->stringValue());
    });
    clock->advance(500ms);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(rows, (std::vector<std::string> { "The roll width differs from the printer's roll." }));
    EXPECT_EQ(problems, std::vector<std::string> {}) << "the alert dialog as a person sees it";
    EXPECT_EQ(platform::ui::Application::shared().modalWindow(), nullptr);
    auto* status = statusOfShownPane(host);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->hasAnyStatusReplies());
    EXPECT_EQ(status->getStatusReplyRollPaperWidthDot(), 8554);
    EXPECT_TRUE(status->isWarningByMismatchRollPaperWidth()) << "603.5 mm is 6 mm off 24 inches";
    std::int64_t applicable = -1;
    ASSERT_EQ(status->getApplicableRollPaperWidth(applicable), kDRXNoErr);
    EXPECT_EQ(applicable, 4) << "the widest roll width the printer's roll holds: A1";
    // The printer's paper-setting entry, converted by the driver, serves the roll source with the plain
    // paper the settings chose.
    auto* paperSettings = dynamic_cast<CDRXV2LFPPaperSettingInfoPrinterStatusDataManager*>(status);
    ASSERT_NE(paperSettings, nullptr);
    std::int64_t media = -1, userMedia = 0;
    ASSERT_EQ(paperSettings->getStatusReplyPaperSettingDataMediaWithPaperPath(11, kDRXInvalidDataValue, media, userMedia),
        kDRXNoErr);
    EXPECT_EQ(media, 0);
    EXPECT_EQ(userMedia, kDRXInvalidDataValue);
    // Apply wrote that width.
    EXPECT_TRUE(shows("selected=\"A1\\t(594 mm)\"")) << step("dump");

    // The purpose for line drawings, from the purpose list; the popup ticks it inside its group.
    step("choose purposeTable 4");
    EXPECT_TRUE(shows("MenuItem=\"Line Drawing\" tag=107 state=on")) << step("dump");

    step("copies 2");
    step("job-name Roll job");
    auto attributes = rig.printPage(host);
    ASSERT_FALSE(attributes.empty());
    EXPECT_EQ(attributes["NVIJ_RoWd"], "4");
    EXPECT_EQ(attributes["NVIJ_Manu"], "107");
    EXPECT_EQ(attributes["copies"], "2");
    EXPECT_EQ(attributes["job-name"], "Roll job");
    platform::Clock::install(nullptr);
}

} // namespace
