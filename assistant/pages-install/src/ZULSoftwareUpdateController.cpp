#include <pagesinstall/ZULSoftwareUpdateController.h>

#include <pagesinstall/ZULSoftwareInstallSteps.h>

#include <install/ZULDiskImageController.h>

#include <tessel/QBFileManager.h>
#include <tessel/QBLog.h>

#include <platform/core/Dispatch.h>
#include <platform/core/SystemRoot.h>

namespace fs = std::filesystem;

void ZULSoftwareUpdateController::executeUpdate(const std::function<void(int code)>& completion)
{
    if (m_delegate)
        m_delegate->willDownloadSoftware(*m_model);
    auto info = m_model->softwareInfo();
    auto name = info ? info->applicationNameWithoutExtension().value_or(m_model->softwareName()) : m_model->softwareName();
    auto folder = platform::SystemRoot::resolve(std::string(downloadRoot) + "/" + name);
    std::error_code error;
    fs::create_directories(folder, error);
    std::string downloaded;
    auto url = m_model->updateModel() ? m_model->updateModel()->downloadURL() : std::nullopt;
    if (url) {
        platform::DispatchSemaphore done(0);
        auto download = std::make_shared<QBURLDownload>(*url, folder);
        download->setDelegate(std::static_pointer_cast<QBURLDownloadDelegate>(shared_from_this()));
        download->downloadWithCompletionHandler(
            [&](const std::string& path) {
                QBLog::sharedObject()->writeLog("download success:%@", path);
                downloaded = path;
                done.signal();
            },
            [&](const platform::Error& failure) {
                QBLog::sharedObject()->writeLog("download error:%@", failure.describe());
                done.signal();
            });
        done.wait();
    }
    if (downloaded.empty()) {
        completion(DownloadFailed);
        return;
    }
    switch (info ? info->silentInstall() : 0) {
    case 1:
        installSoftwareAtPath(downloaded, completion);
        return;
    case 2:
        copySoftwareAtPath(downloaded, completion);
        return;
    default:
        QBLog::sharedObject()->writeLog("%@ has no install kind", downloaded);
        completion(NotMounted);
    }
}

bool ZULSoftwareUpdateController::mountAndRun(
    const std::string& path, const std::string& extension, const std::function<void(const std::string& item)>& run)
{
    if (fs::path(path).extension() != ".dmg")
        return false;
    auto log = QBLog::sharedObject();
    ZULDiskImageController image(path);
    std::string volume;
    platform::DispatchSemaphore mounted(0);
    image.mount(
        [&](const std::string& at) {
            volume = at;
            mounted.signal();
        },
        [&] { mounted.signal(); });
    mounted.wait();
    if (volume.empty())
        return false;
    log->writeLog("%@ is mounted on %@", path, volume);
    std::string item;
    QBFileManager::enumerateContentsOfDirectoryAtPath(volume, [&](const fs::path& entry, bool& stop) {
        if (entry.extension() == extension) {
            item = entry.string();
            stop = true;
        }
    });
    if (!item.empty())
        run(item);
    platform::DispatchSemaphore unmounted(0);
    image.unmount([&](std::optional<platform::Error> failure) {
        log->writeLog(failure ? "%@ is not unmounted" : "%@ is unmounted correctly", volume);
        unmounted.signal();
    });
    unmounted.wait();
    std::error_code error;
    if (!fs::remove(path, error))
        log->writeLog("%@ is not removed", path);
    return true;
}

void ZULSoftwareUpdateController::installSoftwareAtPath(const std::string& path, const std::function<void(int code)>& completion)
{
    if (m_delegate)
        m_delegate->willInstallSoftware(*m_model);
    auto delegate = std::static_pointer_cast<ZULAuthorizationManagerDelegate>(shared_from_this());
    bool mounted = mountAndRun(path, ".pkg", [&](const std::string& package) { ZULSoftwareInstallSteps::installPackage(package, delegate); });
    completion(mounted ? Updated : NotMounted);
}

void ZULSoftwareUpdateController::copySoftwareAtPath(const std::string& path, const std::function<void(int code)>& completion)
{
    if (m_delegate) {
        m_delegate->willInstallSoftware(*m_model);
        m_delegate->willCopyDataOfLength(m_model->size());
    }
    auto info = m_model->softwareInfo();
    auto destination = info ? info->installFolderPath().value_or("") : std::string();
    bool mounted = mountAndRun(path, ".app", [&](const std::string& application) {
        auto manager = ZULPrivilegedAuthorizationManager::sharedPrivilegedManager();
        if (!manager) {
            QBLog::sharedObject()->writeLog("%@ is not copied by error:%@", application, "no privileged operations");
            return;
        }
        platform::DispatchSemaphore copied(0);
        manager->copyItemAtPath(application, destination, [&](std::optional<platform::Error> failure) {
            if (failure)
                QBLog::sharedObject()->writeLog("%@ is not copied by error:%@", application, failure->describe());
            else
                QBLog::sharedObject()->writeLog("%@ is copied correctly", application);
            copied.signal();
        });
        copied.wait();
    });
    completion(mounted ? Updated : NotMounted);
}

void ZULSoftwareUpdateController::didReceiveDataOfLength(std::size_t length)
{
    if (m_delegate)
        m_delegate->didReceiveDataOfLength(length);
}

void ZULSoftwareUpdateController::didReceiveProgress(double percent)
{
    auto bytes = static_cast<double>(m_model->size()) * (percent - m_previousInstallProgress) / 100;
    if (m_delegate && bytes > 0)
        m_delegate->didReceiveDataOfLength(static_cast<std::uint64_t>(bytes));
    m_previousInstallProgress = percent;
}
