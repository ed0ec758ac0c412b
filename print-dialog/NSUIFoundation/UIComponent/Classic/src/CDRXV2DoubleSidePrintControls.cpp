/*
 * Keeps the controls for double-sided and face-down printing in step with the settings. On each
 * refresh a control reads the settings from the data manager and derives from them whether it is
 * enabled, shown or switched to another item. Double-sided printing takes precedence over
 * face-down output, and a reversed output order rules face-down output out. A setting that a
 * refresh has to correct is queued until the refresh ends, while the control shows the corrected
 * state at once. The helpers report failures by leaving the enclosing drxStatus block, which turns
 * them into the method's status.
 */
#include <calderin/CDRXV2DoubleSidePrintControls.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2PMPrintSettings.h>

#include <platform/ui/Menu.h>
#include <platform/ui/MenuItem.h>

namespace {

constexpr DataID kDSPr = drxDataID("DSPr");
constexpr DataID kFDwn = drxDataID("FDwn");
constexpr DataID kOpAv = drxDataID("OpAv");
constexpr DataID kIkDt = drxDataID("IkDt");

// Has no status to return: a missing data manager or a failed read leaves by exception, so call it
// only inside a drxStatus block.
std::int64_t readSetting(const CDRXV2Control& control, DataID dataID)
{
    auto* settings = control.getPDEDataManager();
    DRX_REQUIRE(settings, kDRXMemFullErr);
    std::int64_t value = 0;
    DRX_CHECK(settings->getDataByDataID(dataID, value));
    return value;
}

// 0 when the setting cannot be read.
std::int64_t readSettingOrZero(const CDRXV2Control& control, DataID dataID)
{
    // Unlike readSetting this does not fail, so a mode whose setting cannot be read simply counts
    // as off.
    auto* settings = control.getPDEDataManager();
    std::int64_t value = 0;
    if (!settings || settings->getDataByDataID(dataID, value) != kDRXNoErr)
        return 0;
    return value;
}

CDRXV2PDEViewController* controllerOf(const CDRXV2Control& control)
{
    auto* container = control.getControlContainer();
    auto* controller = container ? container->getPDEViewController() : nullptr;
    DRX_REQUIRE(controller, kDRXMemFullErr);
    return controller;
}

bool isReverseOutputOrder(const CDRXV2Control& control)
{
    // Without print settings, or when the order cannot be read, the output counts as not reversed;
    // only the value 1 means reversed.
    auto* settings = control.getPDEDataManager();
    auto* print = settings ? settings->getPMPrintSettings() : nullptr;
    std::uint32_t order = 0;
    return print && print->getOutputOrder(order) == kDRXNoErr && order == 1;
}

// The density's allowed values for the paper size chosen now allow none.
bool isDensityDisabledForPageSize(const CDRXV2Control& control)
{
    auto* settings = control.getPDEDataManager();
    DRX_REQUIRE(settings, kDRXMemFullErr);
    platform::Ref<CDRXV2DataRange> range;
    // The range is asked for again on each call because it depends on the page size chosen at that
    // moment.
    DRX_CHECK(settings->getCurrentPageSizeSpecRangeByDataID(kIkDt, range));
    DRX_REQUIRE(range, kDRXMemFullErr);
    return range->isDisable();
}

} // namespace

bool CDRXV2DoubleSideSettingTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "DSVw" });
}

OSStatus CDRXV2DoubleSideSettingTabView::updateControlData(SNSUpdateControlInfo&)
{
    // Only the value 1 of the view's own setting enables it; a setting that cannot be read leaves
    // the enabled state as it was.
    return drxStatus([&] { DRX_CHECK(setEnable(readSetting(*this, getDataID()) == 1)); });
}

bool CDRXV2OutputSettingTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "OPVw.0", "OPVw.1" });
}

bool CDRXV2OutputSettingTabView::isReversOrder() const
{
    return isReverseOutputOrder(*this);
}

