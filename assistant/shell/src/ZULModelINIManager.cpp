#include <torvane/ZULModelINIManager.h>

#include <tessel/QBString.h>

#include <platform/core/Value.h>

#include <algorithm>
#include <cctype>

ZULModelINIManager::ZULModelINIManager(std::shared_ptr<ZULINI> defaultINI, std::shared_ptr<ZULINI> modelINI)
    : m_defaultINI(std::move(defaultINI))
    , m_modelINI(std::move(modelINI))
{
}

std::shared_ptr<ZULModelINIManager> ZULModelINIManager::initWithRootPath(const std::filesystem::path& root)
{
    auto defaultINI = ZULINI::iniWithExistingFile(root / "_cdres" / "default.ini", QBINIEncoding::UTF8);
    auto modelINI = ZULINI::iniWithExistingFile(root / "_model" / "model.ini", QBINIEncoding::UTF16);
    if (!defaultINI || !modelINI)
        return nullptr;
    return std::make_shared<ZULModelINIManager>(std::move(defaultINI), std::move(modelINI));
}

std::optional<std::string> ZULModelINIManager::modelValueForKey(std::string_view key, std::string_view section) const
{
    auto value = m_modelINI->valueForKey(key, section);
    if (!value)
        value = m_defaultINI->valueForKey(key, section);
    if (!value)
        return value;
    // ZULINI took off one pair of quotes; the model's files may carry a second.
    return std::string(ZULINI::removingQuotes(*value));
}

bool ZULModelINIManager::modelBoolValueForKey(std::string_view key, std::string_view section, bool fallback) const
{
    auto value = modelValueForKey(key, section);
    return value ? platform::Value(*value).toBoolean(false) : fallback;
}

std::int64_t ZULModelINIManager::modelIntegerValueForKey(std::string_view key, std::string_view section,
    std::int64_t fallback) const
{
    auto value = modelValueForKey(key, section);
    return value ? platform::Value(*value).toInteger(0) : fallback;
}

std::optional<std::string> ZULModelINIManager::packageTitle() const { return modelValueForKey("PackageTitle", "DiscInfo"); }
std::optional<std::string> ZULModelINIManager::deviceID() const { return modelValueForKey("DeviceID", "DiscInfo"); }
std::optional<std::string> ZULModelINIManager::driverName() const { return modelValueForKey("DriverName", "DiscInfo"); }
std::optional<std::string> ZULModelINIManager::productID() const { return modelValueForKey("ProductID", "DiscInfo"); }
std::optional<std::string> ZULModelINIManager::edition() const { return modelValueForKey("FLG_Edition", "DiscInfo"); }

