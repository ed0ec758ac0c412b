// What the pipeline asks of the printer I/O manager: the connection's direction, status and control
// requests, the command stream's writes and cancellation.
//
// This build stands where the I/O manager over the maker's I/O plug-in will go: a one-way connection
// that writes the command stream to standard output, the stream CUPS hands to the queue's backend.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <printer-command/ZIDIRuzMessages.h>

#include <atomic>
#include <cstdint>

class CDebugManager;
class CPTECancelManager;
class CPTEDataManager;
class CPTEProxyManager;

class CPTEIOManager {
public:
    virtual ~CPTEIOManager() = default;
    virtual DriverStatus OnInitialize(CPTEDataManager* dataManager, CDebugManager* debugManager, CPTECancelManager* cancelManager);
    // The proxy manager and the owner are the references of the status monitor's callbacks.
    virtual DriverStatus SetupInterface(CPTEProxyManager* proxyManager, void* owner);
    virtual bool IsBiDConnection() const { return false; }
    // -50 on a one-way connection.
    virtual DriverStatus Status(unsigned char* status, bool fresh);
    virtual DriverStatus PrinterControl(std::uint32_t request, void* block);
    // -50 once cancelled or when the stream cannot be written.
    virtual DriverStatus Write(const void* bytes, std::uint32_t* length);
    virtual DriverStatus Cancel();
    // The printer-command library's other I/O requests; nothing to do on this connection.
    virtual DriverStatus Flush(std::uint8_t) { return kDriverNoErr; }
    virtual DriverStatus Tab() { return kDriverNoErr; }
    virtual DriverStatus GetInfo(void*) { return kDriverNoErr; }
    virtual DriverStatus Control(void*) { return kDriverNoErr; }
    // The callbacks through which the printer-command library reaches this manager; -108 for a null record.
    DriverStatus GetIOProcs(SIOProcs* procs);

protected:
    int m_fd = 1;
    std::atomic<bool> m_cancelled{false};
};
