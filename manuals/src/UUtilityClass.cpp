// Manual paths, web addresses, opening, and the shared helpers of the launcher.
#include <booklamp/UUtilityClass.h>

#include <booklamp/BLManualType.h>
#include <booklamp/BLXMLDocument.h>
#include <booklamp/BooklampSettings.h>
#include <booklamp/CAppletLogManager.h>
#include <booklamp/CLocalizeStringManager.h>
#include <booklamp/CModelInfoManager.h>
#include <booklamp/NSStringExtension.h>

#include <platform/core/CompatibilityVersion.h>
#include <platform/core/Opener.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/URL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

constexpr std::string_view versionFile = "/System/Library/CoreServices/SystemVersion.plist";
constexpr std::string_view noManualMessage = "No manual available.";

std::atomic<std::int32_t> majorVer { -1 };
std::atomic<std::int32_t> minorVer { -1 };
std::atomic<std::int32_t> bugFixVer { -1 };

std::string lowercased(std::string_view text)
{
    return NSStringExtension::lowercasedASCII(text);
}

// Lowercased, with spaces as "_".
std::string lowercasedValue(std::string_view text)
{
    return NSStringExtension::replacingAll(lowercased(text), " ", "_");
}

// The model part of the web addresses: lowercased, spaces as "_", "/" as "__".
std::string modelValue(std::string_view deviceID)
{
    return NSStringExtension::replacingAll(lowercasedValue(deviceID), "/", "__");
}

// Each value is encoded on its own, so a space or "&" in a market name stays inside its parameter.
std::string queryValue(std::string_view text)
{
    return platform::URL::percentEncode(text, platform::URL::Component::QueryItem);
}

std::string pathValue(std::string_view text)
{
    return platform::URL::percentEncode(text, platform::URL::Component::PathSegment);
}

bool exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Whether `path` names something strictly inside `folder`, after "..", "." and symbolic links are followed.
bool liesInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::error_code error;
    auto canonicalPath = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    auto canonicalFolder = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    auto [folderEnd, pathAt] = std::mismatch(canonicalFolder.begin(), canonicalFolder.end(),
        canonicalPath.begin(), canonicalPath.end());
    // A trailing separator of the folder shows as one empty element.
    if (folderEnd != canonicalFolder.end() && !(std::next(folderEnd) == canonicalFolder.end() && folderEnd->empty()))
        return false;
    return pathAt != canonicalPath.end() && !pathAt->empty();
}

struct ManualInfo {
    std::string deviceID, driverName, manualType, language, fileName, marketName, option;
};

ManualInfo lastValuesOf(const BLXMLDocument& document)
{
    auto text = [&](std::string_view name) { return document.lastText(name).value_or(""); };
    return {text("DeviceID"), NSStringExtension::replacingAll(text("DriverName"), "/", "__"), text("ManualType"),
        text("Language"), text("FileName"), text("MarketName"), text("Option")};
}

std::int64_t leadingInteger(std::string_view text)
{
    std::int64_t value = 0;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

std::int32_t cachedComponent(std::atomic<std::int32_t>& cache, std::size_t index)
{
    if (cache.load() == -1) {
        auto components = UUtilityClass::osVersionForArray();
        if (components.size() > 2)
            cache.store(static_cast<std::int32_t>(leadingInteger(components[index])));
    }
    return cache.load();
}

} // namespace

bool UUtilityClass::isExistManualFileByManualType(const std::string& modelFolder, std::string_view type,
    std::string_view language)
{
    std::string languageFolder = concatenateStrings({modelFolder, "/", type, "/", language, "/"});
    for (std::string_view name : {"manual.pdf", "index.htm", "index.html"})
        if (exists(languageFolder + std::string(name)))
            return true;
    std::string infoFile = languageFolder + "MANUINFO.XML";
    return exists(infoFile) && !generateManualLaunchPathFromXML(infoFile).empty();
}

bool UUtilityClass::isExistManualFileByPath(const std::string& modelFolder, std::string_view language)
{
    for (const auto& type : BLManualType::all())
        if (isExistManualFileByManualType(modelFolder, type.code, language))
            return true;
    return false;
}

