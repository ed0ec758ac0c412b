// The steps the install pages and the updater take for one file: a manual archive unzipped into a
// private folder and its folders copied as root into the manual folder, a disk image mounted and its
// first item of a kind handed to a step (a package installed as root, an application copied), a package
// installed as root. Each step blocks its (background) caller until it has ended and answers what
// failed ("" when all went well); failures are logged and the caller goes on. cancel() ends the step
// that waits now, on any thread.
#pragma once

#include <install/ZULPrivilegedAuthorizationManager.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZULSoftwareInstallSteps {
public:
    static constexpr const char* manualFolder = "/Applications/Norvo Software/Booklamp";

    // The archive goes afterwards when `removeArchive`.
    static std::string installManualArchive(const std::filesystem::path& archive, bool removeArchive);
    // Progress of the package install goes to `delegate`.
    static std::string installDiskImage(const std::filesystem::path& image, bool removeImage,
        const std::weak_ptr<ZULAuthorizationManagerDelegate>& delegate);
    static std::string installPackage(const std::string& package, const std::weak_ptr<ZULAuthorizationManagerDelegate>& delegate);
    // Logs "%@ is <verb> correctly" or "%@ is not <verb> by error:%@".
    static std::string copyItem(const std::string& item, const std::string& destination, const char* verb = "installed");
    // Mounts `image`, runs `step` with its first item whose extension is `extension` (when there is one),
    // unmounts it and removes the image when `removeImage`. False when it could not be mounted; what the
    // step answered goes to `failure`.
    static bool withMountedDiskImage(const std::filesystem::path& image, std::string_view extension, bool removeImage,
        const std::function<std::string(const std::string& item)>& step, std::string& failure);

    static void cancel();

    // What the install pages show once their loop has ended with failures: "TXT_Failed_IN" of
    // "InstallEssential" with one line per failure in place of its "%s".
    static std::string failureMessage(const std::vector<std::string>& failures);
};
