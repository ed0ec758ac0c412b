// Cableless setup manager: configuration, start and stop, the reports to the facade and the setup
// thread.
#include <netsetup/managers/CHBKCablelessSetupManager.h>

#include <netsetup/core/CKLMACAddress.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/core/OSVersion.h>
#include <netsetup/managers/CHBKCablelessSetupHelper.h>
#include <netsetup/managers/CHBKCommunicationManager.h>
#include <netsetup/managers/CHBKSimpleAPSetupHelper.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>

#include <platform/core/Clock.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kDefaultBudgetMs = 300000;
constexpr int kNoLimitMs = 999000;

bool isSimpleAP(_KLHBK_CONNECTIONMODE mode) { return mode == 6 || mode == 9; }

timeval timeOfDay()
{
    auto since = platform::Clock::current().wallNow().time_since_epoch();
    auto micro = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    timeval now;
    now.tv_sec = static_cast<time_t>(micro / 1000000);
    now.tv_usec = static_cast<suseconds_t>(micro % 1000000);
    return now;
}

// Runs a body whose failures end the operation quietly.
template <typename Body> void silently(Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

} // namespace

CHBKCablelessSetupManager::CHBKCablelessSetupManager() { HBKCSHWipe(m_stStartupWLanInfo); }

CHBKCablelessSetupManager::~CHBKCablelessSetupManager()
{
    Terminate();
    // A helper kept by an Initialize that failed before the manager was initialized.
    delete m_pHelper;
    m_pHelper = nullptr;
}

IHBKCablelessSetupHelperIF* CHBKCablelessSetupManager::createHelper(_KLHBK_CONNECTIONMODE mode)
{
    if (isSimpleAP(mode))
        return new (std::nothrow) CHBKSimpleAPSetupHelper();
    return new (std::nothrow) CHBKCablelessSetupHelper();
}

void CHBKCablelessSetupManager::Initialize(IHBKFacadeIF* facade, const CKLXmlElement*,
                                           _KLHBK_CONNECTIONMODE connectionMode,
                                           _KLHBK_WACMODE wacMode, bool localStartOptionOff, bool guideless,
                                           const char* ssid, const char* password, bool adhoc,
                                           bool useStoredPassPhrase)
{
    silently([&] { Terminate(); });
    silently([&] {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        setFW(facade);
        m_eConnectionMode = connectionMode;
        m_eWACMode = 0;
        m_bLocalStartOptionOff = false;
        m_bGuideless = guideless;
        m_bAdhoc = adhoc;
        m_bUseStoredPassPhrase = useStoredPassPhrase;
        wipeCredentials();
        if (ssid && *ssid)
            HBKCSHCopyText(m_szSSID, sizeof m_szSSID, ssid);
        if (password && *password)
            HBKCSHCopyText(m_szPassword, sizeof m_szPassword, password);
        if (wacMode == 4 && (connectionMode == 5 || connectionMode == 6 || connectionMode == 8 || connectionMode == 9)) {
            m_eWACMode = 4;
            m_bLocalStartOptionOff = localStartOptionOff;
        }
        m_pHelper = createHelper(connectionMode);
        if (!m_pHelper)
            throw KLHBK_RESULT_MEMORY_ERROR;
        if (!m_pHelper->Initialize()) {
            // Terminate only releases the helper of an initialized manager: this one goes now.
            delete m_pHelper;
            m_pHelper = nullptr;
            throw KLHBK_RESULT_NOT_INITIALIZED;
        }
        bool ssidGiven = (connectionMode == 1 || connectionMode == 5 || connectionMode == 8) && ssid && *ssid;
        m_pHelper->SetCheckWiFi5GHz(facade->IsPrinterSupport5GHz(), ssidGiven);
        setInitialize(true);
        m_bStartupWLanInfoValid = getCurrentWirelessLANInfo(&m_stStartupWLanInfo, false);
    });
}

void CHBKCablelessSetupManager::wipeCredentials()
{
    HBKCSHWipe(m_szSSID);
    HBKCSHWipe(m_szPassword);
}

