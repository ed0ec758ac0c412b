// The USB transport through the outside USB I/O plug-in, as far as the configuration manager
// starts and stops it and hands it the USB selection. The plug-in's own access builds on it.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>
#include <netsetup/core/CKLThreadSync.h>

class CKLXmlElement;

class CUSBDriverWrapper {
public:
    CUSBDriverWrapper() = default;
    virtual ~CUSBDriverWrapper() = default;
    CUSBDriverWrapper(const CUSBDriverWrapper&) = delete;
    CUSBDriverWrapper& operator=(const CUSBDriverWrapper&) = delete;

    // 0 when ready or already started; 18 when the plug-in is missing from the bundle.
    virtual _KLECM_RESULT Initialize(CKLXmlElement* configuration);
    virtual void Terminate();
    virtual bool IsInitialized() const { return m_initialized; }
    virtual void SetupPrinterConfig(const CKLString& printerName);
    virtual void SetupScannerConfig(const CKLString& scannerName, const CKLString& productId);
    virtual void RemoveConnections() {}
    const CKLString& GetPrinterName() const { return m_printerName; }
    const CKLString& GetScannerName() const { return m_scannerName; }
    const CKLString& GetScannerProductId() const { return m_scannerProductId; }
    // "<bundle>/Contents/PlugIns/DEVARUd.plugin" for the bundle that holds this engine.
    static CKLString GetPluginPath();

private:
    CKLThreadSync m_sync;
    bool m_initialized = false;
    CKLString m_pluginPath;
    CKLString m_printerName;
    CKLString m_scannerName;
    CKLString m_scannerProductId;
};
