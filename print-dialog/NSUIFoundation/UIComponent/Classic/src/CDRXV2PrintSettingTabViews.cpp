/*
 * Decides which tab view class fits a nib view, and keeps the print-setting tabs, the media alert
 * icon and the resizing message in step with the current settings. The tab classes recognise their
 * views by the first tab item, then enable, disable or hide themselves from their own setting or
 * range. The alert icon compares the chosen media with what the printer reports for the current
 * paper path, and puts the text in its float window. The message field drives the others: it
 * refreshes the move tabs and the greyscale area before itself, because the area may change the
 * pane's height.
 */
#include <calderin/CDRXV2PrintSettingTabViews.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>
#include <calderin/CDRXV2PrintSettingPDEViewController.h>
#include <calderin/CDRXV2PrintSettingPanelObject.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/ui/View.h>


namespace {

constexpr DataID kMedi = drxDataID("Medi");

// Walks from the control through its container and controller to the pane's view; a gap anywhere
// on that way gives null.
CDRXV2PDESuperView* paneViewOf(const CDRXV2Control& control)
{
    auto* container = control.getControlContainer();
    auto* controller = container ? container->getPDEViewController() : nullptr;
    return controller ? controller->getPDEView() : nullptr;
}

// Returns the value behind the control's own data ID. It has no status to hand back, so a missing
// info or a failed read leaves through the DRX macros: call it inside drxStatus.
std::int64_t readOwnSetting(const CDRXV2Control& control)
{
    std::int64_t value = 0;
    auto* info = control.getControlDataIDInfo();
    DRX_REQUIRE(info, kDRXMemFullErr);
    DRX_CHECK(info->getDataByDataIDInfo(&value, nullptr));
    return value;
}

} // namespace

// Matches on the first tab item alone, against the names listed; the creation data plays no part.
// The other isMyClassView methods below work the same way, so the name lists have to stay distinct
// or one view would fit two classes.
bool CDRXV2PrintSettingSwitchTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "PSSw.0", "PSSw.1" });
}

bool CDRXV2ModeOptionTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "MoOp.0", "MoOp.1", "MoOp.3" });
}

bool CDRXV2AdvancedSettingTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "AvSt", "AvSt.Mode.3" });
}

bool CDRXV2PrintSettingInkSwitchTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "PSIn.0.1", "PSIn.3" });
}

bool CDRXV2PrintSettingDisableTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "PSDs" });
}

bool CDRXV2AdvancedGrayscaleControlTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "AvSt.Grayscale" });
}

bool CDRXV2PrintSettingTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "PSVw" });
}

OSStatus CDRXV2AdvancedSettingTabView::updateControlData(SNSUpdateControlInfo&)
{
    // Only the value 3 enables the tab; any other value disables it.
    return drxStatus([&] { DRX_CHECK(setEnable(readOwnSetting(*this) == 3)); });
}

OSStatus CDRXV2PrintSettingDisableTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        platform::Ref<CDRXV2DataRange> range;
        // Only the range is wanted here, so the value pointer is null.
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(nullptr, &range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        DRX_CHECK(setEnable(!range->isDisable()));
    });
}

// Shows or folds the greyscale area and brings the pane to its wanted height. A setting of 0 hides
// the area before the resize, and 1 shows it after the resize, so the area is not on show while
// the pane lacks the room for it. Other values leave the visibility as it is.
OSStatus CDRXV2AdvancedGrayscaleControlTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        const auto open = readOwnSetting(*this);
        auto* pane = paneViewOf(*this);
        // Without a pane both rectangles are empty and the resize is skipped, but the area is
        // still hidden or shown.
        const auto current = pane ? pane->getPDEViewFrame() : platform::ui::Rect {};
        const auto wanted = pane ? pane->frame() : platform::ui::Rect {};
        if (open == 0)
            DRX_CHECK(setHidden(true));
        // Resizing only on a difference keeps a repeated refresh from laying the pane out again.
        if (pane && current != wanted)
            DRX_CHECK(pane->resizePDEView(static_cast<float>(wanted.height)));
        if (open == 1)
            DRX_CHECK(setHidden(false));
    });
}

// The media-type alert icon.

OSStatus CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView::createFloatWindowController(
    const std::shared_ptr<platform::ui::Window>& window)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2SystemIconImageView::createFloatWindowController(window));
        // The window starts without a message. isMatchingMediaIDWithPrinterStatus takes a missing
        // message to mean that there is nothing to compare yet.
        if (auto* controller = getFloatWindowController())
            controller->setFloatMessage(std::nullopt);
    });
}

CDRXV2PrintSettingPanelObject* CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView::
    getPrintSettingPanelObject() const
{
    auto* container = getControlContainer();
    return container ? dynamic_cast<CDRXV2PrintSettingPanelObject*>(container->getPDEPanelObject()) : nullptr;
}

CDRXV2PrintSettingPDEViewController* CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView::
    getPrintSettingPDEViewController() const
{
    auto* container = getControlContainer();
    return container ? dynamic_cast<CDRXV2PrintSettingPDEViewController*>(container->getPDEViewController()) : nullptr;
}

namespace {

bool supportsStatus(CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView& icon)
{
    auto* panel = icon.getPrintSettingPanelObject();
    return panel && panel->isSupportPrinterStatusReply();
}

// Gives the status manager or fails, never null. As with readOwnSetting, the caller must be inside
// drxStatus.
CDRXV2LFPPaperSettingInfoPrinterStatusDataManager* paperSettingStatusOf(const CDRXV2Control& control)
{
    auto* status = dynamic_cast<CDRXV2LFPPaperSettingInfoPrinterStatusDataManager*>(control.getPrinterStatusDataManager());
    DRX_REQUIRE(status, kDRXMemFullErr);
    return status;
}

} // namespace

