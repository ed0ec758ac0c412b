// The USB transport through the outside USB I/O plug-in "DEVARUd.plugin": it loads the plug-in from
// the network-setup bundle's PlugIns folder, keeps the printer or scanner selection, lists the
// attached devices, decides per printer between the D4 channel and the own framing, and keeps one
// connection object per listed device.
//
// The wrapper lock guards the selection records and the connection list: listings, lookups and
// removal hold it for their whole length. A device keeps its one connection across listings; only
// RemoveConnections and Terminate delete connections, and their callers make sure no thread still
// uses one.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>
#include <netsetup/core/CKLThreadSync.h>

#include <platform/core/Value.h>

#include <list>
#include <memory>
#include <vector>

class CIOHandlerNS;
class CKLThread;
class CKLXmlElement;
class IKLECMUSBConnectionIF;

class CUSBDriverWrapper {
public:
    // Characters of a device ID that are looked at.
    static constexpr int kMaxDeviceIDLength = 511;

    CUSBDriverWrapper() = default;
    virtual ~CUSBDriverWrapper();
    CUSBDriverWrapper(const CUSBDriverWrapper&) = delete;
    CUSBDriverWrapper& operator=(const CUSBDriverWrapper&) = delete;

    // 0 when ready or already started; 18 when the plug-in is missing from the bundle.
    virtual _KLECM_RESULT Initialize(CKLXmlElement* configuration);
    virtual void Terminate();
    virtual bool IsInitialized() const;
    // Fills `identifiers` with the connections this listing made; 0.
    virtual _KLECM_RESULT CreateConnections(std::list<CKLString>& identifiers, CKLThread* thread);
    virtual void SetupPrinterConfig(const CKLString& printerName);
    virtual void SetupScannerConfig(const CKLString& scannerName, const CKLString& productId);
    // The earliest connection with that identifier; the wrapper keeps it.
    virtual IKLECMUSBConnectionIF* GetConnection(const char* identifier);
    virtual void RemoveConnections();
    // Sets the cancel flag of every connection (a probe that stops), or clears it again.
    virtual void CancelIO(bool flag);
    // "<bundle>/Contents/PlugIns/DEVARUd.plugin" of the network-setup bundle; empty without it.
    static CKLString GetPluginPath();

    // The command-set class of a device ID's "CMD:" section (from its position; null gives 0):
    // 5 "GENNV", else 2 "KLD4", else 1 "D4", else 0.
    static int purseCmdSection(const char* section);
    // The hexadecimal "DDS:" value (from its position; null gives 0), 0 when empty or not hex.
    static uint32_t purseDDSSection(const char* section);

    // One printer of the plug-in's list record that a connection can be made for.
    struct ListedPrinter {
        CKLString identifier; // "<name>_<target>"
        CKLString model;
        int kind = 0;         // purseCmdSection's class, never 0
        int dummySize = 0;    // the own framing's dummy-data size
        platform::Ref<platform::Object> address;
    };
    // The printers of a list record (its "InfoPrinterList") that the selection record names (all
    // when it names none), with the typed entries a connection needs and a known command set;
    // anything else in the record is passed over.
    static std::vector<ListedPrinter> ReadPrinterList(const platform::Value& record, const platform::Value& selection);

private:
    void listPrinters(std::list<CKLString>& identifiers);
    void listScanners(std::list<CKLString>& identifiers);
    // True (and the identifier listed) when a connection of that identifier exists already.
    bool reuse(const CKLString& identifier, std::list<CKLString>& identifiers);

    mutable CKLThreadSync m_sync;
    platform::Value m_printerSelection;
    platform::Value m_scannerSelection;
    std::shared_ptr<CIOHandlerNS> m_handler;
    std::vector<IKLECMUSBConnectionIF*> m_connections;
};
