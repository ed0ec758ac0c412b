/*
 * Runs the media popup, the captions that replace popups when paper settings are automatic, the
 * automatic paper setting box and the tab views that switch between popup and caption. Refreshes
 * read the settings and the printer status and bring menu ticks, titles and enabled states into
 * line with them. Media clicks go the other way, gathering related values into one array for a
 * single change. The box keeps the user's choice apart from the value it is forced to show, and
 * the tab views read the stored setting that results.
 */
#include <calderin/CDRXV2LFPV2_MediaControls.h>

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2ControlEventInfo.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2MediaGroupingMenu.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2Formatter.h>
#include <calderin/UDRXV2Math.h>

#include <platform/ui/Button.h>
#include <platform/ui/Menu.h>
#include <platform/ui/PopUpButton.h>

namespace {

constexpr DataID kIsMedAut = drxDataID("IsMedAut");
constexpr DataID kUserMedi = drxDataID("UserMedi");
constexpr DataID kMedi = drxDataID("Medi");
constexpr DataID kFdSo = drxDataID("FdSo");
constexpr DataID kAutPprSt = drxDataID("AutPprSt");
// Splits a user medium's full identifier into parts. Calling this constant K, identifier K + 5 is
// stored whole under UserMedi, while the remainder 5 goes into the ordinary media setting.
constexpr std::int64_t kUserMedia = CDRXV2MediaGroupingInfoDic::kUserDefinedMediaValue;
// Bit 0 of the paper path attribute; the sheet size caption asks the printer status for a size
// only when it is set.
constexpr std::uint16_t kSheetPathFlag = 0x0001;

// The media value with a user medium's full identifier in its place.
std::int64_t withUserMedia(CDRXV2PDEDataManager& data, std::int64_t value)
{
    std::int64_t user = 0;
    // A failed read or a number below the threshold means no user medium is chosen, and the plain
    // value stands.
    if (data.getDataByDataID(kUserMedi, user) == kDRXNoErr && user >= kUserMedia)
        return user;
    return value;
}

// Failure does not come back as an identifier but leaves through the checks, so call this only
// inside a drxStatus block, as both callers do.
std::int64_t mediaIDOf(const CDRXV2MediaGroupingNodeMenuItem& item)
{
    auto* node = item.getMediaGroupingInfoDic();
    DRX_REQUIRE(node, kDRXParamErr);
    std::int64_t id = 0;
    DRX_CHECK(node->getMediaID(id));
    return id;
}

// Gives null when there is no data manager or the status manager is of another type. The captions
// treat that as an error, the automatic box as a reason to switch itself off.
CDRXV2LFPPaperSettingInfoPrinterStatusDataManager* lfpStatusOrNone(const CDRXV2Control& control)
{
    auto* data = control.getPDEDataManager();
    return data ? dynamic_cast<CDRXV2LFPPaperSettingInfoPrinterStatusDataManager*>(data->getPrinterStatusDataManager())
                : nullptr;
}

std::string unitTitle(CDRXV2LocalizeManager& localize, std::string_view unit)
{
    std::string title;
    // If the unit has no localized title, its key is shown instead, so the size still carries a
    // unit.
    if (localize.getLocalizeStringWithType(1, unit, title) != kDRXNoErr)
        title = unit;
    return title;
}

} // namespace

// Gives the states for several, one and zero available values the same show and enable flags, so
// the control does not change with the size of its range.
OSStatus drxShowAndEnableInEveryState(CDRXV2Control& control)
{
    auto* info = control.getControlDataIDInfo();
    if (!info)
        return kDRXMemFullErr;
    for (auto type : { kDRXControlStateTypeOverOne, kDRXControlStateTypeOne, kDRXControlStateTypeZero })
        info->setDataIDInfoControlState(type, kDRXControlStateShow | kDRXControlStateEnable);
    return kDRXNoErr;
}

// The media popup.

bool CDRXV2LFPV2_MediaGroupingPopupButton::isSupportMediaAuto() const
{
    auto* data = getPDEDataManager();
    return data && data->hasPPDOption(kIsMedAut);
}

