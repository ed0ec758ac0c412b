// The process entry of the setup assistant: the broken-pipe signal ignored, the command line kept, the
// view classes registered, the main window's controller made the application delegate, and the run.
//
// "--dump" launches as usual, waits until the first page is shown (or the run ended), prints the main
// window's view tree on standard output and ends: 0 when the window was shown, 1 otherwise (the alerts
// shown are then printed on standard error).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class ZULMainWindowController;

class ZULApplicationMain {
public:
    // How long --dump waits for the first page, on the process clock.
    static constexpr auto dumpTimeout = std::chrono::seconds(60);

    static int run(int argc, char** argv);
    // What every run of the pages does first: the broken-pipe signal ignored, the command line kept, the
    // view classes registered and the main window's controller made the application delegate; nullptr
    // (told on standard error) when the window cannot be loaded.
    static std::shared_ptr<ZULMainWindowController> prepare(const std::vector<std::string>& arguments);
    // What every run does last: the bundle freed while the process still stands.
    static void finish();

private:
    static int runModes(const std::vector<std::string>& arguments);
};
