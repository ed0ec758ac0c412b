// The classic pane's printer-status display: its button, spinner, dialog view and controller, list and OK
// button.
#include <calderin/CDRXV2NibPrinterStatusDisplayDialogOKButton.h>
#include <calderin/CDRXV2PrinterStatusDisplayButton.h>
#include <calderin/CDRXV2PrinterStatusDisplayDialogOKButton.h>
#include <calderin/CDRXV2PrinterStatusDisplayDialogPDEViewController.h>
#include <calderin/CDRXV2PrinterStatusDisplayDialogView.h>
#include <calderin/CDRXV2PrinterStatusDisplayProgressSpinning.h>
#include <calderin/CDRXV2PrinterStatusDisplayTableView.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>
#include <calderin/CDRXV2PrintSettingPDEViewController.h>
#include <calderin/CDRXV2PrintSettingPanelObject.h>
#include <calderin/CDRXV2TextField.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>

#include <platform/ui/Image.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/Window.h>

#include <cstdio>
#include <limits>

namespace {

// Marks a value that was not read. The row getters start from it and captionOf turns it into "-",
// so a getter that reports success without setting a value still shows a dash.
constexpr std::int64_t kInvalidValue = std::numeric_limits<std::int64_t>::min();

// Reaches the panel through the control's event handler, which has to be a pane or dialog
// controller. Null comes back if the handler or the panel is of another kind, so each caller
// decides whether that is an error.
CDRXV2PrintSettingPanelObject* printSettingPanelOf(const CDRXV2Control& control)
{
    auto* controller = dynamic_cast<CDRXV2PDEViewController*>(control.getEventHandler());
    return controller ? dynamic_cast<CDRXV2PrintSettingPanelObject*>(controller->getPDEPanelObject()) : nullptr;
}

// The controller of the pane that shows the display; for a control of the dialog, the dialog's parent.
CDRXV2PDEViewController* paneControllerOf(const CDRXV2Control& control)
{
    auto* controller = dynamic_cast<CDRXV2PDEViewController*>(control.getEventHandler());
    auto* view = controller ? controller->getPDEView() : nullptr;
    if (auto* dialog = dynamic_cast<CDRXV2PDEDialogView*>(view))
        return dialog->getParentPDEViewController();
    return controller;
}

// Refreshes the pane even when the control sits in the dialog, because paneControllerOf steps up
// to the dialog's parent. With no controller or view to refresh it returns kDRXParamErr.
OSStatus refreshPane(const CDRXV2Control& control)
{
    auto* controller = paneControllerOf(control);
    auto* view = controller ? controller->getPDEView() : nullptr;
    return view ? view->updateControlsData(kDRXUpdateReasonShowAgain) : kDRXParamErr;
}

// The format must take a string, two doubles and a string, in that order; nothing checks this at
// the call.
std::string formatted(const char* format, const std::string& name, double width, double height, const std::string& unit)
{
    char text[256];
    const int length = std::snprintf(text, sizeof text, format, name.c_str(), width, height, unit.c_str());
    // snprintf returns the length the full text would need, so a result of 256 or more means the
    // text was cut. A dash is shown then, not a truncated size.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof text)
        return "-";
    return text;
}

// A view of the layout keeps its subviews at their distance from its top edge as its height changes (the
// areas of the dialog and the alert rows are laid out from the top).
void setFrameKeepingTop(platform::ui::View& view, const platform::ui::Rect& frame)
{
    // The y axis runs upward, so children keep their distance to the top only if they move by the
    // change in height. Shrinking from 200 to 150 gives -50: a child at y 120 with height 20 goes
    // to y 70, and its top is 60 below the view's top both before and after.
    const double change = frame.height - view.frame().height;
    view.setFrame(frame);
    if (change == 0)
        return;
    for (const auto& child : view.subviews()) {
        auto moved = child->frame();
        moved.y += change;
        child->setFrame(moved);
    }
}

} // namespace

// ---- The button

CDRXV2PrintSettingPanelObject* CDRXV2PrinterStatusDisplayButton::getPrintSettingPanelObject() const
{
    return printSettingPanelOf(*this);
}

// Casts the event handler directly, so it gives null for a button whose handler is not the
// print-setting controller.
CDRXV2PrintSettingPDEViewController* CDRXV2PrinterStatusDisplayButton::getPrintSettingPDEViewController() const
{
    return dynamic_cast<CDRXV2PrintSettingPDEViewController*>(getEventHandler());
}

