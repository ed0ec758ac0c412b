/*
 * Keeps the purpose popup, the summary picture and text, and the tab pages of the pane in step
 * with the settings held by the PDE data manager. The popup shows purposes grouped in sub menus: a
 * refresh goes item by item through updateMenuItemCellState, updateCellMenuItem sets the face, and
 * a click on a purpose passes its ID to changeToChosenValue. The tab views and captions store no
 * setting of their own; on each update they read the current values again and pick a page or a
 * text from them. Failures inside drxStatus blocks come back as an OSStatus.
 */
#include <calderin/CDRXV2PurposeSettingControls.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2ControlEventInfo.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2PurposeGroupingMenu.h>
#include <calderin/CDRXV2UIManager.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/UDRXV2Menu.h>

#include <platform/ui/PopUpButton.h>
#include <platform/ui/TabView.h>

namespace {

constexpr DataID kManu = drxDataID("Manu");
constexpr DataID kCMat = drxDataID("CMat");
constexpr std::int32_t kPurposeMenuKind = 8;
constexpr std::uint32_t kShowEnable = kDRXControlStateShow | kDRXControlStateEnable;

// Returns the value itself, so a missing data manager or a failed read can only leave through the
// DRX macros. Call it inside a drxStatus block, as the callers here do, so that the failure
// becomes a status.
std::int64_t currentValue(const CDRXV2Control& control, DataID dataID)
{
    auto* data = control.getPDEDataManager();
    DRX_REQUIRE(data, kDRXMemFullErr);
    std::int64_t value = 0;
    DRX_CHECK(data->getDataByDataID(dataID, value));
    return value;
}

// All three range states get the same flags, so the control stays visible and enabled however many
// values its setting currently offers.
void showAndEnableForEveryRange(CDRXV2Control& control)
{
    auto* info = control.getControlDataIDInfo();
    DRX_REQUIRE(info, kDRXMemFullErr);
    for (auto type : { kDRXControlStateTypeOverOne, kDRXControlStateTypeOne, kDRXControlStateTypeZero })
        info->setDataIDInfoControlState(type, kShowEnable);
}

// The title becomes the caption of the setting's current value.
void showCurrentCaption(CDRXV2Control& control, DataID dataID)
{
    auto* data = control.getPDEDataManager();
    // A missing data manager yields a null localizer, so the one check below covers both cases.
    auto* localize = data ? data->getLocalizeManager() : nullptr;
    DRX_REQUIRE(localize, kDRXMemFullErr);
    std::string caption;
    DRX_CHECK(localize->getLocalizeCurrrentDataStringByDataID(dataID, &caption, nullptr));
    DRX_CHECK(control.setControlTitle(caption));
}

} // namespace

// The purpose popup.

OSStatus CDRXV2PurposeSettingPopupButton::createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu)
{
    // getPurposeGroupingMenu casts the control's menu to this type. With a plain menu here the
    // cast would give null and no purpose could be found by its ID.
    outMenu = platform::makeRef<CDRXV2PurposeGroupingMenu>();
    return outMenu ? kDRXNoErr : kDRXMemFullErr;
}

CDRXV2PurposeGroupingMenu* CDRXV2PurposeSettingPopupButton::getPurposeGroupingMenu() const
{
    return dynamic_cast<CDRXV2PurposeGroupingMenu*>(getControlMenu());
}

OSStatus CDRXV2PurposeSettingPopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2SubMenuPopupButton::onCreateFinish(record));
        // The data ID is set after the base class has finished and before the menu is built, so
        // the control is already bound to its setting when the items are made.
        getControlDataIDInfo()->setDataIDInfoDataID(kManu);
        DRX_CHECK(updatePurposeMenu());
    });
}

OSStatus CDRXV2PurposeSettingPopupButton::updatePurposeMenu()
{
    return drxStatus([&] {
        auto* system = getPDESystem();
        auto* manager = system ? system->getNSUIManager() : nullptr;
        DRX_REQUIRE(manager, kDRXMemFullErr);
        DRX_CHECK(manager->buildUIMenu(kPurposeMenuKind, getControlMenu()));
    });
}

// Reads the stored setting and not the popup's selection, because the selected item may be a
// group, which has no value. A failed read gives kDRXInvalidDataValue instead of a status.
std::int64_t CDRXV2PurposeSettingPopupButton::getControlValue() const
{
    auto* data = getPDEDataManager();
    std::int64_t value = 0;
    if (!data || data->getDataByDataID(kManu, value) != kDRXNoErr)
        return kDRXInvalidDataValue;
    return value;
}

