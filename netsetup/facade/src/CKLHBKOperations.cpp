// Setup facade: the operations it hands to its managers, each with its way of locking and of
// turning exceptions into results.
#include <netsetup/facade/CKLHBK.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/managers/KLHBKResult.h>

namespace {
// Way D: an engine exception is dropped, anything else leaves as an engine exception.
template <typename Body> void silently(Body&& body)
{
    // Exceptions thrown by the body are sorted here. The engine's own arrive as pointers and have
    // a handler of their own, so the general one below gets all the rest.
    try {
        body();
    } catch (EKLException* e) {
        // The exception object came as a pointer, so catching it does not free it. The handler has
        // to release it here, since nobody further up will see it.
        e->Destroy();
    } catch (...) {
        // The translation works on the exception in flight, so it has to be called inside the
        // handler. __LINE__ names this line and not the operation that called silently, so it does
        // not tell which body failed.
        KLTranslateCurrentException("KLHBK", "KLHBK", __LINE__);
    }
}
}

// Way A: under the access lock, with the standard mapping.
#define KLHBK_LOCKED(body)                                                                         \
    KLHBKResultOf([&]() -> _KLHBK_RESULT {                                                         \
        CKLThreadLock lock(&m_accessLock);                                                         \
        if (!lock.Lock())                                                                          \
            return KLHBK_RESULT_UNEXPECTED_ERROR;                                                  \
        body;                                                                                      \
        return KLHBK_RESULT_SUCCESS;                                                               \
    })

void CKLHBK::SetSupportDeviceFilterList(const KLHBKDeviceFilterList& filters)
{
    // The first argument of KLHBKQuietly is the answer to give when the call fails, and its type
    // has to fit what the lambda returns. A method without a result therefore passes a 0 and
    // returns a 0 that nobody reads. The caller gets no sign of a failure.
    KLHBKQuietly(0, [&] { m_communicationManager.SetSupportDeviceFilterList(filters); return 0; });
}
void CKLHBK::ClearSupportDeviceFilterList()
{
    KLHBKQuietly(0, [&] { m_communicationManager.ClearSupportDeviceFilterList(); return 0; });
}
void CKLHBK::GetSupportDeviceFilterList(KLHBKDeviceFilterList& filters)
{
    KLHBKQuietly(0, [&] { m_communicationManager.GetSupportDeviceFilterList(filters); return 0; });
}
bool CKLHBK::IsSupportDeviceFiltering()
{
    // A failure also answers false, so false means either that no filtering is set or that the
    // question could not be answered.
    return KLHBKQuietly(false, [&] { return m_communicationManager.IsSupportDeviceFiltering(); });
}
void CKLHBK::GetSupportDeviceFilterListCurrent(KLHBKDeviceFilterList& filters)
{
    // From here to IsMACAddressFilteringCurrent the calls go straight through, with neither lock
    // nor wrapper. Whatever the communication manager throws reaches the caller, unlike in the
    // five methods above.
    m_communicationManager.GetSupportDeviceFilterListCurrent(filters);
}
bool CKLHBK::IsSupportDeviceFilteringCurrent() { return m_communicationManager.IsSupportDeviceFilteringCurrent(); }
void CKLHBK::SetDisplayDeviceFilter(const CKLHBKDeviceFilterInfo& filter)
{
    m_communicationManager.SetDisplayDeviceFilter(filter);
}
void CKLHBK::ClearDisplayDeviceFilter() { m_communicationManager.ClearDisplayDeviceFilter(); }
void CKLHBK::GetDisplayDeviceFilter(CKLHBKDeviceFilterInfo& filter) { m_communicationManager.GetDisplayDeviceFilter(filter); }
bool CKLHBK::IsDisplayDeviceFiltering() { return m_communicationManager.IsDisplayDeviceFiltering(); }
void CKLHBK::GetDisplayDeviceFilterCurrent(CKLHBKDeviceFilterInfo& filter)
{
    m_communicationManager.GetDisplayDeviceFilterCurrent(filter);
}
bool CKLHBK::IsDisplayDeviceFilteringCurrent() { return m_communicationManager.IsDisplayDeviceFilteringCurrent(); }
bool CKLHBK::IsMACAddressFilteringCurrent() { return m_communicationManager.IsMACAddressFilteringCurrent(); }

