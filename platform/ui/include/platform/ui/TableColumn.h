// One column of a table: identifier, header title, width, and whether its cells are text or check boxes.
#pragma once

#include <platform/ui/Font.h>
#include <platform/ui/UIObject.h>

#include <optional>
#include <string>

namespace platform::ui {

enum class CellKind { Text, CheckBox };

class TableColumn : public UIObject {
public:
    explicit TableColumn(std::string identifier = {}, std::string title = {});

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const std::string& headerToolTip() const { return m_headerToolTip; }
    void setHeaderToolTip(std::string tip) { m_headerToolTip = std::move(tip); }
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    CellKind cellKind() const { return m_cellKind; }
    void setCellKind(CellKind kind) { m_cellKind = kind; }
    // The size of the column's data cells, which sets the size of their system font.
    ControlSize controlSize() const { return m_controlSize; }
    void setControlSize(ControlSize size) { m_controlSize = size; }
    // The sort key a click on the header sorts by; none: the header does not sort.
    const std::optional<std::string>& sortKey() const { return m_sortKey; }
    void setSortKey(std::optional<std::string> key) { m_sortKey = std::move(key); }

protected:
    std::string_view kitClassName() const override { return "TableColumn"; }

private:
    std::string m_title;
    std::string m_headerToolTip;
    double m_width = 100;
    bool m_editable = false;
    bool m_hidden = false;
    CellKind m_cellKind = CellKind::Text;
    ControlSize m_controlSize = ControlSize::Regular;
    std::optional<std::string> m_sortKey;
};

} // namespace platform::ui