// Looks the purpose up in the grouping tree, which is fetched anew on each call. True guarantees a
// non-null outItem; a missing menu, data manager or tree counts as not found, not as an error.
bool CDRXV2PurposeSettingPopupButton::findPurposeSubMenuItemByPurposeID(
    std::int64_t purposeID, CDRXV2PurposeSubMenuItem*& outItem)
{
    outItem = nullptr;
    auto* menu = getPurposeGroupingMenu();
    auto* data = getPDEDataManager();
    if (!menu || !data)
        return false;
    platform::Ref<CDRXV2PurposeGroupingInfoDic> tree;
    if (data->getPurposeGroupingInfo(tree) != kDRXNoErr)
        return false;
    return menu->findPurposeSubMenuItem(tree.get(), purposeID, outItem) && outItem;
}

// Groups and purposes need different rules, so the item's dynamic type decides which one applies.
// Items of other types, for example a separator, get the base class's treatment.
OSStatus CDRXV2PurposeSettingPopupButton::updateMenuItemCellState(
    platform::ui::Menu& menu, platform::ui::MenuItem& item, std::int64_t value, const CDRXV2DataRange& range)
{
    if (auto* group = dynamic_cast<CDRXV2PurposeGroupingMenuItem*>(&item))
        return updatePurposeGroupingMenuItemState(*group, value, range);
    if (auto* purpose = dynamic_cast<CDRXV2PurposeSubMenuItem*>(&item))
        return updatePurposeSubMenuItemState(*purpose, value, range);
    return CDRXV2SubMenuPopupButton::updateMenuItemCellState(menu, item, value, range);
}

OSStatus CDRXV2PurposeSettingPopupButton::updatePurposeGroupingMenuItemState(
    CDRXV2PurposeGroupingMenuItem& item, std::int64_t value, const CDRXV2DataRange& range)
{
    return drxStatus([&] {
        DRX_CHECK(updatePurposeGroupingMenuItemControlState(item, value, range));
        // This comes after the call above, which may select the group's item in the popup.
        // Whatever mark that leaves is cleared, so only the purpose item inside the group carries
        // the tick.
        item.setState(platform::ui::ControlState::Off);
        auto* node = item.getPurposeGroupingInfoDic();
        DRX_REQUIRE(node, kDRXMemFullErr);
        platform::Value children;
        DRX_CHECK(node->getSubItemsArray(children));
        bool enabled = false;
        // One settable purpose is enough to enable the group, and the loop stops there. With
        // purposes 3, 7 and 9 of which only 7 can be set, it ends after the second child with the
        // group enabled. An empty group stays disabled.
        for (std::size_t index = 0; index < children.size() && !enabled; ++index) {
            CDRXV2PurposeGroupingInfoDic child(children.at(index));
            std::int64_t purposeID = 0;
            // A sub item that is no purpose fails the group, and with it the refresh.
            DRX_CHECK(child.getPurposeID(purposeID));
            enabled = range.isCanSet(purposeID);
        }
        item.setEnabled(enabled);
    });
}

OSStatus CDRXV2PurposeSettingPopupButton::updatePurposeGroupingMenuItemControlState(
    CDRXV2PurposeGroupingMenuItem& item, std::int64_t value, const CDRXV2DataRange&)
{
    return drxStatus([&] {
        // With no purpose set (a value no item carries, such as 0) no group holds the current purpose.
        CDRXV2PurposeSubMenuItem* current = nullptr;
        // The item found may sit in a sub menu, so it is traced up to its root item and compared
        // by address with the group being refreshed. Only the group that holds the current purpose
        // goes on to select itself; for the others this is a normal, successful end.
        if (!findPurposeSubMenuItemByPurposeID(value, current) || UDRXV2Menu::getRootMenuItem(current) != &item)
            return;
        auto* popup = getPopupButton();
        DRX_REQUIRE(popup, kDRXMemFullErr);
        if (auto index = popup->menu()->indexOfItem(item))
            popup->selectItemAt(*index);
    });
}

