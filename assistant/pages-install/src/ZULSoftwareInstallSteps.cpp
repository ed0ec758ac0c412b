#include <pagesinstall/ZULSoftwareInstallSteps.h>

#include <torvane/ZULBaseViewController.h>

#include <install/ZULDiskImageController.h>
#include <install/ZULTaskController.h>

#include <tessel/QBFileManager.h>
#include <tessel/QBLog.h>

#include <platform/core/Dispatch.h>
#include <platform/core/SystemRoot.h>
#include <platform/system/PrivateFolder.h>

#include <mutex>

namespace fs = std::filesystem;

namespace {

std::mutex currentMutex;
ZULDiskImageController* currentImage = nullptr;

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

std::string logInstalled(const std::string& item, const std::optional<platform::Error>& failure, const char* verb = "installed")
{
    if (!failure) {
        QBLog::sharedObject()->writeLog(std::string("%@ is ") + verb + " correctly", item);
        return {};
    }
    QBLog::sharedObject()->writeLog(std::string("%@ is not ") + verb + " by error:%@", item, failure->describe());
    return fs::path(item).filename().string() + ": " + (failure->message().empty() ? failure->describe() : failure->message());
}

std::shared_ptr<ZULPrivilegedAuthorizationManager> manager()
{
    return ZULPrivilegedAuthorizationManager::sharedPrivilegedManager();
}

const platform::Error noManager("ZULSoftwareInstallSteps", 1, "no privileged operations");

} // namespace

std::string ZULSoftwareInstallSteps::copyItem(const std::string& item, const std::string& destination, const char* verb)
{
    auto privileged = manager();
    if (!privileged)
        return logInstalled(item, noManager, verb);
    std::optional<platform::Error> failure;
    blocking([&](std::function<void()> done) {
        privileged->copyItemAtPath(item, destination, [&, done](std::optional<platform::Error> error) {
            failure = error;
            done();
        });
    });
    return logInstalled(item, failure, verb);
}

std::string ZULSoftwareInstallSteps::installManualArchive(const fs::path& archive, bool removeArchive)
{
    auto log = QBLog::sharedObject();
    // Unzipped where only this user can reach, so that what root copies is what the archive held.
    auto folder = platform::PrivateFolder::create(platform::SystemRoot::temporaryFolder(), "Torvane-manual.");
    if (!folder) {
        log->writeLog("%@ is not unzipped:%@", archive.string(), folder.error().describe());
        return archive.filename().string() + ": " + folder.error().message();
    }
    bool unzipped = true;
    ZULTaskController::unzipFileWithPath(archive.string(), folder->string(), [] { },
        [&](const platform::Error& failure) {
            unzipped = false;
            log->writeLog("%@ is not unzipped:%@", archive.string(), failure.describe());
        });
    std::string failures;
    if (!unzipped)
        failures = archive.filename().string() + ": the archive could not be unzipped";
    std::error_code error;
    QBFileManager::enumerateContentsOfDirectoryAtPath(*folder / archive.stem(), [&](const fs::path& item, bool&) {
        if (!fs::is_directory(fs::symlink_status(item, error)))
            return;
        auto failed = copyItem(item.string(), manualFolder);
        if (!failed.empty())
            failures += (failures.empty() ? "" : "\n") + failed;
    });
    fs::remove_all(*folder, error);
    if (removeArchive)
        fs::remove(archive, error);
    return failures;
}

bool ZULSoftwareInstallSteps::withMountedDiskImage(const fs::path& file, std::string_view extension, bool removeImage,
    const std::function<std::string(const std::string& item)>& step, std::string& failure)
{
    auto log = QBLog::sharedObject();
    ZULDiskImageController image(file.string());
    {
        std::lock_guard lock(currentMutex);
        currentImage = &image;
    }
    std::string volume;
    image.mount([&](const std::string& mounted) { volume = mounted; }, [] { });
    {
        std::lock_guard lock(currentMutex);
        currentImage = nullptr;
    }
    if (volume.empty()) {
        log->writeLog("%@ is not mounted", file.string());
        auto why = image.mountError();
        failure = file.filename().string() + ": " + (why ? why->message() : std::string("the image could not be mounted"));
        return false;
    }
    log->writeLog("%@ is mounted on %@", file.string(), volume);
    auto item = firstItemWithExtension(volume, extension);
    if (!item.empty() && step)
        failure = step(item);
    blocking([&](std::function<void()> done) {
        image.unmount([&, done](std::optional<platform::Error> error) {
            log->writeLog(error ? "%@ is not unmounted" : "%@ is unmounted correctly", volume);
            done();
        });
    });
    std::error_code error;
    if (removeImage && !fs::remove(file, error))
        log->writeLog("%@ is not removed", file.string());
    return true;
}

std::string ZULSoftwareInstallSteps::installDiskImage(
    const fs::path& file, bool removeImage, const std::weak_ptr<ZULAuthorizationManagerDelegate>& delegate)
{
    std::string failure;
    withMountedDiskImage(file, ".pkg", removeImage, [&](const std::string& package) { return installPackage(package, delegate); }, failure);
    return failure;
}

std::string ZULSoftwareInstallSteps::installPackage(const std::string& package, const std::weak_ptr<ZULAuthorizationManagerDelegate>& delegate)
{
    auto privileged = manager();
    if (!privileged)
        return logInstalled(package, noManager);
    privileged->setDelegate(delegate);
    std::optional<platform::Error> failure;
    blocking([&](std::function<void()> done) {
        privileged->installPackageAtPath(package, [&, done](std::optional<platform::Error> error) {
            failure = error;
            done();
        });
    });
    return logInstalled(package, failure);
}

void ZULSoftwareInstallSteps::cancel()
{
    {
        std::lock_guard lock(currentMutex);
        if (currentImage)
            currentImage->cancel();
    }
    if (auto privileged = manager())
        privileged->cancelCommands();
}

std::string ZULSoftwareInstallSteps::failureMessage(const std::vector<std::string>& failures)
{
    std::string lines;
    for (const auto& failure : failures)
        lines += (lines.empty() ? "" : "\n") + failure;
    auto text = ZULBaseViewController::localizedString("TXT_Failed_IN", "InstallEssential");
    if (text.empty())
        text = "Some software could not be installed:\n%s";
    if (auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, lines);
    return text;
}
