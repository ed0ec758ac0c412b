// Test helper: a simulated scanner process started from a fixture, ready once it printed its port.
#pragma once

#include "SimulatorProcess.h"

#include <cstdint>
#include <string>

class ScannerSimulator {
public:
    // A fixture file name under tests/fixtures, or a JSON text starting with "{".
    explicit ScannerSimulator(const std::string& fixture)
        : m_process(SCANNER_SIM_PATH, fixture, "scanner-sim ready is=127.0.0.1:")
    {
    }

    std::uint16_t port() const { return static_cast<std::uint16_t>(m_process.port()); }

private:
    SimulatorProcess m_process;
};
