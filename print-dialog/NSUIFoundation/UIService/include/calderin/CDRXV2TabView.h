// The wrapper of a tab view.
#pragma once

#include <calderin/CDRXV2Control.h>

#include <memory>
#include <vector>

namespace platform::ui {
class TabViewItem;
}

class CDRXV2TabView : public CDRXV2Control {
public:
    // The items of the wrapped tab view, in order; empty without one.
    std::vector<std::shared_ptr<platform::ui::TabViewItem>> getTabViewItems() const;
};
