// Text styles of the controls (R/_cdres/_style/style_m.ini, UTF-8), one section per style number.
#pragma once

#include <torvane/ZULINI.h>

#include <platform/ui/Color.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZULStyleINIManager {
public:
    static constexpr unsigned defaultFontSize = 13;

    explicit ZULStyleINIManager(std::shared_ptr<ZULINI> styleINI);
    // Nothing when style_m.ini is missing.
    static std::shared_ptr<ZULStyleINIManager> initWithRootPath(const std::filesystem::path& root);

    const std::shared_ptr<ZULINI>& styleINI() const { return m_styleINI; }

    bool isBoldForStyle(long style) const;
    bool isUnderLineForStyle(long style) const;
    // "Size" in points; 13 when absent, 0 when it is not a number.
    unsigned fontSizeForStyle(long style) const;
    // "Color" as hexadecimal RGB with or without "#" (text that is not hexadecimal is black); nothing when
    // absent, and the control keeps its own colour.
    std::optional<platform::ui::Color> colorForStyle(long style) const;
    // BUTTON_LABEL, CHECK_BOX ... for the known numbers, DEFAULT for every other.
    static std::string convertSectionNameFromStyle(long style);

    std::optional<std::string> modelValueForKey(std::string_view key, std::string_view section) const;
    bool modelBoolValueForKey(std::string_view key, std::string_view section) const;

    // The RGB value of a "Color" text: leading hexadecimal digits after an optional "#", 0 without any.
    static std::uint32_t rgbFromColorText(std::string_view text);

private:
    std::shared_ptr<ZULINI> m_styleINI;
};
