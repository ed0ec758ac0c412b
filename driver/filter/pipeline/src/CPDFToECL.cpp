// The pipeline owner and the process entry of the filter.
#include <driver/filter/pipeline/CPDFToECL.h>

#include <driver/filter/pipeline/CDebugManager.h>
#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/device/CPTEIOManager.h>
#include <driver/filter/pipeline/CPTEPrintOutManager.h>
#include <driver/filter/pipeline/CPTEProxyManager.h>
#include <driver/filter/pipeline/CPTESpoolFileManager.h>
#include <driver/filter/pipeline/CTerminationWatcher.h>
#include <driver/filter/raster/CPTEZIDIRuz.h>

#include <driver/filter/device/CPrinterInfoDictionary.h>
#include <driver/filter/device/CPrinterMarkers.h>
#include <driver/filter/device/CPrinterStatus.h>
#include <driver/filter/pipeline/CJobOutcome.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCString.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Bundle.h>
#include <platform/core/Clock.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

CPDFToECL* gPDFToECL = nullptr;

CPDFToECL::~CPDFToECL() { CleanupClass(); }

CPTEDataManager* CPDFToECL::CreateDataManager() { return new (std::nothrow) CPTEDataManager; }
CPTEIOManager* CPDFToECL::CreateIOManager() { return new (std::nothrow) CPTEIOManager; }
CPTEZIDIRuz* CPDFToECL::CreateZIDIRuz() { return new (std::nothrow) CPTEZIDIRuz; }

DriverStatus CPDFToECL::OnInitialize(unsigned long argc, char** argv, char** envp)
{
    SetLanguages();
    DriverStatus status = InitializeDataManager(argc, argv, envp);
    if (status == kDriverNoErr)
        status = InitializeProxyManager();
    if (status == kDriverNoErr)
        status = InitializeIOManager();
    if (status == kDriverNoErr)
        status = InitializeZIDIRuz();
    if (status == kDriverNoErr) {
        status = InitializeSpoolFileManager();
        if (status != kDriverNoErr)
            m_fault = EJobFault::kDocumentUnreadable;
    }
    if (status == kDriverNoErr)
        status = CheckPrinterWakeup();
    if (status == kDriverNoErr)
        status = InitializePrintSetting();
    if (status == kDriverNoErr)
        m_dataManager->WriteDebugParam(m_spoolFileManager->GetPDFData());
    return status;
}

DriverStatus CPDFToECL::SetLanguages()
{
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    const char* language = std::getenv("APPLE_LANGUAGE");
    if (!language)
        language = std::getenv("LANG");
    if (!language)
        return kDriverMemFullErr;
    // The language list of this process, which the localized lookups of the CUPS messages follow.
    platform::Bundle::setPreferredLanguages(std::vector<std::string>{language});
    std::setlocale(LC_MESSAGES, "");
    return kDriverNoErr;
}

DriverStatus CPDFToECL::InitializeDataManager(unsigned long argc, char** argv, char** envp)
{
    m_dataManager = CreateDataManager();
    if (!m_dataManager)
        return kDriverMemFullErr;
    if (m_debugManager) {
        argc = m_debugManager->GetArgumentCount();
        argv = m_debugManager->GetArgumentPP();
    }
    DriverStatus status = m_dataManager->OnInitialize(std::uint32_t(argc), argv, envp);
    return status == kDriverNoErr ? m_dataManager->InitializeMachineDataBundle() : status;
}

DriverStatus CPDFToECL::InitializeProxyManager()
{
    m_proxyManager = new (std::nothrow) CPTEProxyManager;
    return m_proxyManager ? m_proxyManager->OnInitialize(nullptr) : kDriverMemFullErr;
}

template <class Manager>
void CPDFToECL::Publish(Manager*& member, Manager* manager)
{
    std::lock_guard lock(m_managerLock);
    member = manager;
}

DriverStatus CPDFToECL::InitializeIOManager()
{
    // Reachable by a cancel from the start, so that a cancel while the connection opens reaches it.
    Publish(m_ioManager, CreateIOManager());
    if (!m_ioManager)
        return kDriverMemFullErr;
    m_ioManager->SetProxyManager(m_proxyManager);
    DriverStatus status = m_ioManager->OnInitialize(m_dataManager, m_debugManager, &m_cancelManager);
    return status == kDriverNoErr ? m_ioManager->SetupInterface(m_proxyManager, this) : status;
}

