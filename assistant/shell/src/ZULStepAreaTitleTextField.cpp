#include <torvane/ZULStepAreaTitleTextField.h>

#include <tessel/QBColor.h>

ZULStepAreaTitleTextField::ZULStepAreaTitleTextField()
{
    setEditable(false);
    setSelectable(false);
    setBordered(false);
    setDrawsBackground(false);
}

void ZULStepAreaTitleTextField::setTitle(const std::string& title)
{
    setAlignment(platform::ui::TextAlignment::Center);
    platform::ui::TextAttributes attributes;
    attributes.font = platform::ui::Font::boldSystem(18);
    attributes.color = QBColor::norvoColor();
    setAttributedStringValue(platform::ui::AttributedString(title, attributes));
}