OSStatus CDRXV2PurposeSettingPopupButton::updatePurposeSubMenuItemState(
    CDRXV2PurposeSubMenuItem& item, std::int64_t value, const CDRXV2DataRange& range)
{
    return drxStatus([&] {
        auto* node = item.getPurposeGroupingInfoDic();
        DRX_REQUIRE(node, kDRXMemFullErr);
        std::int64_t purposeID = 0;
        DRX_CHECK(node->getPurposeID(purposeID));
        // Enabling and ticking are independent. If the current purpose is no longer in the
        // settable range, its item is disabled but keeps its tick.
        item.setEnabled(range.isCanSet(purposeID));
        item.setState(purposeID == value ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    });
}

// Sets what the closed popup displays for the given value. The title is written after the
// selection on both paths, so a title that comes with the selected item does not win.
OSStatus CDRXV2PurposeSettingPopupButton::updateCellMenuItem(std::int64_t value)
{
    return drxStatus([&] {
        auto* popup = getPopupButton();
        DRX_REQUIRE(popup, kDRXMemFullErr);
        CDRXV2PurposeSubMenuItem* current = nullptr;
        if (!findPurposeSubMenuItemByPurposeID(value, current)) {
            // No purpose is set: the face shows none rather than the purpose chosen before.
            popup->selectItemAt(std::nullopt);
            popup->setTitle("");
            return;
        }
        // A purpose that is not in the popup's own top menu has no index there. The selection is
        // then left alone, so a group's item chosen during the item refresh stays selected.
        if (auto index = popup->menu()->indexOfItem(*current))
            popup->selectItemAt(*index);
        // The face names the purpose, also when its group's item is the one selected.
        popup->setTitle(current->title());
    });
}

// The click's sender decides the path. A null sender or an item that is neither group nor purpose
// fails both casts and ends in kDRXParamErr.
OSStatus CDRXV2PurposeSettingPopupButton::onClicked()
{
    return drxStatus([&] {
        auto* event = getControlEventInfo();
        DRX_REQUIRE(event, kDRXMemFullErr);
        platform::ui::MenuItem* clicked = nullptr;
        DRX_CHECK(event->getControlClickSenderAsNSMenuItem(clicked));
        if (auto* group = dynamic_cast<CDRXV2PurposeGroupingMenuItem*>(clicked)) {
            DRX_CHECK(onPurposeGroupingMenuItemClicked(*group));
            return;
        }
        auto* purpose = dynamic_cast<CDRXV2PurposeSubMenuItem*>(clicked);
        DRX_REQUIRE(purpose, kDRXParamErr);
        DRX_CHECK(onPurposeSubMenuItemClicked(*purpose));
    });
}

// A group has no purpose ID, so no setting is changed here; the click only leads to a refresh.
OSStatus CDRXV2PurposeSettingPopupButton::onPurposeGroupingMenuItemClicked(CDRXV2PurposeGroupingMenuItem&)
{
    return refreshAfterGroupItemClick();
}

OSStatus CDRXV2PurposeSettingPopupButton::onPurposeSubMenuItemClicked(CDRXV2PurposeSubMenuItem& item)
{
    return drxStatus([&] {
        auto* node = item.getPurposeGroupingInfoDic();
        DRX_REQUIRE(node, kDRXMemFullErr);
        std::int64_t purposeID = 0;
        // The ID comes from the same node that updatePurposeSubMenuItemState compares with the
        // current value, so the purpose chosen here is the one ticked at the next refresh.
        DRX_CHECK(node->getPurposeID(purposeID));
        DRX_CHECK(changeToChosenValue(purposeID));
    });
}

// Summary picture and text.

OSStatus CDRXV2PurposeSettingSummaryImageView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        std::string fileName;
        DRX_CHECK(getImageFileName(fileName));
        // An empty name is a valid answer meaning no picture. The old image is removed, since
        // otherwise it would stay beside a setting it does not belong to.
        if (fileName.empty()) {
            DRX_CHECK(setImage(nullptr));
            return;
        }
        DRX_CHECK(setImageByFileNameWithSystemBundle(fileName));
    });
}

OSStatus CDRXV2PurposeSettingSummaryTextField::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::onCreateFinish(record));
        getControlDataIDInfo()->setDataIDInfoDataID(drxDataID("PurpSumm"));
        showAndEnableForEveryRange(*this);
    });
}

OSStatus CDRXV2PurposeSettingSummaryTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        // The base update runs first so that the caption written afterwards is the one that stays.
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        showCurrentCaption(*this, drxDataID("PurpSumm"));
    });
}

// Tab views.

bool CDRXV2PurposeSettingTabView::isMyClassView(const platform::ui::View* view)
{
    // The class recognises its view by the first tab item alone, and either identifier will do.
    // Renaming or reordering the tabs in the layout therefore breaks the match; the other tab
    // views here work the same way.
    return drxIsTabViewWithFirstItem(view, { "Mode.1", "Mode.3" });
}

