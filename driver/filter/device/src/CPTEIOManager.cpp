// The filter's connection to the printer.
#include <driver/filter/device/CPTEIOManager.h>

#include <driver/filter/device/CMachineDataBundle.h>
#include <driver/filter/device/CPrinterInfoDictionary.h>
#include <driver/filter/device/CVigiloManager.h>
#include <driver/filter/pipeline/CPDFToECL.h>
#include <driver/filter/pipeline/CPTECancelManager.h>
#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/pipeline/CPTEProxyManager.h>

#include <driver/utility/CCFMutableDictionary.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CSupportPrinterList.h>

#include <platform/core/Clock.h>
#include <platform/core/UserDefaults.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace {
// Carries the job's data, status queries and control requests to the printer through a plug-in
// interface, which is obtained directly or, on two-way connections, by way of the status monitor.
// OnInitialize finds the printer's address and connection type, SetupInterface then creates and
// opens the interface, and CleanupClass takes it all down. The flags for set up and opened decide
// which calls may reach the plug-in. Opening, writing and fresh status queries share one retry
// loop, which also shows and withdraws the "not answering" message and keeps the first fault.
constexpr const char* kDirectInterface = "9CF5882D-9C56-4522-B1D5-10D190BE390C";
constexpr const char* kMonitoredInterface = "911AFABB-A1D4-4A1F-865F-231FFF1E1DC3";

// Notification kinds and events of the proxy manager: a text, or a printer-state reason added or removed.
constexpr std::int32_t kKindText = 0;
constexpr std::int32_t kKindReason = 1;
constexpr std::int32_t kEventRecoverable = 4002;
constexpr std::int32_t kEventRecovered = 4003;
constexpr std::int32_t kEventInformation = 4004;

// Request codes for IOCTL. SetOption sends its requests between set-up and opening, while the
// deep-sleep request follows the opening.
enum ControlCode : long {
    kControlBidirectional = 1,
    kControlPrepare = 2,
    kControlJobCancelCommand = 5,
    kControlModelName = 9,
    kControlDeepSleep = 201,
};

// The context must be the manager that GetIOProcs put into the table; the cast cannot check it.
CPTEIOManager* ManagerOf(void* context) { return static_cast<CPTEIOManager*>(context); }

// These plain functions let code that knows only a function table reach the manager's methods. A
// null context gives kDriverMemFullErr.
std::int32_t IOWrite(void* context, const void* bytes, std::uint32_t* length)
{
    return context ? ManagerOf(context)->Write(bytes, length) : kDriverMemFullErr;
}
std::int32_t IOFlush(void* context, std::int32_t value)
{
    return context ? ManagerOf(context)->Flush(std::uint8_t(value)) : kDriverMemFullErr;
}
std::int32_t IOTab(void* context) { return context ? ManagerOf(context)->Tab() : kDriverMemFullErr; }
std::int32_t IOGetInfo(void* context, void* info) { return context ? ManagerOf(context)->GetInfo(info) : kDriverMemFullErr; }
std::int32_t IOControl(void* context, void* element) { return context ? ManagerOf(context)->Control(element) : kDriverMemFullErr; }

// The instance is expected to begin with a VEKInstanceHead, whose own function answers the query.
// A missing instance or function gives null, which both callers test.
void* QueryInterface(void* instance, const char* identifier)
{
    auto* head = static_cast<VEKInstanceHead*>(instance);
    return head && head->QueryInterface ? head->QueryInterface(instance, identifier) : nullptr;
}
} // namespace

CPTEIOManager::CPTEIOManager() = default;

CPTEIOManager::~CPTEIOManager() { CleanupClass(); }

bool CPTEIOManager::IsAborted() const
{
    // Without a cancel manager the job counts as not aborted.
    return m_cancelManager && m_cancelManager->IsAbort()->load() != 0;
}

// Each step needs the one before: the queue name gives the address, and the address is what the
// connection type is asked for. The three managers are borrowed and must outlive this object.
DriverStatus CPTEIOManager::OnInitialize(CPTEDataManager* dataManager, CDebugManager* debugManager, CPTECancelManager* cancelManager)
{
    m_dataManager = dataManager;
    m_debugManager = debugManager;
    m_cancelManager = cancelManager;
    if (!dataManager)
        return kDriverMemFullErr;
    DriverStatus status = m_qelSupport.OnInitialize();
    if (status != kDriverNoErr)
        return status;
    m_vigilo.reset(new (std::nothrow) CVigiloManager);
    if (!m_vigilo)
        return kDriverMemFullErr;
    status = m_vigilo->OnInitialize(dataManager);
    if (status == kDriverNoErr)
        status = m_vigilo->InitializeVigilo();
    if (status == kDriverNoErr)
        status = dataManager->GetQueueName(&m_queueName);
    if (status == kDriverNoErr)
        status = m_qelSupport.CreateQELAddressFromQNameV2(m_queueName.c_str(), &m_address);
    return status == kDriverNoErr ? SetAddressType() : status;
}

