// The title of the main area: bold, in the maker's colour, as large as fits (24 points at most).
#pragma once

#include <platform/ui/AttributedString.h>
#include <platform/ui/TextField.h>

#include <optional>
#include <string>

class ZULMainAreaTitleTextField : public platform::ui::TextField {
public:
    static constexpr double largestFontSize = 24;
    // The title shrinks no further than this, even when it still does not fit.
    static constexpr double smallestFontSize = 8;

    ZULMainAreaTitleTextField();

    // Nothing for no title. Starts at 24 points and takes one point less while the text is wider or
    // higher than the field; aligned left, right for a right-to-left layout.
    void setTitle(const std::optional<std::string>& title);
    std::string title() const { return stringValue(); }

    platform::ui::TextAttributes defaultAttributes() const { return defaultAttributesWithFontSize(largestFontSize); }
    platform::ui::TextAttributes defaultAttributesWithFontSize(double size) const;

protected:
    std::string_view kitClassName() const override { return "ZULMainAreaTitleTextField"; }
};
