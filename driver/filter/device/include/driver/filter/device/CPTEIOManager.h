// The filter's one connection to the printer for a job. It asks the I/O-support framework for the queue's
// device address and connection kind, creates the I/O plug-in instance, obtains its I/O interface directly
// (one-way connections) or through the status monitor (two-way connections), configures and opens it, and
// then serves byte writes, flushes and information requests of the printer-command library, status reads,
// printer-control requests and cancellation.
//
// Until the printer has taken print data of the job, an operation the printer does not answer is tried
// again at a bounded pace (CPrinterAnswerWait), the printer's state shown once meanwhile and cleared once it
// answers; after that a failed write ends the job's stream, and the manager keeps why.
//
// Cancel runs on the thread that forwards SIGTERM and on the status monitor's callback thread while the
// main thread may be inside Write; no lock is taken around the plug-in's operations.
#pragma once

#include <driver/filter/device/CPrinterAnswerWait.h>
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
class CCFString;
class CPTEProxyManager;
class CVigiloManager;

class CPTEIOManager {
public:
    static constexpr std::uint32_t kStatusSize = 256;
    // Pauses between failed address-type queries: doubling from the first up to the longest.
    static constexpr std::chrono::milliseconds kAddressRetryFirstPause = CPrinterAnswerWait::kFirstPause;
    static constexpr std::chrono::milliseconds kAddressRetryLongestPause = CPrinterAnswerWait::kLongestPause;
    // Shown once the printer answers again, before any progress line can be.
    static constexpr const char* kPrinterAnswersKey = "Filter.Localize.Key.PrinterAnswers";

    // Why the printer failed the job.
    enum class EPrinterFault { kNone, kNotAnswering, kConnectionLost, kUnreadableAnswer, kDataRefused };

    CPTEIOManager();
    virtual ~CPTEIOManager();
    CPTEIOManager(const CPTEIOManager&) = delete;
    CPTEIOManager& operator=(const CPTEIOManager&) = delete;

    // Where the printer's state goes while it does not answer, from the address-type query on.
    void SetProxyManager(CPTEProxyManager* proxyManager) { m_proxyManager = proxyManager; }
    // Binds the I/O support, starts the status monitor, reads the device address and the address type.
    virtual DriverStatus OnInitialize(CPTEDataManager* dataManager, CDebugManager* debugManager, CPTECancelManager* cancelManager);
    // The proxy manager receives the monitor's notifications; the reference is the cancel callback's.
    virtual DriverStatus SetupInterface(CPTEProxyManager* proxyManager, void* reference);
    // The address type is not 12.
    virtual bool IsBiDConnection() const { return m_addressType != kQELAddressTypeUniDirectional; }
    // The first fault of the printer that failed an operation: kNone while there was none.
    EPrinterFault GetPrinterFault() const { return m_fault; }
    // Whether print data of the job reached the printer, after which the job cannot be tried again whole
    // without printing its first pages twice.
    bool HasPrinterTakenData() const { return m_printerTookData; }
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
    // status monitor's localized text, as information that the job's later messages replace.
    DriverStatus SendUniDConnectionGeneralErrorMessage();
    // The printer's state while it does not answer, shown once, and cleared once it answers again.
    void ShowPrinterNotAnswering();
    void ShowPrinterAnswers();
    long GetAddressType() const { return m_addressType; }

    static long GetAddressTypeCallBackProc(void* context);
    // Shows the printer's state and answers -1: the manager, not the plug-in, tries a write again.
    static long VEKXErrorCallBackProc(void* context, long error, char* text);
    static EPrinterFault FaultOf(DriverStatus status);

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
    // Runs `attempt` until it succeeds; see the overview. On a connection opened afresh when `reopen`.
    template <class Attempt>
    DriverStatus UntilThePrinterAnswers(Attempt attempt, bool reopen);
    void Reopen();
    void NoteFault(DriverStatus status);
    DriverStatus SendPrinterMessage(std::int32_t kind, std::int32_t event, const CCFString& text);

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
    bool m_printerTookData = false;
    bool m_notAnsweringShown = false;
    EPrinterFault m_fault = EPrinterFault::kNone;
    long m_addressType = 0;
    CPTECancelManager* m_cancelManager = nullptr;
    unsigned char m_statusCache[kStatusSize] = {};
};
