/*
 * Implements the print-setting pane's popups, caption fields, quality picture, slider and check
 * box on top of the general controls. Once created, a control builds its menu or sets its
 * visibility for none, one or several available values. Later updates take the current value and
 * its allowed range from the settings and use them to mark items, pick a caption or choose a
 * state, and clicks pass the chosen value back. Multi-step methods run inside drxStatus, which
 * turns a failed check into the returned status, so a failure skips the remaining steps.
 */
#include <calderin/CDRXV2PrintSettingControls.h>

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2ControlDataIDInfo.h>
#include <calderin/CDRXV2ControlEventInfo.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2MediaGroupingMenu.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2SettingMenus.h>
#include <calderin/CDRXV2UIManager.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Menu.h>

#include <platform/ui/Menu.h>
#include <platform/ui/PopUpButton.h>

namespace {

constexpr DataID kMode = drxDataID("Mode");
constexpr DataID kQual = drxDataID("Qual");
constexpr DataID kPrntMode = drxDataID("PrntMode");
constexpr DataID kMedi = drxDataID("Medi");
constexpr DataID kMdGropID = drxDataID("MdGropID");

template <class Menu> OSStatus makeMenu(platform::Ref<CDRXV2ControlMenu>& outMenu)
{
    outMenu = platform::makeRef<Menu>();
    return outMenu ? kDRXNoErr : kDRXMemFullErr;
}

void setState(CDRXV2Control& control, std::uint32_t type, std::uint32_t word)
{
    if (auto* info = control.getControlDataIDInfo())
        info->setDataIDInfoControlState(type, word);
}

// A state word joins one visibility flag and one enable flag. A control keeps one word per state
// type, and the type is chosen later by how many values are available.
constexpr std::uint32_t kShowEnable = kDRXControlStateShow | kDRXControlStateEnable;
constexpr std::uint32_t kShowDisable = kDRXControlStateShow | kDRXControlStateDisable;
constexpr std::uint32_t kHideDisable = kDRXControlStateHide | kDRXControlStateDisable;

// There is no status to return here, so a failed check has to leave through the drxStatus block of
// the caller; call this and localizeOf only from inside one. The range returned is never null.
platform::Ref<CDRXV2DataRange> allowedValues(CDRXV2Control& control)
{
    platform::Ref<CDRXV2DataRange> range;
    DRX_CHECK(control.getControlDataIDInfo()->getDataByDataIDInfo(nullptr, &range));
    DRX_REQUIRE(range, kDRXMemFullErr);
    return range;
}

CDRXV2LocalizeManager* localizeOf(const CDRXV2Control& control)
{
    auto* data = control.getPDEDataManager();
    auto* localize = data ? data->getLocalizeManager() : nullptr;
    DRX_REQUIRE(localize, kDRXMemFullErr);
    return localize;
}

} // namespace

// The menu is built after the base has finished, and a source menu is then set to hide when only
// one value is available, as there is nothing to choose.
OSStatus CDRXV2BuiltMenuPopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PopupButton::onCreateFinish(record));
        DRX_CHECK(rebuildMenu());
        if (isSourceMenu())
            setState(*this, kDRXControlStateTypeOne, kHideDisable);
    });
}

OSStatus CDRXV2BuiltMenuPopupButton::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        // Rebuilding comes before the base update, so that the value is marked on the new items.
        // Only source menus are checked; for others the menu built at creation is kept here.
        if (isSourceMenu() && isRebuildMenu(*allowedValues(*this)))
            DRX_CHECK(rebuildMenu());
        DRX_CHECK(CDRXV2PopupButton::updateControlData(info));
    });
}

OSStatus CDRXV2BuiltMenuPopupButton::rebuildMenu()
{
    return drxStatus([&] {
        auto* system = getPDESystem();
        auto* manager = system ? system->getNSUIManager() : nullptr;
        DRX_REQUIRE(manager, kDRXMemFullErr);
        DRX_CHECK(manager->buildUIMenu(menuKind(), getControlMenu()));
    });
}

OSStatus CDRXV2MediaPopupButton::createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu)
{
    return makeMenu<CDRXV2MediaMenu>(outMenu);
}

OSStatus CDRXV2PaperSourcePopupButton::createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu)
{
    return makeMenu<CDRXV2PaperSourceMenu>(outMenu);
}

OSStatus CDRXV2PaperSourcePopupButton::onClicked()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2BuiltMenuPopupButton::onClicked());
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        DRX_CHECK(data->setPaperSizeInfoChangedEventType(3));
    });
}

