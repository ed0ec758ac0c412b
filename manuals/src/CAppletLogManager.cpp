// The usage log of the launcher.
#include <booklamp/CAppletLogManager.h>

#include <booklamp/AppletBase64Utility.h>
#include <booklamp/BLManualType.h>
#include <booklamp/BooklampSettings.h>
#include <booklamp/CModelInfoManager.h>
#include <booklamp/UUtilityClass.h>

#include <platform/core/SharedSlot.h>

#include <filesystem>
#include <mutex>

#include <sys/stat.h>

std::shared_ptr<CAppletLogManager> CAppletLogManager::sharedManager()
{
    return platform::SharedSlot<CAppletLogManager>::current()->get();
}

CAppletLogManager::CAppletLogManager() : m_dataManager(std::make_unique<CAppletDataManager>()) { }

void CAppletLogManager::countupLogKey(std::string_view key)
{
    m_dataManager->loadAppletData();
    m_dataManager->countupForKey(key);
}

void CAppletLogManager::setManualExistKeys()
{
    m_dataManager->loadAppletData();
    platform::Value list = UUtilityClass::getManualButtonInfoArray();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const auto* type = BLManualType::find(list.at(i).get("ManualButtonType").toString()))
            m_dataManager->setNumberForKey(type->existKey, 1);
}

void CAppletLogManager::writeLogInformation()
{
    ALM_WriteAppletLog();
    m_dataManager->writeAppletData();
}

void CAppletLogManager::countupLaunch()
{
    setManualExistKeys();
    writeLogInformation();
    countupLogKey("OtherLaunchCount");
    writeLogInformation();
}

std::optional<std::string> CAppletLogManager::ALM_AppletLogPath(const std::optional<std::string>& deviceID)
{
    auto settings = BooklampSettings::shared();
    const std::string& identifier = settings->bundleIdentifier();
    if (!deviceID || deviceID->empty() || !CAppletDataManager::isPlainName(identifier))
        return std::nullopt;
    auto device = CAppletDataManager::pathComponentOfDeviceID(*deviceID);
    if (!device)
        return std::nullopt;
    return (settings->summaryFolderRoot() / *device / (identifier + ".xml")).string();
}

bool CAppletLogManager::ALM_WriteAppletLog()
{
    platform::Value summary = m_dataManager->createAppletData();
    if (summary.empty())
        return false;
    auto path = ALM_AppletLogPath(CModelInfoManager::sharedManager()->mCurrentDeviceID());
    if (!path)
        return false;
    // The collector's folder is not ours to make; a link in its place is not followed.
    struct stat info {};
    std::string folder = std::filesystem::path(*path).parent_path().string();
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (!AppletBase64Utility::encodeDictionary(summary, *path))
        return false;
    chmod(path->c_str(), 0644);
    return true;
}
