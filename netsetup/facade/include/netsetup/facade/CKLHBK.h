// The network-setup engine's entry point. The bundle front makes one per setup run, starts it with
// Initialize and a parameter record, drives it through the operations below and stops it with
// Terminate. Start-up and shut-down run on the facade's own thread and end with OnInitialize and
// OnTerminate; every other operation runs on the caller's thread and hands its work to one of the
// embedded managers, which report through IKLHBKCallbackIF from the configuration manager's threads.
//
// Locks: the access lock (recursive, shared with the managers through GetAccessSyncObject) before
// the callback lock, never the other way. The list of additional listeners has a lock of its own,
// so that a relay copies it without the access lock, which the facade holds while it stops probes.
#pragma once

#include <atomic>

#include <netsetup/core/CKLThread.h>
#include <netsetup/core/CKLThreadSync.h>
#include <netsetup/facade/CKLSFDeviceInfo.h>
#include <netsetup/managers/CHBKAppSequenceManager.h>
#include <netsetup/managers/CHBKCablelessSetupManager.h>
#include <netsetup/managers/CHBKCommunicationManager.h>
#include <netsetup/managers/CHBKProcessCheck.h>
#include <netsetup/managers/CHBKStringManager.h>
#include <netsetup/managers/CHBKTargetNIFInfoManager.h>
#include <netsetup/managers/CKLHBKDeviceFilterInfo.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/IKLHBKCallbackIF.h>
#include <netsetup/managers/IKLHBKStringProviderIF.h>
#include <netsetup/managers/KLHBKTypes.h>

#include <list>
#include <vector>

class CKLHBK : public CKLThread, public IHBKFacadeIF {
public:
    CKLHBK();
    ~CKLHBK() override;

    void OnThread(void* argument) override;

    // 0 when the start-up run was started (its outcome comes through OnInitialize); 4 without a
    // main callback or with both modes 0, 24 while a run is in progress, 18 without the lock.
    virtual _KLHBK_RESULT Initialize(KLHBK_InitializeParam& param);
    // 0 when the shut-down run was started; 2 when not initialised, 24 while a run is in progress.
    virtual _KLHBK_RESULT Terminate();
    virtual _KLHBK_RESULT AddCallbackIF(IKLHBKCallbackIF* callback);
    virtual void RemoveCallbackIF(IKLHBKCallbackIF* callback);
    virtual void SetCallbackNotification(bool notify);
    bool IsCallbackNotification() const override { return m_callbackNotification; }

    // Discovery and filters.
    virtual void SetSupportDeviceFilterList(const KLHBKDeviceFilterList& filters);
    virtual void ClearSupportDeviceFilterList();
    virtual void GetSupportDeviceFilterList(KLHBKDeviceFilterList& filters);
    virtual bool IsSupportDeviceFiltering();
    virtual void GetSupportDeviceFilterListCurrent(KLHBKDeviceFilterList& filters);
    virtual bool IsSupportDeviceFilteringCurrent();
    virtual void SetDisplayDeviceFilter(const CKLHBKDeviceFilterInfo& filter);
    virtual void ClearDisplayDeviceFilter();
    virtual void GetDisplayDeviceFilter(CKLHBKDeviceFilterInfo& filter);
    virtual bool IsDisplayDeviceFiltering();
    virtual void GetDisplayDeviceFilterCurrent(CKLHBKDeviceFilterInfo& filter);
    virtual bool IsDisplayDeviceFilteringCurrent();
    bool IsMACAddressFilteringCurrent() override;
    virtual _KLHBK_RESULT Probe();
    virtual _KLHBK_RESULT StopProbe();
    virtual void GetProbeNIFInfoMACAddressList(std::list<CKLString>& list);
    virtual _KLHBK_RESULT RemoveAllNIFInfo();
    virtual CKLHBKNIFInfo* CreateDummyNIFInfo(const char* macAddress, const char* family, const char* hardwareType,
                                              const char* modelName, unsigned int supportDevice);

