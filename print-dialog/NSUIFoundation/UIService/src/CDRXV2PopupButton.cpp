/*
 * Keeps a popup button in step with a data setting: its menu items carry setting values as tags,
 * and the item whose tag equals the current value is selected. onCreateFinish builds the items and
 * connects the menu to the control. updateControlData rebuilds them if the items are dynamic, then
 * sets the items' enabled state, the selection and the control state in that order. An index of -1
 * means that no item was found.
 */
#include <calderin/CDRXV2PopupButton.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2Menu.h>

#include <platform/ui/PopUpButton.h>

OSStatus CDRXV2PopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Control::onCreateFinish(record));
        setupIsDynamicMenuItem();
        // A popup of a setting with no value at all keeps the nib's items.
        updateControlMenuItem();
        DRX_CHECK(setupLocalizeControl());
        // A single allowed value leaves the popup usable.
        if (auto* info = getControlDataIDInfo())
            info->setDataIDInfoControlState(kDRXControlStateTypeOne, kDRXControlStateShow | kDRXControlStateEnable);
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        DRX_CHECK(menu->setMenuDelegateToControl());
        DRX_CHECK(menu->setMenuItemActionAndTargetToControl());
    });
}

platform::ui::PopUpButton* CDRXV2PopupButton::getPopupButton() const
{
    return dynamic_cast<platform::ui::PopUpButton*>(getNibControl());
}

std::shared_ptr<platform::ui::Menu> CDRXV2PopupButton::getMenu() const
{
    auto* popup = getPopupButton();
    return popup ? popup->menu() : nullptr;
}

