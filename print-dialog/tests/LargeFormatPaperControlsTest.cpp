// The large-format print-setting pane's paper and roll-width controls in a pane of their own over a model
// with automatic and user media, the automatic paper setting and roll widths, and a printer-status model
// whose answers the test gives: the media popup's writes and item states, the captions of what the printer
// reports, the automatic paper box across time-outs and replies (also with its write refused), the tab
// views that switch by paper path and status, and the printer's roll width applied.
#include "ClassicPaneTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2LFPV2_MediaControls.h>
#include <calderin/CDRXV2LFPV2_RollPaperWidthControls.h>
#include <calderin/CDRXV2MediaGroupingMenu.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>
#include <calderin/UDRXV2Formatter.h>

#include <platform/core/RunLoop.h>
#include <platform/core/TestHook.h>
#include <platform/core/UserDefaults.h>
#include <platform/ui/Menu.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <testing/FreshShared.h>

using namespace calderin_test;

namespace {

// The numeric tag ties a view to its row in the tag table that SetUp fills and to the wrapper()
// lookups, while the identifier serves find() and selectedTab(). Changing a tag here means
// changing it in the tables too. The first item of each tab view also matters, because the tab
// view classes recognise their view by it.
constexpr const char* paperLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 500 400">
    <PopUpButton identifier="media" tag="5" frame="10 360 200 26"/>
    <PopUpButton identifier="source" tag="1" frame="10 330 200 26"/>
    <TextField identifier="printerMedia" tag="23" frame="220 360 200 20"/>
    <TextField identifier="sheetSize" tag="2204" frame="220 330 200 20"/>
    <TextField identifier="currentMedia" tag="30" frame="220 300 200 20"/>
    <TextField identifier="currentFeed" tag="31" frame="220 270 200 20"/>
    <Button identifier="automatic" tag="40" buttonType="checkBox" title="Automatic" frame="10 300 200 20"/>
    <TabView identifier="feedSwitch" tag="41" tabViewType="noTabs" frame="10 240 200 26">
      <TabViewItem identifier="FdSr.PU" label="Popup"/>
      <TabViewItem identifier="FdSr.ST" label="Caption"/>
    </TabView>
    <TabView identifier="mediaSwitch" tag="42" tabViewType="noTabs" frame="10 210 200 26">
      <TabViewItem identifier="MdGr.ST" label="Caption"/>
      <TabViewItem identifier="MdGr.PU" label="Popup"/>
    </TabView>
    <PopUpButton identifier="width" tag="3" frame="10 180 200 26"/>
    <TextField identifier="widthField" tag="2201" frame="220 180 200 20"/>
    <TabView identifier="widthSwitch" tag="2200" tabViewType="noTabs" frame="10 150 200 26">
      <TabViewItem identifier="RPWS.PU" label="Popup"/>
      <TabViewItem identifier="RPWS.ST" label="Caption"/>
    </TabView>
    <TabView identifier="autoWidthSwitch" tag="2202" tabViewType="noTabs" frame="10 120 200 26">
      <TabViewItem identifier="ROWD.PU" label="Popup"/>
      <TabViewItem identifier="ROWD.ST" label="Width"/>
      <TabViewItem identifier="SHSZ.ST" label="Sheet"/>
    </TabView>
    <TabView identifier="sizeInfoSwitch" tag="2205" tabViewType="noTabs" frame="10 90 200 26">
      <TabViewItem identifier="SHSZSI.ST" label="Sheet"/>
      <TabViewItem identifier="ROWDSI.ST" label="Width"/>
    </TabView>
  </TagTablePaneView>
</layout>
)";

// The printer's answers as the test gives them; it never asks the queue.
class ScriptedLargeFormatStatus final : public CDRXV2LFPPaperSettingInfoPrinterStatusDataManager {
public:
    // Entries and condition are set together because the controls look at both: a condition of 1
    // with an empty array still counts as no reply. In these tests 1 stands for a reply, 0 for a
    // running poll, 3 for a time-out and 4 for offline. A refresh is needed before the pane shows
    // the change.
    void script(platform::Value entries, std::int32_t condition)
    {
        mPaperSettingDataArrayP = std::move(entries);
        m_condition = condition;
    }
    void setPrinterMedia(std::uint16_t media) { m_media = media; }
    // This sets the base class's flag directly, so a test can claim an applied width without
    // delivering a reply or changing the roll width setting.
    void setWidthApplied(bool applied) { mIsSetApplicableRollPaperWidthDataValue = applied; }

    // The answer rests on the entries alone, not on the condition, so a time-out can be played
    // with the earlier entries still in place.
    bool hasAnyStatusReplies() override { return mPaperSettingDataArrayP.size() > 0; }
    std::int32_t getStatusReplyErrCondition() override { return m_condition; }
    std::uint16_t getStatusReplyMediaTypeID() override { return m_media; }
    // Both send calls report that nothing came back, so a refresh cannot replace the scripted
    // entries or condition.
    std::int32_t sendReplyPritnerStatusMessage() override { return kDRXStatusReplyNone; }
    std::int32_t sendGetPritnerStatusMessage() override { return kDRXStatusReplyNone; }
    OSStatus stopGetPritnerStatusMessage() override { return kDRXNoErr; }
    OSStatus backupOriginalDataValue() override { return kDRXNoErr; }

private:
    std::int32_t m_condition = 1;
    // 0xFFFF is the value for no reported medium; the width tab test passes it explicitly for that
    // case.
    std::uint16_t m_media = 0xFFFF;
};

// The automatic paper box, counting its refreshes.
class CountingAutoPaperBox final : public CDRXV2AutoPaperSettingCheckBox {
public:
    // The counter is static because the box is made by the registered factory and the tests hold
    // no instance of their own. It therefore outlives a pane and has to be set to 0 before
    // counting.
    static inline int refreshes = 0;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override
    {
        ++refreshes;
        return CDRXV2AutoPaperSettingCheckBox::updateControlData(info);
    }
};

// Values are kept as strings, the form in which the model's ranges hold them, even where they are
// numbers.
platform::Value choices(std::initializer_list<const char*> texts)
{
    auto list = platform::Value::array();
    for (const char* text : texts)
        list.append(text);
    return list;
}

