/*
 * Turns static tables of pane tags and tab-view rules into control creation records, and gives
 * pane controllers shared steps for wiring controls and sizing a pane around an alert. The sizing
 * half works through the controller's height info: takeAlertHeight records the full height, the
 * alert's height and its setting, and the later frame calculations read them back. Until that
 * recording has happened, the calculations have nothing to work from and hand back the frame they
 * were given or the current one.
 */
#include <calderin/UDRXV2PaneTagTable.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DialogOpenButton.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <algorithm>
#include <vector>

// Rows are searched in order, so a tag listed twice resolves to the earlier row. The result points
// into the caller's table and lives only as long as that table does.
const SNSPaneTagRow* UDRXV2PaneTagTable::findRow(std::span<const SNSPaneTagRow> table, std::int32_t tag)
{
    for (const auto& row : table)
        if (std::find(row.tags.begin(), row.tags.end(), tag) != row.tags.end())
            return &row;
    return nullptr;
}

OSStatus UDRXV2PaneTagTable::fillControlCreationData(CDRXV2PDEViewController& controller,
    std::span<const SNSPaneTagRow> table, platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    const auto* row = findRow(table, tag);
    if (!row)
        return kDRXParamErr;
    return drxStatus([&] {
        if (row->className)
            record.mControlClassNameP = row->className;
        else
            DRX_CHECK(controller.getControlCreationDataByClass(view, record));
        // Set after the lookup by view class, so the row's setting replaces whatever data ID that
        // lookup left; a row without a code gives 0.
        record.mDataID = row->code ? UDRXV2DataTranslation::getDataIDFromString(row->code) : 0;
    });
}

bool UDRXV2PaneTagTable::fillTabViewCreationData(
    std::span<const SNSPaneTabViewRule> rules, platform::ui::View* view, SNSControlCreationData& record)
{
    // The first rule that accepts the view wins, so a narrower rule has to stand before a broader
    // one. With no match, false is returned and no field is assigned here.
    for (const auto& rule : rules) {
        if (!rule.isMyClassView(view, &record))
            continue;
        record.mPaneID = rule.paneID;
        record.mDataID = rule.code ? UDRXV2DataTranslation::getDataIDFromString(rule.code) : 0;
        record.mControlClassNameP = rule.className;
        return true;
    }
    return false;
}

void UDRXV2PaneTagTable::applyStates(CDRXV2ControlContainer& container, std::initializer_list<SNSPaneStateRule> rules)
{
    for (const auto& rule : rules)
        for (const auto paneID : rule.paneIDs)
            container.setSubControlDataIDInfoControlState(paneID, rule.type, rule.word);
}

OSStatus UDRXV2PaneTagTable::attachFloatWindows(CDRXV2PDEViewController& controller,
    const std::shared_ptr<platform::ui::Window>& window, std::initializer_list<std::int32_t> paneIDs,
    const char* className)
{
    std::vector<std::pair<std::int32_t, const char*>> controls;
    for (const auto paneID : paneIDs)
        controls.emplace_back(paneID, className);
    return attachFloatWindows(controller, window, controls);
}

OSStatus UDRXV2PaneTagTable::attachFloatWindows(CDRXV2PDEViewController& controller,
    const std::shared_ptr<platform::ui::Window>& window, std::span<const std::pair<std::int32_t, const char*>> controls)
{
    return drxStatus([&] {
        auto* container = controller.getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        for (const auto& [paneID, className] : controls) {
            platform::Ref<CDRXV2Control> control;
            // A pane without this control is no error: the entry is skipped and the rest are still
            // attached.
            if (!container->findControlWithKindOfClass(paneID, className, control))
                continue;
            DRX_CHECK(control->createFloatWindowController(window));
            // Listed only once its window controller exists. A failure on a later entry does not
            // take earlier ones off the list.
            controller.getFloatControls().push_back(control);
        }
    });
}

