// The child views of a view as the control container walks them. Class operations only.
#pragma once

#include <memory>
#include <vector>

namespace platform::ui {
class View;
}

class UDRXV2View {
public:
    // SubViewMethod
    // For a tab view the views of all its tab items, in item order, shown or not; otherwise the
    // subviews. Empty for no view.
    static std::vector<std::shared_ptr<platform::ui::View>> getSubViews(const platform::ui::View* view);
    // Just the view; empty for no view.
    static std::vector<std::shared_ptr<platform::ui::View>> getViewArray(const std::shared_ptr<platform::ui::View>& view);
};