std::string UUtilityClass::generateManualLaunchPathFromXML(const std::string& infoFile)
{
    std::filesystem::path typeFolder = std::filesystem::path(infoFile).parent_path().parent_path();
    bool isCPFolder = typeFolder.filename().string().find("cp_") != std::string::npos;
    auto document = BLXMLDocument::readFile(infoFile);
    if (!document)
        return {};
    ManualInfo info = lastValuesOf(*document);
    if (info.deviceID.empty() || info.driverName.empty() || info.manualType.empty() || info.language.empty()
        || info.fileName.empty())
        return {};
    if (info.manualType == "navg") {
        if (leadingInteger(info.option) == 1)
            return createWayfinderURLWithDeviceID(info.deviceID, info.language);
        return createWayfinderURL(info.marketName, info.language);
    }
    if (info.manualType == "useghtml")
        return createHTMLManualURL(info.deviceID, info.language);
    auto root = BooklampSettings::shared()->manualRoot();
    std::string localPath = concatenateStrings({root.string(), "/", info.driverName, "/", isCPFolder ? "cp_" : "",
        info.manualType, "/", info.language, "/", info.fileName});
    // A name that climbs out of the manual folder is never looked at; the web copy stands in for it.
    if (liesInside(localPath, root) && exists(localPath))
        return localPath;
    if (isCPFolder)
        return createCPManualURL(info.deviceID, info.manualType, info.language, info.fileName);
    return createWebManualURL(info.deviceID, info.manualType, info.language, info.fileName);
}

std::string UUtilityClass::generateSearchHTMLPathFromXML(const std::string& infoFile)
{
    auto document = BLXMLDocument::readFile(infoFile);
    if (!document)
        return {};
    ManualInfo info = lastValuesOf(*document);
    if (info.deviceID.empty() || info.language.empty())
        return {};
    return createHTMLManualWithSearchURL(info.deviceID, info.language);
}

std::string UUtilityClass::createWebManualURL(std::string_view deviceID, std::string_view type,
    std::string_view language, std::string_view fileName)
{
    return concatenateStrings({BooklampSettings::shared()->supportRedirectBase(), "/man_pubs/redirect2.php?",
        "model=", queryValue(modelValue(deviceID)), "&type=", queryValue(lowercasedValue(type)),
        "&lang=", queryValue(lowercasedValue(language)), "&filename=", queryValue(lowercasedValue(fileName))});
}

std::string UUtilityClass::createCPManualURL(std::string_view deviceID, std::string_view type,
    std::string_view language, std::string_view fileName)
{
    return concatenateStrings({BooklampSettings::shared()->cpManualBase(), "/man_cp_pubs/",
        pathValue(modelValue(deviceID)), "/", pathValue(lowercasedValue(type)), "/",
        pathValue(lowercasedValue(language)), "/", pathValue(lowercasedValue(fileName))});
}

std::string UUtilityClass::createWayfinderURL(std::string_view marketName, std::string_view language)
{
    return concatenateStrings({BooklampSettings::shared()->supportRedirectBase(), "/man_pubs/redirect3.php?",
        "LG2=", queryValue(language), "&OSC=MI", "&MKN=", queryValue(marketName), "&PINF=support"});
}

std::string UUtilityClass::createWayfinderURLWithDeviceID(std::string_view deviceID, std::string_view language)
{
    return concatenateStrings({BooklampSettings::shared()->supportRedirectBase(), "/man_pubs/redirect3.php?",
        "LG2=", queryValue(language), "&OSC=MI", "&DeviceID=", queryValue(deviceID), "&PINF=support"});
}

std::string UUtilityClass::createHTMLManualURL(std::string_view deviceID, std::string_view language)
{
    return concatenateStrings({BooklampSettings::shared()->supportRedirectBase(), "/man_pubs/redirect5.php?",
        "model=", queryValue(modelValue(deviceID)), "&type=useg", "&lang=", queryValue(lowercased(language)),
        "&filename=index.htm",
        "&EXE=QUBVORT"});
}

std::string UUtilityClass::createHTMLManualWithSearchURL(std::string_view deviceID, std::string_view language)
{
    return concatenateStrings({BooklampSettings::shared()->supportRedirectBase(), "/man_pubs/redirect5.php?",
        "model=", queryValue(modelValue(deviceID)), "&type=useg", "&lang=", queryValue(lowercased(language)),
        "&filename=result.htm",
        "&EXE=QUBVORT", "&W="});
}

