// Base of the assistant's pages and areas: a view controller of the view kit, loaded from a layout.
#pragma once

#include <platform/ui/ViewController.h>

class QBViewController : public platform::ui::ViewController {
public:
    using ViewController::ViewController;
};
