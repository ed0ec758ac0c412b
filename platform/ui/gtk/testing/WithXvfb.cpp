// with-xvfb COMMAND [ARGUMENTS...]: runs the command on a display of its own (a fresh Xvfb) and ends
// with its exit status, so a program's windowed run can be a test. The command and the display are
// killed with this program, however it ends.
#include "XvfbServer.h"

#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: with-xvfb COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    auto server = platform::ui::gtk::XvfbServer::start();
    if (!server) {
        std::fprintf(stderr, "with-xvfb: %s\n", server.error().describe().c_str());
        return 2;
    }
    (*server)->prepareEnvironment();
    platform::Task command;
    command.setExecutablePath(argv[1]);
    command.setArguments(std::vector<std::string>(argv + 2, argv + argc));
    command.setEndsWithParent(true);
    if (auto launched = command.launch(platform::RunLoop::current()); !launched) {
        std::fprintf(stderr, "with-xvfb: %s\n", launched.error().describe().c_str());
        return 2;
    }
    command.waitUntilExit();
    if (!command.terminatedBySignal())
        return command.exitStatus();
    std::fprintf(stderr, "with-xvfb: %s ended by signal %d\n", argv[1], command.terminationSignal());
    return 1;
}
