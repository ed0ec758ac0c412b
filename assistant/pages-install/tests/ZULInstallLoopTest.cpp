// The install loop of the guide page end to end on a sandbox system root: the stand-in disk-image tool
// and installer, Rootrunner on the legacy privileged road, the manual archive unzipped and copied, a
// damaged package reported as failed, and a planted link on the way refused.
#include "PagesTestSupport.h"
#include <testing/PrivateBus.h>

#include <pagesinstall/ZULInstallSoftwareGuideViewController.h>

#include <install/ZULPrivilegedAuthorizationManager.h>
#include <install/ZULSoftwareUpdateModels.h>

#include <sealedarchive/SealedArchive.h>

#include <hostprobe/QBLinuxHostSystem.h>

#include <platform/core/CompatibilityVersion.h>
#include <platform/core/TestHook.h>

#include <platform/core/File.h>
#include <platform/system/DistributedNotificationCenter.h>

namespace fs = std::filesystem;

namespace {

const auto* busEnvironment = ::testing::AddGlobalTestEnvironment(new platform::testing::PrivateBusEnvironment);

using Page = ZULInstallSoftwareGuideViewController;

class ZULInstallLoop : public pagestest::PagesUITest {
protected:
    void SetUp() override
    {
        PagesUITest::SetUp();
        fs::create_directories(m_root.path() / "usr/sbin");
        fs::create_directories(m_root.path() / "usr/bin");
        fs::create_directories(m_root.path() / "bin");
        fs::copy_file(INSTALLER_TOOL, m_root.path() / "usr/sbin/installer");
        fs::copy_file(HDIUTIL_TOOL, m_root.path() / "usr/bin/hdiutil");
        fs::create_symlink("/usr/bin/unzip", m_root.path() / "usr/bin/unzip");
        for (const char* tool : { "sh", "mkdir", "cp" })
            fs::create_symlink(fs::path("/bin") / tool, m_root.path() / "bin" / tool);
        m_version.emplace(std::make_shared<platform::CompatibilityOSVersionSetting>("10.10.5"));
        QBHostSystem::settingsChanged();
        m_manager = ZULPrivilegedAuthorizationManager::install();
        m_manager->setRootrunnerPath(fs::path(ROOTRUNNER_PATH));
    }
    void TearDown() override
    {
        ZULAuthorizationManager::setSharedManager(nullptr);
        m_version.reset();
        QBHostSystem::settingsChanged();
        PagesUITest::TearDown();
    }
    // A disk image on the medium holding one package made of `files`; `damaged` breaks the package's seal.
    fs::path image(const std::string& name, const std::map<std::string, std::string>& files, bool damaged = false)
    {
        shelltest::TemporaryFolder payload("payload"), volume("volume");
        for (auto& [path, text] : files)
            shelltest::writeFile(payload.path() / path, text);
        auto package = sealedarchive::write(payload.path(), {});
        EXPECT_TRUE(package);
        std::string bytes = package.value();
        if (damaged)
            bytes.back() ^= 1;
        shelltest::writeFile(volume.path() / (name + ".pkg"), bytes);
        shelltest::writeFile(volume.path() / "ReadMe.txt", "read me");
        auto sealed = sealedarchive::write(volume.path(), { { "volume", name } });
        EXPECT_TRUE(sealed);
        auto path = medium() / "Apps" / name / (name + ".dmg");
        shelltest::writeFile(path, sealed.value());
        return path;
    }
    fs::path manualArchive()
    {
        shelltest::TemporaryFolder folder("manual");
        shelltest::writeFile(folder.path() / "Manual/Guide A/index.html", "a");
        shelltest::writeFile(folder.path() / "Manual/Guide B/index.html", "b");
        shelltest::writeFile(folder.path() / "Manual/loose.txt", "not a folder");
        auto archive = medium() / "Manual/EN/Data/Manual.zip";
        fs::create_directories(archive.parent_path());
        // zip names its members relative to the working folder.
        auto zipped = platform::Task::run("/bin/sh", { "-c", "cd \"$1\" && zip -qr \"$2\" Manual", "sh", folder.path().string(), archive.string() });
        EXPECT_TRUE(zipped && zipped->exitStatus == 0);
        return archive;
    }
    // The medium's software lies in the sandbox, as a mounted medium would under the system root.
    fs::path medium() const { return m_root.path() / "Volumes/Medium"; }
    void add(const std::string& softwareName, const fs::path& file)
    {
        auto entry = std::make_shared<ZULSoftwareUpdateModel>(
            std::make_shared<QBCenUpdateModel>(softwareName, std::nullopt, std::nullopt, 100, std::nullopt), nullptr);
        entry->setSoftwareName(softwareName);
        entry->setIsLocal(true);
        entry->setDownloadPath(file.string());
        m_entries->addSoftwareUpdateModel(entry);
    }
    std::shared_ptr<Page> run()
    {
        caches().downloadModels = m_entries;
        auto shown = loadedPage<Page>();
        shown->setDelegate(m_listener);
        shown->loadViewDidCall();
        EXPECT_TRUE(platform::RunLoop::current().runUntil([&] { return shown->isInstallFinished(); }, std::chrono::hours(1)));
        platform::RunLoop::current().runUntilIdle();
        return shown;
    }
    std::string installed(const std::string& systemPath)
    {
        auto text = platform::File::read(platform::SystemRoot::resolve(systemPath), 1 << 20);
        return text ? text.value() : std::string("<missing>");
    }

