/*
 * Offers the output size setting as a popup menu, writes the user's choice back to the pane's
 * data, and switches a tab view to match the setting. The menu class fills itself from the values
 * the data manager reports as available, placing some at the top level and others in sub menus.
 * Each item's tag holds its setting value, so clicks and updates translate between items and data
 * through the tag alone. The popup button asks the UI manager to fill its menu once the control is
 * made. Later updates only enable, mark and select the items that are already there.
 */
#include <calderin/CDRXV2OutputSizeSettingPopupButton.h>

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2UIManager.h>
#include <calderin/UDRXV2Menu.h>

#include <platform/ui/PopUpButton.h>
#include <platform/ui/TabView.h>

namespace {

const DataID kOutputSize = drxDataID("OutSizSt");
constexpr std::int32_t kOutputSizeMenuKind = 9;

} // namespace

// A lookup that succeeds but leaves outRange null is turned into an error as well, so callers may
// dereference the range after a successful return without testing it again.
OSStatus CDRXV2OutputSizeSettingMenu::getAllDataRangeByDataID(DataID dataID, platform::Ref<CDRXV2DataRange>& outRange) const
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        DRX_CHECK(data->getAllDataRangeByDataID(dataID, outRange));
        DRX_REQUIRE(outRange, kDRXMemFullErr);
    });
}

OSStatus CDRXV2OutputSizeSettingMenu::getLocalizeStringByDataID(DataID dataID, std::int64_t value, std::string& outString) const
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        auto* localize = data ? data->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        DRX_CHECK(localize->getLocalizeStringByDataID(dataID, value, &outString, nullptr));
    });
}

// Rebuilds the top level from the range's available values, in the range's own order. A failed
// check part way returns its error and leaves the items added so far in the menu.
OSStatus CDRXV2OutputSizeSettingMenu::buildOutputSizeSettingMenu()
{
    return drxStatus([&] {
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getAllDataRangeByDataID(kOutputSize, range));
        // This test comes before the old items are removed, so a disabled setting returns
        // kDRXParamErr and leaves the existing menu as it was.
        DRX_REQUIRE(!range->isDisable(), kDRXParamErr);
        DRX_CHECK(removeAllMenuItems());
        using Builder = OSStatus (CDRXV2OutputSizeSettingMenu::*)(CDRXV2Menu&, const std::string&);
        // The setting value itself is the index into this table, so the order of the entries has
        // to match the numeric values from kSameSize to kBanner. A new value needs its entry at
        // the matching position and the bounds test in the loop below widened.
        static constexpr Builder builders[] = {
            &CDRXV2OutputSizeSettingMenu::createOutputSettingForSameMenuItem,
            &CDRXV2OutputSizeSettingMenu::createOutputSettingForFitToRollMenuItem,
            &CDRXV2OutputSizeSettingMenu::createOutputSettingForFitToOutputSizeMenuItem,
            &CDRXV2OutputSizeSettingMenu::createOutputSettingForSpecifySizeMenuItem,
            &CDRXV2OutputSizeSettingMenu::createOutputSettingForJustSizeMenuItem,
            &CDRXV2OutputSizeSettingMenu::createOutputSettingForBannerMenuItem,
        };
        for (std::uint32_t index = 0; index < range->getAvailableRangeCount(); ++index) {
            const auto value = range->getDataOfIndex(index);
            std::string title;
            DRX_CHECK(getLocalizeStringByDataID(kOutputSize, value, title));
            // The same range also carries the values meant for sub menus. A value such as 12 fails
            // this test and is passed over here; createSubMenu picks it up later for the
            // kFitToRoll item. Its title has been looked up by then, so a missing string for it
            // still ends the build.
            if (value >= kSameSize && value <= kBanner)
                DRX_CHECK((this->*builders[value])(*this, title));
        }
    });
}

OSStatus CDRXV2OutputSizeSettingMenu::createOutputSettingForSameMenuItem(CDRXV2Menu& menu, const std::string& title)
{
    return menu.addMenuItem(title, kSameSize);
}

OSStatus CDRXV2OutputSizeSettingMenu::createOutputSettingForFitToRollMenuItem(CDRXV2Menu& menu, const std::string& title)
{
    return drxStatus([&] {
        // The parent item has to be in the menu before createSubMenu runs, because that method
        // finds it by its tag.
        DRX_CHECK(menu.addMenuItem(title, kFitToRoll));
        DRX_CHECK(createSubMenu(menu, kFitToRoll, 10, 19));
    });
}

OSStatus CDRXV2OutputSizeSettingMenu::createOutputSettingForFitToOutputSizeMenuItem(
    CDRXV2Menu& menu, const std::string& title)
{
    return menu.addMenuItem(title, kFitToOutputSize);
}

OSStatus CDRXV2OutputSizeSettingMenu::createOutputSettingForSpecifySizeMenuItem(CDRXV2Menu& menu, const std::string& title)
{
    return menu.addMenuItem(title, kSpecifySize);
}

