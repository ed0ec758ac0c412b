// The facade's manager of discovery and device records. It owns the configuration manager, the
// configuration-data converter and the record factory, keeps the device filters (and the copies in
// force for the running probe), and turns the configuration manager's reports into the facade's
// callbacks.
//
// Threads: the facade's (start, end, probe, filters), the configuration manager's dispatch thread
// and its USB and dummy probe threads (the reports). Locks: the access lock of the base around
// start, end and probe; the filter, detected-address and probed-MAC locks each around one short
// section, never nested; the facade's callback lock around each single listener call. No report
// takes the facade's access lock, which the facade holds while it stops probes.
#pragma once

#include <netsetup/config-manager/CKLECM.h>
#include <netsetup/config-manager/IKLECMCallbackIF.h>
#include <netsetup/managers/CHBKManagerBase.h>
#include <netsetup/managers/CKLHBKDeviceFilterInfo.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/managers/CKLHBKQOSVXMLConverter.h>
#include <netsetup/managers/IKLHBKCallbackIF.h>

#include <list>
#include <map>
#include <vector>

using KLHBKDeviceFilterList = std::list<CKLHBKDeviceFilterInfo>;

class CHBKCommunicationManager : public CHBKManagerBase, public IKLECMCallbackIF {
public:
    CHBKCommunicationManager();
    ~CHBKCommunicationManager() override;

    // Failures leave as engine exceptions; a null element gives the defaults.
    virtual void Initialize(IHBKFacadeIF* facade, const CKLXmlElement* element);
    virtual void Terminate();
    virtual void SetCallbackNotification(bool notify);
    virtual bool IsCallbackNotification() const { return m_ecm.IsCallbackNotification(); }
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
    virtual bool IsMACAddressFilteringCurrent();
    virtual void Probe();
    virtual void StopProbe();
    virtual CKLECMNIFInfo* GetNIFInfo(const char* key) { return m_ecm.GetNIFInfo(key); }
    virtual void GetProbeNIFInfoMACAddressList(std::list<CKLString>& list);
    virtual void RemoveAllNIFInfo();
    virtual CKLECMNIFInfo* CreateDummyNIFInfo(const char* macAddress, const char* family, const char* hardwareType,
                                              const char* modelName, unsigned int supportDevice);
    virtual const KLECMOptionMap& GetProperties() const { return m_ecm.GetProperties(); }
    virtual const CKLString& GetProperty(const char* key) const { return m_ecm.GetProperty(key); }
    virtual bool SetProperty(const char* key, const char* value) { return m_ecm.SetProperty(key, value); }
    virtual int GetPropertyInt(const char* key) const { return m_ecm.GetPropertyInt(key); }
    virtual bool SetPropertyInt(const char* key, int value) { return m_ecm.SetPropertyInt(key, value); }
    virtual void AddLocalDBCInfoOption(int count, KLECMOptionMap& options, bool withAddress) const;
    virtual CKLString GetPathString(const char* path) const { return m_ecm.GetPathString(path); }
    virtual CKLECM* GetKLECMLibraryInstance() { return &m_ecm; }
    virtual bool RegisterProbeNIFInfoMACAddress(const char* macAddress);

    void OnProbe(CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE type, bool unicast, bool updated) override;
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

    uint32_t GetMinimumHardwareType() const { return m_minimumHardwareType; }
    CKLHBKQOSVXMLConverter* GetConverter() { return &m_converter; }

protected:
    virtual void analyzeSupportDeviceFilteringElement(const CKLXmlElement* element, KLHBKDeviceFilterList& list);
    virtual void analyzeDisplayDeviceFilteringElement(const CKLXmlElement* element, CKLHBKDeviceFilterInfo& filter);
    virtual void analyzeFilterInfoElement(const CKLXmlElement* element, CKLHBKDeviceFilterInfo& filter);
    virtual void analyzeKLECMConfigElement(const CKLXmlElement* element, KLECMOptionMap& options);
    virtual _KLHBK_CONNECT_TYPE getConnectType(const CKLHBKNIFInfo& record, _KLECM_CONNECT_TYPE type) const;
    virtual bool checkFilteringNIFInfo(const CKLHBKNIFInfo& record);
    virtual void notifyDetectedIPAddressNIFInfo(const CKLString& address, const CKLHBKNIFInfo* reporter);
    virtual bool registerDetectedIPAddressMap(const CKLString& address, const CKLHBKNIFInfo* record);

private:
    // Calls `call` on the main listener and each additional one, each under the facade's callback
    // lock and its own guard.
    template <typename Call> void relay(Call&& call);
    void appendProbedMAC(const CKLString& mac);

    // Removes refused records off the report's thread: a report arrives with the configuration
    // manager's callback lock held, and a removal takes its dispatch lock, which the dispatch
    // thread takes before that callback lock.
    class RefusedRecordReaper : public CKLThread {
    public:
        explicit RefusedRecordReaper(CHBKCommunicationManager& owner) : m_owner(owner) {}
        void OnThread(void*) override;

    private:
        CHBKCommunicationManager& m_owner;
    };
    void queueRefused(CKLECMNIFInfo* record);
    // Runs a step that destroys every record (removal of all, termination) so that no queued
    // removal reaches a record it destroyed: queued ones are dropped before and after it.
    template <typename Step> void withoutQueuedRemovals(Step&& step);
    void endReaper();

    CKLECM m_ecm;
    RefusedRecordReaper m_reaper{*this};
    struct RefusedRecord {
        CKLECMNIFInfo* record;
        uint64_t generation;
    };
    std::vector<RefusedRecord> m_refused;
    uint64_t m_generation = 0;
    CKLThreadSync m_refusedSync;
    // Held by the reaper around each removal and by every step that destroys all records.
    CKLThreadSync m_reapSync;
    // Serialises the starts and the end of the reaper's runs.
    CKLThreadSync m_reaperStartSync;
    CKLHBKQOSVXMLConverter m_converter;
    CKLHBKNIFInfoFactory m_factory;
    KLHBKDeviceFilterList m_supportFilters;
    KLHBKDeviceFilterList m_supportFiltersCurrent;
    CKLHBKDeviceFilterInfo m_displayFilter;
    CKLHBKDeviceFilterInfo m_displayFilterCurrent;
    CKLThreadSync m_filterSync;
    std::map<CKLString, std::vector<const CKLHBKNIFInfo*>> m_detectedAddresses;
    CKLThreadSync m_detectedSync;
    std::list<CKLString> m_probedMACs;
    CKLThreadSync m_probedSync;
    uint32_t m_minimumHardwareType = 0;
};

template <typename Step> inline void CHBKCommunicationManager::withoutQueuedRemovals(Step&& step)
{
    auto drop = [&] {
        CKLThreadLock lock(&m_refusedSync);
        if (lock.Lock()) {
            m_refused.clear();
            ++m_generation;
        }
    };
    CKLThreadLock reap(&m_reapSync);
    reap.Lock();
    drop();
    step();
    drop();
}
