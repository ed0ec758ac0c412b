/*
 * Registers the controller as its item view's delegate and withdraws it on destruction.
 */
#include <torvane/ZULItemViewController.h>

ZULItemViewController::~ZULItemViewController()
{
    if (!isViewLoaded())
        return;
    // Another delegate set in the meantime is left alone.
    if (auto* item = dynamic_cast<ZULItemView*>(view().get()); item && item->delegate() == this)
        item->setDelegate(nullptr);
}

void ZULItemViewController::viewDidLoad()
{
    QBViewController::viewDidLoad();
    if (auto* item = dynamic_cast<ZULItemView*>(view().get()))
        item->setDelegate(this);
}
