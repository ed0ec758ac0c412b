// The classic print-setting pane over the classic model's fixture: which wrapper and setting each view of
// its layout gets, its height with the advanced area and the alert, the job summary, and a media and a
// mode choice carried through the driver's link rules.
#include "PrintSettingPaneSupport.h"

#include <calderin/CDRXV2PrintSettingPanelObject.h>

#include <platform/ui/Button.h>
#include <platform/ui/PopUpButton.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace calderin_test;

namespace {

// Asks the first panel for its job summary. It returns a value, so it cannot use the fatal
// assertions, which need a void function. On failure it records the error and still returns, which
// is why the caller has to check for a dictionary before reading entries.
platform::Value summaryOf(PaneSystem& system)
{
    auto* panel = dynamic_cast<CDRXV2PrintSettingPanelObject*>(system.panel(0));
    EXPECT_NE(panel, nullptr);
    platform::Value result;
    // EXPECT_NE does not stop the function, so a null panel has to be kept from the call here.
    if (panel) {
        EXPECT_EQ(panel->getAutoSetupSummaryInfoDictionary(result), 0);
    }
    return result;
}

TEST_F(PrintSettingPane, EachViewGetsTheWrapperSettingAndPaneIDOfItsTableOrViewRule)
{
    // One setting may serve several views: FdSo drives both the pop-up and its label, and Mode
    // both the pop-up and the tab view. The expected class therefore belongs to the row, not to
    // the setting.
    openClassic();
    // A row without a class takes the class rule of its view.
    expectWrappers({
        { "paperSource", 1, "CDRXV2PaperSourcePopupButton", "PSrc" },
        { "media", 2, "CDRXV2MediaPopupButton", "Medi" },
        { "mode", 5, "CDRXV2PopupButton", "Mode" },
        { "qualityPicture", 8, "CDRXV2QualityImageView", "QualReID" },
        { "feedSource", 27, "CDRXV2PopupButton", "FdSo" },
        { "feedSourceLabel", 24, "CDRXV2TextField", "FdSo" },
        { "quality", 300, "CDRXV2PopupButton", "Qual" },
        { "borderless", 1001, "CDRXV2CheckBox", "Bdls" },
        { "extension", 1002, "CDRXV2Slider", "exmg" },
        { "monochrome", 1000, "CDRXV2ReversalCheckBox", "Ink_" },
        { "hiddenBevel", 15, "CDRXV2BevelButton", "" },
        { "modes", 3, "CDRXV2ModeOptionTabView", "Mode" },
        { "grayscale", 1101, "CDRXV2AdvancedGrayscaleControlTabView", "ECAv" },
        { "status", 38, "CDRXV2PrinterStatusDisplayButton", "" },
        { "spinner", 39, "CDRXV2PrinterStatusDisplayProgressSpinning", "" },
        { "brightnessText", 1103, "CDRXV2EditTextField", "Brit" },
        { "contrast", 1106, "CDRXV2Slider", "Cont" },
        { "alert", 329, "CDRXV2PrintSettingPaneResizingMessageTextField", "PrStgAlK" },
    });
    // The same view is in the table above, so a hidden view is still expected to have its wrapper.
    EXPECT_TRUE(pane->findView<platform::ui::View>("hiddenBevel")->isHidden()) << "pane 15 is hidden";
}

TEST_F(PrintSettingPane, HeightFollowsTheAdvancedAreaAndTheAlertAndIsAskedNotPushed)
{
    // The pane is opened once and the rows build on each other, so each height must come from the
    // full 460 and not from the row before. Going from the second row to the third drops the tab
    // view but brings the alert back: 424 becomes 350, which is 460 less 110. With both gone it is
    // 460 less 146, or 314.
    openClassic();
    // A 460-pt pane: the greyscale tab view is 110 pt, the alert 36 pt.
    const struct {
        std::int64_t expanded, alert;
        double height;
    } cases[] = { { 1, 1, 460 }, { 1, 0, 424 }, { 0, 1, 350 }, { 0, 0, 314 } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << "ECAv " << entry.expanded << " alert " << entry.alert);
        set("ECAv", entry.expanded);
        set("PrStgAlK", entry.alert);
        // The order matters. The settings have already changed, yet getPDEViewFrame must still
        // give the old frame; only the call to frame() works out the new height, which the view
        // then has. Asking frame() first would make the comparison with `before` fail.
        const auto before = pane->frame();
        EXPECT_EQ(controller->getPDEViewFrame(), before) << "reading the frame moves nothing";
        EXPECT_EQ(controller->frame().height, entry.height);
        EXPECT_EQ(pane->frame().height, entry.height) << "the wanted height becomes the view's";
        EXPECT_EQ(pane->frame().width, before.width);
    }
}