// The code says which setting an item stands for, and the value is meaningful only together with
// it. The value 1 occurs twice in the model below: as automatic media under NVIJ_IsMedAut and as
// Matte Photo Paper under NVIJ_Medi.
platform::Value mediaNode(const char* value, const char* title, const char* code = "NVIJ_Medi")
{
    return platform::Value::dictionary({ { "DataID", code }, { "DataValue", value }, { "Title", title } });
}

platform::Value groupNode(const char* value, const char* title, platform::Value children)
{
    // A group carries the menu's own code instead of a media code, so its value, such as 3 for
    // Photo Papers, is not the driver medium 3.
    auto node = mediaNode(value, title, "NVIJ_CumMedMu");
    node.set("SubItems", std::move(children));
    return node;
}

platform::Value userGroup(platform::Value media) { return groupNode("10000", "User Media", std::move(media)); }

// A large-format model with automatic media, user media 10003 (driver media 3), the automatic paper
// setting and roll sources; the links of the classic model are left out, so each write stands alone.
platform::Value largeFormatPaperModel()
{
    // The nested values returned by get() are shared with the model: the appends and sets below
    // change data itself, and nothing has to be put back.
    auto data = rollModel();
    data.set("Links", platform::Value::dictionary());
    auto options = data.get("Options").get("0");
    for (const char* key : { "NVIJ_IsMedAut", "NVIJ_UserMedi", "NVIJ_AutPprSt", "NVIJ_MdGropID" })
        options.append(key);
    // Each row gives a setting its full range and its starting value. The range of NVIJ_UserMedi
    // already holds 10005, which the menu does not offer yet, and NVIJ_Medi holds 5, its driver
    // medium, so that a test can add the item and choose it.
    const struct {
        const char* key;
        platform::Value range;
        const char* initial;
    } settings[] = {
        { "NVIJ_Medi", choices({ "0", "1", "2", "3", "5", "7" }), "0" },
        { "NVIJ_IsMedAut", choices({ "0", "1" }), "0" },
        { "NVIJ_UserMedi", choices({ "0", "10003", "10005" }), "0" },
        { "NVIJ_AutPprSt", choices({ "0", "1" }), "1" },
        { "NVIJ_MdGropID", choices({ "5", "7" }), "5" },
        { "NVIJ_FdSo", choices({ "0", "1", "3", "5", "11", "16" }), "3" },
    };
    for (const auto& setting : settings) {
        data.get("Ranges").set(setting.key, setting.range);
        data.get("Defaults").set(setting.key, setting.initial);
    }
    auto captions = data.get("Captions");
    // Medium 3 needs a caption although the menu has no item for it: it is the driver medium
    // behind 10003, and the current media caption names it.
    captions.get("NVIJ_Medi").set("3", captionEntry("Canvas"));
    captions.get("NVIJ_Medi").set("7", captionEntry("Heavyweight Paper"));
    captions.get("NVIJ_FdSo").set("11", captionEntry("Automatic Roll"));
    for (const auto& [source, title] : std::initializer_list<std::pair<const char*, const char*>> {
             { "11", "Roll Paper" }, { "12", "Roll Paper (Manual)" }, { "13", "Roll Paper (Banner)" } })
        captions.get("NVIJ_PSrc").set(source, captionEntry(title));
    // These texts belong to a key as a whole and not to one of its values, so each sits under an
    // empty value name. The user medium's number is part of its key, after the comma.
    for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>> {
             { "NVIJUI_UserMediaNumber,5", "User Medium 5" }, { "Millimeters", "mm" }, { "Centimeters", "cm" },
             { "Inches", "in" } })
        captions.set(key, platform::Value::dictionary({ { "", captionEntry(text) } }));
    // The order of the entries is relied on: Automatic is reached as item 0, and the user media
    // group is the last of five, at index 4, where a later test removes and replaces it.
    data.get("MenuInfo").set("NVIJ_CumMedMu",
        groupNode("0", "Media",
            platform::Value::array({ mediaNode("1", "Automatic", "NVIJ_IsMedAut"), mediaNode("0", "Plain Paper"),
                groupNode("3", "Photo Papers",
                    platform::Value::array({ mediaNode("1", "Matte Photo Paper"), mediaNode("2", "Glossy Photo Paper") })),
                mediaNode("7", "Heavyweight Paper"), userGroup(platform::Value::array({ mediaNode("10003", "Custom Canvas") })) })));
    return data;
}

// One reply entry of the printer's paper settings for a feed source.
platform::Value entryFor(const char* feed, std::initializer_list<std::pair<const char*, const char*>> values = {})
{
    // An entry with no further values still makes the reply list non-empty, which is enough to
    // enable the automatic box when the condition is 1.
    auto entry = platform::Value::dictionary({ { "NVIJ_FdSo", feed }, { "PaperState", "1" } });
    for (const auto& [key, value] : values)
        entry.set(key, value);
    return entry;
}

// The fixture prepares everything a pane reads while opening, and openPaper() then builds a new
// pane for each case. Pointers to views, wrappers or the status model belong to the pane that was
// open when they were fetched, so they have to be fetched again after another openPaper().
class LargeFormatPaperControls : public ClassicPaneTest {
protected:
    platform::ScopedVirtualClock clock;

