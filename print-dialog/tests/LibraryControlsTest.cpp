// Wrappers of matrices, segmented controls, tables, boxes and check boxes in a pane the dialog builds over
// the driver data manager stand-in, and the captions the localize manager writes into controls, menus and
// matrix cells.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2Box.h>
#include <calderin/CDRXV2ConformButtonStateMatrix.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2ControlMenu.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2SegmentedControl.h>
#include <calderin/CDRXV2TableView.h>

#include <platform/ui/Box.h>
#include <platform/ui/Button.h>
#include <platform/ui/Font.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MenuItem.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/SegmentedControl.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TableView.h>

using namespace calderin_test;

namespace {

// The tags 60 to 68 link these views to the wrappers the fixture lists in its tag table. The box
// has no tag, so a test reaches its wrapper through the view instead. Some texts are odd on
// purpose: a key followed by a colon, a key behind a bracketed prefix, a header and a title that
// are no keys, and the label "Loose", which has no full stop and so gives no value.
constexpr const char* libraryLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 500 400">
    <Matrix identifier="quality" tag="60" frame="0 0 100 60">
      <MatrixCell title="a" tag="0"/>
      <MatrixCell title="b" tag="1"/>
      <MatrixCell title="c" tag="2"/>
    </Matrix>
    <SegmentedControl identifier="media" tag="61" labels="NVIJ_Media.0|NVIJ_Media.1|NVIJ_Media.2|Loose" frame="0 100 200 24"/>
    <TableView identifier="sources" tag="62" frame="0 150 200 100">
      <TableColumn identifier="one" title="NVIJ_PSrc"/>
      <TableColumn identifier="two" title="Plain header"/>
    </TableView>
    <Button identifier="duplex" tag="63" buttonType="checkBox" alignment="right" title="NVIJ_Dupl:" frame="300 0 40 18"/>
    <Button identifier="hinted" tag="64" title="NVIJ_Dupl" toolTip="NVIJ_Qual" frame="300 30 80 20"/>
    <Box identifier="group" title="[- ]NVIJ_Qual" frame="300 60 150 100"/>
    <Matrix identifier="follower" tag="66" frame="300 200 100 40">
      <MatrixCell title="x" tag="0"/>
      <MatrixCell title="y" tag="1"/>
    </Matrix>
    <Button identifier="border" tag="67" buttonType="checkBox" title="Border" frame="300 250 80 18"/>
    <PopUpButton identifier="colour" tag="68" frame="300 280 120 26"/>
  </TagTablePaneView>
</layout>
)";

// A caption entry is a pair in fixed order, the text first and the tool tip second. An empty hint
// still takes its place, so the array has two elements in either case.
platform::Value caption(const char* text, const char* hint) { return platform::Value::array({ text, hint }); }

// SetUp only prepares the class registrations, the tag table and the layout file. A test must call
// open() with its own settings and ranges before it uses container(), control() or view(), since
// these go through the pane. control() looks up a wrapper by its tag, view() the platform view by
// its identifier.
class LibraryControls : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        // A matrix of "Qual", a segmented control of "Media", a table of "PSrc", a check box of "Dupl", a
        // button whose tool tip holds a key, a conform matrix of "Qual" and the check box governing it.
        paneTagTable() = { { 60, { "CDRXV2Matrix", "Qual" } }, { 61, { "CDRXV2SegmentedControl", "Media" } },
            { 62, { "CDRXV2TableView", "PSrc" } }, { 63, { "CDRXV2CheckBox", "Dupl" } }, { 64, { "CDRXV2Button", "Dupl" } },
            { 66, { "CDRXV2ConformButtonStateMatrix", "Qual" } }, { 67, { "CDRXV2CheckBox", "Bord" } },
            { 68, { "CDRXV2DynamicPopupButton", "Colr" } } };
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", libraryLayout } });
    }
    // Starts from the standard model data and replaces its settings, ranges and captions. In a
    // caption table the empty key holds the caption of the setting itself, and a numbered key that
    // of one value. Value 1 of Media has no caption, which the tests use to see what a control
    // does without one.
    void open(platform::Value settings, platform::Value ranges)
    {
        auto data = standardModelData();
        data.set("Settings", std::move(settings));
        data.set("Ranges", std::move(ranges));
        data.set("Captions",
            platform::Value::dictionary({
                { "NVIJ_Qual",
                    platform::Value::dictionary({ { "", caption("Quality", "How fine") }, { "0", caption("Draft", "") },
                        { "1", caption("Standard", "Most") }, { "2", caption("Fine", "") } }) },
                { "NVIJ_Media",
                    platform::Value::dictionary({ { "0", caption("Plain", "") }, { "2", caption("Matte", "") } }) },
                { "NVIJ_PSrc",
                    platform::Value::dictionary({ { "", caption("Source", "Where paper comes from") },
                        { "1", caption("Tray", "") }, { "2", caption("Feeder", "") } }) },
                { "NVIJ_Dupl", platform::Value::dictionary({ { "", caption("Two-sided", "Both sides") } }) },
                { "NVIJ_Colr",
                    platform::Value::dictionary({ { "1", caption("Warm", "") }, { "2", caption("Neutral", "") },
                        { "3", caption("Cool", "") } }) },
            }));
        // The qualification is needed: this class's two-argument open() hides the one of OpenPane,
        // so an unqualified call with one argument would not compile.
        OpenPane::open(std::move(data));
    }
    CDRXV2ControlContainer& container() { return *pane->getPDEViewController()->getControlContainer(); }
    // Gives null both when no wrapper has the tag and when the wrapper is of another class than T.
    // The local reference ends with the call, so the returned pointer is good only while something
    // else still holds the wrapper.
    template <class T = CDRXV2Control> T* control(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        return container().findControl(paneID, found) ? dynamic_cast<T*>(found.get()) : nullptr;
    }
    template <class T> T* view(const char* identifier) { return pane->findView<T>(identifier); }
};