// Hidden where the printer cannot report its status, and disabled while an update is running. A
// button without a panel is an error here, unlike in onCreateFinish, which then just leaves out
// the tooltip.
OSStatus CDRXV2PrinterStatusDisplayButton::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        // The button has no setting: the base's refresh is the state of the wrapper alone.
        if (getDataID() != 0)
            DRX_CHECK(CDRXV2Button::updateControlData(info));
        auto* panel = getPrintSettingPanelObject();
        DRX_REQUIRE(panel, kDRXMemFullErr);
        const bool supported = panel->isSupportPrinterStatusReply();
        DRX_CHECK(setHidden(!supported));
        if (supported)
            DRX_CHECK(setEnable(!panel->isUpdatingPrinterStatus()));
    });
}

OSStatus CDRXV2PrinterStatusDisplayButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Button::onCreateFinish(record));
        auto* panel = getPrintSettingPanelObject();
        if (panel && panel->isSupportPrinterStatusReply())
            DRX_CHECK(setButtonToolTip());
    });
}

OSStatus CDRXV2PrinterStatusDisplayButton::setButtonToolTip()
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        auto* localize = model ? model->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string tip;
        // A missing or empty guide text is no failure: the button simply goes without a tooltip.
        if (localize->getLocalizeTitleStringByPPDOption("NVIJUI_PrinterStatusButtonGuide", &tip, nullptr) != kDRXNoErr
            || tip.empty())
            return;
        DRX_CHECK(setToolTip(tip));
    });
}

// Starts a status update unless one is already running; in that case the click only refreshes the
// pane.
OSStatus CDRXV2PrinterStatusDisplayButton::onClicked(platform::ui::UIObject*)
{
    return drxStatus([&] {
        auto* panel = getPrintSettingPanelObject();
        DRX_REQUIRE(panel, kDRXMemFullErr);
        if (!panel->isUpdatingPrinterStatus()) {
            // The dialog goes away before the update starts, so the list of the previous status
            // does not stay on show meanwhile.
            DRX_CHECK(hideModelessDialog());
            DRX_CHECK(panel->updatePrinterStatus());
        }
        // Comes after the update call, so that the button and the spinner read the panel's new
        // updating state.
        DRX_CHECK(refreshPane(*this));
    });
}

// Shows the status dialog, and does nothing, successfully, when there is no dialog view. The alert
// rows, and the view height that follows from them, are settled first; then the window is created
// if needed, the list refreshed and the window brought to the front.
OSStatus CDRXV2PrinterStatusDisplayButton::showModelessDialog()
{
    auto* dialog = dynamic_cast<CDRXV2PrinterStatusDisplayDialogView*>(getDialogView());
    if (!getDialogView())
        return kDRXNoErr;
    return drxStatus([&] {
        // A dialog view of another class skips the alert rows but is still shown.
        if (dialog)
            DRX_CHECK(dialog->setupAlertItems());
        DRX_CHECK(prepareCreateWindow());
        DRX_CHECK(createModelessDialogWindow());
        DRX_CHECK(willShowModelessDialog());
        auto* window = getDialogWindow();
        DRX_REQUIRE(window, kDRXMemFullErr);
        window->makeKeyAndOrderFront();
    });
}

// Only orders the window out. The window object is kept, and createModelessDialogWindow finds it
// again at the next show, with its place and width.
OSStatus CDRXV2PrinterStatusDisplayButton::hideModelessDialog()
{
    if (auto* window = getDialogWindow(); window && window->isVisible())
        window->orderOut();
    return kDRXNoErr;
}

OSStatus CDRXV2PrinterStatusDisplayButton::prepareCreateWindow()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2DialogOpenButton::prepareCreateWindow());
        // Has to be in the mask before createModelessDialogWindow makes the window; OR-ing it in
        // keeps the bits that are already set.
        mWindowStyleMask |= 8;
    });
}

OSStatus CDRXV2PrinterStatusDisplayButton::createModelessDialogWindow()
{
    // An existing window is reused, so the work below runs for the first show only.
    if (getDialogWindow() || !getDialogView())
        return kDRXNoErr;
    auto window = makeDialogWindow();
    // The print dialog runs modally; the display works beside it.
    window->setWorksWhenModal(true);
    setDialogWindow(std::move(window));
    return kDRXNoErr;
}

