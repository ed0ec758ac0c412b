// The configuration manager's record of one printer interface found by a probe: the module
// framework's target for the device (its property tree, its credentials), the flags that say how
// the device is reached, and the engine that runs one device command at a time on a thread of its
// own.
//
// Threads: the caller's (commands, StopCommand), the command thread (OnThread and the roads) and
// the manager's dispatch thread (nifCommandCallback and the client's completion). The record's
// lock guards the command fields. Pauses of a command wait on the command semaphore without it, so
// a StopCommand, a removal or a new command from another thread wakes the pause at once (the
// command then ends with 17 and reports nothing). A completion carries its own outcome, and a new
// command withdraws one of the previous command that is still queued.
// Flags and property accessors take no lock: one command at a time works on a record.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>
#include <netsetup/core/CKLSemaphore.h>
#include <netsetup/core/CKLThread.h>
#include <netsetup/core/CKLThreadSync.h>
#include <netsetup/core/CKLVariant.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/modules/IKLProgressListener.h>

#include <atomic>
#include <list>

class CKLCallbackInfo;
class CKLECM;
class CKLECMProbeInstance;
class CKLModuleParamCollection;
class CQOSVTCPConnection;
class IKLECMCallbackIF;
class IKLECMUSBConnectionIF;
class IQOSVEndPointIF;

class CKLECMNIFInfo : public CKLTarget, public IKLProgressListener, public CKLThread {
public:
    // Throws the result 15 when the command semaphore cannot be made.
    explicit CKLECMNIFInfo(CKLCMApi* api = nullptr);
    ~CKLECMNIFInfo() override;

    void* GetObject() override { return this; }
    CKLProperty* GetRootProperty() override;

    virtual CKLECM* GetOwnerKLECMInstance() const { return m_owner; }
    virtual const CKLString& GetMACAddress() const { return m_macAddress; }
    virtual bool IsLANConnected() const { return m_lanConnected; }
    virtual bool IsUSBConnected() const { return m_usbConnected; }
    // Connect types outside 0 and 1 have no flag: false.
    virtual bool IsUnicast(_KLECM_CONNECT_TYPE type) const;
    // Stops the running command once; later calls do nothing.
    virtual void StopProbe();
    virtual bool IsStopProbe() const { return m_stopProbe; }
    virtual bool IsDummyNIFInfo() const { return m_dummy; }

    // Property access by dotted key; none of them throws.
    virtual const CKLProperty* GetConstRootProperty() const;
    virtual CKLProperty* GetProperty(const char* key, bool create);
    virtual const CKLProperty* GetConstProperty(const char* key) const;
    virtual bool GetPropertyValue(const char* key, CKLVariant& value) const;
    virtual bool SetPropertyValue(const char* key, const CKLVariant& value);
    virtual CKLString GetPropertyString(const char* key) const;
    virtual bool SetPropertyString(const char* key, const char* text);

    // Device commands: 0 when started; the outcome arrives through the owner manager.
    virtual void StopCommand();
    virtual _KLECM_RESULT CheckUnicast(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options);
    virtual _KLECM_RESULT GetSupportInformation(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options);
    virtual _KLECM_RESULT GetListInfo(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options);
    virtual _KLECM_RESULT GetDetail(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options);
    virtual _KLECM_RESULT GetWirelessLANInfo(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options);
    virtual _KLECM_RESULT CheckPassword(_KLECM_CONNECT_TYPE type, const char* password,
                                        const KLECMOptionMap* options);
    virtual _KLECM_RESULT SetDetail(_KLECM_CONNECT_TYPE type, const char* password, const char* newPassword,
                                    const KLECMOptionMap* options);
    virtual _KLECM_RESULT FactReset(_KLECM_CONNECT_TYPE type, const char* password, const KLECMOptionMap* options);
    virtual _KLECM_RESULT RebootPolling(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options);
    virtual _KLECM_RESULT GetNetworkDiagnosis(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options);
    virtual _KLECM_RESULT SetupWebService(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options);
    virtual _KLECM_RESULT DeleteWebService(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options);

    // Capability tests; the facade's record class gives its own answers.
    virtual bool IsIPAddressAvailable() { return false; }
    virtual bool IsGetNetworkDiagnosisError() { return false; }
    virtual bool IsSupportSSIDTriggerScanForKLPC() { return false; }
    virtual bool IsSSIDTriggerScanStartedForKLPC() { return false; }
    virtual bool IsSSIDTriggerScanFinishedForKLPC() { return false; }
    virtual bool IsSupportPowerSavingModeForKLPC() { return false; }
    virtual bool IsPowerSavingModeForKLPC() { return false; }
    virtual int GetWakeupTimeToRecoveryFromPowerSavingModeForKLPC() { return 0; }
    // Prepares the wake-up request in the property tree; false when it cannot.
    virtual bool MakeRecoveryFromPowerSavingModePacketForKLPC() { return false; }
    virtual bool IsCommandReplayOKToRecoveryFromPowerSavingModeForKLPC() { return false; }
    virtual bool IsEnableAdminPasswordForQOCV() { return false; }
    virtual bool IsAdminPasswordAuthenticationSuccessForQOCV() { return false; }
    virtual _KLECM_RESULT RebootPollingExtension() { return KLECM_RESULT_NOT_SUPPORTED; }

