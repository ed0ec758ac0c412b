#include <calderin/CDRXV2SegmentedControl.h>

OSStatus CDRXV2SegmentedControl::setAttachedTabView(platform::Ref<CDRXV2TabView> tabView)
{
    return drxStatus([&] {
        DRX_REQUIRE(tabView, kDRXParamErr);
        mAttachedTabViewP = std::move(tabView);
    });
}