TEST_F(LibraryControls, CaptionsAndToolHintsAreWrittenIntoControls)
{
    // Value 1 of Media is allowed here although it has no caption, so its unchanged label further
    // down comes from the missing caption and not from the range.
    open(driverChoices({ { "Qual", 1 }, { "Media", 0 }, { "PSrc", 1 }, { "Dupl", 0 } }),
        driverRanges({ { "Qual", { 0, 1, 2 } }, { "Media", { 0, 1, 2 } }, { "PSrc", { 1, 2 } }, { "Dupl", { 0, 1 } } }));
    auto* duplex = view<platform::ui::Button>("duplex");
    // Only the key is replaced: the colon after NVIJ_Dupl in the layout stays behind the caption.
    // The layout gives this box no tool tip, so the one checked next comes from the hint of the
    // same caption entry.
    EXPECT_EQ(duplex->title(), "Two-sided:");
    EXPECT_EQ(duplex->toolTip(), "Both sides");
    auto* hinted = view<platform::ui::Button>("hinted");
    EXPECT_EQ(hinted->title(), "") << "a tool-tip key wins over the title's key and leaves an empty caption";
    // The key in the tool tip is NVIJ_Qual, so the hint is that of Qual, although the title and
    // the tag table both name Dupl for this button.
    EXPECT_EQ(hinted->toolTip(), "How fine");
    // The bracketed part of "[- ]NVIJ_Qual" is kept as literal text without its brackets, and the
    // caption follows it.
    EXPECT_EQ(view<platform::ui::Box>("group")->title(), "- Quality");

    auto* quality = view<platform::ui::Matrix>("quality");
    EXPECT_EQ(quality->cellWithTag(0)->title(), "Draft");
    EXPECT_EQ(quality->cellWithTag(1)->title(), "Standard");
    EXPECT_EQ(quality->toolTipForCell(*quality->cellWithTag(1)), "Most");
    // Both matrices are bound to Qual, so a cell with tag 1 gets the same caption in either,
    // whatever title the layout gave it.
    EXPECT_EQ(view<platform::ui::Matrix>("follower")->cellWithTag(1)->title(), "Standard");

    const auto& segments = view<platform::ui::SegmentedControl>("media")->segments();
    EXPECT_EQ(segments[0].label, "Plain");
    EXPECT_EQ(segments[1].label, "NVIJ_Media.1") << "a segment without a caption keeps its label";
    EXPECT_EQ(segments[2].label, "Matte");

    auto* sources = view<platform::ui::TableView>("sources");
    EXPECT_EQ(sources->columns()[0]->title(), "Source");
    EXPECT_EQ(sources->columns()[0]->headerToolTip(), "Where paper comes from");
    EXPECT_EQ(sources->columns()[1]->title(), "Plain header");
}

