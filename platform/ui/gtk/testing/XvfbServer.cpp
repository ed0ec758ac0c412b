// Xvfb for tests.
#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::ui::gtk {

namespace {

Error xvfbError(std::string message) { return Error(std::string(XvfbServer::errorDomain), 1, std::move(message)); }

} // namespace

Expected<std::unique_ptr<XvfbServer>> XvfbServer::start()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return xvfbError(std::string("no pipe for Xvfb: ") + std::strerror(errno));
    // Xvfb writes to descriptor 3 of its own; the dup2 of the spawn clears close-on-exec there.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    std::vector<std::string> arguments = { "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24", "-noreset" };
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return xvfbError(std::string("Xvfb cannot be started: ") + std::strerror(spawned));
    }
    std::unique_ptr<XvfbServer> server(new XvfbServer);
    server->m_pid = pid;
    std::string line;
    for (;;) {
        char buffer[32];
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        line.append(buffer, std::size_t(n));
        if (line.find('\n') != std::string::npos || line.size() > 16)
            break;
    }
    ::close(fds[0]);
    auto end = line.find('\n');
    if (end == std::string::npos || end == 0 || line.find_first_not_of("0123456789") != end)
        return xvfbError("Xvfb ended before it took connections");
    server->m_display = ":" + line.substr(0, end);
    return server;
}

void XvfbServer::prepareEnvironment() const
{
    ::setenv("DISPLAY", m_display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("GDK_BACKEND", "x11", 1);
    ::setenv("GSK_RENDERER", "cairo", 1);
    // Nothing of GL is loaded at all (its drivers leave allocations behind that nobody can free).
    ::setenv("GDK_DEBUG", "gl-disable", 1);
    ::setenv("GTK_A11Y", "none", 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
}

XvfbServer::~XvfbServer()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace platform::ui::gtk
