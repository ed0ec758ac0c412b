// Tables: rows from the data source, selection, check-box cells and sorting.
#include <platform/ui/TableView.h>

#include <algorithm>

namespace platform::ui {

// Keeps a table's columns, cached row count, selection and sort order, while cell values are
// fetched from a weakly held data source whenever they are asked for. User input enters through
// the click and edit methods, which refuse a disabled table, write cell changes to the source and
// send row choices through applyUserSelection to selectRowIndexes. There the row limits are
// applied and the delegate hears of a change. The row count is reused until reloadData drops it,
// so reloadData has to follow a change in the source's number of rows.
void TableView::addColumn(std::shared_ptr<TableColumn> column)
{
    if (column)
        m_columns.push_back(std::move(column));
}

void TableView::removeColumn(const TableColumn& column)
{
    // Compares addresses, so another column with the same identifier stays.
    m_columns.erase(std::remove_if(m_columns.begin(), m_columns.end(), [&](const auto& c) { return c.get() == &column; }), m_columns.end());
}

TableColumn* TableView::columnWithIdentifier(std::string_view identifier) const
{
    // With duplicate identifiers the column added first wins.
    for (auto& column : m_columns)
        if (column->identifier() == identifier)
            return column.get();
    return nullptr;
}

void TableView::reloadData()
{
    // Dropped first, or the selection below would be checked against the old count.
    m_rowCount.reset();
    std::size_t rows = numberOfRows();
    IndexSet kept;
    // Rows that no longer exist leave the selection: {1, 4} with three rows left becomes {1}. The
    // delegate hears of it only if something was dropped.
    for (auto row : m_selection)
        if (row < rows)
            kept.insert(row);
    if (kept != m_selection) {
        m_selection = std::move(kept);
        if (auto d = delegate())
            d->selectionDidChange(*this);
    }
    setNeedsDisplay();
}

std::size_t TableView::numberOfRows() const
{
    // The source is asked once and the answer kept, so drawing or describing many cells does not
    // count the rows again.
    if (!m_rowCount)
        m_rowCount = rowCountFromSource();
    return *m_rowCount;
}

std::size_t TableView::rowCountFromSource() const
{
    auto source = m_dataSource.lock();
    return source ? source->numberOfRows(const_cast<TableView&>(*this)) : 0;
}

Value TableView::objectValue(const TableColumn& column, std::size_t row) const
{
    // A row past the end gives an empty value without troubling the source.
    if (row >= numberOfRows())
        return {};
    return cellFromSource(column, row);
}

Value TableView::cellFromSource(const TableColumn& column, std::size_t row) const
{
    auto source = m_dataSource.lock();
    return source ? source->objectValue(const_cast<TableView&>(*this), column, row) : Value();
}

std::int64_t TableView::selectedRow() const { return m_selection.empty() ? -1 : static_cast<std::int64_t>(*m_selection.begin()); }

void TableView::selectRowIndexes(const IndexSet& rows, bool extend)
{
    IndexSet next = extend ? m_selection : IndexSet {};
    std::size_t count = numberOfRows();
    for (auto row : rows)
        if (row < count)
            next.insert(row);
    // A single-selection table keeps the last index of the set, so {2, 5} becomes {5}.
    if (!m_allowsMultiple && next.size() > 1)
        next = { *next.rbegin() };
    // Stopping here also ends the recursion when a delegate selects the same rows again from
    // selectionDidChange.
    if (next == m_selection)
        return;
    m_selection = std::move(next);
    setNeedsDisplay();
    if (auto d = delegate())
        d->selectionDidChange(*this);
}

void TableView::setObjectValue(Value value)
{
    auto row = value.toInteger(-1);
    // A negative number clears the selection, while 3 selects row 3 alone, if there is such a row.
    selectRowIndexes(row < 0 ? IndexSet {} : IndexSet { static_cast<std::size_t>(row) });
}

void TableView::setSortDescriptors(std::vector<SortDescriptor> descriptors)
{
    if (descriptors == m_sortDescriptors)
        return;
    // The source is handed the previous order as an argument and can read the new one from the
    // table.
    auto old = std::exchange(m_sortDescriptors, std::move(descriptors));
    if (auto source = dataSource())
        source->sortDescriptorsDidChange(*this, old);
}

bool TableView::applyUserSelection(const IndexSet& proposed)
{
    // The delegate sees only selectable rows. Its answer is not filtered by selectableRows again,
    // though selectRowIndexes still drops rows past the end.
    IndexSet chosen = selectableRows(proposed);
    if (auto d = delegate())
        chosen = d->selectionIndexesForProposedSelection(*this, chosen);
    // Where an empty selection is not allowed, a click on nothing leaves the current rows
    // selected.
    if (chosen.empty() && !m_allowsEmpty)
        chosen = m_selection;
    selectRowIndexes(chosen);
    return true;
}

bool TableView::clickRow(std::optional<std::size_t> row)
{
    if (!isEnabled() || isHiddenOrHasHiddenAncestor())
        return false;
    IndexSet proposed;
    // No row, or one past the end, counts as a click on empty space: the proposal stays empty and
    // the call still succeeds.
    if (row && *row < numberOfRows())
        proposed.insert(*row);
    applyUserSelection(proposed);
    // Sent even if the selection stayed the same.
    sendAction();
    return true;
}

bool TableView::clickCell(std::size_t row, std::string_view columnIdentifier)
{
    auto* column = columnWithIdentifier(columnIdentifier);
    if (!column || row >= numberOfRows() || !isEnabled())
        return false;
    if (column->cellKind() == CellKind::CheckBox && column->isEditable()) {
        auto source = dataSource();
        // The table holds no tick of its own: it reads the source's value and writes back the
        // opposite, 0 for a ticked cell and 1 for an unticked one.
        bool ticked = objectValue(*column, row).toBoolean();
        if (source)
            source->setObjectValue(*this, Value(ticked ? 0 : 1), *column, row);
        setNeedsDisplay();
    }
    // A click on a check box also selects its row and sends the action.
    return clickRow(row);
}

bool TableView::editCell(std::size_t row, std::string_view columnIdentifier, std::string text)
{
    auto* column = columnWithIdentifier(columnIdentifier);
    if (!column || row >= numberOfRows() || !isEnabled() || !column->isEditable() || column->cellKind() != CellKind::Text)
        return false;
    if (auto d = delegate(); d && !d->shouldEditTableColumn(*this, *column, row))
        return false;
    if (auto source = dataSource())
        source->setObjectValue(*this, Value(std::move(text)), *column, row);
    setNeedsDisplay();
    return true;
}

bool TableView::clickColumnHeader(std::string_view columnIdentifier)
{
    auto* column = columnWithIdentifier(columnIdentifier);
    if (!column || !isEnabled())
        return false;
    if (column->sortKey()) {
        // Works on a copy, because setSortDescriptors compares the new list with the member and
        // passes the old one on.
        auto descriptors = m_sortDescriptors;
        bool ascending = true;
        // Only the leading key is reversed; a column that was not leading starts ascending. From
        // name+, a click on size gives size+, name+, and a second click gives size-, name+.
        if (!descriptors.empty() && descriptors.front().key == *column->sortKey())
            ascending = !descriptors.front().ascending;
        // The key's old entry goes first, so each click leaves it in the list once, and the other
        // keys keep their order behind it.
        descriptors.erase(std::remove_if(descriptors.begin(), descriptors.end(), [&](const auto& d) { return d.key == *column->sortKey(); }),
            descriptors.end());
        descriptors.insert(descriptors.begin(), { *column->sortKey(), ascending });
        setSortDescriptors(std::move(descriptors));
    }
    // Told for columns without a sort key too, and after the new order is in place.
    if (auto d = delegate())
        d->didClickTableColumn(*this, *column);
    return true;
}

void TableView::describe(ViewDescription& out) const
{
    Control::describe(out);
    std::string columns;
    for (auto& c : m_columns)
        columns += (columns.empty() ? "" : ",") + c->identifier() + (c->cellKind() == CellKind::CheckBox ? "(check)" : "");
    out.add("columns", "[" + columns + "]");
    if (!m_showsHeader)
        out.add("header", "none");
    out.add("selected", std::to_string(selectedRow()));
    // Shows the leading key alone, such as "size-" for descending.
    if (!m_sortDescriptors.empty())
        out.add("sort", m_sortDescriptors.front().key + (m_sortDescriptors.front().ascending ? "+" : "-"));
    std::size_t rows = numberOfRows();
    for (std::size_t row = 0; row < rows; ++row) {
        std::string text = "row " + std::to_string(row) + ":";
        for (auto& c : m_columns)
            text += " " + objectValue(*c, row).describe();
        out.line(std::move(text));
    }
}

bool TableView::addLayoutChild(const std::shared_ptr<UIObject>& child)
{
    auto column = std::dynamic_pointer_cast<TableColumn>(child);
    if (!column)
        return false;
    addColumn(std::move(column));
    return true;
}

} // namespace platform::ui
