// The steps both install pages take for one file: a manual archive unzipped and its folders copied as
// root into the manual folder, a disk image mounted and its first package installed as root, a package
// installed as root. Each step blocks its (background) caller until it has ended; failures are logged
// and the caller goes on.
#pragma once

#include <install/ZULPrivilegedAuthorizationManager.h>

#include <filesystem>
#include <memory>
#include <string>

class ZULSoftwareInstallSteps {
public:
    static constexpr const char* manualFolder = "/Applications/Norvo Software/Booklamp";

    // Unzips into `unzipFolder`; the archive goes afterwards when `removeArchive`.
    static void installManualArchive(const std::filesystem::path& archive, const std::filesystem::path& unzipFolder, bool removeArchive);
    // Progress of the package install goes to `delegate`.
    static void installDiskImage(const std::filesystem::path& image, bool removeImage,
        const std::weak_ptr<ZULAuthorizationManagerDelegate>& delegate);
    static void installPackage(const std::string& package, const std::weak_ptr<ZULAuthorizationManagerDelegate>& delegate);
};