TEST_F(PrintSettingPane, APaneIsNeverLowerThan173Points)
{
    // Makes the advanced area as tall as the whole pane. The frame text must occur in the layout
    // exactly as written; if it did not, replace would throw for a position past the end.
    auto layout = classicLayout();
    const std::string tabFrame = R"(frame="20 40 460 110")";
    layout.replace(layout.find(tabFrame), tabFrame.size(), R"(frame="20 40 460 460")");
    openClassic(classicModelData(), layout);
    EXPECT_EQ(controller->getPDEViewHeightInfo()->mCollapsePDEViewHeight, 173) << "460 less a 460-pt advanced area";
    // Without the floor the collapsed height would be 0 with the alert and -36 without it, so both
    // rows must end at 173.
    for (std::int64_t alert : { 0, 1 }) {
        SCOPED_TRACE(alert);
        set("ECAv", 0);
        set("PrStgAlK", alert);
        EXPECT_EQ(controller->frame().height, 173);
    }
}

TEST_F(PrintSettingPane, TheJobSummaryListsTheSettingsOfItsPrinterKind)
{
    // Each row changes its own copy of the fixture and names the captions it expects, in order.
    // Only the third row turns borderless printing on, which brings in the amount of extension;
    // the others keep the initial 0.
    const struct {
        const char* name;
        std::function<void(platform::Value&)> change;
        std::vector<std::string> order;
        std::int64_t borderless = 0;
    } cases[] = {
        { "colour matching mode", [](platform::Value&) {},
            { "Paper Feed", "Media Type", "Print Quality", "Borderless Printing", "Colour", "Mirror Image" } },
        { "mini photo",
            [](platform::Value& data) { data.get("MachineAttributes").set("NVIJHelpCategory", "MiniPhoto"); },
            { "Paper Source", "Media Type", "Fine Detail", "Colour" } },
        { "no colour matching mode, borderless",
            [](platform::Value& data) {
                // Copies each offered option except NVIJ_CMat, so that the summary lists
                // brightness and contrast in place of the colour entry.
                auto options = platform::Value::array();
                for (const auto& key : data.get("Options").get("0").asArray())
                    if (key.toString() != "NVIJ_CMat")
                        options.append(key);
                data.get("Options").set("0", options);
            },
            { "Paper Feed", "Media Type", "Print Quality", "Borderless Printing", "Amount of Extension",
                "Advanced Colour Settings", "    Brightness", "    Contrast" },
            1 },
        { "one feed source under a nib that shows it",
            [](platform::Value& data) { data.get("Ranges").set("NVIJ_FdSo", platform::Value::array({ "1" })); },
            { "Media Type", "Print Quality", "Borderless Printing", "Colour", "Mirror Image" } },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto data = classicModelData();
        entry.change(data);
        // The pane opens with the fixture's data, and borderless printing is then set as a live
        // setting, so the summary must report current values and not just the defaults.
        openClassic(data);
        set("Bdls", entry.borderless);
        auto result = summaryOf(*system);
        ASSERT_TRUE(result.isDictionary());
        // Compared as whole strings in sequence, so the four leading spaces that indent "
        // Brightness" below its heading count too.
        std::vector<std::string> order;
        for (const auto& caption : result.get("Summary Display Order").asArray())
            order.push_back(caption.toString());
        EXPECT_EQ(order, entry.order);
        // A caption in the order list is also the key of its value in the same dictionary. Media
        // Type can be checked for every row because all four lists contain it.
        EXPECT_EQ(result.get("Media Type").toString(), "Plain Paper");
    }
}

