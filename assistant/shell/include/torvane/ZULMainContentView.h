// The container of a page's view in the layouts: a plain view without drawing of its own.
#pragma once

#include <platform/ui/View.h>

class ZULMainContentView : public platform::ui::View {
public:
    using View::View;

protected:
    std::string_view kitClassName() const override { return "ZULMainContentView"; }
};