OSStatus CDRXV2OutputSizeSettingMenu::createOutputSettingForJustSizeMenuItem(CDRXV2Menu& menu, const std::string& title)
{
    return drxStatus([&] {
        DRX_CHECK(menu.addMenuItem(title, kJustSize));
        // Available values from 40 to 49 become the choices below this item, which makes kJustSize
        // itself a heading and not a choice.
        DRX_CHECK(createSubMenu(menu, kJustSize, 40, 49));
    });
}

OSStatus CDRXV2OutputSizeSettingMenu::createOutputSettingForBannerMenuItem(CDRXV2Menu& menu, const std::string& title)
{
    return menu.addMenuItem(title, kBanner);
}

// Collects the available values from first to last, both ends included, into a new menu and hangs
// it under the item tagged parentTag. With 10 and 19, the values 10 and 19 are taken while 9 and
// 20 are not. If no value matches, an empty sub menu is still attached, and onClicked then treats
// the parent as a heading.
OSStatus CDRXV2OutputSizeSettingMenu::createSubMenu(
    CDRXV2Menu& menu, std::int64_t parentTag, std::int64_t first, std::int64_t last)
{
    return drxStatus([&] {
        auto subMenu = platform::makeRef<CDRXV2ControlMenu>();
        DRX_REQUIRE(subMenu, kDRXMemFullErr);
        DRX_CHECK(subMenu->onInitializeWithNoMenu(getControl()));
        DRX_CHECK(subMenu->createMenu());
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getAllDataRangeByDataID(kOutputSize, range));
        DRX_REQUIRE(!range->isDisable(), kDRXParamErr);
        for (std::uint32_t index = 0; index < range->getAvailableRangeCount(); ++index) {
            const auto value = range->getDataOfIndex(index);
            if (value < first || value > last)
                continue;
            std::string title;
            DRX_CHECK(getLocalizeStringByDataID(kOutputSize, value, title));
            DRX_CHECK(subMenu->addMenuItem(title, value));
        }
        // The parent is looked up only once the sub menu is complete, so a failure before this
        // point leaves the parent item without a sub menu.
        auto* parent = menu.getMenuItemWithTagID(parentTag);
        DRX_REQUIRE(parent, kDRXParamErr);
        // The native sub menu belongs to its parent item from now on; the wrapper goes with this build.
        parent->setSubmenu(subMenu->detach());
    });
}

OSStatus CDRXV2OutputSizeSettingPopupButton::createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu)
{
    outMenu = platform::makeRef<CDRXV2OutputSizeSettingMenu>();
    return outMenu ? kDRXNoErr : kDRXMemFullErr;
}

OSStatus CDRXV2OutputSizeSettingPopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2DialogOpenPopupButton::onCreateFinish(record));
        // A setting without values builds no menu: the popup stays without choices and the pane is made
        // all the same, with every other control.
        updateOutputSizeSettingMenu();
        // Only the filling may fail without consequence. A menu object that is missing or invalid
        // still makes the creation fail, since the calls below need it.
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        DRX_CHECK(menu->setMenuDelegateToControl());
        // This follows the filling of the menu, when the items that are to report to this control
        // exist.
        DRX_CHECK(menu->setMenuItemActionAndTargetToControl());
        if (auto* info = getControlDataIDInfo())
            info->setDataIDInfoControlState(kDRXControlStateTypeOne, kOneValueControlState);
    });
}

// Hands the control's menu to the UI manager under this popup's menu kind. The status goes back to
// the caller, and onCreateFinish deliberately ignores it.
OSStatus CDRXV2OutputSizeSettingPopupButton::updateOutputSizeSettingMenu()
{
    return drxStatus([&] {
        auto* system = getPDESystem();
        auto* manager = system ? system->getNSUIManager() : nullptr;
        DRX_REQUIRE(manager, kDRXMemFullErr);
        DRX_CHECK(manager->buildUIMenu(kOutputSizeMenuKind, getControlMenu()));
    });
}

// Handles a click in three steps: a parent item only refreshes the display, another value is
// written, and kSpecifySize also opens the modal dialog. The old value is read before anything is
// written, because a cancelled dialog has to put it back.
OSStatus CDRXV2OutputSizeSettingPopupButton::onClicked()
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        auto* event = getControlEventInfo();
        DRX_REQUIRE(data && event, kDRXMemFullErr);
        std::int64_t previous = 0;
        DRX_CHECK(data->getDataByDataID(kOutputSize, previous));
        platform::ui::MenuItem* item = nullptr;
        DRX_CHECK(event->getControlClickSenderAsNSMenuItem(item));
        DRX_REQUIRE(item, kDRXParamErr);
        const auto choice = drxMenuItemTag(item->tag());
        if (item->submenu()) {
            // The parent of a sub menu is no choice: the popup shows the current one again.
            auto* container = getControlContainer();
            auto* controller = container ? container->getPDEViewController() : nullptr;
            auto* view = controller ? controller->getPDEView() : nullptr;
            DRX_REQUIRE(view, kDRXMemFullErr);
            DRX_CHECK(view->updateControlsData(kDRXUpdateReasonShowAgain));
            return;
        }
        // Sends one value through onCallChangeData and records the setting as changed only after
        // that succeeds. A missing applet data manager skips the record but not the change.
        const auto write = [&](std::int64_t value) {
            auto dataArray = platform::makeRef<CDRXV2DataArray>();
            DRX_REQUIRE(dataArray && dataArray->isValid(), kDRXMemFullErr);
            DRX_CHECK(dataArray->addData(kOutputSize, value));
            DRX_CHECK(onCallChangeData(*dataArray));
            if (auto* usage = getAppletDataManager())
                usage->addChangeSettingData(kOutputSize);
        };
        // Picking the value that is already set writes nothing and records no change.
        if (choice != previous)
            write(choice);
        // The dialog opens even when kSpecifySize was already the current value, so the user can
        // pick the item again to reach the size entry.
        if (choice != CDRXV2OutputSizeSettingMenu::kSpecifySize)
            return;
        DRX_CHECK(showModalDialog());
        auto* dialog = getDialogView();
        auto* controller = dialog ? dialog->getPDEDialogViewController() : nullptr;
        // Cancelling undoes only what this click changed. Going from 0 to kSpecifySize and
        // cancelling writes 0 back; picking kSpecifySize again and cancelling writes nothing, as
        // the setting never moved.
        if (controller && controller->isCanceled() && previous != choice)
            write(previous);
    });
}

