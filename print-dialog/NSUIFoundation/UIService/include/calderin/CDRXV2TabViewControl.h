// The wrappers of a tab view and of the segmented control that switches it.
#pragma once

#include <calderin/CDRXV2Control.h>

#include <memory>
#include <vector>

namespace platform::ui {
class TabViewItem;
}

class CDRXV2TabView : public CDRXV2Control {
public:
    // The items of the wrapped tab view, in order; empty without one.
    std::vector<std::shared_ptr<platform::ui::TabViewItem>> getTabViewItems() const;
};

class CDRXV2SegmentedControl : public CDRXV2Control {
public:
    // Keeps the tab view the segments switch.
    OSStatus setAttachedTabView(platform::Ref<CDRXV2TabView> tabView);
    CDRXV2TabView* getAttachedTabView() const { return mAttachedTabViewP.get(); }

private:
    platform::Ref<CDRXV2TabView> mAttachedTabViewP;
};
