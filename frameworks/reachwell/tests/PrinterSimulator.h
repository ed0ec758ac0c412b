// Test helpers: the simulated printer and scanner on fixtures of tests/fixtures, and a sandbox system root
// in which the plug-in finds the simulated printers and the queue-support framework.
#pragma once

#include <reachwell/Forward.h>

#include <testing/SimulatedPrinter.h>

#include <platform/core/SystemRoot.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A new, empty folder under the temporary folder.
std::filesystem::path freshTestFolder(const char* prefix);

// A file name under tests/fixtures, or a JSON text starting with "{" as it stands.
std::string reachwellFixture(const std::string& fixture);

class PrinterSimulator : public SimulatedPrinter {
public:
    explicit PrinterSimulator(const std::string& fixture) : SimulatedPrinter(reachwellFixture(fixture)) { }

    // The plug-in address of the printer.
    QBData address() const;
};

class ScannerSimulator : public SimulatedScanner {
public:
    explicit ScannerSimulator(const std::string& fixture) : SimulatedScanner(reachwellFixture(fixture)) { }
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