bool CDRXV2LFPV2_MediaGroupingPopupButton::isSelectMediaAuto() const
{
    std::int64_t value = 0;
    // The support test comes first because it also establishes that the data manager exists, which
    // the read after it relies on.
    return isSupportMediaAuto() && getPDEDataManager()->getDataByDataID(kIsMedAut, value) == kDRXNoErr && value == 1;
}

// Returns the full identifier for a user medium, so that the result can be compared with what
// mediaIDOf gives for a menu item.
std::int64_t CDRXV2LFPV2_MediaGroupingPopupButton::getControlValue() const
{
    auto* data = getPDEDataManager();
    std::int64_t value = 0;
    if (!data || data->getDataByDataID(data->mediaDataID(), value) != kDRXNoErr)
        return kDRXInvalidDataValue;
    return withUserMedia(*data, value);
}

OSStatus CDRXV2LFPV2_MediaGroupingPopupButton::updateUserDefinedMediaGroup()
{
    return drxStatus([&] {
        auto* menu = dynamic_cast<CDRXV2MediaGroupingMenu*>(getControlMenu());
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        // The old user group is taken out first, both so that it is not doubled and so that the
        // count below covers only the other items.
        if (auto index = menu->getMenu()->indexOfItemWithTag(kUserMedia))
            DRX_CHECK(menu->removeMenuItemAt(*index));
        platform::Ref<CDRXV2MediaGroupingInfoDic> root;
        DRX_CHECK(menu->getMediaGroupingInfoDic(root));
        platform::Value entries;
        DRX_CHECK(root->getSubItemsArray(entries));
        platform::Value userGroup;
        DRX_CHECK(root->getUserDefinedItemInfoDictionary(userGroup));
        // With the user group gone, a count equal to the tree's entries means nothing is missing.
        // For example, 4 items left against 5 entries means the group has to be rebuilt, while 4
        // against 4 ends here.
        if (menu->getMenuItemCount() == entries.size() || !userGroup.isDictionary())
            return;
        // The user's media change while the dialog is open: their group is built anew from the tree.
        DRX_CHECK(menu->createMediaGroupingMenuItems(*menu, platform::Value::array({ userGroup })));
        // The new items have to exist before the delegate, action and target are set, so these
        // calls follow the creation.
        DRX_CHECK(menu->setMenuDelegateToControl());
        DRX_CHECK(menu->setMenuItemActionAndTargetToControl());
    });
}

OSStatus CDRXV2LFPV2_MediaGroupingPopupButton::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        if (getDataID() == 0) {
            DRX_CHECK(CDRXV2Control::updateControlData(info));
            return;
        }
        // The user group is rebuilt before the menu is visited, so that its new items get their
        // enabled state and tick in this same refresh.
        DRX_CHECK(updateUserDefinedMediaGroup());
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        std::int64_t value = 0;
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(&value, &range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        // The stored media value holds only the remainder for a user medium; the full identifier
        // is needed to match a menu item.
        value = withUserMedia(*data, value);
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        // A missing entry fails its own item only; the others are still visited.
        const auto visited = updateMenuState(*menu->getMenu(), value, *range);
        DRX_CHECK(getControlDataIDInfo()->setControlState(
            CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range->getAvailableRangeCount())));
        DRX_CHECK(updateCellMenuItem(value, *range));
        // The result of the visit is checked last, so a failing item does not keep the control
        // state and the popup's face from being updated.
        DRX_CHECK(visited);
    });
}

OSStatus CDRXV2LFPV2_MediaGroupingPopupButton::updateMenuItemCellState(
    platform::ui::Menu& menu, platform::ui::MenuItem& item, std::int64_t value, const CDRXV2DataRange& range)
{
    if (auto* media = dynamic_cast<CDRXV2MediaGroupingMediaMenuItem*>(&item))
        return updateMediaGroupingMediaMenuItemState(*media, value, range);
    if (auto* group = dynamic_cast<CDRXV2MediaGroupingMenuItem*>(&item))
        return updateMediaGroupingMenuItemControlState(menu, *group, value, range);
    return CDRXV2MediaGroupingPopupButton::updateMenuItemCellState(menu, item, value, range);
}

