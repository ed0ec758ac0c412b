// Outlines: rows from a tree of items, opening and closing, the delegate's selection veto, styled cells
// and an outline read from a layout.
#include "TestSupport.h"

#include <platform/ui/AttributedString.h>
#include <platform/ui/OutlineView.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewDescription.h>
#include <platform/ui/Window.h>

namespace platform::ui::test {
namespace {

// Drives an OutlineView from a small in-memory tree and checks the rows, the selection and the
// delegate calls that follow. The fixture gives one Tree to the outline as both data source and
// delegate: it answers the outline's questions from the nodes under its roots, and its events list
// records openings, closings and selection changes in order. Tests alter the nodes directly and
// then call reloadData, after which the outline's rows match the tree again. A row number is only
// good until the next opening, closing or reload, so items are looked up afresh by row.
class Node final : public Object {
public:
    explicit Node(std::string name, std::vector<Ref<Node>> children = {}) : name(std::move(name)), children(std::move(children)) { }
    std::string name;
    std::vector<Ref<Node>> children;
    bool refused = false;
};

Ref<Node> node(std::string name, std::vector<Ref<Node>> children = {})
{
    return makeRef<Node>(std::move(name), std::move(children));
}

// Items are the nodes; a node with children can open; the "value" column shows the name in bold for a
// node named "bold"; the delegate refuses nodes marked so and notes the changes.
class Tree final : public OutlineViewDataSource, public OutlineViewDelegate {
public:
    std::vector<Ref<Node>> roots;
    std::vector<std::string> events;

    // The cast is unchecked and holds because childOfItem hands out nothing but nodes. A null item
    // gives a null pointer, so callers that may get the root test the item first.
    static Node* of(const OutlineItem& item) { return static_cast<Node*>(item.get()); }
    std::size_t numberOfChildrenOfItem(OutlineView&, const OutlineItem& item) override
    {
        // A null item stands for the invisible root, whose children are the top-level rows.
        return item ? of(item)->children.size() : roots.size();
    }
    OutlineItem childOfItem(OutlineView&, std::size_t index, const OutlineItem& item) override
    {
        // The item refers to the tree's own node, not to a copy, which is how rowForItem can later
        // find a row from tree->roots[2]. An index out of range throws from at().
        return OutlineItem(item ? of(item)->children.at(index).get() : roots.at(index).get(), retainRef);
    }
    bool isItemExpandable(OutlineView&, const OutlineItem& item) override { return !of(item)->children.empty(); }
    Value objectValueForItem(OutlineView&, const TableColumn& column, const OutlineItem& item) override
    {
        if (column.identifier() != "value")
            return Value(of(item)->name);
        if (of(item)->name == "bold")
        {
            AttributedString text(of(item)->name);
            // The size comes from the column, so the Small set on "value" in SetUp gives the 11
            // points that the first test expects.
            text.setFont(Font::boldSystem(Font::systemFontSize(column.controlSize())));
            return attributedStringValue(std::move(text));
        }
        // An empty value is what rows() shows as null after the title.
        return Value();
    }
    bool shouldSelectItem(OutlineView&, const OutlineItem& item) override { return !of(item)->refused; }
    // When the selection is lost the row is -1, and the entry reads "selected -1".
    void selectionDidChange(TableView& table) override { events.push_back("selected " + std::to_string(table.selectedRow())); }
    void itemDidExpand(OutlineView&, const OutlineItem& item) override { events.push_back("open " + of(item)->name); }
    void itemDidCollapse(OutlineView&, const OutlineItem& item) override { events.push_back("close " + of(item)->name); }
};

class OutlineViewTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Three top-level rows: opening "width" makes five, and opening "roll 2" inside it makes
        // six. Only "bold" lies two levels down.
        tree->roots = { node("path"), node("width", { node("roll 1"), node("roll 2", { node("bold") }) }), node("media") };
        auto title = std::make_shared<TableColumn>("itemTitle");
        auto value = std::make_shared<TableColumn>("value");
        value->setControlSize(ControlSize::Small);
        outline->addColumn(title);
        outline->addColumn(value);
        outline->setOutlineDataSource(tree);
        outline->setDelegate(tree);
    }
    // Gives the outline's own description, one line a row: + marks a closed item that can open, -
    // an open one, and each level indents by two spaces.
    std::vector<std::string> rows() const
    {
        ViewDescription description;
        outline->describe(description);
        return description.lines();
    }
    OutlineItem item(std::size_t row) const { return outline->itemAtRow(row); }

    std::shared_ptr<Tree> tree = std::make_shared<Tree>();
    std::shared_ptr<OutlineView> outline = std::make_shared<OutlineView>(Rect { 0, 0, 300, 120 });
};

