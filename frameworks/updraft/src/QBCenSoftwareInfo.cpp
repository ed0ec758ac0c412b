#include <updraft/QBCenSoftwareInfo.h>

#include <updraft/QBCenResources.h>

#include <hostprobe/QBSystemPreferenceManager.h>
#include <qburlconnection/QBURLConnectionCore.h>
#include <tessel/QBString.h>

#include <platform/core/Bundle.h>
#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <algorithm>
#include <filesystem>

using platform::Value;

QBCenSoftwareInfo::QBCenSoftwareInfo(const platform::URL& url)
    : m_dictionary(loadDictionary(url))
{
}

QBCenSoftwareInfo::QBCenSoftwareInfo(Value dictionary)
    : m_dictionary(dictionary.isDictionary() ? dictionary : Value())
{
}

std::shared_ptr<QBCenSoftwareInfo> QBCenSoftwareInfo::fromRecord(const std::shared_ptr<QBCenUpdateModel>& record)
{
    if (!record || !record->downloadURL())
        return nullptr;
    return std::make_shared<QBCenSoftwareInfo>(*record->downloadURL());
}

Value QBCenSoftwareInfo::loadDictionary(const platform::URL& url)
{
    std::string document;
    if (url.isFileURL()) {
        auto path = url.filePath();
        if (!path)
            return {};
        auto contents = platform::File::read(*path, maxDocumentSize);
        if (!contents)
            return {};
        document = std::move(*contents);
    } else {
        auto response = QBURLConnectionCore().synchronousConnectionWithGet(url, Value(), QBURLRequest::ReloadIgnoringLocalCacheData);
        if (!response->succeeded() || response->responseData().size() > maxDocumentSize)
            return {};
        document = response->responseData();
    }
    auto value = platform::PropertyList::read(document);
    if (!value || !value->isDictionary())
        return {};
    return *value;
}

std::optional<std::string> QBCenSoftwareInfo::text(std::string_view key) const
{
    auto value = m_dictionary.get(key);
    if (!value.isString())
        return std::nullopt;
    return value.asString();
}

std::optional<std::int64_t> QBCenSoftwareInfo::numberValueForKey(std::string_view key) const
{
    auto value = m_dictionary.get(key);
    if (value.isInteger())
        return value.asInteger();
    if (value.isReal())
        return static_cast<std::int64_t>(value.asReal());
    if (value.isBoolean())
        return value.asBoolean() ? 1 : 0;
    if (value.isString()) {
        // The integer value of a text: leading blanks, a sign, digits; 0 without digits.
        const std::string& s = value.asString();
        std::size_t i = s.find_first_not_of(" \t");
        if (i == std::string::npos)
            return 0;
        bool negative = s[i] == '-';
        if (s[i] == '-' || s[i] == '+')
            ++i;
        std::int64_t number = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            number = number > (INT64_MAX - 9) / 10 ? INT64_MAX : number * 10 + (s[i] - '0');
        return negative ? -number : number;
    }
    return std::nullopt;
}

std::optional<std::string> QBCenSoftwareInfo::applicationName() const { return text("ApplicationName"); }

std::optional<std::string> QBCenSoftwareInfo::applicationNameWithoutExtension() const
{
    auto name = applicationName();
    if (!name)
        return std::nullopt;
    auto dot = name->rfind('.');
    if (dot == std::string::npos || dot == 0)
        return name;
    return name->substr(0, dot);
}

Value QBCenSoftwareInfo::displayName() const { return m_dictionary.get("DisplayName"); }
std::optional<std::string> QBCenSoftwareInfo::installFolderPath() const { return text("InstallFolderPath"); }

std::optional<std::string> QBCenSoftwareInfo::installFilePath() const
{
    auto folder = installFolderPath();
    auto name = applicationName();
    if (!folder || !name)
        return std::nullopt;
    if (!folder->empty() && folder->back() == '/')
        return *folder + *name;
    return *folder + "/" + *name;
}

unsigned long QBCenSoftwareInfo::silentInstall() const
{
    auto number = numberValueForKey("SilentInstall");
    return number && *number > 0 ? static_cast<unsigned long>(*number) : 0;
}

unsigned long QBCenSoftwareInfo::presetSetting() const
{
    auto number = numberValueForKey("PresetSetting");
    return number && *number > 0 ? static_cast<unsigned long>(*number) : 0;
}

bool QBCenSoftwareInfo::installUpdateOnly() const { return m_dictionary.get("InstallUpdateOnly").toBoolean(false); }
bool QBCenSoftwareInfo::showInstallFolder() const { return m_dictionary.get("ShowInstallFolder").toBoolean(false); }
Value QBCenSoftwareInfo::supportOS() const { return m_dictionary.get("SupportOS"); }

std::optional<std::string> QBCenSoftwareInfo::minimumOS() const
{
    auto value = supportOS().get("MinimumOS");
    return value.isString() ? std::optional<std::string>(value.asString()) : std::nullopt;
}

std::optional<std::string> QBCenSoftwareInfo::maximumOS() const
{
    auto value = supportOS().get("MaximumOS");
    return value.isString() ? std::optional<std::string>(value.asString()) : std::nullopt;
}

