// The facade's manager of the cableless and simple access-point Wi-Fi setup. Execute starts the
// manager's own thread, which moves the computer's Wi-Fi onto the printer's setup network through a
// Wi-Fi helper, finds, unlocks, configures and locks the printer there, brings the computer back
// and reports one result with OnExecuteCablelessSetup.
//
// Threads: the facade's (Initialize, Terminate, Execute, Stop), the setup thread, the opening
// timer's thread, the abort thread of StopAsync, the helper's completion threads and the
// configuration manager's dispatch thread (OnProbe). Locks: the access lock around Initialize,
// Terminate, Execute and each Wi-Fi operation (held while the operation waits); one lock per
// semaphore, held only to create, delete or post it, never two at once. Stop and Terminate wait for
// the run holding no lock, since the run takes the access lock and the facade's. Every Wi-Fi wait
// is bounded: a helper that never reports is given up and aborted, so it cannot hold Stop or
// Terminate.
#pragma once

#include <netsetup/config-manager/IKLECMCallbackIF.h>
#include <netsetup/core/CKLSemaphore.h>
#include <netsetup/core/CKLThread.h>
#include <netsetup/core/CKLThreadSync.h>
#include <netsetup/core/CKLTimer.h>
#include <netsetup/managers/CHBKManagerBase.h>
#include <netsetup/managers/CKLHBKDeviceFilterInfo.h>
#include <netsetup/managers/IHBKCablelessSetupHelperIF.h>

#include <atomic>
#include <sys/time.h>

class CKLHBKNIFInfo;

