// The tables a classic pane's view controller reads: which wrapper class and setting each nib tag gets,
// which tab views it knows by their items, and which state words its set-up gives groups of controls; and
// the heights the classic panes share: the alert message's and the 173-point floor. Main thread only.
#pragma once

#include <calderin/CDRXV2ControlRecords.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/ui/Geometry.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <utility>

namespace platform::ui {
class View;
}
namespace platform::ui {
class Window;
}
class CDRXV2ControlContainer;
class CDRXV2PDEDialogView;
class CDRXV2PDESuperView;
class CDRXV2PDEViewController;

// One row: the tags it covers, the wrapper class (none: the view-class rule) and the setting code (none: 0).
struct SNSPaneTagRow {
    std::initializer_list<std::int32_t> tags;
    const char* className;
    const char* code;
};

// One tab view the pane knows: its class test, and the pane ID, setting code (none: 0) and wrapper class it
// gets.
struct SNSPaneTabViewRule {
    bool (*isMyClassView)(const platform::ui::View* view, const SNSControlCreationData* record);
    std::int32_t paneID;
    const char* code;
    const char* className;
};

// One set-up rule: the controls' state word of a state type.
struct SNSPaneStateRule {
    std::initializer_list<std::int32_t> paneIDs;
    std::uint32_t type;
    std::uint32_t word;
};

class UDRXV2PaneTagTable {
public:
    // The row covering the tag; none outside the table.
    static const SNSPaneTagRow* findRow(std::span<const SNSPaneTagRow> table, std::int32_t tag);
    // Fills the record's class and setting from the tag's row; a row without a class takes the controller's
    // view-class rule. -50 for a tag outside the table, which sends the framework to its own rule.
    static OSStatus fillControlCreationData(CDRXV2PDEViewController& controller, std::span<const SNSPaneTagRow> table,
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    // Fills the record from the first rule whose class test knows the view; no when none does.
    static bool fillTabViewCreationData(
        std::span<const SNSPaneTabViewRule> rules, platform::ui::View* view, SNSControlCreationData& record);
    // Applies every rule; a pane ID missing from the nib fails only its own rule, and the answers do not count.
    static void applyStates(CDRXV2ControlContainer& container, std::initializer_list<SNSPaneStateRule> rules);
    // Gives each icon of the pane IDs, in order, its float window on the layout's window and keeps it among
    // the controller's float controls; a pane ID without an icon of the class is passed over.
    static OSStatus attachFloatWindows(CDRXV2PDEViewController& controller,
        const std::shared_ptr<platform::ui::Window>& window, std::initializer_list<std::int32_t> paneIDs,
        const char* className = "CDRXV2SystemIconImageView");
    // The same for controls of several classes: each pane ID with the class its control must be of.
    static OSStatus attachFloatWindows(CDRXV2PDEViewController& controller,
        const std::shared_ptr<platform::ui::Window>& window,
        std::span<const std::pair<std::int32_t, const char*>> controls);
    // Hands the dialog to the opening button (a dialog-open button) of the pane ID; -50 without one.
    static OSStatus handDialogToOpener(CDRXV2ControlContainer* container, std::int32_t paneID, CDRXV2PDEDialogView* dialogView);

    // The lowest a classic pane ever gets.
    static constexpr double kMinimumPaneHeight = 173;
    // The alert message at that pane ID of the container, when there, sets the expanded height (the
    // pane's), the alert's height and its setting.
    static void takeAlertHeight(CDRXV2PDEViewController& controller, CDRXV2ControlContainer* container,
        std::int32_t alertPaneID);
    // Without the alert's height while the alert setting is 0; none when that setting cannot be read.
    static std::optional<platform::ui::Rect> shrinkByAlert(const CDRXV2PDEViewController& controller, platform::ui::Rect rect);
    // The same, never below 173 points; the rectangle unchanged when the alert setting cannot be read.
    static platform::ui::Rect frameByAlertStatus(const CDRXV2PDEViewController& controller, platform::ui::Rect rect);
    // With an expanded height, that height as the alert rule changes it, given to the pane view; the
    // pane's frame otherwise.
    static platform::ui::Rect expandedFrame(const CDRXV2PDEViewController& controller,
        const std::function<platform::ui::Rect(platform::ui::Rect)>& byAlert);
    // The pane view gets that height when it has another.
    static void setPaneHeight(CDRXV2PDESuperView* view, double height);
};

// A new object of the class into the handle (a pane view's controller, a controller's container); -108,
// the handle left alone, when it cannot be made.
template <class Made, class Base> OSStatus drxMakeRef(platform::Ref<Base>& outObject)
{
    platform::Ref<Base> made(new (std::nothrow) Made(), platform::adoptRef);
    if (!made)
        return kDRXMemFullErr;
    outObject = std::move(made);
    return kDRXNoErr;
}
