/*
 * Lists a view's children in a form suited to walking a view tree: for a tab view these are the
 * content views of all its items, whether or not a tab is selected, and a null view gives an empty
 * list.
 */
#include <calderin/UDRXV2View.h>

#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>

std::vector<std::shared_ptr<platform::ui::View>> UDRXV2View::getSubViews(const platform::ui::View* view)
{
    if (!view)
        return {};
    auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    if (!tabView)
        return view->subviews();
    std::vector<std::shared_ptr<platform::ui::View>> views;
    // Items without a content view are left out, so positions in the result need not match tab
    // indexes.
    for (const auto& item : tabView->items())
        if (item && item->view())
            views.push_back(item->view());
    return views;
}

std::vector<std::shared_ptr<platform::ui::View>> UDRXV2View::getViewArray(const std::shared_ptr<platform::ui::View>& view)
{
    if (!view)
        return {};
    return { view };
}