OSStatus CDRXV2DisplayAlwaysPaperSourcePopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PaperSourcePopupButton::onCreateFinish(record));
        // Has to follow the base call: a source menu gets its hide-when-single state there, and
        // this overwrites it along with the states for none and several.
        for (auto type : { kDRXControlStateTypeZero, kDRXControlStateTypeOne, kDRXControlStateTypeOverOne })
            setState(*this, type, kShowEnable);
    });
}

// With a usable range the parent does the work. For a disabled range the normal marking is
// bypassed: only the item of the current value is enabled, and both indices are reported as 0
// whether or not that item was found.
OSStatus CDRXV2DisplayAlwaysPaperSourcePopupButton::updateMenuItemState(
    std::int64_t& valueIndex, std::int64_t& invalidDataValueIndex)
{
    return drxStatus([&] {
        std::int64_t value = 0;
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(&value, &range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        if (!range->isDisable()) {
            DRX_CHECK(CDRXV2PaperSourcePopupButton::updateMenuItemState(valueIndex, invalidDataValueIndex));
            return;
        }
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        if (auto* item = menu->getMenuItemWithTagID(value))
            item->setEnabled(true);
        valueIndex = 0;
        invalidDataValueIndex = 0;
    });
}

OSStatus CDRXV2FeedSourcePopupButton::createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu)
{
    return makeMenu<CDRXV2FeedSourceMenu>(outMenu);
}

OSStatus CDRXV2ManualPresetPopupButton::createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu)
{
    return makeMenu<CDRXV2ManualPresetMenu>(outMenu);
}

OSStatus CDRXV2ModeSelectPopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PopupButton::onCreateFinish(record));
        // A single mode stays visible but greyed, where a source popup would vanish.
        setState(*this, kDRXControlStateTypeOne, kShowDisable);
    });
}

OSStatus CDRXV2ModeSelectPopupButton::setupLocalizeControl()
{
    return drxStatus([&] {
        auto* menu = getControlMenu();
        if (!menu || !menu->isValid())
            return;
        auto* localize = localizeOf(*this);
        for (const auto& item : menu->getMenu()->items()) {
            if (item->isSeparator())
                continue;
            std::string title;
            DRX_CHECK(localize->getLocalizeStringByDataID(kPrntMode, drxMenuItemTag(item->tag()), &title, nullptr));
            item->setTitle(title);
        }
    });
}

// The media grouping popup.

OSStatus CDRXV2MediaGroupingPopupButton::createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu)
{
    return makeMenu<CDRXV2MediaGroupingMenu>(outMenu);
}

CDRXV2MediaGroupingMenu* CDRXV2MediaGroupingPopupButton::getMediaGroupingMenu() const
{
    return dynamic_cast<CDRXV2MediaGroupingMenu*>(getControlMenu());
}

OSStatus CDRXV2MediaGroupingPopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2SubMenuPopupButton::onCreateFinish(record));
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        // Overrides the "Medi" that the tag table gives for this popup. getControlValue reads
        // through the control's data ID, so it follows the choice made here.
        getControlDataIDInfo()->setDataIDInfoDataID(data->isDisplayOneFromGroupingMedia() ? kMdGropID : kMedi);
        DRX_CHECK(updateMediaMenu());
    });
}

OSStatus CDRXV2MediaGroupingPopupButton::updateMediaMenu()
{
    return drxStatus([&] {
        auto* system = getPDESystem();
        auto* manager = system ? system->getNSUIManager() : nullptr;
        DRX_REQUIRE(manager, kDRXMemFullErr);
        DRX_CHECK(manager->buildUIMenu(3, getControlMenu()));
    });
}

// Reads the setting from the data manager and not from the popup, whose selected item may be a
// group that stands for no media. A missing manager or a failed read gives kDRXInvalidDataValue.
std::int64_t CDRXV2MediaGroupingPopupButton::getControlValue() const
{
    auto* data = getPDEDataManager();
    std::int64_t value = 0;
    if (!data || data->getDataByDataID(getDataID(), value) != kDRXNoErr)
        return kDRXInvalidDataValue;
    return value;
}

// Success promises a non-null item, so callers may use it straight after the check. A media ID
// with no item gives kDRXParamErr, and a missing or wrongly typed menu gives kDRXMemFullErr.
OSStatus CDRXV2MediaGroupingPopupButton::findMediaGroupingMediaMenuItemByMediaID(
    std::int64_t mediaID, CDRXV2MediaGroupingMediaMenuItem*& outItem)
{
    outItem = nullptr;
    auto* menu = getMediaGroupingMenu();
    if (!menu)
        return kDRXMemFullErr;
    platform::Ref<CDRXV2MediaGroupingInfoDic> tree;
    if (auto* data = getPDEDataManager())
        data->getMediaGroupingInfo(tree);
    return menu->findMediaGroupingMediaMenuItem(tree.get(), mediaID, outItem) && outItem ? kDRXNoErr : kDRXParamErr;
}