OSStatus CDRXV2OutputSettingTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        // Double-sided printing is tested first, so "OPVw.0" wins when both modes are on. With
        // kDSPr 0, kFDwn 1 and a reversed order no item is chosen, and the view is hidden.
        const char* item = nullptr;
        if (readSetting(*this, kDSPr) == 1)
            item = "OPVw.0";
        else if (readSetting(*this, kFDwn) == 1 && !isReversOrder())
            item = "OPVw.1";
        if (!item) {
            DRX_CHECK(setHidden(true));
            return;
        }
        // The item is selected before the view is shown, so a view that was hidden does not
        // reappear with its former item.
        DRX_CHECK(selectTabViewItemWithIdentifier(item));
        DRX_CHECK(setHidden(false));
    });
}

bool CDRXV2DoubleSideAdvancedControlTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "AvSt.DoubleSide" });
}

bool CDRXV2FaceDownAdvancedControlTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "AvSt.FaceDown" });
}

bool CDRXV2OutputOptionTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "OOVw" });
}

OSStatus CDRXV2OutputAdvancedControlTabView::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        // The area's own mode must be readable, or the refresh ends here with nothing changed; the
        // other mode may be missing and then counts as off.
        auto open = readSetting(*this, kOpAv);
        const auto mode = readSetting(*this, modeDataID());
        const auto other = readSettingOrZero(*this, otherModeDataID());
        // With this mode 0 and the other 1, neither branch below runs: the area is disabled, the
        // pane is not resized from here, and the area stays shown if kOpAv is not 0.
        DRX_CHECK(setEnable(mode == 1));
        if (mode == 1) {
            DRX_CHECK(updatePDEViewSize());
        } else if (mode == 0 && other == 0) {
            // With both modes off the advanced area closes. Written now, the change would pass by the
            // controls refreshed before this one; it is written once the refresh ends, which refreshes
            // the pane again and so resizes it. Only an open area is closed, so that refresh queues nothing.
            if (open != 0)
                DRX_CHECK(queueChangeDataAfterRefresh(kOpAv, 0));
            // The queued write has not happened yet, so the local copy is cleared to hide the area
            // in this same refresh.
            open = 0;
            DRX_CHECK(updatePDEViewSize());
        }
        DRX_CHECK(setHidden(open == 0));
        platform::Ref<CDRXV2Control> disclosure;
        auto* container = getControlContainer();
        // The disclosure control is refreshed from here with the same info; a container without
        // one is no error.
        if (container && container->findControl(disclosurePaneID(), disclosure))
            DRX_CHECK(disclosure->updateControlData(info));
    });
}

OSStatus CDRXV2OutputAdvancedControlTabView::updatePDEViewSize()
{
    return drxStatus([&] {
        auto* paneView = controllerOf(*this)->getPDEView();
        DRX_REQUIRE(paneView, kDRXMemFullErr);
        const auto present = paneView->getPDEViewFrame();
        const auto wanted = paneView->frame();
        // The pane is resized only when the frame it has differs from the one it computes, so
        // repeated refreshes with nothing changed leave it alone.
        if (present != wanted)
            DRX_CHECK(paneView->resizePDEView(static_cast<float>(wanted.height)));
    });
}

OSStatus CDRXV2DoubleSidePrintDensitySlider::updateControlValue(std::int64_t value, const CDRXV2DataRange& range)
{
    return drxStatus([&] {
        // The base class applies the value and range first; the default set below then replaces
        // that value when the page size allows no density. Only the control is set here, and the
        // setting is not written.
        DRX_CHECK(CDRXV2Slider::updateControlValue(value, range));
        if (!isDensityDisabledForPageSize(*this))
            return;
        // No null check is needed, because isDensityDisabledForPageSize has already failed when
        // there is no data manager.
        auto* settings = getPDEDataManager();
        std::int64_t standard = 0;
        DRX_CHECK(settings->getDefaultDataByDataID(kIkDt, standard));
        DRX_CHECK(setControlValue(standard));
    });
}