    // Target device and setup values.
    virtual CKLHBKNIFInfo* GetTargetNIFInfo();
    virtual CKLString GetTargetNIFInfoMACAddress();
    // 0 unless the lock cannot be taken; whether a device was selected shows in GetTargetNIFInfo.
    _KLHBK_RESULT SetTargetNIFInfo(const char* macAddress) override;
    virtual void ClearTargetNIFInfo();
    virtual CKLString GetCurrentValue(const char* key);
    virtual CKLString GetSetupValue(const char* key);
    virtual _KLHBK_RESULT CheckSetupValue(const char* key, const char* value, CKLString& message);
    virtual _KLHBK_RESULT CheckSetupValues(_KLHBK_SETUP_ITEM_GROUP group, const KLHBKStringMap& values,
                                           CKLString& errorKey, CKLString& message, int* detail);
    virtual _KLHBK_RESULT SetSetupValue(const char* key, const char* value, CKLString& message);
    virtual void DeleteSetupValue(const char* key);
    virtual void DeleteSetupValues(_KLHBK_SETUP_ITEM_GROUP group);
    virtual bool IsSetupValueModify(const char* key);

    // Device commands on the target; the outcome comes through the matching callback.
    virtual _KLHBK_RESULT GetDetail(_KLHBK_USE_CONNECT_TYPE use);
    virtual _KLHBK_RESULT GetDetailRetry(_KLHBK_USE_CONNECT_TYPE use);
    virtual _KLHBK_RESULT GetWirelessLANInfo(_KLHBK_USE_CONNECT_TYPE use);
    virtual _KLHBK_RESULT CheckPassword(_KLHBK_USE_CONNECT_TYPE use, const char* password);
    virtual _KLHBK_RESULT SetDetail(_KLHBK_USE_CONNECT_TYPE use, const char* userName, const char* password);
    virtual _KLHBK_RESULT RebootPolling(_KLHBK_USE_CONNECT_TYPE use);
    virtual _KLHBK_RESULT GetNetworkDiagnosis(_KLHBK_USE_CONNECT_TYPE use);
    virtual void StopCommand();
    virtual bool IsGetDetailComplete();

    // Cableless setup.
    virtual bool IsCablelessSetupAvailable();
    virtual _KLHBK_RESULT ExecuteCablelessSetup(int firstLimit, int secondLimit, bool flag);
    virtual void StopCablelessSetup();
    virtual _KLHBK_RESULT StopCablelessSetupAsync();
    virtual bool IsWLanError5GHzFrequencyBand();
    virtual bool IsWLanUseWPASecurityInAdhoc();
    virtual bool IsWLanUseUnsupportedWEPKeyIndex();
    virtual bool GetStartupWLanInfo(KLHBKStringMap& info);
    virtual bool GetCurrentWLanInfo(KLHBKStringMap& info, bool flag);

