// The controller of one item row: it hears the row's clicks when its view is a ZULItemView.
#pragma once

#include <torvane/ZULItemView.h>

#include <tessel/QBViewController.h>

class ZULItemViewController : public QBViewController, public ZULItemViewDelegate {
public:
    using QBViewController::QBViewController;
    ~ZULItemViewController() override;

protected:
    void viewDidLoad() override;
};
