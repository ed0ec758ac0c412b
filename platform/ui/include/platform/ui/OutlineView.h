// A table whose rows are a tree of items from a data source: an item that is expandable and expanded
// shows its children below it, one level deeper. Items are the data source's objects; the outline keeps
// a reference to every item of its rows, so an item lives at least until the next reloadData().
//
// The tree is read at reloadData() (and when the outline first asks); an expanded item that is no longer
// in the tree after a reload is forgotten. Cells are asked each time, by column and item. Selection, clicks
// and sorting are the table's, on the visible rows; the delegate may refuse the selection of an item, and
// a user's selection made only of refused items keeps the selection as it was.
#pragma once

#include <platform/core/Object.h>
#include <platform/ui/TableView.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class OutlineView;

// A null item is the root.
using OutlineItem = Ref<Object>;

class OutlineViewDataSource {
public:
    virtual ~OutlineViewDataSource() = default;
    virtual std::size_t numberOfChildrenOfItem(OutlineView&, const OutlineItem& item) = 0;
    virtual OutlineItem childOfItem(OutlineView&, std::size_t index, const OutlineItem& item) = 0;
    virtual bool isItemExpandable(OutlineView&, const OutlineItem& item) = 0;
    virtual Value objectValueForItem(OutlineView&, const TableColumn& column, const OutlineItem& item) = 0;
};

// The outline asks these of its table delegate when the delegate is one of these.
class OutlineViewDelegate : public TableViewDelegate {
public:
    virtual bool shouldSelectItem(OutlineView&, const OutlineItem&) { return true; }
    virtual bool shouldExpandItem(OutlineView&, const OutlineItem&) { return true; }
    virtual void itemDidExpand(OutlineView&, const OutlineItem&) { }
    virtual void itemDidCollapse(OutlineView&, const OutlineItem&) { }
};

class OutlineView : public TableView {
public:
    using TableView::TableView;

    void setOutlineDataSource(std::weak_ptr<OutlineViewDataSource> source) { m_outlineSource = std::move(source); }
    std::shared_ptr<OutlineViewDataSource> outlineDataSource() const { return m_outlineSource.lock(); }

    // Reads the tree again; selected rows past the end are dropped, as the table does.
    void reloadData() override;

    // The column that shows the tree (its cells are indented and carry the disclosure mark): the one
    // named by setOutlineTableColumnIdentifier, else the first column.
    TableColumn* outlineTableColumn() const;
    void setOutlineTableColumnIdentifier(std::string identifier) { m_outlineColumn = std::move(identifier); }

    bool isExpandable(const OutlineItem& item) const;
    bool isItemExpanded(const OutlineItem& item) const;
    // An item that is not expandable, not on a row, or refused by the delegate stays as it is; with
    // `children`, every expandable descendant opens too.
    void expandItem(const OutlineItem& item, bool children = false);
    void collapseItem(const OutlineItem& item);

    // None past the end.
    OutlineItem itemAtRow(std::size_t row) const;
    // -1 when the item is on no row.
    std::int64_t rowForItem(const OutlineItem& item) const;
    // 0 for the root's children; -1 past the end.
    std::int64_t levelForRow(std::size_t row) const;
    // The cell of the item in the column; null without a data source.
    Value objectValueForItem(const TableColumn& column, const OutlineItem& item) const;

    // A user's click on the disclosure mark of the row: opens or closes it.
    bool clickDisclosure(std::size_t row);

    // Rows as the table's, each indented by its level and marked "+" (closed) or "-" (open) when it
    // can open.
    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "OutlineView"; }
    std::size_t rowCountFromSource() const override;
    Value cellFromSource(const TableColumn& column, std::size_t row) const override;
    IndexSet selectableRows(const IndexSet& proposed) const override;

private:
    struct Row {
        OutlineItem item;
        std::size_t level = 0;
    };
    // Depth beyond which a data source's tree is not followed: a source that answers itself as its own
    // child must not loop.
    static constexpr std::size_t kMaxLevels = 64;

    void rebuildRows() const;
    void addRows(const OutlineItem& parent, std::size_t level) const;
    OutlineViewDelegate* outlineDelegate() const;
    void expandOne(const OutlineItem& item, bool children);
    // Selection of the items selected before a change of the rows.
    void keepSelectedItems(const std::vector<OutlineItem>& selected);

    std::weak_ptr<OutlineViewDataSource> m_outlineSource;
    std::string m_outlineColumn;
    mutable std::optional<std::vector<Row>> m_rows;
    std::map<const Object*, OutlineItem> m_expanded;
};

} // namespace platform::ui
