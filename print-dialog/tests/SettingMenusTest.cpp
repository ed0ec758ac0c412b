// The setting menus and the grouping menus in popups of a pane the dialog builds: every value or the
// allowed ones, captions as titles and values as tags, the media and purpose trees with their finds, and
// the paper-size popup whose menu class builds nothing.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2MediaGroupingMenu.h>
#include <calderin/CDRXV2PaperSizePopupButton.h>
#include <calderin/CDRXV2PurposeGroupingMenu.h>
#include <calderin/CDRXV2SubMenuPopupButton.h>
#include <calderin/CDRXV2UIManager.h>

#include <platform/ui/PopUpButton.h>

using namespace calderin_test;

namespace {

using MediaPopup = BuiltMenuPopup<CDRXV2MediaMenu, 1>;
using SourcePopup = BuiltMenuPopup<CDRXV2PaperSourceMenu, 2>;
using GroupingPopup = BuiltMenuPopup<CDRXV2MediaGroupingMenu, 3, CDRXV2SubMenuPopupButton>;
using RollPopup = BuiltMenuPopup<CDRXV2RollPaperWidthMenu, 5>;
using PresetPopup = BuiltMenuPopup<CDRXV2ManualPresetMenu, 6>;
using FeedPopup = BuiltMenuPopup<CDRXV2FeedSourceMenu, 7>;
using PurposePopup = BuiltMenuPopup<CDRXV2PurposeGroupingMenu, 8, CDRXV2SubMenuPopupButton>;
using PentrowPopup = BuiltMenuPopup<CDRXPentrowExpantionMenu, 10>;

// Tag -> (popup class, setting code).
const TagTable menuTable = {
    { 70, { "MediaPopup", "Medi" } },
    { 71, { "SourcePopup", "PSrc" } },
    { 72, { "PresetPopup", "Manu" } },
    { 73, { "RollPopup", "RoWd" } },
    { 74, { "FeedPopup", "FdSo" } },
    { 75, { "PentrowPopup", "OMAL" } },
    { 76, { "CDRXV2PaperSizePopupButton", "" } },
    { 77, { "GroupingPopup", "Medi" } },
    { 78, { "PurposePopup", "Manu" } },
};

// Writes one popup for each row of menuTable, with the row's class name as its identifier, so
// tests look popups up by that name. Each carries an item tagged 99, which would show up in the
// expected lists if a menu kept the layout's own items.
std::string menuLayout()
{
    std::string layout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 400 400">
)";
    // Rows are 30 apart, counted from tag 70: tag 73 stands at y = 90. A tag below 70 would give a
    // negative position.
    for (const auto& [tag, row] : menuTable)
        layout += "    <PopUpButton identifier=\"" + row.first + "\" tag=\"" + std::to_string(tag)
            + "\" frame=\"10 " + std::to_string((tag - 70) * 30) + " 200 26\">\n"
            + "      <MenuItem title=\"From the nib\" tag=\"99\"/>\n    </PopUpButton>\n";
    return layout + "  </TagTablePaneView>\n</layout>\n";
}

// Builds one entry of a grouping tree. Null children leave "SubItems" out, as for a single media,
// while an empty array still writes it and so describes a group with nothing in it.
platform::Value node(const char* key, const char* value, const char* title, platform::Value children = platform::Value())
{
    auto dictionary = platform::Value::dictionary({ { "DataID", key }, { "DataValue", value }, { "Title", title } });
    if (!children.isNull())
        dictionary.set("SubItems", children);
    return dictionary;
}

// Turns code, choice and caption into the nested form the model holds: "Medi", "1", "Matte"
// becomes "NVIJ_Medi" -> "1" -> ["Matte", "About Matte"]. Choices are text here, although the
// menus carry them as number tags.
platform::Value captionsOf(std::initializer_list<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> list)
{
    auto captions = platform::Value::dictionary();
    for (const auto& [code, entries] : list) {
        auto byChoice = platform::Value::dictionary();
        for (const auto& [choice, caption] : entries)
            byChoice.set(choice, platform::Value::array({ caption, std::string("About ") + caption }));
        captions.set(std::string("NVIJ_") + code, byChoice);
    }
    return captions;
}

