// A colour as four components from 0 to 1, kept as data so tests can read what a control shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static Color rgb(double r, double g, double b, double a = 1) { return { r, g, b, a }; }
    // Components given over 255.
    static Color rgb255(int r, int g, int b) { return { r / 255.0, g / 255.0, b / 255.0, 1 }; }
    static Color grey(double white, double a = 1) { return { white, white, white, a }; }
    static Color black() { return { 0, 0, 0, 1 }; }
    static Color white() { return { 1, 1, 1, 1 }; }
    static Color clear() { return { 0, 0, 0, 0 }; }
    // The system's text colours of enabled and disabled controls.
    static Color controlText() { return black(); }
    static Color disabledControlText() { return grey(0.5); }
    // The system's other named colours, fixed in the headless kit.
    static Color windowBackground() { return grey(0.925); }
    static Color controlBackground() { return white(); }
    static Color control() { return grey(0.87); }
    static Color selectedControl() { return rgb(0.70, 0.84, 1.0); }
    static Color alternateSelectedControl() { return rgb(0.02, 0.46, 0.91); }
    static Color keyboardFocusIndicator() { return rgb(0.23, 0.6, 0.99, 0.5); }
    static Color grid() { return grey(0.8); }
    static Color highlight() { return white(); }
    static Color shadow() { return black(); }

    // "#rrggbb", "#rrggbbaa" or four numbers "r g b a" from 0 to 1; nullopt for anything else.
    static std::optional<Color> parse(std::string_view text);
    // "#rrggbb" or "#rrggbbaa" when not opaque.
    std::string describe() const;

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace platform::ui
