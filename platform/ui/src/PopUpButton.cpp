// Popup buttons: a menu with one selected item.
#include <platform/ui/PopUpButton.h>

namespace platform::ui {

// Wraps a menu that is never null and remembers one selected item by raw pointer. Picking an item
// runs through selectItemAt, which moves the On mark and refreshes the button's title with
// syncTitle. The menu can also be changed directly, so readers go through selectedItem, which
// checks that the item is still in it. With m_pullsDown the title comes from the menu's first
// item, and selecting leaves the items' state alone.
PopUpButton::PopUpButton() : m_menu(std::make_shared<Menu>()) { }

PopUpButton::PopUpButton(Rect frame, bool pullsDown) : Button(frame), m_menu(std::make_shared<Menu>()), m_pullsDown(pullsDown) { }

void PopUpButton::setMenu(std::shared_ptr<Menu> menu)
{
    m_menu = menu ? std::move(menu) : std::make_shared<Menu>();
    // The old pointer belongs to the old menu, so it is dropped before the new menu's first item
    // is selected.
    m_selected = nullptr;
    selectItemAt(m_menu->numberOfItems() ? std::optional<std::size_t>(0) : std::nullopt);
}

std::shared_ptr<MenuItem> PopUpButton::addItem(std::string title, std::int64_t tag)
{
    // Like the system's popups, a title that is there already moves instead of appearing twice.
    if (auto index = m_menu->indexOfItemWithTitle(title))
        removeItemAt(*index);
    // With A and B in the menu and A selected, adding A again first removes it, which selects B;
    // the menu then reads B, A, and B stays selected.
    auto item = m_menu->addItem(std::move(title), tag);
    if (!m_selected)
        selectItemAt(0);
    return item;
}

void PopUpButton::addItems(const std::vector<std::string>& titles)
{
    for (const auto& title : titles)
        addItem(title);
}

void PopUpButton::removeAllItems()
{
    m_menu->removeAllItems();
    m_selected = nullptr;
    syncTitle();
}

void PopUpButton::removeItemAt(std::size_t index)
{
    auto* item = m_menu->itemAt(index);
    if (!item)
        return;
    // Noted before the removal, which may destroy the item.
    bool wasSelected = item == m_selected;
    m_menu->removeItemAt(index);
    if (wasSelected) {
        m_selected = nullptr;
        selectItemAt(m_menu->numberOfItems() ? std::optional<std::size_t>(0) : std::nullopt);
    }
}

std::vector<std::string> PopUpButton::itemTitles() const
{
    std::vector<std::string> out;
    for (auto& item : m_menu->items())
        out.push_back(item->title());
    return out;
}

// An empty index clears the selection and returns true; an index past the end changes nothing and
// returns false.
bool PopUpButton::selectItemAt(std::optional<std::size_t> index)
{
    MenuItem* item = nullptr;
    if (index) {
        item = m_menu->itemAt(*index);
        if (!item)
            return false;
    }
    // The item selected before may have gone from the menu (removed through the menu itself).
    if (auto* previous = selectedItem(); previous && !m_pullsDown)
        previous->setState(ControlState::Off);
    m_selected = item;
    // On is set after the previous item was turned Off, so selecting the same item again leaves it
    // On.
    if (m_selected && !m_pullsDown)
        m_selected->setState(ControlState::On);
    syncTitle();
    return true;
}

bool PopUpButton::selectItemWithTag(std::int64_t tag)
{
    auto index = m_menu->indexOfItemWithTag(tag);
    return index && selectItemAt(index);
}

bool PopUpButton::selectItemWithTitle(std::string_view title)
{
    auto index = m_menu->indexOfItemWithTitle(title);
    return index && selectItemAt(index);
}

MenuItem* PopUpButton::selectedItem() const
{
    // The selected item may have been removed through the menu itself.
    return m_selected && m_menu->indexOfItem(*m_selected) ? m_selected : nullptr;
}

std::optional<std::size_t> PopUpButton::indexOfSelectedItem() const
{
    auto* item = selectedItem();
    return item ? m_menu->indexOfItem(*item) : std::nullopt;
}

std::string PopUpButton::titleOfSelectedItem() const
{
    auto* item = selectedItem();
    return item ? item->title() : std::string();
}

// The first tab becomes a blank and later tabs are dropped: a, tab, b, tab, c is shown as "a bc".
std::string PopUpButton::shownTitle(std::string_view title)
{
    std::string shown;
    bool blankGiven = false;
    for (char c : title) {
        if (c != '\t')
            shown += c;
        else if (!blankGiven)
            shown += ' ', blankGiven = true;
    }
    return shown;
}

bool PopUpButton::chooseItem(std::size_t index)
{
    if (!isEnabled() || isHiddenOrHasHiddenAncestor())
        return false;
    // Validators run first, so that the enabled state tested below is current.
    m_menu->update();
    auto* item = m_menu->itemAt(index);
    if (!item || item->isSeparator() || item->isHidden() || !item->isEnabled())
        return false;
    selectItemAt(index);
    // An item's own action takes the place of the button's. The selection has already changed, so
    // either handler sees the new item.
    if (item->hasAction())
        item->perform();
    else
        sendAction();
    return true;
}

Value PopUpButton::objectValue() const
{
    auto index = indexOfSelectedItem();
    return Value(index ? static_cast<std::int64_t>(*index) : -1);
}

void PopUpButton::setObjectValue(Value value)
{
    auto index = value.toInteger(-1);
    // The -1 that objectValue gives for no selection clears it; an index past the end leaves it as
    // it is.
    selectItemAt(index < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(index)));
}

void PopUpButton::syncTitle()
{
    auto* shown = m_pullsDown ? m_menu->itemAt(0) : selectedItem();
    Button::setTitle(shown ? shown->title() : std::string());
}

void PopUpButton::describe(ViewDescription& out) const
{
    Control::describe(out);
    out.addText("selected", titleOfSelectedItem());
    if (m_pullsDown)
        out.flag("pullsDown");
    for (auto& line : m_menu->describeLines())
        out.line(line);
}

bool PopUpButton::addLayoutChild(const std::shared_ptr<UIObject>& child)
{
    if (auto item = std::dynamic_pointer_cast<MenuItem>(child)) {
        // This goes to the menu directly, so unlike in addItem a repeated title stays in twice.
        m_menu->addItem(std::move(item));
        if (!selectedItem())
            selectItemAt(0);
        return true;
    }
    if (auto menu = std::dynamic_pointer_cast<Menu>(child)) {
        setMenu(std::move(menu));
        return true;
    }
    return false;
}

} // namespace platform::ui