OSStatus CDRXV2PopupButton::updateControlMenuItem()
{
    return drxStatus([&] {
        if (isRemoveAllMenuItemsAtCreateFinish())
            return;
        const auto dataID = getDataID();
        DRX_REQUIRE(dataID != 0, kDRXParamErr);
        auto* dataManager = getPDEDataManager();
        auto* menu = getControlMenu();
        DRX_REQUIRE(dataManager && menu && menu->isValid(), kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        // A dynamic menu is built from getDataRangeByDataID at creation and again on updates; a
        // fixed one is built from getAllDataRangeByDataID at creation, and later updates change
        // the enabled state of its items instead.
        DRX_CHECK(mIsDynamicMenuItem ? dataManager->getDataRangeByDataID(dataID, range)
                                     : dataManager->getAllDataRangeByDataID(dataID, range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        // Checked before the old items are removed, so an empty range does not leave an empty
        // popup.
        if (range->getAvailableRangeCount() == 0)
            return;
        DRX_CHECK(menu->removeAllMenuItems());
        // Items start with an empty title; onCreateFinish and updateControlData both follow with a
        // localising call.
        for (std::uint32_t i = 0; i < range->getAvailableRangeCount(); ++i)
            DRX_CHECK(menu->addMenuItem("", range->getDataOfIndex(i)));
    });
}

OSStatus CDRXV2PopupButton::updateControlData(SNSUpdateControlInfo& info)
{
    if (getDataID() == 0)
        return CDRXV2Control::updateControlData(info);
    return drxStatus([&] {
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        if (mIsDynamicMenuItem) {
            DRX_CHECK(updateControlMenuItem());
            // The rebuilt items are new, so they need their action and target again.
            DRX_CHECK(menu->setMenuItemActionAndTargetToControl());
        }
        // A menu that enables its own items skips item state, selection and control state here.
        if (!menu->isAutoenablesItems()) {
            std::int64_t valueIndex = -1;
            std::int64_t invalidIndex = -1;
            DRX_CHECK(updateMenuItemState(valueIndex, invalidIndex));
            DRX_CHECK(updateMenuItemIndex(valueIndex, invalidIndex));
            DRX_CHECK(updateControlState(valueIndex, invalidIndex));
        }
        DRX_CHECK(updateLocalizeString());
    });
}

OSStatus CDRXV2PopupButton::updateMenuItemState(std::int64_t& valueIndex, std::int64_t& invalidDataValueIndex)
{
    valueIndex = -1;
    invalidDataValueIndex = -1;
    return drxStatus([&] {
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        std::int64_t value = 0;
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(&value, &range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        // The loop runs to the end because each selectable item needs its enabled state. The first
        // match wins: with tags 1, 2, 2 and value 2, valueIndex is 1. Skipped items still count
        // towards the index.
        for (std::size_t i = 0; i < menu->getMenuItemCount(); ++i) {
            auto* item = menu->getMenuItemAt(i);
            if (!UDRXV2Menu::isSelectableItem(item))
                continue;
            const auto tag = drxMenuItemTag(item->tag());
            item->setEnabled(range->isCanSet(tag));
            // A value beyond 32 bits never matches an item.
            if (valueIndex == -1 && tag == value)
                valueIndex = static_cast<std::int64_t>(i);
            else if (invalidDataValueIndex == -1 && tag == kDRXInvalidDataValueMenuItemTag)
                invalidDataValueIndex = static_cast<std::int64_t>(i);
        }
    });
}

OSStatus CDRXV2PopupButton::updateMenuItemIndex(std::int64_t valueIndex, std::int64_t invalidDataValueIndex)
{
    // The current value comes first, then the item that stands for an invalid value; with neither,
    // the old selection stays and updateControlState records that no item was found.
    if (valueIndex != -1)
        return setCurrentMenuItemIndex(valueIndex);
    if (invalidDataValueIndex != -1)
        return setCurrentMenuItemIndex(invalidDataValueIndex);
    return kDRXNoErr;
}

OSStatus CDRXV2PopupButton::updateControlState(std::int64_t valueIndex, std::int64_t invalidDataValueIndex)
{
    return drxStatus([&] {
        auto* info = getControlDataIDInfo();
        DRX_REQUIRE(info, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(info->getDataByDataIDInfo(nullptr, &range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        // Finding either item is enough; the state then depends on how many values are available.
        const auto type = valueIndex == -1 && invalidDataValueIndex == -1
            ? kDRXControlStateTypeItemNotFound
            : CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range->getAvailableRangeCount());
        DRX_CHECK(info->setControlState(type));
    });
}

std::int64_t CDRXV2PopupButton::getCurrentMenuItemIndex() const
{
    auto* popup = getPopupButton();
    auto index = popup ? popup->indexOfSelectedItem() : std::nullopt;
    // No popup and no selection both give -1.
    return index ? static_cast<std::int64_t>(*index) : -1;
}

OSStatus CDRXV2PopupButton::setCurrentMenuItemIndex(std::int64_t index)
{
    return drxStatus([&] {
        auto* popup = getPopupButton();
        DRX_REQUIRE(popup, kDRXMemFullErr);
        // With 3 items, 0 to 2 are accepted; the sign is tested before the cast because -1 would
        // turn into a huge unsigned number.
        DRX_REQUIRE(index >= 0 && static_cast<std::size_t>(index) < popup->numberOfItems(), kDRXParamErr);
        DRX_REQUIRE(popup->selectItemAt(static_cast<std::size_t>(index)), kDRXParamErr);
        // Runs after the selection has changed, so the event info can take over the new value.
        if (auto* event = getControlEventInfo())
            DRX_CHECK(event->updateLastControlValue());
    });
}

platform::ui::MenuItem* CDRXV2PopupButton::getCurrentMenuItem() const
{
    auto* popup = getPopupButton();
    return popup ? popup->selectedItem() : nullptr;
}

std::int64_t CDRXV2PopupButton::getControlValue() const
{
    auto* item = getCurrentMenuItem();
    // With nothing selected the result is kDRXInvalidDataValue, which callers must not take for a
    // setting.
    return item ? drxMenuItemTag(item->tag()) : kDRXInvalidDataValue;
}

OSStatus CDRXV2PopupButton::setControlValue(std::int64_t value)
{
    return drxStatus([&] {
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        auto* item = menu->getMenuItemWithTagID(value);
        // A value without an item is refused before the selection is touched.
        DRX_REQUIRE(item, kDRXParamErr);
        DRX_CHECK(setCurrentMenuItemIndex(menu->getIndexOfMenuItem(item)));
    });
}

bool CDRXV2PopupButton::isNibViewOfMyKind(const platform::ui::View* view) const
{
    // A null view also gives false.
    return dynamic_cast<const platform::ui::PopUpButton*>(view) != nullptr;
}