DriverStatus CPTEIOManager::SetAddressType()
{
    CCFString option;
    // Only an explicit 0 forces a one-way connection, and the printer is then not asked. A missing
    // option or another number leads to the query.
    if (m_dataManager->GetCUPSOption().GetValue("NVIJ_Bidi_Com", &option) == kDriverNoErr && option.GetIntValue() == 0) {
        m_addressType = kQELAddressTypeUniDirectional;
        return kDriverNoErr;
    }
    return GetAddressTypeWithRetry();
}

DriverStatus CPTEIOManager::GetAddressTypeWithRetry()
{
    CCFString attribute;
    DriverStatus status = m_dataManager->GetSupportPrinterList().GetVEKAttribute(&attribute);
    if (status != kDriverNoErr)
        return status;
    // The callback answers -1 once the job is aborted, so the framework's query ends then too. A query
    // that keeps failing is asked again at the wait's pace until the printer has not answered for its
    // bound, which fails the set-up.
    CPrinterAnswerWait wait;
    for (;;) {
        status = m_qelSupport.GetAddressTypeV4(m_address.GetTypeRef(), attribute.GetTypeRef(), &m_addressType,
            GetAddressTypeCallBackProc, this);
        // An abort leaves the loop with the query's failure, yet the method returns success and
        // notes no fault.
        if (status == kDriverNoErr || IsAborted())
            break;
        ShowPrinterNotAnswering();
        if (!wait.PauseAfterFailure()) {
            NoteFault(status);
            return status;
        }
        // The job may have been aborted during the pause, so this is tested again before the next
        // query.
        if (IsAborted())
            break;
    }
    if (status == kDriverNoErr)
        ShowPrinterAnswers();
    return kDriverNoErr;
}

// Runs the attempt at least once and returns its last status. Opening passes false for reopen
// because its attempt is the opening itself; writing and status pass true, so each further try
// starts on a fresh connection.
template <class Attempt>
DriverStatus CPTEIOManager::UntilThePrinterAnswers(Attempt attempt, bool reopen)
{
    CPrinterAnswerWait wait;
    for (;;) {
        const DriverStatus status = attempt();
        if (status == kDriverNoErr) {
            ShowPrinterAnswers();
            return status;
        }
        // Data the printer took cannot be sent again without printing it twice; a refusal is an answer.
        const bool worthAnotherTry = !m_printerTookData && status != kVEKIOErrorRefused && !IsAborted();
        // The message goes out before the pause, so the user can see it while the filter waits.
        if (worthAnotherTry)
            ShowPrinterNotAnswering();
        // The order of the tests matters: the pause is taken only if another try is worthwhile,
        // and an abort is looked for again after it.
        if (!worthAnotherTry || !wait.PauseAfterFailure() || IsAborted()) {
            NoteFault(status);
            return status;
        }
        if (reopen)
            Reopen();
    }
}

void CPTEIOManager::Reopen()
{
    m_interface->functions->Close(m_interface);
    // If reopening fails, later Write calls are refused and CleanupClass does not close the
    // interface again.
    m_opened = m_interface->functions->Open(m_interface) == kDriverNoErr;
}

CPTEIOManager::EPrinterFault CPTEIOManager::FaultOf(DriverStatus status)
{
    switch (status) {
    case kVEKIOErrorConnectionLost: return EPrinterFault::kConnectionLost;
    case kVEKIOErrorUnreadableAnswer: return EPrinterFault::kUnreadableAnswer;
    case kVEKIOErrorRefused: return EPrinterFault::kDataRefused;
    // Any other status, including ones added later, counts as a printer that does not answer.
    default: return EPrinterFault::kNotAnswering;
    }
}

void CPTEIOManager::NoteFault(DriverStatus status)
{
    // The first fault is the reason; what fails after it on the broken connection says nothing new.
    if (m_fault == EPrinterFault::kNone)
        m_fault = FaultOf(status);
}

