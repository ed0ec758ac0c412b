// The wrapper of a box whose title greys out with its enabled state.
#pragma once

#include <calderin/CDRXV2View.h>

#include <platform/ui/Color.h>

namespace platform::ui {
class Box;
}

class CDRXV2Box : public CDRXV2View {
public:
    platform::ui::Box* getBox() const;
    std::string getControlTitle() const override;
    OSStatus setControlTitle(const std::string& title) override;
    OSStatus setBoxTitleTextColor(const platform::ui::Color& color);
    // The base enabling; then a title that draws no background of its own takes the control text
    // colour, or the disabled one.
    OSStatus setEnable(bool enable) override;
};