    void SetUp() override
    {
        ClassicPaneTest::SetUp();
        registerPaneTestClasses();
        // The counting box is registered under its own name together with the name of the class it
        // extends, and tag 40 in the table below picks it. The pane then builds it like any other
        // control.
        CDRXV2Control::registerControlClass(
            "CountingAutoPaperBox", "CDRXV2AutoPaperSettingCheckBox", [] { return platform::makeRef<CountingAutoPaperBox>(); });
        // Each row maps a layout tag to a control class and to the setting it edits, named without
        // its prefix. An empty setting name marks a control that follows other settings or the
        // printer's status instead of editing one.
        paneTagTable() = {
            { 5, { "CDRXV2LFPV2_MediaGroupingPopupButton", "Medi" } },
            { 1, { "CDRXV2LFPV2_PaperSourcePopupButton", "PSrc" } },
            { 23, { "CDRXV2PrinterMediaStaticTextField", "" } },
            { 2204, { "CDRXV2SheetPaperSizeTextField", "" } },
            { 30, { "CDRXV2MediaGroupingTextField", "" } },
            { 31, { "CDRXV2FeedSourceTextField", "" } },
            { 40, { "CountingAutoPaperBox", "AutPprSt" } },
            { 41, { "CDRXV2LFPFeedSourceSwitchForAutoSettingTabView", "" } },
            { 42, { "CDRXV2LFPMediaGroupingSwitchForAutoSettingTabView", "" } },
            { 3, { "CDRXV2LFPV2_RollPaperWidthPopupButton", "RoWd" } },
            { 2201, { "CDRXV2LFPPSRollPaperWidthTextField", "RoWd" } },
            { 2200, { "CDRXV2LFPPSRollPaperWidthSwitchTabView", "" } },
            { 2202, { "CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView", "" } },
            { 2205, { "CDRXV2LFPRollPaperWidthSwitchForAutoSettingSizeInfoTabView", "" } },
        };
        CountingAutoPaperBox::refreshes = 0;
        // The factory has to be in place before a pane opens, since the status model is made along
        // with the data manager. Each opened pane gets a new model, back at condition 1 with no
        // medium.
        calderin_test::CallLog::shared().statusModels = [] { return platform::makeRef<ScriptedLargeFormatStatus>(); };
        auto resources = plugInUIResources();
        // The pane entry names the same resource with the ending .nib; only the stem is shared
        // with the layout stored here.
        resources["LargeFormatPaper_Test.layout"] = paperLayout;
        sandbox.writePlugInBundle(resources);
        // The printer's media numbers of the driver's media.
        const auto table = sandbox.host(std::string(driverBasePath) + "/CmdData/C208Cmd.bundle/Contents/Resources/LFP.cmd");
        // copy_file does not create missing directories, so the bundle's path has to exist first.
        // The overwrite option keeps the copy from failing when a file is already there.
        std::filesystem::create_directories(table.parent_path());
        std::filesystem::copy_file(
            SUITE_SOURCE_DIR "/print-dialog/tests/data/LFP.cmd", table, std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override
    {
        // The system goes first, while the tag table and the application its controls were built
        // with still exist. The shared application is ended last.
        system.reset();
        paneTagTable().clear();
        calderin_test::CallLog::shared().statusModels = nullptr;
        // User defaults outlive a test, so the units chosen by the sheet size cases would
        // otherwise decide the captions of later tests.
        platform::UserDefaults::standard().remove("AppleMeasurementUnits");
        platform::testing::FreshShared<platform::ui::Application>::end();
    }
    // The pane shown once over the model, the printer's answers set before.
    void openPaper(platform::Value data = largeFormatPaperModel(), platform::Value entries = platform::Value::array(),
        std::int32_t condition = 1)
    {
        // The pane list is replaced as a whole, so the layout above is the one pane described
        // whatever rollModel() had listed.
        data.get("MachineAttributes")
            .set("NVIJPaneInfo",
                platform::Value::array({ paneEntry("NVIJ_Pane_LFPV2_PrintSetting", "Main", "LargeFormatPaper_Test.nib") }));
        open(std::move(data));
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(status(), nullptr);
        // The status model exists only after open(), and the first update reads it, so the script
        // goes exactly between the two.
        status()->script(std::move(entries), condition);
        ASSERT_EQ(pane->updateControlsData(kDRXUpdateReasonFirstShow), 0);
        // The first show can queue a write of its own. With the default empty entries the
        // automatic box is forced off, so NVIJ_AutPprSt goes from its default 1 to 0 here and not
        // in the middle of a test.
        settle();
    }
    ScriptedLargeFormatStatus* status() const
    {
        // The cast gives null when the pane runs on another kind of status model. openPaper()
        // asserts against that, so the test that swaps the model calls open() directly.
        return dynamic_cast<ScriptedLargeFormatStatus*>(system->get()->getPDEDataManager()->getPrinterStatusDataManager());
    }
    // What waits after a refresh is written.
    std::size_t settle() { return platform::RunLoop::current().runUntilIdle(); }
    void refreshAs(std::int32_t reason) { ASSERT_EQ(pane->updateControlsData(reason), 0); }
    bool automaticTicked() { return ticked("automatic"); }
    // Looks a control up by its layout tag. The result is null both when no control has the tag
    // and when the control is not a T, and the local reference ends with the call, leaving the
    // pane's container as the owner.
    template <class T = CDRXV2Control> T* wrapper(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(paneID, found);
        return dynamic_cast<T*>(found.get());
    }
    std::string text(const char* identifier) { return find<platform::ui::TextField>(identifier)->stringValue(); }
    // The media popup's item of that tag, at any depth.
    platform::ui::MenuItem* mediaItem(std::int64_t tag)
    {
        // Tags are the numeric media values, so tag 1 fits both Automatic and Matte Photo Paper.
        // Tests that mean Automatic take item 0 of the menu instead.
        auto* item = CDRXV2SubMenuPopupButton::findMenuItem(*find<platform::ui::PopUpButton>("media")->menu(), tag);
        EXPECT_NE(item, nullptr) << tag;
        return item;
    }
    // The tags of the media items that carry a check mark.
    std::vector<std::int64_t> checkedMedia()
    {
        std::vector<std::int64_t> tags;
        // The walk is a std::function because the lambda has to call itself by name for submenus.
        std::function<void(const platform::ui::Menu&)> walk = [&](const platform::ui::Menu& menu) {
            for (const auto& item : menu.items()) {
                // An item with a submenu is entered but its own state is left out. A checked group
                // would therefore not show up in the result, which lists leaf items only.
                if (item->submenu())
                    walk(*item->submenu());
                else if (item->state() == platform::ui::ControlState::On)
                    tags.push_back(item->tag());
            }
        };
        walk(*find<platform::ui::PopUpButton>("media")->menu());
        return tags;
    }
};

} // namespace

TEST_F(LargeFormatPaperControls, EachViewGetsItsClassAndTheMediaPopupTheMediaSetting)
{
    openPaper();
    const struct {
        std::int32_t paneID;
        const char* className;
    } rows[] = {
        { 5, "CDRXV2LFPV2_MediaGroupingPopupButton" }, { 1, "CDRXV2LFPV2_PaperSourcePopupButton" },
        { 23, "CDRXV2PrinterMediaStaticTextField" }, { 2204, "CDRXV2SheetPaperSizeTextField" },
        { 30, "CDRXV2MediaGroupingTextField" }, { 31, "CDRXV2FeedSourceTextField" }, { 40, "CountingAutoPaperBox" },
        { 41, "CDRXV2LFPFeedSourceSwitchForAutoSettingTabView" }, { 42, "CDRXV2LFPMediaGroupingSwitchForAutoSettingTabView" },
        { 3, "CDRXV2LFPV2_RollPaperWidthPopupButton" }, { 2201, "CDRXV2LFPPSRollPaperWidthTextField" },
        { 2200, "CDRXV2LFPPSRollPaperWidthSwitchTabView" }, { 2202, "CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView" },
        { 2205, "CDRXV2LFPRollPaperWidthSwitchForAutoSettingSizeInfoTabView" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.paneID);
        auto* control = wrapper(row.paneID);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getControlClassName(), row.className);
    }
    // Both popups also have to count as the general kind they build on, since code may ask for
    // that name and not for the large-format one.
    EXPECT_TRUE(wrapper(1)->isControlKindOfClass("CDRXV2PaperSourcePopupButton"));
    EXPECT_TRUE(wrapper(3)->isControlKindOfClass("CDRXV2RollPaperWidthPopupButton"));
    // Only the top level is listed, in the order of the tree; the two photo papers sit in the
    // submenu of their group.
    EXPECT_EQ(find<platform::ui::PopUpButton>("media")->itemTitles(),
        (std::vector<std::string> { "Automatic", "Plain Paper", "Photo Papers", "Heavyweight Paper", "User Media" }));
}