OSStatus CDRXV2LFPV2_MediaGroupingPopupButton::updateMediaGroupingMediaMenuItemState(
    CDRXV2MediaGroupingMediaMenuItem& item, std::int64_t value, const CDRXV2DataRange& range)
{
    return drxStatus([&] {
        const bool automatic = isSelectMediaAuto();
        // The automatic item is also a media item and arrives here too. It has no media identifier
        // to look up in the range, so it is handled first and stays enabled.
        if (dynamic_cast<CDRXV2MediaGroupingMediaAutoMenuItem*>(&item)) {
            item.setEnabled(true);
            item.setState(automatic ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
            if (!automatic)
                return;
            // The popup's face is its selected item.
            auto* popup = getPopupButton();
            DRX_REQUIRE(popup, kDRXMemFullErr);
            if (auto index = popup->menu()->indexOfItem(item))
                popup->selectItemAt(*index);
            return;
        }
        const auto mediaID = mediaIDOf(item);
        // The range is asked about the remainder, since that is what the media setting stores,
        // while the tick compares full identifiers. User media K + 5 and 2K + 5, K being
        // kUserMedia, are thus enabled together but ticked separately. While automatic is on, no
        // ordinary medium is ticked.
        item.setEnabled(range.isCanSet(mediaID % kUserMedia));
        item.setState(!automatic && mediaID == value ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    });
}

OSStatus CDRXV2LFPV2_MediaGroupingPopupButton::updateMediaGroupingMenuItemControlState(
    platform::ui::Menu& menu, CDRXV2MediaGroupingMenuItem& item, std::int64_t value, const CDRXV2DataRange& range)
{
    // While automatic is on, the popup has the automatic item selected, and the base update for
    // groups is skipped so that it does not act on the stored medium. updateCellMenuItem holds
    // back for the same reason.
    if (isSelectMediaAuto())
        return kDRXNoErr;
    return CDRXV2MediaGroupingPopupButton::updateMenuItemCellState(menu, item, value, range);
}

OSStatus CDRXV2LFPV2_MediaGroupingPopupButton::updateCellMenuItem(std::int64_t value, const CDRXV2DataRange&)
{
    if (isSelectMediaAuto())
        return kDRXNoErr;
    return CDRXV2MediaGroupingPopupButton::updateCellMenuItem(value);
}

OSStatus CDRXV2LFPV2_MediaGroupingPopupButton::onClicked()
{
    return drxStatus([&] {
        platform::ui::MenuItem* clicked = nullptr;
        auto* event = getControlEventInfo();
        DRX_REQUIRE(event, kDRXMemFullErr);
        DRX_CHECK(event->getControlClickSenderAsNSMenuItem(clicked));
        // This test has to come before the one for media items, because an automatic item would
        // pass that one as well.
        if (auto* automatic = dynamic_cast<CDRXV2MediaGroupingMediaAutoMenuItem*>(clicked)) {
            DRX_CHECK(onMediaGroupingAutoMenuItemClicked(*automatic));
            // The change is recorded only after the handler has succeeded, since a failed check
            // leaves the block first. The automatic item is recorded under its own data ID, not
            // the popup's.
            if (auto* usage = getAppletDataManager())
                usage->addChangeSettingData(kIsMedAut);
            return;
        }
        auto* media = dynamic_cast<CDRXV2MediaGroupingMediaMenuItem*>(clicked);
        if (!media) {
            DRX_CHECK(CDRXV2MediaGroupingPopupButton::onClicked());
            return;
        }
        DRX_CHECK(onMediaGroupingMediaMenuItemClicked(*media));
        if (auto* usage = getAppletDataManager())
            usage->addChangeSettingData(getDataID());
    });
}

// Writes only the automatic flag and leaves the stored medium alone. Clicking the item while
// automatic is already on sends nothing.
OSStatus CDRXV2LFPV2_MediaGroupingPopupButton::onMediaGroupingAutoMenuItemClicked(CDRXV2MediaGroupingMediaMenuItem&)
{
    return drxStatus([&] {
        if (isSelectMediaAuto())
            return;
        auto values = platform::makeRef<CDRXV2DataArray>();
        DRX_REQUIRE(values && values->isValid(), kDRXMemFullErr);
        DRX_CHECK(values->addData(kIsMedAut, 1));
        DRX_CHECK(onCallChangeData(*values));
    });
}

OSStatus CDRXV2LFPV2_MediaGroupingPopupButton::onMediaGroupingMediaMenuItemClicked(CDRXV2MediaGroupingMediaMenuItem& item)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        const auto mediaID = mediaIDOf(item);
        const bool automatic = isSelectMediaAuto();
        // Choosing the current medium again changes nothing, unless automatic is on: then the
        // click still has to go through to turn automatic off.
        if (mediaID == getControlValue() && !automatic)
            return;
        auto values = platform::makeRef<CDRXV2DataArray>();
        DRX_REQUIRE(values && values->isValid(), kDRXMemFullErr);
        // All values go into one array so that they are changed together. The automatic flag and
        // the user medium are included only if the printer has those options.
        if (isSupportMediaAuto())
            DRX_CHECK(values->addData(kIsMedAut, 0));
        // An ordinary medium must reset the user medium to 0. Otherwise withUserMedia would go on
        // returning the old identifier in place of the new choice. With K for kUserMedia, picking
        // K + 5 sends K + 5 here and 5 below; picking 7 sends 0 and 7.
        if (data->hasPPDOption(kUserMedi))
            DRX_CHECK(values->addData(kUserMedi, mediaID >= kUserMedia ? mediaID : 0));
        DRX_CHECK(values->addData(data->mediaDataID(), mediaID % kUserMedia));
        DRX_CHECK(onCallChangeData(*values));
    });
}