_KLHBK_RESULT CKLHBK::Probe()
{
    // All three steps run under one hold of the access lock. The old target is dropped before the
    // search starts, and the time-out mark is reset last, so it keeps its value if the search
    // throws. KLHBK_LOCKED is a macro with one parameter: braces do not shield a comma in the
    // body, only parentheses do.
    return KLHBK_LOCKED({
        m_targetNIFInfoManager.ClearTargetNIFInfo();
        m_communicationManager.Probe();
        m_appSequenceManager.SetProbeTimeout(false);
    });
}

// KLHBK_LOCKED does not look at what its body returns. Success here means that the lock was taken
// and that the call came back without an exception.
_KLHBK_RESULT CKLHBK::StopProbe() { return KLHBK_LOCKED(m_communicationManager.StopProbe()); }

void CKLHBK::GetProbeNIFInfoMACAddressList(std::list<CKLString>& list)
{
    m_communicationManager.GetProbeNIFInfoMACAddressList(list);
}

_KLHBK_RESULT CKLHBK::RemoveAllNIFInfo() { return KLHBK_LOCKED(m_communicationManager.RemoveAllNIFInfo()); }

CKLHBKNIFInfo* CKLHBK::CreateDummyNIFInfo(const char* macAddress, const char* family, const char* hardwareType,
                                          const char* modelName, unsigned int supportDevice)
{
    // The cast gives the fallback the pointer type of the result, which a bare nullptr lacks. The
    // lambda spells out its return type for the same reason: one of its returns is a plain nullptr
    // and the other a typed pointer.
    return KLHBKQuietly(static_cast<CKLHBKNIFInfo*>(nullptr), [&]() -> CKLHBKNIFInfo* {
        CKLThreadLock lock(&m_accessLock);
        // Constructing the lock object does not yet mean holding the lock. Lock() can fail, and
        // the manager must not be touched then.
        if (!lock.Lock())
            return nullptr;
        // The manager's pointer is narrowed to the facade's type, and dynamic_cast gives nullptr
        // for an object of another type. A caller who gets nullptr cannot tell that case from a
        // refused lock or a failed call.
        return dynamic_cast<CKLHBKNIFInfo*>(
            m_communicationManager.CreateDummyNIFInfo(macAddress, family, hardwareType, modelName, supportDevice));
    });
}

CKLHBKNIFInfo* CKLHBK::GetTargetNIFInfo()
{
    // Reading the target takes no access lock, while Probe, SetTargetNIFInfo and
    // ClearTargetNIFInfo change it under that lock. A reader on another thread is therefore not
    // held up by them, and the target can change right after the answer.
    return KLHBKQuietly(static_cast<CKLHBKNIFInfo*>(nullptr), [&] { return m_targetNIFInfoManager.GetTargetNIFInfo(); });
}
CKLString CKLHBK::GetTargetNIFInfoMACAddress()
{
    return KLHBKQuietly(CKLString(), [&] { return m_targetNIFInfoManager.GetTargetNIFInfoMACAddress(); });
}
_KLHBK_RESULT CKLHBK::SetTargetNIFInfo(const char* macAddress)
{
    return KLHBK_LOCKED(m_targetNIFInfoManager.SetTargetNIFInfo(macAddress));
}
void CKLHBK::ClearTargetNIFInfo()
{
    // A refused lock leaves the target as it was, and the caller is not told. An engine exception
    // is dropped as well, but one of another kind still leaves this method, so it is not as quiet
    // as the KLHBKQuietly operations.
    silently([&] {
        CKLThreadLock lock(&m_accessLock);
        if (lock.Lock())
            m_targetNIFInfoManager.ClearTargetNIFInfo();
    });
}
CKLString CKLHBK::GetCurrentValue(const char* key)
{
    return KLHBKQuietly(CKLString(), [&] { return m_targetNIFInfoManager.GetCurrentValue(key); });
}