// Choosing a medium touches three settings that must agree: the automatic flag, the user medium
// and the driver medium. Either all three are written, including those that keep their value, or
// none. The automatic entry writes its flag alone and leaves the medium at 7, ready for when
// automatic is turned off.
TEST_F(LargeFormatPaperControls, AMediaChoiceWritesAutomaticUserAndDriverMediaInOrder)
{
    const struct {
        const char* name;
        // The first three numbers are the settings before the click, then comes the clicked tag,
        // then the settings after it. For user medium 10003 the driver medium is 10003 modulo
        // 10000, which is 3.
        std::int64_t automatic, media, user;
        std::int64_t clicked;
        std::int64_t wantAutomatic, wantUser, wantMedia;
        std::size_t writes;
    } cases[] = {
        { "a user medium", 0, 0, 0, 10003, 0, 10003, 3, 3 },
        { "an ordinary medium while automatic media is on, though it is the media setting", 1, 7, 0, 7, 0, 0, 7, 3 },
        { "an ordinary medium after a user medium", 0, 3, 10003, 7, 0, 0, 7, 3 },
        { "the medium already chosen", 0, 7, 0, 7, 0, 0, 7, 0 },
        { "the automatic entry", 0, 7, 0, 1, 1, 0, 7, 1 },
        { "the automatic entry again", 1, 7, 0, 1, 1, 0, 7, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openPaper();
        set("IsMedAut", c.automatic);
        set("Medi", c.media);
        set("UserMedi", c.user);
        // The popup has to take in the three settings before the click, because it compares the
        // choice with what is current. Messages are cleared afterwards, so that the writes of this
        // preparation are not counted.
        refresh();
        NVIJDMStandIn_ClearMessages();
        // This is a reference to the live list, so its size can be compared after the click
        // without fetching it again.
        const auto& usage = system->get()->getPDEDataManager()->getAppletDataManager()->getChangeSettingsArray();
        const auto before = usage.size();
        // A clicked value of 1 means the automatic entry here; a search by tag could not tell it
        // from Matte Photo Paper.
        auto* item = c.clicked == 1 ? find<platform::ui::PopUpButton>("media")->itemAt(0) : mediaItem(c.clicked);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->perform());
        EXPECT_EQ(setting("IsMedAut"), c.wantAutomatic);
        EXPECT_EQ(setting("UserMedi"), c.wantUser);
        EXPECT_EQ(setting("Medi"), c.wantMedia);
        EXPECT_EQ(writes(), c.writes) << "the whole change list, or nothing";
        ASSERT_EQ(usage.size(), before + 1) << "every choice is noted";
        // A user medium is noted under Medi as well, not under UserMedi, and a choice that writes
        // nothing still adds its note.
        EXPECT_EQ(usage.back(), c.clicked == 1 ? "IsMedAut" : "Medi");
    }
}

TEST_F(LargeFormatPaperControls, AUserMediumBecomesThePopupsValueAndItsOnlyCheckedItem)
{
    openPaper();
    ASSERT_TRUE(mediaItem(10003)->perform());
    auto* popup = wrapper<CDRXV2LFPV2_MediaGroupingPopupButton>(5);
    ASSERT_NE(popup, nullptr);
    // The popup reports the user medium while the Medi setting holds 3; without that difference it
    // could not tell 10003 from an ordinary medium 3.
    EXPECT_EQ(popup->getControlValue(), 10003);
    EXPECT_EQ(checkedMedia(), (std::vector<std::int64_t> { 10003 }));
    EXPECT_EQ(find<platform::ui::PopUpButton>("media")->titleOfSelectedItem(), "User Media") << "its group is the face";
    EXPECT_EQ(text("currentMedia"), "Canvas") << "the driver's medium modulo 10000";
}

TEST_F(LargeFormatPaperControls, WithAutomaticMediaOnlyTheAutomaticItemIsCheckedAndShown)
{
    openPaper();
    // Medium 2 lies inside a group, so the button shows the group's title. This gives the
    // automatic flag both a face and a check mark to take over.
    ASSERT_TRUE(mediaItem(2)->perform());
    auto* popup = find<platform::ui::PopUpButton>("media");
    ASSERT_EQ(popup->titleOfSelectedItem(), "Photo Papers");
    set("IsMedAut", 1);
    refresh();
    EXPECT_EQ(popup->titleOfSelectedItem(), "Automatic");
    EXPECT_EQ(popup->itemAt(0)->state(), platform::ui::ControlState::On);
    EXPECT_TRUE(popup->itemAt(0)->isEnabled());
    // Tag 1 alone would also fit Matte Photo Paper; together with the state of item 0 checked
    // above, it proves that the mark is on Automatic.
    EXPECT_EQ(checkedMedia(), (std::vector<std::int64_t> { 1 })) << "no medium is checked beside it";

    // A model without the automatic option never takes its entry as chosen.
    auto data = largeFormatPaperModel();
    auto options = data.get("Options").get("0");
    // The list is rebuilt without the key. Unlike an append to the shared list, a new array has to
    // be set back into the model.
    auto kept = platform::Value::array();
    for (const auto& key : options.asArray())
        if (key.toString() != "NVIJ_IsMedAut")
            kept.append(key);
    data.get("Options").set("0", kept);
    // The value stays 1 on purpose: with the option gone from the list, the popup has to ignore it
    // and show medium 0, Plain Paper.
    data.get("Defaults").set("NVIJ_IsMedAut", "1");
    openPaper(data);
    EXPECT_FALSE(wrapper<CDRXV2LFPV2_MediaGroupingPopupButton>(5)->isSelectMediaAuto());
    EXPECT_EQ(find<platform::ui::PopUpButton>("media")->titleOfSelectedItem(), "Plain Paper");
}

