// The simulated printer and the simulated scanner as child processes of a test: each is started on one
// fixture and is ready once it has written its ready line, which names the endpoint of each of its
// modules ("printer-sim ready vekp=127.0.0.1:PORT klpc=ADDRESS:PORT ..."). It ends when the object goes
// (its standard input closes) and is killed when the thread that started it ends, so a crashed test
// leaves none behind. The lines it writes later (finished jobs) can be read.
//
// The waits read the real clock, not the run loop's, and pump no run loop: a simulator answers the test's
// own code, whatever clock that runs on. Their limits only guard against a hang.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

struct SimulatorLaunch {
    // Starts the simulator through another program that execs it ("ip netns exec NAME").
    std::vector<std::string> prefix;
    // More options of the simulator, after "--fixture FILE".
    std::vector<std::string> arguments;
};

class SimulatorProcess {
public:
    // `fixture`: a fixture file, or a JSON text starting with "{" (written to a file for the run).
    SimulatorProcess(const std::string& program, const std::string& fixture, const SimulatorLaunch& launch = {});
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    bool isReady() const { return !m_endpoints.empty(); }
    // "HOST:PORT" of a module of the ready line; empty when it has none (or the simulator did not start).
    std::string endpoint(std::string_view module) const;
    std::string hostOf(std::string_view module) const;
    // 0 when the module has no endpoint.
    int portOf(std::string_view module) const;

    // The next line the simulator writes; empty when none comes within `limit` or its output ends.
    std::string nextLine(std::chrono::milliseconds limit);

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_buffer;
    std::map<std::string, std::string, std::less<>> m_endpoints;
    std::filesystem::path m_inlineFixture;
};

class SimulatedPrinter : public SimulatorProcess {
public:
    explicit SimulatedPrinter(const std::string& fixture, const SimulatorLaunch& launch = {});
    // The built simulator program.
    static const char* program();

    // "127.0.0.1:PORT" of the I/O plug-in's wire protocol.
    std::string endpoint(std::string_view module = "vekp") const { return SimulatorProcess::endpoint(module); }
};

class SimulatedScanner : public SimulatorProcess {
public:
    explicit SimulatedScanner(const std::string& fixture);

    // The port of the scanner's transport.
    int port() const { return portOf("is"); }
};
