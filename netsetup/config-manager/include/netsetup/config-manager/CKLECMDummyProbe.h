// Printers without printers: two XML files in the dummy folder describe devices and the property
// values of each hardware type, and each run of this probe's thread reports every described device
// as a record with the dummy flag, as if a real probe had found it.
//
// The property-info file is read once at Initialize; the printer list on every run. Nothing here
// reports an error: a bad file ends the run quietly.
//
// Only builds configured with SUITE_DUMMY_PROBE (the test presets) run it: elsewhere a dummy
// folder, which anyone able to write the settings folder could fill, makes no printers appear.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>
#include <netsetup/core/CKLThread.h>

#include <map>

class CKLECM;
class CKLECMNIFInfo;
class CKLXmlElement;
class IKLECMDummyProbeCallbackIF;

struct _KLECM_DUMMY_PROPERTY_INFO {
    uint32_t dataType = 17;
    CKLString value;
};

using KLECMDummyPropertySet = std::map<CKLString, _KLECM_DUMMY_PROPERTY_INFO>;
using KLECMDummyPropertySets = std::map<uint32_t, KLECMDummyPropertySet>;

struct _KLECM_DUMMY_PRINTER_INFO {
    uint32_t hardwareType = 0;
    uint32_t connectType = 0;
    bool ipUnicast = true;
    CKLString ipAddress;
    KLECMDummyPropertySets propertySets;
};

class CKLECMDummyProbe : public CKLThread {
public:
    CKLECMDummyProbe() = default;
    ~CKLECMDummyProbe() override;

    void OnThread(void* argument) override;

    virtual void Initialize(CKLECM* manager, IKLECMDummyProbeCallbackIF* callback);
    virtual void Terminate();
    virtual void StartDummyProbe();
    virtual void StopDummyProbe();
    bool IsLoaded() const { return m_loaded; }
    // Whether this build runs the dummy probe at all.
    static bool IsBuiltIn();
    const KLECMDummyPropertySets& GetPropertySets() const { return m_propertySets; }

    // The data type code of a "dataType" attribute; 17 for anything unknown.
    static uint32_t DataTypeOf(const char* name);
    // The namespace host of both files' namespaces (a setting; "schemas.norvo.example" at first).
    static void SetNamespaceHost(const char* host);
    static CKLString NamespaceURI(const char* path);

protected:
    virtual bool loadDummyPropertyInfoXML(const char* path);
    virtual void analyzeDummyPropertySetElement(CKLXmlElement& element, KLECMDummyPropertySets& sets);
    virtual bool loadDummyPrinterListXML(const char* path);
    // Throws 17 when the run is asked to end, 15 for a property that cannot be had.
    virtual void margeDummyPropertyByHardwareType(CKLECMNIFInfo& record, const KLECMDummyPropertySets& sets,
                                                  uint32_t hardwareType);

private:
    CKLECMNIFInfo* makeRecord(const CKLString& mac, const _KLECM_DUMMY_PRINTER_INFO& printer);

    CKLECM* m_manager = nullptr;
    IKLECMDummyProbeCallbackIF* m_callback = nullptr;
    CKLString m_folder;
    CKLString m_propertyInfoFile;
    CKLString m_printerListFile;
    KLECMDummyPropertySets m_propertySets;
    std::map<CKLString, _KLECM_DUMMY_PRINTER_INFO> m_printers;
    bool m_loaded = false;
};
