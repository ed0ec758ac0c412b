// Tab views: items, selection and the shown item's view.
#include <platform/ui/TabView.h>

#include <algorithm>

namespace platform::ui {

void TabView::addItem(std::shared_ptr<TabViewItem> item)
{
    // An item belongs to one tab view at a time; it must be removed from its old one before it can
    // be added here.
    if (!item || item->m_tabView)
        return;
    // This must be set before selectItem, which refuses items of other tab views.
    item->m_tabView = this;
    // A page read from a layout holds its views at the places the layout gives within it before it has
    // a size: it takes the tab view's size without moving them.
    if (item->view() && item->view()->frame().isEmpty())
        item->view()->setFrameLeavingSubviews(bounds());
    else if (item->view())
        item->view()->setFrame(bounds());
    m_items.push_back(item);
    // The first item is selected at once, though the delegate may refuse and leave nothing
    // selected.
    if (!m_selected)
        selectItem(*item);
}

void TabView::removeItem(const TabViewItem& item)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](const auto& i) { return i.get() == &item; });
    if (it == m_items.end())
        return;
    // Holds the item through the erase, which might otherwise destroy it while it is still in use
    // here.
    auto keep = *it;
    if (m_selected == keep.get()) {
        if (keep->view())
            keep->view()->removeFromSuperview();
        // m_selected is a raw pointer, so it must not outlast the item. Clearing it also lets the
        // first remaining item be selected below.
        m_selected = nullptr;
    }
    keep->m_tabView = nullptr;
    m_items.erase(it);
    if (!m_selected && !m_items.empty())
        selectItem(*m_items.front());
}

TabViewItem* TabView::itemAt(std::size_t index) const { return index < m_items.size() ? m_items[index].get() : nullptr; }

std::optional<std::size_t> TabView::indexOfItemWithIdentifier(std::string_view identifier) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->identifier() == identifier)
            return i;
    return std::nullopt;
}

bool TabView::selectItem(TabViewItem& item)
{
    if (item.m_tabView != this)
        return false;
    if (m_selected == &item)
        return true;
    // The strong reference keeps the delegate alive until its didSelect call at the end.
    auto delegate = m_delegate.lock();
    if (delegate && !delegate->shouldSelectTabViewItem(*this, item))
        return false;
    // The delegate has agreed by now, so a refusal leaves the old page in place. Only the selected
    // item's view is a subview for its page.
    if (m_selected && m_selected->view())
        m_selected->view()->removeFromSuperview();
    m_selected = &item;
    if (item.view()) {
        // The page takes the current bounds before it is shown, whatever frame it had while it was
        // out of the view tree.
        item.view()->setFrame(bounds());
        addSubview(item.view());
    }
    if (delegate)
        delegate->didSelectTabViewItem(*this, item);
    return true;
}

bool TabView::selectItemAt(std::size_t index)
{
    auto* item = itemAt(index);
    // An index past the end gives a null item and so false.
    return item && selectItem(*item);
}

bool TabView::selectItemWithIdentifier(std::string_view identifier)
{
    auto index = indexOfItemWithIdentifier(identifier);
    return index && selectItemAt(*index);
}

std::optional<std::size_t> TabView::indexOfSelectedItem() const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == m_selected)
            return i;
    return std::nullopt;
}

void TabView::setFrame(Rect frame)
{
    View::setFrame(frame);
    // Pages that are not shown are resized too, although they are not subviews and View::setFrame
    // cannot reach them.
    for (auto& item : m_items)
        if (item->view())
            item->view()->setFrame(bounds());
}

std::vector<std::shared_ptr<View>> TabView::childViews() const
{
    std::vector<std::shared_ptr<View>> out;
    // Every item's page is listed, shown or not. The selected page is also a subview, so the
    // second loop skips views already in the list.
    for (auto& item : m_items)
        if (item->view())
            out.push_back(item->view());
    for (auto& view : subviews())
        if (std::find(out.begin(), out.end(), view) == out.end())
            out.push_back(view);
    return out;
}

void TabView::describe(ViewDescription& out) const
{
    View::describe(out);
    if (m_selected)
        out.addText("selected", m_selected->identifier());
    std::string ids;
    for (auto& item : m_items)
        ids += (ids.empty() ? "" : ",") + item->identifier();
    out.add("items", "[" + ids + "]");
}

bool TabView::addLayoutChild(const std::shared_ptr<UIObject>& child)
{
    auto item = std::dynamic_pointer_cast<TabViewItem>(child);
    // Only tab items are taken as layout children; false tells the caller that the child was not
    // added.
    if (!item)
        return false;
    addItem(std::move(item));
    return true;
}

} // namespace platform::ui