TEST_F(LibraryControls, ARightAlignedCheckBoxGrowsToTheLeft)
{
    open(driverChoices({ { "Dupl", 0 } }), driverRanges({ { "Dupl", { 0, 1 } } }));
    // "Two-sided:" is 10 characters of 6.5 points beside the box's 22.
    const auto frame = view<platform::ui::Button>("duplex")->frame();
    EXPECT_EQ(frame.width, 87);
    // The right edge stays at 300 + 40 = 340 while the width grows from 40 to 87, which moves the
    // left edge from 300 to 253.
    EXPECT_EQ(frame.x, 300 + 40 - 87);
    EXPECT_EQ(view<platform::ui::Button>("border")->frame().x, 300) << "a left-aligned box keeps its left edge";
}

TEST_F(LibraryControls, MenuItemsTakeTheCaptionsOfTheirTagsOrOfTheTagTable)
{
    // The menu is built by hand and tied to the wrapper of the quality matrix, so its items take
    // the captions of Qual.
    open(driverChoices({ { "Qual", 1 } }), driverRanges({ { "Qual", { 0, 1, 2 } } }));
    auto* bound = control(60);
    ASSERT_NE(bound, nullptr);
    auto menu = std::make_shared<platform::ui::Menu>();
    menu->addItem(std::make_shared<platform::ui::MenuItem>("zero", 0));
    // The separator takes index 1, which is why the item "more" is read at index 2 below.
    menu->addItem(platform::ui::MenuItem::separator());
    // Qual has no caption for 7, so this item keeps its title when its own tag is looked up, and
    // changes only once a table maps 7 to another value.
    auto parent = std::make_shared<platform::ui::MenuItem>("more", 7);
    auto sub = std::make_shared<platform::ui::Menu>();
    sub->addItem(std::make_shared<platform::ui::MenuItem>("two", 2));
    parent->setSubmenu(sub);
    menu->addItem(parent);
    auto controlMenu = platform::makeRef<CDRXV2ControlMenu>();
    ASSERT_EQ(controlMenu->onInitializeWithMenu(bound, menu), 0);
    auto& localize = *system->get()->getPDEDataManager()->getLocalizeManager();

    EXPECT_EQ(localize.localizeString(CDRXV2LocalizeManager::kLocalizeKindMenu, controlMenu.get()), 0);
    EXPECT_EQ(menu->itemAt(0)->title(), "Draft");
    EXPECT_EQ(menu->itemAt(2)->title(), "more") << "a tag without a caption keeps its title";
    EXPECT_EQ(sub->itemAt(0)->title(), "Fine") << "sub menus are localized with the control's setting";

    // Puts the old title back so that the next call has something to change. Without this, "Fine"
    // could be left over from the first call and the check of the sub menu would prove nothing.
    sub->itemAt(0)->setTitle("two");
    // The table maps an item's tag to the value whose caption it takes: tag 0 takes value 1,
    // "Standard", and tag 7 takes value 2, "Fine". The sub menu's item has tag 2, which is not in
    // the table, and gets "Fine" through its own tag.
    const auto table = platform::Value::dictionary({ { "0", "1" }, { "7", "2" } });
    EXPECT_EQ(localize.localizeNSMenuString(controlMenu.get(), table, nullptr), 0);
    EXPECT_EQ(menu->itemAt(0)->title(), "Standard");
    EXPECT_EQ(menu->itemAt(0)->toolTip(), "Most");
    EXPECT_EQ(menu->itemAt(2)->title(), "Fine");
    EXPECT_EQ(sub->itemAt(0)->title(), "Fine") << "without the table below the root";

    EXPECT_EQ(localize.localizeString(4, controlMenu.get()), -50);
    // The kind must fit the wrapper passed with it: a menu wrapper given as a matrix is refused
    // with an error code.
    EXPECT_EQ(localize.localizeString(CDRXV2LocalizeManager::kLocalizeKindMatrix, controlMenu.get()), -50);
}