DriverStatus CPTEIOManager::SetupInterface(CPTEProxyManager* proxyManager, void* reference)
{
    // Stored first, because the monitored set-up hands it on as the notification context and
    // messages to the user go through it. A failure below undoes nothing; CleanupClass does that
    // later, guided by the flags.
    m_proxyManager = proxyManager;
    DriverStatus status = m_qelSupport.VEKPluginInstanceSetup(m_queueName.c_str(), nullptr, nullptr, &m_plugInInstance);
    if (status == kDriverNoErr)
        status = GetVEKInterface(reference);
    if (status == kDriverNoErr)
        status = SetOption();
    if (status == kDriverNoErr)
        status = Open();
    return status == kDriverNoErr ? SetOptionAfterOpened() : status;
}

DriverStatus CPTEIOManager::GetVEKInterface(void* reference)
{
    return IsBiDConnection() ? GetVEKInterfaceViaVigilo(reference) : GetVEKInterfaceDirectVEK();
}

DriverStatus CPTEIOManager::GetVEKInterfaceDirectVEK()
{
    CCFString attribute;
    DriverStatus status = m_dataManager->GetSupportPrinterList().GetVEKAttribute(&attribute);
    if (status != kDriverNoErr)
        return status;
    m_interface = static_cast<VEKIOInterface*>(QueryInterface(m_plugInInstance, kDirectInterface));
    if (!m_interface)
        return kDriverMemFullErr;
    // The error callback gets this object as its context, so the manager must stay at its address
    // while the interface is in use.
    SVEKDirectSetup setup{m_address.GetTypeRef(), nullptr, nullptr, VEKXErrorCallBackProc, this, attribute.GetTypeRef(), -1};
    status = m_interface->functions->SetUp(m_interface, kVEKSetupDirect, &setup);
    m_setUp = status == kDriverNoErr;
    return status;
}

DriverStatus CPTEIOManager::GetVEKInterfaceViaVigilo(void* reference)
{
    CCFString attribute;
    DriverStatus status = m_dataManager->GetSupportPrinterList().GetVEKAttribute(&attribute);
    if (status == kDriverNoErr)
        status = m_vigilo->IOSetup(m_plugInInstance, &m_monitorIOInstance);
    if (status != kDriverNoErr)
        return status;
    m_interface = static_cast<VEKIOInterface*>(QueryInterface(m_monitorIOInstance, kMonitoredInterface));
    // Without the interface the set-up goes on; the open then refuses.
    if (!m_interface)
        return kDriverNoErr;
    // Zeroed first, so that a member not assigned below is null.
    SVEKMonitoredSetup setup{};
    setup.address = m_address.GetTypeRef();
    // The two callbacks have different contexts: notifications get the proxy manager, the cancel
    // callback gets the caller's reference.
    setup.notificationContext = m_proxyManager;
    setup.monitorIOInstance = m_monitorIOInstance;
    setup.cancelCallback = FPDFToECLCallBack;
    setup.cancelContext = reference;
    setup.attribute = attribute.GetTypeRef();
    setup.notificationCallback = FNotificationProc;
    setup.monitorInstance = m_vigilo->GetVigiloInstance();
    status = m_interface->functions->SetUp(m_interface, kVEKSetupMonitored, &setup);
    m_setUp = status == kDriverNoErr;
    return status;
}

// Sends the requests that belong before opening. With bits 0x11 the codes are 2, 1, 5 and 9; with
// 0x10 code 1 is left out. Failing to get the data for a request ends the set-up, unlike a refusal
// by the plug-in.
DriverStatus CPTEIOManager::SetOption()
{
    std::uint32_t bits = 0;
    DriverStatus status = m_dataManager->GetSupportPrinterList().GetVEKAttribute(&bits);
    if (status != kDriverNoErr)
        return status;
    // The plug-in may refuse any of these without effect on the job.
    IOCTL(kControlPrepare, nullptr);
    if (bits & 0x1)
        IOCTL(kControlBidirectional, nullptr);
    if (bits & 0x10) {
        unsigned char* command = nullptr;
        std::uint32_t length = 0;
        // The command must be created before its bytes can be fetched.
        status = m_dataManager->CreateJobCancelCommand();
        if (status == kDriverNoErr)
            status = m_dataManager->GetJobCancelCommand(&command, &length);
        if (status != kDriverNoErr)
            return status;
        IOCTL(kControlJobCancelCommand, command);
    }
    CCFString model;
    status = m_dataManager->GetDeviceID(&model);
    if (status != kDriverNoErr)
        return status;
    IOCTL(kControlModelName, const_cast<void*>(model.GetTypeRef()));
    return kDriverNoErr;
}

DriverStatus CPTEIOManager::Open()
{
    // This also catches a monitored connection that went on without an interface.
    if (!m_setUp || !m_interface)
        return kDriverParamErr;
    DriverStatus status = UntilThePrinterAnswers([this] { return m_interface->functions->Open(m_interface); }, false);
    m_opened = status == kDriverNoErr;
    return status;
}

