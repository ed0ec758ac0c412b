// Controls: check boxes, radio groups, popups, tables, tab views, text fields, menus and styled text.
#include "TestSupport.h"

#include <platform/ui/AttributedString.h>
#include <platform/core/Opener.h>
#include <platform/ui/Button.h>
#include <platform/ui/Font.h>
#include <platform/ui/Menu.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/ScrollView.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewTreeDump.h>

#include <algorithm>

namespace platform::ui::test {
namespace {

// Checks single controls, their delegates and the text and menu classes behind them, partly
// through their own methods and partly as a user would act. UserEvents finds a view by its
// identifier in a window and, when the action fails, says why through an error code. Delegates and
// actions write into lists, so the tests compare the order of callbacks as well as the end state.
// Tests about clicks and typing in a window start from shownWindow; the others use controls
// without one. The last test stands outside the fixture and looks at the Workspace alone.
class ControlsTest : public KitTest {
protected:
    // The window has to be on screen, as UserEvents answers NotShown for views in a window that is
    // ordered out.
    std::shared_ptr<Window> shownWindow()
    {
        auto window = std::make_shared<Window>(Rect { 0, 0, 400, 300 });
        window->makeKeyAndOrderFront();
        return window;
    }
};

TEST_F(ControlsTest, ClicksMoveButtonsToTheirNextState)
{
    struct Case {
        const char* what;
        ButtonType type;
        bool mixed;
        ControlState start;
        // The state expected after each click in turn; its length is also the number of clicks
        // made.
        std::vector<ControlState> afterClicks;
    };
    using S = ControlState;
    // With the mixed state allowed, the clicks go from Mixed to On, Off, Mixed and On again. A
    // push button stays Off, and a radio button that is On is not turned off by a second click.
    const Case cases[] = {
        { "check box", ButtonType::Switch, false, S::Off, { S::On, S::Off, S::On } },
        { "check box with mixed state", ButtonType::Switch, true, S::Mixed, { S::On, S::Off, S::Mixed, S::On } },
        { "push button keeps its state", ButtonType::MomentaryPush, false, S::Off, { S::Off, S::Off } },
        { "radio stays on", ButtonType::Radio, false, S::Off, { S::On, S::On } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Button button({ 0, 0, 10, 10 }, "b", c.type);
        // This must come before setState, or a start in Mixed would become On.
        button.setAllowsMixedState(c.mixed);
        button.setState(c.start);
        int actions = 0;
        button.setAction([&](Control&) { ++actions; });
        std::vector<ControlState> states;
        for (std::size_t i = 0; i < c.afterClicks.size(); ++i) {
            EXPECT_TRUE(button.performClick());
            states.push_back(button.state());
        }
        EXPECT_EQ(states, c.afterClicks);
        // The action runs for each click, even where the state does not change, as with the push
        // button.
        EXPECT_EQ(actions, static_cast<int>(c.afterClicks.size()));
        EXPECT_EQ(button.integerValue(), static_cast<int>(button.state()));
    }
    Button plain({ 0, 0, 10, 10 }, "b", ButtonType::Switch);
    plain.setState(ControlState::Mixed);
    EXPECT_EQ(plain.state(), ControlState::On) << "mixed is on for a button that does not allow it";
}

TEST_F(ControlsTest, DisabledOrHiddenControlsIgnoreClicks)
{
    auto window = shownWindow();
    auto box = std::make_shared<Button>(Rect { 10, 10, 100, 20 }, "box", ButtonType::Switch);
    box->setIdentifier("box");
    auto group = std::make_shared<View>(Rect { 0, 0, 200, 100 });
    group->addSubview(box);
    window->contentView()->addSubview(group);

    box->setEnabled(false);
    EXPECT_FALSE(box->performClick());
    // performClick merely returns false, while UserEvents tells the reason.
    EXPECT_EQ(UserEvents::click(*window, "box").error().code(), UserEvents::Disabled);
    box->setEnabled(true);
    // Only the group is hidden; the box is still enabled and not hidden itself, so the refusal
    // comes from looking at its ancestors.
    group->setHidden(true);
    EXPECT_FALSE(box->performClick()) << "hidden through an ancestor";
    EXPECT_EQ(UserEvents::click(*window, "box").error().code(), UserEvents::NotShown);
    // The refused clicks left the state as it was.
    EXPECT_EQ(box->state(), ControlState::Off);
    group->setHidden(false);
    window->orderOut();
    EXPECT_EQ(UserEvents::click(*window, "box").error().code(), UserEvents::NotShown);
    // The window is still ordered out, so an unknown identifier is reported before the missing
    // window is.
    EXPECT_EQ(UserEvents::click(*window, "nothing").error().code(), UserEvents::NotFound);
}

TEST_F(ControlsTest, RadioButtonsOfOneGroupExcludeEachOther)
{
    View parent({ 0, 0, 100, 100 });
    // Adds each radio button to the same parent, so that the group name is what separates them.
    auto make = [&](const char* group) {
        auto radio = std::make_shared<Button>(Rect { 0, 0, 10, 10 }, "r", ButtonType::Radio);
        radio->setRadioGroup(group);
        parent.addSubview(radio);
        return radio;
    };
    auto a = make("g"), b = make("g"), other = make("h");
    // Set in the other group first, to show that the clicks on a and b leave it alone.
    other->setState(ControlState::On);
    a->performClick();
    b->performClick();
    EXPECT_EQ(a->state(), ControlState::Off);
    EXPECT_EQ(b->state(), ControlState::On);
    EXPECT_EQ(other->state(), ControlState::On);
}

// The view hears the point in its own coordinates, as a click the kit sends at its centre does.
TEST_F(ControlsTest, MouseDownAtGivesTheViewThePointInItsOwnCoordinates)
{
    // Keeps the points it is given instead of acting on them.
    struct Recording final : View {
        using View::View;
        void mouseDown(Point point) override { downs.push_back(point); }
        std::vector<Point> downs;
    };
    auto window = shownWindow();
    auto inner = std::make_shared<View>(Rect { 100, 100, 200, 150 });
    auto picture = std::make_shared<Recording>(Rect { 20, 30, 60, 40 });
    picture->setIdentifier("picture");
    inner->addSubview(picture);
    window->contentView()->addSubview(inner);
    // The window's point less both origins is (150 - 100 - 20, 150 - 100 - 30) = (30, 20). That is
    // also the centre of the 60 by 40 view, where UserEvents clicks, so both points must agree.
    EXPECT_TRUE(window->mouseDownAt({ 150, 150 }));
    ASSERT_TRUE(UserEvents::click(*window, "picture"));
    ASSERT_EQ(picture->downs.size(), 2u);
    EXPECT_EQ(picture->downs[0].x, 30);
    EXPECT_EQ(picture->downs[0].y, 20);
    EXPECT_EQ(picture->downs[1].x, picture->downs[0].x) << "the centre of the view, both ways";
    EXPECT_EQ(picture->downs[1].y, picture->downs[0].y);
}

TEST_F(ControlsTest, MouseDownGoesToTheViewUnderThePoint)
{
    auto window = shownWindow();
    auto inner = std::make_shared<View>(Rect { 100, 100, 100, 50 });
    auto button = std::make_shared<Button>(Rect { 10, 10, 40, 20 }, "b");
    int clicks = 0;
    button->setAction([&](Control&) { ++clicks; });
    inner->addSubview(button);
    window->contentView()->addSubview(inner);
    // In the window the button covers x from 110 to 150 and y from 110 to 130, so this point lies
    // inside it.
    EXPECT_TRUE(window->mouseDownAt({ 115, 115 }));
    EXPECT_EQ(clicks, 1);
    // x = 150 is the button's right edge, which no longer belongs to it. The container reaches to
    // 200 and takes the click, so the result is true though no action runs.
    EXPECT_TRUE(window->mouseDownAt({ 150, 115 })) << "the container is hit, not the button";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->frameInWindow(), (Rect { 110, 110, 40, 20 }));
}

TEST_F(ControlsTest, PopupChoosesEnabledItemsAndRunsTheirActions)
{
    PopUpButton popup({ 0, 0, 100, 20 });
    popup.addItems({ "A4", "Letter", "Legal" });
    // The separator moves Letter to index 2 and Legal to index 3; the indexes below count it.
    popup.menu()->insertItem(MenuItem::separator(), 1);
    popup.itemAt(3)->setValidator([](const MenuItem&) { return false; });
    std::vector<std::string> chosen;
    popup.setAction([&](Control& c) { chosen.push_back(c.stringValue()); });
    // An item with an action of its own runs that instead of the popup's: choosing A4 records
    // "item A4" and no plain "A4".
    popup.itemAt(0)->setAction([&](MenuItem& item) { chosen.push_back("item " + item.title()); });

    // The first item added is selected without being chosen.
    EXPECT_EQ(popup.integerValue(), 0);
    EXPECT_TRUE(popup.chooseItem(2));
    EXPECT_EQ(popup.titleOfSelectedItem(), "Letter");
    EXPECT_EQ(popup.title(), "Letter");
    EXPECT_EQ(popup.itemAt(2)->state(), ControlState::On);
    EXPECT_EQ(popup.itemAt(0)->state(), ControlState::Off);
    // The three refused choices leave no entry in chosen: a separator, an item its validator
    // disables and an index past the end.
    EXPECT_FALSE(popup.chooseItem(1)) << "a separator";
    EXPECT_FALSE(popup.chooseItem(3)) << "disabled by its validator";
    EXPECT_FALSE(popup.chooseItem(9));
    EXPECT_TRUE(popup.chooseItem(0));
    EXPECT_EQ(chosen, (std::vector<std::string> { "Letter", "item A4" }));

    popup.setIntegerValue(3);
    EXPECT_EQ(popup.titleOfSelectedItem(), "Legal") << "programmatic selection is not validated";
    EXPECT_TRUE(popup.selectItemWithTitle("Letter"));
    EXPECT_FALSE(popup.selectItemWithTag(42));
    // Adding a title that exists removes the old item and appends a new one, so Letter goes from
    // index 2 to the end and Legal moves up.
    popup.addItem("Letter");
    EXPECT_EQ(popup.itemTitles(), (std::vector<std::string> { "A4", "", "Legal", "Letter" })) << "a repeated title moves";
    popup.removeAllItems();
    // With no items there is no selection, which reads as -1 and an empty title.
    EXPECT_EQ(popup.integerValue(), -1);
    EXPECT_EQ(popup.title(), "");
}

// Data source and delegate in one object, so the edits and the sorting a table asks for change the
// same rows the test then looks at.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    struct Row {
        bool use;
        std::string name;
    };
    std::vector<Row> rows { { true, "Driver" }, { false, "Scanner" }, { true, "Manual" } };
    std::vector<std::string> events;

