// The radio button of a re-setting row: its mouse-down goes to the row around it, so that a click on
// the button acts as a click anywhere on the row.
#pragma once

#include <torvane/ZULButton.h>

class ZULReSettingItemRadioButton : public ZULButton {
public:
    ZULReSettingItemRadioButton() = default;
    void mouseDown(platform::ui::Point point) override;
    // Makes the class known to the layout reader (once).
    static void registerClass();

protected:
    std::string_view kitClassName() const override { return "ZULReSettingItemRadioButton"; }
};