void CHBKCablelessSetupManager::Terminate()
{
    silently([&] {
        if (isInitialize()) {
            Stop();
            m_oAbortThread.End();
        }
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        wipeCredentials();
        if (!isInitialize())
            return;
        if (m_pHelper) {
            m_pHelper->Terminate();
            delete m_pHelper;
            m_pHelper = nullptr;
        }
        m_eLastProcess = 0;
        m_bStartupWLanInfoValid = false;
        HBKCSHWipe(m_stStartupWLanInfo);
        replaceSemaphore(m_oProbeStopSync, m_pProbeStopSemaphore, false);
        replaceSemaphore(m_oProbeAnswerSync, m_pProbeAnswerSemaphore, false);
        replaceSemaphore(m_oRetryWaitSync, m_pRetryWaitSemaphore, false);
        replaceSemaphore(m_oWLanOperationSync, m_pWLanOperationSemaphore, false);
        m_eConnectionMode = 0;
        m_bCanDoStop = false;
        m_bUserStop = false;
        wipeCredentials();
        setInitialize(false);
    });
}

bool CHBKCablelessSetupManager::IsAvailable() const
{
    return KLHBKQuietly(false, [&] {
        if (!isInitialize() || !m_pHelper)
            return false;
        if (!isSimpleAP(m_eConnectionMode) && !(m_pHelper->IsNICAvailable() && m_pHelper->IsWirelessLANEnabled()))
            return false;
        CKLHBKDeviceFilterInfo filter;
        getFW()->GetCommunicationManager()->GetDisplayDeviceFilter(filter);
        _HBKCSH_CAPABILITYINFO capability;
        std::memset(&capability, 0, sizeof capability);
        if (!m_pHelper->GetCablelessSetupCapability(filter.GetHardwareTypeFilter(), &capability))
            return false;
        return capability.CanCablelessSetup;
    });
}

_KLHBK_RESULT CHBKCablelessSetupManager::Execute(int openingTimeout, int operationTimeout)
{
    return KLHBKResultOf([&]() -> _KLHBK_RESULT {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return KLHBK_RESULT_UNEXPECTED_ERROR;
        m_nOpeningTimeout = openingTimeout >= kNoLimitMs ? 0 : openingTimeout;
        m_nOperationTimeout = operationTimeout >= kNoLimitMs ? 0 : operationTimeout;
        if (m_bGuideless) {
            m_nOperationTimeout = m_nOpeningTimeout;
            m_nOpeningTimeout = 0;
        }
        if (!isInitialize())
            return KLHBK_RESULT_NOT_INITIALIZED;
        if (IsStarted())
            return KLHBK_RESULT_RUNNING;
        if (getFW()->GetCommunicationManager()->GetKLECMLibraryInstance()->IsRunningProbeProcess())
            return KLHBK_RESULT_ERROR;
        // A stop of the run before ends that run only.
        m_bUserStop = false;
        SetRequestEnd(false);
        Start(nullptr);
        return KLHBK_RESULT_SUCCESS;
    });
}

void CHBKCablelessSetupManager::Stop()
{
    silently([&] {
        if (IsStarted()) {
            m_bUserStop = true;
            m_bCanDoStop = false;
            callOnUpdateButtonsInCablelessSetup();
            SetRequestEnd(true);
            if (IHBKFacadeIF* facade = facadeOrNull())
                silently([&] { facade->GetCommunicationManager()->GetKLECMLibraryInstance()->StopProbe(); });
            if (m_pHelper) {
                m_pHelper->AbortGetUsableIPAddressInfo();
                m_pHelper->AbortCreateWirelessLANConnection();
            }
            postSemaphore(m_oProbeStopSync, m_pProbeStopSemaphore);
            postSemaphore(m_oProbeAnswerSync, m_pProbeAnswerSemaphore);
            postSemaphore(m_oRetryWaitSync, m_pRetryWaitSemaphore);
            // Ends a read or move the run waits for; a restore is waited for to its end.
            postSemaphore(m_oWLanOperationSync, m_pWLanOperationSemaphore);
        }
    });
    End();
}

void CHBKCablelessSetupManager::abortThreadFunc(void* argument)
{
    if (argument)
        static_cast<CHBKCablelessSetupManager*>(argument)->Stop();
}

