// A proxy of the tests between the I/O plug-in and the simulated printer that makes the printer falter.
// It listens on 127.0.0.1 on a port of its own, opens a connection to the printer for each one it takes,
// and passes the wire protocol's frames (<io-plugin/VEKWire.h>) on both ways, or does to them what its
// mode says. The mode can change at any time, and once the printer has been given some bytes of print
// data, so that a job meets the fault in its middle.
//
// Its connections are served on a thread of its own; every member may be called from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class FaultProxy {
public:
    enum class Mode {
        Pass,     // every frame passed on
        Silent,   // requests kept and nothing answered; the kept requests go on once the mode changes
        Late,     // answers held until `late` after the first request met in this mode: a printer waking up
        Slow,     // each answer held for `slow`
        Stall,    // requests are no longer read, and nothing is answered
        Drop,     // a connection that brings a request or an answer is closed
        Garbage,  // answers become bytes of no frame
        Cut,      // half of an answer, then its connection closes
        OverLong, // an answer whose length is more than a frame may hold
        Refuse,   // print data is answered Failed, not passed on
        Gone,     // every connection is closed, and each new one at once: the printer's process is gone
    };

    // `printer`: "127.0.0.1:PORT" of the simulated printer's wire protocol.
    explicit FaultProxy(const std::string& printer);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // "127.0.0.1:PORT"; empty when it could not listen.
    std::string endpoint() const;
    void setMode(Mode mode);
    // Switches to `mode` once `bytes` more bytes of print data have been passed on.
    void switchAfterPrintData(std::uint64_t bytes, Mode mode);
    void setDelays(std::chrono::milliseconds late, std::chrono::milliseconds slow);
    // Bytes of print data passed on to the printer so far.
    std::uint64_t printData() const;
    // Waits until the mode set by switchAfterPrintData has come; false when `limit` passes first.
    bool awaitSwitch(std::chrono::milliseconds limit);

private:
    struct Connection;
    struct Held;
    void run();
    void wake();

    int m_listener = -1;
    int m_wake = -1;
    std::uint16_t m_port = 0;
    std::string m_printer;
    mutable std::mutex m_mutex;
    std::condition_variable m_switched;
    Mode m_mode = Mode::Pass;
    std::optional<std::pair<std::uint64_t, Mode>> m_switch;
    std::chrono::milliseconds m_late{0}, m_slow{0};
    std::uint64_t m_printData = 0;
    bool m_stop = false;
    std::thread m_thread;
};
