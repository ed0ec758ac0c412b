// The print-setting pane's own controls over the classic model's fixture: the paper source that follows a
// media choice through the link rules, the quality captions, the greyscale area folding with the alert
// moving up, the media icon against what a scripted printer reports, and the smaller controls (clear ink,
// automatic priority, the always-shown paper source, the mode captions, the grouped media).
#include "PrintSettingPaneSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2MediaGroupingMenu.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>
#include <calderin/CDRXV2PrintSettingControls.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>

#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/Menu.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/Slider.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TextField.h>

#include <algorithm>
#include <optional>

using namespace calderin_test;

namespace {

// The choices the driver starts from: the dialog opens on the model's defaults.
void setChoices(platform::Value& data, std::initializer_list<std::pair<const char*, const char*>> choices)
{
    // The codes are given without their NVIJ_ prefix, so { "Medi", "5" } sets the default of
    // NVIJ_Medi. This works only before the dialog opens, since that is when the defaults become
    // the current choices.
    auto defaults = data.get("Defaults");
    for (const auto& [code, choice] : choices)
        defaults.set(std::string("NVIJ_") + code, choice);
}

// The setting allows these choices whatever the other settings hold.
void setRange(platform::Value& data, const char* code, std::vector<const char*> choices)
{
    // An empty list is valid and gives an empty range, which means that no choice is allowed.
    // Several tests use this to take a control's choices away.
    auto range = platform::Value::array();
    for (const auto* choice : choices)
        range.append(choice);
    data.get("Ranges").set(std::string("NVIJ_") + code, range);
    // The ranges that depend on another setting's choice are dropped for this code, so that a
    // later change of, say, the media cannot bring back a different range than the one given here.
    // Model data without such a table is left as it is.
    if (auto byChoice = data.get("RangesByChoice"); byChoice.isDictionary())
        byChoice.remove(std::string("NVIJ_") + code);
}

// The smaller controls, each in a pane of its own over settings the fixture is given for it.
std::string layoutWith(const std::string& views)
{
    // The pane is 400 by 300, so the frames in `views` have to fit into that. The identifiers
    // given there are what view and wrapperOf are later asked for.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout>\n  <CDRXV2PrintSettingView identifier=\"pane\" "
           "frame=\"0 0 400 300\">\n"
        + views + "  </CDRXV2PrintSettingView>\n</layout>\n";
}

class PrintSettingControls : public PrintSettingPane {
protected:
    // The type must match the view in the layout. titles uses the result without a check, so it
    // may be called only for a popup that the layout really has.
    template <class T> T* view(const char* identifier) { return pane->findView<T>(identifier); }
    std::vector<std::string> titles(const char* identifier) { return view<platform::ui::PopUpButton>(identifier)->itemTitles(); }
};

TEST_F(PrintSettingControls, AMediaClickRebuildsThePaperSourcePopupThroughTheLinkRules)
{
    // The driver narrows the paper sources the media allows; the link rules bring the media's source.
    const struct {
        const char* name;
        std::initializer_list<std::pair<const char*, const char*>> before;
        std::size_t mediaItem;
        std::vector<const char*> sourcesAfter;
        // The paper source setting expected after the click. It comes from the link rules: no test
        // line sets it after opening, so a disc has to bring 7 and plain paper 1.
        std::int64_t source;
        std::vector<std::string> items;
        bool popupShown;
        // Null means that the caption stays hidden and the popup shows the source. Popup and
        // caption take turns, so exactly one of them is visible in each row.
        const char* caption;
    } cases[] = {
        { "a disc brings the disc tray, its only source", {}, 3, { "7" }, 7,
            { "Rear Tray", "Cassette", "Disc Tray" }, false, "Disc Tray" },
        { "plain paper brings the rear tray, one of two", { { "Medi", "5" }, { "PSrc", "7" }, { "FdSo", "3" } }, 0,
            { "1", "3" }, 1, { "Rear Tray", "Cassette" }, true, nullptr },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto data = classicModelData();
        setChoices(data, entry.before);
        openClassic(data);
        EXPECT_EQ(titles("paperSource"), (std::vector<std::string> { "Rear Tray", "Cassette", "Disc Tray" }))
            << "the allowed sources, built at opening";
        EXPECT_TRUE(view<platform::ui::TextField>("paperSourceText")->isHidden()) << "three sources need the popup";

        // The range is narrowed after the dialog has opened, through data the running model
        // shares. The popup keeps its three sources until the media click makes the pane ask
        // again, which is how the test tells a rebuild from the first build.
        setRange(data, "PSrc", entry.sourcesAfter);
        ASSERT_TRUE(view<platform::ui::PopUpButton>("media")->chooseItem(entry.mediaItem));
        EXPECT_EQ(setting("PSrc"), entry.source);
        // With a single source left the popup is hidden and keeps its three earlier items, so the
        // disc row still lists them all. With two sources it is rebuilt, and "Disc Tray"
        // disappears.
        EXPECT_EQ(titles("paperSource"), entry.items);
        auto* source = view<platform::ui::PopUpButton>("paperSource");
        EXPECT_EQ(source->isHidden(), !entry.popupShown);
        auto* caption = view<platform::ui::TextField>("paperSourceText");
        EXPECT_EQ(caption->isHidden(), entry.caption == nullptr);
        if (entry.caption)
            EXPECT_EQ(caption->stringValue(), entry.caption);
        else
            EXPECT_EQ(source->titleOfSelectedItem(), "Rear Tray");
    }
}

TEST_F(PrintSettingControls, TheQualityCaptionsFollowModeAndQual)
{
    const struct {
        const char* name;
        std::size_t modeItem;
        // None: as the model allows them in that mode.
        std::optional<std::vector<const char*>> qualities;
        // Position 0 is level 1, which belongs to quality 101, and so on up to 105. The range 101
        // and 103 therefore enables the first and third captions only. The plain qualities 1 to 3
        // match no level.
        std::vector<bool> enabled;
    } cases[] = {
        { "high as the model allows it: every level", 2, std::nullopt, { true, true, true, true, true } },
        { "draft as the model allows it: no level", 1, std::nullopt, { false, false, false, false, false } },
        { "draft disables every caption", 1, std::vector<const char*> { "101", "102", "103", "104", "105" }, { false, false, false, false, false } },
        { "high with 101 and 103", 2, std::vector<const char*> { "101", "103" }, { true, false, true, false, false } },
        { "high with 102, 104 and 105", 2, std::vector<const char*> { "102", "104", "105" }, { false, true, false, true, true } },
        { "high with the plain qualities", 2, std::vector<const char*> { "1", "2", "3" }, { false, false, false, false, false } },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto data = classicModelData();
        openClassic(data);
        // This baseline matters for the rows that expect enabled captions: it shows that the mode
        // click enabled them and that they were not enabled from the start.
        for (int level = 1; level <= 5; ++level)
            EXPECT_FALSE(view<platform::ui::TextField>(("qualityLevel" + std::to_string(level)).c_str())->isEnabled())
                << "the standard mode leaves the levels to the driver";
        // The range is set after the check above and before the click. Rows without a list keep
        // the model's own ranges, which already depend on the mode.
        if (entry.qualities)
            setRange(data, "Qual", *entry.qualities);
        // The mode's click refreshes the pane with the changes; the captions follow then.
        ASSERT_TRUE(view<platform::ui::PopUpButton>("mode")->chooseItem(entry.modeItem));
        std::vector<bool> enabled;
        for (int level = 1; level <= 5; ++level)
            enabled.push_back(view<platform::ui::TextField>(("qualityLevel" + std::to_string(level)).c_str())->isEnabled());
        EXPECT_EQ(enabled, entry.enabled);
        EXPECT_EQ(view<platform::ui::TextField>("qualityLevel1")->stringValue(), "Fine") << "the nib's text stays";
    }
}

TEST_F(PrintSettingControls, FoldingTheGreyscaleAreaHidesItAndShrinksThePaneOnceLeavingTheAlertAtTheBottom)
{
    auto data = classicModelData();
    // Without this choice the alert would not be shown, and its position under the folded area
    // could not be checked.
    setChoices(data, { { "PrStgAlK", "1" } });
    openClassic(data);
    auto* area = view<platform::ui::View>("grayscale");
    auto* alert = view<platform::ui::View>("alert");
    auto* icon = view<platform::ui::View>("alertIcon");
    auto* advanced = view<platform::ui::Button>("advanced");
    // Folded at opening ("ECAv" 0): the 110-pt area's room is taken from the pane; the alert and its
    // icon stay at its bottom, right under the views above the area, covering none of them.
    EXPECT_TRUE(area->isHidden());
    // The layout is 460 high, and 460 less the area's 110 gives 350. Views above the area lose the
    // same 110 from their y, because y counts from the bottom: the paper source goes from 424 to
    // 314.
    EXPECT_EQ(pane->getPDEViewFrame().height, 350);
    EXPECT_EQ(alert->frame().y, 0);
    EXPECT_EQ(icon->frame().y, 10);
    EXPECT_FALSE(alert->isHidden());

    EXPECT_EQ(view<platform::ui::View>("paperSource")->frame().y, 314) << "424 in the layout, as far from the top";
    EXPECT_LT(alert->frame().maxY(), view<platform::ui::View>("advanced")->frame().y) << "under the views above the area";
    // The pane opens folded, so the first click unfolds it. Unfolding a second time must give
    // exactly the numbers of the first, which would fail if the height were taken off or added
    // twice and the error built up over the clicks.
    const struct {
        std::int64_t open;
        bool hidden;
        double height, alertY, iconY, sourceY;
    } steps[] = { { 1, false, 460, 0, 10, 424 }, { 0, true, 350, 0, 10, 314 }, { 1, false, 460, 0, 10, 424 } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.open);
        // The counter is read anew before each click, since opening and the earlier steps have
        // resized the pane too. Exactly one more resize is allowed, so folding must not report
        // intermediate heights.
        const auto resizes = system->callback().m_resizes;
        ASSERT_TRUE(advanced->performClick());
        EXPECT_EQ(setting("ECAv"), step.open);
        EXPECT_EQ(area->isHidden(), step.hidden);
        EXPECT_EQ(pane->getPDEViewFrame().height, step.height) << "the refresh resized the pane";
        EXPECT_EQ(system->callback().m_resizes, resizes + 1) << "once per change";
        EXPECT_EQ(alert->frame().y, step.alertY);
        EXPECT_EQ(icon->frame().y, step.iconY);
        EXPECT_EQ(alert->frame().x, 44) << "only the height moves";
        EXPECT_EQ(view<platform::ui::View>("paperSource")->frame().y, step.sourceY);
    }
}