_KLHBK_RESULT CHBKCablelessSetupManager::StopAsync()
{
    return KLHBKResultOf([&]() -> _KLHBK_RESULT {
        if (!isInitialize())
            return KLHBK_RESULT_NOT_INITIALIZED;
        m_oAbortThread.Start(&CHBKCablelessSetupManager::abortThreadFunc, this);
        return KLHBK_RESULT_SUCCESS;
    });
}

bool CHBKCablelessSetupManager::IsWLanError5GHzFrequencyBand() const
{
    return m_bStartupWLanInfoValid && (m_stStartupWLanInfo.ErrorFlag & HBKCSH_ERROR_5GHZ) != 0;
}

bool CHBKCablelessSetupManager::IsWLanUseWPASecurityInAdhoc() const
{
    return m_bStartupWLanInfoValid && (m_stStartupWLanInfo.ErrorFlag & HBKCSH_ERROR_ADHOC_WPA) != 0;
}

bool CHBKCablelessSetupManager::IsWLanUseUnsupportedWEPKeyIndex() const
{
    return m_bStartupWLanInfoValid && (m_stStartupWLanInfo.ErrorFlag & HBKCSH_ERROR_WEP_KEY_INDEX) != 0;
}

bool CHBKCablelessSetupManager::GetStartupWLanInfo(KLHBKStringMap& info) const
{
    info.clear();
    return m_bStartupWLanInfoValid && makeWLanInfoMap(m_stStartupWLanInfo, info);
}

bool CHBKCablelessSetupManager::GetCurrentWLanInfo(KLHBKStringMap& info, bool asynchronous)
{
    _HBKCSH_WLANINFO record;
    HBKCSHWipe(record);
    bool read = getCurrentWirelessLANInfo(&record, asynchronous) && makeWLanInfoMap(record, info);
    HBKCSHWipe(record);
    return read;
}

template <typename Call> static void deliverToFacade(IHBKFacadeIF* facade, Call&& call)
{
    if (!facade)
        return;
    auto once = [&](IKLHBKCallbackIF* callback) {
        CKLThreadLock lock(facade->GetCallbackSyncObject());
        if (!lock.Lock() || !facade->IsCallbackNotification() || !callback)
            return;
        try {
            call(*callback);
        } catch (...) {
            KLHBKSwallowCurrentException();
        }
    };
    IKLHBKCallbackIF* main = nullptr;
    silently([&] { main = facade->GetCallbackIF(); });
    once(main);
    for (IKLHBKCallbackIF* other : facade->CopyAdditionalCallbackIFList())
        once(other);
}

void CHBKCablelessSetupManager::callOnExecuteCablelessSetup(_KLECS_RESULT result, CKLHBKNIFInfo* device,
                                                            _KLEASYAPP_EXIT_CODE code)
{
    deliverToFacade(facadeOrNull(), [&](IKLHBKCallbackIF& callback) { callback.OnExecuteCablelessSetup(result, device, code); });
}

void CHBKCablelessSetupManager::callOnCablelessSetupProgress(_KLECS_STEP step)
{
    deliverToFacade(facadeOrNull(), [&](IKLHBKCallbackIF& callback) { callback.OnCablelessSetupProgress(step); });
}

void CHBKCablelessSetupManager::callOnUpdateButtonsInCablelessSetup()
{
    deliverToFacade(facadeOrNull(), [](IKLHBKCallbackIF& callback) { callback.OnUpdateButtonsInCablelessSetup(); });
}

int CHBKCablelessSetupManager::callOnCablelessSetupAlert(_KLECS_ALERTID alert)
{
    int answer = 0;
    deliverToFacade(facadeOrNull(), [&](IKLHBKCallbackIF& callback) {
        int each = callback.OnCablelessSetupAlert(alert);
        if (answer == 0)
            answer = each;
    });
    return answer;
}

// Timing of a run.

