/*
 * Popup buttons whose choices may sit in nested submenus, with item tags as the values. An update
 * walks the menu tree, enabling and marking each selectable item against the value and range of
 * its menu, then puts the current item's title on the button face. The second class ties each menu
 * to its own setting through a table built at creation, and that table must exist before updates
 * or clicks. A click there climbs from the chosen item to the root and writes the settings met on
 * the way as one change.
 */
#include <calderin/CDRXV2SubMenuPopupButton.h>

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/UDRXV2Menu.h>

#include <platform/ui/PopUpButton.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxMenuDepth = UDRXV2Menu::kMaxMenuDepth;

} // namespace

OSStatus CDRXV2SubMenuPopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PopupButton::onCreateFinish(record));
        if (auto* event = getControlEventInfo())
            event->setIsCheckLastControlValueAtClicked(false);
    });
}

std::int64_t CDRXV2SubMenuPopupButton::getControlValue() const
{
    auto* event = getControlEventInfo();
    platform::ui::MenuItem* item = nullptr;
    // During a click the sender is the chosen item, which may lie in a submenu, so its tag is
    // taken first. The base class's reading serves only when there is no such item.
    if (event && event->getControlClickSenderAsNSMenuItem(item) == kDRXNoErr)
        return item->tag();
    return CDRXV2PopupButton::getControlValue();
}

OSStatus CDRXV2SubMenuPopupButton::updateControlData(SNSUpdateControlInfo& info)
{
    return updateControlDataWith(info, [this](std::int64_t value, const CDRXV2DataRange& range) {
        return drxStatus([&] {
            auto* menu = getControlMenu();
            DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
            DRX_CHECK(updateMenuState(*menu->getMenu(), value, range));
            DRX_CHECK(getControlDataIDInfo()->setControlState(
                CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range.getAvailableRangeCount())));
            // Comes last because selecting a root item in the walk may change the face. A value
            // with no item in the tree fails here, after the items have already been updated.
            DRX_CHECK(updateCellMenuItem(value));
        });
    });
}

OSStatus CDRXV2SubMenuPopupButton::updateMenuState(
    platform::ui::Menu& root, std::int64_t value, const CDRXV2DataRange& range)
{
    return drxStatus([&] {
        auto* popup = getPopupButton();
        DRX_REQUIRE(popup, kDRXMemFullErr);
        // The value and range each menu's items are judged by, by the menu's depth in the tree.
        std::vector<std::pair<std::int64_t, platform::Ref<CDRXV2DataRange>>> judged;
        UDRXV2Menu::walkMenuTree(
            root,
            [&](platform::ui::Menu& menu, platform::ui::MenuItem*, int depth) {
                // Starts from the control's own value and a null range. A getMenuValues that
                // leaves them alone, as the one in this class does, makes the menu use the
                // control's value and range.
                std::pair<std::int64_t, platform::Ref<CDRXV2DataRange>> values { value, nullptr };
                DRX_CHECK(getMenuValues(menu, values.first, values.second));
                // Resizing also drops entries of deeper menus already left. On entering a second
                // submenu at depth 1 after one at depth 2, the list shrinks from three entries to
                // two and slot 1 is overwritten.
                judged.resize(std::size_t(depth) + 1);
                judged[std::size_t(depth)] = std::move(values);
                return true;
            },
            [&](platform::ui::Menu& menu, platform::ui::MenuItem& item, int depth) {
                if (!UDRXV2Menu::isSelectableItem(&item))
                    return true;
                const auto& [menuValue, menuRange] = judged[std::size_t(depth)];
                const CDRXV2DataRange& allowed = menuRange ? *menuRange : range;
                // Only items directly in the popup's own menu can be selected by index; a match
                // inside a submenu is shown by its mark and by the title set later.
                if (&menu == popup->menu().get() && item.tag() == menuValue)
                    if (auto index = menu.indexOfItem(item))
                        popup->selectItemAt(*index);
                item.setEnabled(allowed.isCanSet(item.tag()));
                DRX_CHECK(updateMenuItemCellState(menu, item, menuValue, allowed));
                return true;
            });
    });
}

OSStatus CDRXV2SubMenuPopupButton::getMenuValues(platform::ui::Menu&, std::int64_t&, platform::Ref<CDRXV2DataRange>&)
{
    return kDRXNoErr;
}