// Brings the items into line with the value and its range, sets the control's state from the
// number of available values, and selects the item to show last. The final selection therefore has
// the last word on what the closed popup displays.
OSStatus CDRXV2OutputSizeSettingPopupButton::updateControlData(SNSUpdateControlInfo& info)
{
    return updateControlDataWith(info, [this](std::int64_t value, const CDRXV2DataRange& range) {
        return drxStatus([&] {
            auto* menu = getControlMenu();
            DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
            DRX_CHECK(updateMenuState(*menu->getMenu(), value, range));
            DRX_CHECK(getControlDataIDInfo()->setControlState(
                CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range.getAvailableRangeCount())));
            DRX_CHECK(updateCellMenuItem(value));
        });
    });
}

// Enables the item if the range accepts its tag, and marks it if its tag is the current value. If
// the current value's item is this one or lies below it, this item is also selected in the popup.
OSStatus CDRXV2OutputSizeSettingPopupButton::updateMenuItemCellState(
    platform::ui::Menu&, platform::ui::MenuItem& item, std::int64_t value, const CDRXV2DataRange& range)
{
    return drxStatus([&] {
        auto* popup = getPopupButton();
        DRX_REQUIRE(popup && popup->menu(), kDRXMemFullErr);
        item.setEnabled(range.isCanSet(drxMenuItemTag(item.tag())));
        // A current value without an item in the menu is an error, even when the item being
        // updated is a different one.
        auto* current = findMenuItem(*popup->menu(), value);
        DRX_REQUIRE(current, kDRXParamErr);
        if (UDRXV2Menu::getRootMenuItem(current) == &item)
            popup->selectItemAt(popup->menu()->indexOfItem(item));
        // The mark is set after the selection because selecting marks the item too. With value 12,
        // the kFitToRoll item is selected as the root, but its own tag is not 12, so its mark is
        // taken off again here.
        item.setState(drxMenuItemTag(item.tag()) == value ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    });
}

// The closed popup can show only top-level items, so a value inside a sub menu is represented by
// its root item. For value 12 the popup shows the kFitToRoll item, while the mark stays on item
// 12.
OSStatus CDRXV2OutputSizeSettingPopupButton::updateCellMenuItem(std::int64_t value)
{
    return drxStatus([&] {
        auto* popup = getPopupButton();
        DRX_REQUIRE(popup && popup->menu(), kDRXMemFullErr);
        auto* item = findMenuItem(*popup->menu(), value);
        DRX_REQUIRE(item, kDRXParamErr);
        auto* root = UDRXV2Menu::getRootMenuItem(item);
        DRX_REQUIRE(root, kDRXParamErr);
        popup->selectItemAt(popup->menu()->indexOfItem(*root));
        // Selecting marks the item; the mark belongs to the current value's own item only.
        root->setState(root == item ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    });
}

// Recognizes the tab view by the identifier of its first tab alone. Both identifiers are accepted,
// so the two tabs may come in either order; another kind of view or a tab view without tabs gives
// false.
bool CDRXV2OutputSizeSwitchTabView::isMyClassView(const platform::ui::View* view)
{
    auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    if (!tabView || tabView->numberOfItems() == 0)
        return false;
    const auto& identifier = tabView->itemAt(0)->identifier();
    return identifier == "EXPA.PU" || identifier == "EXPA.ST";
}

OSStatus CDRXV2OutputSizeSwitchTabView::updateControlData(SNSUpdateControlInfo&)
{
    std::int64_t value = 0;
    auto* data = getPDEDataManager();
    // A setting that cannot be read counts as 0 and does not fail the update, so the tab view
    // still gets a definite tab.
    if (!data || data->getDataByDataID(kOutputSize, value) != kDRXNoErr)
        value = 0;
    return selectTabViewItemWithIdentifier(value == CDRXV2OutputSizeSettingMenu::kFitToOutputSize ? "EXPA.PU" : "EXPA.ST");
}
