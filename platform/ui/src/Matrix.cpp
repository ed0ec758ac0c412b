// Matrices of radio cells.
#include <platform/ui/Matrix.h>

#include <algorithm>

namespace platform::ui {

// Keeps radio cells in one flat, row-major vector and derives rows, columns and frames from an
// index and m_columns. The methods here leave no null cell, so the loops dereference without a
// check. The selection is not stored apart but read from the cells' On state, and clicks, tags and
// object values set it through select. Of these methods only clickCellAt sends the action. Row
// counts round up: 5 cells in 3 columns give (5 + 3 - 1) / 3 = 2 rows.
std::size_t Matrix::numberOfRows() const
{
    return (m_cells.size() + m_columns - 1) / m_columns;
}

void Matrix::setNumberOfColumns(std::size_t columns)
{
    // At least one column is needed, as the row arithmetic divides by m_columns.
    m_columns = std::clamp<std::size_t>(columns, 1, kMaxColumns);
}

MatrixCell* Matrix::cellAt(std::size_t row, std::size_t column) const
{
    // Without this check a column past the end would wrap: in 3 columns, row 0, column 3 is index
    // 3, the first cell of row 1.
    if (column >= m_columns)
        return nullptr;
    const auto index = row * m_columns + column;
    return index < m_cells.size() ? m_cells[index].get() : nullptr;
}

MatrixCell* Matrix::cellWithTag(std::int64_t tag) const
{
    for (const auto& cell : m_cells)
        if (cell->tag() == tag)
            return cell.get();
    return nullptr;
}

void Matrix::addCell(std::shared_ptr<MatrixCell> cell)
{
    if (cell)
        m_cells.push_back(std::move(cell));
}

void Matrix::addRow()
{
    insertRow(numberOfRows());
}

void Matrix::insertRow(std::size_t row)
{
    // A partly filled last row is filled first, so every row keeps its columns.
    m_cells.resize(numberOfRows() * m_columns);
    for (auto& cell : m_cells)
        if (!cell)
            cell = std::make_shared<MatrixCell>();
    // The row is clamped after the fill, so a row past the end appends. With 5 cells in 3 columns,
    // addRow passes 2; the vector grows to 6, and the new cells go in at 6.
    const auto at = std::min(row, numberOfRows()) * m_columns;
    for (std::size_t i = 0; i < m_columns; ++i)
        m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(at), std::make_shared<MatrixCell>());
    setNeedsDisplay();
}

bool Matrix::removeRow(std::size_t row)
{
    if (row >= numberOfRows())
        return false;
    const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(row * m_columns);
    // The last row may be partly filled, so the end is capped at the vector's size.
    const auto last = m_cells.begin() + static_cast<std::ptrdiff_t>(std::min(m_cells.size(), (row + 1) * m_columns));
    m_cells.erase(first, last);
    setNeedsDisplay();
    return true;
}

Rect Matrix::cellFrame(std::size_t index) const
{
    // An empty matrix returns here too, before the height is divided by zero rows.
    if (index >= m_cells.size())
        return {};
    const double width = frame().width / double(m_columns);
    const double height = frame().height / double(numberOfRows());
    const auto row = index / m_columns, column = index % m_columns;
    // Rows count from the top while y grows upwards: with a height of 60 and 3 rows, row 0 starts
    // at y = 40.
    return { double(column) * width, frame().height - double(row + 1) * height, width, height };
}

std::optional<std::size_t> Matrix::indexOf(const MatrixCell* cell) const
{
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].get() == cell)
            return i;
    return std::nullopt;
}

MatrixCell* Matrix::selectedCell() const
{
    for (const auto& cell : m_cells)
        if (cell->state() == ControlState::On)
            return cell.get();
    return nullptr;
}

std::int64_t Matrix::selectedRow() const
{
    auto index = indexOf(selectedCell());
    return selectedCell() && index ? static_cast<std::int64_t>(*index / m_columns) : -1;
}

std::int64_t Matrix::selectedColumn() const
{
    auto index = indexOf(selectedCell());
    return selectedCell() && index ? static_cast<std::int64_t>(*index % m_columns) : -1;
}

void Matrix::select(std::size_t index)
{
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setState(i == index ? ControlState::On : ControlState::Off);
    setNeedsDisplay();
}

bool Matrix::selectCellAt(std::size_t row, std::size_t column)
{
    auto index = indexOf(cellAt(row, column));
    if (!cellAt(row, column) || !index)
        return false;
    select(*index);
    return true;
}

bool Matrix::selectCellWithTag(std::int64_t tag)
{
    auto* cell = cellWithTag(tag);
    if (!cell)
        return false;
    select(*indexOf(cell));
    return true;
}

void Matrix::deselectAllCells()
{
    for (auto& cell : m_cells)
        cell->setState(ControlState::Off);
    setNeedsDisplay();
}

void Matrix::removeAllToolTips()
{
    setToolTip({});
    for (auto& cell : m_cells)
        cell->setToolTip({});
}

bool Matrix::clickCellAt(std::size_t row, std::size_t column)
{
    auto* cell = cellAt(row, column);
    if (!cell || !cell->isEnabled() || !isEnabled() || isHiddenOrHasHiddenAncestor())
        return false;
    // The selection changes before the action goes out, so its handler reads the new cell.
    select(*indexOf(cell));
    sendAction();
    return true;
}

Value Matrix::objectValue() const
{
    auto* cell = selectedCell();
    return Value(cell ? cell->tag() : std::int64_t { -1 });
}

void Matrix::setObjectValue(Value value)
{
    // A tag that no cell has clears the selection, so the -1 that objectValue gives for no
    // selection restores that state, unless a cell has the tag -1.
    if (!selectCellWithTag(value.toInteger(-1)))
        deselectAllCells();
}

void Matrix::describe(ViewDescription& out) const
{
    Control::describe(out);
    std::string cells;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const auto& cell = *m_cells[i];
        cells += (i ? "|" : "") + std::string(cell.state() == ControlState::On ? "*" : "") + cell.title()
            + (cell.isEnabled() ? "" : "(disabled)");
    }
    if (m_columns > 1)
        out.addNumber("columns", static_cast<double>(m_columns));
    out.addText("cells", cells);
}

bool Matrix::addLayoutChild(const std::shared_ptr<UIObject>& child)
{
    auto cell = std::dynamic_pointer_cast<MatrixCell>(child);
    if (!cell)
        return false;
    addCell(std::move(cell));
    return true;
}

} // namespace platform::ui