CKLString CKLHBK::GetSetupValue(const char* key)
{
    return KLHBKQuietly(CKLString(), [&] { return m_appSequenceManager.GetSetupValue(key); });
}
_KLHBK_RESULT CKLHBK::CheckSetupValue(const char* key, const char* value, CKLString& message)
{
    // The sequence manager's own result is handed on, unlike with KLHBK_LOCKED, which answers
    // success for a body that returns. The text for the user comes back through message. No access
    // lock is taken here or in the other setup value operations.
    return KLHBKResultOf([&] { return m_appSequenceManager.CheckSetupValue(key, value, message); });
}
_KLHBK_RESULT CKLHBK::CheckSetupValues(_KLHBK_SETUP_ITEM_GROUP group, const KLHBKStringMap& values,
                                       CKLString& errorKey, CKLString& message, int* detail)
{
    // The three outputs go to the manager as they came in. When an exception ends the check, they
    // hold whatever had been written up to then, so the result has to be looked at first.
    return KLHBKResultOf([&] { return m_appSequenceManager.CheckSetupValues(group, values, errorKey, message, detail); });
}
_KLHBK_RESULT CKLHBK::SetSetupValue(const char* key, const char* value, CKLString& message)
{
    return KLHBKResultOf([&] { return m_appSequenceManager.SetSetupValue(key, value, message); });
}
// Both deletions go straight through, so an exception from the sequence manager reaches the
// caller.
void CKLHBK::DeleteSetupValue(const char* key) { m_appSequenceManager.DeleteSetupValue(key); }
void CKLHBK::DeleteSetupValues(_KLHBK_SETUP_ITEM_GROUP group) { m_appSequenceManager.DeleteSetupValues(group); }
bool CKLHBK::IsSetupValueModify(const char* key)
{
    return KLHBKQuietly(false, [&] { return m_appSequenceManager.IsSetupValueModify(key); });
}

// The argument is pasted behind "m_targetNIFInfoManager.", so it has to be a member call and not a
// free expression. The cast turns the manager's result into the facade's type by its number, which
// works only while both number their results alike. No access lock is taken, so a running command
// does not keep the locked operations waiting.
#define KLHBK_COMMAND(call) KLHBKResultOf([&] { return static_cast<_KLHBK_RESULT>(m_targetNIFInfoManager.call); })

_KLHBK_RESULT CKLHBK::GetDetail(_KLHBK_USE_CONNECT_TYPE use) { return KLHBK_COMMAND(GetDetail(use)); }
_KLHBK_RESULT CKLHBK::GetDetailRetry(_KLHBK_USE_CONNECT_TYPE use) { return KLHBK_COMMAND(GetDetailRetry(use)); }
_KLHBK_RESULT CKLHBK::GetWirelessLANInfo(_KLHBK_USE_CONNECT_TYPE use) { return KLHBK_COMMAND(GetWirelessLANInfo(use)); }
_KLHBK_RESULT CKLHBK::CheckPassword(_KLHBK_USE_CONNECT_TYPE use, const char* password)
{
    return KLHBK_COMMAND(CheckPassword(use, password));
}
_KLHBK_RESULT CKLHBK::SetDetail(_KLHBK_USE_CONNECT_TYPE use, const char* userName, const char* password)
{
    return KLHBK_COMMAND(SetDetail(use, userName, password));
}
_KLHBK_RESULT CKLHBK::RebootPolling(_KLHBK_USE_CONNECT_TYPE use) { return KLHBK_COMMAND(RebootPolling(use)); }
_KLHBK_RESULT CKLHBK::GetNetworkDiagnosis(_KLHBK_USE_CONNECT_TYPE use)
{
    return KLHBK_COMMAND(GetNetworkDiagnosis(use));
}
void CKLHBK::StopCommand()
{
    // The stop takes no access lock, so it need not wait for an operation that holds it.
    silently([&] { m_targetNIFInfoManager.StopCommand(); });
}
bool CKLHBK::IsGetDetailComplete()
{
    return KLHBKQuietly(false, [&] { return m_targetNIFInfoManager.IsGetDetailComplete(); });
}