    // Screens and modes of the sequence manager; each answers its fallback while the screen
    // sequence is not run.
    virtual _KLHBK_PAGE GetCurrentPageID();
    virtual bool CanGoNext();
    virtual bool CanGoBack();
    virtual bool CanGoChange();
    virtual bool CanGoCancel();
    virtual bool CanGoSkip();
    virtual bool CanDoHelp();
    virtual _KLHBK_PAGE DoNextPage();
    virtual _KLHBK_PAGE DoBackPage();
    virtual _KLHBK_PAGE DoChangePage();
    virtual _KLHBK_PAGE DoCancelPage();
    virtual _KLHBK_PAGE DoSkipPage();
    virtual _KLHBK_PAGE DoSetupAgainPage();
    virtual _KLHBK_PAGE DoGuideOpeningPage();
    virtual _KLHBK_PAGE DoDiagnosisPage();
    virtual _KLHBK_PAGE DoDevicelessSetupPage();
    virtual _KLHBK_PAGE DoWirelessSetupPage();
    virtual int GetCategolyID();
    virtual _KLHBK_APPMODE GetApplicationMode();
    _KLHBK_CONNECTIONMODE GetConnectionType() override;
    virtual int GetWirelessSetupMethod();
    virtual void SetWirelessSetupMethod(_KLHBK_WIRELESS_SETUP_METHOD method);
    virtual void SetGetDetailResult(_KLHBK_RESULT) {}
    virtual void SetSetDetailResult(_KLHBK_RESULT) {}
    virtual void SetRebootPollingResult(_KLHBK_RESULT) {}
    virtual void SetGetDetailRetryResult(_KLHBK_RESULT) {}
    virtual void SetAcceptEULA(bool accepted) { m_appSequenceManager.SetAcceptEULA(accepted); }
    virtual void SetProbeTimeout(bool flag) { m_appSequenceManager.SetProbeTimeout(flag); }
    virtual void SetFailedSetup(_KLHBK_RESULT result) { m_appSequenceManager.SetFailedSetup(result); }
    virtual int CheckStartOption();
    virtual bool IsPrinterFoundForGetDetail();
    virtual bool GetCompleteButtonStatus() { return m_appSequenceManager.GetCompleteButtonStatus(); }
    virtual bool IsNeedUSBDiagnosis() { return m_appSequenceManager.IsNeedUSBDiagnosis(); }
    virtual bool IsAfterNetworkSetting() { return m_appSequenceManager.IsAfterNetworkSetting(); }
    virtual void SetDriverSettingsResult(int result) { m_appSequenceManager.SetDriverSettingsResult(result); }
    virtual void SetCablelessSetupProgressStep(_KLECS_STEP step) { m_appSequenceManager.SetCablelessSetupProgressStep(step); }
    virtual void SetCablelessSetupProgressResult(_KLECS_RESULT result)
    {
        m_appSequenceManager.SetCablelessSetupProgressResult(result);
    }
    virtual void SetSSIDAutoSetupMode(_KLHBK_SSIDAUTOSETUP mode);
    virtual void SetNIFPasswordCanceled(bool flag) { m_appSequenceManager.SetNIFPasswordCanceled(flag); }

    // Strings and paths.
    virtual CKLString GetStringID(const char* id);
    CKLString GetString(const char* id) override;
    CKLString GetStringEx(const char* id) override;
    virtual CKLString GetStringExV2(const char* id, const char* scannerId);
    virtual CKLString GetLangCode();
    virtual bool IsRightToLeftLanguage();
    uint32_t GetUIOptionFlags() const override { return m_uiOptionFlags; }
    virtual bool IsUIOptionEnable(unsigned int bits) const { return (GetUIOptionFlags() & bits) != 0; }
    virtual bool IsSkipFirewall() const { return IsUIOptionEnable(0x01); }
    virtual bool IsSkipComplateDialog() const { return IsUIOptionEnable(0x02); }
    virtual bool IsSkipErrorDialog() const { return IsUIOptionEnable(0x04); }
    virtual bool IsHideWACProgress() const { return IsUIOptionEnable(0x08); }
    virtual bool IsChangeWACCancelBtnToBack() const { return IsUIOptionEnable(0x10); }
    CKLString GetAppBootMode() const override { return m_appBootMode; }
    int32_t GetProductType() const override { return m_productType; }
    bool GetDeviceProtertyFromXML(const char* name, CKLString& value) override;
    // The device-information entry the facade was started with; empty when none was given.
    const CKLString& GetDeviceInfoFilePath() const override { return m_initializeInfo.deviceInfoFilePath; }
    const CKLString& GetRootPath() const override { return m_rootPath; }
    // Expands the configuration manager's macros, then a leading "$(FWROOT_DIR)".
    CKLString GetPathString(const char* text) const override;
    CKLString GetLocalizedPathString(const char* path, const char* fileName) const override;

