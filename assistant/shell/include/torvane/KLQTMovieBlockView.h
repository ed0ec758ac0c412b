// A transparent cover over a movie: it takes every click itself, so the movie under it cannot be operated.
#pragma once

#include <platform/ui/View.h>

class KLQTMovieBlockView : public platform::ui::View {
public:
    using View::View;

    platform::ui::View* hitTest(platform::ui::Point point) override
    {
        return !isHidden() && frame().contains(point) ? this : nullptr;
    }
    void mouseDown(platform::ui::Point) override { }

protected:
    std::string_view kitClassName() const override { return "KLQTMovieBlockView"; }
};