DriverStatus CPDFToECL::InitializeZIDIRuz()
{
    // A cancel reaches the library only once it has a handle to send the cancel message to.
    CPTEZIDIRuz* library = CreateZIDIRuz();
    if (!library)
        return kDriverMemFullErr;
    DriverStatus status = library->OnInitialize(m_dataManager, m_ioManager, &m_cancelManager);
    Publish(m_commandLibrary, library);
    return status;
}

DriverStatus CPDFToECL::InitializeSpoolFileManager()
{
    m_spoolFileManager = new (std::nothrow) CPTESpoolFileManager;
    return m_spoolFileManager ? m_spoolFileManager->OnInitialize(m_dataManager, &m_cancelManager) : kDriverMemFullErr;
}

DriverStatus CPDFToECL::GetPrinterStatus(unsigned char* status)
{
    DriverStatus result = m_ioManager->Status(status, true);
    return result == kDriverNoErr ? m_dataManager->SetPrinterStatus(status) : result;
}

DriverStatus CPDFToECL::CheckPrinterWakeup()
{
    if (!m_ioManager->IsBiDConnection())
        return kDriverNoErr;
    unsigned char status[CPTEDataManager::kPrinterStatusSize] = {};
    DriverStatus result = GetPrinterStatus(status);
    if (result != kDriverNoErr)
        return result;
    CPrinterInfoDictionary info;
    if (m_dataManager->GetMachineData()->GetPrinterInfoDictionary(&info) == kDriverNoErr && info.IsSuportDeepSleepMode()) {
        void* block[128 / sizeof(void*)] = {};
        block[0] = status;
        result = m_ioManager->PrinterControl(3, block);
        if (result != kDriverNoErr)
            return result;
    }
    result = m_dataManager->SetPrinterStatus(status);
    if (result == kDriverNoErr)
        ReportMarkers();
    return result;
}

void CPDFToECL::ReportMarkers()
{
    unsigned char* status = nullptr;
    if (m_dataManager->GetPrinterStatus(&status) != kDriverNoErr || !status)
        return;
    CPrinterStatus reply;
    if (reply.Allocate(status, CPTEDataManager::kPrinterStatusSize) == kDriverNoErr)
        m_proxyManager->DispAttributes(CPrinterMarkers::AttributeText(CPrinterMarkers::FromStatus(reply)));
}

DriverStatus CPDFToECL::GetBRSData()
{
    CCFString deviceID;
    DriverStatus status = m_dataManager->GetDeviceID(&deviceID);
    long version = 0;
    if (status == kDriverNoErr)
        status = m_dataManager->GetBRSVersion(&version);
    if (status != kDriverNoErr)
        return status;
    // Words of the host's pointer size, so that the addresses fit.
    std::uintptr_t block[9] = {};
    block[2] = reinterpret_cast<std::uintptr_t>(deviceID.GetTypeRef());
    block[4] = std::uintptr_t(version);
    if (m_ioManager->PrinterControl(2, block) == kDriverNoErr && block[0] > 0 && block[1] != 0)
        m_dataManager->SetBRSData(reinterpret_cast<unsigned char*>(block[1]), static_cast<unsigned long>(block[0]));
    return kDriverNoErr;
}

DriverStatus CPDFToECL::InitializePrintSetting()
{
    if (m_ioManager->IsBiDConnection()) {
        DriverStatus status = GetBRSData();
        if (status != kDriverNoErr)
            return status;
    }
    return m_dataManager->InitializePrintSetting(m_spoolFileManager);
}

DriverStatus CPDFToECL::BeforePrintCheck()
{
    if (!m_ioManager->IsBiDConnection())
        return kDriverNoErr;
    unsigned char* status = nullptr;
    m_dataManager->GetPrinterStatus(&status);
    void const* block[128 / sizeof(void*)] = {};
    block[0] = m_dataManager->GetPrintSettingRef()->GetTypeRef();
    block[1] = status;
    return m_ioManager->PrinterControl(1, block);
}