TEST_F(PrintSettingPane, ASummaryWithAnUnknownOrFailingSettingIsNone)
{
    auto data = classicModelData();
    // Leaves the paper source as the only option offered.
    data.get("Options").set("0", platform::Value::array({ "NVIJ_PSrc" }));
    openClassic(data);
    auto* panel = dynamic_cast<CDRXV2PrintSettingPanelObject*>(system->panel(0));
    ASSERT_NE(panel, nullptr);
    // Starts as a dictionary on purpose: the null found afterwards must then come from the call
    // clearing its output, not from a value that was null all along.
    platform::Value result = platform::Value::dictionary();
    EXPECT_EQ(panel->getAutoSetupSummaryInfoDictionary(result), -50) << "none of its settings is offered";
    EXPECT_TRUE(result.isNull());
}

TEST_F(PrintSettingPane, AMediaChoiceBringsItsPaperSourceAndAModeItsQualityThroughTheLinkRules)
{
    openClassic();
    auto* media = pane->findView<platform::ui::PopUpButton>("media");
    auto* source = pane->findView<platform::ui::PopUpButton>("paperSource");
    auto* mode = pane->findView<platform::ui::PopUpButton>("mode");
    auto* quality = pane->findView<platform::ui::PopUpButton>("quality");
    ASSERT_TRUE(media && source && mode && quality);
    // The starting titles differ from those expected later, so the checks below cannot pass
    // without a change.
    EXPECT_EQ(source->titleOfSelectedItem(), "Rear Tray");
    EXPECT_EQ(quality->titleOfSelectedItem(), "Standard");

    // Only the media is chosen. The link rules must set the paper source to 7, and the two other
    // pop-ups must show it. The argument is an item's position, while setting() gives the stored
    // value, so the two numbers need not agree.
    ASSERT_TRUE(media->chooseItem(3));
    EXPECT_EQ(media->titleOfSelectedItem(), "Printable Disc");
    EXPECT_EQ(setting("PSrc"), 7);
    EXPECT_EQ(source->titleOfSelectedItem(), "Disc Tray");
    EXPECT_EQ(pane->findView<platform::ui::PopUpButton>("feedSource")->titleOfSelectedItem(), "Front Feed");

    // The mode works the same way on another setting: item 2 brings Qual to 3, and the quality
    // pop-up follows from Standard to High.
    ASSERT_TRUE(mode->chooseItem(2));
    EXPECT_EQ(mode->titleOfSelectedItem(), "High");
    EXPECT_EQ(setting("Qual"), 3);
    EXPECT_EQ(quality->titleOfSelectedItem(), "High");
}

// Serves both as the attribute in the printer's description and, through the sandbox, as the place
// where the test writes the bundle.
constexpr const char* utilityPath = "/Library/Printers/NORVO/Dropline2/Utility/NORVO Printer Utility4.app";

