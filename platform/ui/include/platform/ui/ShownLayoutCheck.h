// A window checked as a person sees it: what is shown of it (views not hidden, on the selected tab) must
// lie inside the window and inside its superview, overlap none of its shown siblings, show localised
// texts (no key where a caption belongs), a caption on every push button and a title on every column of a
// shown header, give every popup and editable field a label, show a picture in
// every image view and a choice in every popup, let no view that has nothing inside it stay empty, and
// show no caption twice.
//
// Tests run it over every layout in every state a person can bring it into; one line per problem names
// the view by its identifier (or class) and its frame in window coordinates.
#pragma once

#include <platform/ui/Forward.h>
#include <platform/ui/Geometry.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct ShownLayoutRules {
    // A text that is a key rather than a caption. By default: any text holding "NVIJ", a string-table
    // key ("STR3", "STR12-en") or a dotted code of letters and a number ("PrStSlID.0", "MoOp.1").
    std::function<bool(std::string_view text)> isKey = looksLikeKey;
    // The farthest a label may stand to the left of its control.
    double labelReach = 260;
    // The farthest a slider, stepper or picture may stand to the left of a control to be one with it (a
    // slider and its value field share the slider's label).
    double partGap = 24;
    // Whether an image view shown without a picture is a fault; a page whose pictures come and go with
    // its settings checks that every picture it names is found instead.
    bool pictureInEveryImageView = true;
    // Whether the window may show that caption on the views of those identifiers (a title, a label's
    // text without its colon, or a text the same as one): by default no caption shows twice.
    std::function<bool(std::string_view caption, const std::vector<std::string>& identifiers)> mayShowTwice;

    static bool looksLikeKey(std::string_view text);
};

std::vector<std::string> shownLayoutProblems(Window& window, const ShownLayoutRules& rules = {});

} // namespace platform::ui