// The captions.

OSStatus CDRXV2LFPV2_CaptionTextField::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::onCreateFinish(record));
        DRX_CHECK(drxShowAndEnableInEveryState(*this));
    });
}

// Fails instead of returning null, so it belongs inside a drxStatus block. Success also shows that
// the data manager exists, which is why the callers use that pointer without a test of their own.
CDRXV2LFPPaperSettingInfoPrinterStatusDataManager* CDRXV2LFPV2_CaptionTextField::getLFPPaperSettingStatus() const
{
    auto* status = lfpStatusOrNone(*this);
    DRX_REQUIRE(status, kDRXMemFullErr);
    return status;
}

OSStatus CDRXV2PrinterMediaStaticTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        // The dash and empty tooltip are set before anything is looked up, so a missing caption or
        // a failure on the way does not leave the previous paper's name on show.
        DRX_CHECK(setControlTitle("-"));
        DRX_CHECK(setToolTip(""));
        auto* status = getLFPPaperSettingStatus();
        auto* data = getPDEDataManager();
        auto* localize = data->getLocalizeManager();
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::int64_t source = 0, feed = 0;
        DRX_CHECK(data->getCurrentPaperPathWithPaperSource(source, feed));
        std::optional<std::string> caption;
        DRX_CHECK(status->getStatusReplyPaperSettingDataMediaCaptionWithPaperPath(*localize, source, feed, caption));
        if (!caption)
            return;
        DRX_CHECK(setControlTitle(*caption));
        DRX_CHECK(setToolTip(*caption));
    });
}

