/*
 * Runs a popup whose kColorControlsTag item opens a submenu of the CCor values, while its other
 * items are plain choices. Creation and each refresh build that submenu, then wire delegate,
 * action and target over the finished menu. The title on the closed button comes from a top-level
 * item or from the current CCor item in the submenu, depending on the value and its range. The
 * dynamic variant changes two steps: which CCor range fills the submenu, and when the CCor title
 * is shown.
 */
#include <calderin/CDRXV2ColorControlOptionPopupButton.h>

#include <calderin/CDRXV2ColorManagementControls.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/ui/PopUpButton.h>

namespace {

constexpr DataID kCCor = drxDataID("CCor");

} // namespace

// The submenu is built before the wiring, so that its items are already there when action and
// target are set.
OSStatus CDRXV2ColorControlOptionPopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2DataIDRelatedSubMenuPopupButton::onCreateFinish(record));
        DRX_CHECK(setupDataIDRelatedSubMenuInfo());
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        DRX_CHECK(menu->setMenuDelegateToControl());
        DRX_CHECK(menu->setMenuItemActionAndTargetToControl());
        if (auto* info = getControlDataIDInfo())
            info->setDataIDInfoControlState(kDRXControlStateTypeOne, kDRXControlStateShow | kDRXControlStateDisable);
    });
}

// A null parent means the top-level menu, which the base class answers. Any submenu is tied to
// CCor through its parent item; shared_from_this requires that item to be owned by a shared_ptr.
std::optional<CDRXV2DataIDRelatedSubMenuInfoDic> CDRXV2ColorControlOptionPopupButton::onSetupDataIDRelatedSubMenuInfo(
    platform::ui::Menu& menu, platform::ui::MenuItem* parentItem)
{
    if (!parentItem)
        return CDRXV2DataIDRelatedSubMenuPopupButton::onSetupDataIDRelatedSubMenuInfo(menu, parentItem);
    return CDRXV2DataIDRelatedSubMenuInfoDic { kCCor,
        std::static_pointer_cast<platform::ui::MenuItem>(parentItem->shared_from_this()) };
}

OSStatus CDRXV2ColorControlOptionPopupButton::setupDataIDRelatedSubMenuInfo()
{
    return drxStatus([&] {
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        // The submenu is attached before the base method runs, so it is part of the menu the base
        // method works on. Separators are passed over before their tag is compared.
        for (const auto& item : menu->getMenu()->items())
            if (!item->isSeparator() && item->tag() == kColorControlsTag)
                DRX_CHECK(setupIntentSubMenuItem(*item));
        DRX_CHECK(CDRXV2DataIDRelatedSubMenuPopupButton::setupDataIDRelatedSubMenuInfo());
    });
}

// Takes the full CCor range and refuses a disabled one with kDRXParamErr, which makes the submenu
// set-up, and so creation or refresh, fail as well.
OSStatus CDRXV2ColorControlOptionPopupButton::getIntentRange(platform::Ref<CDRXV2DataRange>& outRange) const
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        DRX_CHECK(data->getAllDataRangeByDataID(kCCor, outRange));
        DRX_REQUIRE(outRange, kDRXMemFullErr);
        DRX_REQUIRE(!outRange->isDisable(), kDRXParamErr);
    });
}

// Takes the range from getDataRangeByDataID in place of the full one, and accepts it even when
// disabled, so the submenu is still built then.
OSStatus CDRXV2ColorControlOptionDynamicPopupButton::getIntentRange(platform::Ref<CDRXV2DataRange>& outRange) const
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        DRX_CHECK(data->getDataRangeByDataID(kCCor, outRange));
        DRX_REQUIRE(outRange, kDRXMemFullErr);
    });
}

// Builds a new submenu and attaches it as the last step; if a caption is missing halfway, the item
// keeps the submenu it had. A range with no available values gives an empty submenu.
OSStatus CDRXV2ColorControlOptionPopupButton::setupIntentSubMenuItem(platform::ui::MenuItem& item)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        auto* localize = data ? data->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        auto subMenu = CDRXV2Menu::menuWithNSMenu(std::make_shared<platform::ui::Menu>());
        DRX_REQUIRE(subMenu && subMenu->isValid(), kDRXMemFullErr);
        DRX_CHECK(subMenu->setDefaultMenuAttribute());
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getIntentRange(range));
        for (std::uint32_t index = 0; index < range->getAvailableRangeCount(); ++index) {
            const auto value = range->getDataOfIndex(index);
            std::string caption;
            std::string help;
            DRX_CHECK(localize->getLocalizeStringByDataID(kCCor, value, &caption, &help));
            // The tag must come from drxMenuItemTag, because getCurrentIntentMenuItem searches
            // with the same conversion; a raw value here could leave the current item unfound.
            DRX_CHECK(subMenu->addMenuItem(caption, drxMenuItemTag(value)));
            DRX_CHECK(subMenu->setMenuItemToolTip(help, drxMenuItemTag(value)));
        }
        item.setSubmenu(subMenu->getMenuRef());
    });
}

OSStatus CDRXV2ColorControlOptionPopupButton::updateControlMenuItem()
{
    // Unlike the tree popups, the top level follows the colour mode's values.
    return CDRXV2PopupButton::updateControlMenuItem();
}

