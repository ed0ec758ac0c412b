// Tab items and their views.
#include <platform/ui/TabViewItem.h>

#include <platform/ui/TabView.h>

namespace platform::ui {

// The item starts with an empty view of its own, so that layout children have a page to go to.
TabViewItem::TabViewItem(std::string identifier, std::string label) : m_label(std::move(label)), m_view(std::make_shared<View>())
{
    setIdentifier(std::move(identifier));
}

bool TabViewItem::addLayoutChild(const std::shared_ptr<UIObject>& child) { return m_view->addLayoutChild(child); }

} // namespace platform::ui
