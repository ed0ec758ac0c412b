// Runs the local servers program over a fixture folder for a test, and waits for its ready line. The
// program ends with the object, and is killed with the test process when that dies first.
#pragma once

#include <platform/core/Task.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// A self-signed certificate for 127.0.0.1 (its own authority) and its key, PEM files made at test time
// in a folder of the test; no key lives in the tree.
struct TestCertificate {
    std::filesystem::path certificate;
    std::filesystem::path key;
    static std::optional<TestCertificate> make(const std::filesystem::path& folder);
};

class LocalServerProcess {
public:
    // Starts the program and runs the calling thread's run loop until it has printed its port (or has
    // ended, or `readyTimeout` passed). started() tells which.
    // With a certificate the servers speak HTTPS only.
    explicit LocalServerProcess(const std::filesystem::path& fixtures, std::optional<TestCertificate> tls = std::nullopt);
    ~LocalServerProcess();

    bool started() const { return m_port > 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" ("https" with a certificate).
    std::string base() const;
    // The lines the server logged, one per request: "<n> <method> <path>?<query> <body>".
    std::string requestLog() const;

    static std::filesystem::path programPath();

private:
    std::unique_ptr<platform::Task> m_task;
    std::optional<TestCertificate> m_tls;
    std::string m_output;
    int m_port = -1;
};