CHBKCablelessSetupManager::Timing CHBKCablelessSetupManager::TimingOf(_KLHBK_CONNECTIONMODE mode,
                                                                      _KLHBK_WACMODE wacMode, bool localStartOptionOff,
                                                                      bool guideless, int openingTimeout,
                                                                      int operationTimeout)
{
    Timing timing { true, 0, kDefaultBudgetMs, 0 };
    if (wacMode == 4 && !localStartOptionOff)
        timing.openingPhase = false;
    bool t1 = openingTimeout > 0, t2 = operationTimeout > 0;
    if (guideless) {
        timing.openingPhase = false;
        timing.totalBudget = t2 ? operationTimeout : kDefaultBudgetMs;
    } else if (mode == 8 || mode == 9 || mode == 10) {
        if (timing.openingPhase) {
            timing.timerPeriod = t1 ? openingTimeout : kDefaultBudgetMs;
            timing.totalBudget = timing.timerPeriod + (t2 ? operationTimeout : 0);
        } else {
            timing.totalBudget = (t1 ? openingTimeout : 0) + (t2 ? operationTimeout : 0);
            if (!t2)
                timing.totalBudget += kDefaultBudgetMs;
            if (!t1 && !t2)
                timing.totalBudget = kDefaultBudgetMs;
        }
    }
    if (wacMode == 4) {
        timing.wacSearchSeconds = std::clamp(timing.totalBudget, 30000, 120000) / 1000;
        timing.totalBudget = kDefaultBudgetMs;
    }
    return timing;
}

int CHBKCablelessSetupManager::ProbeTimeOf(int totalBudget, int elapsedMs)
{
    return std::max(30000, std::min(totalBudget, 120000) - elapsedMs);
}

_KLEASYAPP_EXIT_CODE CHBKCablelessSetupManager::ExitCodeOf(_KLECS_RESULT result, _KLHBK_CONNECTIONMODE mode,
                                                           bool guideless, bool errorLevelHigh, bool configured)
{
    if (result == 0)
        return 0;
    if (mode == 10)
        return guideless ? -4 : -3;
    if (errorLevelHigh)
        return configured ? -98 : -99;
    switch (result) {
    case 4:
    case 13:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
        return -1;
    case 8:
        return -3001;
    default:
        return guideless ? -4 : -3;
    }
}

void CHBKCablelessSetupManager::SetEndTimer(timeval* deadline, int milliseconds)
{
    if (!deadline)
        return;
    *deadline = timeOfDay();
    deadline->tv_sec += milliseconds / 1000;
    deadline->tv_usec += (milliseconds % 1000) * 1000;
    if (deadline->tv_usec >= 1000000) {
        deadline->tv_sec += deadline->tv_usec / 1000000;
        deadline->tv_usec %= 1000000;
    }
}

bool CHBKCablelessSetupManager::IsFiredTimer(const timeval* deadline)
{
    if (!deadline)
        return true;
    timeval now = timeOfDay();
    return now.tv_sec > deadline->tv_sec || (now.tv_sec == deadline->tv_sec && now.tv_usec > deadline->tv_usec);
}

bool CHBKCablelessSetupManager::endOpeningPhase(bool report)
{
    bool expected = true;
    if (!m_bOpeningPhase.compare_exchange_strong(expected, false))
        return false;
    if (report)
        callOnCablelessSetupProgress(2);
    return true;
}

void CHBKCablelessSetupManager::staticTimerCallBack(void* manager)
{
    if (manager)
        static_cast<CHBKCablelessSetupManager*>(manager)->endOpeningPhase(true);
}

void CHBKCablelessSetupManager::OnCheckBeforeCablelessSetupWithHWType(const IHBKCablelessSetupHelperIF*)
{
    bool expected = false;
    if (!isInitialize() || !m_bCheckBeforeDone.compare_exchange_strong(expected, true))
        return;
    if (m_eWACMode != 4 || !m_bOpeningPhase)
        return;
    int period = (m_eConnectionMode == 5 || m_eConnectionMode == 6) ? 500 : m_nOpeningTimerPeriod;
    if (period > 0)
        silently([&] { m_oOpeningTimer.StartTimer(&CHBKCablelessSetupManager::staticTimerCallBack, this, period, 1000); });
}

bool CHBKCablelessSetupManager::deviceAllowed(const CKLString& mac) const
{
    CKLThreadLock lock(&m_filterSync);
    if (!lock.Lock())
        return false;
    return !m_runFilter.IsEnableMACAddressFiltering() || m_runFilter.IsSameMACAddress(mac);
}

