// The wrapper of a plain view: enabled, disabled and hidden with its setting like any control, and the
// enclosing control of the wrappers of its subviews.
#pragma once

#include <calderin/CDRXV2Control.h>

class CDRXV2View : public CDRXV2Control {
public:
    platform::ui::View* getView() const { return getNibControl(); }
};
