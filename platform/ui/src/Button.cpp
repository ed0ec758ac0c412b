// Push buttons, check boxes and radio buttons.
#include <platform/ui/Button.h>

#include <algorithm>

namespace platform::ui {

// Holds a button's title and its off, on or mixed state, with the click rules that move between
// them. Clicks and object values both go through setState, which applies the mixed-state rule and
// asks for a redraw only on a real change. The title carries its own font attribute, so setTitle
// and setFont each keep it in step with the control's font.
std::string_view controlStateName(ControlState state)
{
    switch (state) {
    case ControlState::On: return "on";
    case ControlState::Mixed: return "mixed";
    case ControlState::Off: break;
    }
    return "off";
}

Button::Button(Rect frame, std::string title, ButtonType type) : Control(frame), m_type(type) { setTitle(std::move(title)); }

void Button::setTitle(std::string title)
{
    TextAttributes attributes;
    attributes.font = font();
    m_title = AttributedString(std::move(title), attributes);
    setNeedsDisplay();
}

void Button::setFont(Font font)
{
    Control::setFont(font);
    m_title.setFont(font);
}

void Button::setState(ControlState state)
{
    // Mixed becomes On before the comparison, so a button that is already On and may not be mixed
    // returns without a redraw.
    if (state == ControlState::Mixed && !m_allowsMixedState)
        state = ControlState::On;
    if (state == m_state)
        return;
    m_state = state;
    setNeedsDisplay();
}

void Button::setAllowsMixedState(bool allows)
{
    m_allowsMixedState = allows;
    // Keeps the stored state valid once mixed is no longer allowed.
    if (!allows && m_state == ControlState::Mixed)
        m_state = ControlState::On;
}

void Button::setObjectValue(Value value)
{
    // The sign picks the state: -1 asks for Mixed, 0 for Off and 5 for On. setState still turns
    // Mixed into On where it is not allowed.
    auto v = value.toInteger();
    setState(v < 0 ? ControlState::Mixed : v == 0 ? ControlState::Off : ControlState::On);
}

bool Button::clicked()
{
    switch (m_type) {
    case ButtonType::Switch:
    case ButtonType::Toggle:
    case ButtonType::PushOnPushOff:
    case ButtonType::OnOff:
        // With mixed allowed the cycle is Off, Mixed, On, Off; without it, Off and On alternate.
        if (m_state == ControlState::Mixed)
            setState(ControlState::On);
        else if (m_state == ControlState::On)
            setState(ControlState::Off);
        else
            setState(m_allowsMixedState ? ControlState::Mixed : ControlState::On);
        break;
    case ButtonType::Radio:
        setState(ControlState::On);
        // Only direct subviews of the same parent with an equal group are switched off. This
        // happens on a click, not in setState, so setting a radio button On from code leaves its
        // siblings alone.
        if (auto* parent = superview())
            for (auto& view : parent->subviews()) {
                auto* other = dynamic_cast<Button*>(view.get());
                if (other && other != this && other->isRadio() && other->radioGroup() == m_radioGroup)
                    other->setState(ControlState::Off);
            }
        break;
    default:
        break;
    }
    return true;
}

Size Button::fittingSize() const
{
    const auto text = TextMeasure::size(title(), font());
    // A check box or radio button draws its box before the title; a push button pads both sides.
    const bool boxed = m_type == ButtonType::Switch || m_type == ButtonType::Radio;
    // Text 50 wide gives 72 for a boxed button and 74 for the rest. The height never drops below
    // the current frame's.
    const double width = text.width + (boxed ? 22.0 : 24.0);
    return { width, std::max(frame().height, text.height) };
}

void Button::describe(ViewDescription& out) const
{
    Control::describe(out);
    out.addText("title", m_title.describe());
    // Indexed by the numeric value of ButtonType, so the order here must follow the enumerators.
    static constexpr std::string_view types[] = { "push", "pushOnPushOff", "toggle", "checkBox", "radio", "momentaryChange", "onOff", "momentaryLight" };
    out.add("type", std::string(types[static_cast<int>(m_type)]));
    if (m_type != ButtonType::MomentaryPush)
        out.add("state", std::string(controlStateName(m_state)));
    if (m_image)
        out.add("image", m_image->describe());
}

} // namespace platform::ui
