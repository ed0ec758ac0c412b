// The facade's manager of the run's screen sequence. It chooses and loads the sequence definition
// of the run (application mode, product type, destination and connection mode), drives the engine
// with the front's navigation events, maps screens to the front's pages and phases, keeps the run's
// own setup values (keys beginning "HBK.SEQMNG") and passes every other one to the target-device
// manager, and answers the definition's named conditions and procedures.
//
// Threads: Initialize and Terminate take the manager's access lock; everything else runs under
// the facade's access lock, and the engine calls the conditions and procedures from inside the
// page operation, on its thread.
#pragma once

#include <atomic>
#include <netsetup/core/CKLDebugLogger.h>
#include <netsetup/managers/CESProcProviders.h>
#include <netsetup/managers/CHBKManagerBase.h>

#include <map>

class CESSequence;
class CKLHBKNIFInfo;
class IESScreenInfoIF;

using _KLHBK_SENDTYPE = int32_t;
using _KLHBK_ERRORTYPE = int32_t;
using _USENAVIGATION = int32_t;
using ESEQ_PHASE_ID = int32_t;

// Why a run has no sequence definition, and the file it would use otherwise.
struct HBKSequenceChoice {
    int result = 0;          // 0 chosen, else the _KLHBK_RESULT 3 of a refused combination
    const char* file = "";   // "klresNNN.dat" when chosen
    const char* field = "";  // the refused field: "eAppMode", "eProductType" or "eConnectionType"
    const char* reason = ""; // "is invalid.", "is not supported if eProductType=CIJ." ...
};

class CHBKAppSequenceManager : public CHBKManagerBase, public IESManagerIF, public IESProcProviderIF {
public:
    CHBKAppSequenceManager();
    ~CHBKAppSequenceManager() override;

    // Builds the base sequence and sets it to its start screen. A definition that cannot be chosen,
    // found or read fails with its own code, thrown as a _KLHBK_RESULT (3 refused combination, 4 an
    // entry missing, 12 no file, 16 no stream, else the engine's 18), and GetInitializeResult keeps it.
    virtual void Initialize(IHBKFacadeIF* facade, _KLHBK_APPMODE appMode, const CKLXmlElement* element,
                            _KLHBK_CONNECTIONMODE connectionMode);
    virtual void Terminate();
    _KLHBK_RESULT GetInitializeResult() const { return m_initializeResult; }

    // Setup values: "HBK.SEQMNG..." keys (letter case ignored) are the manager's own.
    virtual CKLString GetSetupValue(const char* key) const;
    virtual CKLString GetSetupValueCore(const char* key) const;
    virtual _KLHBK_RESULT SetSetupValue(const char* key, const char* value, CKLString& message);
    virtual _KLHBK_RESULT SetSetupValueCore(const char* key, const char* value, CKLString& message);
    virtual _KLHBK_RESULT CheckSetupValue(const char* key, const char* value, CKLString& message) const;
    virtual _KLHBK_RESULT CheckSetupValueCore(const char* key, const char* value, CKLString& message) const;
    virtual _KLHBK_RESULT CheckSetupValues(_KLHBK_SETUP_ITEM_GROUP group, const KLHBKStringMap& values,
                                           CKLString& errorKey, CKLString& message, int* detail) const;
    virtual void DeleteSetupValue(const char* key);
    virtual void DeleteSetupValues(_KLHBK_SETUP_ITEM_GROUP group);
    virtual bool IsSetupValueModify(const char* key) const;
    virtual void SetSetupValueModify(const char* key, bool modify);