    // For the managers.
    // Throws the result 2 when no main callback is set.
    IKLHBKCallbackIF* GetCallbackIF() const override;
    // A copy of the additional listeners, taken under the list's lock.
    std::vector<IKLHBKCallbackIF*> CopyAdditionalCallbackIFList() override;
    virtual CKLThreadSync* GetAccessSyncObject() { return &m_accessLock; }
    CKLThreadSync* GetCallbackSyncObject() override { return &m_callbackLock; }
    CHBKCommunicationManager* GetCommunicationManager() override { return &m_communicationManager; }
    CHBKCablelessSetupManager* GetCablelessSetupManager() override { return &m_cablelessSetupManager; }
    CHBKTargetNIFInfoManager* GetTargetNIFInfoManager() override { return &m_targetNIFInfoManager; }
    CHBKAppSequenceManager* GetAppSequenceManager() override { return &m_appSequenceManager; }
    virtual CHBKStringManager* GetStringManager() { return &m_stringManager; }
    const CKLString& GetDestinationCode() const override { return m_destinationCode; }
    const CKLString& GetAcceptLang() const override { return m_acceptLanguage; }
    void OnInternalError(_KLHBK_ERROR error) override;
    void GetSupportCablelessTypeVersion(unsigned short& version) const override
    {
        version = m_cablelessMaxSetupTypeVersion;
    }
    void GetSupportKLPCTypeVersion(unsigned char& type) const override { type = m_klpcMaxType; }
    void GetSupportAuthenticationVersion(int& major, int& minor) const override;
    virtual CKLString GetSupportAuthenticationVersionString() const { return m_authVersionText; }
    bool IsSingleScannerModel() const override { return m_singleScannerModel; }
    virtual bool IsGuideless() const { return m_guideless; }
    bool IsPrinterSupport5GHz() const override { return m_printerSupports5GHz; }
    bool IsPCSupport5GHz() const override { return m_pcSupports5GHz; }
    virtual bool IsInitialized() const { return m_initialized; }

    // The settings document's namespace.
    static CKLString ConfigurationsNamespaceURI();

    // The start-up check, for tests that point its lock file into their sandbox.
    CHBKProcessCheck& GetProcessCheck() { return m_processCheck; }

protected:
    virtual void initializeThread();
    virtual void terminateThread();
    virtual _KLHBK_RESULT initializeProcess();
    virtual void terminateProcess();
    virtual bool updateInitializeParamFromXML();

private:
    _KLHBK_RESULT initializeSteps();
    template <typename Call> void deliver(IKLHBKCallbackIF* main, const std::vector<IKLHBKCallbackIF*>& others,
                                          Call&& call);

    uint32_t m_threadJob = 0;
    // A start-up or shut-down is under way; cleared once its work is done, before the listeners
    // are told, so that a listener's next call is not refused.
    std::atomic<bool> m_runActive{false};
    _KLHBK_INITIALIZEINFO m_initializeInfo;
    // Read without the access lock by the listener list, which has a lock of its own.
    std::atomic<bool> m_initialized{false};
    CKLString m_rootPath;
    // Read by listeners on the configuration manager's threads (record names) as well.
    std::atomic<IKLHBKStringProviderIF*> m_stringProvider{nullptr};
    CKLThreadSync m_accessLock;
    CKLString m_destinationCode;
    CKLString m_appBootMode;
    int32_t m_productType = -1;
    CKLString m_acceptLanguage;
    CHBKProcessCheck m_processCheck;
    uint32_t m_uiOptionFlags = 0;
    CKLString m_authVersionText;
    uint8_t m_klpcMaxType = 0;
    uint16_t m_cablelessMaxSetupTypeVersion = 0;
    IKLHBKCallbackIF* m_callbackIF = nullptr;
    std::vector<IKLHBKCallbackIF*> m_additionalCallbacks;
    CKLThreadSync m_listenerListLock;
    std::atomic<bool> m_callbackNotification{false};
    CKLThreadSync m_callbackLock;
    CHBKCommunicationManager m_communicationManager;
    CHBKCablelessSetupManager m_cablelessSetupManager;
    CHBKTargetNIFInfoManager m_targetNIFInfoManager;
    CHBKAppSequenceManager m_appSequenceManager;
    CHBKStringManager m_stringManager;
    CKLSFDeviceInfo m_deviceInfo;
    bool m_singleScannerModel = false;
    bool m_guideless = false;
    bool m_printerSupports5GHz = false;
    bool m_pcSupports5GHz = false;
};