OSStatus UDRXV2PaneTagTable::handDialogToOpener(
    CDRXV2ControlContainer* container, std::int32_t paneID, CDRXV2PDEDialogView* dialogView)
{
    return drxStatus([&] {
        DRX_REQUIRE(container && dialogView, kDRXParamErr);
        platform::Ref<CDRXV2Control> found;
        DRX_REQUIRE(container->findControlWithKindOfClass(paneID, "CDRXV2DialogOpenButton", found), kDRXParamErr);
        auto* opener = dynamic_cast<CDRXV2DialogOpenButton*>(found.get());
        DRX_REQUIRE(opener, kDRXParamErr);
        // The dialog view must already be owned by a shared_ptr, since shared_from_this throws
        // otherwise.
        DRX_CHECK(opener->setupDialogView(std::static_pointer_cast<CDRXV2PDEDialogView>(dialogView->shared_from_this())));
    });
}

void UDRXV2PaneTagTable::takeAlertHeight(
    CDRXV2PDEViewController& controller, CDRXV2ControlContainer* container, std::int32_t alertPaneID)
{
    platform::Ref<CDRXV2Control> alert;
    if (!container || !container->findControl(alertPaneID, alert))
        return;
    auto& info = *controller.getPDEViewHeightInfo();
    auto* field = alert->getNibControl();
    info.mExpandPDEViewHeight = controller.getViewHeight();
    // An alert without a nib view counts as height 0, so hiding it later takes nothing off the
    // pane.
    info.mAlertControlHeight = field ? field->frame().height : 0;
    info.mAlertDataID = alert->getDataID();
}

std::optional<platform::ui::Rect> UDRXV2PaneTagTable::shrinkByAlert(
    const CDRXV2PDEViewController& controller, platform::ui::Rect rect)
{
    const auto& info = controller.getPDEViewHeightInfo();
    auto* settings = controller.getPDEDataManager();
    std::int64_t alert = 0;
    // No result means the alert's state is unknown, which callers must keep apart from an
    // unchanged rectangle. The ID 0 stands for no recorded alert setting.
    if (!settings || info.mAlertDataID == 0 || settings->getDataByDataID(info.mAlertDataID, alert) != kDRXNoErr)
        return std::nullopt;
    // The recorded height includes the alert, so only the value 0 subtracts it: 400 with an alert
    // of 60 gives 340, any other value keeps 400.
    if (alert == 0)
        rect.height -= info.mAlertControlHeight;
    return rect;
}

platform::ui::Rect UDRXV2PaneTagTable::frameByAlertStatus(const CDRXV2PDEViewController& controller, platform::ui::Rect rect)
{
    auto shrunk = shrinkByAlert(controller, rect);
    if (!shrunk)
        return rect;
    // The minimum applies only when the alert's state could be read; otherwise the rectangle goes
    // back as it came, however low.
    shrunk->height = std::max(shrunk->height, kMinimumPaneHeight);
    return *shrunk;
}

platform::ui::Rect UDRXV2PaneTagTable::expandedFrame(
    const CDRXV2PDEViewController& controller, const std::function<platform::ui::Rect(platform::ui::Rect)>& byAlert)
{
    const auto current = controller.getPDEViewFrame();
    const auto& info = controller.getPDEViewHeightInfo();
    if (info.mExpandPDEViewHeight <= 0)
        return current;
    auto rect = current;
    // Starts from the recorded full height, not the current one, so repeated calls don't add up:
    // with 400 and 60 a second call gives 340 again, not 280.
    rect.height = info.mExpandPDEViewHeight;
    rect = byAlert(rect);
    // Besides returning the frame, this resizes the pane view, and passes on only the height from
    // byAlert's result.
    setPaneHeight(controller.getPDEView(), rect.height);
    return rect;
}

void UDRXV2PaneTagTable::setPaneHeight(CDRXV2PDESuperView* view, double height)
{
    if (!view)
        return;
    auto changed = view->getPDEViewFrame();
    // An equal height returns early, so repeated frame requests don't set the view's frame again.
    if (changed.height == height)
        return;
    changed.height = height;
    view->setFrame(changed);
}
