// Fonts as data (family, size, weight) and the text measurement of the headless kit.
//
// There is no real rasteriser behind the kit, so text is measured by a fixed rule that code laying out
// text (shrinking a title until it fits, wrapping a label) can rely on in tests: each character advances
// half the font size (a wide East Asian character the whole size), bold text is 5 % wider, and a line is
// 1.2 times the size high. A windowed back end installs its own measurer with setMeasurer().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <platform/ui/Geometry.h>

namespace platform::ui {

enum class ControlSize { Regular, Small, Mini };
enum class TextAlignment { Left, Right, Center, Justified, Natural };

struct Font {
    static constexpr std::string_view systemFamily = "System";

    std::string family { systemFamily };
    double size = 13;
    bool bold = false;
    bool italic = false;

    static Font system(double size) { return { std::string(systemFamily), size, false, false }; }
    static Font boldSystem(double size) { return { std::string(systemFamily), size, true, false }; }
    static Font named(std::string family, double size) { return { std::move(family), size, false, false }; }
    // The system font's size for controls of that size: 13, 11 and 9 points.
    static double systemFontSize(ControlSize size)
    {
        return size == ControlSize::Mini ? 9 : size == ControlSize::Small ? 11 : 13;
    }

    // "System 13", "Bold 13" (bold system font), "Arial 35", "Arial Bold 12"; nullopt without a size.
    static std::optional<Font> parse(std::string_view text);
    std::string describe() const;

    friend bool operator==(const Font&, const Font&) = default;
};

class TextMeasure {
public:
    using Measurer = std::function<Size(std::string_view text, const Font& font, double maxWidth)>;

    // The size `text` takes in `font`, wrapped at word boundaries to `maxWidth` (0: no limit). Line
    // breaks in the text start new lines.
    static Size size(std::string_view text, const Font& font, double maxWidth = 0);
    // Installs another rule for the process; an empty function restores the fixed rule.
    static void setMeasurer(Measurer measurer);
    // The fixed rule itself.
    static Size fixedRule(std::string_view text, const Font& font, double maxWidth);
};

} // namespace platform::ui
