// Modal alerts and alert sheets.
#include <platform/ui/Alert.h>

#include <platform/ui/Application.h>
#include <platform/ui/TextField.h>

namespace platform::ui {

// Numbers an alert's buttons and carries the chosen button's code back to whoever shows the alert.
// Codes count up from FirstButton in the order of adding, and a button's action passes its code to
// answer(). That one method serves both ways of showing: a modal run waits for m_answer, while a
// sheet is ended through its parent window. The actions hold a bare this, so the alert must
// outlive any use of its buttons.
std::shared_ptr<Button> Alert::addButton(std::string title)
{
    auto button = std::make_shared<Button>(Rect { 0, 0, 90, 32 }, std::move(title));
    int code = ModalResponse::FirstButton + static_cast<int>(m_buttons.size());
    button->setIdentifier("button" + std::to_string(m_buttons.size() + 1));
    button->setAction([this, code](Control&) { answer(code); });
    m_buttons.push_back(button);
    return button;
}

std::vector<std::string> Alert::buttonTitles() const
{
    std::vector<std::string> out;
    for (auto& b : m_buttons)
        out.push_back(b->title());
    return out;
}

void Alert::ensureButtons()
{
    if (m_buttons.empty())
        addButton("OK");
}

int Alert::runModal()
{
    ensureButtons();
    // An answer left from an earlier run could end this one without waiting.
    m_answer.reset();
    m_modal = true;
    int code = Application::shared().runAlert(*this);
    m_modal = false;
    return code;
}

std::shared_ptr<Window> Alert::makeWindow()
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 420, 150 }, Window::Style { false, false, false, false });
    window->setIdentifier("alert");
    auto message = std::make_shared<TextField>(Rect { 20, 100, 380, 20 }, m_message);
    message->setIdentifier("message");
    message->setEditable(false);
    window->contentView()->addSubview(message);
    auto informative = std::make_shared<TextField>(Rect { 20, 60, 380, 36 }, m_informative);
    informative->setIdentifier("informative");
    informative->setEditable(false);
    window->contentView()->addSubview(informative);
    // Buttons run leftwards from x = 400 with steps of width + 10: of two that are 90 wide, the
    // first lands at 300, the second at 200.
    double x = 400;
    for (auto& button : m_buttons) {
        x -= button->frame().width + 10;
        button->setFrameOrigin({ x, 14 });
        window->contentView()->addSubview(button);
    }
    return window;
}

bool Alert::beginSheet(Window& window, Window::SheetHandler handler)
{
    ensureButtons();
    m_answer.reset();
    m_window = makeWindow();
    return window.beginSheet(m_window, std::move(handler));
}

bool Alert::answer(int code)
{
    if (m_modal && !m_answer) {
        m_answer = code;
        return true;
    }
    if (m_window && m_window->sheetParent()) {
        // Keeps the sheet alive while it ends, even if a handler begins another and replaces
        // m_window.
        auto keep = m_window;
        return keep->sheetParent()->endSheet(*keep, code);
    }
    return false;
}

} // namespace platform::ui
