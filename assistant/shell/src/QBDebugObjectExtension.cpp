#include <torvane/QBDebugObjectExtension.h>

#include <array>
#include <mutex>

namespace {

std::mutex providerMutex;
std::function<std::int64_t()> sequenceProvider;

// Index: sequence number. Empty: the sequence has no page name.
constexpr std::array<const char*, 71> viewNames = {
    "Default", "Splash", "StartMenu", "LicenseAgreement", "SystemCheck", "InstallOption", "ReSetting",
    "DownloadSoftware", "InstallSoftware", "InstallSoftwareGuide", "HardwareSetupGuide", "AccessDestination",
    "NetworkCheck", "5GHzWarning", "WiFiDirectWarning", "Firewall", "", "WACGuide", "WACGuide", "WACPanelGuide",
    "WiredLANGuide", "USBGuide", "AOSSGuide", "AOSSPanelGuide", "ManualGuide", "ManualPanelGuide", "USBWACGuide",
    "USBWACGuide2", "WiFiDirectGuide", "WiFiDirectPanelGuide", "APGuide", "APPanelGuide", "APConfigSSID",
    "APConfigPanelGuide", "APConfigPanelGuide2", "WAC5SSID", "USBWAC5SSID", "WACConnection", "WiredLANConnection",
    "ManualConnection", "USBWACConnection", "WiFiDirectConnection", "Configured", "APConfig", "WAC5Connection",
    "USBWAC5Connection", "", "WACError", "", "", "", "", "NWSettingCompletion", "FWUpdateCheck", "FWUpdateGuide",
    "FWUpdate", "FWUpdateError", "PrintCenter", "PaperGuide", "InkCharge", "TestPrint", "TrindlePairing",
    "TrindleTestScan", "TrindlePairingError", "TrindleTimeoutError", "SoftwareUpdater", "FinalCheck", "Completion",
    "NorvoReg", "Snapwell", "SoftwareUpdater2",
};

} // namespace

QBDebugObjectExtension::QBDebugObjectExtension(std::shared_ptr<const QBDebugObject> object)
    : m_object(std::move(object))
{
}

QBDebugObjectExtension QBDebugObjectExtension::shared()
{
    return QBDebugObjectExtension(QBDebugObject::sharedObject());
}

void QBDebugObjectExtension::setCurrentSequenceProvider(std::function<std::int64_t()> provider)
{
    std::lock_guard lock(providerMutex);
    sequenceProvider = std::move(provider);
}

std::int64_t QBDebugObjectExtension::currentSequence()
{
    std::function<std::int64_t()> provider;
    {
        std::lock_guard lock(providerMutex);
        provider = sequenceProvider;
    }
    return provider ? provider() : -1;
}

bool QBDebugObjectExtension::isDebugMode() const
{
    return m_object && m_object->isDebugMode();
}

std::optional<std::string> QBDebugObjectExtension::viewNameWithSequence(std::int64_t sequence)
{
    if (sequence < 0 || sequence >= static_cast<std::int64_t>(viewNames.size()))
        return std::nullopt;
    const char* name = viewNames[static_cast<std::size_t>(sequence)];
    if (!name || !*name)
        return std::nullopt;
    return std::string(name);
}

bool QBDebugObjectExtension::isShowViewWithViewName(std::string_view name) const
{
    if (!m_object)
        return true;
    return m_object->objectForKey(name)["Show"].toBoolean(true);
}

bool QBDebugObjectExtension::willSkipView(std::int64_t sequence) const
{
    if (!isDebugMode())
        return false;
    auto name = viewNameWithSequence(sequence);
    return name && !isShowViewWithViewName(*name);
}

bool QBDebugObjectExtension::willSkipCurrentView() const
{
    return willSkipView(currentSequence());
}

std::int64_t QBDebugObjectExtension::pageInteger(std::int64_t sequence, std::string_view key) const
{
    if (!isDebugMode())
        return -1;
    auto name = viewNameWithSequence(sequence);
    if (!name)
        return -1;
    return m_object->objectForKey(*name)[key].toInteger(-1);
}

std::int64_t QBDebugObjectExtension::operation(std::int64_t sequence) const { return pageInteger(sequence, "Operation"); }
std::int64_t QBDebugObjectExtension::currentOperation() const { return operation(currentSequence()); }
std::int64_t QBDebugObjectExtension::result(std::int64_t sequence) const { return pageInteger(sequence, "Result"); }
std::int64_t QBDebugObjectExtension::currentResult() const { return result(currentSequence()); }

std::optional<std::string> QBDebugObjectExtension::textForKey(std::string_view key) const
{
    if (!m_object)
        return std::nullopt;
    auto value = m_object->objectForKey(key);
    if (!value.isString())
        return std::nullopt;
    return value.asString();
}

bool QBDebugObjectExtension::boolForKey(std::string_view key, bool fallback) const
{
    if (!m_object)
        return fallback;
    return m_object->objectForKey(key).toBoolean(fallback);
}

std::optional<std::string> QBDebugObjectExtension::cdPath() const { return textForKey("CDPath"); }
std::optional<std::string> QBDebugObjectExtension::languageCode() const { return textForKey("LanguageCode"); }
bool QBDebugObjectExtension::requestAuthorization() const { return boolForKey("RequestAuthorization", true); }
bool QBDebugObjectExtension::useLegacyAuthentication() const { return boolForKey("UseLegacyAuthentication", false); }
bool QBDebugObjectExtension::loggingWithGoogleAnalytics() const { return boolForKey("LoggingWithGoogleAnalytics", false); }
bool QBDebugObjectExtension::uninstallHelperToolWhenTerminated() const { return boolForKey("UninstallHelperToolWhenTerminated", true); }
std::optional<std::string> QBDebugObjectExtension::wispelPath() const { return textForKey("WispelPath"); }
std::optional<std::string> QBDebugObjectExtension::tqDeviceID() const { return textForKey("TQDeviceID"); }
std::optional<std::string> QBDebugObjectExtension::tqSerialID() const { return textForKey("TQSerialID"); }
std::optional<std::string> QBDebugObjectExtension::tqAgentURL() const { return textForKey("TQAgentURL"); }
bool QBDebugObjectExtension::showTQEnquete() const { return boolForKey("TQShowEnquete", false); }
