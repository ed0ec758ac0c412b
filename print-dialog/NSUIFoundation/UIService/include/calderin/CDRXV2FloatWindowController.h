// The pop-up message of a control: a semi-transparent window under the mouse, sized to its text, above
// the pop-up menus, never taking clicks or focus. The window comes from the pane's layout; its content
// view's first subview is the text field.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/ui/Geometry.h>

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class Window;
}

class CDRXV2FloatWindowController : public platform::Object {
public:
    explicit CDRXV2FloatWindowController(std::shared_ptr<platform::ui::Window> window);
    ~CDRXV2FloatWindowController() override;

    void setFloatMessage(std::optional<std::string> message) { mFloatMessageP = std::move(message); }
    const std::optional<std::string>& getFloatMessage() const { return mFloatMessageP; }
    // Nothing without a message; -50 when the window has no text field.
    OSStatus showWindow();
    OSStatus closeWindow();

    OSStatus setText(const std::string& text, platform::ui::Size textFieldSize);
    // The text's size in the field's font, 10 points wider; zero without a text field.
    platform::ui::Size getTextFieldSize(const std::string& text) const;
    static platform::ui::Size getWindowSizeForTextFieldSize(platform::ui::Size size)
    {
        return { size.width + 40, size.height + 20 };
    }
    platform::ui::Window* getWindow() const { return mWindowP.get(); }

private:
    std::shared_ptr<platform::ui::Window> mWindowP;
    std::optional<std::string> mFloatMessageP;
};