DriverStatus CPTEIOManager::SetOptionAfterOpened()
{
    CPrinterInfoDictionary info;
    DriverStatus status = m_dataManager->GetMachineData()->GetPrinterInfoDictionary(&info);
    if (status != kDriverNoErr)
        return status;
    // The request is sent only to models whose machine data names the mode, and its argument is
    // the address of a zero, not a null pointer.
    if (info.IsSuportDeepSleepMode()) {
        std::uint32_t zero = 0;
        IOCTL(kControlDeepSleep, &zero);
    }
    return kDriverNoErr;
}

// On entry *length is the number of bytes to send, on return the number the printer took in the
// last attempt.
DriverStatus CPTEIOManager::Write(const void* bytes, std::uint32_t* length)
{
    if (!m_opened)
        return kDriverParamErr;
    if (!length)
        return kDriverMemFullErr;
    // Kept apart because each attempt overwrites *length, and a retry must offer the full amount
    // again.
    const std::uint32_t wanted = *length;
    return UntilThePrinterAnswers(
        [&] {
            long count = wanted;
            DriverStatus status = m_interface->functions->Write(m_interface, static_cast<const char*>(bytes), &count);
            *length = count < 0 ? 0 : std::uint32_t(std::min<long>(count, wanted));
            // Success or a partial count rules out a retry: if 1000 of 4096 bytes went out before
            // a failure, *length is 1000 and the failure is returned. No method here clears the
            // flag, so later failed status queries are not repeated either.
            if (status == kDriverNoErr || *length > 0)
                m_printerTookData = true;
            return status;
        },
        true);
}

// Unlike Write, this and the next three calls succeed without doing anything while the connection
// is not open.
DriverStatus CPTEIOManager::Flush(std::uint8_t value) { return m_opened ? m_interface->functions->Flush(m_interface, value) : kDriverNoErr; }

DriverStatus CPTEIOManager::Tab() { return m_opened ? m_interface->functions->Tab(m_interface) : kDriverNoErr; }

DriverStatus CPTEIOManager::GetInfo(void* info) { return m_opened ? m_interface->functions->GetInfo(m_interface, info) : kDriverNoErr; }

DriverStatus CPTEIOManager::Control(void* element)
{
    return m_opened ? m_interface->functions->ControlElement(m_interface, element) : kDriverNoErr;
}

DriverStatus CPTEIOManager::IOCTL(long code, void* argument)
{
    // Needs only the set-up, not an open connection, because most options are sent before opening.
    return m_setUp ? m_interface->functions->ControlRequest(m_interface, code, argument) : kDriverParamErr;
}

// Tied to the set-up as well, so a cancel can reach the plug-in while the opening is still being
// retried.
DriverStatus CPTEIOManager::Cancel() { return m_setUp ? m_interface->functions->Cancel(m_interface) : kDriverNoErr; }

DriverStatus CPTEIOManager::Status(unsigned char* status, bool fresh)
{
    // Success here leaves the caller's buffer untouched.
    if (!m_opened)
        return kDriverNoErr;
    if (!status)
        return kDriverMemFullErr;
    // Without fresh, the caller gets the last successful answer and the printer is not contacted.
    // The buffer must hold kStatusSize bytes.
    if (!fresh) {
        std::memcpy(status, m_statusCache, kStatusSize);
        return kDriverNoErr;
    }
    DriverStatus result = UntilThePrinterAnswers(
        [&] { return m_interface->functions->Status(m_interface, reinterpret_cast<char*>(status)); }, true);
    if (result != kDriverNoErr)
        return result;
    // Copied only after success, so a failed query does not replace the cached answer.
    std::memcpy(m_statusCache, status, kStatusSize);
    return kDriverNoErr;
}

DriverStatus CPTEIOManager::PrinterControl(std::uint32_t request, void* block)
{
    // Refused on one-way connections even when they are open.
    if (!m_opened || !IsBiDConnection())
        return kDriverParamErr;
    return m_interface->functions->PrinterControl(m_interface, request, block);
}

// The table carries a pointer to this manager and must not be used after the manager is gone.
DriverStatus CPTEIOManager::GetIOProcs(SIOProcs* procs)
{
    if (!procs)
        return kDriverMemFullErr;
    *procs = {this, IOWrite, IOFlush, IOTab, IOGetInfo, IOControl};
    return kDriverNoErr;
}