OSStatus CDRXV2MediaGroupingPopupButton::updateMenuItemCellState(
    platform::ui::Menu& menu, platform::ui::MenuItem& item, std::int64_t value, const CDRXV2DataRange& range)
{
    return drxStatus([&] {
        // A group becomes the popup's face when the current media lies under it, which is found by
        // comparing the group with the root item of that media. If the value has no item the
        // lookup fails, and the group is left as it was.
        if (auto* group = dynamic_cast<CDRXV2MediaGroupingMenuItem*>(&item)) {
            CDRXV2MediaGroupingMediaMenuItem* current = nullptr;
            DRX_CHECK(findMediaGroupingMediaMenuItemByMediaID(value, current));
            if (UDRXV2Menu::getRootMenuItem(current) == group) {
                auto* popup = getPopupButton();
                DRX_REQUIRE(popup, kDRXMemFullErr);
                if (auto index = popup->menu()->indexOfItem(*group))
                    popup->selectItemAt(*index);
            }
            group->setState(platform::ui::ControlState::Off);
            // A group's tag is no media: greyed by it, the group would lock its media away.
            group->setEnabled(true);
            return;
        }
        if (auto* media = dynamic_cast<CDRXV2MediaGroupingMediaMenuItem*>(&item)) {
            auto* node = media->getMediaGroupingInfoDic();
            DRX_REQUIRE(node, kDRXMemFullErr);
            std::int64_t mediaID = 0;
            DRX_CHECK(node->getMediaID(mediaID));
            // The ID comes from the item's tree node, not its tag. With value 7, the item whose
            // node gives 7 gets the check mark and others lose theirs; an ID outside the range is
            // greyed even if it is the current one.
            media->setEnabled(range.isCanSet(mediaID));
            media->setState(mediaID == value ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
            return;
        }
        DRX_CHECK(CDRXV2SubMenuPopupButton::updateMenuItemCellState(menu, item, value, range));
    });
}

OSStatus CDRXV2MediaGroupingPopupButton::updateControlData(SNSUpdateControlInfo& info)
{
    return updateControlDataWith(info, [this](std::int64_t value, const CDRXV2DataRange& range) {
        return drxStatus([&] {
            auto* menu = getControlMenu();
            DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
            // A group or media missing for the value fails that step only; the others are still visited.
            const auto visited = updateMenuState(*menu->getMenu(), value, range);
            // The state is set before the two checks below, so the popup still follows the number
            // of values when the current one has no item. In that case the failure of
            // updateCellMenuItem is returned, and the status kept in visited is not looked at.
            DRX_CHECK(getControlDataIDInfo()->setControlState(
                CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range.getAvailableRangeCount())));
            DRX_CHECK(updateCellMenuItem(value));
            DRX_CHECK(visited);
        });
    });
}

OSStatus CDRXV2MediaGroupingPopupButton::updateCellMenuItem(std::int64_t value)
{
    return drxStatus([&] {
        CDRXV2MediaGroupingMediaMenuItem* item = nullptr;
        DRX_CHECK(findMediaGroupingMediaMenuItemByMediaID(value, item));
        auto* popup = getPopupButton();
        DRX_REQUIRE(popup, kDRXMemFullErr);
        // A media inside a group leaves the group's item as the face; one at the top level is selected.
        if (auto index = popup->menu()->indexOfItem(*item))
            popup->selectItemAt(*index);
    });
}

OSStatus CDRXV2MediaGroupingPopupButton::onClicked()
{
    return drxStatus([&] {
        platform::ui::MenuItem* clicked = nullptr;
        auto* event = getControlEventInfo();
        DRX_REQUIRE(event, kDRXMemFullErr);
        DRX_CHECK(event->getControlClickSenderAsNSMenuItem(clicked));
        if (dynamic_cast<CDRXV2MediaGroupingMenuItem*>(clicked)) {
            DRX_CHECK(refreshAfterGroupItemClick());
            return;
        }
        auto* media = dynamic_cast<CDRXV2MediaGroupingMediaMenuItem*>(clicked);
        // An item of another kind, a media without its node, or no item at all ends here with
        // kDRXParamErr, before a setting is touched.
        DRX_REQUIRE(media && media->getMediaGroupingInfoDic(), kDRXParamErr);
        std::int64_t mediaID = 0;
        DRX_CHECK(media->getMediaGroupingInfoDic()->getMediaID(mediaID));
        DRX_CHECK(changeToChosenValue(mediaID));
    });
}

// Single-value text fields, quality captions and picture.