std::string UUtilityClass::escapeSearchWord(std::string_view word)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : word) {
        bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            escaped += static_cast<char>(c);
        } else if (c == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

platform::Value UUtilityClass::getManualButtonInfoArray()
{
    auto model = CModelInfoManager::sharedManager();
    platform::Value list = model->mModelInfo().get(model->mCurrentDriverName()).get("ManualButtonInfoArray");
    return list.isArray() ? list : platform::Value::array().freeze();
}

std::optional<platform::URL> UUtilityClass::openableURLForLaunchPath(std::string_view launchPath)
{
    if (launchPath.starts_with("/")) {
        std::filesystem::path path(launchPath);
        if (!liesInside(path, BooklampSettings::shared()->manualRoot()))
            return std::nullopt;
        return platform::URL::fileURL(path);
    }
    auto url = platform::URL::parse(launchPath);
    if (!url || !url->host())
        return std::nullopt;
    std::string scheme = lowercased(url->scheme());
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    return url;
}

bool UUtilityClass::openLaunchPath(std::string_view launchPath)
{
    auto url = openableURLForLaunchPath(launchPath);
    // The desktop may take the address and then find no program for it: the person is told so too.
    return url && platform::Opener::shared()->open(*url, [] { showNoManualAlert(); });
}

bool UUtilityClass::OpenManual(std::int64_t index, std::optional<std::string> appletCountKey)
{
    platform::Value list = getManualButtonInfoArray();
    if (index < 0 || static_cast<std::uint64_t>(index) >= list.size())
        return false;
    platform::Value launchPath = list.at(static_cast<std::size_t>(index)).get("ManualLaunchPath");
    if (!launchPath.isString())
        return false;
    if (!openLaunchPath(launchPath.asString())) {
        showNoManualAlert();
        return false;
    }
    if (appletCountKey) {
        auto log = CAppletLogManager::sharedManager();
        log->countupLogKey(*appletCountKey);
        log->writeLogInformation();
    }
    return true;
}

void UUtilityClass::OpenHTMLManual()
{
    auto word = CModelInfoManager::sharedManager()->mCurrentSearchWord();
    platform::Value list = getManualButtonInfoArray();
    std::optional<std::int64_t> htmlIndex;
    std::string searchBase;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list.at(i).get("ManualButtonType").toString() == "useghtml") {
            htmlIndex = static_cast<std::int64_t>(i);
            searchBase = list.at(i).get("ManualLaunchPath2").toString();
            break;
        }
    }
    if (word && !word->empty() && htmlIndex) {
        if (openLaunchPath(searchBase + escapeSearchWord(*word))) {
            auto log = CAppletLogManager::sharedManager();
            log->countupLogKey("HtmgCount");
            log->writeLogInformation();
            return;
        }
        showNoManualAlert();
    }
    if (htmlIndex)
        OpenManual(*htmlIndex, "HtmgCount");
}

void UUtilityClass::showNoManualAlert()
{
    auto message = getLocalizeString("STR14");
    BooklampSettings::shared()->presentAlert(
        message && !message->empty() ? *message : std::string(noManualMessage), 2);
}

std::string UUtilityClass::osVersionForString()
{
    std::string version;
    if (auto path = platform::SystemRoot::tryResolve(versionFile)) {
        if (auto info = platform::PropertyList::readFile(*path))
            version = info->get("ProductVersion").toString();
    }
    if (version.empty()) {
        version = platform::compatibilityOSVersion();
    }
    auto components = std::count(version.begin(), version.end(), '.') + 1;
    if (components == 1)
        version += ".0.0";
    else if (components == 2)
        version += ".0";
    return version;
}

std::vector<std::string> UUtilityClass::osVersionForArray()
{
    return NSStringExtension::componentsSeparatedByString(osVersionForString(), ".");
}

std::int32_t UUtilityClass::osMajorVersion()
{
    return cachedComponent(majorVer, 0);
}

std::int32_t UUtilityClass::osMinorVersion()
{
    return cachedComponent(minorVer, 1);
}

std::int32_t UUtilityClass::osBugFixVersion()
{
    return cachedComponent(bugFixVer, 2);
}

void UUtilityClass::resetVersionCaches()
{
    majorVer = -1;
    minorVer = -1;
    bugFixVer = -1;
}

double UUtilityClass::getBestFontSize(std::string_view text, double startSize, double maximumWidth)
{
    auto settings = BooklampSettings::shared();
    double size = startSize;
    double width = settings->measureText(text, size);
    while (width > maximumWidth) {
        size -= 1;
        if (size < 0)
            break;
        width = settings->measureText(text, size);
    }
    return size;
}

platform::graphics::AffineTransform UUtilityClass::getMirrorAffineTransForm(double width)
{
    platform::graphics::AffineTransform transform;
    transform.a = -1;
    transform.tx = static_cast<float>(width);
    return transform;
}

std::vector<std::string> UUtilityClass::getReverseArray(std::vector<std::string> array)
{
    std::sort(array.begin(), array.end(), std::greater<>());
    return array;
}

std::vector<std::string> UUtilityClass::getReverseMutableArray(std::vector<std::string> array)
{
    return getReverseArray(std::move(array));
}

std::string UUtilityClass::concatenateStrings(std::initializer_list<std::string_view> strings)
{
    std::string result;
    for (auto part : strings)
        result += part;
    return result;
}

std::optional<std::string> UUtilityClass::getLocalizeString(std::string_view key)
{
    const auto& strings = CLocalizeStringManager::sharedManager()->mLocalizableStrings();
    auto found = strings.find(key);
    if (found == strings.end())
        return std::nullopt;
    return found->second;
}

std::string UUtilityClass::displayNameOfDriverName(std::string_view driverName)
{
    return NSStringExtension::replacingAll(driverName, "__", "/");
}

std::string UUtilityClass::driverNameOfDisplayName(std::string_view displayName)
{
    return NSStringExtension::replacingAll(displayName, "/", "__");
}
