// A table whose rows come from a data source: text and check-box columns, row selection through the
// delegate, and sorting by a click on a column header.
//
// The row count is read at reloadData() (and when the table first asks for it); cell values are asked
// each time. A click on a check-box cell hands the toggled value (1 or 0) to the data source. A click on
// a sorting header puts that column's key first in the sort descriptors (a second click on the same
// header reverses it) and tells the data source.
#pragma once

#include <platform/core/Value.h>
#include <platform/ui/Control.h>
#include <platform/ui/TableColumn.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::ui {

struct SortDescriptor {
    std::string key;
    bool ascending = true;
    friend bool operator==(const SortDescriptor&, const SortDescriptor&) = default;
};

using IndexSet = std::set<std::size_t>;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::size_t numberOfRows(TableView&) = 0;
    virtual Value objectValue(TableView&, const TableColumn&, std::size_t row) = 0;
    virtual void setObjectValue(TableView&, Value, const TableColumn&, std::size_t /*row*/) { }
    virtual void sortDescriptorsDidChange(TableView&, const std::vector<SortDescriptor>& /*old*/) { }
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual IndexSet selectionIndexesForProposedSelection(TableView&, const IndexSet& proposed) { return proposed; }
    virtual bool shouldEditTableColumn(TableView&, const TableColumn&, std::size_t /*row*/) { return true; }
    virtual void selectionDidChange(TableView&) { }
    virtual void didClickTableColumn(TableView&, const TableColumn&) { }
};

class TableView : public Control {
public:
    using Control::Control;

    const std::vector<std::shared_ptr<TableColumn>>& columns() const { return m_columns; }
    void addColumn(std::shared_ptr<TableColumn> column);
    void removeColumn(const TableColumn& column);
    TableColumn* columnWithIdentifier(std::string_view identifier) const;

    void setDataSource(std::weak_ptr<TableViewDataSource> source) { m_dataSource = std::move(source); }
    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }

    // Reads the row count again and drops selected rows past the end.
    virtual void reloadData();
    std::size_t numberOfRows() const;
    // Null without a data source or for a row past the end.
    Value objectValue(const TableColumn& column, std::size_t row) const;

    // The first selected row; -1 for none.
    std::int64_t selectedRow() const;
    const IndexSet& selectedRowIndexes() const { return m_selection; }
    // Programmatic selection: rows past the end are dropped; no delegate questions, but the change is told.
    void selectRowIndexes(const IndexSet& rows, bool extend = false);
    void deselectAll() { selectRowIndexes({}); }
    bool allowsMultipleSelection() const { return m_allowsMultiple; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultiple = allows; }
    bool allowsEmptySelection() const { return m_allowsEmpty; }
    void setAllowsEmptySelection(bool allows) { m_allowsEmpty = allows; }
    bool allowsColumnSelection() const { return m_allowsColumnSelection; }
    void setAllowsColumnSelection(bool allows) { m_allowsColumnSelection = allows; }
    // Whether the columns' titles stand in a header row above the rows; a list whose columns need no
    // names (one column of names) shows its rows alone.
    bool showsHeader() const { return m_showsHeader; }
    void setShowsHeader(bool shows) { m_showsHeader = shows; }
    void scrollRowToVisible(std::size_t row) { m_lastScrolledRow = static_cast<std::int64_t>(row); }
    std::int64_t lastScrolledRow() const { return m_lastScrolledRow; }

    const std::vector<SortDescriptor>& sortDescriptors() const { return m_sortDescriptors; }
    void setSortDescriptors(std::vector<SortDescriptor> descriptors);

    // User events. clickRow(nullopt) is a click in the empty area below the rows.
    bool clickRow(std::optional<std::size_t> row);
    // A click on a cell: a check-box cell toggles its value through the data source (and selects the row).
    bool clickCell(std::size_t row, std::string_view columnIdentifier);
    // Typing into a text cell of an editable column, if the delegate agrees.
    bool editCell(std::size_t row, std::string_view columnIdentifier, std::string text);
    bool clickColumnHeader(std::string_view columnIdentifier);

    // The value of a table is its selected row.
    Value objectValue() const override { return Value(selectedRow()); }
    void setObjectValue(Value value) override;

    void describe(ViewDescription& out) const override;
    bool addLayoutChild(const std::shared_ptr<UIObject>& child) override;

protected:
    std::string_view kitClassName() const override { return "TableView"; }
    bool clicked() override { return false; }
    // Where rows and cells come from; an outline serves them from its items.
    virtual std::size_t rowCountFromSource() const;
    virtual Value cellFromSource(const TableColumn& column, std::size_t row) const;
    // The rows a user's selection may take before the delegate is asked; all of them here.
    virtual IndexSet selectableRows(const IndexSet& proposed) const { return proposed; }
    // Forgets the row count read before, so the next question reads it again.
    void forgetRowCount() { m_rowCount.reset(); }

private:
    bool applyUserSelection(const IndexSet& proposed);

    std::vector<std::shared_ptr<TableColumn>> m_columns;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    mutable std::optional<std::size_t> m_rowCount;
    IndexSet m_selection;
    bool m_allowsMultiple = false;
    bool m_allowsEmpty = true;
    bool m_allowsColumnSelection = false;
    bool m_showsHeader = true;
    std::int64_t m_lastScrolledRow = -1;
    std::vector<SortDescriptor> m_sortDescriptors;
};

} // namespace platform::ui