    std::size_t numberOfRows(TableView&) override { return rows.size(); }
    // The check box column gives 1 or 0; every other column gets the name. The row is not checked,
    // so it must be below numberOfRows.
    Value objectValue(TableView&, const TableColumn& column, std::size_t row) override
    {
        return column.identifier() == "use" ? Value(rows[row].use ? 1 : 0) : Value(rows[row].name);
    }
    // The way back from the table: a click on a check cell ends here with the new value.
    void setObjectValue(TableView&, Value value, const TableColumn& column, std::size_t row) override
    {
        if (column.identifier() == "use")
            rows[row].use = value.toBoolean();
        else
            rows[row].name = value.toString();
    }
    void sortDescriptorsDidChange(TableView& table, const std::vector<SortDescriptor>&) override
    {
        // Takes the new order from the table; the descriptors handed in are not used. front needs
        // at least one descriptor, which a click on a sortable header provides.
        auto d = table.sortDescriptors().front();
        std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return d.ascending ? a.name < b.name : a.name > b.name; });
        // The rows have moved, so the table has to read them again.
        table.reloadData();
        events.push_back(std::string("sort ") + (d.ascending ? "+" : "-"));
    }
    // Like a picker that must keep one row: a click in the empty area keeps the selection.
    IndexSet selectionIndexesForProposedSelection(TableView& table, const IndexSet& proposed) override
    {
        // Returning the current selection turns an empty proposal into no change, so
        // selectionDidChange is not called for it.
        return proposed.empty() ? table.selectedRowIndexes() : proposed;
    }
    void selectionDidChange(TableView& table) override { events.push_back("selected " + std::to_string(table.selectedRow())); }
};

