// Test helpers: a simulated printer process started from a fixture, and a sandbox system root in which
// the plug-in finds the simulated printers and the queue-support framework.
#pragma once

#include "SimulatorProcess.h"

#include <reachwell/Forward.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PrinterSimulator {
public:
    // Starts printer-sim with the fixture (a file name under tests/fixtures, or a JSON text starting with
    // "{") and waits for its ready line.
    explicit PrinterSimulator(const std::string& fixture);

    bool isReady() const { return m_process.port() != 0; }
    // "127.0.0.1:PORT"
    std::string endpoint() const;
    // The plug-in address of the printer.
    QBData address() const;

private:
    SimulatorProcess m_process;
};

// A fresh system root holding the queue-support framework, the CUPS queue list and $VEKP_DEVICES for the
// duration of a test.
class ReachwellSandbox {
public:
    ReachwellSandbox();
    ~ReachwellSandbox();

    const std::filesystem::path& root() const { return m_root; }
    void setDevices(const std::vector<const PrinterSimulator*>& printers);
    // Writes "/etc/cups/printers.conf" with one queue per entry (name, device URI).
    void setQueues(const std::vector<std::pair<std::string, std::string>>& queues);

private:
    std::filesystem::path m_root;
    std::optional<platform::ScopedSystemRoot> m_systemRoot;
};
