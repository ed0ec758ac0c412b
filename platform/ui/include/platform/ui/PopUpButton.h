// A popup button: a menu of which one item is selected and shown as the title (a pull-down shows its
// first item's title instead). The integer value is the selected index, -1 for none.
#pragma once

#include <platform/ui/Button.h>
#include <platform/ui/Menu.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class PopUpButton : public Button {
public:
    PopUpButton();
    explicit PopUpButton(Rect frame, bool pullsDown = false);

    const std::shared_ptr<Menu>& menu() const { return m_menu; }
    // The selection moves to the first item of the new menu (none when it is empty).
    void setMenu(std::shared_ptr<Menu> menu);
    bool pullsDown() const { return m_pullsDown; }
    void setPullsDown(bool pulls) { m_pullsDown = pulls; }

    std::shared_ptr<MenuItem> addItem(std::string title, std::int64_t tag = 0);
    void addItems(const std::vector<std::string>& titles);
    void removeAllItems();
    void removeItemAt(std::size_t index);
    std::size_t numberOfItems() const { return m_menu->numberOfItems(); }
    MenuItem* itemAt(std::size_t index) const { return m_menu->itemAt(index); }
    std::vector<std::string> itemTitles() const;

    // Programmatic selection; no action runs. False for an index or tag that is not there.
    bool selectItemAt(std::optional<std::size_t> index);
    bool selectItemWithTag(std::int64_t tag);
    bool selectItemWithTitle(std::string_view title);
    MenuItem* selectedItem() const;
    std::optional<std::size_t> indexOfSelectedItem() const;
    std::string titleOfSelectedItem() const;
    // An item's title as the popup draws it, on its face and in its list: one line, where a tab would
    // stand as a hole, so the first tab shows as one blank and any further tab is left out. The titles
    // themselves keep their tabs.
    static std::string shownTitle(std::string_view title);

    // The user picks item `index`: the menu updates, a disabled, hidden or separator item is refused;
    // otherwise it is selected and the item's action runs, or the popup's own action when the item has
    // none.
    bool chooseItem(std::size_t index);

    Value objectValue() const override;
    void setObjectValue(Value value) override;
    std::string stringValue() const override { return titleOfSelectedItem(); }
    void describe(ViewDescription& out) const override;
    bool addLayoutChild(const std::shared_ptr<UIObject>& child) override;

protected:
    std::string_view kitClassName() const override { return "PopUpButton"; }
    bool clicked() override { return false; }

private:
    void syncTitle();

    std::shared_ptr<Menu> m_menu;
    bool m_pullsDown = false;
    MenuItem* m_selected = nullptr;
};

} // namespace platform::ui
