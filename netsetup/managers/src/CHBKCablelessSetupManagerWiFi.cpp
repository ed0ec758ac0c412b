// Cableless setup manager: the Wi-Fi operations, each one blocking call on the setup thread over the
// helper's asynchronous requests, and the preparation and end of a run.
#include <netsetup/managers/CHBKCablelessSetupManager.h>

#include <netsetup/core/CKLVariant.h>
#include <netsetup/core/KLWiFiSecurity.h>
#include <netsetup/managers/CHBKCommunicationManager.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>

#include <platform/core/Clock.h>

#include <new>
#include <string>

CKLSemaphore* CHBKCablelessSetupManager::createOneTimeSemaphore(int maximum, int initial) const
{
    auto* semaphore = new (std::nothrow) CKLSemaphore();
    if (!semaphore)
        return nullptr;
    try {
        if (semaphore->Create(maximum, initial))
            return semaphore;
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
    delete semaphore;
    return nullptr;
}

bool CHBKCablelessSetupManager::replaceSemaphore(CKLThreadSync& sync, CKLSemaphore*& slot, bool fresh)
{
    CKLThreadLock lock(&sync);
    if (!lock.Lock())
        return false;
    delete slot;
    slot = fresh ? createOneTimeSemaphore(1, 0) : nullptr;
    return !fresh || slot != nullptr;
}

void CHBKCablelessSetupManager::postSemaphore(CKLThreadSync& sync, CKLSemaphore* const& slot)
{
    CKLThreadLock lock(&sync);
    if (lock.Lock() && slot)
        slot->Post();
}

int CHBKCablelessSetupManager::waitSemaphore(CKLThreadSync& sync, CKLSemaphore*& slot, int milliseconds)
{
    // The semaphore is replaced or deleted only by the setup thread, the one waiter; the lock is
    // only taken to read the field.
    CKLSemaphore* semaphore;
    {
        CKLThreadLock lock(&sync);
        if (!lock.Lock())
            return -1;
        semaphore = slot;
    }
    return semaphore ? semaphore->Wait(milliseconds) : -1;
}

void CHBKCablelessSetupManager::helperReported(const IHBKCablelessSetupHelperIF* helper, WLanOperation operation,
                                               _HBKCSH_PROCESS process)
{
    if (!isInitialize() || helper != m_pHelper || m_waitingOperation != operation)
        return;
    m_eLastProcess = process;
    m_bWLanReported = true;
    postSemaphore(m_oWLanOperationSync, m_pWLanOperationSemaphore);
}

void CHBKCablelessSetupManager::OnGetCurrentWirelessLANInfo(const IHBKCablelessSetupHelperIF* helper,
                                                            _HBKCSH_PROCESS process)
{
    helperReported(helper, kCurrentInfo, process);
}
void CHBKCablelessSetupManager::OnChangeWirelessLANConnection(const IHBKCablelessSetupHelperIF* helper,
                                                              _HBKCSH_PROCESS process)
{
    helperReported(helper, kChange, process);
}
void CHBKCablelessSetupManager::OnRestoreWirelessLANConnection(const IHBKCablelessSetupHelperIF* helper,
                                                               _HBKCSH_PROCESS process)
{
    helperReported(helper, kRestore, process);
}
void CHBKCablelessSetupManager::OnCreateWirelessLANConnection(const IHBKCablelessSetupHelperIF* helper,
                                                              _HBKCSH_PROCESS process)
{
    helperReported(helper, kCreate, process);
}
void CHBKCablelessSetupManager::OnGetUsableIPAddressInfo(const IHBKCablelessSetupHelperIF* helper,
                                                         _HBKCSH_PROCESS process)
{
    helperReported(helper, kUsableAddress, process);
}

// The waiting pattern: the request, and on 2 the twin and a bounded wait for the report. A wait
// that runs out calls the operation's own abort, when it has one, and waits for the report that the
// abort brings; otherwise, or when that does not come either, the helper is given up, so that a
// helper that never reports cannot hold the run (and with it Stop and Terminate).
template <typename Request, typename Twin>
bool CHBKCablelessSetupManager::runWLanOperation(WLanOperation operation, Request&& request, Twin&& twin, int waitMs,
                                                 WaitKind kind, void (IHBKCablelessSetupHelperIF::*abort)(),
                                                 _HBKCSH_PROCESS* process)
{
    struct NotWaiting {
        std::atomic<int>& waiting;
        ~NotWaiting() { waiting = kNoOperation; }
    } notWaiting { m_waitingOperation };
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock() || !isInitialize() || !m_pHelper)
            return false;
        _HBKCSH_PROCESS answer = request();
        if (answer == HBKCSH_PROCESS_RUNNING) {
            if (!replaceSemaphore(m_oWLanOperationSync, m_pWLanOperationSemaphore, true))
                return false;
            m_bWLanReported = false;
            m_waitingOperation = operation;
            twin();
            auto& clock = platform::Clock::current();
            auto deadline = clock.deadlineAfter(std::chrono::milliseconds(waitMs));
            bool aborted = false;
            while (!m_bWLanReported) {
                // A stop that came before this wait posted the semaphore the wait has just replaced.
                if (kind == WaitKind::StopEnds && IsRequestEnd()) {
                    m_pHelper->AbortWirelessLANOperation();
                    return false;
                }
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.now()).count();
                int wait = waitSemaphore(m_oWLanOperationSync, m_pWLanOperationSemaphore,
                                         static_cast<int>(std::max<long long>(left, 0)));
                if (m_bWLanReported)
                    break;
                bool stopped = wait == 0 && kind == WaitKind::StopEnds && IsRequestEnd();
                if (wait == 1 && abort && !aborted) {
                    // The abort reports the given-up operation; that report is waited for as long.
                    aborted = true;
                    (m_pHelper->*abort)();
                    deadline = clock.deadlineAfter(std::chrono::milliseconds(waitMs));
                    continue;
                }
                if (wait == 0 && !stopped)
                    continue;
                m_pHelper->AbortWirelessLANOperation();
                return false;
            }
            answer = m_eLastProcess;
        }
        if (process)
            *process = answer;
        return answer == HBKCSH_PROCESS_SUCCESS;
    } catch (...) {
        KLHBKSwallowCurrentException();
        return false;
    }
}

