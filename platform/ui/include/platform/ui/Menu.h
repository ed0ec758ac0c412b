// A menu: a title and an ordered list of items. update() runs the items' validators when the menu
// enables its items automatically, as the system does before a menu shows.
#pragma once

#include <platform/ui/MenuItem.h>
#include <platform/ui/UIObject.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class Menu : public UIObject {
public:
    explicit Menu(std::string title = {});
    ~Menu() override;

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    const std::vector<std::shared_ptr<MenuItem>>& items() const { return m_items; }
    std::size_t numberOfItems() const { return m_items.size(); }
    // An item belongs to one menu; adding it here takes it out of the one it was in.
    void addItem(std::shared_ptr<MenuItem> item);
    std::shared_ptr<MenuItem> addItem(std::string title, std::int64_t tag = 0);
    void addSeparator() { addItem(MenuItem::separator()); }
    // Index past the end appends.
    void insertItem(std::shared_ptr<MenuItem> item, std::size_t index);
    void removeItemAt(std::size_t index);
    void removeItem(const MenuItem& item);
    void removeAllItems();

    MenuItem* itemAt(std::size_t index) const;
    MenuItem* itemWithTag(std::int64_t tag) const;
    MenuItem* itemWithTitle(std::string_view title) const;
    std::optional<std::size_t> indexOfItem(const MenuItem& item) const;
    std::optional<std::size_t> indexOfItemWithTag(std::int64_t tag) const;
    std::optional<std::size_t> indexOfItemWithTitle(std::string_view title) const;

    bool autoenablesItems() const { return m_autoenables; }
    void setAutoenablesItems(bool autoenables) { m_autoenables = autoenables; }
    // With autoenabling, each item with a validator is enabled as it answers; items without one keep
    // their flag. Sub menus update too.
    void update();

    // The item the path of titles leads to through sub menus ("File", "Quit"); nullptr when none.
    MenuItem* itemAtPath(const std::vector<std::string>& titles) const;

    Menu* supermenu() const { return m_supermenu; }
    // One line per item, sub menus indented.
    std::vector<std::string> describeLines() const;
    bool addLayoutChild(const std::shared_ptr<UIObject>& child) override;

protected:
    std::string_view kitClassName() const override { return "Menu"; }

private:
    friend class MenuItem;
    std::string m_title;
    std::vector<std::shared_ptr<MenuItem>> m_items;
    bool m_autoenables = true;
    Menu* m_supermenu = nullptr;
};

} // namespace platform::ui
