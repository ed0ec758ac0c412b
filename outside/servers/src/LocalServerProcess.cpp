/*
 * Runs the servers program as a child, collects its output and takes the port from its ready line.
 * base() and requestLog() build on that port, which stays -1 if launching fails or no port is
 * printed. The destructor ends a child that is still running.
 */
#include <servers/LocalServerProcess.h>

#include <platform/core/RunLoop.h>

#include <httplib.h>

#include <chrono>

LocalServerProcess::LocalServerProcess(const std::filesystem::path& fixtures)
    : m_task(std::make_unique<platform::Task>())
{
    m_task->setExecutablePath(programPath().string());
    m_task->setArguments({ "--fixtures", fixtures.string() });
    m_task->setStandardInput(platform::Task::Stream::Pipe);
    m_task->setStandardOutput(platform::Task::Stream::Pipe);
    m_task->setStandardError(platform::Task::Stream::Inherit);
    m_task->setOutputHandler([this](std::string_view chunk) { m_output.append(chunk); });
    auto& loop = platform::RunLoop::current();
    if (!m_task->launch(loop))
        return;
    const std::string marker = "READY port=";
    // Output can come in pieces, so this waits for a line feed; stopping at the marker could cut
    // the port's digits. "READY port=8080" then gives 8080.
    loop.runUntil([&] { return m_output.find('\n') != std::string::npos || m_task->hasTerminated(); },
        std::chrono::seconds(30));
    auto at = m_output.find(marker);
    if (at != std::string::npos)
        m_port = std::atoi(m_output.c_str() + at + marker.size());
}

LocalServerProcess::~LocalServerProcess()
{
    if (m_task->isRunning()) {
        m_task->closeInput();
        m_task->terminate();
        m_task->waitUntilExit(std::chrono::seconds(30));
    }
}

std::string LocalServerProcess::base() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::string LocalServerProcess::requestLog() const
{
    httplib::Client client("127.0.0.1", m_port);
    auto result = client.Get("/_requests");
    // A failed request and an empty log both give an empty string.
    return result && result->status == 200 ? result->body : std::string();
}

std::filesystem::path LocalServerProcess::programPath()
{
    return LOCAL_SERVERS_PROGRAM;
}
