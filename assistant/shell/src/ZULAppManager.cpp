#include <torvane/ZULAppManager.h>

#include <torvane/ZULCDResourceManager.h>

#include <netsetup/interface/WispelConnection.h>

#include <tessel/QBBundleInfo.h>

#include <platform/core/Bundle.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/ui/Application.h>

#include <platform/core/File.h>

#include <tessel/QBLog.h>

#include <cerrno>
#include <atomic>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

std::shared_ptr<ZULAppManager> ZULAppManager::sharedManager()
{
    static std::once_flag once;
    static std::shared_ptr<ZULAppManager> shared;
    std::call_once(once, [] {
        shared = std::make_shared<ZULAppManager>();
        // In the external-caller mode the resource tree lies inside the application bundle.
        ZULCDResourceManager::setHalvernModeProvider([] { return ZULAppManager::sharedManager()->isHalvernMode(); });
    });
    return shared;
}

std::filesystem::path ZULAppManager::requestFilePath() const
{
    return platform::SystemRoot::resolve(norvoTempEIPlistPath());
}

std::string ZULAppManager::norvoTempEIFolderPath()
{
    return "/private/tmp/norvo-" + std::to_string(::geteuid());
}

namespace {
// The mode is asked often; a refused request is logged once per reason.
void logOnce(std::atomic<bool>& logged, const char* line)
{
    if (logged.exchange(true))
        return;
    QBLog::sharedObject()->writeLog(line);
}

bool isPrivateFolder(const std::filesystem::path& folder)
{
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}
}

bool ZULAppManager::createNorvoTempEIFolder()
{
    auto folder = platform::SystemRoot::resolve(norvoTempEIFolderPath());
    std::error_code error;
    std::filesystem::create_directories(folder.parent_path(), error);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(folder);
}

std::optional<std::filesystem::path> ZULAppManager::trustedRequestFile() const
{
    auto file = requestFilePath();
    struct stat info;
    if (::lstat(file.c_str(), &info) != 0)
        return std::nullopt;
    static std::atomic<bool> folderLogged = false;
    static std::atomic<bool> fileLogged = false;
    if (!isPrivateFolder(file.parent_path())) {
        logOnce(folderLogged, "E:request folder is not private to the user; request ignored");
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        logOnce(fileLogged, "E:request file is not the user's own regular file; request ignored");
        return std::nullopt;
    }
    return file;
}

bool ZULAppManager::isHalvernMode() const
{
    return trustedRequestFile().has_value();
}

std::optional<platform::Value> ZULAppManager::dictionaryOfHalvern() const
{
    auto file = trustedRequestFile();
    if (!file)
        return std::nullopt;
    auto bytes = platform::File::read(*file, maximumRequestSize);
    if (!bytes)
        return std::nullopt;
    auto value = platform::PropertyList::read(*bytes);
    if (!value || !value->isDictionary())
        return std::nullopt;
    return *value;
}

unsigned ZULAppManager::firstSequenceOfHalvernMode() const
{
    auto request = dictionaryOfHalvern();
    if (!request || !request->contains("ConnectionType"))
        return 3;
    switch (request->get("ConnectionType").toInteger(-1)) {
    case WispelConnection::USB:
        return 40;
    case WispelConnection::WirelessLAN:
    case WispelConnection::NetworkSetupWithSearch:
        return 39;
    case WispelConnection::WiredLAN:
        return 38;
    case WispelConnection::Cableless:
        return 37;
    default:
        return 71;
    }
}

std::int64_t ZULAppManager::foldedReturnCode(std::int64_t result)
{
    switch (result) {
    case -3000:
    case 0:
        return 0;
    case -1:
    case -3:
    case -4:
    case -98:
    case -99:
        return result;
    default:
        return -1;
    }
}

bool ZULAppManager::writeReturnCodeToHalvernFile(std::int64_t result) const
{
    // Only an existing request is answered: writing a new file would switch the next run into the
    // external-caller mode.
    auto request = dictionaryOfHalvern();
    if (!request)
        return false;
    platform::Value dictionary = request->deepCopy();
    dictionary.set("ReturnCode", std::to_string(foldedReturnCode(result)));
    // Through a temporary file in the private folder and a rename: the caller never reads half a file.
    return static_cast<bool>(platform::PropertyList::writeFile(dictionary, requestFilePath()));
}

std::optional<std::string> ZULAppManager::cablelessHelpPath() const
{
    auto request = dictionaryOfHalvern();
    if (!request || !request->get("CablelessHelpPath").isString())
        return std::nullopt;
    return request->get("CablelessHelpPath").asString();
}

std::string ZULAppManager::applicationName() const
{
    auto bundle = platform::Bundle::main();
    return QBBundleInfo::bundleName(bundle.get());
}

std::string ZULAppManager::applicationVersion() const
{
    auto bundle = platform::Bundle::main();
    return QBBundleInfo::shortBundleVersion(bundle.get());
}

std::shared_ptr<platform::ui::Button> ZULAppManager::windowCloseButton() const
{
    return m_window ? m_window->closeButton() : nullptr;
}

void ZULAppManager::setWindowVisible(bool visible) const
{
    if (!m_window)
        return;
    if (visible) {
        m_window->makeKeyAndOrderFront();
        platform::ui::Application::shared().activate(true);
    } else {
        m_window->orderOut();
    }
}
