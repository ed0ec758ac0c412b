// The pipeline owner, one per process: creates the job's managers in a fixed order, runs the job, and
// releases them; its cancel path is reached from SIGTERM through the termination watcher's thread and
// from the status monitor's callbacks.
//
// Threads: the main thread runs initialisation, the spool-thread poll and the page loop. CancelJob may run
// on any thread but never in signal context: it sets the abort flag and forwards the cancel requests once,
// under a lock that the creation and the release of the managers it reaches take too.
#pragma once

#include <driver/filter/pipeline/CPTECancelManager.h>

#include <driver/utility/DriverStatus.h>

#include <atomic>
#include <csignal>
#include <mutex>

class CCFDictionary;
class CDebugManager;
class CPTEDataManager;
class CPTEIOManager;
class CPTEPrintOutManager;
class CPTEProxyManager;
class CPTESpoolFileManager;
class CPTEZIDIRuz;

class CPDFToECL {
public:
    static constexpr unsigned long kSpoolPollMicroseconds = 500000;

    virtual ~CPDFToECL();
    DriverStatus OnInitialize(unsigned long argc, char** argv, char** envp);
    // 0 on success and on a cancelled job.
    DriverStatus PrintOut();
    void CancelJob();
    // A stop from outside the scheduler: the job ends as a cancel ends it, but it is not cancelled.
    void Interrupt();
    bool IsInterrupted() const { return m_interrupted; }
    void CleanupClass();

    CPTECancelManager* GetCancelManager() { return &m_cancelManager; }

    // Why the job failed, where the user can do something about it (the printer's faults are the I/O
    // manager's).
    enum class EJobFault { kNone, kDocumentUnreadable };
    EJobFault GetJobFault() const { return m_fault; }
    // For a failed or stopped job: tells CUPS why (an "ERROR:" line) and answers the backend code that
    // ends the job (the printer's faults and a stop hold it for another try), or -50 for any other failure.
    int EndFailedJob();

protected:
    // Where the managers come from; tests put their own in place of the outside-facing ones.
    virtual CPTEDataManager* CreateDataManager();
    virtual CPTEIOManager* CreateIOManager();
    virtual CPTEZIDIRuz* CreateZIDIRuz();
    CPTEDataManager* GetDataManager() const { return m_dataManager; }

private:
    DriverStatus SetLanguages();
    DriverStatus InitializeDataManager(unsigned long argc, char** argv, char** envp);
    DriverStatus InitializeProxyManager();
    DriverStatus InitializeIOManager();
    DriverStatus InitializeZIDIRuz();
    DriverStatus InitializeSpoolFileManager();
    DriverStatus CheckPrinterWakeup();
    DriverStatus GetPrinterStatus(unsigned char* status);
    DriverStatus InitializePrintSetting();
    DriverStatus GetBRSData();
    DriverStatus BeforePrintCheck();
    DriverStatus InitializePrintOutManager();
    // The printer's inks from the status just read, as the queue's marker attributes.
    void ReportMarkers();
    // Makes a manager reachable by the cancel path.
    template <class Manager>
    void Publish(Manager*& member, Manager* manager);

    CPTEDataManager* m_dataManager = nullptr;
    CPTEIOManager* m_ioManager = nullptr;
    CPTEZIDIRuz* m_commandLibrary = nullptr;
    CPTEProxyManager* m_proxyManager = nullptr;
    CPTEPrintOutManager* m_printOutManager = nullptr;
    CPTESpoolFileManager* m_spoolFileManager = nullptr;
    CPTECancelManager m_cancelManager;
    CDebugManager* m_debugManager = nullptr;
    // Guards the three managers the cancel path reaches against their creation and release.
    std::mutex m_managerLock;
    std::atomic<bool> m_cancelForwarded{false};
    std::atomic<bool> m_interrupted{false};
    EJobFault m_fault = EJobFault::kNone;
};

extern CPDFToECL* gPDFToECL;

extern "C" {
// The SIGTERM handler: records the signal for the termination watcher, nothing else.
void FPDFToECLCancelJob(int signalNumber);
// The one the process entry installs: as FPDFToECLCancelJob for a signal from the scheduler, which is the
// filter's parent; a signal from anyone else is recorded as a stop.
void FPDFToECLTerminated(int signalNumber, siginfo_t* info, void* context);
int FPDFToECLCallBack(unsigned long code, void* owner);
int FNotificationProc(void* proxyManager, void const* message, void const** reply);
}

// The process entry. It leaves the job's outcome for the queue's backend (CJobOutcome.h): unfinished while
// it runs, then a backend code of EndFailedJob, or none; its exit status is 0 when the job printed, was
// cancelled or left its code, else that code or -50.
int QuillrunMain(int argc, char** argv, char** envp);
