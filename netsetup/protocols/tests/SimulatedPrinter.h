// Starts the simulated printer on a fixture and waits for its ready line; it ends when the object
// goes (its input closes).
#pragma once

#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

class SimulatedPrinter {
public:
    explicit SimulatedPrinter(const std::string& fixture, std::vector<std::string> prefix = {},
                              std::vector<std::string> extra = {})
    {
        std::vector<std::string> arguments = prefix;
        std::string program = PRINTER_SIM_PATH;
        if (!prefix.empty()) {
            program = prefix.front();
            arguments.erase(arguments.begin());
            arguments.push_back(PRINTER_SIM_PATH);
        }
        for (const char* a : {"--fixture"})
            arguments.push_back(a);
        arguments.push_back(std::string(WISPEL_PROTOCOLS_FIXTURES) + "/" + fixture);
        arguments.push_back("--watch-stdin");
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        m_task.setExecutablePath(program);
        m_task.setArguments(arguments);
        m_task.setStandardInput(platform::Task::Stream::Pipe);
        m_task.setStandardOutput(platform::Task::Stream::Pipe);
        m_task.setStandardError(platform::Task::Stream::Inherit);
        // Killed with the test process; "ip netns exec" execs the printer, which keeps the tie.
        m_task.setEndsWithParent(true);
        m_task.setOutputHandler([this](std::string_view chunk) {
            m_output.append(chunk);
            auto marker = m_output.find(" klpc=");
            if (marker == std::string::npos || m_output.find('\n', marker) == std::string::npos)
                return;
            auto colon = m_output.find(':', marker);
            m_host = m_output.substr(marker + 6, colon - marker - 6);
            m_port = static_cast<int>(std::strtol(m_output.c_str() + colon + 1, nullptr, 10));
        });
        auto& loop = platform::RunLoop::current();
        auto launched = m_task.launch(loop);
        EXPECT_TRUE(launched) << (launched ? "" : launched.error().describe());
        if (!launched)
            return;
        // Waits for the ready line or the end of the process; the bound only guards against a hang.
        loop.runUntil([this] { return m_port != 0 || m_task.hasTerminated(); }, std::chrono::minutes(2));
        EXPECT_NE(m_port, 0) << "printer-sim did not get ready: " << m_output;
    }
    ~SimulatedPrinter()
    {
        if (m_task.isRunning()) {
            m_task.closeInput();
            m_task.waitUntilExit();
        }
    }
    int port() const { return m_port; }
    // The port of another module of the ready line ("soap", "usb"); 0 when it has none.
    int portOf(const std::string& module) const
    {
        auto marker = m_output.find(" " + module + "=");
        if (marker == std::string::npos)
            return 0;
        auto colon = m_output.find(':', marker);
        return colon == std::string::npos ? 0 : static_cast<int>(std::strtol(m_output.c_str() + colon + 1, nullptr, 10));
    }
    const std::string& host() const { return m_host; }

private:
    platform::Task m_task;
    std::string m_output;
    std::string m_host;
    int m_port = 0;
};
