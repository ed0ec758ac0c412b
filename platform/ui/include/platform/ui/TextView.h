// A multi-line text area: wrapped text inside an inset, a scroll position, and a height that can be
// made to fit the text.
#pragma once

#include <platform/ui/Control.h>

#include <string>

namespace platform::ui {

class TextView : public Control {
public:
    TextView() = default;
    explicit TextView(Rect frame, std::string text = {}) : Control(frame), m_text(std::move(text)) { }

    std::string stringValue() const override { return m_text; }
    void setStringValue(std::string value) override;
    Value objectValue() const override { return Value(m_text); }
    void setObjectValue(Value value) override { setStringValue(value.toString()); }

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    // Space between the frame and the text on each side.
    Size textContainerInset() const { return m_inset; }
    void setTextContainerInset(Size inset);
    void setInset(double inset) { setTextContainerInset({ inset, inset }); }

    // The size the text takes wrapped to the width inside the inset, the inset included.
    Size fittingSize() const;
    // Keeps the width and takes the fitting height.
    void sizeToFit();

    // Distance of the visible top from the text's top; never past the end of the text.
    double scrollOffset() const { return m_scrollOffset; }
    void scrollToOffset(double offset);
    void scrollToTop() { m_scrollOffset = 0; }

    // The user types at the end of the text. False when not editable or disabled.
    bool typeText(std::string_view text);

    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "TextView"; }
    bool clicked() override { return false; }

private:
    std::string m_text;
    bool m_editable = true;
    Size m_inset { 0, 0 };
    double m_scrollOffset = 0;
};

} // namespace platform::ui