bool CHBKCablelessSetupManager::getCurrentWirelessLANInfo(_HBKCSH_WLANINFO* info, bool asynchronous)
{
    return runWLanOperation(kCurrentInfo, [&] { return m_pHelper->GetCurrentWirelessLANInfo(this, info, asynchronous); },
                            [&] { m_pHelper->GetCurrentWirelessLANInfo_StartThread(this, info, asynchronous); },
                            kCurrentInfoWaitMs, WaitKind::StopEnds, nullptr, nullptr);
}

bool CHBKCablelessSetupManager::changeWirelessLANConnection(const char* hardwareType, bool* ibssExists,
                                                            bool* errorLevelHigh, _HBKCSH_WLANINFO* info)
{
    return runWLanOperation(kChange,
        [&] { return m_pHelper->ChangeWirelessLANConnection(this, hardwareType, ibssExists, errorLevelHigh, info); },
        [&] { m_pHelper->ChangeWirelessLANConnection_StartThread(this, hardwareType, ibssExists, errorLevelHigh, info); },
        kMoveWaitMs, WaitKind::StopEnds, nullptr, nullptr);
}

bool CHBKCablelessSetupManager::restoreWirelessLANConnection(bool* errorLevelHigh)
{
    // Putting the computer back is waited for to its end (within its bound), stop or not.
    return runWLanOperation(kRestore, [&] { return m_pHelper->RestoreWirelessLANConnection(this, errorLevelHigh); },
                            [&] { m_pHelper->RestoreWirelessLANConnection_StartThread(this, errorLevelHigh); },
                            kRestoreWaitMs, WaitKind::StopIgnored, nullptr, nullptr);
}

bool CHBKCablelessSetupManager::createWirelessLANConnection(const _HBKCSH_WLANSETUPINFO* accessPoint, int timeoutMs,
                                                            bool* canceled, bool first, bool second)
{
    if (!canceled)
        return false;
    *canceled = false;
    _HBKCSH_PROCESS process = HBKCSH_PROCESS_FAILED;
    bool joined = runWLanOperation(kCreate,
        [&] { return m_pHelper->CreateWirelessLANConnection(this, accessPoint, first, second); },
        [&] { m_pHelper->CreateWirelessLANConnection_StartThread(this, accessPoint, first, second); }, timeoutMs,
        WaitKind::StopIgnored, &IHBKCablelessSetupHelperIF::AbortCreateWirelessLANConnection, &process);
    if (!joined && process == HBKCSH_PROCESS_CANCELED)
        *canceled = true;
    return joined;
}

