/*
 * Runs a private cupsd for a test. The constructor writes two configuration files into a fresh
 * folder, launches the daemon, polls its socket from the run loop, and then points libcups and the
 * environment at that socket. The destructor undoes this in reverse: clients are pointed away
 * first, then the daemon is stopped, then the folder goes.
 */
#include "CupsServer.h"
#include "SimulatorProcess.h"

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool canConnect(const std::string& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The structure is zeroed and one byte is held back, so the path stays null-terminated; a
    // longer path would be cut short.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

CupsServer::CupsServer()
{
    m_folder = freshTestFolder("reachwell-cups-");
    for (const char* sub : { "etc/ppd", "spool/tmp", "cache", "state", "log" })
        std::filesystem::create_directories(m_folder / sub);
    auto at = [&](const char* sub) { return (m_folder / sub).string(); };
    std::string files = "ServerRoot " + at("etc") + "\nRequestRoot " + at("spool") + "\nTempDir " + at("spool/tmp")
        + "\nCacheDir " + at("cache") + "\nStateDir " + at("state") + "\nErrorLog " + at("log/error_log")
        + "\nAccessLog " + at("log/access_log") + "\nPageLog " + at("log/page_log")
        + "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n";
    std::string server = "Listen " + socketPath() + "\nBrowsing Off\nLogLevel warn\nDefaultAuthType None\n"
        "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
        "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n";
    EXPECT_TRUE(platform::File::writeAtomically(m_folder / "etc/cups-files.conf", files));
    EXPECT_TRUE(platform::File::writeAtomically(m_folder / "etc/cupsd.conf", server));

    m_task.setExecutablePath("/usr/sbin/cupsd");
    // With -f cupsd stays in the foreground, so the launched task is the server itself and can be
    // watched and terminated.
    m_task.setArguments({ "-f", "-c", at("etc/cupsd.conf"), "-s", at("etc/cups-files.conf") });
    m_task.setStandardInput(platform::Task::Stream::Null);
    m_task.setStandardOutput(platform::Task::Stream::Null);
    m_task.setStandardError(platform::Task::Stream::Inherit);
    auto& loop = platform::RunLoop::current();
    auto launched = m_task.launch(loop);
    // Google Test's ASSERT macros can't be used in a constructor, hence EXPECT followed by an
    // explicit return.
    EXPECT_TRUE(launched) << (launched ? "" : launched.error().describe());
    if (!launched)
        return;
    // Ready once its socket takes a connection; the bound only guards against a hang.
    auto socket = socketPath();
    auto probe = loop.addRepeatingTimer(std::chrono::milliseconds(10), [&] { m_ready = canConnect(socket); });
    // A cupsd that exits early, for example over its configuration, ends the wait at once instead
    // of using up the two minutes.
    loop.runUntil([&] { return m_ready || m_task.hasTerminated(); }, std::chrono::minutes(2));
    probe.cancel();
    EXPECT_TRUE(m_ready) << "cupsd did not open " << socket;
    ::setenv("CUPS_SERVER", socket.c_str(), 1);
    // The environment variable reaches programs started later; this call covers libcups in this
    // process.
    cupsSetServer(socket.c_str());
}

CupsServer::~CupsServer()
{
    cupsSetServer(nullptr);
    ::unsetenv("CUPS_SERVER");
    if (m_task.isRunning()) {
        m_task.terminate();
        // The daemon must be gone before its folder is removed, as it could still be writing logs
        // or state there.
        m_task.waitUntilExit();
    }
    std::error_code error;
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    std::filesystem::remove_all(m_folder, error);
}
