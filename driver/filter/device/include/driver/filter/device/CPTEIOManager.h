// The filter's one connection to the printer for a job. It asks the I/O-support framework for the queue's
// device address and connection kind, creates the I/O plug-in instance, obtains its I/O interface directly
// (one-way connections) or through the status monitor (two-way connections), configures and opens it, and
// then serves byte writes, flushes and information requests of the printer-command library, status reads,
// printer-control requests and cancellation.
//
// Cancel runs on the thread that forwards SIGTERM and on the status monitor's callback thread while the
// main thread may be inside Write; no lock is taken around the plug-in's operations.
#pragma once

#include <driver/filter/device/CQELSupport.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCString.h>
#include <driver/utility/DriverStatus.h>

#include <io-plugin/QELFilterInterface.h>
#include <printer-command/ZIDIRuzMessages.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

class CDebugManager;
class CPTECancelManager;
class CPTEDataManager;
class CPTEProxyManager;
class CVigiloManager;

class CPTEIOManager {
public:
    static constexpr std::uint32_t kStatusSize = 256;
    // Pauses between failed address-type queries: doubling from the first up to the longest.
    static constexpr std::chrono::milliseconds kAddressRetryFirstPause{50};
    static constexpr std::chrono::milliseconds kAddressRetryLongestPause{1600};

    CPTEIOManager();
    virtual ~CPTEIOManager();
    CPTEIOManager(const CPTEIOManager&) = delete;
    CPTEIOManager& operator=(const CPTEIOManager&) = delete;

    // Binds the I/O support, starts the status monitor, reads the device address and the address type.
    virtual DriverStatus OnInitialize(CPTEDataManager* dataManager, CDebugManager* debugManager, CPTECancelManager* cancelManager);
    // The proxy manager receives the monitor's notifications; the reference is the cancel callback's.
    virtual DriverStatus SetupInterface(CPTEProxyManager* proxyManager, void* reference);
    // The address type is not 12.
    virtual bool IsBiDConnection() const { return m_addressType != kQELAddressTypeUniDirectional; }
    // Whether the printer did not answer: the connection could not be opened, or a status read failed.
    bool IsPrinterSilent() const { return m_printerSilent; }
    // Not opened: 0, the buffer untouched. Fresh: the printer's reading, kept; else the kept copy.
    virtual DriverStatus Status(unsigned char* status, bool fresh);
    // -50 unless opened on a two-way connection.
    virtual DriverStatus PrinterControl(std::uint32_t request, void* block);
    // -50 unless opened.
    virtual DriverStatus Write(const void* bytes, std::uint32_t* length);
    // 0 when the interface is not set up.
    virtual DriverStatus Cancel();
    // Silent no-ops answering 0 until opened.
    virtual DriverStatus Flush(std::uint8_t value);
    virtual DriverStatus Tab();
    virtual DriverStatus GetInfo(void* info);
    virtual DriverStatus Control(void* element);
    // -50 unless the interface is set up.
    DriverStatus IOCTL(long code, void* argument);
    // The callbacks through which the printer-command library reaches this manager; -108 for a null record.
    DriverStatus GetIOProcs(SIOProcs* procs);
    // The general error through the proxy manager: an IPP reason when the PPD asks for them, else the
    // status monitor's localized text.
    DriverStatus SendUniDConnectionGeneralErrorMessage();
    long GetAddressType() const { return m_addressType; }

    static long GetAddressTypeCallBackProc(void* context);
    static long VEKXErrorCallBackProc(void* context, long error, char* text);

protected:
    bool IsAborted() const;
    DriverStatus SetAddressType();
    DriverStatus GetAddressTypeWithRetry();
    DriverStatus GetVEKInterface(void* reference);
    DriverStatus GetVEKInterfaceDirectVEK();
    DriverStatus GetVEKInterfaceViaVigilo(void* reference);
    DriverStatus SetOption();
    DriverStatus Open();
    DriverStatus SetOptionAfterOpened();
    void CleanupClass();

    std::unique_ptr<CVigiloManager> m_vigilo;
    CPTEDataManager* m_dataManager = nullptr;
    CDebugManager* m_debugManager = nullptr;
    CPTEProxyManager* m_proxyManager = nullptr;
    CQELSupport m_qelSupport;
    void* m_plugInInstance = nullptr;
    void* m_monitorIOInstance = nullptr;
    VEKIOInterface* m_interface = nullptr;
    CCString m_queueName;
    CCFData m_address;
    // Read by Cancel on the cancelling thread; the interface is in place before it reads true.
    std::atomic<bool> m_setUp{false};
    bool m_opened = false;
    std::atomic<bool> m_printerSilent{false};
    long m_addressType = 0;
    CPTECancelManager* m_cancelManager = nullptr;
    unsigned char m_statusCache[kStatusSize] = {};
};
