// suite-demo-install: installs the sample medium's software and manuals into a sandbox system root
// ($SUITE_SYSTEM_ROOT) through the privileged road, as the install guide page does: each disk image
// mounted by the stand-in disk-image tool, its package installed by the stand-in installer as root
// through Rootrunner with its progress, the manual archive unzipped into a private folder and each of its
// folders copied as root into the manual folder. The scanner driver's package on this medium is damaged,
// so its install fails and is reported as failed with the installer's exit status.
// Usage: suite-demo-install INSTALLER HDIUTIL ROOTRUNNER
#include <pagesinstall/ZULSoftwareInstallSteps.h>

#include <install/ZULPrivilegedAuthorizationManager.h>

#include <sealedarchive/SealedArchive.h>

#include <hostprobe/QBLinuxHostSystem.h>

#include <platform/core/CompatibilityVersion.h>
#include <cstdlib>
#include <tessel/QBLog.h>

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Printer : ZULAuthorizationManagerDelegate {
    void didReceiveProgress(double percent) override { std::printf("    progress %.1f%%\n", percent); }
};

void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A disk image of the medium holding one package of `files`; `damaged` breaks the package's seal.
bool makeImage(const fs::path& image, const std::string& volume, const std::string& package,
    const std::vector<std::pair<std::string, std::string>>& files, bool damaged)
{
    auto work = fs::path(image).concat(".work");
    for (auto& [path, text] : files)
        write(work / "payload" / path, text);
    auto sealedPackage = sealedarchive::write(work / "payload", {});
    if (!sealedPackage)
        return false;
    if (damaged)
        sealedPackage->back() ^= 1;
    write(work / "volume" / package, *sealedPackage);
    auto sealedImage = sealedarchive::write(work / "volume", { { "volume", volume } });
    fs::remove_all(work);
    if (!sealedImage)
        return false;
    write(image, *sealedImage);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || platform::SystemRoot::root() == "/") {
        std::fprintf(stderr, "usage: SUITE_SYSTEM_ROOT=SANDBOX %s INSTALLER HDIUTIL ROOTRUNNER\n", argv[0]);
        return 2;
    }
    platform::RunLoop::setMain(platform::RunLoop::current());
    auto root = platform::SystemRoot::root();
    // The stand-in tools where the system keeps its own.
    fs::create_directories(root / "usr/sbin");
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "bin");
    fs::copy_file(argv[1], root / "usr/sbin/installer", fs::copy_options::overwrite_existing);
    fs::copy_file(argv[2], root / "usr/bin/hdiutil", fs::copy_options::overwrite_existing);
    std::error_code ignored;
    fs::create_symlink("/usr/bin/unzip", root / "usr/bin/unzip", ignored);
    for (const char* tool : { "sh", "mkdir", "cp" })
        fs::create_symlink(fs::path("/bin") / tool, root / "bin" / tool, ignored);

    // The medium's software as its softwareInfo.ini lays it out (DIR_M folders).
    auto medium = root / "Volumes/Sample Medium";
    bool made = makeImage(medium / "Apps/PrinterDriver/PrinterDriver.dmg", "Sample Printer Driver", "Sample Printer Driver.pkg",
                    { { "Library/Printers/Norvo/Sample Inkjet.plugin/Contents/Info.plist", "<plist>Sample Inkjet 100</plist>\n" },
                        { "Library/Printers/PPDs/Contents/Resources/Norvo Sample Inkjet 100.ppd", "*PPD-Adobe: \"4.3\"\n" } },
                    false)
        && makeImage(medium / "Apps/ScannerDriver/ScannerDriver.dmg", "Sample Scanner Driver", "Sample Scanner Driver.pkg",
            { { "Library/Image Capture/Devices/Sample Scan.bundle/Contents/Info.plist", "<plist/>\n" } }, true);
    write(medium / "Manual/EN/Data/Manual/Online Guide/index.html", "<html>guide</html>\n");
    write(medium / "Manual/EN/Data/Manual/Quick Start/index.html", "<html>start</html>\n");
    auto zipped = platform::Task::run("/bin/sh", { "-c", "cd \"$1\" && zip -qr Manual.zip Manual && rm -rf Manual", "sh",
                                                      (medium / "Manual/EN/Data").string() });
    if (!made || !zipped || zipped->exitStatus != 0) {
        std::fprintf(stderr, "suite-demo-install: cannot lay out the sample medium's software\n");
        return 1;
    }
    std::printf("  sample medium's software in %s\n", platform::SystemRoot::systemPathOf(medium)->c_str());

    // The legacy privileged road: Rootrunner runs each command as root (here: this sandbox's root). An
    // older system takes it, set as a person sets it: the environment the version is read from.
    ::setenv(platform::compatibilityOSVersionVariable, "10.10.5", 1);
    QBHostSystem::settingsChanged();
    auto manager = ZULPrivilegedAuthorizationManager::install();
    manager->setRootrunnerPath(fs::path(argv[3]));
    QBLog::sharedObject()->setLogFilePath(root / "install.log");

    auto progress = std::make_shared<Printer>();
    std::vector<std::string> failures;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        struct Entry {
            const char* name;
            fs::path file;
        };
        for (auto& entry : { Entry { "PrinterDriver", medium / "Apps/PrinterDriver/PrinterDriver.dmg" },
                 Entry { "ScannerDriver", medium / "Apps/ScannerDriver/ScannerDriver.dmg" },
                 Entry { "ManualData", medium / "Manual/EN/Data/Manual.zip" } }) {
            std::printf("  installing %s from %s\n", entry.name, entry.file.filename().c_str());
            auto failed = std::string(entry.name) == "ManualData" ? ZULSoftwareInstallSteps::installManualArchive(entry.file, false)
                                                                   : ZULSoftwareInstallSteps::installDiskImage(entry.file, false, progress);
            if (!failed.empty())
                failures.push_back(failed);
            std::printf(failed.empty() ? "  %s: installed\n" : "  %s: FAILED as expected: %s\n", entry.name, failed.c_str());
        }
        done = true;
        platform::RunLoop::main().post([] { });
    });
    platform::RunLoop::main().runUntil([&] { return done.load(); }, std::chrono::minutes(5));
    worker.join();

    std::printf("  installed under the sandbox root:\n");
    std::vector<std::string> installed;
    for (auto& folder : { "Library", "Applications" })
        for (auto it = fs::recursive_directory_iterator(root / folder, ignored); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file())
                installed.push_back(*platform::SystemRoot::systemPathOf(it->path()));
    std::sort(installed.begin(), installed.end());
    for (auto& path : installed)
        std::printf("    %s\n", path.c_str());
    std::printf("  the install log (install.log) says:\n");
    std::ifstream log(root / "install.log");
    for (std::string line; std::getline(log, line);)
        if (line.find(" installed ") != std::string::npos || line.find("is not installed") != std::string::npos)
            std::printf("    %s\n", line.c_str());
    // Exactly the damaged package fails.
    bool expected = failures.size() == 1 && failures[0].find("installer ended with exit status 1") != std::string::npos;
    return expected && installed.size() == 4 ? 0 : 1;
}