    void OnProgress(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) override {}
    void OnThread(void* argument) override;

    virtual void SetOwnerKLECMInstance(CKLECM* owner) { m_owner = owner; }
    virtual void SetOwnerProbeInstance(CKLECMProbeInstance* owner) { m_ownerProbe = owner; }
    virtual CKLECMProbeInstance* GetOwnerProbeInstance() const { return m_ownerProbe; }
    virtual void SetDiscovery(_KLECM_CONNECT_TYPE type, bool flag);
    virtual bool IsDiscovery(_KLECM_CONNECT_TYPE type) const;
    virtual bool IsBindIPAddressEnable() const { return m_bindIPAddressEnable; }
    virtual void SetBindIPAddressEnable(bool flag) { m_bindIPAddressEnable = flag; }
    virtual bool IsLocalNetworkDBCEnable() const { return m_localNetworkDBCEnable; }
    virtual void SetLocalNetworkDBCEnable(bool flag) { m_localNetworkDBCEnable = flag; }
    virtual bool IsLimitedBroadcastEnable() const { return m_limitedBroadcastEnable; }
    virtual void SetLimitedBroadcastEnable(bool flag) { m_limitedBroadcastEnable = flag; }
    virtual void SetUnicast(_KLECM_CONNECT_TYPE type, bool flag);
    virtual void SetProbeCallbackCompletion(bool flag) { m_probeCallbackCompletion = flag; }
    virtual bool IsProbeCallbackCompletion() const { return m_probeCallbackCompletion; }
    virtual void SetMACAddress(const char* text) { m_macAddress = text ? text : ""; }
    virtual void SetLANConnected(bool flag) { m_lanConnected = flag; }
    virtual void SetUSBConnected(bool flag) { m_usbConnected = flag; }
    virtual void SetUSBConnection(IKLECMUSBConnectionIF* connection) { m_usbConnection = connection; }
    virtual IKLECMUSBConnectionIF* GetUSBConnection() const { return m_usbConnection; }
    // Folds another record of the same device into this one: links and MAC address fill gaps,
    // flags are ORed, the trees merged (the other's values win).
    virtual void MargeNIFInfo(CKLECMNIFInfo& other);
    // Any command with the caller's interface; 1 for a null interface.
    virtual _KLECM_RESULT StartCommandAsync(_KLECM_COMMAND command, _KLECM_CONNECT_TYPE type,
                                            IKLECMCallbackIF* callback, const KLECMOptionMap* options);
    virtual void SetDummyNIFInfo(bool flag) { m_dummy = flag; }
    // The USB probe's reachability check of a record it has just found, on the caller's thread.
    virtual _KLECM_RESULT CheckUnicastOverUSB() { return execQOCVCommand(KLECM_CONNECT_USB_QOSV, KLECM_COMMAND_CHECK_UNICAST); }

    _KLECM_COMMAND GetCommand() const { return m_command; }
    _KLECM_CONNECT_TYPE GetCommandConnectType() const { return m_commandConnectType; }
    _KLECM_RESULT GetCommandResult() const { return m_commandResult; }
    uint32_t GetDummyCommandCount(_KLECM_COMMAND command) const;
    // The configuration-lock state SetDetail and FactReset leave.
    uint32_t GetConfigLockState(int index) const { return index == 0 ? m_configLock[0] : m_configLock[1]; }

    // The function the manager's callback queue calls on the dispatch thread; `code` carries the
    // command, connect type, result and unicast flag of the completion (packCompletion).
    static void nifCommandCallback(int code, void* user, CKLCallbackInfo* info);
    static int packCompletion(_KLECM_COMMAND command, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result, bool unicast);