std::optional<std::string> ZULModelINIManager::hardwareType() const
{
    auto value = modelValueForKey("HardwareType", "DiscInfo");
    if (value)
        std::transform(value->begin(), value->end(), value->begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value;
}

std::int64_t ZULModelINIManager::flagGroup() const { return modelIntegerValueForKey("FLG_Group", "DiscInfo"); }
std::int64_t ZULModelINIManager::flagTQGroup() const { return modelIntegerValueForKey("FLG_TQGroup", "DiscInfo"); }
bool ZULModelINIManager::flagNotprn() const { return modelBoolValueForKey("FLG_Notprn", "DiscInfo"); }
bool ZULModelINIManager::flagNoDriver() const { return modelBoolValueForKey("FLG_NoDriver", "DiscInfo"); }
bool ZULModelINIManager::flagNotNozzleCheck() const { return modelBoolValueForKey("FLG_NotNozzleCheck", "DiscInfo"); }
bool ZULModelINIManager::flagWiFi2Way() const { return modelBoolValueForKey("FLG_WiFi2Way", "DiscInfo"); }
bool ZULModelINIManager::flagOptionGA() const { return modelBoolValueForKey("FLG_OptGA", "DiscInfo"); }
bool ZULModelINIManager::flagGoEnd() const { return modelBoolValueForKey("FLG_GoEnd", "DiscInfo"); }
bool ZULModelINIManager::flagGoEndCheckBox() const { return modelBoolValueForKey("FLG_GoEnd_CheckBox", "DiscInfo"); }
std::int64_t ZULModelINIManager::flagScanSpecial() const { return modelIntegerValueForKey("FLG_SCNSP", "DiscInfo"); }
bool ZULModelINIManager::flagStaging() const { return modelBoolValueForKey("FLG_Staging", "DiscInfo"); }
bool ZULModelINIManager::flagLACheckBox() const { return modelBoolValueForKey("FLG_LACB", "DiscInfo", true); }
bool ZULModelINIManager::flagComboPKG() const { return modelBoolValueForKey("FLG_ComboPKG", "DiscInfo"); }

std::optional<platform::URL> ZULModelINIManager::setupCompleteUrl() const
{
    auto text = modelValueForKey("SetupCompleteUrl", "URL");
    if (!text)
        return std::nullopt;
    if (text->find("%MDL%") != std::string::npos) {
        // The placeholder may stand in the path or the query, so nothing of the ID may end either.
        auto escaped = platform::URL::percentEncode(deviceID().value_or(""), platform::URL::Component::QueryItem);
        QBString::replaceOccurrencesOfStringInTarget(escaped, "/", "%2F");
        QBString::replaceOccurrencesOfStringInTarget(escaped, "?", "%3F");
        QBString::replaceOccurrencesOfStringInTarget(*text, "%MDL%", escaped);
    }
    QBString::replaceOccurrencesOfStringInTarget(*text, " ", "%20");
    return platform::URL::parse(*text);
}

bool ZULModelINIManager::flagWiFi() const { return modelBoolValueForKey("FLG_Wifi", "HardwareInfo"); }
bool ZULModelINIManager::flagEther() const { return modelBoolValueForKey("FLG_Ether", "HardwareInfo"); }
std::int64_t ZULModelINIManager::flagDirect() const { return modelIntegerValueForKey("FLG_Direct", "HardwareInfo"); }
bool ZULModelINIManager::flagPanel() const { return modelBoolValueForKey("FLG_Panel", "HardwareInfo"); }
bool ZULModelINIManager::flagScanner() const { return modelBoolValueForKey("FLG_Scanner", "HardwareInfo"); }
bool ZULModelINIManager::flagIFSwitch() const { return modelBoolValueForKey("FLG_IFSwitch", "HardwareInfo"); }
bool ZULModelINIManager::flagAirPrint() const { return modelBoolValueForKey("FLG_AirPrint", "HardwareInfo"); }
bool ZULModelINIManager::flagFGH() const { return modelBoolValueForKey("FLG_FGH", "HardwareInfo"); }
bool ZULModelINIManager::flagHybirdWAC() const { return modelBoolValueForKey("FLG_HybridWAC", "HardwareInfo"); }
std::int64_t ZULModelINIManager::hybirdWACSearchTimeAuto() const { return modelIntegerValueForKey("HW_SearchTime_Auto", "HardwareInfo", 5); }
std::int64_t ZULModelINIManager::hybirdWACSearchTimeManual() const { return modelIntegerValueForKey("HW_SearchTime_Manual", "HardwareInfo", 60); }
std::optional<std::string> ZULModelINIManager::fwTargetVersion() const { return modelValueForKey("FWTargetVer", "HardwareInfo"); }
bool ZULModelINIManager::flagForceUSBWAC() const { return modelBoolValueForKey("FLG_ForceUSBWAC", "HardwareInfo"); }
std::int64_t ZULModelINIManager::initTime() const { return modelIntegerValueForKey("FLG_InitTime", "HardwareInfo"); }
std::int64_t ZULModelINIManager::trindleWaitTime() const { return modelIntegerValueForKey("PS_WaitTime", "HardwareInfo"); }
bool ZULModelINIManager::flagAssistantDisp() const { return modelBoolValueForKey("FLG_AssistantDisp", "DefaultSetting", true); }
std::int64_t ZULModelINIManager::minOS() const { return modelIntegerValueForKey("FLG_Mac_MinOS", "SystemRequirement"); }
std::int64_t ZULModelINIManager::freeSpace() const { return modelIntegerValueForKey("NUM_FreeSpace", "SystemRequirement"); }

bool ZULModelINIManager::isUSBOnly() const
{
    return !flagEther() && !flagWiFi();
}

std::vector<std::string> ZULModelINIManager::installOptionDisplaySoftwareNames() const
{
    return m_modelINI->numberedValuesInSection("DisplaySoftwareList");
}