// The printer's description names the utility; only the system's own bundle under the printers' folder
// is ever shown or started, and it gets the queue as its one descriptor.
TEST_F(PrintSettingPane, TheUtilityButtonStartsOnlyTheSystemsOwnUtilityWithTheQueue)
{
    namespace fs = std::filesystem;
    // `attribute` is the path the description names, and `change` gets the installed bundle's
    // location in the sandbox. Rows that need no change to the files pass an empty function.
    const struct {
        const char* name;
        const char* attribute;
        std::function<void(const fs::path& bundle)> change;
        bool shown;
    } cases[] = {
        { "the installed utility", utilityPath, [](const fs::path&) {}, true },
        { "a folder others may write to", utilityPath,
            [](const fs::path& bundle) { fs::permissions(bundle, fs::perms::others_write, fs::perm_options::add); },
            false },
        { "a folder above it others may write to", utilityPath,
            [](const fs::path& bundle) {
                // Changes the folder that holds the bundle and leaves the bundle's own permissions
                // alone, so the refusal must come from looking further up than the bundle.
                fs::permissions(bundle.parent_path(), fs::perms::group_write, fs::perm_options::add);
            },
            false },
        { "owned by someone else", utilityPath,
            [](const fs::path& bundle) { ASSERT_EQ(::chown(bundle.c_str(), ::geteuid() + 4242, -1), 0); }, false },
        { "outside the printers' folder", "/Applications/Other.app", [](const fs::path&) {}, false },
        { "a link out of the printers' folder", "/Library/Printers/NORVO/Linked.app",
            [](const fs::path&) {
                // The link's own path lies under the printers' folder and only its target lies
                // outside, so comparing the written path would not be enough. The row with dots
                // does the same without a link: its path begins with the printers' folder but
                // comes out at /Applications/Other.app.
                fs::create_directory_symlink(
                    platform::SystemRoot::resolve("/Applications/Other.app"),
                    platform::SystemRoot::resolve("/Library/Printers/NORVO/Linked.app"));
            },
            false },
        { "climbing out with dots", "/Library/Printers/../../Applications/Other.app", [](const fs::path&) {}, false },
        { "missing", "/Library/Printers/NORVO/None.app", [](const fs::path&) {}, false },
    };
    // Changing the owner needs root; elsewhere that row cannot be made.
    const bool canChangeOwner = ::geteuid() == 0;
    for (const auto& entry : cases) {
        // The row is recognised by its text, so renaming it in the table means changing this
        // comparison as well.
        if (std::string_view(entry.name) == "owned by someone else" && !canChangeOwner)
            continue;
        SCOPED_TRACE(entry.name);
        // A new recorder for each row, so the launches counted below are this row's alone.
        LaunchRecorder recorder;
        // The previous row's pane system and model are let go before the files they were opened
        // over are replaced.
        system.reset();
        model.reset();
        std::error_code ignored;
        // Removing the whole folder, not just the bundle, also discards the permissions and owner
        // an earlier row gave it. The forms with an error code report a failure there instead of
        // throwing.
        fs::remove_all(sandbox.host("/Library/Printers/NORVO/Dropline2/Utility"), ignored);
        fs::remove_all(sandbox.host("/Library/Printers/NORVO/Linked.app"), ignored);
        fs::remove_all(sandbox.host("/Applications"), ignored);
        const auto installed = sandbox.host(utilityPath);
        // Both bundles are written for every row with the same identifier and version, so the
        // refusal of the one in /Applications cannot be due to a missing bundle or to its
        // contents.
        for (const auto& bundle : { installed, sandbox.host("/Applications/Other.app") })
            writeBundle(bundle,
                platform::Value::dictionary(
                    { { "CFBundleIdentifier", "com.norvo.PrinterUtility4" }, { "CFBundleVersion", "4.12" } }));
        // Must follow the writing: the permissions and the owner are changed on a bundle that
        // already exists.
        entry.change(installed);
        auto data = classicModelData();
        data.get("MachineAttributes").set("APPrinterUtilityPath", entry.attribute);
        openClassic(data);
        auto* button = pane->findView<platform::ui::Button>("utility");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(wrapperOf("utility")->getControlClassName(), "CDRXV2PrinterUtilityBevelButton");
        EXPECT_TRUE(button->image()) << "its picture from the plug-in";
        EXPECT_EQ(button->isHidden(), !entry.shown);
        // The click goes straight to the wrapper, so it also reaches a hidden button. Hiding is
        // thus not the only barrier: the action itself must return -50 and start nothing.
        EXPECT_EQ(wrapperOf("utility")->onClicked(button), entry.shown ? 0 : -50);
        if (!entry.shown) {
            EXPECT_TRUE(recorder.launches.empty());
            continue;
        }
        // Fatal, because the lines below index the first launch; the descriptor is asserted in the
        // same way before it is dereferenced.
        ASSERT_EQ(recorder.launches.size(), 1u);
        EXPECT_EQ(recorder.launches[0].identifier, "com.norvo.PrinterUtility4");
        ASSERT_TRUE(recorder.launches[0].descriptor);
        EXPECT_EQ(recorder.launches[0].descriptor->type, CDRXV2AEDescriptor::typeCString);
        EXPECT_EQ(recorder.launches[0].descriptor->bytes, CDRXV2AEDescriptor::cString("Classic_Printer")->bytes);
        fs::permissions(installed.parent_path(), fs::perms::group_write, fs::perm_options::remove, ignored);
    }
}

} // namespace
