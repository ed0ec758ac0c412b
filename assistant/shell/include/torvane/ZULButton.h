// A button whose title takes the font size and weight of a text style of the medium's style INI.
#pragma once

#include <platform/ui/AttributedString.h>
#include <platform/ui/Button.h>

#include <string>

class ZULButton : public platform::ui::Button {
public:
    static constexpr unsigned defaultStyle = 0;

    ZULButton() = default;

    unsigned style() const { return m_style; }
    void setStyle(unsigned style) { m_style = style; }

    // The whole title in the style's system font, bold when the style says so.
    void setTitle(std::string title) override;
    void setTitle(std::string title, unsigned style);
    void setStringValue(std::string value) override { setTitle(std::move(value)); }
    void setStringValue(std::string value, unsigned style) { setTitle(std::move(value), style); }

    // The text in the system font of the style's size, bold when the style says so.
    platform::ui::AttributedString attributedStringWithString(const std::string& text) const;

protected:
    std::string_view kitClassName() const override { return "ZULButton"; }

private:
    unsigned m_style = defaultStyle;
};
