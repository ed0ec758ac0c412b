// The print-panel host's dialog on a display of the test's own: the plug-in's panes in the dialog's
// window as the kit has them, a pane chosen and the copies typed through GTK, and Print clicked through
// GTK making the job on a queue of a private scheduler; and the classic model's dialog over a queue whose
// simulated printer reports its paper, with its status display and its summary on the screen.
#include "ClassicModelSupport.h"
#include "PaneTestClasses.h"
#include "StatusQueueSupport.h"
#include "WindowedTest.h"

#include <calderin/CDRXV2PrinterStatusDisplayDialogView.h>

#include <platform/ui/Application.h>

#include <chrono>

#include <testing/PrivateCupsServer.h>

#include <platform/print/PrintPanelDialog.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/ui/View.h>
#include <platform/ui/ViewTreeDump.h>
#include <platform/ui/ShownLayoutCheck.h>
#include <platform/ui/Window.h>

#include <gtk/gtk.h>

using namespace calderin_test;

namespace {

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new platform::ui::gtk::test::WindowedEnvironment);

// Two small panes of the machine's resources, as the plug-in finds them by their layout names.
constexpr const char* printSettingsPane = R"(<layout>
  <TestPaneView identifier="pane" frame="0 0 420 180">
    <TextField identifier="qualityLabel" editable="false" stringValue="Quality:" frame="10 140 90 20"/>
    <PopUpButton identifier="quality" frame="110 136 200 26"/>
    <Button identifier="borderless" title="Borderless printing" buttonType="checkBox" frame="10 100 220 20"/>
    <Box identifier="paper" title="Paper" frame="10 10 400 80">
      <TextField identifier="note" editable="false" stringValue="Plain paper, A4" frame="10 20 200 20"/>
    </Box>
  </TestPaneView>
</layout>)";
constexpr const char* colourPane = R"(<layout>
  <TestPaneView identifier="pane" frame="0 0 420 180">
    <Button identifier="greyscale" title="Greyscale printing" buttonType="checkBox" frame="10 140 220 20"/>
    <Slider identifier="brightness" frame="10 100 300 24"/>
  </TestPaneView>
</layout>)";

// The window is drawn as the kit has it, and its screenshot is kept.
void expectShownAsTheKit(platform::ui::Window& window, const std::string& name)
{
    ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(window));
    auto shown = platform::ui::Backend::current()->shownOutline(window);
    ASSERT_TRUE(shown) << shown.error().describe();
    EXPECT_EQ(*shown, platform::ui::outlineViewTree(window));
    EXPECT_TRUE(platform::ui::gtk::test::keepScreenshot(window, name));
}