class SettingMenus : public ::testing::Test, public OpenPane {
protected:
    // Everything a pane needs to be built is put in place before a test calls open: the tag table,
    // the popup classes under the names that table uses, and the bundle with layout and picture.
    void SetUp() override
    {
        registerPaneTestClasses();
        paneTagTable() = menuTable;
        registerPopup<MediaPopup>("MediaPopup", "CDRXV2PopupButton");
        registerPopup<SourcePopup>("SourcePopup", "CDRXV2PopupButton");
        // The base named here matches the third template argument of the popup's alias; the two
        // grouping popups differ from the others in this.
        registerPopup<GroupingPopup>("GroupingPopup", "CDRXV2SubMenuPopupButton");
        registerPopup<RollPopup>("RollPopup", "CDRXV2PopupButton");
        registerPopup<PresetPopup>("PresetPopup", "CDRXV2PopupButton");
        registerPopup<FeedPopup>("FeedPopup", "CDRXV2PopupButton");
        registerPopup<PurposePopup>("PurposePopup", "CDRXV2SubMenuPopupButton");
        registerPopup<PentrowPopup>("PentrowPopup", "CDRXV2PopupButton");
        // The header of a 40x20 PNG is all the view kit reads.
        const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x28\0\0\0\x14\x08\x06\0\0\0", 29)
            + std::string(4, '\0');
        // The picture is declared 40 wide and 20 high (hex 28 and 14), the size from which the
        // purpose test expects 20 by 10. Its name must match the "PurpImag" caption of purpose 1.
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", menuLayout() }, { "Poster.png", png } });
    }
    // The name must be the one menuTable gives for the tag, since the table refers to classes by
    // text and the compiler can't check that the two agree.
    template <class T> static void registerPopup(const char* name, const char* base)
    {
        CDRXV2Control::registerControlClass(name, base, [] { return platform::makeRef<T>(); });
    }

