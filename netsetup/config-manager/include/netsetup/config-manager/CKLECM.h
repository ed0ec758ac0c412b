// The configuration manager: the one object through which the application managers reach
// printers. It owns the module framework, the option table, the web-service manager, the USB
// driver wrapper, the probe instance with the device records, and a dispatch thread that delivers
// every queued result to the client, one at a time.
//
// Threads: the client's (start, stop, probe, removal), the dispatch thread (every command result
// and every network probe report), the records' command threads (PostCallbackUser) and the USB and
// dummy probes' threads (their probe reports). Locks, all recursive, in the order they are taken:
// the dispatch lock before the user-callback lock before the callback lock; the initialise lock
// before the callback lock. The callback lock is held during every call into the client, so a
// client called on a probe's own thread must not probe or remove records from there.
#pragma once

#include <netsetup/config-manager/CKLECMApi.h>
#include <netsetup/config-manager/CKLECMProbeInstance.h>
#include <netsetup/config-manager/CQOSVManager.h>
#include <netsetup/config-manager/CUSBDriverWrapper.h>
#include <netsetup/config-manager/IKLECMCallbackIF.h>
#include <netsetup/config-manager/KLECMTypes.h>
#include <netsetup/core/CKLSemaphore.h>
#include <netsetup/core/CKLThread.h>
#include <netsetup/core/CKLThreadSync.h>
#include <netsetup/modules/CKLCallbackInfo.h>

#include <atomic>
#include <map>
#include <set>
#include <vector>

class CKLECMNIFInfo;
class CKLProperty;
class CKLTarget;
class CKLTargetList;
class IKLECMNIFInfoFactoryIF;
class IKLECMNIFInfoListFactoryIF;
class IQOSVXMLConverterIF;

class CKLECM : public CKLThread, public IKLECMCallbackIF {
public:
    CKLECM();
    // Runs Terminate; nothing thrown there leaves the destructor.
    ~CKLECM() override;

    void OnThread(void* argument) override;

    // 0 when the manager runs. A running manager is stopped first; a failed start leaves it
    // stopped. The callback interface is required (4); a missing root directory gives 12.
    virtual _KLECM_RESULT Initialize(IKLECMCallbackIF* callback, IKLECMNIFInfoFactoryIF* recordFactory,
                                     IKLECMNIFInfoListFactoryIF* listFactory, const KLECMOptionMap* options);
    // Stops what Initialize started; nothing on a stopped manager.
    virtual void Terminate();

    // The table itself: read it only while no other thread sets options.
    virtual const KLECMOptionMap& GetProperties() const { return m_PropertyMap; }
    // The option in force, or an empty text; the built-in table is not consulted. The text stays
    // as it is while the manager lives, even when another thread sets the option anew.
    virtual const CKLString& GetProperty(const char* key) const;
    // False for a null key or value and for start-up keys ("Initialize." at the start).
    virtual bool SetProperty(const char* key, const char* value);
    virtual int GetPropertyInt(const char* key) const;
    virtual bool SetPropertyInt(const char* key, int value);
    virtual bool GetPropertyBoolean(const char* key) const;
    virtual bool SetPropertyBoolean(const char* key, bool value);
    static const KLECMOptionMap& GetDefaultProperties();
    static const CKLString& GetDefaultProperty(const char* key);
    // "Option.<name>.Timeout" or "Option.<name>.Retry" of a time-out type; empty outside the table.
    static const char* GetTimeoutKey(_KLECM_TIMEOUT_TYPE type, bool retry);

    // Expands a leading "$(APP_DIR)", "$(DEFAULT_DIR)" or "$(LIBROOT_DIR)" and makes the
    // separators uniform.
    virtual CKLString GetPathString(const char* path) const;

    virtual _KLECM_RESULT Probe(_KLECM_PROBE_CONNECT_TYPE type, const KLECMOptionMap* options);
    virtual void StopProbe();
    virtual bool IsRunningProbeProcess();
    virtual void SetupPrinterConfig(CKLString& printerName);
    virtual void SetupScannerConfig(CKLString& scannerName, CKLString& productId);
    virtual _KLECM_RESULT SetXMLConverter(const char* name, const IQOSVXMLConverterIF* converter);
    virtual const IQOSVXMLConverterIF* GetXMLConverter(const char* name);
    virtual CKLECMNIFInfo* GetNIFInfo(const char* key);
    virtual CKLTargetList* GetNIFInfoList() const;
    // Withdraws the record's queued results and destroys it.
    virtual void RemoveNIFInfo(CKLECMNIFInfo* record);
    virtual void RemoveAllNIFInfo();
    // Null when the key is taken or anything fails.
    virtual CKLECMNIFInfo* CreateDummyNIFInfo(const char* key);
    virtual bool SetCallbackIF(IKLECMCallbackIF* callback);
    virtual void SetCallbackNotification(bool notify);
    virtual bool IsCallbackNotification() const { return m_bCallbackNotification; }
    virtual CKLECMApi* GetKLECMApi() { return &m_KLECMApi; }
    virtual CQOSVManager* GetQOSVManager() { return &m_QOSVManager; }
    virtual CUSBDriverWrapper* GetUSBDriverWrapper() { return &m_USBDriverWrapper; }
    virtual IKLECMNIFInfoFactoryIF* GetNIFInfoFactory() const { return m_pNIFInfoFactory; }
    CKLECMProbeInstance* GetProbeInstance() { return &m_ProbeInstance; }
    // Notes the target and queues a user callback for the dispatch thread; failures are dropped.
    // Drops the results of that record still waiting for delivery (a new command on it begins).
    virtual void WithdrawCallbackUser(CKLTarget* target) { removeNotedCallbacks(target, false); }
    virtual void PostCallbackUser(CKLTarget* target, KLCallbackFunc function, int kind, void* argument);

