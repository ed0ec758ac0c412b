// Every pane of every model, and each dialog a pane opens, in the print dialog's window on a display of
// the test's own, as a person sees it: the screenshot is kept, what the back end drew is what the kit
// has, the window passes the check of a shown layout, and the drawn outline (each control's place and
// text) is the reviewed one in tests/data/screens, so a control that moves, vanishes or loses its caption
// fails. The suite's update switch (<testing/RecordedOutput.h>) writes the outlines afresh for review.
#include "ClassicModelSupport.h"
#include "OfficePrinterDialogs.h"
#include "PaneLayoutRules.h"
#include "PointerClick.h"
#include "WindowedTest.h"

#include <testing/PrivateCupsServer.h>

#include <calderin/CDRXV2PDEDialogViewController.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <testing/RecordedOutput.h>

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/print/PrintPanelDialog.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/ui/Application.h>
#include <platform/ui/ShownLayoutCheck.h>
#include <platform/ui/TextField.h>
#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Button.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

using namespace calderin_test;

namespace {

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new platform::ui::gtk::test::WindowedEnvironment);

std::filesystem::path referenceOf(const std::string& name)
{
    return std::filesystem::path(SUITE_SOURCE_DIR) / "print-dialog/tests/data/screens" / (name + ".outline");
}

struct ScreenRow {
    // The screenshot's and the outline's name.
    const char* name;
    const char* fixture;
    const char* pane;
    // What a person clicks before looking (a folding disclosure).
    std::vector<const char*> clicks = {};
    // A matrix cell a person chooses before looking (its matrix and the cell's index).
    std::pair<const char*, std::size_t> cell = { nullptr, 0 };
    // The control that opens the dialog looked at, in place of the pane: a button, or a popup with the
    // choice that opens it.
    const char* dialog = nullptr;
    const char* dialogChoice = nullptr;
    // The operating-system version the plug-in reads, where it changes what shows.
    const char* osVersion = nullptr;
    // The paper source a person chooses on Print Settings before turning to the pane, by its caption.
    const char* paperSource = nullptr;
    // A popup of the pane and the choice a person makes on it before looking, by its caption.
    std::pair<const char*, const char*> choice = { nullptr, nullptr };
};