// Refreshes the dialog's controls at every show, but sets the size limits and centres the window
// over the pane's window only the first time. Later shows thus leave the window where the user put
// it.
OSStatus CDRXV2PrinterStatusDisplayButton::willShowModelessDialog()
{
    auto* dialog = dynamic_cast<CDRXV2PrinterStatusDisplayDialogView*>(getDialogView());
    if (!dialog)
        return kDRXNoErr;
    return drxStatus([&] {
        DRX_CHECK(dialog->updateControlsData(kDRXUpdateReasonFirstShow));
        if (!mIsFirstDisplay)
            return;
        auto* window = getDialogWindow();
        DRX_REQUIRE(window, kDRXMemFullErr);
        const auto frame = window->frame();
        // The width may range from half to twice the present one, while the height gets equal
        // limits. A window of 400 by 250 can go from 200 to 800 wide and stays 250 high.
        window->setMaxSize({ frame.width * 2, frame.height });
        window->setMinSize({ frame.width / 2, frame.height });
        auto* controller = getPrintSettingPDEViewController();
        auto* pane = controller ? controller->getPDEView() : nullptr;
        if (auto* paneWindow = pane ? pane->window() : nullptr)
            window->centerOnWindow(*paneWindow);
        // Cleared last: if the window is missing, the check above fails and the next show tries
        // the first-time setup again.
        mIsFirstDisplay = false;
    });
}

// ---- The spinner

OSStatus CDRXV2PrinterStatusDisplayProgressSpinning::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* indicator = dynamic_cast<platform::ui::ProgressIndicator*>(getNibControl());
        DRX_REQUIRE(indicator, kDRXMemFullErr);
        auto* panel = printSettingPanelOf(*this);
        // All three conditions are needed. A missing panel or a printer without status support
        // stops and hides the spinner, and is not treated as an error.
        const bool spinning = panel && panel->isSupportPrinterStatusReply() && panel->isUpdatingPrinterStatus();
        if (spinning)
            indicator->startAnimation();
        else
            indicator->stopAnimation();
        indicator->setHidden(!spinning);
    });
}

// ---- The dialog view

OSStatus CDRXV2PrinterStatusDisplayDialogView::createPDEViewController(
    platform::Ref<CDRXV2PDEViewController>& outController)
{
    outController = platform::makeRef<CDRXV2PrinterStatusDisplayDialogPDEViewController>();
    return kDRXNoErr;
}

// Passes the call on to the dialog's controller, which owns the alert rows; kDRXParamErr means the
// view has no controller of that class.
OSStatus CDRXV2PrinterStatusDisplayDialogView::setupAlertItems()
{
    auto* controller = dynamic_cast<CDRXV2PrinterStatusDisplayDialogPDEViewController*>(getPDEDialogViewController());
    return controller ? controller->setupAlertItems() : kDRXParamErr;
}

// ---- The dialog's controller

OSStatus CDRXV2PrinterStatusDisplayDialogPDEViewController::getControlCreationDataByTagID(
    platform::ui::View*, std::int32_t tag, SNSControlCreationData& record)
{
    // Picks the wrapper class by the view's tag. Only the OK button and the list are named here,
    // and kDRXParamErr tells the caller that a tag is not handled.
    if (tag == 3)
        record.mControlClassNameP = "CDRXV2PrinterStatusDisplayDialogOKButton";
    else if (tag == 2)
        record.mControlClassNameP = "CDRXV2PrinterStatusDisplayTableView";
    else
        return kDRXParamErr;
    return kDRXNoErr;
}

OSStatus CDRXV2PrinterStatusDisplayDialogPDEViewController::initMainAndSubViewInfo()
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        DRX_REQUIRE(getPDEView() && container, kDRXMemFullErr);
        platform::Ref<CDRXV2Control> message, ok;
        // Control 111 is the message of the first alert row and 3 is the OK button. The areas are
        // recorded from these two, so a layout without either of them fails here.
        DRX_REQUIRE(container->findControl(111, message) && container->findControl(3, ok), kDRXParamErr);
        DRX_CHECK(recordAreas(*message, *ok));
    });
}

