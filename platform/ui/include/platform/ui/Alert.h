// A modal alert: message, informative text, style, icon and buttons. The first button answers
// ModalResponse::FirstButton, the second SecondButton and so on; without buttons an "OK" button is added.
#pragma once

#include <platform/ui/Button.h>
#include <platform/ui/Image.h>
#include <platform/ui/Window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

enum class AlertStyle { Warning, Informational, Critical };

class Alert {
public:
    Alert() = default;
    // Its buttons answer this very alert.
    Alert(const Alert&) = delete;
    Alert& operator=(const Alert&) = delete;

    const std::string& messageText() const { return m_message; }
    void setMessageText(std::string text) { m_message = std::move(text); }
    const std::string& informativeText() const { return m_informative; }
    void setInformativeText(std::string text) { m_informative = std::move(text); }
    AlertStyle style() const { return m_style; }
    void setStyle(AlertStyle style) { m_style = style; }
    const ImageRef& icon() const { return m_icon; }
    void setIcon(ImageRef icon) { m_icon = std::move(icon); }

    std::shared_ptr<Button> addButton(std::string title);
    const std::vector<std::shared_ptr<Button>>& buttons() const { return m_buttons; }
    std::vector<std::string> buttonTitles() const;

    // Shows the alert and waits for the answer (see Application): the return code.
    int runModal();
    // Shows the alert as a sheet on `window`; a click on one of its buttons ends the sheet with that
    // button's code. The alert must outlive the sheet.
    bool beginSheet(Window& window, Window::SheetHandler handler);
    // The sheet window while the alert is shown as a sheet.
    const std::shared_ptr<Window>& window() const { return m_window; }

    // Gives the answer of the alert shown now (modal or sheet); false when it is not shown.
    bool answer(int code);

private:
    friend class Application;
    void ensureButtons();
    std::shared_ptr<Window> makeWindow();

    std::string m_message;
    std::string m_informative;
    AlertStyle m_style = AlertStyle::Warning;
    ImageRef m_icon;
    std::vector<std::shared_ptr<Button>> m_buttons;
    std::shared_ptr<Window> m_window;
    std::optional<int> m_answer;
    bool m_modal = false;
};

} // namespace platform::ui