    // Opens the pane over these settings with captions for every value the tests use.
    void open(platform::Value settings, platform::Value ranges, platform::Value allRanges,
        platform::Value menuInfo = platform::Value::dictionary())
    {
        // Starts from the standard model and replaces the parts the menus read. "Ranges" holds the
        // allowed values, "AllRanges" every value a setting has, and "MenuInfo" the grouping
        // trees, which are empty unless a test passes one.
        auto data = standardModelData();
        data.set("Settings", std::move(settings));
        data.set("Ranges", std::move(ranges));
        data.set("AllRanges", std::move(allRanges));
        data.set("MenuInfo", std::move(menuInfo));
        data.set("Captions",
            captionsOf({ { "Medi", { { "0", "Plain" }, { "1", "Matte" }, { "2", "Photo" } } },
                { "PSrc", { { "1", "Rear" }, { "2", "Cassette" }, { "7", "Manual" } } },
                { "Manu", { { "0", "Standard" }, { "1", "Poster" }, { "2", "CAD" } } },
                { "RoWd", { { "10", "10 in" }, { "24", "24 in" } } },
                { "FdSo", { { "0", "Upper" }, { "1", "Lower" } } },
                { "OMAL", { { "0", "Off" }, { "3", "On" } } },
                { "PurpSumm", { { "1", "Big prints" }, { "2", "Drawings" } } },
                { "PurpImag", { { "1", "Poster.png" }, { "2", "../Poster.png" } } } }));
        // The qualified name is needed because this open hides the one inherited from OpenPane.
        OpenPane::open(std::move(data));
        // A failed assertion leaves only this helper, not the test that called it; here it keeps
        // the refresh below from using a null pane.
        ASSERT_NE(pane, nullptr);
        // The tests read the menus after this refresh, so their expected lists include the enabled
        // states and the selection.
        pane->updateControlsData(1);
    }
    // Finds a control by its tag. The result is null when no control has the tag or it is of
    // another class, so tests check it before use. The reference held here ends with the call, so
    // the pointer returned does not keep the control alive.
    template <class T> T* wrapper(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(paneID, found);
        return dynamic_cast<T*>(found.get());
    }
    // "title:tag" per item, " off" for disabled items, "-" for separators, sub menus in brackets.
    static std::vector<std::string> items(const platform::ui::Menu& menu)
    {
        // A sub menu is written by recursion with a comma after every entry, the last one too: a
        // group with two media reads "Group A:5 off [Matte:1,Photo:2,]". An empty sub menu still
        // gives "[]", which tells it from an item without one.
        std::vector<std::string> lines;
        for (const auto& item : menu.items()) {
            if (item->isSeparator()) {
                lines.push_back("-");
                continue;
            }
            std::string line = item->title() + ":" + std::to_string(item->tag()) + (item->isEnabled() ? "" : " off");
            if (item->submenu()) {
                line += " [";
                for (const auto& sub : items(*item->submenu()))
                    line += sub + ",";
                line += "]";
            }
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> items(const char* identifier)
    {
        return items(*pane->findView<platform::ui::PopUpButton>(identifier)->menu());
    }
};

using Lines = std::vector<std::string>;

// One pane shows how the menu classes choose their values. Media and presets list all of
// "AllRanges" and grey what "Ranges" lacks, so media 1 is off. Paper sources list "Ranges" alone,
// so 2 is absent despite having a caption.
TEST_F(SettingMenus, EveryValueOrTheAllowedOnesBecomeItemsTaggedWithTheValueAndTitledWithItsCaption)
{
    open(driverChoices({ { "Medi", 2 }, { "PSrc", 7 }, { "Manu", 1 }, { "RoWd", 24 }, { "FdSo", 1 }, { "OMAL", 3 } }),
        driverRanges({ { "Medi", { 0, 2 } }, { "PSrc", { 1, 7 } }, { "Manu", { 1 } }, { "RoWd", { 10, 24 } },
            { "FdSo", {} }, { "OMAL", { 3 } } }),
        driverRanges({ { "Medi", { 0, 1, 2 } }, { "Manu", { 0, 1, 2 } }, { "RoWd", { 10, 24 } } }));
    EXPECT_EQ(items("MediaPopup"), (Lines { "Plain:0", "Matte:1 off", "Photo:2" })) << "every value, greyed by the popup";
    EXPECT_EQ(items("SourcePopup"), (Lines { "Rear:1", "Manual:7" })) << "only the allowed values";
    // Only preset 1 is allowed, so 0 and 2 are greyed. The separator is an item as well and shifts
    // the positions after it: "Poster" is at index 2, not 1.
    EXPECT_EQ(items("PresetPopup"), (Lines { "Standard:0 off", "-", "Poster:1", "CAD:2 off" }));
    EXPECT_EQ(items("RollPopup"), (Lines { "10 in:10", "24 in:24" }));
    EXPECT_EQ(items("FeedPopup"), (Lines { "Lower:1 off" })) << "no allowed value: the current one alone";
    EXPECT_EQ(items("PentrowPopup"), (Lines { "On:3" }));

    auto* media = wrapper<MediaPopup>(70);
    ASSERT_NE(media, nullptr);
    // m_built holds the result of building the menu: 0 for success, -50 for the failures the later
    // tests provoke.
    EXPECT_EQ(media->m_built, 0);
    EXPECT_NE(dynamic_cast<CDRXV2MediaMenuItem*>(media->getControlMenu()->getMenuItemAt(1)), nullptr);
    EXPECT_EQ(dynamic_cast<CDRXV2MediaMenuItem*>(media->getControlMenu()->getMenuItemAt(1))->getMediaMenu(), media->menu());
    EXPECT_EQ(pane->findView<platform::ui::PopUpButton>("MediaPopup")->titleOfSelectedItem(), "Photo");
    // Item 0 is "Rear" with tag 1; the setting was opened at 7, so the value read next can only
    // come from the choice.
    ASSERT_TRUE(pane->findView<platform::ui::PopUpButton>("SourcePopup")->chooseItem(0));
    EXPECT_EQ(setting("PSrc"), 1) << "the items click the popup";
}

// The separator belongs to value 0, not to a position: the order 1, 0, 2 puts it after the second
// item, and a list without 0 has none.
TEST_F(SettingMenus, TheManualPresetZeroStandsApartWhereverItComes)
{
    const struct {
        std::vector<std::int64_t> all;
        Lines items;
    } cases[] = {
        { { 0, 1, 2 }, { "Standard:0", "-", "Poster:1", "CAD:2" } },
        { { 1, 0, 2 }, { "Poster:1", "Standard:0", "-", "CAD:2" } },
        { { 1, 2 }, { "Poster:1", "CAD:2" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.all.size());
        auto all = platform::Value::dictionary();
        auto values = platform::Value::array();
        for (auto value : c.all)
            values.append(std::to_string(value));
        all.set("NVIJ_Manu", values);
        // The same dictionary serves as allowed and as full range, so no item is greyed and the
        // lists differ only in order and separator.
        open(driverChoices({ { "Manu", 1 } }), all, all);
        EXPECT_EQ(items("PresetPopup"), c.items);
    }
}

// A media setting with no values at all is an error, unlike the feed source, which falls back to
// its current value. Building again fails the same way and adds nothing.
TEST_F(SettingMenus, AMediaSettingWithoutValuesFailsAndTheMenuStaysEmpty)
{
    open(driverChoices({ { "Medi", 0 }, { "PSrc", 1 } }), driverRanges({ { "Medi", {} }, { "PSrc", { 1 } } }),
        driverRanges({ { "Medi", {} } }));
    auto* media = wrapper<MediaPopup>(70);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->m_built, -50);
    EXPECT_EQ(media->rebuild(), -50);
    EXPECT_EQ(media->getControlMenu()->getMenuItemCount(), 0u);
}

TEST_F(SettingMenus, ThePaperSizePopupShowsWhatItsMenuClassBuildsNotTheNibsItems)
{
    open(driverChoices({ { "PSrc", 1 } }), driverRanges({ { "PSrc", { 1 } } }), driverRanges({}));
    auto* paperSize = wrapper<CDRXV2PaperSizePopupButton>(76);
    ASSERT_NE(paperSize, nullptr);
    EXPECT_NE(dynamic_cast<CDRXV2PaperSizeMenu*>(paperSize->getControlMenu()), nullptr);
    // An empty list also proves that the layout's item with tag 99 was removed, though nothing
    // took its place.
    EXPECT_EQ(items("CDRXV2PaperSizePopupButton"), Lines {});
    // Updating counts as a success even though the menu has no items.
    EXPECT_EQ(paperSize->updatePaperSizeMenu(), 0);
}

// Wraps the items in a root node of value "0" stored under the same key as its own "DataID". The
// root gives no item itself; its children become the top level of the menu.
platform::Value mediaTree(platform::Value rootItems)
{
    return platform::Value::dictionary({ { "NVIJ_CumMedMu", node("NVIJ_CumMedMu", "0", "Media", std::move(rootItems)) } });
}

TEST_F(SettingMenus, TheMediaTreeNestsGroupsAndRefusesANodeOfAnotherKind)
{
    const auto groupA = node("NVIJ_CumMedMu", "5", "Group A",
        platform::Value::array({ node("NVIJ_Medi", "1", "Matte"), node("NVIJ_Medi", "2", "Photo"),
            node("NVIJ_CumMedMu", "6", "Inner", platform::Value::array({ node("NVIJ_Medi", "4", "Film") })) }));
    // The tree mixes a group holding a further group, a media at the top level and an automatic
    // entry. Only 1 to 4 are allowed, so the media stay enabled while the groups 5 and 6 and the
    // automatic entry 7 are greyed.
    open(driverChoices({ { "Medi", 2 } }), driverRanges({ { "Medi", { 1, 2, 3, 4 } } }), driverRanges({}),
        mediaTree(platform::Value::array({ groupA, node("NVIJ_Medi", "3", "Canvas"), node("NVIJ_IsMedAut", "7", "Auto") })));
    EXPECT_EQ(items("GroupingPopup"),
        (Lines { "Group A:5 off [Matte:1,Photo:2,Inner:6 off [Film:4,],]", "Canvas:3", "Auto:7 off" }));
    auto* grouping = wrapper<GroupingPopup>(77);
    ASSERT_NE(grouping, nullptr);
    EXPECT_EQ(grouping->m_built, 0);
    auto* root = grouping->menu();
    EXPECT_NE(dynamic_cast<CDRXV2MediaGroupingMediaAutoMenuItem*>(root->getMenuItemAt(2)), nullptr);
    auto* group = dynamic_cast<CDRXV2MediaGroupingMenuItem*>(root->getMenuItemAt(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getControlMenu(), root) << "items of sub menus reach the popup through the root menu";
    // The group's direct media are 1 and 2; media 4 lies in "Inner", one level further down.
    EXPECT_TRUE(group->isExistMediaID(2));
    EXPECT_FALSE(group->isExistMediaID(4)) << "only the direct children";

    // Clicking a media two levels down writes it.
    auto* film = pane->findView<platform::ui::PopUpButton>("GroupingPopup")->menu()->itemAtPath({ "Group A", "Inner", "Film" });
    ASSERT_NE(film, nullptr);
    // The setting was opened at 2, so reading 4 afterwards shows that a click passes from the
    // innermost menu through to the popup's setting.
    ASSERT_TRUE(film->perform());
    EXPECT_EQ(setting("Medi"), 4);

    // The second node has the group key but the root's value "0" and no sub items. The build stops
    // there with -50, so "Matte" behind it is never added.
    open(driverChoices({ { "Medi", 2 } }), driverRanges({ { "Medi", { 1, 2, 3 } } }), driverRanges({}),
        mediaTree(platform::Value::array({ node("NVIJ_Medi", "3", "Canvas"), node("NVIJ_CumMedMu", "0", "Root again"),
            node("NVIJ_Medi", "1", "Matte") })));
    EXPECT_EQ(wrapper<GroupingPopup>(77)->m_built, -50);
    EXPECT_EQ(items("GroupingPopup"), (Lines { "Canvas:3" })) << "what came before the bad node stays";
}

// Finding takes two steps: the current media picks a group, then the searched value is looked up
// in that group, or in the root menu if no group lists the current media.
TEST_F(SettingMenus, TheMediaFindsLookInTheGroupOfTheCurrentMediaElseInTheRootMenu)
{
    auto tree = mediaTree(platform::Value::array({
        node("NVIJ_CumMedMu", "5", "Group A", platform::Value::array({ node("NVIJ_Medi", "1", "Matte"), node("NVIJ_Medi", "2", "Photo") })),
        node("NVIJ_CumMedMu", "8", "Mixed",
            platform::Value::array({ node("NVIJ_CumMedMu", "9", "Sub", platform::Value::array()), node("NVIJ_Medi", "30", "After") })),
        node("NVIJ_Medi", "3", "Canvas"),
        node("NVIJ_IsMedAut", "2", "Auto"),
        node("NVIJ_CumMedMu", "6", "User", platform::Value::array({ node("NVIJ_Medi", "10005", "Mine") })),
    }));
    // With media 3, a top-level entry, the search for 2 stays in the root menu. It meets only the
    // automatic entry with that tag, which is no media item, and does not go into "Group A", where
    // "Photo" has the value 2.
    const struct {
        const char* name;
        std::int64_t media, userMedia, searched;
        const char* found;
        bool inGroup;
    } cases[] = {
        { "a media of a group", 2, 0, 2, "Photo", true },
        { "a top-level media", 3, 0, 3, "Canvas", false },
        { "the automatic entry is never a media item", 3, 0, 2, nullptr, false },
        { "a user-defined media wins", 3, 10005, 10005, "Mine", true },
        { "below 10000 the media setting counts", 2, 9999, 2, "Photo", true },
        { "a media after a sub-group is not seen", 30, 0, 30, nullptr, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user-defined media replaces the media setting from 10000 on: 10005 leads to "User"
        // although media 3 is set, while 9999 is ignored. 10005 is also missing from the allowed
        // values, so the finds don't depend on those.
        open(driverChoices({ { "Medi", c.media }, { "UserMedi", c.userMedia } }),
            driverRanges({ { "Medi", { 1, 2, 3 } } }), driverRanges({}), tree);
        auto* root = wrapper<GroupingPopup>(77)->menu();
        ASSERT_NE(root, nullptr);
        platform::Ref<CDRXV2Menu> group;
        EXPECT_EQ(root->findMediaGroupingMenu(nullptr, group), c.inGroup);
        CDRXV2MediaGroupingMediaMenuItem* item = nullptr;
        EXPECT_EQ(root->findMediaGroupingMediaMenuItem(nullptr, c.searched, item), c.found != nullptr);
        // A search without result leaves the item null; both sides turn that into empty text, so
        // the comparison never builds a string from a null pointer.
        EXPECT_EQ(item ? item->title() : std::string(), c.found ? c.found : "");
    }
}

// The purpose tree has the same shape as the media tree, under its own key.
platform::Value purposeTree(platform::Value rootItems)
{
    return platform::Value::dictionary({ { "NVIJ_CumManMu", node("NVIJ_CumManMu", "0", "Purposes", std::move(rootItems)) } });
}

TEST_F(SettingMenus, PurposesCarryTheirSummaryAndInSubMenusTheirPictureAtHalfSize)
{
    // Purpose 1 appears twice, at the top level and in "Group B", so the same value can be checked
    // with and without its picture.
    open(driverChoices({ { "Manu", 1 } }), driverRanges({ { "Manu", { 1, 2 } } }), driverRanges({ { "Manu", { 1, 2 } } }),
        purposeTree(platform::Value::array({ node("NVIJ_Manu", "1", "Poster"),
            node("NVIJ_CumManMu", "4", "Group B", platform::Value::array({ node("NVIJ_Manu", "1", "Poster") })) })));
    auto* purpose = wrapper<PurposePopup>(78);
    ASSERT_NE(purpose, nullptr);
    EXPECT_EQ(purpose->m_built, 0);
    auto* top = purpose->menu()->getMenuItemAt(0);
    // The tooltip is the caption "PurpSumm" gives for the purpose's value, not the "About" text of
    // the setting's own caption.
    EXPECT_EQ(top->toolTip(), "Big prints");
    EXPECT_EQ(top->image(), nullptr) << "no picture at the top level";
    auto* inner = purpose->menu()->getMenuItemAt(1)->submenu()->itemAt(0);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->toolTip(), "Big prints");
    ASSERT_NE(inner->image(), nullptr);
    EXPECT_EQ(inner->image()->size().width, 20);
    EXPECT_EQ(inner->image()->size().height, 10);

    platform::Ref<CDRXV2Menu> group;
    EXPECT_TRUE(purpose->menu()->findPurposeGroupingMenu(nullptr, group)) << "group B lists the current purpose";
    CDRXV2PurposeSubMenuItem* found = nullptr;
    ASSERT_TRUE(purpose->menu()->findPurposeSubMenuItem(nullptr, 1, found));
    // Both entries have the value 1; the one in the group is found because the group of the
    // current purpose is searched before the top level.
    EXPECT_EQ(found, inner);
}

TEST_F(SettingMenus, APurposePictureNamedOutsideTheResourceFoldersOrAWrongKindOfNodeFailsTheBuild)
{
    const struct {
        const char* name;
        platform::Value tree;
        // The items expected show how far each build came. "CAD" at the top level needs no picture
        // and is added; inside the group its picture's name, "../Poster.png", fails the build, so
        // the group stays with an empty sub menu.
        Lines items;
    } cases[] = {
        { "a picture's name with a path",
            purposeTree(platform::Value::array({ node("NVIJ_Manu", "2", "CAD"),
                node("NVIJ_CumManMu", "4", "Group", platform::Value::array({ node("NVIJ_Manu", "2", "CAD") })) })),
            { "CAD:2", "Group:4 off []" } },
        { "an automatic-media node among purposes",
            purposeTree(platform::Value::array({ node("NVIJ_Manu", "1", "Poster"), node("NVIJ_IsMedAut", "1", "Auto") })),
            { "Poster:1" } },
        { "a sub-group before the purposes",
            purposeTree(platform::Value::array({ node("NVIJ_CumManMu", "4", "Group",
                platform::Value::array({ node("NVIJ_CumManMu", "5", "Deeper", platform::Value::array()), node("NVIJ_Manu", "1", "Poster") })) })),
            { "Group:4 off [Deeper:5 off [],Poster:1,]" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(driverChoices({ { "Manu", 1 } }), driverRanges({ { "Manu", { 1, 2 } } }), driverRanges({}), c.tree);
        auto* purpose = wrapper<PurposePopup>(78);
        ASSERT_NE(purpose, nullptr);
        EXPECT_EQ(items("PurposePopup"), c.items);
        // The third case builds without error and differs only in the lookup, so it is picked out
        // by its name; this text must stay equal to the one in the table.
        if (std::string(c.name) == "a sub-group before the purposes") {
            EXPECT_EQ(purpose->m_built, 0);
            auto* group = dynamic_cast<CDRXV2PurposeGroupingMenuItem*>(purpose->menu()->getMenuItemAt(0));
            ASSERT_NE(group, nullptr);
            // "Poster" is a direct child with value 1 but comes after the sub-group "Deeper", and
            // the lookup doesn't see purposes placed behind a sub-group.
            EXPECT_FALSE(group->isExistPurposeID(1));
        } else {
            EXPECT_EQ(purpose->m_built, -50);
        }
    }
}

TEST_F(SettingMenus, AGroupingTreeNestedBeyondItsBoundIsRefused)
{
    auto deepest = node("NVIJ_Medi", "1", "Matte");
    // Wraps the media from the inside out: each pass puts the tree so far into a new group, which
    // leaves it 40 groups deep below the root.
    for (int level = 0; level < 40; ++level)
        deepest = node("NVIJ_CumMedMu", "5", "Level", platform::Value::array({ deepest }));
    open(driverChoices({ { "Medi", 1 } }), driverRanges({ { "Medi", { 1 } } }), driverRanges({}),
        mediaTree(platform::Value::array({ deepest })));
    // Only the result is checked here, not which items were added before the build gave up.
    EXPECT_EQ(wrapper<GroupingPopup>(77)->m_built, -50);
}

} // namespace