    // Forwarding to the client while notification is on (and, for OnProbe, a probe runs).
    void OnProbe(CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE type, bool unicast, bool alreadyReported) override;
    void OnCheckUnicast(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT, bool unicast) override;
    void OnGetSupportInformation(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) override;
    void OnGetListInfo(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) override;
    void OnGetDetail(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) override;
    void OnGetWirelessLANInfo(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) override;
    void OnCheckPassword(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) override;
    void OnSetDetail(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) override;
    void OnFactReset(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) override;
    void OnRebootPolling(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT, bool unicast) override;
    void OnGetNetworkDiagnosis(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) override;
    void OnSetupWebService(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) override;
    void OnDeleteWebService(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) override;

    // The caller's map, then the options in force, then the built-in table; `found` tells a hit.
    virtual const CKLString& getOption(const char* key, const KLECMOptionMap* options, bool* found) const;
    virtual int getOptionInt(const char* key, const KLECMOptionMap* options) const;
    virtual bool getOptionBoolean(const char* key, const KLECMOptionMap* options) const;

    // Prepares the numbered bind-address entries for the instance about to run: creation flags of
    // each entry's sub-instances, their destination, and the map from the answering sub-instance's
    // name to its destination. False on a missing required key or a record path without record.
    virtual bool SetupBindAddressInfo(KLECMOptionMap& map, const char* instance, const KLECMOptionMap* options,
                                      CKLECMNIFInfo* record);
    // The same for the local directed-broadcast entries, which take this computer's subnets in turn.
    virtual bool SetupLocalDBCInfo(KLECMOptionMap& map, const char* instance, const KLECMOptionMap* options,
                                   CKLECMNIFInfo* record);
    // The directed broadcast addresses of this computer's IPv4 interfaces, loopback left out,
    // each once, in the order the system lists them.
    virtual void getLDBCAddressListFromPC(std::vector<CKLString>& list) const;

    // Factory functions handed to the module framework.
    static CKLTarget* newTargetFunc(CKLCMApi* api);
    static void deleteTargetFunc(CKLCMApi* api, CKLTarget* target);
    static CKLTargetList* newTargetListFunc(CKLCMApi* api);
    static void deleteTargetListFunc(CKLCMApi* api, CKLTargetList* list);
    static CKLProperty* newPropertyFunc(CKLCMApi* api, CKLProperty* parent);
    static void deletePropertyFunc(CKLCMApi* api, CKLProperty* property);

protected:
    virtual void dispatchCallbackLoop();

private:
    struct EntryTarget {
        CKLString key;
        CKLString socketInstance;
        CKLString toAddressPath;
        CKLString destination;
        bool enabled;
    };
    bool applyEntry(const EntryTarget& entry, CKLECMNIFInfo* record);
    template <typename Call> void forwardToClient(Call&& call);
    _KLECM_RESULT initializeSteps(IKLECMCallbackIF* callback, IKLECMNIFInfoFactoryIF* recordFactory,
                                  IKLECMNIFInfoListFactoryIF* listFactory, const KLECMOptionMap* options);
    void removeNotedCallbacks(CKLTarget* onlyThis, bool all);

    CKLECMApi m_KLECMApi;
    std::map<CKLTarget*, void*> m_UserCallbackTargetMap;
    CKLThreadSync m_UserCallbackSync;
    CKLThreadSync m_DispatchSync;
    CQOSVManager m_QOSVManager;
    CUSBDriverWrapper m_USBDriverWrapper;
    IKLECMCallbackIF* m_pCallbackIF = nullptr;
    IKLECMNIFInfoFactoryIF* m_pNIFInfoFactory = nullptr;
    IKLECMNIFInfoListFactoryIF* m_pNIFInfoListFactory = nullptr;
    CKLECMProbeInstance m_ProbeInstance;
    // The options in force, set by the client's thread and read by the command threads.
    KLECMOptionMap m_PropertyMap;
    mutable CKLThreadSync m_PropertySync;
    // Every text an option had when it was read: what GetProperty hands out by reference, never
    // changed or freed while the manager lives.
    mutable std::set<CKLString> m_PropertyTexts;
    const CKLString& propertyText(const CKLString& value) const;
    CKLThreadSync m_InitializeSync;
    bool m_bInitialized = false;
    std::atomic<bool> m_bRequestEndDispatch{false};
    std::atomic<bool> m_bCallbackNotification{false};
    bool m_bProbeRunning = false;
    CKLThreadSync m_CallbackSync;
    CKLString m_strLibRootDir;
    // The idle dispatch loop's pause, which Terminate cuts short.
    CKLSemaphore m_dispatchWake;
};
