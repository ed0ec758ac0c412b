// The model's settings: R/_model/model.ini (UTF-16) over R/_cdres/default.ini (UTF-8).
//
// Values lose up to two pairs of surrounding double quotes. Booleans and integers use the platform's
// text conversions; a key absent from both files gives the accessor's default.
#pragma once

#include <torvane/ZULINI.h>

#include <platform/core/URL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZULModelINIManager {
public:
    ZULModelINIManager(std::shared_ptr<ZULINI> defaultINI, std::shared_ptr<ZULINI> modelINI);

    // Nothing when either file is missing.
    static std::shared_ptr<ZULModelINIManager> initWithRootPath(const std::filesystem::path& root);

    const std::shared_ptr<ZULINI>& defaultINI() const { return m_defaultINI; }
    const std::shared_ptr<ZULINI>& modelINI() const { return m_modelINI; }

    std::optional<std::string> modelValueForKey(std::string_view key, std::string_view section) const;
    // `fallback` when absent (NO and 0 unless a setting has another default).
    bool modelBoolValueForKey(std::string_view key, std::string_view section, bool fallback = false) const;
    std::int64_t modelIntegerValueForKey(std::string_view key, std::string_view section, std::int64_t fallback = 0) const;

    // [DiscInfo]
    std::optional<std::string> packageTitle() const;
    std::optional<std::string> deviceID() const;
    std::optional<std::string> driverName() const;
    std::optional<std::string> productID() const;
    // Lower-cased.
    std::optional<std::string> hardwareType() const;
    std::optional<std::string> edition() const;
    std::int64_t flagGroup() const;
    std::int64_t flagTQGroup() const;
    bool flagNotprn() const;
    bool flagNoDriver() const;
    bool flagNotNozzleCheck() const;
    bool flagWiFi2Way() const;
    bool flagOptionGA() const;
    bool flagGoEnd() const;
    bool flagGoEndCheckBox() const;
    std::int64_t flagScanSpecial() const;
    bool flagStaging() const;
    bool flagLACheckBox() const;
    bool flagComboPKG() const;
    // [URL] SetupCompleteUrl with "%MDL%" replaced by the percent-escaped DeviceID and spaces as "%20";
    // nothing when absent or not a URL.
    std::optional<platform::URL> setupCompleteUrl() const;
    // [HardwareInfo]
    bool flagWiFi() const;
    bool flagEther() const;
    std::int64_t flagDirect() const;
    bool flagPanel() const;
    bool flagScanner() const;
    bool flagIFSwitch() const;
    bool flagAirPrint() const;
    bool flagFGH() const;
    bool flagHybirdWAC() const;
    std::int64_t hybirdWACSearchTimeAuto() const;
    std::int64_t hybirdWACSearchTimeManual() const;
    std::optional<std::string> fwTargetVersion() const;
    bool flagForceUSBWAC() const;
    std::int64_t initTime() const;
    std::int64_t trindleWaitTime() const;
    // [DefaultSetting]
    bool flagAssistantDisp() const;
    // [SystemRequirement]
    std::int64_t minOS() const;
    std::int64_t freeSpace() const;

    // Neither wired LAN nor Wi-Fi.
    bool isUSBOnly() const;
    // model.ini's [DisplaySoftwareList] keys "1", "2", ... up to the first missing one.
    std::vector<std::string> installOptionDisplaySoftwareNames() const;

private:
    std::shared_ptr<ZULINI> m_defaultINI;
    std::shared_ptr<ZULINI> m_modelINI;
};
