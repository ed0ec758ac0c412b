// A titled box that groups views. Its title has its own colour, which a disabled group greys out.
#pragma once

#include <platform/ui/Color.h>
#include <platform/ui/Font.h>
#include <platform/ui/View.h>

#include <optional>
#include <string>

namespace platform::ui {

enum class BoxType { Primary, Secondary, Separator, Custom };
enum class TitlePosition { NoTitle, AboveTop, AtTop, BelowTop, AboveBottom, AtBottom, BelowBottom };

class Box : public View {
public:
    using View::View;

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    TitlePosition titlePosition() const { return m_titlePosition; }
    void setTitlePosition(TitlePosition position) { m_titlePosition = position; }
    BoxType boxType() const { return m_type; }
    void setBoxType(BoxType type) { m_type = type; }
    const Font& titleFont() const { return m_titleFont; }
    void setTitleFont(Font font) { m_titleFont = std::move(font); }
    const Color& titleColor() const { return m_titleColor; }
    void setTitleColor(Color color);
    // Whether the title draws its own background (then its colour is left alone when disabled).
    bool titleDrawsBackground() const { return m_titleDrawsBackground; }
    void setTitleDrawsBackground(bool draws) { m_titleDrawsBackground = draws; }

    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "Box"; }

private:
    std::string m_title;
    TitlePosition m_titlePosition = TitlePosition::AtTop;
    BoxType m_type = BoxType::Primary;
    Font m_titleFont = Font::system(11);
    Color m_titleColor = Color::controlText();
    bool m_titleDrawsBackground = false;
};

} // namespace platform::ui
