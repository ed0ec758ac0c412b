// Discovery for the configuration manager: the network probe through the module framework, the
// dummy probe, and the device-record list keyed by MAC address.
//
// Network answers arrive as framework callbacks on the manager's dispatch thread; every record is
// reported to the interface given at Initialize. The instance's lock guards the key table and the
// running network probe.
#pragma once

#include <netsetup/config-manager/CKLECMDummyProbe.h>
#include <netsetup/config-manager/CKLECMUSBProbe.h>
#include <netsetup/config-manager/IKLECMCallbackIF.h>
#include <netsetup/config-manager/IKLECMDummyProbeCallbackIF.h>
#include <netsetup/config-manager/KLECMTypes.h>
#include <netsetup/core/CKLThreadSync.h>
#include <netsetup/modules/IKLFunctionListener.h>

#include <map>
#include <set>

class CKLECM;
class CKLECMNIFInfo;
class CKLModuleInstance;
class CKLTargetList;

class CKLECMProbeInstance : public IKLFunctionListener,
                            public IKLECMCallbackIF,
                            public IKLECMDummyProbeCallbackIF,
                            public IKLECMUSBProbeCallbackIF {
public:
    CKLECMProbeInstance() = default;
    ~CKLECMProbeInstance() override;
    CKLECMProbeInstance(const CKLECMProbeInstance&) = delete;
    CKLECMProbeInstance& operator=(const CKLECMProbeInstance&) = delete;

    // Both are required, else the result 4 is thrown.
    virtual void Initialize(CKLECM* manager, IKLECMCallbackIF* callback);
    virtual void Terminate();
    bool IsInitialized() const { return m_manager != nullptr; }
    // Throws 4 for a type of 3 or more and 2 before Initialize.
    virtual void StartProbe(_KLECM_PROBE_CONNECT_TYPE type, const KLECMOptionMap* options);
    virtual void StopProbe();
    virtual bool IsRunningProbeProcess();
    virtual CKLECMNIFInfo* GetNIFInfo(const char* key);
    // The index key of a MAC address text, whatever its form.
    static CKLString KeyOf(const char* mac);
    virtual CKLTargetList* GetNIFInfoList() const { return m_list; }
    virtual void ClearNIFList();
    virtual void DestroyNIFInfo(CKLECMNIFInfo* record);
    // Null when the key is taken; throws 15 when no record can be made.
    virtual CKLECMNIFInfo* CreateDummyNIFInfo(const char* key);
    virtual void SetupPrinterConfig(CKLString& printerName);
    virtual void SetupScannerConfig(CKLString& scannerName, CKLString& productId);

    // The network probe's answers and end.
    void OnProbe(CKLCMApi* api, CKLModuleInstance* instance, CKLTarget* target, CKLCallbackInfo* info) override;
    void OnDone(CKLCMApi*, CKLModuleInstance* instance, CKLTarget*, CKLCallbackInfo*) override;
    void OnStop(CKLCMApi*, CKLModuleInstance* instance, CKLTarget*, CKLCallbackInfo*) override;
    void OnTimeout(CKLCMApi*, CKLModuleInstance* instance, CKLTarget*, CKLCallbackInfo*) override;
    void OnException(CKLCMApi*, CKLModuleInstance* instance, CKLTarget*, CKLCallbackInfo*) override;
    using IKLECMCallbackIF::OnProbe;
    // The follow-up commands on a device that answered the network probe: its reachability, then
    // (unless "Option.Probe.SkipGetSupportInformation") its support information, and its lists; the
    // device is reported once they succeed. With "Option.Probe.OmitGetMoreInfo" it is reported as
    // it answered, without any of them.
    void OnCheckUnicast(CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result, bool unicast) override;
    void OnGetSupportInformation(CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result) override;
    void OnGetListInfo(CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result) override;
    // A dummy device: a new record of its MAC address, reported on the dummy probe's thread; a
    // device already known is ignored.
    void OnDummyProbe(CKLECMDummyProbe* probe, CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE type) override;
    CKLECMDummyProbe& GetDummyProbe() { return m_dummyProbe; }
    // A USB connection of the USB probe: read over the service, found or made by MAC address (a
    // device without one is keyed by its connection), checked and reported once.
    void OnUSBProbe(CKLECMUSBProbe* probe, IKLECMUSBConnectionIF* connection) override;
    CKLECMUSBProbe& GetUSBProbe() { return m_usbProbe; }

private:
    void endNetworkProbe(CKLModuleInstance* instance);
    // Starts the next follow-up command, or reports the device when none is left.
    void followUp(CKLECMNIFInfo* record, _KLECM_COMMAND next);
    // Ends the follow-up of a record whose read failed, so that its next answer starts it again.
    void dropFollowUp(CKLECMNIFInfo* record);
    bool optionBoolean(const char* key) const;
    // Takes the record into the key table under its MAC address; false when it has none.
    bool registerRecord(CKLECMNIFInfo* record);
    // Writes into the record the bind or local directed-broadcast address of the module instance
    // that received its answer, when the run has one for it, and marks the record reached that way;
    // false when the address property cannot be made. Under the instance's lock.
    bool recordAnsweringAddress(CKLECMNIFInfo& record, const CKLString& instance);

    CKLECM* m_manager = nullptr;
    IKLECMCallbackIF* m_callback = nullptr;
    CKLTargetList* m_list = nullptr;
    CKLThreadSync m_sync;
    std::map<CKLString, CKLECMNIFInfo*> m_keyTable;
    CKLModuleInstance* m_networkProbe = nullptr;
    KLECMOptionMap m_options;
    bool m_hasOptions = false;
    // Module-instance name -> address, of the bind addresses and local directed broadcasts of the run.
    KLECMOptionMap m_bindAddresses;
    KLECMOptionMap m_localDBCAddresses;
    CKLECMDummyProbe m_dummyProbe;
    CKLECMUSBProbe m_usbProbe;
    // A network probe was started and the run not stopped; follow-up results that arrive later
    // start nothing more.
    bool m_networkProbing = false;
    // Records whose follow-up commands were started during this probe.
    std::set<CKLECMNIFInfo*> m_followedUp;
};
