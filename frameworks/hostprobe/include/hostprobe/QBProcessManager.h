// Whether another copy of this program runs already.
#pragma once

class QBProcessManager {
public:
    QBProcessManager() = delete;

    // YES when a running program other than this process has the same executable, or failing that the
    // same bundle identifier (a program without one matches nothing by identifier).
    static bool isAppRunning();
};
