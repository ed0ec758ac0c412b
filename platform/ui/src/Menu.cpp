// Menus and their items.
#include <platform/ui/Menu.h>

#include <algorithm>

namespace platform::ui {

// Owns an ordered list of shared items and keeps the raw back pointers between menus, items and
// submenus in step. Changes to the list pass through insertItem and removeItemAt, which set or
// clear an item's m_menu and its submenu's m_supermenu along with it. Lookups by tag or title skip
// separators and return the first match. update and describeLines also walk the submenus.
Menu::Menu(std::string title) : m_title(std::move(title)) { }

// Items are shared and may outlive the menu, so their plain pointers to it are cleared here.
Menu::~Menu()
{
    for (auto& item : m_items) {
        item->m_menu = nullptr;
        if (item->m_submenu)
            item->m_submenu->m_supermenu = nullptr;
    }
}

void Menu::addItem(std::shared_ptr<MenuItem> item) { insertItem(std::move(item), m_items.size()); }

std::shared_ptr<MenuItem> Menu::addItem(std::string title, std::int64_t tag)
{
    auto item = std::make_shared<MenuItem>(std::move(title), tag);
    addItem(item);
    return item;
}

void Menu::insertItem(std::shared_ptr<MenuItem> item, std::size_t index)
{
    if (!item)
        return;
    // An item belongs to one menu at a time, so it leaves its old one first. That may be this
    // menu: moving the first of 3 items to the end asks for index 3, but 2 items are left, and the
    // clamp below makes it 2.
    if (item->m_menu)
        item->m_menu->removeItem(*item);
    item->m_menu = this;
    if (item->m_submenu)
        item->m_submenu->m_supermenu = this;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_items.size())), std::move(item));
}

void Menu::removeItemAt(std::size_t index)
{
    if (index >= m_items.size())
        return;
    auto item = m_items[index];
    item->m_menu = nullptr;
    if (item->m_submenu)
        item->m_submenu->m_supermenu = nullptr;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

void Menu::removeItem(const MenuItem& item)
{
    if (auto index = indexOfItem(item))
        removeItemAt(*index);
}

void Menu::removeAllItems()
{
    // Removal goes one by one so that removeItemAt clears the pointers; from the end, nothing has
    // to shift.
    while (!m_items.empty())
        removeItemAt(m_items.size() - 1);
}

MenuItem* Menu::itemAt(std::size_t index) const { return index < m_items.size() ? m_items[index].get() : nullptr; }

MenuItem* Menu::itemWithTag(std::int64_t tag) const
{
    auto index = indexOfItemWithTag(tag);
    return index ? m_items[*index].get() : nullptr;
}

MenuItem* Menu::itemWithTitle(std::string_view title) const
{
    auto index = indexOfItemWithTitle(title);
    return index ? m_items[*index].get() : nullptr;
}

std::optional<std::size_t> Menu::indexOfItem(const MenuItem& item) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == &item)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> Menu::indexOfItemWithTag(std::int64_t tag) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i]->isSeparator() && m_items[i]->tag() == tag)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> Menu::indexOfItemWithTitle(std::string_view title) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i]->isSeparator() && m_items[i]->title() == title)
            return i;
    return std::nullopt;
}

void Menu::update()
{
    for (auto& item : m_items) {
        // Items without a validator keep the enabled state they were given.
        if (m_autoenables && item->validator())
            item->setEnabled(item->validator()(*item));
        if (item->submenu())
            item->submenu()->update();
    }
}

// Each title is looked up one level below the last. An empty path, an unknown title or a step
// below an item with no submenu gives nullptr.
MenuItem* Menu::itemAtPath(const std::vector<std::string>& titles) const
{
    const Menu* menu = this;
    MenuItem* item = nullptr;
    for (const auto& title : titles) {
        if (!menu)
            return nullptr;
        item = menu->itemWithTitle(title);
        if (!item)
            return nullptr;
        menu = item->submenu().get();
    }
    return item;
}

std::vector<std::string> Menu::describeLines() const
{
    std::vector<std::string> out;
    for (auto& item : m_items) {
        out.push_back(item->describeLine());
        // Each level prefixes its submenu's lines again, so a line two submenus down is indented
        // by four spaces.
        if (item->submenu())
            for (auto& line : item->submenu()->describeLines())
                out.push_back("  " + line);
    }
    return out;
}

bool Menu::addLayoutChild(const std::shared_ptr<UIObject>& child)
{
    auto item = std::dynamic_pointer_cast<MenuItem>(child);
    if (!item)
        return false;
    addItem(std::move(item));
    return true;
}

} // namespace platform::ui
