// A text field whose text takes its font, weight, underline and colour from a text style of the
// medium's style INI, with parts between square brackets shown in bold.
#pragma once

#include <platform/ui/AttributedString.h>
#include <platform/ui/TextField.h>

#include <string>

class ZULStyleINIManager;

class ZULTextField : public platform::ui::TextField {
public:
    static constexpr unsigned defaultStyle = 100;

    ZULTextField() = default;

    unsigned style() const { return m_style; }
    void setStyle(unsigned style) { m_style = style; }

    // The text styled by the field's style; an empty text is set plainly.
    void setStringValue(std::string value) override;
    void setStringValue(std::string value, unsigned style);

    // The styling rule shared with the cell-less controls: the whole text in the style's system font
    // (bold when the style says so), underlined and coloured as the style says, and every "[" … "]" pair
    // (full-width brackets too) replaced by its inner text in the bold font of the same size. Without a
    // style table the text keeps the default size of 13 points.
    static platform::ui::AttributedString styledString(
        const std::string& text, unsigned style, const ZULStyleINIManager* styles);
    // The style table of the shared resource manager, nullptr without one.
    static const ZULStyleINIManager* sharedStyles();

protected:
    std::string_view kitClassName() const override { return "ZULTextField"; }

private:
    unsigned m_style = defaultStyle;
};