// The range of NVIJ_UserMedi contains 10003 in both cases, so it cannot be what decides. With the
// media range 0 and 3 the item is enabled, because 10003 modulo 10000 is 3; with 0 and 7 it is
// not. Medium 2 is in neither range and serves as the ordinary counterpart.
TEST_F(LargeFormatPaperControls, AUserMediumIsEnabledByItsDriverMedium)
{
    const struct {
        platform::Value range;
        bool enabled;
    } cases[] = { { choices({ "0", "3" }), true }, { choices({ "0", "7" }), false } };
    for (const auto& c : cases) {
        auto data = largeFormatPaperModel();
        data.get("Ranges").set("NVIJ_Medi", c.range);
        openPaper(data);
        EXPECT_EQ(mediaItem(10003)->isEnabled(), c.enabled);
        EXPECT_EQ(mediaItem(2)->isEnabled(), false);
    }
}

TEST_F(LargeFormatPaperControls, TheUserMediaGroupFollowsTheLatestTree)
{
    openPaper();
    // This is the tree inside the open model, not a copy, so the edits below reach the popup at
    // the next refresh without reopening the pane.
    auto tree = modelDataOf(system->get()->getPDEDataManager()).get("MenuInfo").get("NVIJ_CumMedMu");
    auto entries = tree.get("SubItems");
    ASSERT_TRUE(entries.removeAt(entries.size() - 1));
    entries.append(userGroup(platform::Value::array({ mediaNode("10003", "Custom Canvas"), mediaNode("10005", "Backlit Film") })));
    refresh();
    auto* popup = find<platform::ui::PopUpButton>("media");
    // Five items before and five after; a count of six would mean that the old group had been left
    // beside the new one.
    ASSERT_EQ(popup->numberOfItems(), 5u) << "the group is replaced, not added";
    auto* group = popup->itemAt(4);
    ASSERT_TRUE(group->submenu());
    EXPECT_EQ(group->submenu()->numberOfItems(), 2u);
    ASSERT_TRUE(mediaItem(10005)->perform()) << "the new item clicks the popup";
    EXPECT_EQ(setting("UserMedi"), 10005);
    // 10005 modulo 10000 is 5, which the model's media range contains, so the rebuilt item is
    // enabled and its choice goes through.
    EXPECT_EQ(setting("Medi"), 5);
}