    // A command on the caller's thread when no callback is given (its result is the answer), else
    // on the record's thread. The cableless setup's device steps use this and the single functions
    // below directly, with the command options they set first.
    virtual _KLECM_RESULT startCommand(_KLECM_COMMAND command, _KLECM_CONNECT_TYPE type, IKLECMCallbackIF* callback,
                                       const KLECMOptionMap* options);
    // Runs one function of the definitions with the time-out and tries of the type.
    virtual _KLECM_RESULT executeFunction(const char* functionName, const char* packetListName,
                                          _KLECM_TIMEOUT_TYPE type, _KLECM_SUFFIX_TYPE suffix);
    // The same with the caller's parameters, whose return value holds what the function returned.
    virtual _KLECM_RESULT executeFunction(const char* functionName, const char* packetListName,
                                          CKLModuleParamCollection& params, _KLECM_SUFFIX_TYPE suffix);
    // Replaces the command-option map (empty for null); false while a command runs on the record.
    virtual bool SetCommandOptions(const KLECMOptionMap* options);

    // Options of the running command: its own map, then the owner manager's options, then (for
    // a record without owner) the built-in defaults.
    virtual CKLString getCommandOption(const char* key) const;
    virtual int getCommandOptionInt(const char* key) const;
    virtual bool getCommandOptionBoolean(const char* key) const;
    virtual int getTimeout(_KLECM_TIMEOUT_TYPE type) const;
    // The retry option plus the first try.
    virtual int getRetryCount(_KLECM_TIMEOUT_TYPE type) const;
    virtual void setupModuleParams(_KLECM_TIMEOUT_TYPE type, CKLModuleParamCollection& params, const char* prefix);
    // 0 woken by a stop, 1 the time ran out, -1 lock or semaphore failed. Always takes away a
    // token an earlier stop left first.
    virtual int sleepAllowStopCommand(int milliseconds);
    virtual bool isCommandRequestEnd();
    // The name suffixes of the configuration-protocol road.
    virtual CKLString makeFunctionName(const char* base, _KLECM_SUFFIX_TYPE suffix) const;
    virtual CKLString makePacketListName(const char* base, _KLECM_SUFFIX_TYPE suffix) const;

protected:
    void onDestroy() override;
    void onAssign(void* sourceObject) override;

    // The roads; each returns the command's result and throws nothing.
    virtual _KLECM_RESULT execZirrel2Command(_KLECM_CONNECT_TYPE type, _KLECM_COMMAND command);
    virtual _KLECM_RESULT execQOCVCommand(_KLECM_CONNECT_TYPE type, _KLECM_COMMAND command);
    virtual _KLECM_RESULT execDummyCommand(_KLECM_CONNECT_TYPE type, _KLECM_COMMAND command);
    // The configuration-protocol road, one method per command.
    virtual _KLECM_RESULT execCheckUnicastWithZirrel2();
    virtual _KLECM_RESULT execGetSupportInformationWithZirrel2();
    virtual _KLECM_RESULT execGetListInfoWithZirrel2();
    virtual _KLECM_RESULT execGetDetailWithZirrel2();
    virtual _KLECM_RESULT execGetWirelessLANInfoWithZirrel2();
    virtual _KLECM_RESULT execCheckPasswordWithZirrel2();
    virtual _KLECM_RESULT execSetDetailWithZirrel2();
    virtual _KLECM_RESULT execFactResetWithZirrel2();
    virtual _KLECM_RESULT execRebootPollingWithZirrel2();
    // Appended to the base names of the device's information and settings lists; empty here.
    virtual CKLString GetKLPCPacketListFooter(_KLECM_COMMAND command) const;
    virtual _KLECM_RESULT refreshNetworkInfo();
    virtual _KLECM_RESULT executeRebootPollingModule();
    virtual _KLECM_RESULT recoveryFromPowerSavingMode();

public:
    // The configuration service's road: the data sets GetData asks for, and the converter name
    // (empty: the one registered under the binding name).
    virtual void MakeQOSVDataSetList(std::list<CKLString>& names, _KLECM_CONNECT_TYPE type,
                                     _KLECM_COMMAND command) const;
    virtual CKLString GetQOSVXMLConverterName(const char* bindingName, _KLECM_CONNECT_TYPE type,
                                              _KLECM_COMMAND command) const;

protected:
    // One routine per command over the configuration service; each returns the result and
    // throws nothing.
    virtual _KLECM_RESULT execCheckUnicastWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    virtual _KLECM_RESULT execGetSupportInformationWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    virtual _KLECM_RESULT execGetListInfoWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    virtual _KLECM_RESULT execGetDetailWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    virtual _KLECM_RESULT execGetWirelessLANInfoWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    virtual _KLECM_RESULT execCheckPasswordWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    virtual _KLECM_RESULT execSetDetailWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    virtual _KLECM_RESULT execFactResetWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    virtual _KLECM_RESULT execRebootPollingWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    virtual _KLECM_RESULT execGetNetworkDiagnosisWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    virtual _KLECM_RESULT execSetupWebServiceWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    virtual _KLECM_RESULT execDeleteWebServiceWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint);
    // One GetData exchange for the command's data sets, merged into the record.
    virtual _KLECM_RESULT executeGetDataOperation(_KLECM_CONNECT_TYPE type, _KLECM_COMMAND command,
                                                  IQOSVEndPointIF* endPoint);
    // One SetData exchange of what the converter builds, retried after receiver faults.
    virtual _KLECM_RESULT executeSetDataOperation(_KLECM_CONNECT_TYPE type, _KLECM_COMMAND command,
                                                  IQOSVEndPointIF* endPoint);