TEST_F(LibraryControls, AMatrixSelectsTheValuesCellAndDisablesCellsNotAllowed)
{
    // Value 1 is left out of the range while its cell exists, so the middle cell is disabled on
    // its own and the matrix as a whole stays enabled.
    open(driverChoices({ { "Qual", 2 } }), driverRanges({ { "Qual", { 0, 2 } } }));
    pane->updateControlsData(1);
    auto* quality = view<platform::ui::Matrix>("quality");
    EXPECT_EQ(quality->integerValue(), 2);
    EXPECT_TRUE(quality->cellWithTag(0)->isEnabled());
    EXPECT_FALSE(quality->cellWithTag(1)->isEnabled());
    EXPECT_TRUE(quality->isEnabled());

    ASSERT_TRUE(quality->clickCellAt(0, 0));
    EXPECT_EQ(setting("Qual"), 0) << "a click writes the cell's tag";

    auto* matrix = control<CDRXV2Matrix>(60);
    ASSERT_EQ(matrix->setEnable(false), 0);
    // The cells are worked out again after the matrix was disabled. By the range alone the cells 0
    // and 2 would be enabled, so the loop below shows that the state of the matrix comes before
    // the range.
    ASSERT_EQ(matrix->setCellsEnabled(), 0);
    for (const auto& cell : quality->cells())
        EXPECT_FALSE(cell->isEnabled()) << cell->title();

    // The cells carry only the tags 0 to 2. The selection that must survive the refused value is
    // 0, left by the click above.
    EXPECT_EQ(matrix->setControlValue(5), -50);
    EXPECT_EQ(quality->integerValue(), 0) << "a value no cell carries leaves the selection";
}

TEST_F(LibraryControls, AConformMatrixFollowsItsCheckBox)
{
    open(driverChoices({ { "Qual", 1 }, { "Bord", 0 } }), driverRanges({ { "Qual", { 0, 1 } }, { "Bord", { 0, 1 } } }));
    auto* follower = view<platform::ui::Matrix>("follower");
    // Ties matrix 66 to check box 67 with type 1, under which the matrix is enabled while the box
    // is on. Bord starts at 0, so the first refresh disables the matrix.
    ASSERT_EQ(container().setSubConformButtonStateMatrixConformButtonStateControl(66, 67, 1), 0);
    pane->updateControlsData(1);
    EXPECT_FALSE(follower->isEnabled());
    ASSERT_TRUE(view<platform::ui::Button>("border")->performClick());
    EXPECT_EQ(setting("Bord"), 1);
    EXPECT_TRUE(follower->isEnabled()) << "the click's refresh brings the matrix along";

    ASSERT_EQ(container().setSubConformButtonStateMatrixConformButtonStateControl(66, 67, 0), 0);
    // The check box is still on from the click, so following it would enable the matrix. Disabling
    // the matrix first makes the two rules give different results, and the check below can tell
    // them apart.
    control(66)->setEnable(false);
    EXPECT_EQ(control<CDRXV2ConformButtonStateMatrix>(66)->setEnableByConformButtonStateControl(), 0);
    EXPECT_FALSE(follower->isEnabled()) << "type 0 keeps the matrix's own state";
}

TEST_F(LibraryControls, SegmentsCarryTheValuesOfTheirNibLabels)
{
    open(driverChoices({ { "Media", 2 } }), driverRanges({ { "Media", { 0, 2 } } }));
    pane->updateControlsData(1);
    auto* segmented = control<CDRXV2SegmentedControl>(61);
    auto* media = view<platform::ui::SegmentedControl>("media");
    // By now the label of this segment is the caption "Plain", which holds no number. The value 0
    // can only come from the layout's label "NVIJ_Media.0", so values must be read before captions
    // are written.
    EXPECT_EQ(segmented->getControlValueForSegment(0), 0) << "read before the labels were localized";
    EXPECT_EQ(segmented->getControlValueForSegment(3), kDRXInvalidDataValue);
    // The layout has four segments, 0 to 3, so index 4 is past the end and gives the invalid
    // value, as the label without a full stop does.
    EXPECT_EQ(segmented->getControlValueForSegment(4), kDRXInvalidDataValue);
    EXPECT_EQ(media->selectedSegment(), 2);
    // Value 1 is not in the range { 0, 2 }: its segment stays in the control but cannot be chosen.
    EXPECT_FALSE(media->segments()[1].enabled);
    EXPECT_FALSE(media->isHidden());

    ASSERT_TRUE(media->clickSegment(0));
    EXPECT_EQ(setting("Media"), 0);
}

TEST_F(LibraryControls, ASettingNoSegmentCarriesHidesTheControlUntilOneDoes)
{
    // The range allows 7, so it is not the range that hides the control: the segments carry only
    // 0, 1 and 2, and none can show the current value.
    open(driverChoices({ { "Media", 7 } }), driverRanges({ { "Media", { 0, 1, 2, 7 } } }));
    pane->updateControlsData(1);
    auto* media = view<platform::ui::SegmentedControl>("media");
    EXPECT_TRUE(media->isHidden());
    ASSERT_EQ(system->get()->getPDEDataManager()->setDataValues(platform::Value::dictionary({ { "NVIJ_Media", "1" } })), 0);
    // The control is checked only after another refresh, which reads the changed setting and
    // brings the control back with segment 1 selected.
    pane->updateControlsData(1);
    EXPECT_FALSE(media->isHidden());
    EXPECT_EQ(media->selectedSegment(), 1);
}