    // Navigation: pages answer -2 where the screen has no page or there is no sequence.
    virtual int GetCurrentPageID() const;
    virtual int GetNextPageID(int event, bool flag) const;
    virtual int CanGoNext() const { return canGo(0); }
    virtual int CanGoBack() const { return canGo(1); }
    virtual int CanGoChange() const { return canGo(2); }
    virtual int CanGoCancel() const { return canGo(3); }
    virtual int CanGoSkip() const { return canGo(4); }
    virtual int CanDoHelp() const { return -1; }
    virtual bool IsCurrentScreenIDFailedGroup(int screenID) const { return screenID >= 6100 && screenID <= 6102; }
    virtual int DoNextPage() { return doPage(0); }
    virtual int DoBackPage() { return doPage(1); }
    virtual int DoChangePage() { return doPage(2); }
    virtual int DoCancelPage() { return doPage(3); }
    virtual int DoSkipPage() { return doPage(4); }
    virtual int DoSetupAgainPage() { return doPage(200); }
    virtual int DoGuideOpeningPage() { return doPage(100); }
    virtual int DoDiagnosisPage() { return doPage(101); }
    virtual int DoDevicelessSetupPage() { return doPage(102); }
    virtual int DoWirelessSetupPage() { return doPage(103); }
    virtual int GetCategolyID() const;
    virtual ESEQ_PHASE_ID GetPhaseID() const;

    // Modes and the run's state.
    virtual _KLHBK_APPMODE GetApplicationMode() const { return m_appMode; }
    virtual _KLHBK_CONNECTIONMODE GetConnectionType() const { return m_connectionMode; }
    virtual int CheckStartOption() const;
    virtual bool IsWiredLANSupportedbyHardwareType() const { return CheckDeviceInfoSpecbyHardwareType(3); }
    virtual bool IsWirelessLANSupportedbyHardwareType() const { return CheckDeviceInfoSpecbyHardwareType(2); }
    virtual bool IsUSBSupportedbyHardwareType() const { return CheckDeviceInfoSpecbyHardwareType(1); }
    virtual bool IsCablelessSetupSupportedbyHardwareType() const { return CheckDeviceInfoSpecbyHardwareType(5); }
    virtual bool IsSimpleAPSupportedbyHardwareType() const { return CheckDeviceInfoSpecbyHardwareType(6); }
    virtual bool CheckDeviceInfoSpecbyHardwareType(_KLHBK_CONNECTIONMODE mode) const;
    virtual bool IsPrinterFoundForGetDetail() const;
    virtual uint32_t GetEnableGuideType() const { return m_appMode == 1 ? 24 : m_enabledGuideTypes; }
    virtual void SetSelectedGuideType(_KLHBK_GUIDETYPE type) { m_selectedGuideType = type; }
    virtual _KLHBK_GUIDETYPE GetSelectedGuideType() const { return m_selectedGuideType; }
    virtual _KLHBK_SETUPMENUTYPE GetSetupMenuTypeInt() const { return m_setupMenuType; }
    virtual void SetSetupMenuTypeInt(_KLHBK_SETUPMENUTYPE type) { m_setupMenuType = type; }
    virtual _KLHBK_WIRELESS_SETUP_METHOD GetWirelessSetupMethodInt() const { return m_wirelessSetupMethod; }
    virtual void SetWirelessSetupMethodInt(_KLHBK_WIRELESS_SETUP_METHOD method) { m_wirelessSetupMethod = method; }
    virtual _KLHBK_CONNECTSTYLE GetConnectStyleInt() const { return m_connectStyle; }
    // Stores the style and switches the target's wireless LAN to match; answers that write's result,
    // so a refused switch is not reported as done.
    virtual int SetConnectStyleInt(_KLHBK_CONNECTSTYLE style);
    virtual bool GetWiredLANCableMode() const { return m_connectStyle != 1; }
    virtual bool GetSSIDEditMode() const { return m_ssidEditMode; }
    virtual void SetSSIDEditMode(bool mode) { m_ssidEditMode = mode; }
    virtual uint32_t GetSSIDListMode() const { return m_ssidListMode; }
    virtual void SetSSIDListMode(uint32_t mode) { m_ssidListMode = mode; }
    virtual uint32_t GetSetupCategory() const { return m_setupCategory; }
    virtual void SetDriverSettingsResult(int result);
    virtual void SetCablelessSetupProgressStep(_KLECS_STEP step);
    virtual _KLECS_STEP GetCablelessSetupProgressStep() const { return m_cablelessStep; }
    virtual _KLECS_RESULT GetCablelessSetupProgressResult() const { return m_cablelessResult; }
    virtual void SetCablelessSetupProgressResult(_KLECS_RESULT result) { m_cablelessResult = result; }
    virtual bool IsNeedUSBDiagnosis() const { return false; }
    virtual bool IsNeedGetDetailRetry() const;
    virtual bool GetCompleteButtonStatus() const;
    virtual void SetSSIDAutoSetupMode(_KLHBK_SSIDAUTOSETUP mode);
    virtual _KLHBK_SSIDAUTOSETUP GetSSIDAutoSetupMode() const { return m_ssidAutoMode; }
    virtual uint32_t GetSSIDAutoSetupState() const { return m_ssidAutoState; }
    virtual uint32_t GetNetworkSettingMode() const { return m_networkSettingMode; }
    virtual uint32_t GetCurrentNetworkConnectionMode() const;
    virtual bool CheckNavigationDisplay() const { return m_navigationType != 0; }
    virtual _USENAVIGATION GetNavigationType() const { return m_navigationType; }
    virtual bool IsAfterNetworkSetting() const;
    virtual int GetPlatformType() const { return 1; }
    virtual bool IsDriverSetupSkipped() const { return m_pcSettingSkipped; }
    virtual const CKLString& GetRootPath() const;
    virtual CKLString GetPathString(const char* path) const;
    virtual CKLString GetLocalizedPathString(const char* path, const char* language) const;
    virtual CESSequence* GetSequenceInstance() const { return m_sequence; }
    // 0 connected; 4 without a device, 2 without a sequence, else the engine's result.
    virtual _KLHBK_RESULT ConnectSetupSequence(const CKLHBKNIFInfo* record);
    virtual void DisconnectSetupSequence();
    virtual int GetLastSequenceError() const;
    virtual CKLDebugLogger* GetDebugLogger() { return &m_logger; }
    virtual void SequenceStatusReset();
    virtual bool IsIPConflict() const;
    virtual bool CheckModifyIPMemoryCardSetting() const;
    virtual bool CheckCableStyle() const;
    virtual void validateAllSequenceDefFile() {}