// Collects the message and icon controls of the alert rows and blanks them. It has to succeed
// before setupAlertItems, since setupAlertItem refuses an index beyond the rows collected here.
OSStatus CDRXV2PrinterStatusDisplayDialogPDEViewController::initAlertItems()
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // Starting from an empty array keeps a second call from appending the same rows again.
        mAlertItemSetArrayP.clear();
        for (std::int32_t k = 0; k < static_cast<std::int32_t>(kAlertRowCount); ++k) {
            AlertItem item;
            // Row numbers step by ten: row 0 has message 111 and icon 110, row 1 has 121 and 120.
            // The class named in each lookup is what the static_casts below rely on.
            DRX_REQUIRE(
                container->findControlWithKindOfClass(111 + 10 * k, "CDRXV2TextField", item.message), kDRXParamErr);
            DRX_REQUIRE(
                container->findControlWithKindOfClass(110 + 10 * k, "CDRXV2ImageView", item.icon), kDRXParamErr);
            if (auto* field = static_cast<CDRXV2TextField*>(item.message.get())->getTextField())
                field->setStringValue("");
            DRX_CHECK(static_cast<CDRXV2ImageView*>(item.icon.get())->setImage(nullptr));
            mAlertItemSetArrayP.push_back(std::move(item));
        }
    });
}

// Fills the rows from the printer's state and cuts the unused ones out of the dialog. A general
// error takes row 0 and makes the count 1; the loop then empties row 1 onwards. With no error, or
// no status manager, it empties every row from 0.
OSStatus CDRXV2PrinterStatusDisplayDialogPDEViewController::setupAlertItems()
{
    return drxStatus([&] {
        auto* model = getPaperSettingInfoPrinterStatusDataManager();
        std::uint32_t count = 0;
        if (model && model->isGeneralErr()) {
            DRX_CHECK(setupAlertItem(0, "NVIJUI_PS_Alert_General", "caut"));
            count = 1;
        }
        // Emptied rows still pass a four-character code, because setupAlertItem rejects any other
        // length.
        for (std::uint32_t index = count; index < kAlertRowCount; ++index)
            DRX_CHECK(setupAlertItem(index, {}, "0000"));
        // Must use the same count as the rows filled above, since shown rows have to be the first
        // ones: the room is taken from the bottom of the alert area.
        DRX_CHECK(offsetViewSizeWithAlertCount(count));
    });
}

OSStatus CDRXV2PrinterStatusDisplayDialogPDEViewController::setupAlertItem(
    std::uint32_t index, std::string_view messageKey, std::string_view iconCode)
{
    return drxStatus([&] {
        DRX_REQUIRE(index < mAlertItemSetArrayP.size() && iconCode.size() == 4, kDRXParamErr);
        auto& item = mAlertItemSetArrayP[index];
        // An empty key becomes nullopt, and that alone decides below whether the row is hidden.
        const auto key = messageKey.empty() ? std::nullopt : std::optional<std::string_view>(messageKey);
        DRX_CHECK(setAlertText(*item.message, key, true));
        DRX_CHECK(setAlertIcon(*item.icon, iconCode));
        // An emptied row is cut away with the alert area's room: nothing of it stays on show.
        DRX_CHECK(item.message->setHidden(!key));
        DRX_CHECK(item.icon->setHidden(!key));
    });
}

