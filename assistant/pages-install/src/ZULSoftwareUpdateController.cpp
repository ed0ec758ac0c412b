#include <pagesinstall/ZULSoftwareUpdateController.h>

#include <pagesinstall/ZULSoftwareInstallSteps.h>

#include <install/ZULDiskImageController.h>

#include <tessel/QBFileManager.h>
#include <tessel/QBLog.h>

#include <platform/core/Dispatch.h>
#include <platform/core/SystemRoot.h>
#include <platform/system/PrivateFolder.h>

namespace fs = std::filesystem;

void ZULSoftwareUpdateController::executeUpdate(const std::function<void(int code)>& completion)
{
    if (m_delegate)
        m_delegate->willDownloadSoftware(*m_model);
    auto info = m_model->softwareInfo();
    auto name = info ? info->applicationNameWithoutExtension().value_or(m_model->softwareName()) : m_model->softwareName();
    auto folder = platform::SystemRoot::resolve(std::string(downloadRoot) + "/" + name);
    // The folder is the user's alone: what lands there is installed as root.
    if (auto made = platform::PrivateFolder::makeFolders(folder); !made) {
        QBLog::sharedObject()->writeLog("download error:%@", made.error().describe());
        completion(DownloadFailed);
        return;
    }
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
    const std::string& path, const std::string& extension, const std::function<std::string(const std::string& item)>& run)
{
    if (fs::path(path).extension() != ".dmg")
        return false;
    std::string failure;
    return ZULSoftwareInstallSteps::withMountedDiskImage(path, extension, true, run, failure);
}

void ZULSoftwareUpdateController::installSoftwareAtPath(const std::string& path, const std::function<void(int code)>& completion)
{
    if (m_delegate)
        m_delegate->willInstallSoftware(*m_model);
    auto delegate = std::static_pointer_cast<ZULAuthorizationManagerDelegate>(shared_from_this());
    bool mounted = mountAndRun(path, ".pkg", [&](const std::string& package) { return ZULSoftwareInstallSteps::installPackage(package, delegate); });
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
        return ZULSoftwareInstallSteps::copyItem(application, destination, "copied");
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
