// The status monitor's I/O interface on a two-way connection: it passes every operation on to the plug-in's
// own interface and, while the job's data flows, watches the printer's status replies. A printer that runs
// out of paper or opens its cover gets its message shown through the filter's notification callback, and
// writes wait until the printer is ready again or the job is cancelled; a job cancelled at the printer's
// panel is cancelled through the filter's cancel callback.
//
// Writes come from the filter's printing thread; Cancel may come from any thread while a write waits.
#pragma once

#include <io-plugin/QELFilterInterface.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace vigilo {

// The status and error codes of a status reply; `valid` is false for anything else.
struct PrinterState {
    bool valid = false;
    std::uint8_t code = 0;
    std::uint8_t error = 0;
};

// Reads fields 1 and 2 of a binary status reply of at most 256 bytes.
PrinterState readPrinterState(const char* reply, std::size_t size);

class MonitoredConnection {
public:
    explicit MonitoredConnection(VEKIOInterface* plugIn);

    VEKIOInterface* interface() { return &m_interface.io; }

    // How often the status is read while data flows, and while a write waits for the printer.
    static constexpr std::chrono::milliseconds watchInterval{200};
    static constexpr std::chrono::milliseconds waitInterval{500};

private:
    struct Interface {
        VEKIOInterface io;
        MonitoredConnection* owner;
    };
    static MonitoredConnection& of(VEKIOInterface* self);
    static const VEKIOFunctions functions;

    int32_t setUp(long kind, void* record);
    int32_t write(const char* bytes, long* length);
    int32_t cancel();
    int32_t printerControl(unsigned long code, void* block);

    // Reads the status; shows a problem, waits for it to pass; false when the job was cancelled meanwhile.
    bool watch();
    PrinterState readState();
    void notify(long kind, long event, const std::string& text);
    bool sleepUnlessCancelled(std::chrono::milliseconds interval);

    Interface m_interface;
    VEKIOInterface* m_plugIn;
    int (*m_cancelCallback)(unsigned long, void*) = nullptr;
    void* m_cancelContext = nullptr;
    int (*m_notificationCallback)(void*, const void*, const void**) = nullptr;
    void* m_notificationContext = nullptr;
    std::optional<std::chrono::steady_clock::time_point> m_lastWatch;
    bool m_cancelledAtPanel = false;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
};

} // namespace vigilo