// Fits the dialog to the number of alert rows on show. It first restores the recorded initial
// heights and only then takes off the hidden rows, so repeated calls with different counts do not
// add up.
OSStatus CDRXV2PrinterStatusDisplayDialogPDEViewController::offsetViewSizeWithAlertCount(std::uint32_t count)
{
    return drxStatus([&] {
        DRX_REQUIRE(getPDEView() && mAlertAreaViewP && mTableAreaViewP, kDRXMemFullErr);
        // Checked before the subtraction below, which must not go under zero.
        DRX_REQUIRE(count <= kAlertRowCount, kDRXParamErr);
        const double offset = (kAlertRowCount - count) * kAlertRowHeight;
        DRX_CHECK(layOutAwayFromWindow([&](platform::ui::View& dialog) {
            // The initial height comes back; origin and width stay as the user left them.
            auto current = dialog.frame();
            setFrameKeepingTop(dialog, { current.x, current.y, current.width, mDialogInitialFrame.height });
            auto alert = mAlertAreaViewP->frame();
            setFrameKeepingTop(
                *mAlertAreaViewP, { alert.x, mAlertAreaInitialFrame.y, alert.width, mAlertAreaInitialFrame.height });
            auto table = mTableAreaViewP->frame();
            mTableAreaViewP->setFrame({ table.x, mTableAreaInitialFrame.y, table.width, mTableAreaInitialFrame.height });
            current = dialog.frame();
            setFrameKeepingTop(dialog, { current.x, current.y, current.width, mDialogInitialFrame.height - offset });
        }));
        // The areas moved down with the dialog's top edge; the alert area loses the rows not shown and the
        // list comes up under it.
        auto alert = mAlertAreaViewP->frame();
        // Take an initial dialog height of 300, an alert area at y 200 with height 100, and an
        // offset of 60. The shrunk dialog is 240 high and the area has moved to y 140; putting it
        // back to y 200 with height 40 ends it at the new top, 240.
        setFrameKeepingTop(
            *mAlertAreaViewP, { alert.x, alert.y + offset, alert.width, mAlertAreaInitialFrame.height - offset });
        auto table = mTableAreaViewP->frame();
        // With the same numbers, a list at y 50 and 150 high was moved to -10 and returns to 50.
        // Its top is then 200, right at the lower edge of the alert area, and its height is
        // unchanged.
        mTableAreaViewP->setFrame({ table.x, table.y + offset, table.width, table.height });
    });
}

CDRXV2PrintSettingPanelObject* CDRXV2PrinterStatusDisplayDialogPDEViewController::getPrintSettingPanelObject() const
{
    return dynamic_cast<CDRXV2PrintSettingPanelObject*>(getPDEPanelObject());
}

// Null without a print-setting panel or without a status manager of the right kind;
// setupAlertItems takes that as no error to show.
CDRXV2PaperSettingInfoPrinterStatusDataManager*
CDRXV2PrinterStatusDisplayDialogPDEViewController::getPaperSettingInfoPrinterStatusDataManager() const
{
    auto* panel = getPrintSettingPanelObject();
    return panel ? panel->getPaperSettingInfoPrinterStatusDataManager() : nullptr;
}

// ---- The list

class CDRXV2PrinterStatusDisplayTableView::Source final : public platform::ui::TableViewDataSource {
public:
    // Only stores the owner. This runs while the owner is still being constructed, so the owner
    // must not be called from here.
    explicit Source(CDRXV2PrinterStatusDisplayTableView* owner)
        : m_owner(owner)
    {
    }
    std::size_t numberOfRows(platform::ui::TableView&) override { return m_owner->numberOfRows(); }
    platform::Value objectValue(
        platform::ui::TableView&, const platform::ui::TableColumn& column, std::size_t row) override
    {
        const auto text = m_owner->cellText(column.identifier(), static_cast<std::uint32_t>(row));
        // An empty text becomes an empty value, so the cell is blank. Values that are merely
        // unknown arrive as "-" and are shown as such.
        return text.empty() ? platform::Value() : platform::Value(text);
    }

private:
    // Not owned: the list owns this source through mSourceP, so an owning pointer back would keep
    // both alive. The source must not be asked for rows once the list is gone.
    CDRXV2PrinterStatusDisplayTableView* m_owner;
};

// Source has to be complete for make_shared, which is why the constructor is defined below that
// class.
CDRXV2PrinterStatusDisplayTableView::CDRXV2PrinterStatusDisplayTableView()
    : mSourceP(std::make_shared<Source>(this))
{
}

CDRXV2PrinterStatusDisplayTableView::~CDRXV2PrinterStatusDisplayTableView() = default;

OSStatus CDRXV2PrinterStatusDisplayTableView::setupDataSource()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TableView::setupDataSource());
        // Set after the base's own setup, so that this source is the one left on the table.
        DRX_CHECK(setTableViewDataSource(mSourceP));
    });
}

OSStatus CDRXV2PrinterStatusDisplayTableView::setupLocalizeControl()
{
    // The column headers are the layout's own.
    return kDRXNoErr;
}

// Nothing is cached: reloading makes the table ask the source again, and that reads the current
// status model for the row count and each cell. A list without a table view has nothing to reload
// and reports success.
OSStatus CDRXV2PrinterStatusDisplayTableView::updateControlData(SNSUpdateControlInfo&)
{
    if (auto* table = getTableView())
        table->reloadData();
    return kDRXNoErr;
}

