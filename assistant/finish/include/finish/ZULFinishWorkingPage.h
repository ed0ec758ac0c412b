// A progress page that must not be left while it works: no Back, Next, Cancel or stash, and no question
// when the application is quit.
#pragma once

#include <torvane/ZULSingleProgressViewController.h>

class ZULFinishWorkingPage : public ZULSingleProgressViewController {
public:
    using ZULSingleProgressViewController::ZULSingleProgressViewController;
    bool canGoPrevious() override { return false; }
    bool canGoNext() override { return false; }
    bool canCancel() override { return false; }
    bool canStashViewController() override { return false; }
    bool showAlertWhenTerminate() override { return false; }
};
