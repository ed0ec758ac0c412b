/*
 * A popup that uses its own menu class for paper sizes and lets the UI manager fill it once the
 * control is created.
 */
#include <calderin/CDRXV2PaperSizePopupButton.h>

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2SettingMenus.h>
#include <calderin/CDRXV2UIManager.h>

OSStatus CDRXV2PaperSizePopupButton::createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu)
{
    outMenu = platform::makeRef<CDRXV2PaperSizeMenu>();
    return outMenu ? kDRXNoErr : kDRXParamErr;
}

OSStatus CDRXV2PaperSizePopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        // The base call must come first: it fails on a missing or invalid menu, so buildUIMenu is
        // reached with a checked one.
        DRX_CHECK(CDRXV2PopupButton::onCreateFinish(record));
        DRX_CHECK(updatePaperSizeMenu());
    });
}

OSStatus CDRXV2PaperSizePopupButton::updatePaperSizeMenu()
{
    return drxStatus([&] {
        auto* system = getPDESystem();
        auto* manager = system ? system->getNSUIManager() : nullptr;
        DRX_REQUIRE(manager, kDRXMemFullErr);
        DRX_CHECK(manager->buildUIMenu(4, getControlMenu()));
    });
}