TEST(SegmentLabels, GiveTheirValueAfterOneFullStop)
{
    // A label needs exactly one full stop with a number behind it: "KEY" has none and "KEY.1.2"
    // has two, so both are invalid. A minus sign is accepted, and a number too large for 64 bits
    // stops at the largest value instead of wrapping round or becoming invalid.
    const struct {
        const char* label;
        std::int64_t value;
    } cases[] = { { "KEY.0", 0 }, { "KEY.1", 1 }, { "KEY.3", 3 }, { "KEY", kDRXInvalidDataValue },
        { "KEY.1.2", kDRXInvalidDataValue }, { "KEY.-4", -4 }, { "KEY.99999999999999999999", INT64_MAX } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CDRXV2SegmentedControl::segmentValueOfLabel(c.label), c.value);
    }
}

TEST(SegmentLayout, SegmentsFitTheirLabelsAndTheControlCentresOnTheTabView)
{
    // Labels measuring 40, 60 and 50 points.
    platform::ui::TextMeasure::setMeasurer([](std::string_view text, const platform::ui::Font& font, double) {
        return platform::ui::Size { text == "A" ? 40.0 : text == "B" ? 60.0 : 50.0, font.size * 1.2 };
    });
    auto tabs = std::make_shared<platform::ui::TabView>(platform::ui::Rect { 20, 10, 400, 300 });
    auto segments = std::make_shared<platform::ui::SegmentedControl>(platform::ui::Rect { 0, 0, 100, 24 });
    segments->setLabels("A|B|C");
    auto tabWrapper = platform::makeRef<CDRXV2TabView>();
    auto segmentWrapper = platform::makeRef<CDRXV2SegmentedControl>();
    ASSERT_EQ(tabWrapper->onInitialize(nullptr, tabs, {}), 0);
    ASSERT_EQ(segmentWrapper->onInitialize(nullptr, segments, {}), 0);
    // Without an attached tab view the call still succeeds but must leave the frame alone.
    EXPECT_EQ(segmentWrapper->updateControlFrame(), 0);
    EXPECT_EQ(segments->frame().x, 0) << "no tab view, no layout";
    // Attaching the tab view lays out the control at once: the widths and the frame checked below
    // change without another call of updateControlFrame().
    EXPECT_EQ(segmentWrapper->setAttachedTabView(tabWrapper), 0);
    // The measurer is set for the whole program, so it is taken out again before later tests
    // measure text. The layout is done by then, and the checks below read stored widths.
    platform::ui::TextMeasure::setMeasurer({});
    // Each segment is 25 points wider than its label: 40, 60 and 50 become 65, 85 and 75, together
    // 225.
    EXPECT_EQ(segments->widthForSegment(0), 65);
    EXPECT_EQ(segments->widthForSegment(1), 85);
    EXPECT_EQ(segments->widthForSegment(2), 75);
    // The middle of the tab view is at 20 + 400 / 2 = 220. A left edge of 103.5 lies 116.5 before
    // it, which fits a centred control 233 wide, 8 more than the segments together.
    EXPECT_EQ(segments->frame().x, 103.5);
    // The tab view ends at 10 + 300 = 310 in y, and the control starts 14 before that, at 296.
    EXPECT_EQ(segments->frame().y, 10 + 300 - 12 - 2);
}

TEST_F(LibraryControls, ATableListsTheAllowedValuesAndAClickWritesOne)
{
    open(driverChoices({ { "PSrc", 2 } }), driverRanges({ { "PSrc", { 1, 2 } } }));
    pane->updateControlsData(1);
    auto* sources = view<platform::ui::TableView>("sources");
    ASSERT_EQ(sources->numberOfRows(), 2u);
    // The rows follow the order of the range, 1 then 2, so the setting's value 2 is row 1. Rows
    // count from 0 and are not the values themselves.
    EXPECT_EQ(sources->selectedRow(), 1);
    EXPECT_EQ(sources->lastScrolledRow(), 1);
    EXPECT_EQ(sources->objectValue(*sources->columns()[1], 0).toString(), "Tray") << "every column shows the caption";
    // The cells only show captions, so typing into one is refused.
    EXPECT_FALSE(sources->editCell(0, "one", "typed"));

    // An empty row stands for a click below the rows. It is accepted as a click but changes
    // neither the selection nor the setting.
    ASSERT_TRUE(sources->clickRow(std::nullopt));
    EXPECT_EQ(sources->selectedRow(), 1) << "the empty area keeps the row";
    EXPECT_EQ(setting("PSrc"), 2);
    ASSERT_TRUE(sources->clickRow(0));
    EXPECT_EQ(setting("PSrc"), 1);
    // No row carries 9, so the value is refused and the row chosen by the last click stays
    // selected.
    EXPECT_EQ(control<CDRXV2TableView>(62)->setControlValue(9), -50);
    EXPECT_EQ(sources->selectedRow(), 0);
}