public:
    // The module instance and packet list of the last function run (for diagnosis).
    const CKLString& GetLastFunctionName() const { return m_lastFunctionName; }
    const CKLString& GetLastPacketListName() const { return m_lastPacketListName; }

private:
    _KLECM_RESULT runPublicCommand(_KLECM_COMMAND command, _KLECM_CONNECT_TYPE type, const KLECMOptionMap* options);
    // The flags of connect types 0 and 1; type 2 has none.
    static int flagIndex(_KLECM_CONNECT_TYPE type);
    static bool readFlag(const std::atomic<bool> (&flags)[2], _KLECM_CONNECT_TYPE type);
    static void writeFlag(std::atomic<bool> (&flags)[2], _KLECM_CONNECT_TYPE type, bool flag);
    _KLECM_RESULT readInformation(_KLECM_COMMAND command, const char* baseName, _KLECM_TIMEOUT_TYPE type,
                                  bool wakeFirst);
    // The lock time-out in seconds for that many exchanges under the lock, held at 65535.
    uint16_t lockTimeoutFor(int steps) const;
    // 15 when the nodes cannot be had.
    _KLECM_RESULT setLockProperties(unsigned char mode, uint16_t timeout);
    void applyDummySetDetail();
    // A pause that a stop request ends the command after: 17 then, else 0.
    _KLECM_RESULT pauseUnlessStopped(int milliseconds);

    // Whether the tree's root was made (the base keeps that to itself).
    std::atomic<bool> m_rootMade{false};

    // Set again by every probe answer on the dispatch thread while the command thread reads them.
    std::atomic<CKLECM*> m_owner{nullptr};
    std::atomic<CKLECMProbeInstance*> m_ownerProbe{nullptr};
    CKLString m_macAddress;
    // The flags a merge on a probe's thread sets while the record's command thread reads them.
    std::atomic<bool> m_discovery[2] = {false, false};
    std::atomic<bool> m_lanConnected{false};
    std::atomic<bool> m_usbConnected{false};
    std::atomic<bool> m_unicast[2] = {false, false};
    std::atomic<bool> m_bindIPAddressEnable{false};
    std::atomic<bool> m_localNetworkDBCEnable{false};
    std::atomic<bool> m_limitedBroadcastEnable{false};
    IKLECMUSBConnectionIF* m_usbConnection = nullptr;
    bool m_probeCallbackCompletion = false;
    std::atomic<bool> m_stopProbe{false};
    IKLECMCallbackIF* m_commandCallback = nullptr;
    _KLECM_COMMAND m_command = KLECM_COMMAND_NONE;
    _KLECM_CONNECT_TYPE m_commandConnectType = KLECM_CONNECT_LAN_KLPC;
    _KLECM_RESULT m_commandResult = KLECM_RESULT_SUCCESS;
    KLECMOptionMap m_commandOptions;
    uint32_t m_configLock[2] = {0, 0};
    CKLSemaphore m_commandSemaphore;
    std::atomic<bool> m_dummy{false};
    uint32_t m_dummyCounters[KLECM_COMMAND_COUNT] = {};
    // The command runs on the record's thread, and its stop was asked for. Kept here because the
    // thread base forgets its run the moment the stopping caller starts waiting for it.
    std::atomic<bool> m_commandThreadActive{false};
    std::atomic<bool> m_commandStopRequested{false};
    CKLString m_lastFunctionName;
    CKLString m_lastPacketListName;
    // The TCP connection of the running service command, so that a stop ends its waits.
    CKLThreadSync m_QOCVConnectionSync;
    CQOSVTCPConnection* m_QOCVConnection = nullptr;

    _KLECM_RESULT runQOCVRoutine(_KLECM_CONNECT_TYPE type, _KLECM_COMMAND command, IQOSVEndPointIF* endPoint);
    _KLECM_RESULT pollWebService(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint, bool setup);
    // The pause of a polling loop: 17 when stopped during or after it, else 0.
    _KLECM_RESULT QOCVPause(int milliseconds);
    bool isPropertyTrue(const char* key) const;
    void setQOCVConnection(CQOSVTCPConnection* connection);
};