void CHBKCablelessSetupManager::OnProbe(CKLECMNIFInfo* device, _KLECM_CONNECT_TYPE, bool, bool)
{
    silently([&] {
        auto* record = dynamic_cast<CKLHBKNIFInfo*>(device);
        if (!record)
            return;
        IHBKFacadeIF* facade = facadeOrNull();
        if (!record->GetOwnerKLHBKInstance())
            record->SetOwnerKLHBKInstance(facade);
        record->ResetModify();
        // The home network's settings go only to the printer the user chose, when one was chosen.
        if (!deviceAllowed(record->GetMACAddress()))
            return;
        if (facade && facade->GetCommunicationManager()->RegisterProbeNIFInfoMACAddress(record->GetMACAddress()))
            postSemaphore(m_oProbeAnswerSync, m_pProbeAnswerSemaphore);
    });
}

// The setup thread.

namespace {

// Leaves the steps with the result.
struct StepEnd {
    _KLECS_RESULT result;
};

} // namespace

_KLECS_RESULT CHBKCablelessSetupManager::runSteps(bool& errorLevelHigh, bool& configured, CKLHBKNIFInfo*& device,
                                                  _HBKCSH_WLANINFO& network, _HBKCSH_WLANSETUPINFO& accessPoint)
{
    IHBKFacadeIF* facade = getFW();
    CHBKCommunicationManager* communication = facade->GetCommunicationManager();
    auto fail = [](_KLECS_RESULT result) { throw StepEnd { result }; };
    auto endCheck = [&] {
        if (IsRequestEnd())
            fail(15);
    };
    auto check = [&](_KLECS_RESULT result) {
        if (result != 0)
            fail(result);
    };

    bool pcSupports5GHz = facade->IsPCSupport5GHz();
    m_bOpeningPhase = true;
    m_bCheckBeforeDone = false;
    m_nOpeningTimerPeriod = 0;
    endCheck();

    callOnCablelessSetupProgress(0);
    if (!initializeCablelessSetupProcess())
        fail(16);
    endCheck();
    HBKCSHWipe(network);
    HBKCSHWipe(accessPoint);

    bool simpleAP = isSimpleAP(m_eConnectionMode);
    if (!simpleAP) {
        if (!getCurrentWirelessLANInfo(&network, false))
            fail(1);
        endCheck();
        if (network.ErrorFlag != 0)
            fail(2);
        endCheck();
    }

    callOnCablelessSetupProgress(1);
    CKLHBKDeviceFilterInfo filter;
    communication->GetDisplayDeviceFilter(filter);
    if (!filter.IsEnableHardwareTypeFiltering())
        filter.SetHardwareTypeFilter("00000000");
    {
        CKLThreadLock lock(&m_filterSync);
        if (lock.Lock())
            m_runFilter = filter;
    }
    if (!simpleAP)
        HBKCSHWipe(network);

    Timing timing = TimingOf(m_eConnectionMode, m_eWACMode, m_bLocalStartOptionOff, m_bGuideless, m_nOpeningTimeout,
                             m_nOperationTimeout);
    if (!timing.openingPhase)
        m_bOpeningPhase = false;
    m_nOpeningTimerPeriod = timing.timerPeriod;
    if (m_eWACMode == 4)
        m_pHelper->SetWACSetupOption(4, 300, timing.wacSearchSeconds);

    bool simpleAPWAC = simpleAP && m_eWACMode == 4;
    const char* hardwareType = filter.GetHardwareTypeFilter();
    _HBKCSH_WLANINFO* moveRecord = simpleAP ? nullptr : &network;
    if (!simpleAPWAC || pcSupports5GHz) {
        m_pHelper->SetSkipChangeWirelessLANConnection(false);
        check(changeWirelessLANConnectionWithRetry(hardwareType, &errorLevelHigh, moveRecord));
    } else {
        m_pHelper->SetSkipChangeWirelessLANConnection(true);
        _KLECS_RESULT first = changeWirelessLANConnectionWithRetry(hardwareType, &errorLevelHigh, moveRecord);
        if (first != 0) {
            silently([&] { m_oOpeningTimer.StopTimer(); });
            if (!m_pHelper->IsSkipedConnectionWiFiDirect5GHz())
                fail(first);
            if (callOnCablelessSetupAlert(1) != 0) {
                m_bUserStop = true;
                fail(first);
            }
            m_pHelper->SetSkipChangeWirelessLANConnection(false);
            check(changeWirelessLANConnectionWithRetry(hardwareType, &errorLevelHigh, moveRecord));
        }
    }

    endCheck();
    bool apOn5GHz = simpleAPWAC && m_pHelper->IsWiFiDirect5GHz();
    timeval start = timeOfDay();

    if (m_eWACMode != 4) {
        if (m_eConnectionMode == 5 || m_eConnectionMode == 6 || (m_eConnectionMode == 10 && m_bSingleScannerModel))
            endOpeningPhase(true);
        if (m_bOpeningPhase && m_nOpeningTimerPeriod > 0)
            m_oOpeningTimer.StartTimer(&CHBKCablelessSetupManager::staticTimerCallBack, this, m_nOpeningTimerPeriod,
                                       1000);
    }

    _HBKCSH_IPADDRESSINFO usable;
    HBKCSHWipe(usable);
    int addressWait = m_bSingleScannerModel ? 180000 : 240000;
    if (m_eWACMode == 4) {
        timeval deadline;
        SetEndTimer(&deadline, addressWait);
        for (;;) {
            HBKCSHWipe(usable);
            if (getCurrentIPAddressInfo(&usable, true) || IsFiredTimer(&deadline) || IsRequestEnd())
                break;
            CKLThread::Sleep(1000);
        }
    } else if (!getUsableIPAddressInfo(&usable, addressWait)) {
        HBKCSHWipe(usable);
    }
    if (!usable.IPAddress[0] || !usable.SubnetMask[0])
        fail(IsRequestEnd() ? 15 : 5);
    endCheck();

    callOnCablelessSetupProgress(3);
    callOnCablelessSetupProgress(4);
    m_bCanDoStop = true;
    callOnUpdateButtonsInCablelessSetup();

    timeval now = timeOfDay();
    long long elapsed = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_usec - start.tv_usec) / 1000;
    int probeTime = ProbeTimeOf(timing.totalBudget, static_cast<int>(std::min<long long>(elapsed, 1 << 30)));
    _KLECS_RESULT probed = probeTargetDevice(usable, device, filter.GetHardwareTypeFilterUInt32(), probeTime);
    m_bOpeningPhase = false;
    silently([&] { m_oOpeningTimer.StopTimer(); });
    m_bCanDoStop = false;
    callOnUpdateButtonsInCablelessSetup();
    check(probed);
    endCheck();

    if (!device)
        fail(16);
    if (simpleAP) {
        check(getSimpleAPInfoTargetDevice(*device, accessPoint));
        endCheck();
    }
    check(unlockTargetDevice(*device));
    endCheck();
    if (facade->SetTargetNIFInfo(device->GetMACAddress()) != KLHBK_RESULT_SUCCESS)
        fail(16);
    endCheck();
    callOnCablelessSetupProgress(5);

    if (simpleAP) {
        HBKCSHWipe(network);
        network.STAMode = (m_eWACMode == 4 && apOn5GHz && pcSupports5GHz) ? 5 : 3;
    } else if ((m_eConnectionMode == 5 || m_eConnectionMode == 8) && m_szSSID[0]) {
        HBKCSHCopyText(network.SSID, sizeof network.SSID, m_szSSID);
        if (!m_bUseStoredPassPhrase) {
            HBKCSHWipe(network.Password);
            if (m_szPassword[0])
                HBKCSHCopyText(network.Password, sizeof network.Password, m_szPassword);
        }
        network.SecurityMode = -1;
        network.STAMode = m_bAdhoc ? 0 : 1;
    }
    check(setDetailTargetDevice(*device, network));
    endCheck();
    check(lockTargetDevice(*device));
    endCheck();
    configured = true;
    callOnCablelessSetupProgress(6);

    bool recentOS = OSVersion() >= 101100;
    _HBKCSH_IPADDRESSINFO before;
    HBKCSHWipe(before);
    if (recentOS && !getCurrentIPAddressInfo(&before, false))
        fail(14);

    if (simpleAP) {
        bool canceled = false;
        if (!createWirelessLANConnection(&accessPoint, 240000, &canceled, true, true))
            fail(canceled ? 15 : 13);
    } else if (!restoreWirelessLANConnection(&errorLevelHigh)) {
        fail(13);
    }
    callOnCablelessSetupProgress(7);
    callOnCablelessSetupProgress(8);

    CKLVariant macValue;
    if (!device->GetPropertyValue("MACAddress", macValue))
        fail(14);
    CKLString macText = macValue.ToString("");
    CKLMACAddress asRead(macText);
    unsigned char bytes[6];
    std::memcpy(bytes, asRead.GetAddressBytes(), sizeof bytes);
    bytes[0] |= 0x02;
    bytes[4] ^= 0x80;
    CKLMACAddress derived(bytes);

    _HBKCSH_IPADDRESSINFO bind;
    HBKCSHWipe(bind);
    bool hasBind = false;
    if (recentOS) {
        timeval deadline;
        SetEndTimer(&deadline, 20000);
        for (;;) {
            HBKCSHWipe(bind);
            bool read = getCurrentIPAddressInfo(&bind, true);
            bool linkLocal = !simpleAP && std::strncmp(bind.IPAddress, "169.254", 7) == 0;
            if (read && std::strcmp(bind.IPAddress, before.IPAddress) != 0 && !linkLocal)
                break;
            if (IsFiredTimer(&deadline) || IsRequestEnd())
                break;
            CKLThread::Sleep(2000);
        }
        hasBind = bind.IPAddress[0] && bind.SubnetMask[0];
    }
    _HBKCSH_IPADDRESSINFO* bindAddress = hasBind ? &bind : nullptr;

    _KLECS_RESULT polled = rebootPollingTargetDevice(bindAddress, *device, true);
    if (polled != 0 && !simpleAP)
        fail(polled);
    for (int round = 0; polled != 0 && round < 6; ++round) {
        for (const CKLMACAddress* mac : { &derived, &asRead }) {
            CKLString text = mac->GetAddressString("", true);
            CKLVariant value;
            value.Set(text);
            device->SetPropertyValue("MACAddress", value);
            device->SetMACAddress(text);
            polled = rebootPollingTargetDevice(bindAddress, *device, false);
            if (polled == 0)
                break;
        }
    }
    check(polled);
    return 0;
}

