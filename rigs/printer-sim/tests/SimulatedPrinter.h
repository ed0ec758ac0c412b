// Test helper: the simulated printer as a child process fed one fixture file, ready once it has written
// its ready line; it ends when its standard input closes, or is killed when the test process dies. Its
// later lines (finished jobs) can be read.
#pragma once

#include <platform/core/Task.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

class SimulatedPrinter {
public:
    SimulatedPrinter(const std::string& program, const std::filesystem::path& fixture,
        std::vector<std::string> arguments = {})
    {
        int input[2], output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> words { program, "--fixture", fixture.string() };
        words.insert(words.end(), arguments.begin(), arguments.end());
        words.push_back("--watch-stdin");
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // Forked by hand, as the lines are read here with a limit in real time, not through a run loop.
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            platform::Task::endWithParent(parent);
            dup2(input[0], 0);
            dup2(output[1], 1);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        m_output = output[0];
        auto ready = nextLine(std::chrono::seconds(30));
        const std::string marker = "vekp=";
        if (auto at = ready.find(marker); at != std::string::npos)
            m_endpoint = ready.substr(at + marker.size(), ready.find_first_of(" \n", at) - at - marker.size());
    }
    ~SimulatedPrinter()
    {
        if (m_input >= 0)
            close(m_input);
        if (m_output >= 0)
            close(m_output);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }
    SimulatedPrinter(const SimulatedPrinter&) = delete;
    SimulatedPrinter& operator=(const SimulatedPrinter&) = delete;

    // "127.0.0.1:PORT" of the plug-in protocol; empty when the printer did not start.
    const std::string& endpoint() const { return m_endpoint; }
    int output() const { return m_output; }

    // The next line the printer writes; empty when none comes within `limit`.
    std::string nextLine(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (auto end = m_buffer.find('\n'); end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd entry { m_output, POLLIN, 0 };
            if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) != 1)
                return {};
            char chunk[512];
            ssize_t got = read(m_output, chunk, sizeof chunk);
            if (got <= 0)
                return {};
            m_buffer.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_endpoint;
    std::string m_buffer;
};
