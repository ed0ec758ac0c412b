// The wrapper of a segmented control, which may switch an attached tab view.
#pragma once

#include <calderin/CDRXV2TabView.h>

class CDRXV2SegmentedControl : public CDRXV2Control {
public:
    // Keeps the tab view the segments switch; -50 for none.
    OSStatus setAttachedTabView(platform::Ref<CDRXV2TabView> tabView);
    CDRXV2TabView* getAttachedTabView() const { return mAttachedTabViewP.get(); }

private:
    platform::Ref<CDRXV2TabView> mAttachedTabViewP;
};