// The proxy manager is not checked here, so callers must make sure there is one.
DriverStatus CPTEIOManager::SendPrinterMessage(std::int32_t kind, std::int32_t event, const CCFString& text)
{
    CCFMutableDictionary message;
    DriverStatus status = message.CreateMutableDictionary(0, nullptr, nullptr);
    if (status == kDriverNoErr)
        status = message.SetValue("ErrorStringKind", kind);
    if (status == kDriverNoErr)
        status = message.SetValue("com.apple.printing.EventCode", event);
    if (status == kDriverNoErr)
        status = message.SetValue("com.apple.printing.ErrorText", text);
    return status == kDriverNoErr ? m_proxyManager->DispPrinterProxyMessage(message, nullptr) : status;
}

namespace {
// Adding and removing the reason both take its text from here, so the removal names the same
// reason that was added.
DriverStatus GeneralErrorReason(CCFString* reason)
{
    return reason->Create(
        platform::UserDefaults::standard().string("GeneralErrorIPPReason", "com.norvo.status-reply.general-error").c_str());
}
} // namespace

DriverStatus CPTEIOManager::SendUniDConnectionGeneralErrorMessage()
{
    if (!m_dataManager || !m_proxyManager)
        return kDriverMemFullErr;
    CCFString text;
    // A queue that supports reasons gets one that can later be removed; others get the monitor's
    // localized text.
    if (m_dataManager->IsSupportIPPReason()) {
        DriverStatus status = GeneralErrorReason(&text);
        return status == kDriverNoErr ? SendPrinterMessage(kKindReason, kEventRecoverable, text) : status;
    }
    DriverStatus status = m_vigilo ? m_vigilo->GetGeneralErrorMessage(&text) : kDriverMemFullErr;
    // As information: the scheduler keeps a job's first error or alert for good, so that neither the job's
    // progress nor its end could replace a message of a printer that is back.
    return status == kDriverNoErr ? SendPrinterMessage(kKindText, kEventInformation, text) : status;
}

void CPTEIOManager::ShowPrinterNotAnswering()
{
    if (m_notAnsweringShown)
        return;
    // Set only when the message was delivered, so a failed delivery is tried again at the next
    // failure, while a shown message is not repeated. Without a proxy manager it stays unset.
    m_notAnsweringShown = SendUniDConnectionGeneralErrorMessage() == kDriverNoErr;
}

void CPTEIOManager::ShowPrinterAnswers()
{
    // A set flag proves that a message went out earlier, so the data and proxy managers used below
    // exist.
    if (!m_notAnsweringShown)
        return;
    // Cleared before sending, so a withdrawal that fails is not tried again at the next success.
    m_notAnsweringShown = false;
    CCFString text;
    if (m_dataManager->IsSupportIPPReason()) {
        if (GeneralErrorReason(&text) == kDriverNoErr)
            SendPrinterMessage(kKindReason, kEventRecovered, text);
    } else if (m_proxyManager->DispPrintingProgress() != kDriverNoErr && text.Create(kPrinterAnswersKey) == kDriverNoErr) {
        // This text is only the fallback when the job's progress could not be shown in place of
        // the old message.
        SendPrinterMessage(kKindText, kEventInformation, text);
    }
}

// Without a context the query simply goes on.
long CPTEIOManager::GetAddressTypeCallBackProc(void* context)
{
    return context && ManagerOf(context)->IsAborted() ? -1 : 0;
}

// Serves the direct connection. Every error shows the message and is answered with -1, whatever
// its code; no fault is noted here.
long CPTEIOManager::VEKXErrorCallBackProc(void* context, long error, char*)
{
    if (error == 0)
        return 0;
    if (auto* manager = ManagerOf(context))
        manager->ShowPrinterNotAnswering();
    return -1;
}

// Takes things down in the reverse of their set-up. Clearing the pointers and flags lets the
// destructor call it again after an explicit call.
void CPTEIOManager::CleanupClass()
{
    if (m_interface) {
        if (m_opened)
            m_interface->functions->Close(m_interface);
        // Tested apart from m_opened, since an interface whose opening failed has still been set
        // up.
        if (m_setUp)
            m_interface->functions->UndoSetUp(m_interface);
        m_interface->functions->Release(m_interface);
        m_interface = nullptr;
    }
    m_opened = m_setUp = false;
    if (m_vigilo) {
        // The monitor's I/O instance was built on the plug-in's, so it is released before the
        // monitor ends and before the plug-in instance goes.
        m_vigilo->IORelease(m_monitorIOInstance);
        m_monitorIOInstance = nullptr;
        m_vigilo->TerminalVigilo();
        m_vigilo.reset();
    }
    if (m_plugInInstance) {
        m_qelSupport.VEKPluginInstanceRelease(m_plugInInstance);
        m_plugInInstance = nullptr;
    }
}
