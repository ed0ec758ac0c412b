// Xvfb for tests.
#include "XvfbServer.h"

#include <platform/core/RunLoop.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>

#include <sys/wait.h>

namespace platform::ui::gtk {

namespace {

Error xvfbError(std::string message) { return Error(std::string(XvfbServer::errorDomain), 1, std::move(message)); }

} // namespace

Expected<std::unique_ptr<XvfbServer>> XvfbServer::start()
{
    std::unique_ptr<XvfbServer> server(new XvfbServer);
    // Shared with the handler, which stays set for Xvfb's whole life.
    auto line = std::make_shared<std::string>();
    auto& process = server->m_process;
    process.setExecutablePath("/usr/bin/Xvfb");
    // The display number comes on its standard output; its log goes to standard error.
    process.setArguments({ "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24", "-noreset" });
    process.setStandardInput(Task::Stream::Null);
    process.setStandardOutput(Task::Stream::Pipe);
    process.setOutputHandler([line](std::string_view chunk) {
        if (line->size() < 64)
            line->append(chunk);
    });
    // Killed with the test process, so a crashed test leaves no display behind holding its output open.
    process.setEndsWithParent(true);
    if (auto launched = process.launch(RunLoop::current()); !launched)
        return xvfbError("Xvfb cannot be started: " + launched.error().describe());
    // The limit only guards against an Xvfb that hangs.
    RunLoop::current().runUntil(
        [&] { return line->find('\n') != std::string::npos || process.hasTerminated(); }, std::chrono::minutes(2));
    auto end = line->find('\n');
    if (end == std::string::npos || end == 0 || line->find_first_not_of("0123456789") != end)
        return xvfbError("Xvfb ended before it took connections");
    server->m_display = ":" + line->substr(0, end);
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
    // Also runs at process exit (a test environment is deleted then), when the clock and the run loops
    // may be gone already: the end is waited for directly, not on a loop.
    pid_t pid = m_process.processIdentifier();
    if (!m_process.terminate())
        return;
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace platform::ui::gtk