void CHBKCablelessSetupManager::OnThread(void*)
{
    _KLECS_RESULT result = 16;
    bool errorLevelHigh = false, configured = false;
    CKLHBKNIFInfo* device = nullptr;
    _HBKCSH_WLANINFO network;
    _HBKCSH_WLANSETUPINFO accessPoint;
    HBKCSHWipe(network);
    HBKCSHWipe(accessPoint);
    try {
        result = runSteps(errorLevelHigh, configured, device, network, accessPoint);
    } catch (StepEnd end) {
        result = end.result;
    } catch (...) {
        KLHBKSwallowCurrentException();
        result = 16;
    }
    // The home network's key and the access point's leave no copy of the run behind.
    HBKCSHWipe(network);
    HBKCSHWipe(accessPoint);
    {
        CKLThreadLock lock(&m_filterSync);
        if (lock.Lock())
            m_runFilter.Clear();
    }
    m_bOpeningPhase = false;
    silently([&] { m_oOpeningTimer.StopTimer(); });
    bool finalized = false;
    silently([&] { finalized = finalizeCablelessSetupProcess(errorLevelHigh); });
    if (!finalized)
        result = 16;
    if (m_bUserStop)
        result = 15;
    _KLEASYAPP_EXIT_CODE code = ExitCodeOf(result, m_eConnectionMode, m_bGuideless, errorLevelHigh, configured);
    if (result == 0) {
        callOnCablelessSetupProgress(9);
        // The pass phrase was handed over: nothing keeps it past the run that used it.
        HBKCSHWipe(m_szPassword);
    }
    callOnExecuteCablelessSetup(result, device, code);
}
