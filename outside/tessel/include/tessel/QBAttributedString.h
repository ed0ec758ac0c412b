// Styled texts the pages put into labels: plain or bold system font, and links.
#pragma once

#include <platform/core/URL.h>
#include <platform/ui/AttributedString.h>

#include <optional>
#include <string>

class QBAttributedString {
public:
    static platform::ui::AttributedString attributedStringWithString(const std::string& text, double systemFontOfSize);
    static platform::ui::AttributedString attributedStringWithBoldString(const std::string& text, double boldSystemFontOfSize);
    // The text underlined in the link colour (blue), linking to `url`; without a URL it only looks like a
    // link (its link target is empty), and the label's delegate decides what a click does.
    static platform::ui::AttributedString hyperlinkFromString(const std::string& text, const std::optional<platform::URL>& url);
};