// Has two kinds of "no name": with no status replies at all outName stays empty, while a reply
// that carries no caption gives "-". The message builder treats the first as a failure and shows
// the second.
OSStatus CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView::getMediaNameFromPrinterStatus(
    std::optional<std::string>& outName)
{
    outName.reset();
    return drxStatus([&] {
        auto* status = paperSettingStatusOf(*this);
        auto* data = getPDEDataManager();
        auto* localize = data->getLocalizeManager();
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::int64_t source = 0, feed = 0;
        DRX_CHECK(data->getCurrentPaperPathWithPaperSource(source, feed));
        if (!status->hasAnyStatusReplies())
            return;
        DRX_CHECK(status->getStatusReplyPaperSettingDataMediaCaptionWithPaperPath(*localize, source, feed, outName));
        if (!outName)
            outName = "-";
    });
}

// Returns an empty string where status is not supported, and nullopt when a step fails or no reply
// has come in yet. Otherwise the text is the caption, a line break, a tab and the media name, for
// instance the caption followed by "\n\t-" when the printer gave no name.
std::optional<std::string> CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView::
    getMediaTypeAlertMessageString()
{
    if (!supportsStatus(*this))
        return std::string();
    std::optional<std::string> text;
    drxStatus([&] {
        // Called for its check alone: without a status manager the text stays nullopt.
        paperSettingStatusOf(*this);
        auto* localize = getPDEDataManager()->getLocalizeManager();
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string caption;
        DRX_CHECK(localize->getLocalizeTitleStringByPPDOption("NVIJUI_PS_PrinterSettings", &caption, nullptr));
        std::optional<std::string> name;
        DRX_CHECK(getMediaNameFromPrinterStatus(name));
        DRX_REQUIRE(name, kDRXMemFullErr);
        auto joined = caption + "\n\t" + *name;
        if (!joined.empty())
            text = std::move(joined);
    });
    return text;
}

// Answers true whenever no comparison can be made: no support, no float message, a disconnected
// printer or a failed lookup. Only a paper state of 0 or two differing media IDs give false.
bool CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView::isMatchingMediaIDWithPrinterStatus(
    const SNSUpdateControlInfo*)
{
    if (!supportsStatus(*this))
        return true;
    auto* window = getFloatWindowController();
    if (!window || !window->getFloatMessage())
        return true;
    // The status of the block below is not passed on, so this starting value is the answer when
    // one of its checks fails.
    bool matching = true;
    drxStatus([&] {
        auto* status = paperSettingStatusOf(*this);
        if (status->isDisconnectedFromPrinter())
            return;
        auto* data = getPDEDataManager();
        std::int64_t source = 0, feed = 0;
        DRX_CHECK(data->getCurrentPaperPathWithPaperSource(source, feed));
        // A state of 0 for this paper path settles the answer, so the media IDs are not compared.
        if (status->getStatusReplyPaperSettingDataPaperStateWithPaperPath(source, feed) == 0) {
            matching = false;
            return;
        }
        std::int64_t media = 0;
        DRX_CHECK(data->getDataByDataID(kMedi, media));
        std::uint16_t printerMedia = 0;
        // The chosen media is a 64-bit setting value and the printer reports a 16-bit ID, so the
        // setting is translated to the printer's numbering before the two are compared.
        DRX_CHECK(status->getMIMediaIDFromMediaID(media, printerMedia));
        matching = printerMedia == status->getStatusReplyPaperSettingDataMIMediaIDWithPaperPath(source, feed);
    });
    return matching;
}

OSStatus CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        if (!supportsStatus(*this))
            return;
        auto* window = getFloatWindowController();
        auto text = getMediaTypeAlertMessageString();
        // Both an empty text and nullopt hide the icon, so a printer that has not replied yet
        // raises no alert.
        if (!window || !text || text->empty()) {
            DRX_CHECK(setHidden(true));
            return;
        }
        // The message has to be set before the match is asked for below; without it the match
        // would be reported as true and the icon would never be "caut" on the first refresh.
        window->setFloatMessage(*text);
        DRX_CHECK(setHidden(false));
        DRX_CHECK(setSystemIcon(isMatchingMediaIDWithPrinterStatus(&info) ? drxOSType("tbin") : drxOSType("caut")));
    });
}

// The alert message that follows the greyscale area.

OSStatus CDRXV2PrintSettingPaneResizingMessageTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        platform::Ref<CDRXV2Control> found;
        // A layout may lack either move tab, or the greyscale area below; a control that is not
        // found is passed over without an error.
        for (std::int32_t paneID : { 10, 34 })
            if (container->findControlWithKindOfClass(paneID, "CDRXV2MoveTabView", found))
                DRX_CHECK(found->updateControlData(info));
        // The area first, so that the pane has its height before the message's own refresh. The message
        // and its icon stay where the layout puts them, at the pane's bottom: the views above the area keep
        // their distance to the top, so a folded area's room is taken from the pane, not given to the
        // message (moved up by it, the message would cover the controls above the area).
        if (container->findControlWithKindOfClass(1101, "CDRXV2AdvancedGrayscaleControlTabView", found))
            DRX_CHECK(found->updateControlData(info));
        DRX_CHECK(CDRXV2PaneResizingMessageTextField::updateControlData(info));
    });
}