    // Conditions of the sequence definition (they change nothing).
    virtual void SetAcceptEULA(bool accepted) { m_acceptEULA = accepted; }
    virtual bool IsAcceptEULA() const { return m_acceptEULA; }
    virtual void SetProbeTimeout(bool flag) { m_probeTimeout = flag; }
    virtual bool IsProbeTimeout() const { return m_probeTimeout; }
    virtual bool IsFailedSetup() const { return m_failedSetupResult != KLHBK_RESULT_SUCCESS; }
    virtual void SetFailedSetup(_KLHBK_RESULT result) { m_failedSetupResult = result; }
    virtual int GetProbedNIFCount() const;
    virtual bool IsGetDetailSuccess() const;
    virtual bool IsGetDetailRetrySuccess() const { return status(TARGETNIF_COMMAND_GET_DETAIL_RETRY) == 0; }
    virtual bool IsSetDetailSuccess() const;
    virtual bool IsSetDetailChecked() const;
    virtual bool IsRebootPollingSuccess() const { return status(TARGETNIF_COMMAND_REBOOT_POLLING) == 0; }
    virtual bool IsRebootPollingChecked() const;
    virtual bool IsPCSettingSuccess() const { return m_driverResultSet && m_driverResult == 0; }
    virtual bool IsPCSettingPreProbeSuccess() const { return m_driverResult == 0; }
    virtual bool IsPCSettingChecked() const { return m_driverResultSet; }
    virtual bool IsSelectedUSBNavigation() const { return m_connectionMode == 1; }
    virtual bool IsSelectedWiredLANNavigation() const { return m_connectionMode == 3; }
    virtual bool IsSelectedWirelessLANNavigation() const { return m_connectionMode == 2; }
    virtual bool IsSelectedSecondPCNavigation() const { return m_connectionMode == 4; }
    virtual bool IsUSBSequence() const;
    virtual bool IsUSBConnected() const;
    virtual bool IsUSBConnectedOnly() const;
    virtual bool IsWiredLANConnected() const;
    virtual bool IsNetworkTypeChanged() const;
    virtual bool IsUnicast() const;
    virtual bool IsAutoSSIDSetting() const { return m_ssidAutoState != 0; }
    virtual bool IsAutoSSIDSettingPasswordMode() const { return m_ssidAutoState == 2; }
    virtual bool IsAutoSSIDSettingWEPSecurity() const;
    virtual bool IsAutoSSIDSettingWPASecurity() const;
    virtual bool IsAutoSSIDSettingAutoSecurity() const;
    virtual bool IsSelectedMenuAllSetting() const { return m_setupMenuType == 0; }
    virtual bool IsSelectedNetworkTypeWired() const { return m_connectStyle == 1; }
    virtual bool IsSelectedNetworkTypeWirelessAuto() const { return m_connectStyle == 3; }
    virtual bool IsSelectedNetworkTypeWirelessManual() const { return m_connectStyle == 2; }
    virtual bool IsSelectedSecurityTypeNone() const { return GetSetupValuefromSecurityMode() == 0; }
    virtual bool IsSelectedSecurityTypeWEP() const;
    virtual bool IsSelectedSecurityTypeWPA() const;
    virtual bool IsSelectedSecurityTypeUnknown() const { return GetSetupValuefromSecurityMode() == 254; }
    virtual bool IsNetworkSettingSkipped() const { return m_networkSettingSkipped; }
    virtual bool IsIPSettingSkipped() const { return m_ipMemoryCardSettingSkipped; }
    virtual bool IsIPMemoryCardSendRequest() const { return CheckModifyIPMemoryCardSetting(); }
    virtual bool IsRetry() const { return m_errorType != 0 && m_errorType != 5; }
    virtual bool IsConnectionSettingSendError() const { return m_errorType == 1; }
    virtual bool IsConnectionSettingPollingError() const { return m_errorType == 2; }
    virtual bool IsConnectionSettingError() const { return m_errorType == 1 || m_errorType == 2; }
    virtual bool IsNetworkSettingError() const { return m_errorType == 3 || m_errorType == 4; }
    virtual bool IsCablelessSettingError() const;
    virtual bool IsNIFPasswordCanceled() const { return m_passwordCancelled; }
    virtual bool IsWindowsOS() const { return GetPlatformType() == 0; }
    virtual bool IsEnabledWiredNetwork() const;
    virtual bool IsEnabledWirelessNetwork() const;
    virtual bool IsEnableBackIPorMemoryCard() const { return IsRetry() || !IsUnicast() || !IsUSBSequence(); }
    virtual bool IsEnableBackIP() const { return m_backToIP; }
    virtual bool IsStrageSupported() const;
    virtual bool IsCurrentTopologyWired() const;
    virtual bool IsCurrentTopologyWireless() const;
    virtual bool IsAutoChangeNetworkCheck() const;
    virtual bool IsWiredLANSupported() const;
    virtual bool IsWirelessLANSupported() const;
    virtual bool IsConnectionSettingChanged() const { return m_connectionSettingChanged; }
    virtual bool IsCanDoAbortCablelessSetup() const;
    virtual bool IsAdHocChangedCompleted() const { return m_cablelessStep == 2 || m_cablelessStep == 5 || m_cablelessStep == 9; }
    virtual bool IsCablelessSettingPrinterFound() const { return m_cablelessStep == 5 || m_cablelessStep == 9; }
    virtual bool IsExecuteCablelessSetupCompleted() const { return m_cablelessStep == 9; }
    virtual bool IsCablelessSetupFailed() const { return m_cablelessResult != 0; }
    virtual bool IsWiFiDirectConnected() const;
    virtual bool IsWirelessSetupMethodUSB() const { return m_wirelessSetupMethod == 1; }
    virtual bool IsWirelessSetupMethodManual() const { return m_wirelessSetupMethod == 2; }
    virtual bool IsWirelessSetupMethodWAC() const { return m_wirelessSetupMethod == 3; }
    virtual bool IsProductTypeCIJ() const;
    virtual bool IsDestinationCodeJP() const { return m_destinationCode == 1; }
    virtual bool IsNeedIPSettingForCIJ() const;
    virtual bool IsSupportedVersion() const;