namespace {

// The pane takes the height its controller gives it for the page shown.
OSStatus fitPaneToShownPage(const CDRXV2Control& control)
{
    // A control without a container, controller or pane has nothing to resize, and that counts as
    // success so the caller's update does not fail.
    auto* container = control.getControlContainer();
    auto* controller = container ? container->getPDEViewController() : nullptr;
    auto* pane = controller ? controller->getPDEView() : nullptr;
    return pane ? pane->resizeToFrame() : kDRXNoErr;
}

} // namespace

// Shows the first page whose listed value equals the current value of the setting the page names.
// If the setting is 3, the page listing 3 is unhidden and selected, and the base update is
// skipped. The base class decides only when no page matches. The pane is fitted last on both paths
// because its height depends on the selected page.
OSStatus CDRXV2PurposeSettingTabView::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        for (const auto& item : getTabViewItems()) {
            std::int64_t listed = 0;
            DataID dataID = 0;
            DRX_CHECK(getDataValueByTabViewItem(item.get(), 1, listed));
            DRX_CHECK(getDataIDByTabViewItem(item.get(), dataID));
            std::int64_t current = 0;
            // A setting that cannot be read only rules out this page. An item whose identifier
            // yields no value or data ID fails the whole update in the checks above.
            if (data->getDataByDataID(dataID, current) != kDRXNoErr || current != listed)
                continue;
            DRX_CHECK(setHidden(false));
            DRX_CHECK(selectTabViewItemIfNotSelected(item.get()));
            DRX_CHECK(fitPaneToShownPage(*this));
            return;
        }
        DRX_CHECK(CDRXV2TabView::updateControlData(info));
        DRX_CHECK(fitPaneToShownPage(*this));
    });
}

bool CDRXV2LFPSimpleSettingTabView::isMyClassView(const platform::ui::View* view)
{
    return drxIsTabViewWithFirstItem(view, { "SMPL.1", "SMPL.0" });
}

bool CDRXV2LFPPurposeSettingColorTabView::isMyClassView(const platform::ui::View* view)
{
    return drxIsTabViewWithFirstItem(view, { "INK.PU", "INK.ST" });
}

OSStatus CDRXV2LFPPurposeSettingColorTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        // An unreadable purpose keeps the page shown.
        const auto purpose = currentValue(*this, kManu);
        // Only purpose 0 leads to INK.PU; every other value leads to INK.ST.
        DRX_CHECK(selectTabViewItemWithIdentifier(purpose != 0 ? "INK.ST" : "INK.PU"));
    });
}

bool CDRXV2LFPPurposeSettingColorControlTabView::isMyClassView(const platform::ui::View* view)
{
    return drxIsTabViewWithFirstItem(view, { "CCor.PU", "CCor.ST" });
}

OSStatus CDRXV2LFPPurposeSettingColorControlTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        const auto purpose = currentValue(*this, kManu);
        platform::Ref<CDRXV2DataRange> modes;
        DRX_CHECK(data->getDataRangeByDataID(kCMat, modes));
        DRX_REQUIRE(modes, kDRXMemFullErr);
        // The CCor.PU page needs both purpose 0 and a real choice of modes. Purpose 0 with two
        // modes selects it; purpose 0 with one mode, or purpose 4 with three, selects CCor.ST.
        const bool choice = purpose == 0 && modes->getAvailableRangeCount() >= 2;
        DRX_CHECK(selectTabViewItemWithIdentifier(choice ? "CCor.PU" : "CCor.ST"));
    });
}

// The colour-control caption.

OSStatus CDRXV2LFPPurposeSettingColorControlStaticTextField::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::onCreateFinish(record));
        // No data ID is bound here, unlike in the summary text field, because the setting that
        // supplies the caption can change with each update.
        showAndEnableForEveryRange(*this);
    });
}

// Picks the setting whose current value becomes the caption. Mode 0 gives CCor for every ink,
// while mode 3 does so only for inks 0 and 5. So ink 5 with mode 3 gives CCor, but ink 1 with mode
// 3 gives CMat.
DataID CDRXV2LFPPurposeSettingColorControlStaticTextField::captionDataID(std::int64_t ink, std::int64_t colorMode)
{
    const bool grey = ink == 0 || ink == 5;
    const bool correction = grey ? colorMode == 0 || colorMode == 3 : colorMode == 0;
    return correction ? drxDataID("CCor") : kCMat;
}

OSStatus CDRXV2LFPPurposeSettingColorControlStaticTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        const auto colorMode = currentValue(*this, kCMat);
        const auto ink = currentValue(*this, drxDataID("Ink_"));
        // The ink goes first and the mode second. Both have the same integer type, so the compiler
        // would not notice a swap.
        showCurrentCaption(*this, captionDataID(ink, colorMode));
    });
}
