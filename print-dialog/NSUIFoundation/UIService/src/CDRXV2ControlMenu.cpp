#include <calderin/CDRXV2ControlMenu.h>

#include <calderin/CDRXV2Control.h>
#include <calderin/UDRXV2Menu.h>

OSStatus CDRXV2ControlMenu::onInitialize(CDRXV2Control* control)
{
    mControlP = control;
    auto menu = control ? control->getMenu() : nullptr;
    if (!menu)
        return kDRXParamErr;
    return attach(std::move(menu));
}

OSStatus CDRXV2ControlMenu::onInitializeWithMenu(CDRXV2Control* control, std::shared_ptr<platform::ui::Menu> menu)
{
    mControlP = control;
    return attach(std::move(menu));
}

OSStatus CDRXV2ControlMenu::onInitializeWithNoMenu(CDRXV2Control* control)
{
    mControlP = control;
    return kDRXNoErr;
}

CDRXV2PDEDataManager* CDRXV2ControlMenu::getPDEDataManager() const
{
    return mControlP ? mControlP->getPDEDataManager() : nullptr;
}

OSStatus CDRXV2ControlMenu::setMenuItemActionAndTargetToControl()
{
    if (!mControlP)
        return kDRXParamErr;
    auto alive = mControlP->weakSelf();
    return setMenuItemActionAndTarget([alive](platform::ui::MenuItem& item) {
        if (auto control = alive.lock())
            (*control)->onClicked(&item);
    });
}

OSStatus CDRXV2ControlMenu::setMenuDelegateToControl()
{
    // Items answer validation with their own enabled flag: the refresh's states are what the user sees
    // even where a menu enables its items itself.
    return drxStatus([&] {
        DRX_REQUIRE(getMenu(), kDRXMemFullErr);
        UDRXV2Menu::walkMenuTree(*getMenu(), {}, [](platform::ui::Menu&, platform::ui::MenuItem& item, int) {
            platform::ui::MenuItem* raw = &item;
            item.setValidator([raw](const platform::ui::MenuItem&) { return raw->isEnabled(); });
            return true;
        });
    });
}