// Refreshes the view of the list's own controller, the dialog. The OK button and the status button
// use refreshPane instead, which goes to the pane.
OSStatus CDRXV2PrinterStatusDisplayTableView::onClicked(platform::ui::UIObject*)
{
    auto* controller = dynamic_cast<CDRXV2PDEViewController*>(getEventHandler());
    auto* view = controller ? controller->getPDEView() : nullptr;
    return view ? view->updateControlsData(kDRXUpdateReasonShowAgain) : kDRXParamErr;
}

// Looked up anew for each call, so the list follows whatever manager the panel has at that moment.
// A null gives zero rows or "-" cells, not a failure.
CDRXV2PaperSettingInfoPrinterStatusDataManager* CDRXV2PrinterStatusDisplayTableView::statusModel() const
{
    auto* panel = printSettingPanelOf(*this);
    return panel ? panel->getPaperSettingInfoPrinterStatusDataManager() : nullptr;
}

std::size_t CDRXV2PrinterStatusDisplayTableView::numberOfRows() const
{
    auto* model = statusModel();
    return model ? model->getPrinterStatusDataCount() : 0;
}

// Chooses the text by the column's identifier, so these names have to agree with those in the
// layout. An unknown column, or a printer without status support, gives a blank cell.
std::string CDRXV2PrinterStatusDisplayTableView::cellText(std::string_view column, std::uint32_t row) const
{
    auto* panel = printSettingPanelOf(*this);
    if (!panel || !panel->isSupportPrinterStatusReply())
        return {};
    if (column == "NVIJ_FdSo")
        return getPrinterFeedSourceStringWithIndex(row);
    if (column == "NVIJ_Size")
        return getPrinterPaperSizeStringWithIndex(row);
    if (column == "NVIJ_Medi")
        return getPrinterMediaTypeStringWithIndex(row);
    return {};
}

// Turns a setting value into its localized caption. An unread value, a missing localizer, a failed
// lookup and an empty caption all give "-", so the result is never empty.
std::string CDRXV2PrinterStatusDisplayTableView::captionOf(const char* code, std::int64_t value) const
{
    auto* model = getPDEDataManager();
    auto* localize = model ? model->getLocalizeManager() : nullptr;
    std::string caption;
    if (value == kInvalidValue || !localize
        || localize->getLocalizeStringByDataID(
               UDRXV2DataTranslation::getDataIDFromString(code), value, &caption, nullptr)
            != kDRXNoErr
        || caption.empty())
        return "-";
    return caption;
}

// Unlike captionOf it returns an empty string on failure and leaves it to the caller to decide
// what to show.
std::string CDRXV2PrinterStatusDisplayTableView::titleOf(std::string_view key) const
{
    auto* model = getPDEDataManager();
    auto* localize = model ? model->getLocalizeManager() : nullptr;
    std::string title;
    if (!localize || localize->getLocalizeTitleStringByPPDOption(key, &title, nullptr) != kDRXNoErr)
        return {};
    return title;
}

std::string CDRXV2PrinterStatusDisplayTableView::getPrinterFeedSourceStringWithIndex(std::uint32_t row) const
{
    auto* model = statusModel();
    std::int64_t value = kInvalidValue;
    if (!model || model->getFeedSourceDataWithIndex(row, value) != kDRXNoErr)
        return "-";
    return captionOf("FdSo", value);
}

std::string CDRXV2PrinterStatusDisplayTableView::getPrinterMediaTypeStringWithIndex(std::uint32_t row) const
{
    auto* model = statusModel();
    std::int64_t value = kInvalidValue;
    if (!model || model->getMediaTypeDataWithIndex(row, value) != kDRXNoErr)
        return "-";
    return captionOf("Medi", value);
}