OSStatus CDRXV2SubMenuPopupButton::updateMenuItemCellState(
    platform::ui::Menu&, platform::ui::MenuItem& item, std::int64_t value, const CDRXV2DataRange&)
{
    item.setState(item.tag() == value ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    return kDRXNoErr;
}

// Returns the first non-separator item with the tag in walk order, or null. Items that open a
// submenu count too, and the menu keeps ownership of the result.
platform::ui::MenuItem* CDRXV2SubMenuPopupButton::findMenuItem(platform::ui::Menu& root, std::int64_t tag)
{
    platform::ui::MenuItem* found = nullptr;
    // A tree too deep to walk holds no item for the popup.
    drxCaught([&] {
        UDRXV2Menu::walkMenuTree(root, [&](platform::ui::Menu& menu, platform::ui::MenuItem*, int) {
            for (const auto& item : menu.items())
                if (!item->isSeparator() && item->tag() == tag) {
                    found = item.get();
                    // Returning false ends the whole walk, so a later item with the same tag can't
                    // replace this one.
                    return false;
                }
            return true;
        });
    });
    return found;
}

OSStatus CDRXV2SubMenuPopupButton::updateCellMenuItem(std::int64_t value)
{
    return drxStatus([&] {
        auto* popup = getPopupButton();
        DRX_REQUIRE(popup, kDRXMemFullErr);
        auto* item = findMenuItem(*popup->menu(), value);
        DRX_REQUIRE(item, kDRXParamErr);
        // The face shows the value's item wherever it sits in the tree.
        popup->setTitle(item->title());
    });
}

OSStatus CDRXV2SubMenuPopupButton::refreshAfterGroupItemClick()
{
    // Clicking one item can alter what other controls show, so the update goes to the whole view,
    // reached through the container and its controller.
    return drxStatus([&] {
        auto* container = getControlContainer();
        auto* controller = container ? container->getPDEViewController() : nullptr;
        auto* view = controller ? controller->getPDEView() : nullptr;
        DRX_REQUIRE(view, kDRXMemFullErr);
        DRX_CHECK(view->updateControlsData(kDRXUpdateReasonShowAgain));
    });
}

OSStatus CDRXV2SubMenuPopupButton::changeToChosenValue(std::int64_t value)
{
    return drxStatus([&] {
        // An unchanged value is not written again, but the setting is still recorded as used
        // below.
        if (value != getControlValue()) {
            auto values = platform::makeRef<CDRXV2DataArray>();
            DRX_REQUIRE(values && values->isValid(), kDRXMemFullErr);
            DRX_CHECK(values->addDataToTop(getDataID(), value));
            DRX_CHECK(onCallChangeData(*values));
        }
        if (auto* usage = getAppletDataManager())
            usage->addChangeSettingData(getDataID());
    });
}

OSStatus CDRXV2DataIDRelatedSubMenuPopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2SubMenuPopupButton::onCreateFinish(record));
        // The table has to be filled before localization, since getLocalizeDataIDOfMenu reads each
        // menu's setting from it.
        DRX_CHECK(setupDataIDRelatedSubMenuInfo());
        DRX_CHECK(setupLocalizeControl());
    });
}

DataID CDRXV2DataIDRelatedSubMenuPopupButton::getLocalizeDataIDOfMenu(const platform::ui::Menu& menu) const
{
    auto* info = getDataIDRelatedSubMenuInfoDic(&menu);
    // Zero means that the menu has no setting, either because it is not in the table or because
    // its entry carries none.
    return info && info->mDataID ? *info->mDataID : 0;
}

OSStatus CDRXV2DataIDRelatedSubMenuPopupButton::setupDataIDRelatedSubMenuInfo()
{
    return drxStatus([&] {
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        // The keys are menu addresses, so entries from an earlier tree would be stale. Setup must
        // run again whenever the menus are replaced.
        mDataIDRelatedSubMenuInfoListDicP.clear();
        UDRXV2Menu::walkMenuTree(*menu->getMenu(), [&](platform::ui::Menu& each, platform::ui::MenuItem* parentItem, int) {
            if (auto info = onSetupDataIDRelatedSubMenuInfo(each, parentItem))
                mDataIDRelatedSubMenuInfoListDicP.insert_or_assign(&each, std::move(*info));
            return true;
        });
    });
}

std::optional<CDRXV2DataIDRelatedSubMenuInfoDic> CDRXV2DataIDRelatedSubMenuPopupButton::onSetupDataIDRelatedSubMenuInfo(
    platform::ui::Menu&, platform::ui::MenuItem* parentItem)
{
    // Only the root menu, which has no parent item, gets an entry here, and only if the control
    // has a setting. Submenus without entries make getMenuValues fail, so a tree with submenus
    // needs a version of this method that supplies them.
    if (parentItem || getDataID() == 0)
        return std::nullopt;
    return CDRXV2DataIDRelatedSubMenuInfoDic { getDataID(), {} };
}

const CDRXV2DataIDRelatedSubMenuInfoDic* CDRXV2DataIDRelatedSubMenuPopupButton::getDataIDRelatedSubMenuInfoDic(
    const platform::ui::Menu* menu) const
{
    auto found = mDataIDRelatedSubMenuInfoListDicP.find(menu);
    return found == mDataIDRelatedSubMenuInfoListDicP.end() ? nullptr : &found->second;
}