TEST_F(PrintSettingControls, WithoutAChoiceOfFeedTheViewsBelowTakeTheFeedsRowFoldedOrNotWithTheAlertOrNot)
{
    // The rows combine the three things that move views: the feed row, the folded area and the
    // alert. One feed is treated like none, since there is nothing to choose, so the row goes in
    // both cases and 172 becomes 142.
    const struct {
        const char* name;
        std::vector<const char*> feeds;
        const char* open;
        const char* alert;
        // The borderless box's distance from the pane's top: 172 in the layout, 30 less in the feed's row.
        double borderlessFromTop;
    } cases[] = {
        { "two feeds, folded, no alert", { "1", "3" }, "0", "0", 172 },
        { "two feeds, open, with the alert", { "1", "3" }, "1", "1", 172 },
        { "no feed, folded, no alert", {}, "0", "0", 142 },
        { "no feed, folded, with the alert", {}, "0", "1", 142 },
        { "no feed, open, no alert", {}, "1", "0", 142 },
        { "one feed, open, with the alert", { "1" }, "1", "1", 142 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = classicModelData();
        setRange(data, "FdSo", c.feeds);
        setChoices(data, { { "ECAv", c.open }, { "PrStgAlK", c.alert } });
        openClassic(data);
        const double height = pane->getPDEViewFrame().height;
        auto* moving = view<platform::ui::View>("feedMove");
        // These views lie inside the feedMove container, so their frames count from its corner.
        // Adding the container's origin gives pane coordinates, without which a move of the
        // container would go unseen.
        auto inPane = [&](const char* identifier) {
            auto frame = view<platform::ui::View>(identifier)->frame();
            return platform::ui::Rect { frame.x + moving->frame().x, frame.y + moving->frame().y, frame.width, frame.height };
        };
        EXPECT_EQ(view<platform::ui::View>("feedSource")->isHidden(), c.feeds.size() < 2);
        // y grows upwards, so the distance from the top is the pane's height less the view's upper
        // edge. Measuring from the top keeps the expected value the same whether the area is
        // folded or not, though the pane's height differs.
        EXPECT_EQ(height - inPane("borderless").maxY(), c.borderlessFromTop);
        EXPECT_GE(moving->frame().y, 0) << "inside the pane";
        EXPECT_LE(moving->frame().maxY(), height);
        // The gap between the two views must be 90 in every row. If only one of them took the
        // feed's row, it would be off by 30.
        EXPECT_EQ(inPane("borderless").y - inPane("advanced").maxY(), 90) << "the views below move together";
        if (*c.open == '1')
            EXPECT_EQ(inPane("advanced").y - inPane("grayscale").maxY(), 8) << "the area stays under its box";
        // Folded, the alert lies 12 under the box. Unfolded, the area's 110 come between them,
        // which gives 122.
        if (*c.alert == '1')
            EXPECT_EQ(inPane("advanced").y - inPane("alert").maxY(), (*c.open == '1' ? 122 : 12)) << "the alert stays under them";
    }
}

TEST_F(PrintSettingControls, TheQualityPictureTakesOnlyAPlainPictureNameFromTheDriver)
{
    auto data = classicModelData();
    // The entry "1" is replaced before opening, because draft mode selects exactly this entry. The
    // path in it leads to an existing kind of picture name behind a folder part, so a refusal has
    // to rest on the folder and not on the ending.
    auto captions = data.get("Captions").get("NVIJ_IconQual");
    captions.set("1", platform::Value::array({ "../UIPluginResources/Quality_Fast.png", "" }));
    openClassic(data);
    auto* picture = view<platform::ui::ImageView>("qualityPicture");
    const auto standard = picture->image();
    ASSERT_TRUE(standard) << "Quality_Standard.png";
    // Draft names a picture through a folder: refused, the picture stays.
    ASSERT_TRUE(view<platform::ui::PopUpButton>("mode")->chooseItem(1));
    // The setting has moved to 1, so the unchanged picture below means that the name was refused,
    // not that the click had no effect.
    EXPECT_EQ(setting("QualReID"), 1);
    EXPECT_EQ(picture->image(), standard);
    // High names its own picture.
    ASSERT_TRUE(view<platform::ui::PopUpButton>("mode")->chooseItem(2));
    EXPECT_EQ(setting("QualReID"), 3);
    ASSERT_TRUE(picture->image());
    EXPECT_NE(picture->image(), standard);
}

TEST_F(PrintSettingControls, TheAdvancedAndDisableTabViewsEnableByModeAndPaperSource)
{
    // The advanced area is enabled in mode 3 only, and the source area as soon as one source is
    // allowed. The second row has one source and mode 2, so it separates the two conditions.
    const struct {
        const char* mode;
        std::vector<const char*> sources;
        bool advanced, sourceArea;
    } cases[] = {
        { "3", { "1", "3" }, true, true },
        { "2", { "1" }, false, true },
        { "1", {}, false, false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.mode);
        auto data = classicModelData();
        // The media is set to 1 because it brings no paper source of its own, so the source area's
        // state rests on the range given in the row.
        setChoices(data, { { "Mode", entry.mode }, { "Medi", "1" } });
        setRange(data, "PSrc", entry.sources);
        openClassic(data, layoutWith(R"(<TabView identifier="advancedArea" tabViewType="noTabs" frame="20 150 360 100">
      <TabViewItem identifier="AvSt.Mode.3" label="Advanced">
        <Button identifier="inner" tag="1001" buttonType="checkBox" title="NVIJ_Bdls" frame="10 10 200 20"/>
      </TabViewItem>
      <TabViewItem identifier="AvSt.Mode.1" label="Plain"/>
    </TabView>
    <TabView identifier="sourceArea" tabViewType="noTabs" frame="20 20 360 100">
      <TabViewItem identifier="PSDs" label="Source"/>
    </TabView>
)"));
        // The tab views have no tag attribute in the layout, only their items' identifiers, such
        // as AvSt.Mode.3 and PSDs. The wrapper's class and its setting must therefore be found
        // without a tag.
        expectWrappers({ { "advancedArea", 309, "CDRXV2AdvancedSettingTabView", "Mode" },
            { "sourceArea", 29, "CDRXV2PrintSettingDisableTabView", "PSrc" } });
        EXPECT_EQ(wrapperOf("advancedArea")->isEnabled(), entry.advanced);
        EXPECT_EQ(view<platform::ui::Button>("inner")->isEnabled(), entry.advanced) << "the area's controls with it";
        // The layout has an item for mode 1 as well, yet the first item stays selected in that
        // mode. The setting drives only whether the area is enabled.
        EXPECT_EQ(view<platform::ui::TabView>("advancedArea")->selectedItem()->identifier(), "AvSt.Mode.3")
            << "no item is chosen by the setting";
        EXPECT_EQ(wrapperOf("sourceArea")->isEnabled(), entry.sourceArea);
    }
}

// A printer whose paper settings the test gives; it never asks the queue.
class ScriptedPaperStatus : public CDRXV2LFPPaperSettingInfoPrinterStatusDataManager {
public:
    // The list lives in a static, since the dialog creates the status object itself and the test
    // has no instance to fill. It outlasts a test, so it has to be emptied afterwards.
    static platform::Value& entries()
    {
        static platform::Value list = platform::Value::array();
        return list;
    }
    // This stays settable apart from the entries, so that a row can report a disconnected printer
    // while paper settings are still present.
    static std::int32_t& condition()
    {
        static std::int32_t value = kDRXStatusReplyNone;
        return value;
    }
    // The list is taken over when the object is created, so a test must assign its entries before
    // the dialog creates the status model.
    ScriptedPaperStatus() { mPaperSettingDataArrayP = entries(); }
    bool hasAnyStatusReplies() override { return entries().size() > 0; }
    std::int32_t getStatusReplyErrCondition() override { return condition(); }
    // Both send calls return at once with "none", so no reply arrives later and the icon depends
    // only on the scripted entries and condition.
    std::int32_t sendReplyPritnerStatusMessage() override { return kDRXStatusReplyNone; }
    std::int32_t sendGetPritnerStatusMessage() override { return kDRXStatusReplyNone; }
    OSStatus stopGetPritnerStatusMessage() override { return kDRXNoErr; }
};

class MediaAlertIcon : public PrintSettingControls {
protected:
    void TearDown() override
    {
        // The factory and both scripted values are shared by the whole test program. Left set,
        // they would give the scripted printer to the tests that run next, among them the one that
        // expects the icon to be hidden.
        calderin_test::CallLog::shared().statusModels = nullptr;
        ScriptedPaperStatus::entries() = platform::Value::array();
        ScriptedPaperStatus::condition() = kDRXStatusReplyNone;
    }
};

TEST_F(MediaAlertIcon, ShowsTheTrashBinWhenThePrinterHasTheMediaAndTheCautionOtherwise)
{
    // A printable disc is the printer's medium 20 in the model's media table.
    const auto entry = [](std::initializer_list<std::pair<const char*, const char*>> values) {
        // Each reply starts with paper feed 3, the feed the driver is set to below, so the rows
        // differ only in the values they list.
        auto dictionary = platform::Value::dictionary({ { "NVIJ_FdSo", "3" } });
        for (const auto& [key, value] : values)
            dictionary.set(key, value);
        return dictionary;
    };
    // Icon and message come from different values. The icon compares "Media" with the driver's
    // media 5, which is the printer's 20: 20 gives "tbin", 21 gives "caut". PaperState 0 gives
    // "caut" even for 20, and an offline printer gives "tbin" even for 21. The message names
    // NVIJ_Medi, or the user media if there is a number, or "-" without either.
    const struct {
        const char* name;
        platform::Value reply;
        std::int32_t condition;
        const char* icon;
        const char* message;
    } cases[] = {
        { "the chosen media is loaded", entry({ { "PaperState", "1" }, { "Media", "20" }, { "NVIJ_Medi", "5" } }),
            kDRXStatusReplyNone, "tbin", "Printer Settings\n\tPrintable Disc" },
        { "another media is loaded", entry({ { "PaperState", "1" }, { "Media", "21" }, { "NVIJ_Medi", "2" } }),
            kDRXStatusReplyNone, "caut", "Printer Settings\n\tGlossy Photo Paper" },
        { "nothing known on the path", entry({ { "PaperState", "0" }, { "Media", "20" }, { "NVIJ_Medi", "5" } }),
            kDRXStatusReplyNone, "caut", "Printer Settings\n\tPrintable Disc" },
        { "a disconnected printer", entry({ { "PaperState", "0" }, { "Media", "21" }, { "NVIJ_Medi", "2" } }),
            kDRXStatusReplyOffline, "tbin", "Printer Settings\n\tGlossy Photo Paper" },
        { "a user media", entry({ { "PaperState", "1" }, { "Media", "20" }, { "NVIJ_Medi", "5" }, { "UserMediaNumber", "3" } }),
            kDRXStatusReplyNone, "tbin", "Printer Settings\n\tCustom Canvas" },
        { "the reply names no media", entry({ { "PaperState", "1" }, { "Media", "20" } }), kDRXStatusReplyNone, "tbin",
            "Printer Settings\n\t-" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Entries, condition and factory must all be in place before openClassic, because the icon
        // is worked out while the pane opens.
        ScriptedPaperStatus::entries() = platform::Value::array({ entry.reply });
        ScriptedPaperStatus::condition() = entry.condition;
        calderin_test::CallLog::shared().statusModels = [] { return platform::makeRef<ScriptedPaperStatus>(); };
        // The media table that relates the driver's media to the printer's numbers is put where
        // the driver is looked for inside the sandbox. Without it, 5 could not be recognised as
        // the printer's 20.
        const auto table = sandbox.host(std::string(driverBasePath) + "/CmdData/C208Cmd.bundle/Contents/Resources/LFP.cmd");
        std::filesystem::create_directories(table.parent_path());
        // Every pass copies the table again, so an existing file must be overwritten; by default
        // copy_file reports an error when the target exists.
        std::filesystem::copy_file(
            SUITE_SOURCE_DIR "/print-dialog/tests/data/LFP.cmd", table, std::filesystem::copy_options::overwrite_existing);
        auto data = classicModelData();
        // The driver applies the printer's values: the classic pane's icon reads the status model then.
        setChoices(data, { { "Medi", "5" }, { "PSrc", "7" }, { "FdSo", "3" }, { "PrStAppl", "1" } });
        openClassic(data);
        auto* icon = view<platform::ui::ImageView>("mediaAlert");
        ASSERT_FALSE(icon->isHidden());
        ASSERT_TRUE(icon->image());
        EXPECT_EQ(icon->image()->name(), entry.icon);
        // The name ends in an underscore because float is a keyword. The message is held by the
        // icon's float window controller, not by the image view.
        auto* float_ = wrapperOf("mediaAlert")->getFloatWindowController();
        ASSERT_NE(float_, nullptr);
        EXPECT_EQ(float_->getFloatMessage().value_or(""), entry.message);
    }
}

TEST_F(MediaAlertIcon, HidesWithoutThePrintersPaperSettings)
{
    // The model's own status kind holds no paper settings: no message, so no icon.
    openClassic();
    EXPECT_TRUE(view<platform::ui::ImageView>("mediaAlert")->isHidden());
    // The controller exists even when the icon is hidden. Only its message is empty, and an empty
    // message is what hides the icon.
    EXPECT_FALSE(wrapperOf("mediaAlert")->getFloatWindowController()->getFloatMessage());
}

TEST_F(PrintSettingControls, TheClearInkBoxTicksForThreeAndShowsNothingForOtherValues)
{
    // `written` is the value expected after a click: a ticked box goes from 3 to 0, an unticked
    // one from 0 to 3. The value 1 is neither, so the box is hidden, and -1 marks the row as
    // having no click to test.
    const struct {
        const char* value;
        bool hidden, ticked;
        std::int64_t written;
    } cases[] = { { "3", false, true, 0 }, { "0", false, false, 3 }, { "1", true, false, -1 } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.value);
        auto data = classicModelData();
        setChoices(data, { { "CInk", entry.value } });
        setRange(data, "CInk", { "0", "3" });
        openClassic(data, layoutWith(R"(<Button identifier="clearInk" tag="328" buttonType="checkBox" title="Clear" frame="20 20 120 20"/>)"));
        EXPECT_EQ(wrapperOf("clearInk")->getControlClassName(), "CDRXV2ClearInkCheckBox");
        auto* box = view<platform::ui::Button>("clearInk");
        EXPECT_EQ(box->isHidden(), entry.hidden);
        EXPECT_EQ(box->state() == platform::ui::ControlState::On, entry.ticked);
        // A hidden box is not clicked, so the row with value 1 ends here.
        if (entry.written < 0)
            continue;
        ASSERT_TRUE(box->performClick());
        EXPECT_EQ(setting("CInk"), entry.written);
    }
}

TEST_F(PrintSettingControls, TheAutomaticPrioritySliderHasAPositionPerAllowedValue)
{
    // The slider runs over positions, not values: three allowed values give a maximum of 2 and
    // three tick marks, one value gives 0 and 1. It is hidden when the current value is not among
    // the allowed ones, as 3 in the second row, or when there is only one.
    const struct {
        const char* value;
        std::vector<const char*> allowed;
        bool hidden;
        double maximum;
        std::int64_t ticks;
    } cases[] = { { "1", { "0", "1", "2" }, false, 2, 3 }, { "3", { "0", "1", "2" }, true, 2, 3 }, { "0", { "0" }, true, 0, 1 } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.value);
        auto data = classicModelData();
        setChoices(data, { { "APri", entry.value } });
        setRange(data, "APri", entry.allowed);
        // The layout's limits of -5 and 5 match no row, so the limits checked below can only have
        // been set by the control.
        openClassic(data, layoutWith(R"(<Slider identifier="priority" tag="102" minValue="-5" maxValue="5" frame="20 20 200 24"/>)"));
        auto* slider = view<platform::ui::Slider>("priority");
        EXPECT_EQ(slider->isHidden(), entry.hidden);
        EXPECT_EQ(slider->minValue(), 0);
        EXPECT_EQ(slider->maxValue(), entry.maximum);
        EXPECT_EQ(slider->numberOfTickMarks(), entry.ticks);
    }
}

TEST_F(PrintSettingControls, TheAlwaysShownPaperSourceStaysEnabledWithNoSourceAllowed)
{
    auto data = classicModelData();
    // Matte paper brings no paper source of its own.
    setChoices(data, { { "Medi", "1" }, { "PSrc", "3" } });
    // With no source allowed, an ordinary popup has nothing to offer. Two popups over the same
    // setting show the difference: tag 30 must stay usable, tag 1 must hide.
    setRange(data, "PSrc", {});
    openClassic(data,
        layoutWith(R"(<PopUpButton identifier="always" tag="30" frame="20 60 200 26"/>
    <PopUpButton identifier="plain" tag="1" frame="20 20 200 26"/>
)"));
    auto* always = view<platform::ui::PopUpButton>("always");
    EXPECT_FALSE(always->isHidden());
    EXPECT_TRUE(always->isEnabled());
    EXPECT_EQ(always->indexOfSelectedItem(), 0u) << "the first item shows";
    // The item cannot come from the range, which is empty. It is the current choice 3, whose
    // caption is "Cassette".
    EXPECT_EQ(titles("always"), std::vector<std::string> { "Cassette" }) << "the current source alone";
    EXPECT_TRUE(always->itemAt(0)->isEnabled());
    EXPECT_TRUE(view<platform::ui::PopUpButton>("plain")->isHidden()) << "the plain popup hides its one source";
}

TEST_F(PrintSettingControls, TheModePopupShowsItsCaptionsAndIsDisabledWithOneMode)
{
    // With one mode left the popup is disabled but stays visible, unlike the plain paper source
    // popup, which hides when there is no choice.
    const struct {
        std::vector<const char*> allowed;
        bool enabled;
        std::vector<std::string> items;
    } cases[] = { { { "0", "1" }, true, { "Quick", "Careful" } }, { { "1" }, false, { "Careful" } } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.allowed.size());
        auto data = classicModelData();
        // Mode 1 is allowed in both rows, so "Careful" is the selected title throughout, as second
        // item in the first row and as only item in the second.
        setChoices(data, { { "PrntMode", "1" } });
        setRange(data, "PrntMode", entry.allowed);
        // The layout's items are titled "a" and "b", so the expected titles can only come from
        // these captions. Each caption is matched to its mode by the key, and a mode that is not
        // allowed has its item left out.
        data.get("Captions").set("NVIJ_PrntMode",
            platform::Value::dictionary({ { "0", platform::Value::array({ "Quick", "" }) },
                { "1", platform::Value::array({ "Careful", "" }) } }));
        openClassic(data, layoutWith(R"(<PopUpButton identifier="printMode" tag="20" frame="20 20 200 26">
      <MenuItem title="a" tag="0"/>
      <MenuItem title="b" tag="1"/>
    </PopUpButton>
)"));
        auto* popup = view<platform::ui::PopUpButton>("printMode");
        EXPECT_EQ(popup->itemTitles(), entry.items);
        EXPECT_FALSE(popup->isHidden());
        EXPECT_EQ(popup->isEnabled(), entry.enabled);
        EXPECT_EQ(popup->titleOfSelectedItem(), "Careful");
    }
}

TEST_F(PrintSettingControls, TheCombinedColourPopupListsOnlyTheAllowedIntents)
{
    // The intents 0 and 2 give "None" and "Vivid", with the one between them left out. The empty
    // row checks that the submenu is still created, only without items.
    const struct {
        std::vector<const char*> intents;
        std::vector<std::string> items;
    } cases[] = { { { "0", "2" }, { "None", "Vivid" } }, { {}, {} } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.intents.size());
        auto data = classicModelData();
        setRange(data, "CCor", entry.intents);
        openClassic(data, layoutWith(R"(<PopUpButton identifier="colour" tag="43" frame="20 20 200 26"/>
)"));
        EXPECT_EQ(wrapperOf("colour")->getControlClassName(), "CDRXV2ColorControlOptionCombinedPopupButton");
        auto* popup = view<platform::ui::PopUpButton>("colour");
        // The item is looked up by its tag 0, not by its position, so other entries of the
        // combined popup do not disturb the test.
        auto* controls = popup->menu()->itemWithTag(0);
        ASSERT_NE(controls, nullptr) << "the colour controls' item";
        ASSERT_TRUE(controls->submenu()) << "an intent that allows none is no failure";
        std::vector<std::string> items;
        for (const auto& item : controls->submenu()->items())
            items.push_back(item->title());
        EXPECT_EQ(items, entry.items);
    }
}

TEST_F(PrintSettingControls, AGroupedMediaClickWritesANewMediaAndNotesEveryMediaClick)
{
    openClassic(classicModelData(), layoutWith(R"(<PopUpButton identifier="grouped" tag="21" frame="20 20 200 26"/>
)"));
    // The cast checks the wrapper's class and also gives access to the find method, which the
    // general wrapper type does not offer here.
    auto* wrapper = dynamic_cast<CDRXV2MediaGroupingPopupButton*>(wrapperOf("grouped"));
    ASSERT_NE(wrapper, nullptr);
    auto* popup = view<platform::ui::PopUpButton>("grouped");
    EXPECT_EQ(popup->itemTitles(), (std::vector<std::string> { "Plain Paper", "Photo Papers", "Printable Disc" }));
    EXPECT_EQ(wrapper->getDataID(), drxDataID("Medi"));
    EXPECT_EQ(popup->titleOfSelectedItem(), "Plain Paper");
    // The finds look in the current media's group, else at the top level.
    CDRXV2MediaGroupingMediaMenuItem* plain = nullptr;
    ASSERT_EQ(wrapper->findMediaGroupingMediaMenuItemByMediaID(0, plain), 0);
    EXPECT_EQ(plain->state(), platform::ui::ControlState::On);
    CDRXV2MediaGroupingMediaMenuItem* none = nullptr;
    // A failed find is reported through the return value, so a caller has to check that before
    // using the pointer.
    EXPECT_EQ(wrapper->findMediaGroupingMediaMenuItemByMediaID(99, none), -50) << "no item of that media";
    auto* group = popup->itemAt(1);
    ASSERT_TRUE(group && group->submenu());
    // Item 1 of the "Photo Papers" submenu is media 2, as the setting shows after it is performed
    // below. It starts without a check mark because the current media is 0.
    auto* glossy = dynamic_cast<CDRXV2MediaGroupingMediaMenuItem*>(group->submenu()->itemAt(1));
    ASSERT_NE(glossy, nullptr);
    EXPECT_EQ(glossy->state(), platform::ui::ControlState::Off);

    // The current media writes nothing, yet the usage record notes the control's setting.
    const auto& changed = system->get()->getPDEDataManager()->getAppletDataManager()->getChangeSettingsArray();
    const auto notes = [&] { return std::count(changed.begin(), changed.end(), "Medi"); };
    ASSERT_EQ(notes(), 0);
    // Media 0 is already chosen, so the setting cannot show whether the click was handled. The
    // count going from 0 to 1 does.
    ASSERT_TRUE(plain->perform());
    EXPECT_EQ(setting("Medi"), 0);
    EXPECT_EQ(notes(), 1);

    // A media inside a group: the group names the face, the media has the check mark.
    ASSERT_TRUE(glossy->perform());
    EXPECT_EQ(setting("Medi"), 2);
    EXPECT_EQ(popup->titleOfSelectedItem(), "Photo Papers");
    EXPECT_EQ(glossy->state(), platform::ui::ControlState::On);
    EXPECT_EQ(group->state(), platform::ui::ControlState::Off) << "the group itself carries no mark";
    CDRXV2MediaGroupingMediaMenuItem* found = nullptr;
    // The current media now lies inside a group, so the find has to look there. Returning the same
    // item as the one clicked shows that the menu was not filled with new items in between.
    ASSERT_EQ(wrapper->findMediaGroupingMediaMenuItemByMediaID(2, found), 0);
    EXPECT_EQ(found, glossy);

    // The group item only refreshes the pane.
    ASSERT_TRUE(group->perform());
    // Performing the group item must not choose a media of its own, so the setting stays at the
    // glossy paper's 2.
    EXPECT_EQ(setting("Medi"), 2);

    // A top-level media through the link rules.
    auto* disc = popup->itemAt(2);
    ASSERT_TRUE(disc->perform());
    EXPECT_EQ(setting("Medi"), 5);
    // Nothing here sets the paper source. It becomes 7 through the link rules, just as with the
    // ungrouped media popup, so a grouped item must write its media by the same route.
    EXPECT_EQ(setting("PSrc"), 7);
    EXPECT_EQ(popup->titleOfSelectedItem(), "Printable Disc");
}

} // namespace
