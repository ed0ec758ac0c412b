// One simulated printer of a test network.
#include <testing/NetworkPrinter.h>

#include "NetworkCommands.h"

#include <platform/core/RunLoop.h>

#include <chrono>
#include <cstdlib>

#include <unistd.h>

namespace testnet {

NetworkPrinter::~NetworkPrinter()
{
    if (m_task.isRunning()) {
        m_task.closeInput();
        m_task.waitUntilExit();
    }
    if (!m_link.empty())
        detail::removeLink(m_link);
    if (m_namespace >= 0)
        ::close(m_namespace);
}

std::string NetworkPrinter::namespacePath() const
{
    return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(m_namespace);
}

platform::Expected<void> NetworkPrinter::start(const std::vector<std::string>& arguments)
{
    m_task.setExecutablePath("/usr/bin/nsenter");
    m_task.setArguments(arguments);
    m_task.setStandardInput(platform::Task::Stream::Pipe);
    m_task.setStandardOutput(platform::Task::Stream::Pipe);
    m_task.setStandardError(platform::Task::Stream::Inherit);
    // nsenter execs the printer, which keeps the tie to this thread.
    m_task.setEndsWithParent(true);
    m_task.setOutputHandler([this](std::string_view chunk) {
        m_output.append(chunk);
        for (auto end = m_output.find('\n', m_scanned); end != std::string::npos; end = m_output.find('\n', m_scanned)) {
            std::string line = m_output.substr(m_scanned, end - m_scanned);
            m_scanned = end + 1;
            const std::string announcement = "printer-sim address ";
            if (line.rfind(announcement, 0) == 0)
                m_announcedAddress = line.substr(announcement.size());
        }
    });
    if (auto launched = m_task.launch(platform::RunLoop::current()); !launched)
        return launched.error();
    auto ready = [this] {
        auto line = m_output.find("printer-sim ready");
        return line != std::string::npos && m_output.find('\n', line) != std::string::npos;
    };
    // Waits for the ready line or the end of the process; the bound only guards against a hang.
    platform::RunLoop::current().runUntil([&] { return ready() || m_task.hasTerminated(); }, std::chrono::minutes(2));
    if (!ready())
        return platform::Error("testnet", 3, "the printer on " + m_address + " did not get ready: " + m_output);
    return {};
}

int NetworkPrinter::portOf(const std::string& module) const
{
    auto line = m_output.find("printer-sim ready");
    if (line == std::string::npos)
        return 0;
    auto end = m_output.find('\n', line);
    auto marker = m_output.find(" " + module + "=", line);
    if (marker == std::string::npos || marker > end)
        return 0;
    auto colon = m_output.find(':', marker);
    return colon == std::string::npos || colon > end ? 0 : static_cast<int>(std::strtol(m_output.c_str() + colon + 1, nullptr, 10));
}

std::string NetworkPrinter::endpointOf(const std::string& module) const
{
    int port = portOf(module);
    return port == 0 ? std::string() : m_address + ":" + std::to_string(port);
}

platform::Expected<void> NetworkPrinter::moveTo(const std::string& address)
{
    std::string inside = namespacePath();
    for (const auto& command : std::vector<std::vector<std::string>> {
             { "addr", "flush", "dev", "eth0" },
             { "addr", "add", address, "brd", "+", "dev", "eth0" },
         }) {
        if (auto done = detail::runIp(command, inside); !done)
            return done.error();
    }
    m_address = address.substr(0, address.find('/'));
    return {};
}

platform::Expected<void> NetworkPrinter::unplug() { return detail::runIp({ "link", "set", m_link, "down" }); }

platform::Expected<void> NetworkPrinter::plugIn()
{
    if (auto done = detail::runIp({ "link", "set", m_link, "up" }); !done)
        return done;
    return detail::awaitForwarding(m_link);
}

} // namespace testnet