OSStatus CDRXV2SingleValueTextField::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::onCreateFinish(record));
        auto* info = getControlDataIDInfo();
        DRX_REQUIRE(info, kDRXMemFullErr);
        info->setDataIDInfoDataID(UDRXV2DataTranslation::getDataIDFromString(settingCode()));
        // The reverse of a source popup, which hides at one value: this text shows for one or none
        // and hides when there are several.
        info->setDataIDInfoControlState(kDRXControlStateTypeOverOne, kHideDisable);
        info->setDataIDInfoControlState(kDRXControlStateTypeZero, kShowEnable);
        info->setDataIDInfoControlState(kDRXControlStateTypeOne, kShowEnable);
    });
}

OSStatus CDRXV2SingleValueTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        std::string caption;
        DRX_CHECK(localizeOf(*this)->getLocalizeCurrrentDataStringByDataID(getDataID(), &caption, nullptr));
        DRX_CHECK(setControlTitle(caption));
    });
}

OSStatus CDRXV2QualityLevelTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        std::int64_t mode = 0;
        platform::Ref<CDRXV2DataRange> qualities;
        DRX_CHECK(data->getDataByDataID(kMode, mode));
        DRX_CHECK(data->getDataRangeByDataID(kQual, qualities));
        DRX_REQUIRE(qualities, kDRXMemFullErr);
        // Two conditions: "Mode" must be 3, and the level's quality, 100 plus the level, must be
        // selectable. Level 2 thus needs 102 in the "Qual" range; in any other mode the caption is
        // disabled whatever the range holds.
        DRX_CHECK(setEnable(mode == 3 && qualities->isCanSet(100 + level())));
    });
}

OSStatus CDRXV2QualityImageView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        std::string name;
        DRX_CHECK(getImageFileName(name));
        if (name.empty()) {
            DRX_CHECK(setImage(nullptr));
            return;
        }
        DRX_CHECK(setImageByFileNameWithSystemBundle(name));
    });
}

// Slider and check box.

OSStatus CDRXV2AutoPrioritySlider::updateControlValue(std::int64_t value, const CDRXV2DataRange& range)
{
    return drxStatus([&] {
        // The slider works on positions counted from 0: four available values give four tick marks
        // and limits 0 to 3, and an empty range gives no ticks with both limits at 0. The limits
        // are set before the value so that it lands on the new scale.
        const auto count = static_cast<std::int64_t>(range.getAvailableRangeCount());
        DRX_CHECK(setTickMarks(static_cast<int>(count)));
        DRX_CHECK(setMinDataValue(0));
        DRX_CHECK(setMaxDataValue(count > 0 ? count - 1 : 0));
        DRX_CHECK(setControlValue(value));
    });
}

// Depends on the limits from updateControlValue, which must have run for the same range. With four
// values, 3 is on the scale and 4 is not, giving kDRXControlStateTypeItemNotFound; with fewer than
// two values nothing counts as on the scale.
OSStatus CDRXV2AutoPrioritySlider::updateControlState(std::int64_t value, const CDRXV2DataRange& range)
{
    const auto count = range.getAvailableRangeCount();
    const bool onScale = value >= getMinDataValue() && value <= getMaxDataValue() && count >= 2;
    return getControlDataIDInfo()->setControlState(
        onScale ? CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(count) : kDRXControlStateTypeItemNotFound);
}

// The setting knows 0 and 3, the box on and off: a checked box becomes 3, and kDRXInvalidDataValue
// is passed through so that a missing value is not taken for checked.
std::int64_t CDRXV2ClearInkCheckBox::getControlValue() const
{
    const auto state = CDRXV2CheckBox::getControlValue();
    return state == kDRXInvalidDataValue ? state : (state != 0 ? 3 : 0);
}

OSStatus CDRXV2ClearInkCheckBox::setControlValue(std::int64_t value)
{
    return CDRXV2CheckBox::setControlValue(value == 3 ? 1 : 0);
}

// A value such as 1 would look like an unchecked box, because setControlValue checks it only for
// 3, so it gets the not-found state instead of one chosen by the range's count.
OSStatus CDRXV2ClearInkCheckBox::updateControlState(std::int64_t value, const CDRXV2DataRange& range)
{
    const auto type = value == 0 || value == 3
        ? CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range.getAvailableRangeCount())
        : kDRXControlStateTypeItemNotFound;
    return getControlDataIDInfo()->setControlState(type);
}

// The intent choices come from the "CCor" setting, whereas the popup itself is tied to "CMat" by
// the tag table. On success the range is not null.
OSStatus CDRXV2ColorControlOptionCombinedPopupButton::getIntentRange(platform::Ref<CDRXV2DataRange>& outRange) const
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        DRX_CHECK(data->getDataRangeByDataID(drxDataID("CCor"), outRange));
        DRX_REQUIRE(outRange, kDRXMemFullErr);
    });
}