bool CKLHBK::IsCablelessSetupAvailable()
{
    return KLHBKQuietly(false, [&] { return m_cablelessSetupManager.IsAvailable(); });
}
_KLHBK_RESULT CKLHBK::ExecuteCablelessSetup(int firstLimit, int secondLimit, bool flag)
{
    // The lambda states no return type, so its returns must all have exactly the same type. This
    // matters when Execute or the error value is changed.
    return KLHBKResultOf([&] {
        // The lock stays held until Execute has returned. Locked operations of the facade, such as
        // Probe or the page operations, wait for as long when called from another thread.
        CKLThreadLock lock(&m_accessLock);
        if (!lock.Lock())
            return KLHBK_RESULT_UNEXPECTED_ERROR;
        // The flag is a plain member that the run finds already set. It is written after the lock
        // is taken, so that a second caller cannot change it under a run in progress.
        m_cablelessSetupManager.m_bSingleScannerModel = flag;
        return m_cablelessSetupManager.Execute(firstLimit, secondLimit);
    });
}
void CKLHBK::StopCablelessSetup()
{
    // The run takes the access lock itself, so the wait for it holds none.
    KLHBKQuietly(0, [&] { m_cablelessSetupManager.Stop(); return 0; });
}
_KLHBK_RESULT CKLHBK::StopCablelessSetupAsync()
{
    return KLHBKResultOf([&] {
        // Here the access lock is held during the call. That works only as long as StopAsync does
        // not wait for the run to end, because the run needs this lock itself.
        CKLThreadLock lock(&m_accessLock);
        if (!lock.Lock())
            return KLHBK_RESULT_UNEXPECTED_ERROR;
        return m_cablelessSetupManager.StopAsync();
    });
}
bool CKLHBK::IsWLanError5GHzFrequencyBand()
{
    // For this and the next four questions false is also the answer to a failure, so it does not
    // prove that the condition is absent.
    return KLHBKQuietly(false, [&] { return m_cablelessSetupManager.IsWLanError5GHzFrequencyBand(); });
}
bool CKLHBK::IsWLanUseWPASecurityInAdhoc()
{
    return KLHBKQuietly(false, [&] { return m_cablelessSetupManager.IsWLanUseWPASecurityInAdhoc(); });
}
bool CKLHBK::IsWLanUseUnsupportedWEPKeyIndex()
{
    return KLHBKQuietly(false, [&] { return m_cablelessSetupManager.IsWLanUseUnsupportedWEPKeyIndex(); });
}
bool CKLHBK::GetStartupWLanInfo(KLHBKStringMap& info)
{
    return KLHBKQuietly(false, [&] { return m_cablelessSetupManager.GetStartupWLanInfo(info); });
}
bool CKLHBK::GetCurrentWLanInfo(KLHBKStringMap& info, bool flag)
{
    return KLHBKQuietly(false, [&] { return m_cablelessSetupManager.GetCurrentWLanInfo(info, flag); });
}

// Screen operations: the sequence manager's own answers, under the access lock, so that a shut-down
// on the facade's thread cannot take the sequence away while it moves. The front takes only 1 as
// permission.
namespace {
// T is deduced from the fallback alone. The page operations pass -2, so their answers pass through
// int on the way to _KLHBK_PAGE, while the permissions pass false and get a bool. Exceptions are
// not caught here, so one from the sequence manager reaches the caller.
template <typename T, typename Call> T screenOperation(CKLThreadSync& lock, T fallback, Call&& call)
{
    CKLThreadLock guard(&lock);
    if (!guard.Lock())
        return fallback;
    // The guard lives until the result has been built, so the whole move of the sequence happens
    // under the lock.
    return call();
}
} // namespace
#define KLHBK_PAGE_OPERATION(name)                                                                 \
    _KLHBK_PAGE CKLHBK::name()                                                                     \
    {                                                                                              \
        return screenOperation(m_accessLock, -2, [&] { return m_appSequenceManager.name(); });    \
    }
