// The software updater's property list: one software description per driver kind and the manual.
#pragma once

#include <updraft/QBCenSoftwareInfo.h>

#include <memory>

class QBCenQZUSoftwareInfo {
public:
    using Info = std::shared_ptr<QBCenSoftwareInfo>;

    // An unloadable list leaves every entry absent.
    explicit QBCenQZUSoftwareInfo(const platform::URL& url);
    explicit QBCenQZUSoftwareInfo(const platform::Value& dictionary);

    const Info& printerDriverInfo() const { return m_printerDriverInfo; }
    void setPrinterDriverInfo(Info info) { m_printerDriverInfo = std::move(info); }
    const Info& psDriverInfo() const { return m_psDriverInfo; }
    void setPsDriverInfo(Info info) { m_psDriverInfo = std::move(info); }
    const Info& lpDriverInfo() const { return m_lpDriverInfo; }
    void setLpDriverInfo(Info info) { m_lpDriverInfo = std::move(info); }
    const Info& psDriverForLPInfo() const { return m_psDriverForLPInfo; }
    void setPsDriverForLPInfo(Info info) { m_psDriverForLPInfo = std::move(info); }
    const Info& scannerDriverInfo() const { return m_scannerDriverInfo; }
    void setScannerDriverInfo(Info info) { m_scannerDriverInfo = std::move(info); }
    const Info& scannerDriver2Info() const { return m_scannerDriver2Info; }
    void setScannerDriver2Info(Info info) { m_scannerDriver2Info = std::move(info); }
    const Info& manualInfo() const { return m_manualInfo; }
    void setManualInfo(Info info) { m_manualInfo = std::move(info); }

private:
    Info m_printerDriverInfo, m_psDriverInfo, m_lpDriverInfo, m_psDriverForLPInfo, m_scannerDriverInfo,
        m_scannerDriver2Info, m_manualInfo;
};