OSStatus CDRXV2SheetPaperSizeTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        auto* status = getLFPPaperSettingStatus();
        auto* data = getPDEDataManager();
        auto* localize = data->getLocalizeManager();
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::int64_t source = 0, feed = 0;
        DRX_CHECK(data->getCurrentPaperPathWithPaperSource(source, feed));
        std::uint16_t path = 0;
        DRX_CHECK(data->getCurrentLFPPaperPathAttribute(path));
        double inchWidth = 0, inchHeight = 0;
        // Three outcomes follow: the invalid value, also used for a path that is not a sheet path,
        // shows a dash; -1 means the size comes as the inches filled in here; anything else is a
        // paper size ID to look up.
        const auto size = (path & kSheetPathFlag)
            ? status->getStatusReplyPaperSettingDataPaperSizeIDWithPaperPath(source, feed, &inchWidth, &inchHeight)
            : kDRXInvalidDataValue;
        if (size == kDRXInvalidDataValue) {
            DRX_CHECK(setControlTitle("-"));
            return;
        }
        const bool metric = UDRXV2Env::isCentimetersAppleMeasurementUnits();
        double width = 0, height = 0;
        std::uint32_t digits = 2;
        std::string unit = "Inches";
        if (size == -1) {
            width = inchWidth;
            height = inchHeight;
            // The reported inches are converted directly, so a width of 10 becomes 254
            // millimetres, shown with one digit instead of two.
            if (metric) {
                width *= 25.4;
                height *= 25.4;
                digits = 1;
                unit = "Millimeters";
            }
        } else {
            PMRect rect;
            DRX_CHECK(data->getPhysicalPaperRect(std::to_string(size), rect));
            // The rectangle is measured at 72 units to the inch: a width of 612 gives 8.5 inches,
            // which is 215.9 mm or 21.59 cm below.
            width = UDRXV2Math::pixelToInch(rect.right - rect.left, 72);
            height = UDRXV2Math::pixelToInch(rect.bottom - rect.top, 72);
            // For a known size, metric users get millimetres only with this UI type and
            // centimetres with the others. The centimetre case keeps the two digits set above.
            if (metric && data->isUIType("FY17LFPUI")) {
                width = UDRXV2Math::inchToMM(width);
                height = UDRXV2Math::inchToMM(height);
                digits = 1;
                unit = "Millimeters";
            } else if (metric) {
                width = UDRXV2Math::inchToCM(width);
                height = UDRXV2Math::inchToCM(height);
                unit = "Centimeters";
            }
        }
        DRX_CHECK(setControlTitle(UDRXV2Formatter::formattedStringWithDoubleValue(width, digits) + " x "
            + UDRXV2Formatter::formattedStringWithDoubleValue(height, digits) + " " + unitTitle(*localize, unit)));
    });
}

namespace {

OSStatus showCurrentCaption(CDRXV2TextField& field, SNSUpdateControlInfo& info, DataID dataID)
{
    return drxStatus([&] {
        // The base class is named explicitly to bypass virtual dispatch. A plain call would reach
        // the override that called this function and recurse without end.
        DRX_CHECK(field.CDRXV2TextField::updateControlData(info));
        auto* data = field.getPDEDataManager();
        auto* localize = data ? data->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string caption;
        DRX_CHECK(localize->getLocalizeCurrrentDataStringByDataID(dataID, &caption, nullptr));
        DRX_CHECK(field.setControlTitle(caption));
    });
}

} // namespace

OSStatus CDRXV2MediaGroupingTextField::updateControlData(SNSUpdateControlInfo& info)
{
    auto* data = getPDEDataManager();
    // The media data ID depends on the data manager. The fallback only fills the argument, as the
    // helper fails by itself when there is no data manager.
    return showCurrentCaption(*this, info, data ? data->mediaDataID() : kMedi);
}

OSStatus CDRXV2FeedSourceTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return showCurrentCaption(*this, info, kFdSo);
}

// The automatic paper setting box.

OSStatus CDRXV2AutoPaperSettingCheckBox::init()
{
    // The lowest integer marks that no choice has been taken over yet; the first show, a restore
    // or a click replaces it.
    mSaveingValue = std::numeric_limits<std::int64_t>::min();
    // The starting condition is neither 3 nor 4, the two values that force the box off in
    // updateControlData.
    mStatusReplyErrCondition = 1;
    return kDRXNoErr;
}

OSStatus CDRXV2AutoPaperSettingCheckBox::onClicked(platform::ui::UIObject* sender)
{
    return drxStatus([&] {
        auto* status = lfpStatusOrNone(*this);
        const bool hasReplies = status && status->hasAnyStatusReplies();
        // The user's choice is saved before the box may be set back to 0, so a later refresh can
        // turn it on once the printer has replied.
        mSaveingValue = getControlValue();
        // The base click writes what the box shows: on only while the printer has reported its paper.
        if (!hasReplies && mSaveingValue != 0)
            DRX_CHECK(setControlValue(0));
        DRX_CHECK(CDRXV2CheckBox::onClicked(sender));
    });
}