bool CHBKCablelessSetupManager::getUsableIPAddressInfo(_HBKCSH_IPADDRESSINFO* info, int timeoutMs)
{
    return runWLanOperation(kUsableAddress, [&] { return m_pHelper->GetUsableIPAddressInfo(this, info); },
                            [&] { m_pHelper->GetUsableIPAddressInfo_StartThread(this, info); }, timeoutMs,
                            WaitKind::StopIgnored, &IHBKCablelessSetupHelperIF::AbortGetUsableIPAddressInfo, nullptr);
}

bool CHBKCablelessSetupManager::getCurrentIPAddressInfo(_HBKCSH_IPADDRESSINFO* info, bool refresh)
{
    return KLHBKQuietly(false, [&] {
        CKLThreadLock lock(getAccessSyncObject());
        return lock.Lock() && isInitialize() && m_pHelper && m_pHelper->GetCurrentIPAddressInfo(info, refresh);
    });
}

_KLECS_RESULT CHBKCablelessSetupManager::changeWirelessLANConnectionWithRetry(const char* hardwareType,
                                                                              bool* errorLevelHigh,
                                                                              _HBKCSH_WLANINFO* info)
{
    _KLECS_RESULT result = 16;
    if (!replaceSemaphore(m_oRetryWaitSync, m_pRetryWaitSemaphore, true))
        return 16;
    try {
        bool ibss = false;
        bool left = false;
        for (int attempt = 0; attempt < 3 && !left; ++attempt) {
            ibss = false;
            if (changeWirelessLANConnection(hardwareType, &ibss, errorLevelHigh, info)) {
                result = 0;
                break;
            }
            if (!ibss) {
                left = true;
                break;
            }
            if (IsRequestEnd()) {
                result = 15;
                break;
            }
            if (attempt < 2) {
                int wait = waitSemaphore(m_oRetryWaitSync, m_pRetryWaitSemaphore, kRetryWaitMs);
                if (wait == 0) {
                    result = 15;
                    break;
                }
                if (wait != 1) {
                    result = 16;
                    break;
                }
                if (IsRequestEnd()) {
                    result = 15;
                    break;
                }
            } else {
                left = true;
            }
        }
        if (left) {
            if (ibss)
                result = 3;
            else if (info && info->ErrorFlag != 0)
                result = (info->ErrorFlag & HBKCSH_ERROR_NO_KEY) ? 15 : 1;
            else
                result = m_eWACMode == 4 ? 8 : 4;
        }
    } catch (...) {
        KLHBKSwallowCurrentException();
        result = 16;
    }
    replaceSemaphore(m_oRetryWaitSync, m_pRetryWaitSemaphore, false);
    return result;
}

bool CHBKCablelessSetupManager::makeWLanInfoMap(const _HBKCSH_WLANINFO& info, KLHBKStringMap& map) const
{
    map.clear();
    if (info.ErrorFlag != 0)
        return false;
    map["KLPC.00_0094.SSID"] = CKLString(info.SSID);
    map["KLPC.00_0094.STAMode"] = CKLString(std::to_string(info.STAMode).c_str());
    map["KLPC.00_0064.SecurityMode"] = CKLString(std::to_string(info.SecurityMode).c_str());
    if (info.HasPassword) {
        static const char* const keys[] = { "UI.KLPC.WEPKeyInfo.WEPKey.0", "KLPC.00_0065.Password",
                                            "KLPC.00_006C.SecurityPassword" };
        map[keys[static_cast<int>(KLWiFiKeyKindOf(info.SecurityMode))]] = CKLString(info.Password);
    }
    return true;
}

bool CHBKCablelessSetupManager::initializeCablelessSetupProcess()
{
    CHBKCommunicationManager* communication = getFW()->GetCommunicationManager();
    CKLECM* ecm = communication->GetKLECMLibraryInstance();
    communication->RemoveAllNIFInfo();
    return ecm->SetCallbackIF(this);
}

bool CHBKCablelessSetupManager::finalizeCablelessSetupProcess(bool& errorLevelHigh)
{
    CHBKCommunicationManager* communication = getFW()->GetCommunicationManager();
    CKLECM* ecm = communication->GetKLECMLibraryInstance();
    bool answer = true;
    try {
        if (ecm->IsRunningProbeProcess())
            ecm->StopProbe();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
    try {
        if (m_pHelper && m_pHelper->IsWirelessLANConnectionChanged() && !errorLevelHigh
            && !restoreWirelessLANConnection(&errorLevelHigh))
            answer = false;
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
    if (!ecm->SetCallbackIF(communication))
        answer = false;
    return answer;
}
