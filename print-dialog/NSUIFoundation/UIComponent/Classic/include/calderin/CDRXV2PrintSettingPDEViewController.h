// The classic print-setting pane's controller: four tag tables (main view, automatic-mode options, manual
// preset, advanced options) and two view-class rules pick each nib view's wrapper and setting; the set-up
// gives the wrappers their show, hide and enable rules; the pane's height follows the advanced area
// ("ECAv") and the alert message, never below 173 points. Main thread only.
#pragma once

#include <calderin/CDRXV2PDEViewController.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>

class CDRXV2ControlContainer;
class CDRXV2PDESuperView;
class CDRXV2PrintSettingPanelObject;

class CDRXV2PrintSettingPDEViewController : public CDRXV2PDEViewController {
public:
    // The lowest a classic pane ever gets.
    static constexpr double kMinimumPaneHeight = 173;

    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    // Each -50 for a tag outside its table.
    OSStatus getControlCreationDataByTagIDForPrintSettingView(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    OSStatus getControlCreationDataByTagIDForAutoModeOption(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    OSStatus getControlCreationDataByTagIDForManualPresetOption(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    OSStatus getControlCreationDataByTagIDForAdvanceOption(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSViewClass(platform::ui::View* view, SNSControlCreationData& record) override;

    OSStatus initializeControls() override;
    OSStatus onSetupPDEViewHeightInfo() override;

    // The height the pane wants now; sets the view's frame only when that differs from it.
    platform::ui::Rect frame() const override;
    // The rectangle without the alert's height while no alert shows, and never below 173 points.
    platform::ui::Rect frameByAlertStatus(platform::ui::Rect rect) const;
    // What the layouts' controllers share. The pane view gets that height when it has another.
    static void setPaneHeight(CDRXV2PDESuperView* view, double height);
    // The alert message at that pane ID of the container, when there, sets the expanded height (the
    // pane's), the alert's height and its setting.
    static void takeAlertHeight(CDRXV2PDEViewController& controller, CDRXV2ControlContainer* container,
        std::int32_t alertPaneID);
    // With an expanded height, that height as the alert rule changes it, given to the pane view; the
    // pane's frame otherwise.
    static platform::ui::Rect expandedFrame(const CDRXV2PDEViewController& controller,
        const std::function<platform::ui::Rect(platform::ui::Rect)>& byAlert);
    // Without the alert's height while the alert setting is 0; none when that setting cannot be read.
    static std::optional<platform::ui::Rect> shrinkByAlert(const CDRXV2PDEViewController& controller, platform::ui::Rect rect);
    // Stops the status timer, shows the reply on the display button of the container (missing: -50 when it
    // is required, and nothing refreshed) and refreshes the pane (reason 1).
    static OSStatus showPrinterStatusReply(
        CDRXV2PDEViewController& controller, CDRXV2ControlContainer* container, bool buttonRequired);

    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override;
    OSStatus hideDialog();
    OSStatus updateWithPrinterStatusReply() override;
    OSStatus setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override;

    // None when the pane's panel object is of another class.
    CDRXV2PrintSettingPanelObject* getPrintSettingPanelObject() const;

    // One row of a tag table: the tags it covers, the wrapper class (none: the view's class rule) and the
    // setting code (none: 0).
    struct TagRow {
        std::initializer_list<std::int32_t> tags;
        const char* className;
        const char* code;
    };

protected:
    // The record of the row that covers the tag; -50 for a tag no row covers.
    template <std::size_t N>
    OSStatus fillFromTable(const TagRow (&table)[N], platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
    {
        return fillFromRows(table, N, view, tag, record);
    }

private:
    OSStatus fillFromRows(const TagRow* rows, std::size_t count, platform::ui::View* view, std::int32_t tag,
        SNSControlCreationData& record);
};