TEST_F(LibraryControls, ATableStaysUsableWithOneValueAndHidesWithNone)
{
    // A single allowed value keeps the table shown with its row selected. With no value the table
    // is hidden and has no selection, written as -1, yet it still counts as enabled.
    const struct {
        std::vector<std::int64_t> allowed;
        bool hidden;
    } cases[] = { { { 1 }, false }, { {}, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allowed.size());
        // Opens the pane again for each case, so the table has to be looked up anew in every round
        // and not kept from the one before.
        open(driverChoices({ { "PSrc", 1 } }), driverRanges({ { "PSrc", c.allowed } }));
        pane->updateControlsData(1);
        auto* sources = view<platform::ui::TableView>("sources");
        EXPECT_EQ(sources->isHidden(), c.hidden);
        EXPECT_TRUE(sources->isEnabled());
        EXPECT_EQ(sources->selectedRow(), c.hidden ? -1 : 0);
    }
}

TEST_F(LibraryControls, ADynamicPopupRebuildsItsItemsFromTheAllowedValuesAtEachRefresh)
{
    open(driverChoices({ { "Colr", 3 } }), driverRanges({ { "Colr", { 1, 3 } } }));
    pane->updateControlsData(1);
    auto* colour = view<platform::ui::PopUpButton>("colour");
    // Reads the menu afresh at each call, because a refresh rebuilds the items and a list taken
    // earlier would show the old ones.
    const auto titles = [&] {
        std::vector<std::string> shown;
        for (const auto& item : colour->menu()->items())
            shown.push_back(item->title());
        return shown;
    };
    EXPECT_EQ(titles(), (std::vector<std::string> { "Warm", "Cool" }));
    EXPECT_EQ(colour->selectedItem()->title(), "Cool");

    auto& data = *system->get()->getPDEDataManager();
    // Changes the range in the model data itself, under the full key and with the values as
    // strings. The popup learns of it at the next refresh. The setting stays 3, which both ranges
    // allow.
    modelDataOf(data).get("Ranges").set("NVIJ_Colr", platform::Value::array({ "2", "3" }));
    pane->updateControlsData(1);
    EXPECT_EQ(titles(), (std::vector<std::string> { "Neutral", "Cool" }));
    // Item 0 now stands for value 2. Before the rebuild it stood for 1, so the setting checked
    // next shows that the new item carries its own value.
    ASSERT_TRUE(colour->chooseItem(0));
    EXPECT_EQ(setting("Colr"), 2) << "the rebuilt items click the popup";
}

TEST_F(LibraryControls, ABoxTitleGreysOutUnlessItDrawsItsOwnBackground)
{
    open(driverChoices({}), driverRanges({}));
    platform::Ref<CDRXV2Control> found;
    // The box has no tag in the layout, so it cannot be found by a number like the others and is
    // looked up by its view.
    ASSERT_TRUE(container().findControlByView(pane->findView("group"), found));
    auto* box = dynamic_cast<CDRXV2Box*>(found.get());
    ASSERT_NE(box, nullptr);
    auto* group = view<platform::ui::Box>("group");
    box->setEnable(false);
    EXPECT_EQ(group->titleColor(), platform::ui::Color::disabledControlText());
    box->setEnable(true);
    EXPECT_EQ(group->titleColor(), platform::ui::Color::controlText());
    group->setTitleDrawsBackground(true);
    // Black is set by hand as a colour to recognise: once the title draws its own background,
    // disabling the box must leave this colour and not put the grey one in its place.
    group->setTitleColor(platform::ui::Color::black());
    box->setEnable(false);
    EXPECT_EQ(group->titleColor(), platform::ui::Color::black());
}

} // namespace