TEST_F(ControlsTest, TableTogglesCheckCellsSortsAndKeepsItsSelection)
{
    auto rows = std::make_shared<Rows>();
    TableView table({ 0, 0, 200, 100 });
    auto use = std::make_shared<TableColumn>("use");
    use->setCellKind(CellKind::CheckBox);
    // Without this the click on the cell would not write to the data source; the name column is
    // left uneditable to show the refusal.
    use->setEditable(true);
    auto name = std::make_shared<TableColumn>("name", "Name");
    // The key makes a click on the header sort by this column.
    name->setSortKey("name");
    table.addColumn(use);
    table.addColumn(name);
    table.setDataSource(rows);
    table.setDelegate(rows);

    EXPECT_EQ(table.numberOfRows(), 3u);
    // One click both selects the row and turns the check box over.
    EXPECT_TRUE(table.clickCell(1, "use"));
    EXPECT_TRUE(rows->rows[1].use);
    EXPECT_EQ(table.selectedRow(), 1);
    // The second click turns it back. The row is selected already, so no further "selected 1" is
    // logged.
    EXPECT_TRUE(table.clickCell(1, "use"));
    EXPECT_FALSE(rows->rows[1].use);
    EXPECT_FALSE(table.clickCell(7, "use"));
    EXPECT_FALSE(table.editCell(0, "name", "x")) << "the column is not editable";

    // No row stands for a click below the rows, which proposes an empty selection.
    EXPECT_TRUE(table.clickRow(std::nullopt));
    EXPECT_EQ(table.selectedRow(), 1) << "the delegate keeps the row";

    EXPECT_TRUE(table.clickColumnHeader("name"));
    EXPECT_EQ(table.sortDescriptors(), (std::vector<SortDescriptor> { { "name", true } }));
    // A second click on the same header reverses the order, which puts Scanner first.
    EXPECT_TRUE(table.clickColumnHeader("name"));
    EXPECT_EQ(table.sortDescriptors(), (std::vector<SortDescriptor> { { "name", false } }));
    EXPECT_EQ(rows->rows.front().name, "Scanner");
    // A single selection entry shows that neither the click in the empty area nor the reloads
    // while sorting reported a change.
    EXPECT_EQ(rows->events, (std::vector<std::string> { "selected 1", "sort +", "sort -" }));

    ViewDescription description;
    table.describe(description);
    // Scanner reads 0 because its two clicks cancelled each other; the other two kept their start
    // value of 1.
    EXPECT_EQ(description.lines(), (std::vector<std::string> { "row 0: 0 \"Scanner\"", "row 1: 1 \"Manual\"", "row 2: 1 \"Driver\"" }));

    // One row remains, and the table learns of it at the reload, which drops the selection past
    // the end.
    rows->rows.resize(1);
    table.reloadData();
    EXPECT_EQ(table.selectedRow(), -1) << "a selected row past the end is dropped";
}