TEST(PrintPanelDialogWindowed, ThePanesShowAsTheKitHasThemAndPrintGoesThroughGtk)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    const std::string ppd = SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd";
    ASSERT_TRUE(server.addQueue("Desk_7", "Desk printer", "Room 12", ppd));
    ASSERT_TRUE(server.addQueue("Hall_9", "Hall printer", "Hall", ppd));
    ASSERT_TRUE(server.pause("Desk_7")) << "the job stays to be found";
    DriverSandbox sandbox;
    registerPaneTestClasses();
    sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", printSettingsPane }, { "ColorManagement_C208.layout", colourPane } });
    ScopedModelData model(standardModelData());
    const auto page = sandbox.host("/private/tmp/page.txt");
    writeFile(page, "one page of text\n");

    auto opened = platform::print::PrintPanelHost::open({ "Desk_7", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& host = **opened;
    auto queues = platform::print::PrintPanelDialog::serverQueues();
    EXPECT_EQ(queues, (std::vector<std::string> { "Desk_7", "Hall_9" }));
    platform::print::PrintPanelDialog dialog(host, queues, "Desk_7", page);
    auto& window = host.window();
    expectShownAsTheKit(window, "PrintPanel");

    // The other pane, chosen in GTK's own list.
    auto* area = window.findView("paneArea");
    ASSERT_TRUE(area && area->subviews().size() == 1) << platform::ui::dumpViewTree(window);
    auto first = area->subviews().front();
    auto* panes = static_cast<GtkWidget*>(platform::ui::gtk::shownWidget(window, "pane"));
    ASSERT_TRUE(panes && GTK_IS_DROP_DOWN(panes));
    gtk_drop_down_set_selected(GTK_DROP_DOWN(panes), 1);
    platform::RunLoop::main().runUntilIdle();
    ASSERT_EQ(area->subviews().size(), 1u);
    EXPECT_NE(area->subviews().front(), first) << "the Colour pane took the place of the first";
    expectShownAsTheKit(window, "PrintPanel-Colour");

    // Copies typed into GTK's entry, then Print clicked through GTK.
    auto* copies = static_cast<GtkWidget*>(platform::ui::gtk::shownWidget(window, "copies"));
    ASSERT_TRUE(copies && GTK_IS_EDITABLE(copies));
    gtk_editable_set_text(GTK_EDITABLE(copies), "2");
    platform::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(platform::ui::gtk::activateShownView(window, "print"));
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return dialog.outcome().has_value(); }, platform::ui::gtk::test::screenWait));
    EXPECT_EQ(dialog.outcome(), platform::print::PrintPanelDialog::Outcome::Printed) << platform::ui::dumpViewTree(*window.findView("status"));
    EXPECT_EQ(host.printSettings().get("com.apple.print.PrintSettings.PMCopies").toInteger(), 2);
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Desk_7", 0, CUPS_WHICHJOBS_ACTIVE);
    bool found = false;
    for (int index = 0; index < count; ++index)
        found = found || jobs[index].id == dialog.job();
    cupsFreeJobs(count, jobs);
    EXPECT_TRUE(found) << "job " << dialog.job() << " is not on the queue";
}

TEST(PrintPanelDialogWindowed, TheClassicStatusDisplayAndTheSummaryShowThePrintersPaperAndTheChoices)
{
    StatusQueueRig rig(readText(SUITE_SOURCE_DIR "/rigs/printer-sim/fixtures/classic-printer.json"), SUITE_SOURCE_DIR,
        STATUS_COMMAND_FILTER, STATUS_VEKP_BACKEND);
    ASSERT_TRUE(rig.ready());
    DriverSandbox sandbox;
    sandbox.writePlugInBundle(plugInUIResources());
    ScopedModelData model(classicModelData());
    auto opened = platform::print::PrintPanelHost::open(
        { StatusQueueRig::queueName, std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& host = **opened;
    platform::print::PrintPanelDialog dialog(host, { StatusQueueRig::queueName }, StatusQueueRig::queueName, {});
    auto& window = host.window();
    // Showing the print-setting pane asks the printer; its reply opens the status display.
    auto shownDisplay = [] () -> platform::ui::Window* {
        for (const auto& shown : platform::ui::Application::shared().windows())
            if (shown->isVisible() && dynamic_cast<CDRXV2PrinterStatusDisplayDialogView*>(shown->contentView().get()))
                return shown.get();
        return nullptr;
    };
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return shownDisplay() != nullptr; }, std::chrono::minutes(2)));
    auto* display = shownDisplay();
    ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(*display));
    EXPECT_TRUE(platform::ui::gtk::test::keepScreenshot(*display, "ClassicStatusDisplay"));
    EXPECT_EQ(platform::ui::shownLayoutProblems(*display), std::vector<std::string> {}) << "the status display as a person sees it";
    expectShownAsTheKit(window, "ClassicPrintSettings");

    ASSERT_TRUE(host.run("choose media 2")) << "glossy photo paper";
    ASSERT_TRUE(host.show(platform::print::PrintPanelHost::summaryPaneName));
    platform::RunLoop::main().runUntilIdle();
    ASSERT_NE(window.findView("summaryLines"), nullptr);
    expectShownAsTheKit(window, "ClassicSummary");
}

} // namespace
