// A stack of tab items of which one is shown. Only the selected item's view is a subview; the others
// stay out of the window (and so count as not shown) until selected.
#pragma once

#include <platform/ui/TabViewItem.h>
#include <platform/ui/View.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

enum class TabViewType { TopTabsBezelBorder, LeftTabsBezelBorder, BottomTabsBezelBorder, RightTabsBezelBorder, NoTabsBezelBorder, NoTabsLineBorder, NoTabsNoBorder };

class TabViewDelegate {
public:
    virtual ~TabViewDelegate() = default;
    virtual bool shouldSelectTabViewItem(TabView&, TabViewItem&) { return true; }
    virtual void didSelectTabViewItem(TabView&, TabViewItem&) { }
};

class TabView : public View {
public:
    using View::View;

    const std::vector<std::shared_ptr<TabViewItem>>& items() const { return m_items; }
    std::size_t numberOfItems() const { return m_items.size(); }
    // The first item added is selected.
    void addItem(std::shared_ptr<TabViewItem> item);
    void removeItem(const TabViewItem& item);
    TabViewItem* itemAt(std::size_t index) const;
    std::optional<std::size_t> indexOfItemWithIdentifier(std::string_view identifier) const;

    // Each asks the delegate first; false when it refuses or there is no such item.
    bool selectItem(TabViewItem& item);
    bool selectItemAt(std::size_t index);
    bool selectItemWithIdentifier(std::string_view identifier);
    TabViewItem* selectedItem() const { return m_selected; }
    std::optional<std::size_t> indexOfSelectedItem() const;

    TabViewType tabViewType() const { return m_type; }
    void setTabViewType(TabViewType type) { m_type = type; }
    void setDelegate(std::weak_ptr<TabViewDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::weak_ptr<TabViewDelegate>& delegate() const { return m_delegate; }

    void setFrame(Rect frame) override;
    std::vector<std::shared_ptr<View>> childViews() const override;
    void describe(ViewDescription& out) const override;
    bool addLayoutChild(const std::shared_ptr<UIObject>& child) override;

protected:
    std::string_view kitClassName() const override { return "TabView"; }

private:
    std::vector<std::shared_ptr<TabViewItem>> m_items;
    TabViewItem* m_selected = nullptr;
    TabViewType m_type = TabViewType::TopTabsBezelBorder;
    std::weak_ptr<TabViewDelegate> m_delegate;
};

} // namespace platform::ui