DriverStatus CPDFToECL::InitializePrintOutManager()
{
    // A cancel reaches the print-out manager once its rasterisation manager exists.
    auto* printOut = new (std::nothrow) CPTEPrintOutManager;
    if (!printOut)
        return kDriverMemFullErr;
    DriverStatus status = printOut->OnInitialize(m_dataManager, m_ioManager, m_commandLibrary, &m_cancelManager, m_spoolFileManager);
    Publish(m_printOutManager, printOut);
    return status;
}

DriverStatus CPDFToECL::PrintOut()
{
    const auto* abort = m_cancelManager.IsAbort();
    DriverStatus status = kDriverNoErr;
    if (!abort->load())
        status = m_spoolFileManager->ProcessPDF();
    if (status == kDriverNoErr && !abort->load())
        status = BeforePrintCheck();
    while (status == kDriverNoErr && !abort->load() && m_spoolFileManager->IsRunning())
        platform::Clock::current().sleepFor(std::chrono::microseconds(kSpoolPollMicroseconds));
    if (status == kDriverNoErr && !abort->load())
        status = m_dataManager->ChangePrintSetting(m_spoolFileManager);
    if (abort->load())
        return kDriverNoErr;
    if (status == kDriverNoErr)
        status = InitializePrintOutManager();
    if (status == kDriverNoErr)
        status = m_printOutManager->PrintOut(m_proxyManager);
    return abort->load() ? kDriverNoErr : status;
}

void CPDFToECL::Interrupt()
{
    m_interrupted = true;
    CancelJob();
}

void CPDFToECL::CancelJob()
{
    m_cancelManager.CancelJob();
    // Once is enough, and a plug-in whose cancel calls the monitor's cancel callback back on this
    // thread must not forward again under the lock it already holds.
    if (m_cancelForwarded.exchange(true))
        return;
    std::lock_guard lock(m_managerLock);
    if (m_ioManager)
        m_ioManager->Cancel();
    if (m_commandLibrary)
        m_commandLibrary->CancelJob();
    if (m_printOutManager)
        m_printOutManager->CancelJob();
}

void CPDFToECL::CleanupClass()
{
    // The cancel path lets go of the managers first, so none is deleted while a cancel uses it; they
    // are deleted outside the lock, since a monitor thread that is being ended may still be on its way
    // to cancel.
    CPTEPrintOutManager* printOut;
    CPTEZIDIRuz* library;
    CPTEIOManager* io;
    {
        std::lock_guard lock(m_managerLock);
        printOut = std::exchange(m_printOutManager, nullptr);
        library = std::exchange(m_commandLibrary, nullptr);
        io = std::exchange(m_ioManager, nullptr);
    }
    delete m_spoolFileManager;
    m_spoolFileManager = nullptr;
    delete printOut;
    delete library;
    delete io;
    // No notification comes any more: what the printer's conditions set ends with the job.
    if (m_proxyManager)
        m_proxyManager->ClearPrinterStateReasons();
    delete m_proxyManager;
    m_proxyManager = nullptr;
    delete m_dataManager;
    m_dataManager = nullptr;
    delete m_debugManager;
    m_debugManager = nullptr;
}

// Signal context: the signal is only recorded; the watcher started by the process entry cancels.
extern "C" void FPDFToECLCancelJob(int) { CTerminationWatcher::Record(); }

// The scheduler, which started the filter, sends SIGTERM when a person cancels the job or when it stops
// it; anyone else who sends it only ends the filter, and the job is no more cancelled than printed.
extern "C" void FPDFToECLTerminated(int signalNumber, siginfo_t* info, void*)
{
    if (info && info->si_pid != ::getppid())
        CTerminationWatcher::Record(CTerminationWatcher::ESignal::kStop);
    else
        FPDFToECLCancelJob(signalNumber);
}

extern "C" int FPDFToECLCallBack(unsigned long code, void* owner)
{
    if (owner && code == 1)
        static_cast<CPDFToECL*>(owner)->CancelJob();
    return 0;
}

extern "C" int FNotificationProc(void* proxyManager, void const* message, void const** reply)
{
    if (!reply)
        return kDriverMemFullErr;
    *reply = nullptr;
    if (!proxyManager)
        return kDriverMemFullErr;
    CCFDictionary copy;
    DriverStatus status = copy.CreateDictionaryCopy(message);
    if (status != kDriverNoErr)
        return status;
    CCFDictionary answer;
    return static_cast<CPTEProxyManager*>(proxyManager)->DispPrinterProxyMessage(copy, &answer);
}

