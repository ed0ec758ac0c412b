// A grid of button cells (radio buttons, mostly) that acts as one control: cells by row and column or by
// tag, each with its own title, tag, enabled flag, state and tool tip, and rows added and removed.
//
// Cells are kept row by row; the number of columns is fixed by setNumberOfColumns() (1 by default), so a
// layout lists its cells in reading order. The cells work as radio buttons: at most one is selected (its
// state on); a click on a cell selects it, then runs the matrix's action. The matrix's value is its selected cell's
// tag (-1 without a selection).
#pragma once

#include <platform/ui/Button.h>
#include <platform/ui/Control.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class MatrixCell : public UIObject {
public:
    explicit MatrixCell(std::string title = {}, std::int64_t tag = 0) : m_title(std::move(title)), m_tag(tag) { }

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    std::int64_t tag() const { return m_tag; }
    void setTag(std::int64_t tag) { m_tag = tag; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    ControlState state() const { return m_state; }
    void setState(ControlState state) { m_state = state; }
    const std::string& toolTip() const { return m_toolTip; }
    void setToolTip(std::string toolTip) { m_toolTip = std::move(toolTip); }

protected:
    std::string_view kitClassName() const override { return "MatrixCell"; }

private:
    std::string m_title;
    std::int64_t m_tag = 0;
    bool m_enabled = true;
    ControlState m_state = ControlState::Off;
    std::string m_toolTip;
};

class Matrix : public Control {
public:
    using Control::Control;

    std::size_t numberOfRows() const;
    std::size_t numberOfColumns() const { return m_columns; }
    static constexpr std::size_t kMaxColumns = 1024;
    // Held within 1 to kMaxColumns; the cells stay in reading order, so rows are cut anew.
    void setNumberOfColumns(std::size_t columns);

    const std::vector<std::shared_ptr<MatrixCell>>& cells() const { return m_cells; }
    MatrixCell* cellAt(std::size_t row, std::size_t column) const;
    // The first cell with the tag; none when no cell has it.
    MatrixCell* cellWithTag(std::int64_t tag) const;
    void addCell(std::shared_ptr<MatrixCell> cell);
    // A row of empty cells at the end, or before `row` (at the end when `row` is past it).
    void addRow();
    void insertRow(std::size_t row);
    // False for a row not there.
    bool removeRow(std::size_t row);

    // Where the cell at `index` (reading order) lies in the bounds: the bounds cut evenly into the rows
    // and columns, the first row at the top. Empty for an index past the cells.
    Rect cellFrame(std::size_t index) const;

    MatrixCell* selectedCell() const;
    // -1 without a selection.
    std::int64_t selectedRow() const;
    std::int64_t selectedColumn() const;
    // Programmatic selection: no action runs. False (the selection unchanged) for a cell not there.
    bool selectCellAt(std::size_t row, std::size_t column);
    bool selectCellWithTag(std::int64_t tag);
    void deselectAllCells();

    // The tool tip shown over one cell.
    std::string toolTipForCell(const MatrixCell& cell) const { return cell.toolTip(); }
    void setToolTipForCell(std::string toolTip, MatrixCell& cell) { cell.setToolTip(std::move(toolTip)); }
    // Tool tips of the matrix and of every cell.
    void removeAllToolTips();

    // The user clicks the cell: refused when the matrix or the cell is disabled or the matrix hidden.
    bool clickCellAt(std::size_t row, std::size_t column);

    Value objectValue() const override;
    // Selects the cell with that tag (nothing selected when none has it).
    void setObjectValue(Value value) override;

    void describe(ViewDescription& out) const override;
    bool addLayoutChild(const std::shared_ptr<UIObject>& child) override;

protected:
    std::string_view kitClassName() const override { return "Matrix"; }
    bool clicked() override { return false; }

private:
    std::optional<std::size_t> indexOf(const MatrixCell* cell) const;
    void select(std::size_t index);

    std::vector<std::shared_ptr<MatrixCell>> m_cells;
    std::size_t m_columns = 1;
};

} // namespace platform::ui