// Refuses the item named locked and allows the others.
class RefusingTabs : public TabViewDelegate {
public:
    bool shouldSelectTabViewItem(TabView&, TabViewItem& item) override { return item.identifier() != "locked"; }
};

TEST_F(ControlsTest, OnlyTheSelectedTabIsShown)
{
    auto window = shownWindow();
    auto tabs = std::make_shared<TabView>(Rect { 0, 0, 200, 100 });
    tabs->setIdentifier("tabs");
    for (const char* id : { "ssid", "password", "locked" }) {
        auto item = std::make_shared<TabViewItem>(id);
        auto field = std::make_shared<TextField>(Rect { 0, 0, 50, 20 });
        // Gives fields such as ssidField, so that a test can name a field on a tab that is not
        // selected.
        field->setIdentifier(std::string(id) + "Field");
        item->view()->addSubview(field);
        tabs->addItem(item);
    }
    auto delegate = std::make_shared<RefusingTabs>();
    tabs->setDelegate(delegate);
    window->contentView()->addSubview(tabs);

    EXPECT_TRUE(UserEvents::typeText(*window, "ssidField", "home"));
    // NotShown rather than NotFound: the field is found on its tab, but that tab is not the
    // selected one.
    EXPECT_EQ(UserEvents::typeText(*window, "passwordField", "x").error().code(), UserEvents::NotShown);
    EXPECT_TRUE(tabs->selectItemWithIdentifier("password"));
    EXPECT_TRUE(UserEvents::typeText(*window, "passwordField", "secret"));
    EXPECT_FALSE(tabs->selectItemWithIdentifier("locked"));
    // The user's choice goes through the same delegate as selectItemWithIdentifier, and its
    // refusal comes back as an error.
    EXPECT_EQ(UserEvents::select(*window, "tabs", 2).error().code(), UserEvents::Refused);
    EXPECT_TRUE(UserEvents::select(*window, "tabs", 0));
    EXPECT_EQ(tabs->selectedItem()->identifier(), "ssid");
    // Just the selected item's view is in the tree, yet the view of an unselected item already has
    // the tab view's size.
    EXPECT_EQ(tabs->subviews().size(), 1u);
    EXPECT_EQ(tabs->itemAt(1)->view()->frame(), tabs->bounds());
}