const ScreenRow screens[] = {
    { "Classic-PrintSettings", "classic-model.plist", "Print Settings" },
    { "Classic-PrintSettings-Advanced", "classic-model.plist", "Print Settings", { "advanced" } },
    // The high mode's quality levels beside the black-and-white box, each allowed.
    { "Classic-PrintSettings-High", "classic-model.plist", "Print Settings", {}, {}, nullptr, nullptr, nullptr, nullptr, { "mode", "High" } },
    { "Classic-Colour", "classic-model.plist", "Colour" },
    { "Classic-Colour-Advanced", "classic-model.plist", "Colour", { "disclosure" } },
    { "Classic-OutputTray", "classic-model.plist", "Output Tray" },
    { "Classic-TwoSided", "classic-model.plist", "Two-sided Printing" },
    { "Classic-TwoSided-On", "classic-model.plist", "Two-sided Printing", { "doubleSided" } },
    { "Classic-TwoSided-Advanced", "classic-model.plist", "Two-sided Printing", { "doubleSided", "doubleSidedAdvanced" } },
    { "FY07-PrintSettings", "fy07-model.plist", "Print Settings" },
    { "SmallPrint-PrintSettings", "small-print-model.plist", "Print Settings" },
    // A source where borderless printing expands by itself shows the expansion.
    { "SmallPrint-PrintSettings-Cassette", "small-print-model.plist", "Print Settings", {}, {}, nullptr, nullptr, nullptr, "Cassette" },
    { "LargeFormat-PrintSettings", "large-format-model.plist", "Print Settings" },
    { "LargeFormat-PageLayout", "large-format-model.plist", "Page Layout" },
    { "LargeFormat-AdditionalSettings", "large-format-model.plist", "Additional Settings" },
    // A roll is fed without a choice of feed: the paper feed leaves with its caption.
    { "ClassicRoll-PrintSettings-Roll", "classic-roll-model.plist", "Print Settings", {}, {}, nullptr, nullptr, nullptr, "Roll Paper" },
    { "ClassicRoll-RollPaper", "classic-roll-model.plist", "Roll Paper" },
    { "ClassicRoll-RollPaper-Roll", "classic-roll-model.plist", "Roll Paper", {}, {}, nullptr, nullptr, nullptr, "Roll Paper" },
    { "ClassicRoll-RollPaper-ManualRoll", "classic-roll-model.plist", "Roll Paper", {}, {}, nullptr, nullptr, nullptr, "Roll Paper (Manual)" },
    { "ClassicRoll-RollPaper-Banner", "classic-roll-model.plist", "Roll Paper", {}, {}, nullptr, nullptr, nullptr, "Roll Paper (Banner)" },
    { "ClassicRoll-PageLayout-Roll", "classic-roll-model.plist", "Page Layout", {}, {}, nullptr, nullptr, nullptr, "Roll Paper" },
    { "ClassicRoll-PaperConfiguration", "classic-roll-model.plist", "Paper Configuration" },
    { "ClassicRoll-PageLayout", "classic-roll-model.plist", "Page Layout" },
    { "ClassicRoll-Expansion", "classic-roll-model.plist", "Expansion" },
    { "ClassicRoll-Extensions", "classic-roll-model.plist", "Extensions" },
    // Each alert showing, beside the controls it shares rows with.
    { "Alerts-SmallPrint-PrintSettings", "classic-alerts-model.plist", "Print Settings", {}, {}, nullptr, nullptr, nullptr, "Cassette" },
    { "Alerts-TwoSided-Advanced", "classic-alerts-model.plist", "Two-sided Printing", { "doubleSided", "doubleSidedAdvanced" } },
    { "Alerts-RollPaper-Roll", "classic-alerts-model.plist", "Roll Paper", {}, {}, nullptr, nullptr, nullptr, "Roll Paper" },
    { "Alerts-Extensions", "classic-alerts-model.plist", "Extensions" },
    { "SmallPrint-Colour", "small-print-model.plist", "Colour" },
    { "LargeFormat-PrintSettings-Advanced", "large-format-model.plist", "Print Settings", {}, { "mode", 1 } },
    { "LargeFormat-PrintSettings-Advanced-Monochrome", "large-format-monochrome-model.plist", "Print Settings", {}, { "mode", 1 } },
    { "LargeFormat-ColourOptionsDialog", "large-format-model.plist", "Print Settings", {}, { "mode", 1 }, "colorOptions" },
    // The colour-space box shows only before 10.6.
    { "LargeFormat-ColourOptionsDialog-ColourSpace", "large-format-model.plist", "Print Settings", {}, { "mode", 1 }, "colorOptions", nullptr, "10.5.8" },
    { "LargeFormat-PurposeDetailsDialog", "large-format-model.plist", "Print Settings", {}, {}, "purposeDetails" },
    { "LargeFormat-OutputSizeDialog", "large-format-model.plist", "Print Settings", {}, {}, "outputSize", "Specify Size..." },
    { "LargeFormat-PageLayout-ExpansionDialog", "large-format-model.plist", "Page Layout", {}, {}, "expansionOpen" },
    { "LargeFormat-MultiInkDialog", "large-format-model.plist", "Additional Settings", {}, {}, "multiInkOpen" },
    { "LargeFormatHdd-HardDiskDialog", "large-format-hdd-model.plist", "Additional Settings", {}, {}, "hardDiskOpen" },
};

// A pane that reads the printer's status is looked at once the read has ended: a fast build otherwise
// keeps the picture of the read still under way. Every pane that reads shows its spinner while the read
// runs (beside it the large-format status button reads Stop, the classic one is disabled), and a pane
// turned to before an earlier pane's read has ended starts a read of its own.
bool waitUntilStatusReadEnded(platform::ui::Window& window)
{
    auto spinnerShown = [](auto& self, const platform::ui::View& view) -> bool {
        if (view.isHidden())
            return false;
        if (dynamic_cast<const platform::ui::ProgressIndicator*>(&view))
            return true;
        return std::any_of(view.subviews().begin(), view.subviews().end(),
            [&](const auto& subview) { return self(self, *subview); });
    };
    return platform::RunLoop::main().runUntil(
        [&] { return !spinnerShown(spinnerShown, *window.contentView()); }, std::chrono::seconds(60));
}

// The window's picture is kept, it shows what the kit has, it passes the check of a shown layout, and
// its outline is the reviewed one (written afresh when asked).
void expectShownAsReviewed(platform::ui::Window& window, const std::string& name)
{
    ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(window));
    EXPECT_TRUE(platform::ui::gtk::test::keepScreenshot(window, name));
    auto shown = platform::ui::Backend::current()->shownOutline(window);
    ASSERT_TRUE(shown) << shown.error().describe();
    EXPECT_EQ(*shown, platform::ui::outlineViewTree(window)) << "the screen shows what the kit has";
    EXPECT_EQ(platform::ui::shownLayoutProblems(window, paneLayoutRules()), std::vector<std::string> {});

    const auto reference = referenceOf(name);
    EXPECT_EQ(*shown, platform::testing::recordedOutput(reference, *shown)) << "the reviewed outline is " << reference;
}

