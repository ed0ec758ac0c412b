// One row of the step area: the step's title, highlighted with a pointer triangle when it is the current
// step, or with a check mark when it is done.
//
// drawRect() gives what the row draws, which tests read; drawRect(Rect) draws it into the kit's graphics
// context for the screen.
#pragma once

#include <torvane/ZULStepAreaItemViewItem.h>

#include <platform/ui/Color.h>
#include <platform/ui/Geometry.h>
#include <platform/ui/View.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

// What one row draws.
struct ZULStepRowDrawing {
    platform::ui::Color fill;
    platform::ui::Color textColor;
    platform::ui::Rect textRect;
    // The pointer of the current step.
    std::optional<std::array<platform::ui::Point, 3>> triangle;
    // Where the check mark of a done step goes.
    std::optional<platform::ui::Point> checkOrigin;
};

class ZULStepAreaItemView : public platform::ui::View {
public:
    static constexpr double fontSize = 13;
    static constexpr double lineSpacing = 5;
    static constexpr double textMargin = 13;
    // The colour of the current step's row.
    static platform::ui::Color selectedColor() { return platform::ui::Color::rgb255(78, 99, 202); }

    ZULStepAreaItemView()
        : m_item(std::make_shared<ZULStepAreaItemViewItem>("", false))
    {
    }
    explicit ZULStepAreaItemView(std::shared_ptr<ZULStepAreaItemViewItem> item)
        : m_item(std::move(item))
    {
    }
    static std::shared_ptr<ZULStepAreaItemView> initWithStatusItemViewItem(
        std::shared_ptr<ZULStepAreaItemViewItem> item)
    {
        return std::make_shared<ZULStepAreaItemView>(std::move(item));
    }

    const std::shared_ptr<ZULStepAreaItemViewItem>& item() const { return m_item; }
    void setSelected(bool selected);
    void setFinished(bool finished);

    ZULStepRowDrawing drawRect() const;
    void drawRect(platform::ui::Rect dirtyRect) override;
    // The height of the text in the system font of `size` wrapped to `width`.
    static double textHeightForString(const std::string& text, double size, double width);

    void describe(platform::ui::ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "ZULStepAreaItemView"; }

private:
    std::shared_ptr<ZULStepAreaItemViewItem> m_item;
};
