/*
 * Hands out the tab items behind a tab view wrapper, and keeps a segmented control's reference to
 * its attached tab view, refusing null with kDRXParamErr.
 */
#include <calderin/CDRXV2TabViewControl.h>

#include <platform/ui/TabView.h>

std::vector<std::shared_ptr<platform::ui::TabViewItem>> CDRXV2TabView::getTabViewItems() const
{
    auto* tabView = dynamic_cast<platform::ui::TabView*>(getNibControl());
    if (!tabView)
        return {};
    return tabView->items();
}

OSStatus CDRXV2SegmentedControl::setAttachedTabView(platform::Ref<CDRXV2TabView> tabView)
{
    return drxStatus([&] {
        DRX_REQUIRE(tabView, kDRXParamErr);
        mAttachedTabViewP = std::move(tabView);
    });
}
