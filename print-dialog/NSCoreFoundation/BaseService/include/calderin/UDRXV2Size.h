// Size conversions between the drawing and the window system's types. Class operations only.
#pragma once

#include <platform/ui/Geometry.h>

class UDRXV2Size {
public:
    // ConvertMethod: both systems share one size type here, so the size is handed back as it is.
    static platform::ui::Size CGSizeToNSSize(const platform::ui::Size& size) { return size; }
};
