// The usage counters of the current printer and its data file.
#include <booklamp/CAppletDataManager.h>

#include <booklamp/AppletBase64Utility.h>
#include <booklamp/BooklampSettings.h>
#include <booklamp/CModelInfoManager.h>
#include <booklamp/NSFileManagerExtension.h>
#include <booklamp/NSStringExtension.h>

#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view logKeys[] = {"OpegExist", "UsegExist", "NetgExist", "AdmgExist", "OpegCount",
    "UsegCount", "NetgCount", "AdmgCount", "DesktopLaunchCount", "StartMenuLaunchCount", "OtherLaunchCount",
    "NavgExist", "NavgCount", "STMLaunchCount", "CP_OnlineExist", "CP_OpegExist", "CP_GinfoExist",
    "CP_OnlineCount", "CP_OpegCount", "CP_GinfoCount", "CP_UsegExist", "CP_NetgExist", "CP_UsegCount",
    "CP_NetgCount"};

constexpr std::size_t maxDeviceComponent = 200;

} // namespace

bool CAppletDataManager::isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

CAppletDataManager::CAppletDataManager()
{
    loadAppletData();
}

std::optional<std::string> CAppletDataManager::pathComponentOfDeviceID(std::string_view deviceID)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string component;
    for (std::size_t i = 0; i < deviceID.size(); ++i) {
        auto c = static_cast<unsigned char>(deviceID[i]);
        bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '
            || c == '-' || c == '_' || c == '+' || (c == '.' && i > 0);
        if (kept) {
            component += static_cast<char>(c);
        } else {
            component += '%';
            component += hex[c >> 4];
            component += hex[c & 15];
        }
    }
    if (component.empty() || component.size() > maxDeviceComponent)
        return std::nullopt;
    return component;
}

bool CAppletDataManager::isPrivateFolder(const std::string& folder)
{
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info {};
    bool usable = fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
        && ((info.st_mode & 077) == 0 || fchmod(descriptor, 0700) == 0);
    close(descriptor);
    return usable;
}

std::optional<std::string> CAppletDataManager::ALDM_LogPath() const
{
    auto settings = BooklampSettings::shared();
    const std::string& identifier = settings->bundleIdentifier();
    const auto& deviceID = CModelInfoManager::sharedManager()->mCurrentDeviceID();
    if (!isPlainName(identifier) || !deviceID || deviceID->empty())
        return std::nullopt;
    auto device = pathComponentOfDeviceID(
        NSStringExtension::replacingAll(NSStringExtension::lowercasedASCII(*deviceID), " ", "_"));
    if (!device)
        return std::nullopt;
    return (settings->dataFolderRoot() / identifier / (identifier + "." + *device + ".plist")).string();
}

platform::Value CAppletDataManager::ALDM_TMPFileAttributes()
{
    // Only the user's own: the folder sits in a place every account can write to.
    return platform::Value::dictionary({{std::string(NSFileManagerExtension::attributesKey),
        platform::Value::dictionary({{std::string(NSFileManagerExtension::posixPermissionsKey), 0700}})}});
}

void CAppletDataManager::loadAppletData()
{
    std::lock_guard guard(m_mutex);
    platform::Value loaded;
    if (auto path = ALDM_LogPath())
        loaded = AppletBase64Utility::decodeDictionaryFromFilePath(*path);
    m_appletDataInfo = loaded.isDictionary() ? loaded.deepCopy() : platform::Value::dictionary();
}

void CAppletDataManager::setObject(const platform::Value& value, std::string_view key)
{
    std::lock_guard guard(m_mutex);
    if (!value.isNull() && !key.empty())
        m_appletDataInfo.set(key, value);
}

void CAppletDataManager::setNumberForKey(std::string_view key, const platform::Value& number)
{
    setObject(number, key);
}

void CAppletDataManager::countupForKey(std::string_view key)
{
    std::lock_guard guard(m_mutex);
    if (key.empty())
        return;
    m_appletDataInfo.set(key, ALDM_CountupNumber(m_appletDataInfo.get(key), 1));
}

std::uint32_t CAppletDataManager::ALDM_CountupNumber(const platform::Value& value, std::uint32_t count)
{
    if (value.isNull())
        return count;
    auto current = static_cast<std::uint32_t>(value.toInteger(0));
    if (count < 4294967295u - current)
        return current + count;
    return 4294967295u;
}

std::span<const std::string_view> CAppletDataManager::ALDM_AppletLogKeyList()
{
    return logKeys;
}

std::string CAppletDataManager::ALDM_StringValueFromNumber(const platform::Value& number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<std::int32_t>(static_cast<std::uint32_t>(number.toInteger(0))));
    return text;
}

std::string CAppletDataManager::ALDM_LogDataFromDictionary(const platform::Value& dictionary)
{
    std::string text;
    for (auto key : logKeys) {
        if (!text.empty())
            text += ',';
        platform::Value value = dictionary.get(key);
        if (value.isString())
            text += value.asString();
        else if (value.isNumber() || value.isBoolean())
            text += ALDM_StringValueFromNumber(value);
        else
            text += '0';
    }
    return text;
}

std::string CAppletDataManager::ALDM_AppletLogDataString()
{
    std::lock_guard guard(m_mutex);
    return ALDM_LogDataFromDictionary(m_appletDataInfo);
}

platform::Value CAppletDataManager::createAppletData()
{
    std::lock_guard guard(m_mutex);
    std::string logData = ALDM_AppletLogDataString();
    platform::Value launchCount = m_appletDataInfo.get("OtherLaunchCount");
    if (logData.empty() || launchCount.isNull())
        return platform::Value::dictionary();
    return platform::Value::dictionary(
        {{"LogData", logData}, {"Version", std::string(summaryVersion)}, {"LaunchCount", launchCount}});
}

bool CAppletDataManager::writeAppletData()
{
    std::lock_guard guard(m_mutex);
    auto path = ALDM_LogPath();
    if (!path)
        return false;
    std::string folder = std::filesystem::path(*path).parent_path().string();
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0
        && !NSFileManagerExtension::createDirectoryAtPath(folder, ALDM_TMPFileAttributes(), nullptr))
        return false;
    if (!isPrivateFolder(folder))
        return false;
    if (!AppletBase64Utility::encodeDictionary(m_appletDataInfo, *path))
        return false;
    chmod(path->c_str(), 0600);
    return true;
}

platform::Value CAppletDataManager::appletDataInfo()
{
    std::lock_guard guard(m_mutex);
    return m_appletDataInfo.deepCopy();
}
