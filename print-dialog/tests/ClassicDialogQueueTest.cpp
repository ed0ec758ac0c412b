// The classic print dialog end to end: the headless print-panel host over the classic model, for a queue
// of a private scheduler whose command filter asks the simulated printer. The print-setting and colour
// panes are built from their layouts with the stand-in's captions, a media choice brings its paper source
// and a mode its quality through the link rules, a drag on the tone circle tints the preview, the
// printer's reply opens the status display, and the job carries the chosen settings.
#include "ClassicModelSupport.h"
#include "StatusQueueSupport.h"

#include <platform/core/Clock.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/ui/Application.h>
#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/Window.h>
#include <testing/FreshShared.h>

using namespace calderin_test;
using namespace std::chrono_literals;

namespace {

TEST(ClassicDialogOverAQueue, thePanesFollowTheUserTheReplyOpensTheStatusDisplayAndTheJobCarriesTheChoices)
{
    platform::testing::FreshShared<platform::ui::Application>::renew();
    // The printer tells what its two feeds hold: plain A4 in the rear tray, glossy Letter in the cassette.
    StatusQueueRig rig(readText(SUITE_SOURCE_DIR "/rigs/printer-sim/fixtures/classic-printer.json"), SUITE_SOURCE_DIR,
        STATUS_COMMAND_FILTER, STATUS_VEKP_BACKEND);
    ASSERT_TRUE(rig.ready());
    auto clock = StatusQueueRig::makeDialogClock();
    platform::Clock::install(clock);
    DriverSandbox sandbox;
    sandbox.writePlugInBundle(plugInUIResources());
    // The monochrome-photo ink as the driver's default (the dialog loads the defaults for a new printer),
    // so that the colour pane shows the tone circle.
    auto data = classicModelWithStatusTexts();
    data.get("Defaults").set("NVIJ_Ink_", "3");
    // The tone settings the ZELO preview's engine pass reads, neutral.
    for (const char* code : { "MoGm", "Mobr", "MoCo", "ShTo", "HiTo", "MxOD", "HiPS" })
        data.get("Defaults").set(std::string("NVIJ_") + code, code == std::string_view("MoGm") ? "3" : "0");
    ScopedModelData model(data);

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

    // The pane from its layout, with the stand-in's captions.
    step("show Print Settings");
    EXPECT_TRUE(shows("selected=\"Rear Tray\"")) << step("dump");
    EXPECT_TRUE(shows("selected=\"Plain Paper\""));
    EXPECT_TRUE(shows("selected=\"Standard\""));
    // The disc brings its tray and its feed; the high mode its quality.
    step("choose media 3");
    EXPECT_TRUE(shows("selected=\"Printable Disc\""));
    EXPECT_TRUE(shows("selected=\"Disc Tray\"")) << step("dump");
    EXPECT_TRUE(shows("selected=\"Front Feed\""));
    step("choose mode 2");
    EXPECT_TRUE(shows("selected=\"High\""));
    // A drag reaches a view of the pane; one without points, with a malformed point or on no view does not.
    step("drag qualityPicture 4,4 20,30 40,40");
    for (const char* bad :
        { "drag qualityPicture", "drag qualityPicture 4;4", "drag qualityPicture 4,x", "drag nothing 1,1" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(host.run(bad));
    }

    // Showing the pane asked the printer: the request at the first tick, the reply read at the next one
    // opens the display.
    EXPECT_EQ(shownStatusDisplay(), nullptr);
    clock->advance(500ms);
    ASSERT_TRUE(rig.waitForReply());
    clock->advance(500ms);
    auto* display = shownStatusDisplay();
    ASSERT_NE(display, nullptr) << "the printer's reply opens the status display";
    EXPECT_EQ(display->title(), "Printer Status");
    EXPECT_TRUE(display->worksWhenModal());
    // It lists the printer's paper as the printer reports it, in the feed sources' order, with no alert.
    auto* feeds = display->contentView()->findView<platform::ui::TableView>("statusFeeds");
    ASSERT_NE(feeds, nullptr);
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < feeds->numberOfRows(); ++row) {
        std::string line;
        for (const char* column : { "NVIJ_FdSo", "NVIJ_Size", "NVIJ_Medi" })
            line += (line.empty() ? "" : " / ") + feeds->objectValue(*feeds->columnWithIdentifier(column), row).toString();
        rows.push_back(line);
    }
    EXPECT_EQ(rows, (std::vector<std::string> { "Rear Feed / A4 / Plain Paper", "Front Feed / Letter / Glossy Photo Paper" }));
    EXPECT_EQ(display->contentView()->findView<platform::ui::TextField>("alertMessage0")->stringValue(), "");

    // The colour pane from its layout, in the monochrome-photo ink: a drag on the tone circle towards
    // its red end tints the ZELO preview.
    step("show Colour");
    EXPECT_TRUE(shows("selected=\"InSw.1\"")) << step("dump");
    EXPECT_TRUE(shows("MenuItem=\"Vivid\"")) << "the intents' captions";
    auto previewPixel = [&] {
        auto* preview = host.window().findView("zeloPreview");
        EXPECT_NE(preview, nullptr);
        auto rep = preview->bitmapImageRepForCachingDisplay();
        preview->cacheDisplay(rep);
        return rep->colorAt(10, 20);
    };
    const auto grey = previewPixel();
    step("drag circle 75,75 140,75 160,75");
    EXPECT_TRUE(shows("#circleX tag=601 frame=(275, 420, 50, 22) text=\"75\"")) << step("dump");
    const auto tinted = previewPixel();
    EXPECT_GT(tinted.red, tinted.green + 0.05) << "the grey patch shows reddish";
    EXPECT_NE(tinted, grey);
    // Back on the print-setting pane, its choices are still there.
    step("show Print Settings");
    EXPECT_TRUE(shows("selected=\"Printable Disc\"")) << step("dump");
    EXPECT_TRUE(shows("selected=\"High\""));

    // The dialog's summary says what the panes chose.
    const auto summary = step("summary");
    EXPECT_NE(summary.find("Print Settings: "), std::string::npos) << summary;
    EXPECT_NE(summary.find("Printable Disc"), std::string::npos) << summary;
    step("show Summary");
    EXPECT_NE(step("dump").find("summaryLines"), std::string::npos);
    step("show Print Settings");
    EXPECT_TRUE(shows("selected=\"Printable Disc\"")) << "the summary keeps the choices";

    // The job carries the choices among the driver options, with the dialog's own fields.
    step("copies 2");
    step("job-name Disc job");
    auto attributes = rig.printPage(host);
    ASSERT_FALSE(attributes.empty());
    EXPECT_EQ(attributes["NVIJ_Medi"], "5");
    EXPECT_EQ(attributes["NVIJ_PSrc"], "7");
    EXPECT_EQ(attributes["NVIJ_Mode"], "3") << "the mode popup's third entry";
    EXPECT_EQ(attributes["NVIJ_Qual"], "3");
    EXPECT_EQ(attributes["NVIJ_Ink_"], "3");
    EXPECT_EQ(attributes["NVIJ_CirX"], "75");
    EXPECT_EQ(attributes["NVIJ_CirY"], "0");
    EXPECT_EQ(attributes["copies"], "2");
    EXPECT_EQ(attributes["job-name"], "Disc job");
    platform::Clock::install(nullptr);
}

} // namespace
