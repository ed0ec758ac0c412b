// The maker's colour of titles.
#pragma once

#include <platform/ui/Color.h>

class QBColor {
public:
    // An opaque blue, "#1a4f8b".
    static platform::ui::Color norvoColor() { return platform::ui::Color::rgb255(0x1A, 0x4F, 0x8B); }
};