Value QBCenSoftwareInfo::downlaodAreaControlInfo() const { return m_dictionary.get("DeviceIDDownloadAreaControll"); }
Value QBCenSoftwareInfo::applicationDescription() const { return m_dictionary.get("ApplicationDescription"); }
Value QBCenSoftwareInfo::installBundles() const { return m_dictionary.get("InstallBundles"); }

std::string QBCenSoftwareInfo::preferredDisplayName() const
{
    auto name = displayName();
    if (name.isString())
        return name.asString();
    if (name.isDictionary()) {
        for (const std::string& language : { QBCenResources::softwareInfoLanguageCode(), std::string("EN") }) {
            auto entry = name.get(language);
            if (entry.isString())
                return entry.asString();
        }
    }
    return applicationNameWithoutExtension().value_or("");
}

std::string QBCenSoftwareInfo::preferredApplicationDescription() const
{
    auto descriptions = applicationDescription();
    if (!descriptions.isDictionary())
        return {};
    std::string language = QBCenResources::softwareInfoLanguageCode();
    std::vector<std::string> order { language };
    if (language == "FR-CA")
        order.push_back("FR");
    else if (language == "PT-BR" || language == "PT-PT")
        order.push_back("PT");
    else if (language == "ES-419")
        order.push_back("ES");
    order.push_back("EN");
    for (const auto& key : order) {
        auto entry = descriptions.get(key);
        if (entry.isString())
            return entry.asString();
    }
    return {};
}

bool QBCenSoftwareInfo::checkSupportOSVersion() const
{
    auto manager = QBSystemPreferenceManager::sharedManager();
    std::string os = manager ? manager->osVersion() : std::string();
    auto minimum = minimumOS();
    auto maximum = maximumOS();
    if (minimum && QBString::compareWithVersionString(*minimum, os, false) > 0)
        return false;
    if (maximum && QBString::compareWithVersionString(*maximum, os, false) < 0)
        return false;
    return true;
}

bool QBCenSoftwareInfo::existsAt(std::string_view systemPath)
{
    auto resolved = platform::SystemRoot::tryResolve(systemPath);
    std::error_code error;
    return resolved && std::filesystem::exists(*resolved, error);
}

std::optional<std::string> QBCenSoftwareInfo::installedShortVersion(std::string_view systemPath)
{
    auto resolved = platform::SystemRoot::tryResolve(systemPath);
    if (!resolved)
        return std::nullopt;
    // Read afresh: an installation may have replaced the bundle since it was last opened.
    for (const auto& info : { *resolved / "Contents" / "Info.plist", *resolved / "Info.plist" }) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(info, error))
            continue;
        auto plist = platform::PropertyList::readFile(info);
        if (!plist || !plist->isDictionary())
            return std::nullopt;
        auto version = plist->get("CFBundleShortVersionString");
        if (!version.isString() || version.asString().empty())
            return std::nullopt;
        return version.asString();
    }
    return std::nullopt;
}

bool QBCenSoftwareInfo::checkSoftwareVersionWithServerVersion(std::string_view serverVersion) const
{
    auto path = installFilePath();
    if (!path || !existsAt(*path))
        return true;
    auto installed = installedShortVersion(*path);
    if (!installed)
        return false;
    return QBString::compareWithVersionString(*installed, serverVersion, true) < 0;
}

bool QBCenSoftwareInfo::checkUpdateOnly() const
{
    if (!installUpdateOnly())
        return true;
    auto path = installFilePath();
    return path && existsAt(*path);
}

bool QBCenSoftwareInfo::checkPresetSetting() const
{
    auto preset = presetSetting();
    if (preset <= 1)
        return true;
    if (preset >= 3)
        return false;
    auto bundles = installBundles();
    if (!bundles.isArray() || bundles.empty())
        return true;
    for (const auto& entry : bundles.asArray()) {
        auto path = entry.get("BundlePath");
        auto version = entry.get("BundleVersion");
        if (!path.isString() || !version.isString() || !existsAt(path.asString()))
            continue;
        auto installed = installedShortVersion(path.asString());
        if (installed && QBString::compareWithVersionString(*installed, version.asString(), true) < 0)
            return true;
    }
    return false;
}

bool QBCenSoftwareInfo::checkDownloadAreaRestriction() const
{
    auto manager = QBSystemPreferenceManager::sharedManager();
    std::optional<std::string> country = manager ? manager->countryCode() : std::nullopt;
    auto common = downlaodAreaControlInfo().get("common");
    auto approve = common.get("ApproveRegionCodeList");
    auto ignore = common.get("IgnoreRegionCodeList");
    auto holds = [](const Value& list, const std::optional<std::string>& code) {
        if (!list.isArray() || !code)
            return false;
        return std::any_of(list.asArray().begin(), list.asArray().end(),
            [&](const Value& item) { return item.isString() && item.asString() == *code; });
    };
    bool allowed = approve.isNull() || holds(approve, country) || holds(approve, std::string("ApproveAll"));
    if (allowed && ignore.isArray() && !ignore.empty() && holds(ignore, country))
        allowed = false;
    return allowed;
}
