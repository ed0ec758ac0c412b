#include <calderin/CDRXV2TabView.h>

#include <platform/ui/TabView.h>

std::vector<std::shared_ptr<platform::ui::TabViewItem>> CDRXV2TabView::getTabViewItems() const
{
    auto* tabView = dynamic_cast<platform::ui::TabView*>(getNibControl());
    if (!tabView)
        return {};
    return tabView->items();
}