    // State setters and procedures of the sequence definition.
    virtual void SetNavigationType(_USENAVIGATION type) { m_navigationType = type; }
    virtual void SetMenuType(_KLHBK_SETUPMENUTYPE type) { m_setupMenuType = type; }
    virtual void SetSendType(_KLHBK_SENDTYPE type);
    virtual void CancelSendType(_KLHBK_SENDTYPE type);
    virtual void SetErrorType(_KLHBK_ERRORTYPE type) { m_errorType = type; }
    virtual _KLHBK_ERRORTYPE GetErrorType() const { return m_errorType; }
    virtual void SetNetworkSettingSkipped(bool flag) { m_networkSettingSkipped = flag; }
    virtual void SetIPMemoryCardSettingSkipped(bool flag) { m_ipMemoryCardSettingSkipped = flag; }
    virtual void SetPCSettingSkipped(bool flag) { m_pcSettingSkipped = flag; }
    virtual void SetNIFPasswordCanceled(bool flag) { m_passwordCancelled = flag; }
    virtual int GetAppReturnCodeBySetupFailed() const { return m_cablelessResult != 0 ? -3 : -1; }
    // The four writes below answer the target-device manager's result.
    virtual int SetWirelessEnable(bool enable);
    virtual int ResetWirelessEnable();
    virtual void SetNetworkDefaultEasy();
    virtual void SetNetworkDefaultAdvanced();
    virtual void ClearAllNIFList();
    virtual int SetMemoryCardFullAccess();
    virtual int SetMemoryCardReadOnly();
    virtual void SetEnableBackIPStatus(bool flag) { m_backToIP = flag; }
    virtual void SaveWirelessSetting();
    virtual void ClearWirelessAutoSettingInfo();
    virtual void SetConnectionSettingChanged(bool flag) { m_connectionSettingChanged = flag; }
    virtual void SetForceWiredLANForEasy() { m_connectStyle = 1; }
    virtual void OnEnterPreConnectionSend();
    virtual void OnEnterPreNetworkSend();
    virtual void OnEnterPreRebootPolling();
    virtual void OnEnterPrePCSetting();
    virtual int OnEnterPrePCSettingWithSupportForSkip();
    virtual void SetSkipPCSetting(bool flag) { m_skipPCSetting = flag; }
    virtual bool IsSkipPCSetting() const { return m_skipPCSetting; }
    virtual int GetSetupValuefromSecurityMode() const;
    virtual _KLHBK_RESULT GetCurrentCommandStatus(_TARGETNIF_COMMAND command) const;
    virtual const CKLString& GetSavedSSID() const { return m_savedSSID; }
    virtual const CKLString& GetSavedSecurityKey() const { return m_savedKey; }
    virtual uint32_t GetSavedNetworkSettingMode() const { return m_savedNetworkSettingMode; }