    pagestest::SandboxRoot m_root;
    std::shared_ptr<ZULPrivilegedAuthorizationManager> m_manager;
    std::optional<platform::TestHook<platform::CompatibilityOSVersionSetting>::Scoped> m_version;
    std::shared_ptr<ZULSoftwareUpdateModels> m_entries = std::make_shared<ZULSoftwareUpdateModels>();
    std::shared_ptr<pagestest::PageListener> m_listener = std::make_shared<pagestest::PageListener>();
};

TEST_F(ZULInstallLoop, ImagesAndManualsAreInstalledAsRootAndAFailingPackageIsShownAsFailed)
{
    add("PrinterDriver", image("Driver", { { "Library/Printers/Norvo/Sample.plugin/Info.plist", "driver" } }));
    add("ScannerDriver", image("Scanner", { { "Library/Image Capture/Devices/Sample.bundle/Info.plist", "scanner" } }, true));
    add("ManualData", manualArchive());
    auto shown = run();

    EXPECT_EQ(installed("/Library/Printers/Norvo/Sample.plugin/Info.plist"), "driver");
    EXPECT_FALSE(fs::exists(platform::SystemRoot::resolve("/Library/Image Capture/Devices/Sample.bundle")));
    // Two folders in the archive give two copies in the manual folder; the loose file is left.
    EXPECT_EQ(installed("/Applications/Norvo Software/Booklamp/Guide A/index.html"), "a");
    EXPECT_EQ(installed("/Applications/Norvo Software/Booklamp/Guide B/index.html"), "b");
    EXPECT_FALSE(fs::exists(platform::SystemRoot::resolve("/Applications/Norvo Software/Booklamp/loose.txt")));
    // Medium files stay; the volumes are ejected.
    EXPECT_TRUE(fs::exists(medium() / "Apps/Driver/Driver.dmg"));
    EXPECT_TRUE(fs::is_empty(platform::SystemRoot::resolve("/private/tmp/Norvo/ZUL/Mount")));

    ASSERT_EQ(shown->installFailures(), std::vector<std::string> { "Scanner.pkg: installer ended with exit status 1" });
    EXPECT_NE(shown->shownMessage().find("Scanner.pkg: installer ended with exit status 1"), std::string::npos);
    EXPECT_TRUE(shown->isProgressMode()) << "the failure is shown, also to a person who was reading the guide";
    // The page stays with its failure until the user goes on.
    EXPECT_EQ(m_listener->finished, 0);
    EXPECT_TRUE(shown->canGoNext());
    // Every entry counted into the bar, the progress of the installed package included.
    EXPECT_EQ(shown->progressIndicator()->maxValue(), 300);
}

TEST_F(ZULInstallLoop, APlantedLinkOnTheWayToRootIsRefused)
{
    add("PrinterDriver", image("Driver", { { "Library/Printers/Norvo/Sample.plugin/Info.plist", "driver" } }));
    // Someone made the application's temporary folder a link to a folder of their choosing.
    fs::create_directories(m_root.path() / "elsewhere");
    fs::create_directories(m_root.path() / "tmp");
    fs::create_directory_symlink(m_root.path() / "elsewhere", m_root.path() / "tmp/Norvo");
    auto shown = run();
    EXPECT_FALSE(fs::exists(platform::SystemRoot::resolve("/Library/Printers/Norvo/Sample.plugin")));
    ASSERT_EQ(shown->installFailures().size(), 1u);
    EXPECT_EQ(shown->installFailures()[0].rfind("Driver.dmg: ", 0), 0u) << shown->installFailures()[0];
    EXPECT_FALSE(fs::exists(m_root.path() / "elsewhere/ZUL"));
}

} // namespace