OSStatus CDRXV2DataIDRelatedSubMenuPopupButton::getMenuValues(
    platform::ui::Menu& menu, std::int64_t& value, platform::Ref<CDRXV2DataRange>& range)
{
    return drxStatus([&] {
        // Each menu shows its own setting.
        auto* info = getDataIDRelatedSubMenuInfoDic(&menu);
        // Every menu in the walk must have an entry with a setting; one without stops the update
        // instead of borrowing the control's value.
        DRX_REQUIRE(info && info->mDataID, kDRXMemFullErr);
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        DRX_CHECK(dataManager->getDataByDataID(*info->mDataID, value));
        DRX_CHECK(dataManager->getDataRangeByDataID(*info->mDataID, range));
        DRX_REQUIRE(range, kDRXMemFullErr);
    });
}

OSStatus CDRXV2DataIDRelatedSubMenuPopupButton::updateMenuItemCellState(
    platform::ui::Menu& menu, platform::ui::MenuItem& item, std::int64_t value, const CDRXV2DataRange&)
{
    if (!getDataIDRelatedSubMenuInfoDic(&menu))
        return kDRXParamErr;
    // A matching tag is not enough: the items leading to this menu must be on as well. With value
    // 3, an item tagged 3 under a parent that is off stays off. Parent states are read as they
    // stand, so parents must be marked before the items below them.
    const bool on = item.tag() == value && isAllSuperMenuCellStateSpecificState(item, platform::ui::ControlState::On);
    item.setState(on ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    return kDRXNoErr;
}

bool CDRXV2DataIDRelatedSubMenuPopupButton::isAllSuperMenuCellStateSpecificState(
    const platform::ui::MenuItem& item, platform::ui::ControlState state) const
{
    const platform::ui::MenuItem* current = &item;
    // The bound ends the climb even if the parent links form a loop; running out of levels counts
    // as no match.
    for (int depth = 0; depth < kMaxMenuDepth; ++depth) {
        auto* info = getDataIDRelatedSubMenuInfoDic(current->menu());
        if (!info)
            return false;
        auto parent = info->mParentMenuItem.lock();
        // No parent means the root was reached with every item above in the wanted state. An item
        // in the root menu therefore passes at once.
        if (!parent)
            return true;
        if (parent->state() != state)
            return false;
        current = parent.get();
    }
    return false;
}

OSStatus CDRXV2DataIDRelatedSubMenuPopupButton::onClicked()
{
    return drxStatus([&] {
        auto* event = getControlEventInfo();
        DRX_REQUIRE(event, kDRXMemFullErr);
        platform::ui::MenuItem* item = nullptr;
        DRX_CHECK(event->getControlClickSenderAsNSMenuItem(item));
        auto dataArray = platform::makeRef<CDRXV2DataArray>();
        DRX_REQUIRE(dataArray && dataArray->isValid(), kDRXMemFullErr);
        // An item that opens a submenu is not a choice itself, so the array stays empty and no
        // setting is recorded as used.
        if (!item->submenu())
            DRX_CHECK(createDataArrayWithMenuItem(*item, *dataArray));
        DRX_CHECK(onCallChangeData(*dataArray));
        // Recorded only after the change has gone through, once for each setting that was written.
        if (auto* usage = getAppletDataManager())
            for (const auto& data : dataArray->getDataArray())
                usage->addChangeSettingData(data->getDataID());
    });
}

OSStatus CDRXV2DataIDRelatedSubMenuPopupButton::createDataArrayWithMenuItem(
    platform::ui::MenuItem& item, CDRXV2DataArray& dataArray) const
{
    return drxStatus([&] {
        // The path from the chosen item up to the root, each item's setting and value.
        std::vector<std::pair<DataID, std::int64_t>> path;
        const platform::ui::MenuItem* current = &item;
        for (int depth = 0; current; ++depth) {
            // Stops a climb that is too deep or circular with an error, so no partial path is
            // written.
            DRX_REQUIRE(depth < kMaxMenuDepth, kDRXParamErr);
            auto* info = getDataIDRelatedSubMenuInfoDic(current->menu());
            DRX_REQUIRE(info && info->mDataID, kDRXMemFullErr);
            // An item tagged with the invalid value adds nothing, but the climb goes on through
            // its parent.
            if (current->tag() != kDRXInvalidDataValue)
                path.emplace_back(*info->mDataID, current->tag());
            auto parent = info->mParentMenuItem.lock();
            current = parent.get();
        }
        // Written root first; a setting met twice on the path is written once, in the place nearest the
        // root, with the value nearest the chosen item.
        for (auto entry = path.rbegin(); entry != path.rend(); ++entry) {
            if (dataArray.isExistData(entry->first))
                continue;
            // The path starts at the chosen item, so a forward search finds the value nearest to
            // it. For a path of (A,5), (B,2), (A,1), the reverse loop meets A first and writes
            // A=5, then B=2, and skips the last A.
            auto nearest = std::find_if(path.begin(), path.end(), [&](const auto& pair) { return pair.first == entry->first; });
            DRX_CHECK(dataArray.addData(nearest->first, nearest->second));
        }
    });
}