TEST_F(OutlineViewTest, RowsFollowTheItemsThatAreOpen)
{
    EXPECT_EQ(rows(), (std::vector<std::string> { "row 0: \"path\" null", "row 1: + \"width\" null", "row 2: \"media\" null" }));
    EXPECT_FALSE(outline->isExpandable(item(0)));
    outline->expandItem(item(0));
    EXPECT_EQ(outline->numberOfRows(), 3u) << "a leaf does not open";

    outline->expandItem(item(1));
    EXPECT_EQ(rows(), (std::vector<std::string> { "row 0: \"path\" null", "row 1: - \"width\" null",
                          "row 2:   \"roll 1\" null", "row 3:   + \"roll 2\" null", "row 4: \"media\" null" }));
    EXPECT_EQ(outline->levelForRow(3), 1);
    // Row 9 is past the five rows shown, so there is no level to give.
    EXPECT_EQ(outline->levelForRow(9), -1);
    EXPECT_EQ(outline->rowForItem(tree->roots[2]), 4);

    outline->collapseItem(item(1));
    // The second argument opens the descendants as well, so "roll 2" opens along with "width" and
    // "bold" lands on row 4.
    outline->expandItem(item(1), true);
    EXPECT_EQ(outline->numberOfRows(), 6u) << "with its children, the grandchild shows too";
    EXPECT_EQ(outline->levelForRow(4), 2);
    const auto bold = outline->objectValue(*outline->columnWithIdentifier("value"), 4);
    ASSERT_TRUE(attributedStringOf(bold));
    EXPECT_EQ(attributedStringOf(bold)->runs().front().attributes.font, Font::boldSystem(11))
        << "the small cells' system size";
    EXPECT_EQ(bold.describe(), "<opaque: bold{Bold 11}>");

    // The tree changes under the outline: the opened item that left it is forgotten.
    auto width = tree->roots[1];
    // The local reference keeps the node alive after the erase, so the very same item can be asked
    // about and put back.
    tree->roots.erase(tree->roots.begin() + 1);
    outline->reloadData();
    EXPECT_EQ(outline->numberOfRows(), 2u);
    EXPECT_FALSE(outline->isItemExpanded(width));
    tree->roots.push_back(width);
    outline->reloadData();
    EXPECT_EQ(outline->numberOfRows(), 3u) << "it comes back closed";
    // The single "close width" comes from collapseItem; dropping the opened item in a reload
    // reports nothing. In a deep opening the parent is reported before its child.
    EXPECT_EQ(tree->events, (std::vector<std::string> { "open width", "close width", "open width", "open roll 2" }));
}

TEST_F(OutlineViewTest, TheDelegateVetoesSelectionsAndTheSelectionFollowsItsItem)
{
    tree->roots[0]->refused = true;
    outline->expandItem(item(1));
    EXPECT_TRUE(outline->clickRow(3));
    EXPECT_EQ(outline->selectedRow(), 3);
    // The click on the refused row still returns true, so the result does not tell whether the
    // selection changed.
    EXPECT_TRUE(outline->clickRow(0));
    EXPECT_EQ(outline->selectedRow(), 3) << "a refused row keeps the selection";

    // Closing a row above moves the selected item up with it; closing its parent drops it.
    tree->roots[0]->children = { node("inner") };
    // The reload alone shows no new row, since "path" is still closed; opening it adds "inner" and
    // pushes "roll 2" from row 3 to 4.
    outline->reloadData();
    outline->expandItem(item(0));
    EXPECT_EQ(outline->selectedRow(), 4);
    outline->collapseItem(item(0));
    EXPECT_EQ(outline->selectedRow(), 3);
    outline->collapseItem(item(1));
    EXPECT_EQ(outline->selectedRow(), -1);
    // A selected item that merely moves is reported as a change too, after the opening or closing
    // that moved it. The refused click leaves no entry.
    EXPECT_EQ(tree->events, (std::vector<std::string> { "open width", "selected 3", "open path", "selected 4", "close path",
                                "selected 3", "close width", "selected -1" }));
}

TEST_F(OutlineViewTest, ASourceThatNamesAnItemItsOwnChildIsFollowedToABoundedDepth)
{
    auto loop = node("loop");
    loop->children = { loop };
    tree->roots = { loop };
    // The node has one child, itself, so each level adds one row and the 64 rows are 64 levels.
    // Without a bound this deep opening would never end.
    outline->expandItem(item(0), true);
    EXPECT_EQ(outline->numberOfRows(), 64u);
    loop->children.clear(); // breaks the cycle of references
}

TEST_F(OutlineViewTest, ALayoutsOutlineOpensThroughTheUsersDisclosureClick)
{
    auto layout = Layout::loadString(R"(<layout>
  <View identifier="pane" frame="0 0 320 200">
    <OutlineView identifier="outline" frame="10 10 300 150" outlineTableColumn="itemTitle">
      <TableColumn identifier="value" title="Value" controlSize="mini"/>
      <TableColumn identifier="itemTitle" title="Item"/>
    </OutlineView>
  </View>
</layout>)", "t");
    ASSERT_TRUE(layout.hasValue()) << layout.error().describe();
    auto pane = std::dynamic_pointer_cast<View>(layout->topLevelObjects().at(0));
    ASSERT_TRUE(pane);
    auto window = std::make_shared<Window>(Rect { 0, 0, 320, 200 });
    window->setContentView(pane);
    auto* shown = window->findView<OutlineView>("outline");
    ASSERT_NE(shown, nullptr);
    // The layout lists "value" first, so the outline column is taken from the outlineTableColumn
    // attribute and not from the order of the columns.
    EXPECT_EQ(shown->outlineTableColumn()->identifier(), "itemTitle");
    EXPECT_EQ(shown->columnWithIdentifier("value")->controlSize(), ControlSize::Mini);
    shown->setOutlineDataSource(tree);
    shown->setDelegate(tree);
    shown->reloadData();
    window->makeKeyAndOrderFront();

    // Row 1 is "width", whose two children make five rows. The same click further down closes it
    // again.
    EXPECT_TRUE(UserEvents::clickDisclosure(*window, "outline", 1));
    EXPECT_EQ(shown->numberOfRows(), 5u);
    EXPECT_FALSE(UserEvents::clickDisclosure(*window, "outline", 0)) << "a leaf has no disclosure mark";
    EXPECT_TRUE(UserEvents::clickDisclosure(*window, "outline", 1));
    EXPECT_EQ(shown->numberOfRows(), 3u);
}

} // namespace
} // namespace platform::ui::test
