// Outlines: a tree of items shown as the rows of a table.
#include <platform/ui/OutlineView.h>

#include <platform/ui/ViewDescription.h>

#include <algorithm>

namespace platform::ui {

// Flattens the data source's item tree into m_rows, a cached list of items with their levels, and
// answers questions about rows from it. rebuildRows walks the source only when that cache is
// unset; reloadData and keepSelectedItems reset it. m_expanded decides which branches the walk
// enters. Since expanding and collapsing shift the row numbers, the selection is carried over as
// items and then turned back into rows. The source is held weakly, and a walk without it yields no
// rows.
void OutlineView::reloadData()
{
    m_rows.reset();
    rebuildRows();
    // An expanded item that left the tree would otherwise be kept alive for nothing.
    std::map<const Object*, OutlineItem> kept;
    for (const auto& row : *m_rows)
        if (auto found = m_expanded.find(row.item.get()); found != m_expanded.end())
            kept.insert(*found);
    m_expanded = std::move(kept);
    TableView::reloadData();
}

TableColumn* OutlineView::outlineTableColumn() const
{
    if (!m_outlineColumn.empty())
        if (auto* column = columnWithIdentifier(m_outlineColumn))
            return column;
    return columns().empty() ? nullptr : columns().front().get();
}

bool OutlineView::isExpandable(const OutlineItem& item) const
{
    auto source = m_outlineSource.lock();
    return source && item && source->isItemExpandable(const_cast<OutlineView&>(*this), item);
}

bool OutlineView::isItemExpanded(const OutlineItem& item) const
{
    return item && m_expanded.contains(item.get());
}

void OutlineView::expandItem(const OutlineItem& item, bool children)
{
    // An item under a collapsed parent has no row and is not expanded.
    if (rowForItem(item) < 0)
        return;
    // The items are read before the expansion, while the row numbers still fit: when row 0 opens 2
    // children, a selected row 1 becomes row 3.
    std::vector<OutlineItem> selected;
    for (auto row : selectedRowIndexes())
        selected.push_back(itemAtRow(row));
    expandOne(item, children);
    keepSelectedItems(selected);
}

void OutlineView::expandOne(const OutlineItem& item, bool children)
{
    if (!isExpandable(item))
        return;
    if (!isItemExpanded(item)) {
        // A refusal by the delegate ends the call, so the children are not expanded either.
        if (auto* d = outlineDelegate(); d && !d->shouldExpandItem(*this, item))
            return;
        // The key is the item's address; the value shares ownership, so that address cannot pass
        // to another object while the entry exists.
        m_expanded.emplace(item.get(), item);
        if (auto* d = outlineDelegate())
            d->itemDidExpand(*this, item);
    }
    if (!children)
        return;
    auto source = m_outlineSource.lock();
    const auto count = source ? source->numberOfChildrenOfItem(*this, item) : 0;
    // The children are expanded with false, so this reaches one level down and not the whole
    // subtree. A child that is the item itself is skipped.
    for (std::size_t index = 0; index < count; ++index)
        if (auto child = source->childOfItem(*this, index, item); child && child != item)
            expandOne(child, false);
}

void OutlineView::collapseItem(const OutlineItem& item)
{
    if (!isItemExpanded(item))
        return;
    std::vector<OutlineItem> selected;
    for (auto row : selectedRowIndexes())
        selected.push_back(itemAtRow(row));
    // Only this item's entry goes. Expanded items below it keep theirs and are open again when it
    // is expanded, unless reloadData ran in between, which keeps only items that have a row.
    m_expanded.erase(item.get());
    if (auto* d = outlineDelegate())
        d->itemDidCollapse(*this, item);
    keepSelectedItems(selected);
}

void OutlineView::keepSelectedItems(const std::vector<OutlineItem>& selected)
{
    // The old rows must go first, or rowForItem would answer from them. Items that lost their row,
    // such as children of a collapsed item, drop out of the selection.
    m_rows.reset();
    forgetRowCount();
    IndexSet rows;
    for (const auto& item : selected)
        if (auto row = rowForItem(item); row >= 0)
            rows.insert(static_cast<std::size_t>(row));
    selectRowIndexes(rows);
    setNeedsDisplay();
}

OutlineItem OutlineView::itemAtRow(std::size_t row) const
{
    rebuildRows();
    return row < m_rows->size() ? (*m_rows)[row].item : OutlineItem();
}

std::int64_t OutlineView::rowForItem(const OutlineItem& item) const
{
    rebuildRows();
    if (!item)
        return -1;
    for (std::size_t row = 0; row < m_rows->size(); ++row)
        if ((*m_rows)[row].item == item)
            return static_cast<std::int64_t>(row);
    return -1;
}

std::int64_t OutlineView::levelForRow(std::size_t row) const
{
    rebuildRows();
    return row < m_rows->size() ? static_cast<std::int64_t>((*m_rows)[row].level) : -1;
}

Value OutlineView::objectValueForItem(const TableColumn& column, const OutlineItem& item) const
{
    auto source = m_outlineSource.lock();
    return source ? source->objectValueForItem(const_cast<OutlineView&>(*this), column, item) : Value();
}

bool OutlineView::clickDisclosure(std::size_t row)
{
    if (!isEnabled() || isHiddenOrHasHiddenAncestor())
        return false;
    auto item = itemAtRow(row);
    // A row past the end gives an empty item, which isExpandable turns down.
    if (!isExpandable(item))
        return false;
    if (isItemExpanded(item))
        collapseItem(item);
    else
        expandItem(item);
    return true;
}

std::size_t OutlineView::rowCountFromSource() const
{
    rebuildRows();
    return m_rows->size();
}

Value OutlineView::cellFromSource(const TableColumn& column, std::size_t row) const
{
    auto item = itemAtRow(row);
    return item ? objectValueForItem(column, item) : Value();
}

IndexSet OutlineView::selectableRows(const IndexSet& proposed) const
{
    auto* d = outlineDelegate();
    // An empty proposal passes unfiltered, so the delegate is not asked when everything is
    // deselected.
    if (!d || proposed.empty())
        return proposed;
    IndexSet allowed;
    for (auto row : proposed)
        if (d->shouldSelectItem(const_cast<OutlineView&>(*this), itemAtRow(row)))
            allowed.insert(row);
    // A click on a refused row is no click on the empty area.
    return allowed.empty() ? selectedRowIndexes() : allowed;
}

void OutlineView::rebuildRows() const
{
    if (m_rows)
        return;
    // The empty list is in place before the walk, so a source that asks for a row meanwhile reads
    // the part built so far instead of starting another walk.
    m_rows.emplace();
    addRows(OutlineItem(), 0);
}

// Adds rows depth first, each parent directly before its children; the empty item stands for the
// root. kMaxLevels ends the recursion even if the source's tree contains a cycle.
void OutlineView::addRows(const OutlineItem& parent, std::size_t level) const
{
    auto source = m_outlineSource.lock();
    if (!source || level >= kMaxLevels)
        return;
    auto& self = const_cast<OutlineView&>(*this);
    const auto count = source->numberOfChildrenOfItem(self, parent);
    for (std::size_t index = 0; index < count; ++index) {
        auto item = source->childOfItem(self, index, parent);
        if (!item)
            continue;
        m_rows->push_back({ item, level });
        if (m_expanded.contains(item.get()) && source->isItemExpandable(self, item))
            addRows(item, level + 1);
    }
}

OutlineViewDelegate* OutlineView::outlineDelegate() const
{
    return dynamic_cast<OutlineViewDelegate*>(delegate().get());
}

void OutlineView::describe(ViewDescription& out) const
{
    Control::describe(out);
    std::string columnList;
    for (auto& c : columns())
        columnList += (columnList.empty() ? "" : ",") + c->identifier();
    out.add("columns", "[" + columnList + "]");
    out.add("selected", std::to_string(selectedRow()));
    const std::size_t rows = numberOfRows();
    for (std::size_t row = 0; row < rows; ++row) {
        // itemAtRow also makes sure that m_rows is filled, which the next line reads directly.
        const auto item = itemAtRow(row);
        std::string text = "row " + std::to_string(row) + ":" + std::string(2 * (*m_rows)[row].level, ' ');
        if (isExpandable(item))
            text += isItemExpanded(item) ? " -" : " +";
        for (auto& c : columns())
            text += " " + objectValue(*c, row).describe();
        out.line(std::move(text));
    }
}

} // namespace platform::ui