#define KLHBK_PERMISSION(name)                                                                     \
    bool CKLHBK::name()                                                                            \
    {                                                                                              \
        return screenOperation(m_accessLock, false, [&] { return m_appSequenceManager.name() == 1; }); \
    }

// When the lock is refused, these operations answer -2 without asking the sequence manager, and
// the permissions further down answer false.
KLHBK_PAGE_OPERATION(GetCurrentPageID)
KLHBK_PAGE_OPERATION(DoNextPage)
KLHBK_PAGE_OPERATION(DoBackPage)
KLHBK_PAGE_OPERATION(DoChangePage)
KLHBK_PAGE_OPERATION(DoCancelPage)
KLHBK_PAGE_OPERATION(DoSkipPage)
KLHBK_PAGE_OPERATION(DoSetupAgainPage)
KLHBK_PAGE_OPERATION(DoGuideOpeningPage)
KLHBK_PAGE_OPERATION(DoDiagnosisPage)
KLHBK_PAGE_OPERATION(DoDevicelessSetupPage)
KLHBK_PAGE_OPERATION(DoWirelessSetupPage)
KLHBK_PAGE_OPERATION(GetCategolyID)
KLHBK_PERMISSION(CanGoNext)
KLHBK_PERMISSION(CanGoBack)
KLHBK_PERMISSION(CanGoChange)
KLHBK_PERMISSION(CanGoCancel)
KLHBK_PERMISSION(CanGoSkip)
KLHBK_PERMISSION(CanDoHelp)

// The checks read the facade's device information and filters, which a failure there must not
// turn into an exception for the front.
int CKLHBK::CheckStartOption()
{
    // If the check itself fails, the start options count as an unsupported group. The cast is
    // there because the method answers with a plain int.
    return KLHBKQuietly(static_cast<int>(KLHBK_RESULT_UNSUPPORTED_GROUP),
                        [&] { return m_appSequenceManager.CheckStartOption(); });
}
bool CKLHBK::IsPrinterFoundForGetDetail()
{
    return KLHBKQuietly(false, [&] { return m_appSequenceManager.IsPrinterFoundForGetDetail(); });
}
void CKLHBK::SetSSIDAutoSetupMode(_KLHBK_SSIDAUTOSETUP mode)
{
    KLHBKQuietly(0, [&] {
        m_appSequenceManager.SetSSIDAutoSetupMode(mode);
        return 0;
    });
}

_KLHBK_APPMODE CKLHBK::GetApplicationMode()
{
    // A failure answers 1, which the caller cannot tell from a mode 1 reported by the manager. The
    // same holds for the connection type below.
    return KLHBKQuietly(static_cast<_KLHBK_APPMODE>(1), [&] { return m_appSequenceManager.GetApplicationMode(); });
}
_KLHBK_CONNECTIONMODE CKLHBK::GetConnectionType()
{
    return KLHBKQuietly(static_cast<_KLHBK_CONNECTIONMODE>(1), [&] { return m_appSequenceManager.GetConnectionType(); });
}
int CKLHBK::GetWirelessSetupMethod()
{
    // The method travels as an int in both directions, and a failure reads as 0.
    return KLHBKQuietly(0, [&] { return m_appSequenceManager.GetWirelessSetupMethodInt(); });
}
void CKLHBK::SetWirelessSetupMethod(_KLHBK_WIRELESS_SETUP_METHOD method)
{
    KLHBKQuietly(0, [&] { m_appSequenceManager.SetWirelessSetupMethodInt(method); return 0; });
}