namespace {

const char* PrinterFaultKey(CPTEIOManager::EPrinterFault fault)
{
    switch (fault) {
    case CPTEIOManager::EPrinterFault::kConnectionLost: return CPTEProxyManager::kConnectionLostError;
    case CPTEIOManager::EPrinterFault::kUnreadableAnswer: return CPTEProxyManager::kUnreadableAnswerError;
    case CPTEIOManager::EPrinterFault::kDataRefused: return CPTEProxyManager::kPrintDataRefusedError;
    case CPTEIOManager::EPrinterFault::kNotAnswering:
    case CPTEIOManager::EPrinterFault::kNone: break;
    }
    return CPTEProxyManager::kPrinterNotAnsweringError;
}

} // namespace

int CPDFToECL::EndFailedJob()
{
    const char* key = nullptr;
    int code = job_outcome::kRetryJob;
    const auto printerFault = m_ioManager ? m_ioManager->GetPrinterFault() : CPTEIOManager::EPrinterFault::kNone;
    if (m_interrupted)
        key = CPTEProxyManager::kInterruptedError;
    else if (m_fault == EJobFault::kDocumentUnreadable) {
        key = CPTEProxyManager::kDocumentUnreadableError;
        code = job_outcome::kCancelJob;
    } else if (printerFault != CPTEIOManager::EPrinterFault::kNone)
        key = PrinterFaultKey(printerFault);
    else
        return kDriverParamErr;
    // The job is tried again from its first page: the printer's stream cannot go on from another.
    const bool printedAgain = code == job_outcome::kRetryJob && m_ioManager && m_ioManager->HasPrinterTakenData();
    if (m_proxyManager)
        m_proxyManager->DispJobErrorMessage(key, printedAgain ? CPTEProxyManager::kJobPrintedAgainNote : nullptr);
    job_outcome::AwaitMessagesRead();
    return code;
}

namespace {

// The cancel of the scheduler, from the process's parent, against a stop from anyone else.
void InstallTerminationHandler()
{
    struct sigaction action = {};
    action.sa_sigaction = FPDFToECLTerminated;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int QuillrunMain(int argc, char** argv, char** envp)
{
    gPDFToECL = nullptr;
    // Until the job ends the backend learns that it has not: a filter that is killed says nothing more.
    const std::string job = argc > 1 && argv[1] ? argv[1] : "";
    job_outcome::Begin(job);
    CPDFToECL* owner = new (std::nothrow) CPDFToECL;
    CTerminationWatcher watcher;
    bool started = false, ended = false, completed = false;
    if (owner && watcher.Start(owner) == kDriverNoErr) {
        started = true;
        gPDFToECL = owner;
        InstallTerminationHandler();
        try {
            // Ended: printed or cancelled; completed: printed before any cancel or stop came.
            ended = owner->OnInitialize(static_cast<unsigned long>(argc), argv, envp) == kDriverNoErr
                && owner->PrintOut() == kDriverNoErr;
            completed = ended && !owner->GetCancelManager()->IsAbort()->load();
        } catch (...) {
            ended = false;
        }
    }
    // The watcher is gone before the owner: a late signal reaches nothing, and every recorded one is handled.
    watcher.Stop();
    int exitStatus = kDriverParamErr;
    bool left = false;
    const bool cancelled = started && owner->GetCancelManager()->IsAbort()->load() && !owner->IsInterrupted();
    if (started && !completed && !cancelled) {
        exitStatus = owner->EndFailedJob();
        // The backend ends the job with the code. A failed filter would have the scheduler stop the job as
        // "Filter failed" whenever it learns of the filter's end before it reads the reason.
        left = exitStatus != kDriverParamErr && job_outcome::Leave(job, exitStatus);
        if (left)
            exitStatus = 0;
    } else if (ended) {
        exitStatus = 0;
    }
    if (!left)
        job_outcome::Clear(job);
    gPDFToECL = nullptr;
    delete owner;
    return exitStatus;
}
