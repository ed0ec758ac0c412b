// The configuration service's client manager ("IJCPv1"): the XML converters registered by name
// (not owned) and the end points it makes for device commands. The table is read and written under
// the manager's lock, so registration may run beside command threads making end points.
#pragma once

#include <netsetup/config-manager/IQOSVManagerIF.h>
#include <netsetup/config-manager/IQOSVXMLConverterIF.h>
#include <netsetup/core/CKLThreadSync.h>

#include <map>

class CQOSVManager : public IQOSVManagerIF {
public:
    CQOSVManager() = default;
    ~CQOSVManager() override;
    CQOSVManager(const CQOSVManager&) = delete;
    CQOSVManager& operator=(const CQOSVManager&) = delete;

    CKLString GetManagerName() const override { return CKLString("IJCPv1"); }
    // Forgets every converter first; 0.
    _KLECM_RESULT Initialize(const CKLXmlElement* configuration) override;
    void Terminate() override;
    virtual bool IsInitialized() const;
    // 0 registered (a name already used is replaced), 2 not started, 4 null name or converter.
    _KLECM_RESULT SetXMLConverter(const char* name, const IQOSVXMLConverterIF* converter) override;
    // Null for a name not registered or a stopped manager.
    const IQOSVXMLConverterIF* GetXMLConverter(const char* name) const override;
    // "IJCPv1:HTTP:TCP" or "IJCPv1:USB" (exactly); an empty converter name means the end-point name.
    IQOSVEndPointIF* CreateEndPoint(const char* endPointName, IQOSVConnectionIF* connection,
                                    const char* converterName) override;

private:
    std::map<CKLString, const IQOSVXMLConverterIF*> m_converters;
    mutable CKLThreadSync m_sync;
    bool m_initialized = false;
};
