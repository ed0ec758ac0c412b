// with-xvfb [--window-manager] COMMAND [ARGUMENTS...]: runs the command on a display of its own (a fresh
// Xvfb) and ends with its exit status, so a program's windowed run can be a test. With --window-manager,
// or SUITE_WINDOW_MANAGER=1 in its environment as the windowed tests read it, the command starts once a
// window manager manages the display, as on a person's desktop. The command,
// the manager and the display are killed with this program, however it ends.
#include "XvfbServer.h"

#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    int first = 1;
    const bool asked = argc > 1 && std::strcmp(argv[1], "--window-manager") == 0;
    if (asked)
        ++first;
    const char* wanted = std::getenv("SUITE_WINDOW_MANAGER");
    const bool windowManager = asked || (wanted && std::strcmp(wanted, "1") == 0);
    if (argc <= first) {
        std::fprintf(stderr, "usage: with-xvfb [--window-manager] COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    auto server = platform::ui::gtk::XvfbServer::start();
    if (!server) {
        std::fprintf(stderr, "with-xvfb: %s\n", server.error().describe().c_str());
        return 2;
    }
    if (windowManager)
        if (auto started = (*server)->startWindowManager(); !started) {
            std::fprintf(stderr, "with-xvfb: %s\n", started.error().describe().c_str());
            return 2;
        }
    (*server)->prepareEnvironment();
    platform::Task command;
    command.setExecutablePath(argv[first]);
    command.setArguments(std::vector<std::string>(argv + first + 1, argv + argc));
    command.setEndsWithParent(true);
    if (auto launched = command.launch(platform::RunLoop::current()); !launched) {
        std::fprintf(stderr, "with-xvfb: %s\n", launched.error().describe().c_str());
        return 2;
    }
    command.waitUntilExit();
    if (!command.terminatedBySignal())
        return command.exitStatus();
    std::fprintf(stderr, "with-xvfb: %s ended by signal %d\n", argv[first], command.terminationSignal());
    return 1;
}
