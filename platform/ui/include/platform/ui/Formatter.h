// Text formatters of editable fields: each keystroke's resulting text is offered to the formatter, which
// accepts it, rejects it (the field keeps its text and the system beeps) or rejects it with a
// replacement that the field shows instead. When editing ends, the formatter may rewrite the text once
// more (a number clamped into its limits), before the field's delegate hears of the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::ui {

class Formatter {
public:
    virtual ~Formatter() = default;
    // `partial` is the whole text as it would be after the keystroke.
    virtual bool isPartialStringValid(const std::string& partial, std::optional<std::string>& replacement) = 0;
    // The text the field keeps when editing ends; by default the text itself.
    virtual std::string stringForEndOfEditing(const std::string& text) { return text; }
};

// The system beep. Headless, it only counts, so tests can hear it.
void beep();
std::uint64_t beepCount();

} // namespace platform::ui
