// The SOAP configuration web-service manager as far as the configuration manager starts, stops
// and asks it: started or not, and the XML converters registered by name. The service's end
// points and operations build on it.
#pragma once

#include <netsetup/config-manager/IQOSVXMLConverterIF.h>
#include <netsetup/core/CKLThreadSync.h>

class CKLXmlElement;

class CQOSVManager {
public:
    CQOSVManager() = default;
    virtual ~CQOSVManager() = default;
    CQOSVManager(const CQOSVManager&) = delete;
    CQOSVManager& operator=(const CQOSVManager&) = delete;

    // 0 when started (also when already started).
    virtual _KLECM_RESULT Initialize(CKLXmlElement* configuration);
    // Forgets the converters; nothing on a stopped manager.
    virtual void Terminate();
    virtual bool IsInitialized() const { return m_initialized; }
    // 0 registered (a name already used is replaced), 2 not started, 4 null name or converter.
    virtual _KLECM_RESULT SetXMLConverter(const char* name, IQOSVXMLConverterIF* converter);
    // Null for a name not registered or a stopped manager.
    virtual IQOSVXMLConverterIF* GetXMLConverter(const char* name);

private:
    CKLThreadSync m_sync;
    bool m_initialized = false;
    std::map<CKLString, IQOSVXMLConverterIF*> m_converters;
};
