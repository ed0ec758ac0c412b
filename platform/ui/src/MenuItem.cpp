// Menu items.
#include <platform/ui/MenuItem.h>

#include <platform/ui/Menu.h>
#include <platform/ui/ViewDescription.h>

namespace platform::ui {

// Holds a menu item's titles, state and submenu, and runs its action through perform, which first
// refreshes the enabled state from the validator. setSubmenu keeps the m_supermenu of the old and
// new submenu in step with m_menu. The title setters update the plain and the attributed title
// together, so m_title serves as the text for either.
MenuItem::MenuItem(std::string title, std::int64_t tag) : m_title(std::move(title)), m_tag(tag) { }

std::shared_ptr<MenuItem> MenuItem::separator()
{
    auto item = std::make_shared<MenuItem>();
    item->m_separator = true;
    item->m_enabled = false;
    return item;
}

void MenuItem::setTitle(std::string title)
{
    m_title = std::move(title);
    // An attributed title left in place would still hold the old text.
    m_attributedTitle.reset();
}

void MenuItem::setAttributedTitle(AttributedString title)
{
    // The plain text is taken before title is moved from.
    m_title = title.string();
    m_attributedTitle = std::move(title);
}

void MenuItem::setSubmenu(std::shared_ptr<Menu> submenu)
{
    if (m_submenu)
        m_submenu->m_supermenu = nullptr;
    m_submenu = std::move(submenu);
    if (m_submenu)
        m_submenu->m_supermenu = m_menu;
}

bool MenuItem::perform()
{
    if (m_separator || m_hidden)
        return false;
    // An item outside a menu is validated too; inside one, the menu's autoenablesItems decides.
    if (m_validator && (!m_menu || m_menu->autoenablesItems()))
        m_enabled = m_validator(*this);
    if (!m_enabled || !m_action)
        return false;
    // The action runs from a copy, as it may replace m_action while it runs.
    auto action = m_action;
    action(*this);
    return true;
}

std::string MenuItem::describeLine() const
{
    if (m_separator)
        return "-----";
    ViewDescription out;
    out.addText("MenuItem", m_title);
    if (!identifier().empty())
        out.add("#" + identifier(), {});
    if (m_tag != 0)
        out.add("tag", std::to_string(m_tag));
    if (m_state != ControlState::Off)
        out.add("state", std::string(controlStateName(m_state)));
    if (!m_enabled)
        out.flag("disabled");
    if (m_hidden)
        out.flag("hidden");
    return out.joined();
}

bool MenuItem::addLayoutChild(const std::shared_ptr<UIObject>& child)
{
    auto menu = std::dynamic_pointer_cast<Menu>(child);
    // A second submenu is refused, while setSubmenu would replace the first.
    if (!menu || m_submenu)
        return false;
    setSubmenu(std::move(menu));
    return true;
}

} // namespace platform::ui