OSStatus CDRXV2DoubleSidePrintDensityEditTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        // The base refresh comes first so that it cannot undo the hiding. Nothing here shows the
        // field again.
        DRX_CHECK(CDRXV2EditTextField::updateControlData(info));
        if (isDensityDisabledForPageSize(*this))
            DRX_CHECK(setHidden(true));
    });
}

OSStatus CDRXV2DoubleSidePrintDensityUnitTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        // Same order as in the density's edit field, so the unit disappears together with the
        // number.
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        if (isDensityDisabledForPageSize(*this))
            DRX_CHECK(setHidden(true));
    });
}

bool CDRXV2FaceDownCheckBox::isReversOrder() const
{
    return isReverseOutputOrder(*this);
}

OSStatus CDRXV2FaceDownCheckBox::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2CheckBox::updateControlData(info));
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        // For this UI type the state that the base class set stands: the box is neither disabled
        // nor turned off here.
        if (settings->isUIType("AppleUI_WW"))
            return;
        platform::Ref<CDRXV2DataRange> range;
        // A range that cannot be read counts as not switchable, which leads to the box being
        // turned off and disabled.
        const bool switchable = settings->getDataRangeByDataID(kFDwn, range) == kDRXNoErr && range && range->isCanSetOnOff();
        if (switchable && !isReversOrder()) {
            DRX_CHECK(setEnable(true));
            return;
        }
        // Turned off after the refresh, so the controls refreshed before this one learn of it too.
        if (readSettingOrZero(*this, kFDwn) != 0)
            DRX_CHECK(queueChangeDataAfterRefresh(kFDwn, 0));
        // The box shows off now, ahead of the queued write. With kFDwn 1 and a reversed order,
        // this refresh queues 0; the next one reads 0 and queues nothing, so the refreshes come to
        // an end.
        DRX_CHECK(setControlValue(0));
        DRX_CHECK(setEnable(false));
    });
}

OSStatus CDRXV2DocTypeIconPopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PopupButton::onCreateFinish(record));
        DRX_CHECK(updateDocTypeMenu());
    });
}

OSStatus CDRXV2DocTypeIconPopupButton::updateDocTypeMenu()
{
    return drxStatus([&] {
        auto menu = getMenu();
        DRX_REQUIRE(menu, kDRXMemFullErr);
        // The index is the menu item's tag, so tag 2 gets "DocTypePhoto.png". The loop's bound
        // must stay equal to the number of names.
        constexpr const char* pictures[] = { "DocTypeText.png", "DocTypeTextPhoto.png", "DocTypePhoto.png",
            "DocTypeUserSetting.png" };
        for (std::int64_t tag = 0; tag < 4; ++tag) {
            // A menu need not hold all of the tags; a missing one is passed over, whereas a
            // picture that fails to load ends the loop with an error and leaves the later items
            // without icons.
            const auto index = menu->indexOfItemWithTag(tag);
            if (!index)
                continue;
            platform::ui::ImageRef image;
            DRX_CHECK(getImageByFileNameWithSystemBundle(pictures[tag], image));
            menu->itemAt(*index)->setImage(image->copyWithSize({ 16, 16 }));
        }
    });
}

OSStatus CDRXV2DocTypeIconPopupButton::getImageByFileNameWithSystemBundle(
    std::string_view fileName, platform::ui::ImageRef& outImage) const
{
    std::string path;
    if (getUIPluginFile(fileName, path) != kDRXNoErr)
        return kDRXMemFullErr;
    // Two things are tested: that loading gave a result, and that the result holds an image.
    // Either failure gives the same status as a missing file, and outImage is written only on
    // success.
    auto image = platform::ui::Image::fromFile(path);
    if (!image.hasValue() || !*image)
        return kDRXMemFullErr;
    outImage = *image;
    return kDRXNoErr;
}