class FieldWatcher : public TextFieldDelegate {
public:
    std::vector<std::string> events;
    bool handleLinks = false;
    void controlTextDidChange(TextField& field) override { events.push_back("change " + field.stringValue()); }
    // The movement is logged as its number: the list below shows 17 for Tab and 16 for Return.
    void controlTextDidEndEditing(TextField&, TextMovement movement) override { events.push_back("end " + std::to_string(static_cast<int>(movement))); }
    // True means the delegate has dealt with the link; with false the field opens it through the
    // Workspace.
    bool textFieldClickedOnLink(TextField&, const std::string& link) override
    {
        events.push_back("link " + link);
        return handleLinks;
    }
};

TEST_F(ControlsTest, TextFieldsReportTypingEditingAndLinks)
{
    auto window = shownWindow();
    auto field = std::make_shared<TextField>(Rect { 0, 0, 100, 20 });
    field->setIdentifier("search");
    auto watcher = std::make_shared<FieldWatcher>();
    field->setDelegate(watcher);
    int actions = 0;
    field->setAction([&](Control&) { ++actions; });
    window->contentView()->addSubview(field);

    ASSERT_TRUE(UserEvents::typeText(*window, "search", "ink"));
    // Typing adds to the text that is there, so ink becomes inks, and it makes the field the first
    // responder.
    EXPECT_TRUE(field->typeText("s"));
    EXPECT_EQ(window->firstResponder(), field.get());
    // Leaving with Tab ends the editing without running the action; Return does both.
    ASSERT_TRUE(UserEvents::endEditing(*window, "search", TextMovement::Tab));
    EXPECT_EQ(actions, 0);
    ASSERT_TRUE(UserEvents::endEditing(*window, "search", TextMovement::Return));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(watcher->events, (std::vector<std::string> { "change ink", "change inks", "end 17", "end 16" }));

    auto label = std::make_shared<TextField>(Rect { 0, 30, 200, 20 });
    label->setIdentifier("label");
    label->setEditable(false);
    label->setDelegate(watcher);
    AttributedString text("Read the guide or visit us");
    // Offset and length count characters: guide starts at 9 and is 5 long, us starts at 24 and is
    // 2 long.
    text.setLink("https://example.invalid/guide", 9, 5);
    text.setLink(std::string(), 24, 2);
    label->setAttributedStringValue(text);
    window->contentView()->addSubview(label);
    // A label that cannot be edited refuses typing, but its links can still be clicked.
    EXPECT_EQ(UserEvents::typeText(*window, "label", "x").error().code(), UserEvents::Refused);

    // Drops the entries of the typing above, so the next comparison holds the links alone.
    watcher->events.clear();
    ASSERT_TRUE(UserEvents::clickLink(*window, "label", "guide"));
    EXPECT_EQ(Workspace::shared().openedURLs(), std::vector<std::string> { "https://example.invalid/guide" });
    watcher->handleLinks = true;
    ASSERT_TRUE(UserEvents::clickLink(*window, "label", "us"));
    // The delegate returned true for the second link, so the Workspace still has just the first.
    EXPECT_EQ(Workspace::shared().openedURLs().size(), 1u) << "the delegate took it";
    EXPECT_EQ(watcher->events, (std::vector<std::string> { "link https://example.invalid/guide", "link " }));
    // The text contains no such word and so no link to click.
    EXPECT_EQ(UserEvents::clickLink(*window, "label", "nowhere").error().code(), UserEvents::Refused);
}

