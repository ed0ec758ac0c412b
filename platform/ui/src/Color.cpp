// Colour text forms.
#include <platform/ui/Color.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace platform::ui {

namespace {

// Converts colours between text and components from 0 to 1. Color::parse reads either hex digits
// after a "#" or three or four decimal numbers, and bad text gives nullopt rather than a partial
// colour. Color::describe writes the hex form, which parse reads back to 8-bit precision.
std::optional<int> hexByte(std::string_view text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // "1g" would stop after the 1, so both digits must have been used.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Color> Color::parse(std::string_view text)
{
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
        if (text.size() != 6 && text.size() != 8)
            return std::nullopt;
        // Alpha starts at 255, so "#ff8000" is opaque and only the eight-digit form overwrites it.
        int parts[4] = { 0, 0, 0, 255 };
        for (std::size_t i = 0; i < text.size() / 2; ++i) {
            auto byte = hexByte(text.substr(i * 2, 2));
            if (!byte)
                return std::nullopt;
            parts[i] = *byte;
        }
        return Color { parts[0] / 255.0, parts[1] / 255.0, parts[2] / 255.0, parts[3] / 255.0 };
    }
    std::vector<double> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == ',') {
            ++i;
            continue;
        }
        double value = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        // Values outside 0 to 1 are refused, not clamped, and so is a fifth number.
        if (ec != std::errc() || value < 0 || value > 1 || numbers.size() == 4)
            return std::nullopt;
        numbers.push_back(value);
        i = static_cast<std::size_t>(end - text.data());
    }
    if (numbers.size() == 3)
        numbers.push_back(1);
    if (numbers.size() != 4)
        return std::nullopt;
    return Color { numbers[0], numbers[1], numbers[2], numbers[3] };
}

std::string Color::describe() const
{
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    // The longest form takes 10 bytes: "#", eight digits and the terminator.
    char buffer[16];
    // Opaque colours leave alpha out; an alpha of 0.5 is written as 80.
    if (alpha >= 1)
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(red), byte(green), byte(blue));
    else
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", byte(red), byte(green), byte(blue), byte(alpha));
    return buffer;
}

} // namespace platform::ui
