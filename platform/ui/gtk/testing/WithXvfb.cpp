// with-xvfb COMMAND [ARGUMENTS...]: runs the command on a display of its own (a fresh Xvfb) and ends
// with its exit status, so a program's windowed run can be a test.
#include "XvfbServer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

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
    pid_t pid = -1;
    if (int failed = posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ)) {
        std::fprintf(stderr, "with-xvfb: %s cannot be started: %s\n", argv[1], std::strerror(failed));
        return 2;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    std::fprintf(stderr, "with-xvfb: %s ended by signal %d\n", argv[1], WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return 1;
}
