// The check of a shown layout (platform/ui/ShownLayoutCheck.h) as the print dialog's panes and dialogs
// take it, the same for every test that looks at them.
#pragma once

#include <platform/ui/ShownLayoutCheck.h>

#include <string>
#include <string_view>
#include <vector>

namespace calderin_test {

inline platform::ui::ShownLayoutRules paneLayoutRules()
{
    platform::ui::ShownLayoutRules rules;
    // A pane's pictures come and go with its settings (the layout check finds every one it names).
    rules.pictureInEveryImageView = false;
    // The large-format extension-setting pane holds the roll width twice: the popup's caption among the
    // roll-paper options, and the roll the output goes on in the paper-size information.
    rules.mayShowTwice = [](std::string_view, const std::vector<std::string>& identifiers) {
        return identifiers == std::vector<std::string> { "rollWidthText", "sizeRollWidth" };
    };
    return rules;
}

} // namespace calderin_test
