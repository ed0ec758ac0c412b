// Runs the local servers program over a fixture folder for a test, and waits for its ready line.
#pragma once

#include <platform/core/Task.h>

#include <filesystem>
#include <memory>
#include <string>

class LocalServerProcess {
public:
    // Starts the program and runs the calling thread's run loop until it has printed its port (or has
    // ended, or `readyTimeout` passed). started() tells which.
    explicit LocalServerProcess(const std::filesystem::path& fixtures);
    ~LocalServerProcess();

    bool started() const { return m_port > 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>".
    std::string base() const;
    // The lines the server logged, one per request: "<n> <method> <path>?<query> <body>".
    std::string requestLog() const;

    static std::filesystem::path programPath();

private:
    std::unique_ptr<platform::Task> m_task;
    std::string m_output;
    int m_port = -1;
};
