#include <torvane/ZULCDResourceManager.h>

#include <torvane/QBDebugObjectExtension.h>

#include <tessel/QBLog.h>
#include <tessel/QBString.h>

#include <platform/core/Bundle.h>
#include <platform/core/SharedSlot.h>

#include <pugixml.hpp>

#include <algorithm>
#include <mutex>

namespace {

// Device-information files are a few KB; a larger one is refused as unreadable.
constexpr std::uintmax_t maximumDeviceInfoFileSize = 4 * 1024 * 1024;

std::mutex hookMutex;
std::function<bool()> halvernModeProvider;
std::function<bool()> wac2FoundProvider;

bool ask(const std::function<bool()>& hook)
{
    std::function<bool()> copy;
    {
        std::lock_guard lock(hookMutex);
        copy = hook;
    }
    return copy && copy();
}

bool fileExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A device-information file the network-setup bundle can read: a well-formed XML document.
bool isReadableXML(const std::filesystem::path& path)
{
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    pugi::xml_document document;
    auto parsed = size <= maximumDeviceInfoFileSize ? document.load_file(path.c_str()) : pugi::xml_parse_result {};
    if (!parsed || !document.document_element()) {
        QBLog::sharedObject()->writeLog("E:%@ cannot be read: %@", path.string(), parsed ? std::string("no element") : parsed.description());
        return false;
    }
    return true;
}

bool isFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

ZULCDResourceManager::ZULCDResourceManager(std::filesystem::path root, std::string languageCode)
    : m_root(std::move(root))
    , m_rootPath(m_root.string())
    , m_languageCode(std::move(languageCode))
{
}

std::shared_ptr<ZULCDResourceManager> ZULCDResourceManager::initWithRootPath(const std::filesystem::path& root,
    std::string_view languageCode)
{
    std::shared_ptr<ZULCDResourceManager> manager(new ZULCDResourceManager(root, std::string(languageCode)));
    if (!manager->initializeNecessaryFiles())
        return nullptr;
    return manager;
}

std::shared_ptr<ZULCDResourceManager> ZULCDResourceManager::init()
{
    auto settings = QBDebugObjectExtension::shared();
    auto bundle = platform::Bundle::main();

    std::optional<std::filesystem::path> root;
    if (settings.isDebugMode() && settings.cdPath())
        root = *settings.cdPath();
    else if (bundle && ask(halvernModeProvider))
        root = bundle->resourcesPath() / "data";
    else if (bundle)
        root = bundle->path().parent_path();
    if (!root)
        return nullptr;

    std::string language;
    if (settings.isDebugMode() && settings.languageCode())
        language = *settings.languageCode();
    else if (bundle)
        language = bundle->findLocalizedString("LanguageCode").value_or("");
    QBLog::sharedObject()->writeLog("I:language code = %@", language);
    return initWithRootPath(*root, language);
}

std::shared_ptr<ZULCDResourceManager> ZULCDResourceManager::sharedManager()
{
    return platform::SharedSlot<ZULCDResourceManager>::current()->get(&ZULCDResourceManager::init);
}

void ZULCDResourceManager::setHalvernModeProvider(std::function<bool()> provider)
{
    std::lock_guard lock(hookMutex);
    halvernModeProvider = std::move(provider);
}

void ZULCDResourceManager::setWAC2FoundProvider(std::function<bool()> provider)
{
    std::lock_guard lock(hookMutex);
    wac2FoundProvider = std::move(provider);
}

bool ZULCDResourceManager::initializeNecessaryFiles()
{
    m_modelManager = ZULModelINIManager::initWithRootPath(m_root);
    m_softwareInfoManager = ZULSoftwareInfoINIManager::initWithRootPath(m_root);
    auto edition = m_modelManager ? m_modelManager->edition().value_or("") : std::string();
    m_languageInfoManager = ZULLanguageInfoINIManager::initWithRootPath(m_root, m_languageCode, edition);
    if (m_languageInfoManager) {
        auto log = QBLog::sharedObject();
        log->writeLog("I:preferredLanguageCode = %@", m_languageInfoManager->preferredLanguageCode());
        log->writeLog("I:preferredLanguageExtention = %@", m_languageInfoManager->preferredLanguageExtention());
        m_preferredLanguageCode = m_languageInfoManager->preferredLanguageCode();
        m_localizeManager = ZULLocalizeINIManager::initWithRootPath(
            languagePath().value_or(""), m_languageInfoManager->preferredLanguageExtention());
    }
    m_styleManager = ZULStyleINIManager::initWithRootPath(m_root);

    if (!m_modelManager || !m_softwareInfoManager || !m_languageInfoManager || !m_localizeManager || !m_styleManager)
        return false;
    m_softwareInfoManager->setPreferredLanguageCode(m_preferredLanguageCode);
    if (!fileExists(*splashIconPath()))
        return false;
    if ((m_modelManager->flagWiFi() || m_modelManager->flagEther()) && !isReadableXML(*pathForKLSConfDefault()))
        return false;
    if (m_modelManager->flagHybirdWAC()
        && (!isReadableXML(*pathForKLSConf2()) || m_modelManager->hardwareType().value_or("").empty()))
        return false;
    return true;
}

ZULCDResourceManager::Path ZULCDResourceManager::inRoot(std::string_view relative) const
{
    if (m_rootPath.empty())
        return std::nullopt;
    return m_root / relative;
}

ZULCDResourceManager::Path ZULCDResourceManager::cdresPath() const { return inRoot("_cdres"); }
ZULCDResourceManager::Path ZULCDResourceManager::modelPath() const { return inRoot("_model"); }
ZULCDResourceManager::Path ZULCDResourceManager::manualPath() const { return inRoot("Manual"); }
ZULCDResourceManager::Path ZULCDResourceManager::iconPath() const { return inRoot("_cdres/_icon"); }
ZULCDResourceManager::Path ZULCDResourceManager::icon2Path() const { return inRoot("_cdres/_icon2"); }
ZULCDResourceManager::Path ZULCDResourceManager::htmlPath() const { return inRoot("_cdres/_html"); }
ZULCDResourceManager::Path ZULCDResourceManager::stylePath() const { return inRoot("_cdres/_style"); }
ZULCDResourceManager::Path ZULCDResourceManager::languagePath() const { return inRoot("_cdres/_style/Language"); }
ZULCDResourceManager::Path ZULCDResourceManager::setupGuidePath() const { return inRoot("Manual/SetupGuide"); }
ZULCDResourceManager::Path ZULCDResourceManager::panelGuidePath() const { return inRoot("Manual/PanelGuide"); }

ZULCDResourceManager::Path ZULCDResourceManager::iconPathForName(std::string_view name) const
{
    auto folder = iconPath();
    return folder ? Path(*folder / name) : std::nullopt;
}

ZULCDResourceManager::Path ZULCDResourceManager::icon2PathForName(std::string_view name) const
{
    auto folder = icon2Path();
    return folder ? Path(*folder / name) : std::nullopt;
}

ZULCDResourceManager::Path ZULCDResourceManager::splashIconPath() const { return iconPathForName("_splash.png"); }

ZULCDResourceManager::Path ZULCDResourceManager::pathForKLSConfDefault() const
{
    auto folder = modelPath();
    return folder ? Path(*folder / "klsconf.xml") : std::nullopt;
}

ZULCDResourceManager::Path ZULCDResourceManager::pathForKLSConf2() const
{
    auto folder = modelPath();
    return folder ? Path(*folder / "klsconf2.xml") : std::nullopt;
}

ZULCDResourceManager::Path ZULCDResourceManager::pathForKLSConf() const
{
    if (m_modelManager && m_modelManager->flagHybirdWAC() && ask(wac2FoundProvider))
        return pathForKLSConf2();
    return pathForKLSConfDefault();
}

ZULCDResourceManager::Path ZULCDResourceManager::pathByLanguage(const Path& folder, std::string_view name,
    std::string_view languageCode) const
{
    if (folder && isFolder(*folder / languageCode))
        return *folder / languageCode / name;
    // Every kind of page falls back to the setup guide's English pages, not to an English folder of its own.
    auto english = setupGuidePath();
    if (english && isFolder(*english / "EN"))
        return *english / "EN" / name;
    return std::nullopt;
}

ZULCDResourceManager::Path ZULCDResourceManager::htmlPathForName(std::string_view name, std::string_view code) const
{
    return pathByLanguage(htmlPath(), name, code);
}

ZULCDResourceManager::Path ZULCDResourceManager::panelGuidePathForName(std::string_view name, std::string_view code) const
{
    return pathByLanguage(panelGuidePath(), name, code);
}

ZULCDResourceManager::Path ZULCDResourceManager::setupGuidePathForName(std::string_view name, std::string_view code) const
{
    return pathByLanguage(setupGuidePath(), name, code);
}

ZULCDResourceManager::Path ZULCDResourceManager::preferredHTMLPathForName(std::string_view name) const
{
    return htmlPathForName(name, m_preferredLanguageCode);
}

ZULCDResourceManager::Path ZULCDResourceManager::preferredPanelGuidePathForName(std::string_view name) const
{
    return panelGuidePathForName(name, m_preferredLanguageCode);
}

ZULCDResourceManager::Path ZULCDResourceManager::preferredSetupGuidePathForName(std::string_view name) const
{
    return setupGuidePathForName(name, m_preferredLanguageCode);
}

std::string ZULCDResourceManager::localizedStringForKey(std::string_view key, std::string_view section) const
{
    std::vector<std::string> expanding;
    int expansionsLeft = maximumExpansions;
    return expandedString(key, section, expanding, expansionsLeft);
}

namespace {

bool contains(std::string_view text, std::string_view pattern, bool ignoringCase)
{
    return QBString::findString(text, pattern, ignoringCase) != std::string_view::npos;
}

} // namespace

std::string ZULCDResourceManager::expandedString(std::string_view key, std::string_view section,
    std::vector<std::string>& expanding, int& expansionsLeft) const
{
    if (!m_localizeManager)
        return {};
    std::string text = m_localizeManager->localizedStringForKey(key, section);
    expanding.push_back(std::string(section) + '\n' + std::string(key));

    if (contains(text, "%PRODUCT_NAME%", true)) {
        // A model without a title shows nothing in its place rather than the raw placeholder.
        auto title = m_modelManager ? m_modelManager->packageTitle().value_or("") : std::string();
        QBString::replaceOccurrencesOfStringInTarget(text, "%PRODUCT_NAME%", title, true);
    }

    bool isScanner = m_modelManager && m_modelManager->flagGroup() == 4;
    struct Label {
        std::string_view pattern;
        bool ignoringCase;
        std::string_view key;
        std::string_view section;
    };
    const Label labels[] = {
        { "%PRODUCT%", false, isScanner ? "LBL_Scanner" : "LBL_Printer", "Main" },
        { "%product%", false, isScanner ? "LBL_Scanner_L" : "LBL_Printer_L", "Main" },
        { "%WIFI%", true, "LBL_Wifi", "Main" },
        { "%RECOMMENDED%", true, "LBL_Recommended", "Main" },
        { "%PRINT%", true, "BTN_Print", "TestPrint" },
        { "%NEXT%", true, "BTN_Next", "Main" },
        { "%BACK%", true, "BTN_Back", "Main" },
    };
    for (const auto& label : labels) {
        if (!contains(text, label.pattern, label.ignoringCase))
            continue;
        std::string id = std::string(label.section) + '\n' + std::string(label.key);
        // A label already being expanded (a cycle) or too deep a chain keeps the placeholder as written.
        if (std::find(expanding.begin(), expanding.end(), id) != expanding.end()
            || static_cast<int>(expanding.size()) >= maximumExpansionDepth || expansionsLeft <= 0)
            continue;
        --expansionsLeft;
        auto replacement = expandedString(label.key, label.section, expanding, expansionsLeft);
        std::string expanded = text;
        QBString::replaceOccurrencesOfStringInTarget(expanded, label.pattern, replacement, label.ignoringCase);
        if (expanded.size() <= maximumExpandedLength)
            text = std::move(expanded);
    }

    QBString::replaceOccurrencesOfStringInTarget(text, "\\r\\n", "\n", true);
    QBString::replaceOccurrencesOfStringInTarget(text, "\\n", "\n", true);
    QBString::replaceOccurrencesOfStringInTarget(text, "\\r", "\n", true);
    QBString::replaceOccurrencesOfStringInTarget(text, "\"\"", "");
    expanding.pop_back();
    return text;
}