// The dialog the control opens (a button clicked, or the popup's choice chosen), looked at in its modal
// session, which then ends.
void expectDialogShownAsReviewed(platform::ui::Window& window, const char* opener, const char* choice, const std::string& name)
{
    bool seen = lookAtModalDialog(
        [&] {
            if (choice) {
                auto chosen = chooseItemTitled(window, opener, choice);
                ASSERT_TRUE(chosen) << chosen.error().describe();
            } else {
                ASSERT_TRUE(platform::ui::UserEvents::click(window, opener)) << opener;
            }
        },
        [&](platform::ui::Window& dialog) {
            EXPECT_NE(dialog.title(), "") << "a dialog opens with its title";
            expectShownAsReviewed(dialog, name);
        });
    EXPECT_TRUE(seen) << opener << " opened no dialog";
}

TEST(PanesOnScreen, EveryPaneOfEveryModelIsDrawnLaidOutForAPersonAndAsReviewed)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(server.addQueue("Office_Printer", "Office printer", "Room 12", SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd"));
    DriverSandbox sandbox;
    sandbox.writePlugInBundle(plugInUIResources());

    for (const auto& row : screens) {
        SCOPED_TRACE(row.name);
        ScopedFixtureFile fixture(row.fixture);
        std::optional<ScopedOSVersion> version;
        if (row.osVersion)
            version.emplace(row.osVersion);
        auto opened = platform::print::PrintPanelDialog::open(
            { "Office_Printer", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" }, { "Office_Printer" }, {});
        ASSERT_TRUE(opened) << opened.error().describe();
        auto& dialog = **opened;
        auto& host = dialog.host();
        auto& window = host.window();
        // Chosen in the dialog's pane popup, as a person chooses it.
        auto names = host.paneNames();
        auto paneAt = [&](const char* pane) {
            auto at = std::find(names.begin(), names.end(), std::string(pane));
            EXPECT_NE(at, names.end()) << ::testing::PrintToString(names);
            return std::size_t(at - names.begin());
        };
        if (row.paperSource) {
            ASSERT_TRUE(platform::ui::UserEvents::select(window, "pane", paneAt("Print Settings")));
            auto chosen = chooseItemTitled(window, "paperSource", row.paperSource);
            ASSERT_TRUE(chosen) << chosen.error().describe();
        }
        ASSERT_TRUE(platform::ui::UserEvents::select(window, "pane", paneAt(row.pane)));
        if (row.choice.first) {
            auto chosen = chooseItemTitled(window, row.choice.first, row.choice.second);
            ASSERT_TRUE(chosen) << chosen.error().describe();
        }
        for (const char* name : row.clicks)
            ASSERT_TRUE(platform::ui::UserEvents::click(window, name)) << name;
        if (row.cell.first) {
            auto* matrix = window.findView<platform::ui::Matrix>(row.cell.first);
            ASSERT_NE(matrix, nullptr) << row.cell.first;
            ASSERT_TRUE(matrix->clickCellAt(0, row.cell.second));
        }
        platform::RunLoop::main().runUntilIdle();
        ASSERT_TRUE(waitUntilStatusReadEnded(window)) << "the status read never ended";
        if (row.dialog)
            expectDialogShownAsReviewed(window, row.dialog, row.dialogChoice, row.name);
        else
            expectShownAsReviewed(window, row.name);
    }
}

} // namespace

namespace {

TEST(PanesOnScreen, APersonsDragOnTheToneCircleMovesItsPointAndTintsThePreview)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(server.addQueue("Office_Printer", "Office printer", "Room 12", SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd"));
    DriverSandbox sandbox;
    sandbox.writePlugInBundle(plugInUIResources());
    // The monochrome-photo ink, whose colour pane shows the tone circle, with neutral tone settings.
    auto data = classicModelData();
    data.get("Defaults").set("NVIJ_Ink_", "3");
    for (const char* code : { "MoGm", "Mobr", "MoCo", "ShTo", "HiTo", "MxOD", "HiPS" })
        data.get("Defaults").set(std::string("NVIJ_") + code, code == std::string_view("MoGm") ? "3" : "0");
    ScopedModelData model(data);
    auto opened = platform::print::PrintPanelDialog::open(
        { "Office_Printer", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" }, { "Office_Printer" }, {});
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& dialog = **opened;
    auto& host = dialog.host();
    auto& window = host.window();
    auto names = host.paneNames();
    auto at = std::find(names.begin(), names.end(), std::string("Colour"));
    ASSERT_NE(at, names.end());
    ASSERT_TRUE(platform::ui::UserEvents::select(window, "pane", std::size_t(at - names.begin())));
    ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(window));
    // The printer's reply to the status read that the dialog began opens the status display; a window
    // manager centres it over the dialog, on the tone circle. A person closes it before dragging, and
    // drags once nothing lies over the circle on the screen, a manager's frame included.
    auto& loop = platform::RunLoop::main();
    using platform::ui::gtk::test::screenWait;
    ASSERT_TRUE(loop.runUntil([] { return shownStatusDisplay() != nullptr; }, screenWait)) << "the printer's status never came";
    auto* display = shownStatusDisplay();
    ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(*display));
    ASSERT_TRUE(loop.runUntil([&] { return platform::ui::gtk::test::viewIsUncovered(*display, "statusOK"); }, screenWait));
    ASSERT_TRUE(platform::ui::gtk::test::clickPointerOnView(*display, "statusOK"));
    ASSERT_TRUE(loop.runUntil([&] { return !display->isVisible(); }, screenWait)) << "OK left the status display open";
    ASSERT_TRUE(loop.runUntil([&] { return platform::ui::gtk::test::viewIsUncovered(window, "circle"); }, screenWait))
        << "the tone circle stays covered on the screen";

    auto previewPixel = [&] {
        auto* preview = window.findView("zeloPreview");
        EXPECT_NE(preview, nullptr);
        auto rep = preview->bitmapImageRepForCachingDisplay();
        preview->cacheDisplay(rep);
        return rep->colorAt(10, 20);
    };
    auto* x = window.findView<platform::ui::TextField>("circleX");
    ASSERT_NE(x, nullptr);
    const auto grey = previewPixel();
    // Through the X server, towards the circle's red end and past its edge.
    ASSERT_TRUE(platform::ui::gtk::test::dragPointerOnView(window, "circle", { { 75, 75 }, { 140, 75 }, { 160, 75 } }));
    ASSERT_TRUE(loop.runUntil([&] { return x->stringValue() == "75"; }, screenWait))
        << "the X coordinate reads " << x->stringValue();
    const auto tinted = previewPixel();
    EXPECT_GT(tinted.red, tinted.green + 0.05) << "the grey patch shows reddish";
    EXPECT_NE(tinted, grey);
    EXPECT_TRUE(platform::ui::gtk::test::keepScreenshot(window, "Classic-Colour-ToneCircleDragged"));
}

} // namespace

namespace {

TEST(PanesOnScreen, APersonsClickOnTheDisclosureOpensTheGreyscaleAreaAndTheWindowGrows)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(server.addQueue("Office_Printer", "Office printer", "Room 12", SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd"));
    DriverSandbox sandbox;
    sandbox.writePlugInBundle(plugInUIResources());
    ScopedModelData model(classicModelData());
    auto opened = platform::print::PrintPanelDialog::open(
        { "Office_Printer", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" }, { "Office_Printer" }, {});
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& dialog = **opened;
    auto& host = dialog.host();
    auto& window = host.window();
    ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(window));
    auto* area = window.findView("grayscale");
    ASSERT_TRUE(area && area->isHidden()) << "folded as opened";
    const double folded = window.frame().height;

    ASSERT_TRUE(platform::ui::gtk::test::clickPointerOnView(window, "advanced"));
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !area->isHidden(); }, platform::ui::gtk::test::screenWait));
    EXPECT_EQ(window.frame().height, folded + 110) << "the area's height more";
    ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(window));
    auto shown = platform::ui::Backend::current()->shownOutline(window);
    ASSERT_TRUE(shown) << shown.error().describe();
    EXPECT_EQ(*shown, platform::ui::outlineViewTree(window));
    EXPECT_EQ(platform::ui::shownLayoutProblems(window, paneLayoutRules()), std::vector<std::string> {});
    EXPECT_TRUE(platform::ui::gtk::test::keepScreenshot(window, "Classic-PrintSettings-OpenedByAClick"));
}

} // namespace

namespace {

// Without a window manager: over the print dialog a pane's dialog, and over that dialog its alert, open
// centred above their window and transient for it, as the X server has them. While one waits, the window
// under it takes no click; once it has ended, that window takes a person's click again.
TEST(PanesOnScreen, APanesDialogAndItsAlertOpenCentredAboveTheirWindowsWhichTakeClicksAgainAfter)
{
    using namespace platform::ui::gtk::test;
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(server.addQueue("Office_Printer", "Office printer", "Room 12", SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd"));
    DriverSandbox sandbox;
    sandbox.writePlugInBundle(plugInUIResources());
    ScopedFixtureFile fixture("large-format-model.plist");
    auto opened = platform::print::PrintPanelDialog::open(
        { "Office_Printer", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" }, { "Office_Printer" }, {});
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& dialog = **opened;
    auto& host = dialog.host();
    auto& window = host.window();
    // The advanced settings, whose colour settings open the dialog.
    auto* mode = window.findView<platform::ui::Matrix>("mode");
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(mode->clickCellAt(0, 1));
    platform::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(waitUntilStatusReadEnded(window)) << "the status read never ended";
    ASSERT_TRUE(waitUntilShown(window));
    auto printDialog = screenPlacement(window);
    ASSERT_TRUE(printDialog);
    auto* preview = window.findView<platform::ui::Button>("preview");
    ASSERT_NE(preview, nullptr);
    const auto previewBefore = preview->state();

    bool looked = false;
    platform::RunLoop::main().post([&] {
        auto* options = platform::ui::Application::shared().modalWindow();
        if (!options) {
            ADD_FAILURE() << "the colour settings opened no dialog";
            return;
        }
        looked = true;
        EXPECT_TRUE(waitUntilShown(*options));
        auto shown = screenPlacement(*options);
        if (!shown) {
            ADD_FAILURE() << "the dialog is not on the screen";
            platform::ui::Application::shared().stopModal();
            return;
        }
        EXPECT_TRUE(opensCentredAbove(*shown, *printDialog)) << "the colour-option dialog";
        EXPECT_TRUE(keepScreenScreenshot({ *printDialog, *shown }, "LargeFormat-ColourOptionsDialog-OverThePrintDialog"));
        EXPECT_TRUE(clickPointerOnView(window, "preview"));
        platform::RunLoop::main().runUntilIdle();

        // A brightness beyond its limit refuses OK with an alert over the dialog.
        EXPECT_TRUE(platform::ui::UserEvents::typeText(*options, "brightnessText", "80"));
        EXPECT_TRUE(platform::ui::UserEvents::endEditing(*options, "brightnessText", platform::ui::TextMovement::Return));
        bool alerted = false;
        platform::RunLoop::main().post([&] {
            std::optional<ScreenPlacement> alert;
            platform::RunLoop::main().runUntil([&] { return (alert = shownAlertPlacement()).has_value(); }, screenWait);
            if (alert) {
                alerted = true;
                EXPECT_TRUE(opensCentredAbove(*alert, *shown)) << "the alert";
                EXPECT_TRUE(framedAsADialog(*alert)) << "the alert";
                EXPECT_TRUE(keepScreenScreenshot({ *printDialog, *shown, *alert }, "LargeFormat-ColourOptionsDialog-Alert"));
            }
            EXPECT_TRUE(platform::ui::gtk::clickShownAlertButton("OK"));
        });
        EXPECT_TRUE(platform::ui::UserEvents::click(*options, "colorOptionClose"));
        EXPECT_TRUE(alerted) << "no alert on the screen";
        EXPECT_TRUE(options->isVisible()) << "the dialog stays open over the refusal";

        // The dialog takes a person's click again: Cancel ends it.
        auto* root = dynamic_cast<CDRXV2PDESuperView*>(options->contentView().get());
        auto* controller = root ? dynamic_cast<CDRXV2PDEDialogViewController*>(root->getPDEViewController()) : nullptr;
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(clickPointerOnView(*options, "colorOptionCancel"));
        if (!platform::RunLoop::main().runUntil([&] { return controller->isCanceled(); }, screenWait)) {
            ADD_FAILURE() << "the dialog takes no click after its alert";
            platform::ui::Application::shared().stopModal();
        }
    });
    ASSERT_TRUE(platform::ui::UserEvents::click(window, "colorOptions"));
    ASSERT_TRUE(looked);

    // So does the print dialog; the click made while the dialog was open did not reach it.
    platform::RunLoop::main().runUntilIdle();
    ASSERT_EQ(preview->state(), previewBefore) << "a click made while the dialog was open came through";
    ASSERT_TRUE(clickPointerOnView(window, "preview"));
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return preview->state() != previewBefore; }, screenWait))
        << "the print dialog takes no click after the pane's dialog";
}

} // namespace