// The order matters: the top-level items are brought up to date first, then captions and submenu,
// and only then states and the button's title, since the title may be read from an item of the new
// submenu. Wiring comes last to cover the items just made.
OSStatus CDRXV2ColorControlOptionPopupButton::updateControlData(SNSUpdateControlInfo& info)
{
    return updateControlDataWith(info, [this](std::int64_t value, const CDRXV2DataRange& range) {
        return drxStatus([&] {
            DRX_CHECK(updateControlMenuItem());
            DRX_CHECK(updateLocalizeString());
            DRX_CHECK(setupDataIDRelatedSubMenuInfo());
            auto* menu = getControlMenu();
            DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
            DRX_CHECK(updateMenuState(*menu->getMenu(), value, range));
            DRX_CHECK(getControlDataIDInfo()->setControlState(
                CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range.getAvailableRangeCount())));
            DRX_CHECK(updateCellMenuItem(value, range));
            DRX_CHECK(menu->setMenuDelegateToControl());
            DRX_CHECK(menu->setMenuItemActionAndTargetToControl());
        });
    });
}

platform::ui::MenuItem* CDRXV2ColorControlOptionPopupButton::getRootMenuItem(std::int64_t tag) const
{
    auto* menu = getControlMenu();
    return menu && menu->isValid() ? menu->getMenuItemWithTagID(tag) : nullptr;
}

// Copies the title alone, which lets an item from the submenu appear on the button just as a
// top-level one does.
OSStatus CDRXV2ColorControlOptionPopupButton::showMenuItem(platform::ui::MenuItem& item)
{
    auto* popup = getPopupButton();
    if (!popup)
        return kDRXMemFullErr;
    popup->setTitle(item.title());
    return kDRXNoErr;
}

// Finds the submenu item for the stored CCor value. outItem stays null on failure, for instance
// when the submenu has not been attached or has no item for that value.
OSStatus CDRXV2ColorControlOptionPopupButton::getCurrentIntentMenuItem(platform::ui::MenuItem*& outItem) const
{
    outItem = nullptr;
    return drxStatus([&] {
        auto* root = getRootMenuItem(kColorControlsTag);
        DRX_REQUIRE(root && root->submenu(), kDRXMemFullErr);
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        std::int64_t intent = 0;
        DRX_CHECK(data->getDataByDataID(kCCor, intent));
        outItem = root->submenu()->itemWithTag(drxMenuItemTag(intent));
        DRX_REQUIRE(outItem, kDRXMemFullErr);
    });
}

// Values 1 to 3 go to the base class; anything else but kColorControlsTag is refused. For that
// tag, a range that is disabled or can take just one value shows the top-level title, and
// otherwise the current CCor title is shown.
OSStatus CDRXV2ColorControlOptionPopupButton::updateCellMenuItem(std::int64_t value, const CDRXV2DataRange& range)
{
    return drxStatus([&] {
        if (value >= 1 && value <= 3) {
            DRX_CHECK(CDRXV2SubMenuPopupButton::updateCellMenuItem(value));
            return;
        }
        DRX_REQUIRE(value == kColorControlsTag, kDRXParamErr);
        if (range.isCanSetOnlyOneValue() || range.isDisable()) {
            auto* root = getRootMenuItem(kColorControlsTag);
            DRX_REQUIRE(root, kDRXParamErr);
            DRX_CHECK(showMenuItem(*root));
            return;
        }
        platform::ui::MenuItem* intent = nullptr;
        DRX_CHECK(getCurrentIntentMenuItem(intent));
        DRX_CHECK(showMenuItem(*intent));
    });
}

// Differs from the base class in one case: with kColorControlsTag and a range that can take one
// value but is not disabled, it still shows the CCor title. A disabled range shows the top-level
// title.
OSStatus CDRXV2ColorControlOptionDynamicPopupButton::updateCellMenuItem(
    std::int64_t value, const CDRXV2DataRange& range)
{
    return drxStatus([&] {
        if (value != kColorControlsTag || !range.isDisable()) {
            if (value == kColorControlsTag) {
                platform::ui::MenuItem* intent = nullptr;
                DRX_CHECK(getCurrentIntentMenuItem(intent));
                DRX_CHECK(showMenuItem(*intent));
                return;
            }
            DRX_CHECK(CDRXV2ColorControlOptionPopupButton::updateCellMenuItem(value, range));
            return;
        }
        auto* root = getRootMenuItem(kColorControlsTag);
        DRX_REQUIRE(root, kDRXParamErr);
        DRX_CHECK(showMenuItem(*root));
    });
}

OSStatus CDRXV2ColorControlOptionPopupButton::hideNCACellMenuItem()
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        auto* menu = getControlMenu();
        DRX_REQUIRE(data && menu && menu->isValid(), kDRXMemFullErr);
        // The application is tested first, so the matching mode, which raises an error if it
        // cannot be read, is needed only where hiding applies.
        if (!drxIsNCAHidingApplication(*data) || !drxIsVendorColorMatching(*data))
            return;
        auto* item = getRootMenuItem(kNoColorAdjustmentTag);
        // The item must still be in the menu: a second call without a rebuild in between ends in
        // kDRXParamErr.
        DRX_REQUIRE(item, kDRXParamErr);
        menu->getMenu()->removeItem(*item);
    });
}
