// Test helper: a simulator program started with "--fixture FILE --watch-stdin", ready once its standard
// output shows the ready marker followed by a port number and a line end. The program ends when the
// helper goes (its standard input closes).
#pragma once

#include <platform/core/Task.h>

#include <filesystem>
#include <string>

// A new, empty folder under the temporary folder.
std::filesystem::path freshTestFolder(const char* prefix);

class SimulatorProcess {
public:
    // `fixture`: a file name under tests/fixtures, or a JSON text starting with "{".
    SimulatorProcess(const char* program, const std::string& fixture, std::string readyMarker);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // 0 until ready.
    unsigned port() const { return m_port; }

private:
    platform::Task m_task;
    std::string m_marker;
    std::string m_output;
    std::filesystem::path m_inlineFixture;
    unsigned m_port = 0;
};
