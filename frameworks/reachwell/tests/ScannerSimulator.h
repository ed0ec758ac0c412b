// Test helper: a simulated scanner process started from a fixture, ready once it printed its port.
#pragma once

#include <platform/core/Task.h>

#include <cstdint>
#include <filesystem>
#include <string>

class ScannerSimulator {
public:
    // A fixture file name under tests/fixtures, or a JSON text starting with "{".
    explicit ScannerSimulator(const std::string& fixture);
    ~ScannerSimulator();

    std::uint16_t port() const { return m_port; }

private:
    platform::Task m_task;
    std::string m_output;
    std::filesystem::path m_inlineFixture;
    std::uint16_t m_port = 0;
};