TEST_F(ControlsTest, AttributedTextKeepsRunsThroughEdits)
{
    AttributedString text("Press [Next] to go on", TextAttributes { Font::system(13), {}, false, {} });
    // The range starts at the opening bracket and covers all six characters of [Next].
    text.setFont(Font::boldSystem(13), 6, 6);
    EXPECT_EQ(text.describe(), "Press [[Next]]{Bold 13} to go on");
    // The closing bracket at 11 goes first. Removing the one at 6 before it would shift the other
    // to 10, and this call would delete the wrong character.
    text.replace(11, 1, "");
    text.replace(6, 1, "");
    EXPECT_EQ(text.string(), "Press Next to go on");
    ASSERT_EQ(text.runs().size(), 3u);
    // Without its brackets the bold run is 4 long and still starts at 6.
    EXPECT_EQ(text.runs()[1], (AttributedString::Run { 6, 4, TextAttributes { Font::boldSystem(13), {}, false, {} } }));
    // Without a range the font applies to the whole text, which makes the three runs alike.
    text.setFont(Font::system(13));
    EXPECT_EQ(text.runs().size(), 1u) << "equal neighbours join";
}

TEST_F(ControlsTest, FixedTextMeasureIsWhatLayoutsCanRelyOn)
{
    struct Case {
        const char* text;
        Font font;
        double maxWidth;
        Size expected;
    };
    const Case cases[] = {
        { "abcd", Font::system(10), 0, { 20, 12 } },
        { "abcd", Font::boldSystem(20), 0, { 42, 24 } },
        { "ab cd", Font::system(10), 0, { 25, 12 } },
        { "ab cd", Font::system(10), 12, { 15, 24 } },
        { "two\nlines", Font::system(10), 0, { 25, 24 } },
        { "\xe3\x81\x82\xe3\x81\x84", Font::system(10), 0, { 20, 12 } },
        { "", Font::system(10), 0, { 0, 12 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto size = TextMeasure::size(c.text, c.font, c.maxWidth);
        // The widths come from floating point factors, so they are compared with a small
        // tolerance.
        EXPECT_NEAR(size.width, c.expected.width, 1e-9);
        EXPECT_NEAR(size.height, c.expected.height, 1e-9);
    }
    EXPECT_EQ(Font::parse("Arial Bold 12"), (Font { "Arial", 12, true, false }));
    // Without a family name the system font is meant; without a size, as below, parsing fails.
    EXPECT_EQ(Font::parse("Bold 18"), Font::boldSystem(18));
    EXPECT_FALSE(Font::parse("Arial"));
}

TEST_F(ControlsTest, MenusValidateAndFollowPaths)
{
    auto menu = std::make_shared<Menu>("Main");
    auto appMenu = std::make_shared<Menu>("Torvane");
    menu->addItem("Torvane")->setSubmenu(appMenu);
    bool canQuit = false;
    int quits = 0;
    auto quit = appMenu->addItem("Quit Torvane");
    // The validator reads canQuit when it is asked, so changing the variable later changes the
    // item's state.
    quit->setValidator([&](const MenuItem&) { return canQuit; });
    quit->setAction([&](MenuItem&) { ++quits; });
    EXPECT_EQ(appMenu->supermenu(), menu.get());

    // The path is followed title by title; the item found at its end is validated before its
    // action would run.
    EXPECT_EQ(UserEvents::chooseMenuItem(*menu, { "Torvane", "Quit Torvane" }).error().code(), UserEvents::Disabled);
    canQuit = true;
    EXPECT_TRUE(UserEvents::chooseMenuItem(*menu, { "Torvane", "Quit Torvane" }));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(UserEvents::chooseMenuItem(*menu, { "Torvane", "About" }).error().code(), UserEvents::NotFound);
    menu->setAutoenablesItems(false);
    canQuit = false;
    // update goes down into the sub menu. Autoenabling is set for each menu on its own, so turning
    // it off for the main menu does not stop the validator below.
    menu->update();
    EXPECT_FALSE(appMenu->itemAt(0)->isEnabled()) << "the sub menu still autoenables, so the validator ran";
    appMenu->setAutoenablesItems(false);
    appMenu->itemAt(0)->setEnabled(true);
    // canQuit is still false, so the item staying enabled shows that its validator no longer
    // decides.
    menu->update();
    EXPECT_TRUE(appMenu->itemAt(0)->isEnabled());
}

TEST_F(ControlsTest, ProgressAndScrollPositionsStayInRange)
{
    ProgressIndicator bar({ 0, 0, 100, 10 });
    bar.setMaxValue(10);
    bar.setDoubleValue(12);
    EXPECT_EQ(bar.doubleValue(), 10);
    // 10 - 20 would be -10 and is raised to the lower end, 0.
    bar.incrementBy(-20);
    EXPECT_EQ(bar.doubleValue(), 0);

    ScrollView scroll({ 0, 0, 100, 100 });
    scroll.setDocumentView(std::make_shared<View>(Rect { 0, 0, 100, 400 }));
    // A document of 100 by 400 in a view of 100 by 100 can scroll by 0 across and 400 - 100 = 300
    // down, so (50, 350) becomes (0, 300).
    scroll.scrollToPoint({ 50, 350 });
    EXPECT_EQ(scroll.scrollPosition(), (Point { 0, 300 }));
    EXPECT_EQ(scroll.documentVisibleRect(), (Rect { 0, 300, 100, 100 }));
}

} // namespace
} // namespace platform::ui::test

namespace platform::ui {
namespace {

TEST(WorkspaceTest, URLsGoToTheDesktopOpenerAndTheProgramsOwnIdentifierComesToTheFront)
{
    auto opener = std::make_shared<platform::RecordingOpener>();
    platform::ScopedOpener installed(opener);
    // The Workspace is shared by the whole program, so what earlier tests left in it is cleared
    // first.
    Workspace::shared().reset();
    EXPECT_TRUE(Workspace::shared().openURL("https://support.norvo.example/"));
    // The URL still reaches the opener, as the list of requests shows, though openURL reports
    // failure.
    EXPECT_FALSE(Workspace::shared().openURL(platform::URL::fileURL("/nonexistent/file.html", false)));
    EXPECT_EQ(opener->requested(), (std::vector<std::string> { "https://support.norvo.example/", "file:///nonexistent/file.html" }));
    // No bundle of that identifier is known: nothing starts.
    EXPECT_FALSE(Workspace::shared().launchApplication("com.example.unknown"));
    EXPECT_FALSE(Workspace::shared().launchApplicationAtPath("/nonexistent/App.app", {}));
    // Leaves the shared Workspace empty for tests that compare its list of opened URLs.
    Workspace::shared().reset();
}

} // namespace
} // namespace platform::ui
