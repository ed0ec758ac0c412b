// The tables a classic pane's view controller reads: which wrapper class and setting each nib tag gets,
// and which state words its set-up gives groups of controls. Main thread only.
#pragma once

#include <calderin/CDRXV2ControlRecords.h>
#include <calderin/CDRXV2Exception.h>

#include <cstdint>
#include <initializer_list>
#include <span>

namespace platform::ui {
class View;
}
class CDRXV2ControlContainer;
class CDRXV2PDEViewController;

// One row: the tags it covers, the wrapper class (none: the view-class rule) and the setting code (none: 0).
struct SNSPaneTagRow {
    std::initializer_list<std::int32_t> tags;
    const char* className;
    const char* code;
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
    // Applies every rule; a pane ID missing from the nib fails only its own rule, and the answers do not count.
    static void applyStates(CDRXV2ControlContainer& container, std::initializer_list<SNSPaneStateRule> rules);
};