    // The engine's side.
    CKLString GetClassName() const override { return "CHBKAppSequenceManager"; }
    IESManagerIF* GetPointer() override { return this; }
    void* GetVoidPointer() override { return this; }
    const IESManagerIF* GetConstPointer() const override { return this; }
    const void* GetConstVoidPointer() const override { return this; }
    // A new, unopened stream of the run's definition file in the root's "Framework" folder. A
    // refused choice, a missing entry or file is thrown as its code; the code is also kept for
    // Initialize.
    IKLStream* CreateSequenceInfoStream(const std::map<CKLString, CKLString>& info) override;
    PESOnEnterScreenProc GetOnEnterScreenProc(const char* name, const IESManagerIF*, const InfoMap&) const override
    {
        return m_enterProcs.GetProc(name);
    }
    PESOnLeaveScreenProc GetOnLeaveScreenProc(const char* name, const IESManagerIF*, const InfoMap&) const override
    {
        return m_leaveProcs.GetProc(name);
    }
    PESOnScreenTransitionProc GetOnScreenTransitionProc(const char* name, const IESManagerIF*,
                                                        const InfoMap&) const override
    {
        return m_transitionProcs.GetProc(name);
    }
    PESConditionJudgmentProc GetConditionJudgmentProc(const char* name, const IESManagerIF*,
                                                      const InfoMap&) const override
    {
        return m_conditionProcs.GetProc(name);
    }