OSStatus CDRXV2AutoPaperSettingCheckBox::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        // Read before the base refresh can alter the box, so that the end of this method can tell
        // whether the visible state really changed.
        const auto before = getControlValue();
        DRX_CHECK(CDRXV2CheckBox::updateControlData(info));
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        // The stored setting is taken as the user's choice only on these two occasions. On other
        // refreshes it may be a 0 written because the box was forced off, and reading that back
        // would lose the choice.
        if (info.mUpdateReason == kDRXUpdateReasonFirstShow || info.mUpdateReason == kDRXUpdateReasonRestore)
            DRX_CHECK(data->getDataByDataID(kAutPprSt, mSaveingValue));
        auto* status = lfpStatusOrNone(*this);
        // A condition of 0 is ignored and the last non-zero one stays in force: after a 3, a reply
        // of 0 keeps the box off until another non-zero condition arrives.
        if (const auto condition = status ? status->getStatusReplyErrCondition() : 0; condition != 0)
            mStatusReplyErrCondition = condition;
        const bool forcedOff = !status || !status->hasAnyStatusReplies() || mStatusReplyErrCondition == 3
            || mStatusReplyErrCondition == 4;
        DRX_CHECK(setEnable(!forcedOff));
        // With a saved choice of 1, a forced-off box shows 0 while the choice itself stays 1, so
        // the box returns to 1 when the reason ends.
        const std::int64_t wanted = !forcedOff && mSaveingValue != 0 ? 1 : 0;
        DRX_CHECK(setControlValue(wanted));
        std::int64_t current = 0;
        if (data->getDataByDataID(kAutPprSt, current) != kDRXNoErr || current != wanted) {
            // Written now, the change would pass by the controls refreshed before this one, and a refused
            // write would come back to this refresh for ever: it waits for the refresh to end.
            DRX_CHECK(queueChangeDataAfterRefresh(kAutPprSt, wanted));
        }
        // Nothing needs telling if the box looks as it did before. The flag stops the nested
        // refresh, which reaches this method again, from starting another.
        if (before == wanted || mIsUpdatingControlsData)
            return;
        // The controls that follow the box see its new state; their refresh comes back here once only.
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        mIsUpdatingControlsData = true;
        // The result is kept rather than checked at once, because a failed check would leave the
        // block with the flag still set and block later refreshes of the dependent controls.
        const auto refreshed = container->updateControlsDataPaneIDArray(&info, nullptr);
        mIsUpdatingControlsData = false;
        DRX_CHECK(refreshed);
    });
}

// The switch tab views.

bool CDRXV2LFPFeedSourceSwitchForAutoSettingTabView::isMyClassView(
    const platform::ui::View* view, const SNSControlCreationData*)
{
    // Either identifier is accepted, so the view is recognised whichever of its two tabs comes
    // first.
    return drxIsTabViewWithFirstItem(view, { "FdSr.PU", "FdSr.ST" });
}

bool CDRXV2LFPMediaGroupingSwitchForAutoSettingTabView::isMyClassView(
    const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "MdGr.PU", "MdGr.ST" });
}

// Shows the caption tab only when the printer is connected and the automatic setting is exactly 1;
// otherwise the popup tab is selected. An unreadable setting counts as 0, and a missing status
// manager as not connected, so both lead to the popup.
OSStatus CDRXV2LFPAutoSettingSwitchTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        auto* status = data->getPrinterStatusDataManager();
        std::int64_t automatic = 0;
        if (data->getDataByDataID(kAutPprSt, automatic) != kDRXNoErr)
            automatic = 0;
        const bool connected = status && !status->isDisconnectedFromPrinter();
        DRX_CHECK(selectTabViewItemWithIdentifier(connected && automatic == 1 ? captionIdentifier() : popupIdentifier()));
    });
}
