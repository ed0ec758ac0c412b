#include <calderin/CDRXV2Menu.h>

OSStatus CDRXV2Menu::removeAllMenuItems()
{
    return drxStatus([&] {
        DRX_REQUIRE(mMenuP, kDRXMemFullErr);
        while (mMenuP->numberOfItems() > 0)
            mMenuP->removeItemAt(0);
    });
}

OSStatus CDRXV2Menu::noteBuild(const char* operation)
{
    mBuilds.emplace_back(operation);
    return kDRXNoErr;
}
