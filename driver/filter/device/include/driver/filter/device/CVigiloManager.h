// The job's status monitor: started for every job, it sits between the filter and the I/O plug-in on
// two-way connections. Destroying the manager releases the framework bundle.
#pragma once

#include <driver/filter/device/CVigiloFramework.h>

class CCFString;
class CCFURL;
class CDataManager;

class CVigiloManager {
public:
    CVigiloManager() = default;
    virtual ~CVigiloManager() = default;
    CVigiloManager(const CVigiloManager&) = delete;
    CVigiloManager& operator=(const CVigiloManager&) = delete;

    // -50 without "NVIJDriverBasePath" in the PPD; binding failures are passed on.
    DriverStatus OnInitialize(CDataManager* dataManager);
    // The monitor's non-zero answer is returned.
    DriverStatus InitializeVigilo();
    // Only when monitoring started.
    void TerminalVigilo();
    DriverStatus IOSetup(void* plugInInstance, void** ioInstance);
    void IORelease(void* ioInstance);
    void* GetVigiloInstance() const { return m_instance; }

    // 0 without "APPrinterUtilityPath", 2 for the current utility or an existing utility bundle, 1 for the
    // older utility, else -1.
    virtual DriverStatus GetUtilityType(long* type);
    // Always 1.
    virtual DriverStatus GetJobAttribute(long* attribute);

    DriverStatus GetUTBundleURL(const CCFString& name, CCFURL* url) const;
    bool IsUTMachineBundleExist() const;
    // The monitor's own localized general error; -50 when it has none.
    DriverStatus GetGeneralErrorMessage(CCFString* text) const;

private:
    void* m_instance = nullptr;
    CVigiloFramework m_framework;
    CDataManager* m_dataManager = nullptr;
};