class CHBKCablelessSetupManager : public CKLThread,
                                  public CHBKManagerBase,
                                  public IHBKCablelessSetupHelperCallbackIF,
                                  public IKLECMCallbackIF {
public:
    // How long the run waits for a helper report before it gives the helper up (ms).
    static constexpr int kCurrentInfoWaitMs = 30000;
    static constexpr int kMoveWaitMs = 180000;
    static constexpr int kRestoreWaitMs = 60000;
    static constexpr int kRetryWaitMs = 30000;
    static constexpr int kProbeWindowMs = 8000;

    CHBKCablelessSetupManager();
    ~CHBKCablelessSetupManager() override;

    void OnThread(void* argument) override;

    // Failures are caught inside; the manager stays not initialized then, and a helper whose own
    // Initialize failed is released.
    virtual void Initialize(IHBKFacadeIF* facade, const CKLXmlElement* element, _KLHBK_CONNECTIONMODE connectionMode,
                            _KLHBK_WACMODE wacMode, bool localStartOptionOff, bool guideless, const char* ssid,
                            const char* password, bool adhoc, bool useStoredPassPhrase);
    // Stops a run (waiting for it without a lock), releases the helper, wipes the pass phrase.
    virtual void Terminate();
    virtual bool IsAvailable() const;
    // 0 started, 2 not initialized, 24 running, 1 the configuration manager probes, 18 no lock.
    virtual _KLHBK_RESULT Execute(int openingTimeout, int operationTimeout);
    virtual bool IsCanDoStop() const { return m_bCanDoStop; }
    // Returns once no run is in progress.
    virtual void Stop();
    virtual _KLHBK_RESULT StopAsync();
    static void abortThreadFunc(void* argument);
    virtual bool IsWLanError5GHzFrequencyBand() const;
    virtual bool IsWLanUseWPASecurityInAdhoc() const;
    virtual bool IsWLanUseUnsupportedWEPKeyIndex() const;
    virtual bool GetStartupWLanInfo(KLHBKStringMap& info) const;
    virtual bool GetCurrentWLanInfo(KLHBKStringMap& info, bool asynchronous);

    void OnProbe(CKLECMNIFInfo* device, _KLECM_CONNECT_TYPE type, bool unicast, bool updated) override;

    void OnGetCurrentWirelessLANInfo(const IHBKCablelessSetupHelperIF* helper, _HBKCSH_PROCESS process) override;
    void OnCheckBeforeCablelessSetupWithHWType(const IHBKCablelessSetupHelperIF* helper) override;
    void OnChangeWirelessLANConnection(const IHBKCablelessSetupHelperIF* helper, _HBKCSH_PROCESS process) override;
    void OnRestoreWirelessLANConnection(const IHBKCablelessSetupHelperIF* helper, _HBKCSH_PROCESS process) override;
    void OnCreateWirelessLANConnection(const IHBKCablelessSetupHelperIF* helper, _HBKCSH_PROCESS process) override;
    void OnGetUsableIPAddressInfo(const IHBKCablelessSetupHelperIF* helper, _HBKCSH_PROCESS process) override;

    // False (and an empty map) for a record with error bits.
    virtual bool makeWLanInfoMap(const _HBKCSH_WLANINFO& info, KLHBKStringMap& map) const;

    // The run's timing for the stored mode and limits (ms; 0 timer period: no opening timer).
    struct Timing {
        bool openingPhase;
        int timerPeriod;
        int totalBudget;
        int wacSearchSeconds; // 0 unless WAC mode 4
    };
    static Timing TimingOf(_KLHBK_CONNECTIONMODE mode, _KLHBK_WACMODE wacMode, bool localStartOptionOff,
                           bool guideless, int openingTimeout, int operationTimeout);
    // The probe's first-answer wait after `elapsedMs` of the budget were spent.
    static int ProbeTimeOf(int totalBudget, int elapsedMs);
    static _KLEASYAPP_EXIT_CODE ExitCodeOf(_KLECS_RESULT result, _KLHBK_CONNECTIONMODE mode, bool guideless,
                                           bool errorLevelHigh, bool configured);

    // The security mode the printer is sent for a record's mode, its STAMode and key length: a WEP
    // of undecided size by the key's length; -1 when the key fits no WEP key (the step's result 2).
    static int SentSecurityModeOf(std::int32_t securityMode, std::uint32_t staMode, int keyLength);
    // A failed device command's result as the step's result (the reboot polling maps two apart).
    static _KLECS_RESULT CommandResultOf(_KLECM_RESULT result, bool rebootPolling);

    static void staticTimerCallBack(void* manager);
    static void SetEndTimer(timeval* deadline, int milliseconds);
    static bool IsFiredTimer(const timeval* deadline);

    // Written by the facade's ExecuteCablelessSetup just before Execute.
    bool m_bSingleScannerModel = false;

    bool HasKeptCredentials() const { return m_szSSID[0] != '\0' || m_szPassword[0] != '\0'; }
    bool HasKeptPassPhrase() const { return m_szPassword[0] != '\0'; }
    // For tests.
    _KLHBK_WACMODE GetWACMode() const { return m_eWACMode; }
    int GetOpeningTimeout() const { return m_nOpeningTimeout; }
    int GetOperationTimeout() const { return m_nOperationTimeout; }
    const char* GetSSID() const { return m_szSSID; }
    IHBKCablelessSetupHelperIF* GetHelper() const { return m_pHelper; }

protected:
    // The helper of a connection mode; tests give their own.
    virtual IHBKCablelessSetupHelperIF* createHelper(_KLHBK_CONNECTIONMODE mode);

    virtual bool initializeCablelessSetupProcess();
    virtual bool finalizeCablelessSetupProcess(bool& errorLevelHigh);
    virtual _KLECS_RESULT changeWirelessLANConnectionWithRetry(const char* hardwareType, bool* errorLevelHigh,
                                                               _HBKCSH_WLANINFO* info);
    virtual _KLECS_RESULT probeTargetDevice(const _HBKCSH_IPADDRESSINFO& bindAddress, CKLHBKNIFInfo*& device,
                                            uint32_t hardwareType, int firstAnswerMs);
    virtual _KLECS_RESULT getSimpleAPInfoTargetDevice(CKLHBKNIFInfo& device, _HBKCSH_WLANSETUPINFO& info);
    virtual _KLECS_RESULT unlockTargetDevice(CKLHBKNIFInfo& device);
    virtual _KLECS_RESULT setDetailTargetDevice(CKLHBKNIFInfo& device, const _HBKCSH_WLANINFO& network);
    virtual _KLECS_RESULT lockTargetDevice(CKLHBKNIFInfo& device);
    virtual _KLECS_RESULT rebootPollingTargetDevice(_HBKCSH_IPADDRESSINFO* bindAddress, CKLHBKNIFInfo& device,
                                                    bool keepFirstWait);
    virtual CKLSemaphore* createOneTimeSemaphore(int maximum, int initial) const;
    virtual void callOnExecuteCablelessSetup(_KLECS_RESULT result, CKLHBKNIFInfo* device, _KLEASYAPP_EXIT_CODE code);
    virtual void callOnCablelessSetupProgress(_KLECS_STEP step);
    virtual void callOnUpdateButtonsInCablelessSetup();
    virtual int callOnCablelessSetupAlert(_KLECS_ALERTID alert);
    virtual bool getCurrentWirelessLANInfo(_HBKCSH_WLANINFO* info, bool asynchronous);
    virtual bool changeWirelessLANConnection(const char* hardwareType, bool* ibssExists, bool* errorLevelHigh,
                                             _HBKCSH_WLANINFO* info);
    virtual bool restoreWirelessLANConnection(bool* errorLevelHigh);
    virtual bool createWirelessLANConnection(const _HBKCSH_WLANSETUPINFO* accessPoint, int timeoutMs, bool* canceled,
                                             bool first, bool second);
    virtual bool getUsableIPAddressInfo(_HBKCSH_IPADDRESSINFO* info, int timeoutMs);
    virtual bool getCurrentIPAddressInfo(_HBKCSH_IPADDRESSINFO* info, bool refresh);

private:
    enum class WaitKind { StopEnds, StopIgnored };
    // The operation whose report the run waits for; a report of another one (a usable-address
    // abort that Stop sends while a restore waits) is not taken for it.
    enum WLanOperation : int { kNoOperation, kCurrentInfo, kChange, kRestore, kCreate, kUsableAddress };
    template <typename Request, typename Twin>
    bool runWLanOperation(WLanOperation operation, Request&& request, Twin&& twin, int waitMs, WaitKind kind,
                          void (IHBKCablelessSetupHelperIF::*abort)(), _HBKCSH_PROCESS* process);
    void helperReported(const IHBKCablelessSetupHelperIF* helper, WLanOperation operation, _HBKCSH_PROCESS process);
    // Replaces the semaphore in `slot` by a fresh one (or deletes it, with `fresh` false) under `sync`.
    bool replaceSemaphore(CKLThreadSync& sync, CKLSemaphore*& slot, bool fresh);
    void postSemaphore(CKLThreadSync& sync, CKLSemaphore* const& slot);
    int waitSemaphore(CKLThreadSync& sync, CKLSemaphore*& slot, int milliseconds);
    // Clears the opening phase once; the caller that cleared it reports progress 2 when asked.
    bool endOpeningPhase(bool report);
    _KLECS_RESULT runSteps(bool& errorLevelHigh, bool& configured, CKLHBKNIFInfo*& device, _HBKCSH_WLANINFO& network,
                           _HBKCSH_WLANSETUPINFO& accessPoint);
    _KLECM_RESULT runDeviceFunction(CKLHBKNIFInfo& device, const char* packetList, _KLECM_TIMEOUT_TYPE type,
                                    _KLECM_SUFFIX_TYPE suffix, const char* timeoutKey, const char* retryKey,
                                    const char* timeout, const char* retry);
    bool deviceAllowed(const CKLString& mac) const;
    void wipeCredentials();

    _KLHBK_CONNECTIONMODE m_eConnectionMode = 0;
    IHBKCablelessSetupHelperIF* m_pHelper = nullptr;
    CKLThreadSync m_oWLanOperationSync;
    CKLSemaphore* m_pWLanOperationSemaphore = nullptr;
    CKLThreadSync m_oRetryWaitSync;
    CKLSemaphore* m_pRetryWaitSemaphore = nullptr;
    CKLThreadSync m_oProbeAnswerSync;
    CKLSemaphore* m_pProbeAnswerSemaphore = nullptr;
    CKLThreadSync m_oProbeStopSync;
    CKLSemaphore* m_pProbeStopSemaphore = nullptr;
    CKLTimer m_oOpeningTimer;
    std::atomic<_HBKCSH_PROCESS> m_eLastProcess { 0 };
    // A report of the operation now waited for has come (a post without one is a stop).
    std::atomic<bool> m_bWLanReported { false };
    std::atomic<int> m_waitingOperation { kNoOperation };
    bool m_bStartupWLanInfoValid = false;
    _HBKCSH_WLANINFO m_stStartupWLanInfo;
    std::atomic<bool> m_bCanDoStop { false };
    std::atomic<bool> m_bUserStop { false };
    std::atomic<bool> m_bOpeningPhase { true };
    std::atomic<bool> m_bCheckBeforeDone { false };
    CKLThread m_oAbortThread;
    int m_nOpeningTimeout = 0;
    int m_nOperationTimeout = 0;
    int m_nOpeningTimerPeriod = 0;
    _KLHBK_WACMODE m_eWACMode = 0;
    bool m_bLocalStartOptionOff = false;
    bool m_bGuideless = false;
    char m_szSSID[33] = {};
    char m_szPassword[65] = {};
    bool m_bAdhoc = false;
    bool m_bUseStoredPassPhrase = false;
    // The display filter of this run: with a MAC address in it, no other device is taken.
    CKLHBKDeviceFilterInfo m_runFilter;
    mutable CKLThreadSync m_filterSync;
};