// The current feed is 3 by default, so an entry for feed 1 says nothing about it and the caption
// stays a dash. In the last two cases the driver medium is 5 both times; the added user media
// number is what turns the caption from Printable Disc to User Medium 5.
TEST_F(LargeFormatPaperControls, ThePrintersMediaCaptionNamesWhatTheCurrentPathHolds)
{
    const struct {
        const char* name;
        platform::Value entries;
        const char* shown;
    } cases[] = {
        { "nothing reported", platform::Value::array(), "-" },
        { "another path only", platform::Value::array({ entryFor("1", { { "NVIJ_Medi", "5" } }) }), "-" },
        { "a driver medium", platform::Value::array({ entryFor("3", { { "NVIJ_Medi", "5" } }) }), "Printable Disc" },
        { "user medium 5", platform::Value::array({ entryFor("3", { { "NVIJ_Medi", "5" }, { "UserMediaNumber", "5" } }) }),
            "User Medium 5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openPaper(largeFormatPaperModel(), c.entries);
        EXPECT_EQ(text("printerMedia"), c.shown);
        // The dash is a placeholder and not a name, so it gets no tool tip; a real name is
        // repeated there in full.
        EXPECT_EQ(wrapper(23)->getToolTip(), std::string(c.shown) == "-" ? "" : c.shown);
        EXPECT_FALSE(find<platform::ui::TextField>("printerMedia")->isHidden());
        EXPECT_TRUE(find<platform::ui::TextField>("printerMedia")->isEnabled());
    }
    // Under a status model of another kind the captions cannot say anything.
    calderin_test::CallLog::shared().statusModels = [] { return platform::makeRef<CDRXV2PrinterStatusDataManager>(); };
    auto data = largeFormatPaperModel();
    data.get("MachineAttributes").set("NVIJPaneInfo", platform::Value::array({ paneEntry("NVIJ_Pane_LFPV2_PrintSetting", "Main", "LargeFormatPaper_Test.nib") }));
    // openPaper() would stop here, because its check for the scripted model fails with the plain
    // one. The refresh is therefore called on the controls themselves, where its result can be
    // read.
    open(data);
    SNSUpdateControlInfo info;
    // -50 is the platform's parameter error. The field keeps its dash even so, and does not go
    // blank.
    EXPECT_EQ(wrapper(23)->updateControlData(info), -50);
    EXPECT_EQ(text("printerMedia"), "-");
    EXPECT_EQ(wrapper(2204)->updateControlData(info), -50);
}

// The caption needs a sheet path, a reported size and the dimensions of that size. In the first
// case the size is there, but feed 16 is a roll path, so a dash is shown. Centimeters in the
// user's defaults gives millimetres with one decimal under FY17LFPUI and centimetres with two
// under the other type.
TEST_F(LargeFormatPaperControls, TheSheetCaptionGivesTheReportedSizeInTheUsersUnits)
{
    const auto sized = [](std::initializer_list<std::pair<const char*, const char*>> values) {
        return platform::Value::array({ entryFor("0", values) });
    };
    const struct {
        const char* name;
        const char* feed;
        platform::Value entries;
        const char* units;
        const char* uiType;
        const char* separator;
        const char* shown;
    } cases[] = {
        { "a roll path", "16", platform::Value::array({ entryFor("16", { { "NVIJ_Size", "8" } }) }), "Inches", "FY17LFPUI", ".", "-" },
        { "nothing reported", "0", sized({}), "Inches", "FY17LFPUI", ".", "-" },
        { "a paper size in inches", "0", sized({ { "NVIJ_Size", "8" } }), "Inches", "FY17LFPUI", ".", "11.69 x 16.54 in" },
        { "a paper size in millimetres", "0", sized({ { "NVIJ_Size", "8" } }), "Centimeters", "FY17LFPUI", ",",
            "297,0 x 420,0 mm" },
        { "a paper size in centimetres", "0", sized({ { "NVIJ_Size", "8" } }), "Centimeters", "Other", ".",
            "29.70 x 42.00 cm" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::UserDefaults::standard().set("AppleMeasurementUnits", c.units);
        // The separator is replaced until the end of this pass of the loop, so the comma of the
        // millimetre case does not carry over into the next one.
        platform::TestHook<UDRXV2Formatter::DecimalSeparator>::Scoped separator(
            std::make_shared<UDRXV2Formatter::DecimalSeparator>(c.separator));
        auto data = largeFormatPaperModel();
        data.get("Defaults").set("NVIJ_FdSo", c.feed);
        data.get("MachineAttributes").set("NVIJUIType", c.uiType);
        openPaper(data, c.entries);
        // Paper size 8 is A3 (297 x 420 mm), known once the dialog has pushed its own paper.
        const auto a3 = platform::Value::array({ 0, 0, 1190.55, 841.89 });
        // The long side comes first in the array, in points of 1/72 inch, while the caption starts
        // with the short one: 841.89 / 72 is 11.69 and 1190.55 / 72 is 16.54. In millimetres the
        // same numbers are 297.0 and 420.0.
        modelDataOf(system->get()->getPDEDataManager()).set("PaperSizes",
            platform::Value::dictionary({ { "8", platform::Value::dictionary({ { "Paper", a3 }, { "Page", a3 } }) } }));
        refresh();
        EXPECT_EQ(text("sheetSize"), c.shown);
    }
}

TEST_F(LargeFormatPaperControls, TheCurrentMediaAndFeedCaptionsNameTheirSettings)
{
    openPaper();
    EXPECT_EQ(text("currentMedia"), "Plain Paper");
    EXPECT_EQ(text("currentFeed"), "Front Feed");
    set("FdSo", 11);
    // The feed was set without a refresh. The media choice makes the pane refresh its other
    // controls too, so both captions are current without a further call.
    ASSERT_TRUE(mediaItem(7)->perform());
    EXPECT_EQ(text("currentMedia"), "Heavyweight Paper");
    EXPECT_EQ(text("currentFeed"), "Automatic Roll");
}

// The box's forced value is written after the refresh; a time-out forces it off and a later reply gives
// the user's choice back, unless a first show reloaded the choice in between.
TEST_F(LargeFormatPaperControls, TheAutomaticBoxIsForcedOffByATimeOutAndRestoredByAReply)
{
    const auto replies = platform::Value::array({ entryFor("3") });
    // The entry is for feed 3, the model's default path, so the first show finds a reply and
    // leaves the box enabled and ticked.
    openPaper(largeFormatPaperModel(), replies, 1);
    auto* box = find<platform::ui::Button>("automatic");
    ASSERT_TRUE(box->isEnabled());
    ASSERT_TRUE(automaticTicked());
    ASSERT_EQ(setting("AutPprSt"), 1);
    EXPECT_EQ(selectedTab("feedSwitch"), "FdSr.ST");
    EXPECT_EQ(selectedTab("mediaSwitch"), "MdGr.ST");

    // The steps build on each other and their order matters. The running poll comes after a
    // time-out to show that starting to ask again does not bring the box back; it takes a reply
    // with condition 1.
    const struct {
        const char* name;
        std::int32_t condition;
        bool enabled;
        std::int64_t written;
    } steps[] = {
        { "a time-out", 3, false, 0 },
        { "a new poll running", 0, false, 0 },
        { "a reply", 1, true, 1 },
        { "offline", 4, false, 0 },
        { "a reply again", 1, true, 1 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        status()->script(replies, step.condition);
        // Read before the refresh, so the check below shows that the box already has its new face
        // while the setting still holds the old value. The write is in the queue until settle()
        // runs it.
        const auto before = setting("AutPprSt");
        refresh();
        EXPECT_EQ(box->isEnabled(), step.enabled);
        EXPECT_EQ(automaticTicked(), step.written == 1);
        EXPECT_EQ(setting("AutPprSt"), before) << "nothing is written inside the refresh";
        settle();
        EXPECT_EQ(setting("AutPprSt"), step.written);
        // The caption tabs need both the automatic setting at 1 and a condition of 0 or 1. After
        // the time-out the written value is 0, so the running poll shows the popups although its
        // condition alone would allow the captions.
        const bool caption = step.written == 1 && (step.condition == 0 || step.condition == 1);
        EXPECT_EQ(selectedTab("feedSwitch"), caption ? "FdSr.ST" : "FdSr.PU");
        EXPECT_EQ(selectedTab("mediaSwitch"), caption ? "MdGr.ST" : "MdGr.PU");
    }

    // A first show while forced off reloads the choice from the setting, which is 0 by then.
    status()->script(replies, 3);
    refresh();
    settle();
    // The reason makes the difference: an ordinary refresh keeps the remembered choice of 1, while
    // a first show reads it anew from the setting. The reply that follows then enables the box but
    // leaves it unticked.
    refreshAs(kDRXUpdateReasonFirstShow);
    status()->script(replies, 1);
    refresh();
    settle();
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(automaticTicked());
    EXPECT_EQ(setting("AutPprSt"), 0);

    // The user's own choice is kept while forced off, and only a reply lets it write 1.
    ASSERT_TRUE(box->performClick());
    EXPECT_EQ(setting("AutPprSt"), 1);
    // The condition says reply, but the list is empty. That is enough to force the box off, so
    // both have to be present for it to be enabled.
    status()->script(platform::Value::array(), 1);
    refresh();
    settle();
    EXPECT_FALSE(box->isEnabled()) << "no printer values at all";
    EXPECT_EQ(setting("AutPprSt"), 0);
    // The setting is 0 by now, while the box still remembers the 1 the user clicked. That kept
    // value is what a later reply would restore.
    EXPECT_EQ(wrapper<CDRXV2AutoPaperSettingCheckBox>(40)->getSaveingValue(), 1);
}

TEST_F(LargeFormatPaperControls, ARefusedWriteOfTheAutomaticBoxEndsWithoutRefreshingAgainAndAgain)
{
    const auto replies = platform::Value::array({ entryFor("3") });
    openPaper(largeFormatPaperModel(), replies, 1);
    ASSERT_EQ(setting("AutPprSt"), 1);
    // The failures are switched on after opening, so the first show runs normally and the setting
    // stands at 1 when the refusal begins.
    modelDataOf(system->get()->getPDEDataManager()).set("FailingMessages", platform::Value::array({ 3400, 3401 }));
    NVIJDMStandIn_ClearMessages();
    // Opening the pane has already refreshed the box, so the count starts again just before the
    // step being measured.
    CountingAutoPaperBox::refreshes = 0;

    status()->script(replies, 3);
    refresh();
    EXPECT_EQ(CountingAutoPaperBox::refreshes, 2) << "its own refresh and the one of the pane it asked for";
    EXPECT_EQ(settle(), 1u) << "one queued write";
    // A refused attempt is counted as a write too. A count above 1 would mean that the refusal
    // itself had started another round of refresh and write.
    EXPECT_EQ(writes(), 1u) << "tried once, refused, and not tried again by itself";
    // Setting and box differ from here on: the model still holds 1 while the box shows the forced
    // 0.
    EXPECT_EQ(setting("AutPprSt"), 1);
    EXPECT_FALSE(find<platform::ui::Button>("automatic")->isEnabled());
    EXPECT_FALSE(automaticTicked());

    // Each later refresh asks once more, and only once.
    CountingAutoPaperBox::refreshes = 0;
    refresh();
    // The box is already forced off, so its face does not change and it asks for no second refresh
    // of the pane. The count of writes below is 2 because the messages were not cleared in
    // between.
    EXPECT_EQ(CountingAutoPaperBox::refreshes, 1);
    EXPECT_EQ(settle(), 1u);
    EXPECT_EQ(writes(), 2u);
}

// A layout may list the items in any order, so each class accepts each of its own identifiers as
// the first one. An identifier further back does not count, even if it belongs to the class.
TEST_F(LargeFormatPaperControls, TabViewsAreKnownByTheirFirstItemOnly)
{
    // The pane is needed for the last check of the loop, which passes its media popup; the tab
    // views are built by hand.
    openPaper();
    using Test = bool (*)(const platform::ui::View*, const SNSControlCreationData*);
    const struct {
        const char* name;
        Test test;
        std::vector<const char*> accepted;
    } classes[] = {
        { "feed", CDRXV2LFPFeedSourceSwitchForAutoSettingTabView::isMyClassView, { "FdSr.PU", "FdSr.ST" } },
        { "media", CDRXV2LFPMediaGroupingSwitchForAutoSettingTabView::isMyClassView, { "MdGr.PU", "MdGr.ST" } },
        { "width", CDRXV2LFPPSRollPaperWidthSwitchTabView::isMyClassView, { "RPWS.PU", "RPWS.ST" } },
        { "auto width", CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView::isMyClassView, { "ROWD.PU", "ROWD.ST", "SHSZ.ST" } },
        { "size info", CDRXV2LFPRollPaperWidthSwitchForAutoSettingSizeInfoTabView::isMyClassView, { "ROWDSI.ST", "SHSZSI.ST" } },
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        for (const char* identifier : c.accepted) {
            platform::ui::TabView first;
            first.addItem(std::make_shared<platform::ui::TabViewItem>(identifier));
            EXPECT_TRUE(c.test(&first, nullptr)) << identifier;
            platform::ui::TabView second;
            second.addItem(std::make_shared<platform::ui::TabViewItem>("Other"));
            second.addItem(std::make_shared<platform::ui::TabViewItem>(identifier));
            EXPECT_FALSE(c.test(&second, nullptr)) << identifier << " as the second item";
        }
        // The test also gets views of other kinds and has to answer no for them, not take them for
        // a tab view.
        EXPECT_FALSE(c.test(find<platform::ui::View>("media"), nullptr)) << "no tab view";
    }
}

// The path switches the field between enabled and disabled but does not change its text: both 420
// mm cases read the same. The popup stays visible and enabled on the sheet path and with a single
// width. The captions round the second unit, as 420 / 25.4 gives 16.5 and 24 x 25.4 gives 610.
TEST_F(LargeFormatPaperControls, TheRollWidthFieldIsEnabledExactlyOnARollPath)
{
    const struct {
        const char* name;
        const char* feed;
        platform::Value widths;
        const char* width;
        bool enabled;
        const char* caption;
    } cases[] = {
        { "a sheet path", "0", choices({ "1", "2", "3" }), "2", false, "420 mm (16.5 in)" },
        { "a roll path", "16", choices({ "1", "2", "3" }), "2", true, "420 mm (16.5 in)" },
        { "a roll path with one width", "16", choices({ "1" }), "1", true, "24 in (610 mm)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = largeFormatPaperModel();
        data.get("Defaults").set("NVIJ_FdSo", c.feed);
        data.get("Ranges").set("NVIJ_RoWd", c.widths);
        data.get("Defaults").set("NVIJ_RoWd", c.width);
        openPaper(data);
        auto* field = find<platform::ui::TextField>("widthField");
        EXPECT_FALSE(field->isHidden());
        EXPECT_EQ(field->isEnabled(), c.enabled);
        EXPECT_EQ(field->stringValue(), c.caption);
        auto* popup = find<platform::ui::PopUpButton>("width");
        EXPECT_FALSE(popup->isHidden()) << "shown with one width too";
        EXPECT_TRUE(popup->isEnabled());
    }
}

TEST_F(LargeFormatPaperControls, TheWidthTabsFollowPaperPathFeedAndWhatThePrinterReported)
{
    // The printer's medium 20 is the driver's medium 5, the chosen media group.
    const struct {
        // The rows up to the offline one each change one thing against the first. The width
        // caption needs source 11, feed 11, the matching medium and an applied width; losing any
        // one of these brings the popup back. Offline leaves that tab alone but sends the
        // automatic width tab to its popup, and the size information follows the paper path alone.
        const char* name;
        const char* feed;
        const char* source;
        std::uint16_t printerMedia;
        bool applied;
        std::int32_t condition;
        const char* width;
        const char* autoWidth;
        const char* sizeInfo;
    } cases[] = {
        { "the printer chooses the roll and has applied its width", "11", "11", 20, true, 1, "RPWS.ST", "ROWD.ST", "ROWDSI.ST" },
        { "its width not applied", "11", "11", 20, false, 1, "RPWS.PU", "ROWD.ST", "ROWDSI.ST" },
        { "another medium", "11", "11", 21, true, 1, "RPWS.PU", "ROWD.ST", "ROWDSI.ST" },
        { "no medium reported", "11", "11", 0xFFFF, true, 1, "RPWS.PU", "ROWD.ST", "ROWDSI.ST" },
        { "a roll feed of its own", "16", "11", 20, true, 1, "RPWS.PU", "ROWD.ST", "ROWDSI.ST" },
        { "offline on a roll path", "11", "11", 20, true, 4, "RPWS.ST", "ROWD.PU", "ROWDSI.ST" },
        { "a sheet path", "0", "1", 20, true, 1, "RPWS.PU", "SHSZ.ST", "SHSZSI.ST" },
        { "a path that is neither", "5", "1", 20, true, 1, "RPWS.PU", "ROWD.PU", "SHSZSI.ST" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = largeFormatPaperModel();
        data.get("Defaults").set("NVIJ_FdSo", c.feed);
        data.get("Defaults").set("NVIJ_PSrc", c.source);
        // The entry is made for the case's own feed, so the printer is reporting on the current
        // path in each row and a missing report cannot be the cause of a popup.
        openPaper(data, platform::Value::array({ entryFor(c.feed) }), c.condition);
        // Medium and flag go to the model that openPaper() has just created, so they can be set
        // only now, and the pane needs one more refresh to see them.
        status()->setPrinterMedia(c.printerMedia);
        status()->setWidthApplied(c.applied);
        refresh();
        EXPECT_EQ(selectedTab("widthSwitch"), c.width);
        EXPECT_EQ(selectedTab("autoWidthSwitch"), c.autoWidth);
        EXPECT_EQ(selectedTab("sizeInfoSwitch"), c.sizeInfo);
    }
}

// The printer's 24-inch roll through a real reply: the applicable width is the one whose code is 1728
// (1/72 inch), and the width controls show it.
TEST(LargeFormatRollWidth, ApplyingThePrintersRollWritesTheWidthOfItsCode)
{
    // This test has no fixture, so it renews the application and fills the tag table itself, and
    // undoes both at its end.
    platform::testing::FreshShared<platform::ui::Application>::renew();
    registerPaneTestClasses();
    paneTagTable() = {
        { 3, { "CDRXV2LFPV2_RollPaperWidthPopupButton", "RoWd" } },
        { 2201, { "CDRXV2LFPPSRollPaperWidthTextField", "RoWd" } },
        { 2202, { "CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView", "" } },
    };
    // The model that takes in delivered replies is installed here, because this test is about
    // turning a reply into a setting; the fixture's model would skip that step.
    ScriptedPaperSettingStatus::install();
    ScriptedPrinter printer;
    {
        // The block closes the pane before the tag table is cleared and the application ends. The
        // printer is declared outside it and so outlives the system it is bound to.
        OpenPane host;
        auto resources = plugInUIResources();
        resources["LargeFormatPaper_Test.layout"] = paperLayout;
        host.sandbox.writePlugInBundle(resources);
        auto data = largeFormatPaperModel();
        data.get("Defaults").set("NVIJ_PSrc", "11");
        data.get("Defaults").set("NVIJ_FdSo", "16");
        // The width starts at 3, so the later value of 1 can only come from applying the roll.
        data.get("Defaults").set("NVIJ_RoWd", "3");
        data.get("MachineAttributes")
            .set("NVIJPaneInfo",
                platform::Value::array({ paneEntry("NVIJ_Pane_LFPV2_PrintSetting", "Main", "LargeFormatPaper_Test.nib") }));
        host.open(data);
        printer.bind(*host.system);
        auto* model = host.system->get()->getPDEDataManager();
        std::string code;
        // Checked first because the rest depends on it: 1728 / 72 is 24, so value 1 is the 24-inch
        // roll in this model. If its code changed, the failure would show here and not as a wrong
        // match.
        ASSERT_EQ(model->getDataValueCodeByDataID(drxDataID("RoWd"), 1, code), 0);
        ASSERT_EQ(code, "1728");

        // 24 inches are 8640 dots of 1/360 inch.
        printer.deliver(status_test::field(0x06, "0300") + status_test::field(0x2C, "c021"));
        // The width field delivered above holds its low byte first: c021 is 0x21C0, which is 8640.
        auto* status = printer.status();
        // The reported dots are brought to the unit of the width codes before they are compared:
        // 8640 / 360 is 24 inches, and 24 x 72 is 1728, the code of value 1. Delivering the reply
        // is not enough to change the setting; this call does it.
        ASSERT_TRUE(status->setApplicableSettingDataValueForManualApply());
        EXPECT_EQ(host.setting("RoWd"), 1);
        // The flag tells the width tabs that the printer's roll is in use. The scripted model of
        // the other tests sets it by hand.
        EXPECT_TRUE(status->isSetApplicableRollPaperWidthDataValue());
        // Applying the width changes the model, and the controls are checked after this refresh.
        ASSERT_EQ(host.pane->updateControlsData(kDRXUpdateReasonShowAgain), 0);
        // The popup's title separates the two units by a tab, while the text field shows the same
        // caption with a space.
        EXPECT_EQ(host.pane->findView<platform::ui::PopUpButton>("width")->titleOfSelectedItem(), "24 in\t(610 mm)");
        EXPECT_EQ(host.pane->findView<platform::ui::TextField>("widthField")->stringValue(), "24 in (610 mm)");
    }
    paneTagTable().clear();
    platform::testing::FreshShared<platform::ui::Application>::end();
}
