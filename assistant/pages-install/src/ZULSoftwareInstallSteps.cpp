#include <pagesinstall/ZULSoftwareInstallSteps.h>

#include <install/ZULDiskImageController.h>
#include <install/ZULTaskController.h>

#include <tessel/QBFileManager.h>
#include <tessel/QBLog.h>

#include <platform/core/Dispatch.h>

namespace fs = std::filesystem;

namespace {
std::string firstItemWithExtension(const fs::path& folder, std::string_view extension)
{
    std::string found;
    QBFileManager::enumerateContentsOfDirectoryAtPath(folder, [&](const fs::path& entry, bool& stop) {
        if (entry.extension() == extension) {
            found = entry.string();
            stop = true;
        }
    });
    return found;
}

// Runs `start` and waits until it called the `done` it was given.
void blocking(const std::function<void(std::function<void()> done)>& start)
{
    platform::DispatchSemaphore finished(0);
    start([&finished] { finished.signal(); });
    finished.wait();
}

void logInstalled(const std::string& item, const std::optional<platform::Error>& failure)
{
    if (failure)
        QBLog::sharedObject()->writeLog("%@ is not installed by error:%@", item, failure->describe());
    else
        QBLog::sharedObject()->writeLog("%@ is installed correctly", item);
}
}

void ZULSoftwareInstallSteps::installManualArchive(const fs::path& archive, const fs::path& unzipFolder, bool removeArchive)
{
    auto log = QBLog::sharedObject();
    ZULTaskController::unzipFileWithPath(
        archive.string(), unzipFolder.string(), [] {},
        [&](const platform::Error& failure) { log->writeLog("%@ is not unzipped:%@", archive.string(), failure.describe()); });
    auto unzipped = unzipFolder / archive.stem();
    auto manager = ZULPrivilegedAuthorizationManager::sharedPrivilegedManager();
    std::error_code error;
    QBFileManager::enumerateContentsOfDirectoryAtPath(unzipped, [&](const fs::path& item, bool&) {
        if (!fs::is_directory(item, error))
            return;
        if (!manager) {
            logInstalled(item.string(), platform::Error("ZULSoftwareInstallSteps", 1, "no privileged operations"));
            return;
        }
        blocking([&](std::function<void()> done) {
            manager->copyItemAtPath(item.string(), manualFolder, [&, done](std::optional<platform::Error> failure) {
                logInstalled(item.string(), failure);
                done();
            });
        });
    });
    fs::remove_all(unzipped, error);
    if (removeArchive)
        fs::remove(archive, error);
}

void ZULSoftwareInstallSteps::installDiskImage(
    const fs::path& file, bool removeImage, const std::weak_ptr<ZULAuthorizationManagerDelegate>& delegate)
{
    auto log = QBLog::sharedObject();
    ZULDiskImageController image(file.string());
    std::string volume;
    blocking([&](std::function<void()> done) {
        image.mount(
            [&, done](const std::string& mounted) {
                volume = mounted;
                done();
            },
            [done] { done(); });
    });
    if (volume.empty()) {
        log->writeLog("%@ is not mounted", file.string());
        return;
    }
    log->writeLog("%@ is mounted on %@", file.string(), volume);
    auto package = firstItemWithExtension(volume, ".pkg");
    if (!package.empty())
        installPackage(package, delegate);
    blocking([&](std::function<void()> done) {
        image.unmount([&, done](std::optional<platform::Error> failure) {
            log->writeLog(failure ? "%@ is not unmounted" : "%@ is unmounted correctly", volume);
            done();
        });
    });
    std::error_code error;
    if (removeImage && !fs::remove(file, error))
        log->writeLog("%@ is not removed", file.string());
}

void ZULSoftwareInstallSteps::installPackage(const std::string& package, const std::weak_ptr<ZULAuthorizationManagerDelegate>& delegate)
{
    auto manager = ZULPrivilegedAuthorizationManager::sharedPrivilegedManager();
    if (!manager) {
        logInstalled(package, platform::Error("ZULSoftwareInstallSteps", 1, "no privileged operations"));
        return;
    }
    manager->setDelegate(delegate);
    blocking([&](std::function<void()> done) {
        manager->installPackageAtPath(package, [&, done](std::optional<platform::Error> failure) {
            logInstalled(package, failure);
            done();
        });
    });
}