    // The definition file of a run, or why there is none.
    static HBKSequenceChoice ChooseSequenceDefinition(int appMode, int productType, int destinationCode,
                                                      int connectionMode, bool singleScannerModel);

protected:
    virtual CESSequence& getSequenceRef() const;
    virtual IESScreenInfoIF& getCurrentScreenInfoRef() const;
    virtual int getCurrentScreenID() const;
    virtual int getNextScreenID(int event, bool flag) const;
    virtual void openDebugLogFile();
    virtual void closeDebugLogFile() { m_logger.CloseLog(); }

private:
    int canGo(int event) const;
    int doPage(int event);
    int pageOf(int screenID) const;
    _KLHBK_RESULT status(_TARGETNIF_COMMAND command) const { return GetCurrentCommandStatus(command); }
    CKLHBKNIFInfo* target() const;
    CKLHBKNIFInfo* targetAddressRecord() const;
    int writeTarget(const char* key, const char* value) const;
    void resetRunState();
    // The parts that the Easy and Advanced network defaults share.
    void setNetworkDefault();
    void saveSettingsOfTheRun();

    uint32_t m_enabledGuideTypes = 0;
    _KLHBK_CONNECTIONMODE m_connectionMode = 0;
    _KLHBK_GUIDETYPE m_selectedGuideType = 0;
    uint32_t m_setupCategory = 0;
    int m_driverResult = 0;
    _KLHBK_SSIDAUTOSETUP m_ssidAutoMode = 0;
    uint32_t m_networkSettingMode = 0;
    bool m_ssidEditMode = false;
    uint32_t m_ssidListMode = 0;
    uint32_t m_destinationCode = 0;
    bool m_skipPCSetting = false;
    _KLHBK_APPMODE m_appMode = 1;
    CESSequence* m_sequence = nullptr;
    CESOnEnterScreenProcProvider<CHBKAppSequenceManager> m_enterProcs;
    CESOnLeaveScreenProcProvider<CHBKAppSequenceManager> m_leaveProcs;
    CESOnScreenTransitionProcProvider<CHBKAppSequenceManager> m_transitionProcs;
    CESConditionJudgmentProcProvider<CHBKAppSequenceManager> m_conditionProcs;
    bool m_acceptEULA = false;
    bool m_probeTimeout = false;
    _USENAVIGATION m_navigationType = 0;
    uint32_t m_ssidAutoState = 0;
    _KLHBK_SETUPMENUTYPE m_setupMenuType = 0;
    _KLHBK_CONNECTSTYLE m_connectStyle = 0;
    bool m_networkSettingSkipped = false;
    bool m_ipMemoryCardSettingSkipped = false;
    bool m_pcSettingSkipped = false;
    bool m_driverResultSet = false;
    bool m_passwordCancelled = false;
    bool m_connectionSettingChanged = false;
    bool m_backToIP = false;
    _KLHBK_ERRORTYPE m_errorType = 0;
    CKLString m_savedSSID;
    CKLString m_savedKey;
    uint32_t m_savedNetworkSettingMode = 0;
    std::map<int, _KLHBK_PAGE> m_screenPages;
    CKLDebugLogger m_logger;
    // Written by the cableless run's thread, read by the pages.
    std::atomic<_KLECS_STEP> m_cablelessStep{0};
    _KLECS_RESULT m_cablelessResult = 0;
    std::map<int, ESEQ_PHASE_ID> m_screenPhases;
    int m_rememberedCategory = 0;
    _KLHBK_WIRELESS_SETUP_METHOD m_wirelessSetupMethod = 0;
    _KLHBK_RESULT m_failedSetupResult = KLHBK_RESULT_SUCCESS;
    // The code of the last failed definition choice or look-up, and of the last Initialize.
    _KLHBK_RESULT m_definitionResult = KLHBK_RESULT_SUCCESS;
    _KLHBK_RESULT m_initializeResult = KLHBK_RESULT_SUCCESS;
};