// A user-defined size is written out from its measurements; any other size is shown by its
// localized caption. A zero width or height counts as no data and gives "-".
std::string CDRXV2PrinterStatusDisplayTableView::getPrinterPaperSizeStringWithIndex(std::uint32_t row) const
{
    auto* model = statusModel();
    if (!model)
        return "-";
    if (model->isUserDefinitionPaperSizeDataWithIndex(row)) {
        std::string unit;
        std::uint16_t width = 0, height = 0;
        if (model->getUserDefinitionsPaperDataWithIndex(row, unit, width, height) != kDRXNoErr || width == 0
            || height == 0)
            return "-";
        const std::string name = titleOf("NVIJUI_PrinterStatusCustomPaperSize");
        if (name.empty())
            return "-";
        // Millimetre sizes come in tenths: 2100 by 2970 is written as 210.0 x 297.0.
        if (unit == "Millimeters")
            return formatted("%s (%4.1f x %4.1f %s)", name, width / 10.0, height / 10.0, titleOf("Millimeters"));
        // Inch sizes come in hundredths: 850 by 1100 is written as 8.50 x 11.00.
        if (unit == "Inches")
            return formatted("%s (%3.2f x %3.2f %s)", name, width / 100.0, height / 100.0, titleOf("Inches"));
        // Without a unit the numbers cannot be scaled, so the name stands alone; a unit other than
        // the two above gives a dash.
        return unit.empty() ? name : "-";
    }
    std::int64_t value = kInvalidValue;
    if (model->getPaperSizeDataWithIndex(row, value) != kDRXNoErr)
        return "-";
    return captionOf("Size", value);
}

// ---- The OK button

namespace {

// Decides how a click on the OK button travels: as a posted notification, or as the normal control
// action. mouseDown, setupControlAction and onCreateFinish all ask here and have to agree, or one
// click would be handled twice or not at all.
bool clicksComeAsNotifications()
{
    return !UDRXV2Env::isAboveOSVersion(0x1070);
}

} // namespace

// Handles the press as a normal button first, then posts the click if notifications are in use.
// The window is looked at after the base call, so nothing is posted once it is no longer visible.
void CDRXV2NibPrinterStatusDisplayDialogOKButton::mouseDown(platform::ui::Point point)
{
    platform::ui::Button::mouseDown(point);
    if (!clicksComeAsNotifications())
        return;
    if (auto* shown = window(); shown && shown->isVisible())
        platform::NotificationCenter::defaultCenter().post(clickNotification);
}

// The observer captures this object, so it has to be removed before the object goes, or a later
// click would call into a destroyed wrapper.
CDRXV2PrinterStatusDisplayDialogOKButton::~CDRXV2PrinterStatusDisplayDialogOKButton()
{
    platform::NotificationCenter::defaultCenter().removeObserver(std::move(mObserverToken));
}

OSStatus CDRXV2PrinterStatusDisplayDialogOKButton::setupControlAction()
{
    // Where clicks come as notifications no action is connected, since onClicked is reached
    // through the observer.
    return clicksComeAsNotifications() ? kDRXNoErr : CDRXV2Button::setupControlAction();
}

OSStatus CDRXV2PrinterStatusDisplayDialogOKButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Button::onCreateFinish(record));
        if (!clicksComeAsNotifications())
            return;
        // The notification names no button: a wrapper whose own dialog is not shown lets it pass.
        mObserverToken = platform::NotificationCenter::defaultCenter().addObserver(
            CDRXV2NibPrinterStatusDisplayDialogOKButton::clickNotification, {},
            [this](const platform::Notification&) { printerStatusDisplayOKButtonNotification(); });
    });
}

// Every observing wrapper gets the notification. The visible-window test picks the one concerned,
// which then goes on as for an ordinary click.
OSStatus CDRXV2PrinterStatusDisplayDialogOKButton::printerStatusDisplayOKButtonNotification()
{
    auto* view = getNibControl();
    auto* shown = view ? view->window() : nullptr;
    if (!shown || !shown->isVisible())
        return kDRXNoErr;
    return onClicked(nullptr);
}

// Closes the dialog and refreshes the pane behind it. The window is only ordered out, so the
// status button can show it again; a missing window does not keep the pane from being refreshed.
OSStatus CDRXV2PrinterStatusDisplayDialogOKButton::onClicked(platform::ui::UIObject*)
{
    return drxStatus([&] {
        auto* controller = dynamic_cast<CDRXV2PDEViewController*>(getEventHandler());
        auto* view = controller ? controller->getPDEView() : nullptr;
        if (auto* window = view ? view->window() : nullptr)
            window->orderOut();
        DRX_CHECK(refreshPane(*this));
    });
}
