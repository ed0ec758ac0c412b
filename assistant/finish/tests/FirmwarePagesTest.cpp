// The firmware pages: the updater's output, the updater entry and signature checks, the check page
// against the local servers over HTTPS, and the update page downloading, mounting, verifying and running
// a stand-in updater.
#include "FinishTestSupport.h"

#include <finish/ZULFWUpdatePages.h>
#include <finish/ZULFinishDevices.h>

#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULPrinter.h>

#include <reachwell/QBScannerAccessController.h>
#include <reachwell/QBConnectedPrinterController.h>
#include <reachwell/QBReachwellSettings.h>

#include <testing/SimulatedPrinter.h>

#include <finish/ZULScanPairingController.h>
#include <finish/ZULTrindlePages.h>

#include <platform/ui/UserEvents.h>

#include <servers/LocalServerProcess.h>
#include <sealedarchive/SealedArchive.h>

#include <updraft/QBCenServerSettings.h>

#include <platform/core/Dispatch.h>
#include <platform/core/File.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/UserDefaults.h>

#include <openssl/evp.h>

#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using namespace connecttest;
using namespace finishtest;
using Page = ZULFWUpdateViewController;

TEST(FirmwareUpdaterOutput, ReadsProgressAndTheEndReportLineByLine)
{
    struct Case {
        const char* output;
        std::vector<int> progress;
        std::optional<std::pair<int, int>> result;
    };
    const Case cases[] = {
        { "Progress:0\nProgress:1\nProgress:99\nProgress:100\n", { 0, 1, 99, 100 }, std::nullopt },
        { "Result:1,\nError:0\n", {}, std::make_pair(1, 0) },
        { "Result:0,\nError:5\n", {}, std::make_pair(0, 5) },
        { "Result:1\nError:0\n", {}, std::nullopt },          // no comma: not the end
        { "Result:1,2,\nError:0\n", {}, std::nullopt },       // two commas
        { "Result:1,\n", {}, std::make_pair(1, -1) },         // no error line before the end
        { "Result:1,\nno colon\n", {}, std::make_pair(1, -1) },
        { "Progress:40\nResult:1,\nError:0\nProgress:7\n", { 40 }, std::make_pair(1, 0) }, // nothing after the end
        { "Progress: 12abc\nProgress:x\n", { 12, 0 }, std::nullopt },
        { "Progress:99999999999\n", { 2147483647 }, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        auto report = Page::parseOutput(c.output);
        EXPECT_EQ(report.progress, c.progress);
        EXPECT_EQ(report.result, c.result);
    }
    // Lines and the report may be cut anywhere between pieces of output.
    Page::OutputReader reader;
    auto first = reader.read("Progr");
    auto second = reader.read("ess:60\nResu");
    auto third = reader.read("lt:1,\nErr");
    auto fourth = reader.read("or:3\n");
    EXPECT_TRUE(first.progress.empty());
    EXPECT_EQ(second.progress, std::vector<int> { 60 });
    EXPECT_FALSE(third.result);
    EXPECT_EQ(fourth.result, std::make_pair(1, 3));
}

// An Ed25519 signer of updater applications, made for the test.
class Signer {
public:
    Signer() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) { }
    std::string identity() const
    {
        unsigned char raw[32];
        std::size_t length = sizeof raw;
        EVP_PKEY_get_raw_public_key(m_key.get(), raw, &length);
        std::string hex;
        for (unsigned char byte : raw) {
            static const char digits[] = "0123456789abcdef";
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
        return hex;
    }
    void sign(const fs::path& application) const
    {
        auto info = ZULFWUpdaterCheck::fileDigest(application / "Contents/Info.plist", 1 << 20);
        auto executable = ZULFWUpdaterCheck::fileDigest(application / "Contents/MacOS/Chipmend", 1u << 30);
        ASSERT_TRUE(info && executable);
        std::string text = ZULFWUpdaterCheck::signedText(*info, *executable);
        unsigned char signature[64];
        std::size_t length = sizeof signature;
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        ASSERT_EQ(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get()), 1);
        ASSERT_EQ(EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(text.data()), text.size()), 1);
        std::string hex;
        for (unsigned char byte : signature) {
            static const char digits[] = "0123456789abcdef";
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
        fs::create_directories(application / "Contents/_CodeSignature");
        ASSERT_TRUE(platform::File::writeAtomically(application / ZULFWUpdaterCheck::signaturePath,
            "key " + identity() + "\nsignature " + hex + "\n"));
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

// The stand-in updater as an application in `folder`: its output and exit status scripted.
fs::path writeUpdater(const fs::path& folder, const std::string& output, int status = 0)
{
    auto application = folder / "Chipmend.app";
    fs::create_directories(application / "Contents/MacOS");
    EXPECT_TRUE(platform::File::writeAtomically(application / "Contents/Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleExecutable</key>"
        "<string>Chipmend</string><key>CFBundleIdentifier</key><string>com.norvo.Chipmend</string></dict></plist>\n"));
    fs::copy_file(COMPANION_APP, application / "Contents/MacOS/Chipmend", fs::copy_options::overwrite_existing);
    EXPECT_TRUE(platform::File::writeAtomically(application / "Contents/MacOS/Chipmend.out", output));
    EXPECT_TRUE(platform::File::writeAtomically(application / "Contents/MacOS/Chipmend.status", std::to_string(status) + "\n"));
    return application;
}

class FirmwareTest : public SandboxedRoot, public ConnectUITest {
protected:
    void SetUp() override
    {
        ConnectUITest::SetUp();
        m_devices = finishtest::injectDevices();
        platform::ui::Layout::addSearchFolder(FINISH_LAYOUTS);
        ZULFinishPages::registerPages();
        setModelFlags(std::string("DeviceID=") + demoModel + "\nFWTargetVer=AB05");
        // Under the root, so that the paths the pages are given resolve to themselves.
        m_scratch = m_rootFolder.path() / "scratch";
        fs::create_directories(m_scratch);
    }
    void TearDown() override
    {
        m_servers.reset();
        platform::DispatchQueue::global()->drain();
        platform::ui::Layout::removeSearchFolder(FINISH_LAYOUTS);
        ConnectUITest::TearDown();
    }
    // The local servers over HTTPS with the firmware lists of the demo model; the body's updater image
    // is `image` (sealed) at /files/Chipmend.dmg.
    void startServers(const std::string& image, const std::string& model = demoModel, const std::string& headerSuffix = "")
    {
        auto fixtures = m_scratch / "servers";
        fs::create_directories(fixtures / "update");
        fs::create_directories(fixtures / "files");
        shelltest::writeFile(fixtures / "update/cti-64.txt",
            "Result\n\n[" + model + headerSuffix + ";MacX10]\nDriverLocation={{base}}/files/rcx.zip\nScannerDriver=NVDemoFW\n");
        shelltest::writeFile(fixtures / "update/cti-63.txt", "Result\n\n[NVDemoFW;MacX10]\nDriverVersion=2.0\nDriverLocation={{base}}/files/Chipmend.dmg\n");
        fs::copy_file(UPDRAFT_RCX_ZIP, fixtures / "files/rcx.zip", fs::copy_options::overwrite_existing);
        shelltest::writeFile(fixtures / "files/Chipmend.dmg", image);
        auto certificate = TestCertificate::make(m_scratch);
        ASSERT_TRUE(certificate);
        m_servers = std::make_unique<LocalServerProcess>(fixtures, certificate);
        ASSERT_TRUE(m_servers->started());
        setDefault(QBCenServerSettings::domain, "UpdateServer", m_servers->base());
        setDefault("com.norvo.QBURLConnection", "CertificateAuthorities", certificate->certificate.string());
    }
    // A sealed disk image holding the updater, signed by `signer` (unsigned without one).
    std::string updaterImage(const std::string& output, int status, const Signer* signer, bool tamper = false)
    {
        shelltest::TemporaryFolder volume("volume");
        auto application = writeUpdater(volume.path(), output, status);
        if (signer)
            signer->sign(application);
        if (tamper)
            std::ofstream(application / "Contents/MacOS/Chipmend", std::ios::app) << "changed";
        auto sealed = sealedarchive::write(volume.path(), { { "volume", "Chipmend" } });
        EXPECT_TRUE(sealed);
        return sealed ? *sealed : std::string();
    }
    void installTools()
    {
        auto bin = platform::SystemRoot::resolve("/usr/bin");
        fs::create_directories(bin);
        fs::copy_file(HDIUTIL_TOOL, bin / "hdiutil", fs::copy_options::overwrite_existing);
        fs::create_symlink("/usr/bin/unzip", bin / "unzip");
    }
    void findScanner(const std::string& version)
    {
        m_devices->scannerSearch = [this](bool, const std::string& deviceID, const std::optional<std::string>& mac,
                                               ZULFinishDevices::ScannerAnswer answer) -> std::shared_ptr<void> {
            m_searches.push_back(deviceID + " " + mac.value_or("-"));
            platform::RunLoop::current().post([answer] {
                answer(QBConnectedPrinterController::convertToConnectedScanner(Value::array({ Value::dictionary(
                    { { "InfoScannerName", "NV-Demo 300 scanner" }, { "InfoTargetName", "127.0.0.1" } }) })));
            });
            return std::make_shared<int>(0);
        };
        m_devices->versionReader = [this, version](const std::string& address, bool snmp) -> std::optional<std::string> {
            m_readOnMain = platform::DispatchQueue::main()->isCurrent();
            m_read = address + (snmp ? " snmp" : " scanner");
            if (version.empty())
                return std::nullopt;
            return version;
        };
    }
    void runUntil(const std::function<bool()>& done)
    {
        ASSERT_TRUE(platform::RunLoop::current().runUntil(done, std::chrono::hours(1)));
        platform::RunLoop::current().runUntilIdle();
    }

    fs::path m_scratch;
    std::unique_ptr<LocalServerProcess> m_servers;
    std::vector<std::string> m_searches;
    std::string m_read;
    bool m_readOnMain = true;
    std::shared_ptr<finishtest::ScriptedDevices> m_devices;
};

TEST_F(FirmwareTest, TheUpdaterEntryNeedsBothListsAndAnHTTPSLocation)
{
    struct Case {
        const char* header;
        const char* body;
        bool networkInterface;
        std::int64_t error; // 0: found
    };
    const std::string model = std::string("[") + demoModel;
    const Case cases[] = {
        { ";MacX10]\nScannerDriver=FW\n", "[FW;MacX10]\nDriverLocation=https://127.0.0.1:9/fw.dmg\n", false, 0 },
        { "_NWFW;MacX10]\nScannerDriver=FW\n", "[FW;MacX10]\nDriverLocation=https://127.0.0.1:9/fw.dmg\n", true, 0 },
        { "_NWFW;MacX10]\nScannerDriver=FW\n", "[FW;MacX10]\nDriverLocation=https://127.0.0.1:9/fw.dmg\n", false, ZULFWUpdaterCheck::NoHeaderEntry },
        { ";MacX10]\nDriverVersion=1\n", "[FW;MacX10]\nDriverLocation=https://127.0.0.1:9/fw.dmg\n", false, ZULFWUpdaterCheck::NoBodyEntry },
        { ";MacX10]\nScannerDriver=FW\n", "[Other;MacX10]\nDriverLocation=https://127.0.0.1:9/fw.dmg\n", false, ZULFWUpdaterCheck::NoBodyEntry },
        { ";MacX10]\nScannerDriver=FW\n", "[FW;MacX10]\nDriverVersion=2\n", false, ZULFWUpdaterCheck::NoBodyEntry },
        { ";MacX10]\nScannerDriver=FW\n", "[FW;MacX10]\nDriverLocation=http://127.0.0.1:9/fw.dmg\n", false, ZULFWUpdaterCheck::NotHTTPS },
        { ";MacX10]\nScannerDriver=FW\n", "[FW;MacX10]\nDriverLocation=file:///fw.dmg\n", false, ZULFWUpdaterCheck::NotHTTPS },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + c.body);
        QBCenFWUpdateHeader header("Result\n\n" + model + c.header);
        QBCenFWUpdateBody body(std::string("Result\n\n") + c.body);
        auto entry = ZULFWUpdaterCheck::chooseEntry(header, body, demoModel, c.networkInterface);
        if (c.error == 0) {
            ASSERT_TRUE(entry) << entry.error().describe();
            EXPECT_EQ(entry->bodyName, "FW");
            EXPECT_EQ(entry->downloadURL.toString(), "https://127.0.0.1:9/fw.dmg");
        } else {
            ASSERT_FALSE(entry);
            EXPECT_EQ(entry.error().code(), c.error);
        }
    }
}

TEST_F(FirmwareTest, OnlyAnUpdaterSignedByTheRequiredIdentityIsStarted)
{
    Signer maker, other;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        std::optional<std::string> identity;
        std::int64_t error;
    };
    const Case cases[] = {
        { "signed", {}, maker.identity(), 0 },
        { "no identity set", {}, std::string(), ZULFWUpdaterCheck::UntrustedSigner },
        { "another signer", [&](const fs::path& app) { other.sign(app); }, maker.identity(), ZULFWUpdaterCheck::UntrustedSigner },
        { "changed after signing", [](const fs::path& app) { std::ofstream(app / "Contents/MacOS/Chipmend", std::ios::app) << "x"; },
            maker.identity(), ZULFWUpdaterCheck::BadSignature },
        { "changed Info.plist", [](const fs::path& app) { std::ofstream(app / "Contents/Info.plist", std::ios::app) << " "; },
            maker.identity(), ZULFWUpdaterCheck::BadSignature },
        { "unsigned", [](const fs::path& app) { fs::remove(app / ZULFWUpdaterCheck::signaturePath); }, maker.identity(),
            ZULFWUpdaterCheck::NotSigned },
        { "executable is a link", [](const fs::path& app) {
             fs::rename(app / "Contents/MacOS/Chipmend", app / "Contents/Real");
             fs::create_symlink("../Real", app / "Contents/MacOS/Chipmend");
         }, maker.identity(), ZULFWUpdaterCheck::BadBundle },
        { "executable outside", [](const fs::path& app) {
             (void)platform::File::writeAtomically(app / "Contents/Info.plist",
                 "<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>../../x</string></dict></plist>");
         }, maker.identity(), ZULFWUpdaterCheck::BadBundle },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shelltest::TemporaryFolder folder("signed");
        auto application = writeUpdater(folder.path(), "");
        maker.sign(application);
        if (c.change)
            c.change(application);
        auto executable = ZULFWUpdaterCheck::verifiedExecutable(application, c.identity);
        if (c.error == 0) {
            ASSERT_TRUE(executable) << executable.error().describe();
            EXPECT_EQ(*executable, application / "Contents/MacOS/Chipmend");
        } else {
            ASSERT_FALSE(executable);
            EXPECT_EQ(executable.error().code(), c.error) << executable.error().describe();
        }
    }
    setDefault(ZULGoogleAnalyticsManager::settingsDomain, ZULFWUpdaterCheck::identitySetting, maker.identity());
    shelltest::TemporaryFolder folder("setting");
    auto application = writeUpdater(folder.path(), "");
    maker.sign(application);
    EXPECT_TRUE(ZULFWUpdaterCheck::verifiedExecutable(application)) << "the identity comes from the setting";
}

TEST_F(FirmwareTest, TheCheckStoresTheUpdaterOfAnOldFirmwareAndHandsTheScannerToTheMainThread)
{
    showMainWindow();
    startServers("");
    struct Case {
        const char* version;
        const char* flags;
        unsigned next;
    };
    for (auto [version, flags, next] : { Case { "AB04", "", 54u }, Case { "AB05", "", 66u }, Case { "AB06", "\nFLG_SCNSP=2", 61u } }) {
        SCOPED_TRACE(version);
        setModelFlags(std::string("DeviceID=") + demoModel + "\nFWTargetVer=AB05" + flags);
        caches().fwUpdaterURL.reset();
        caches().selectedPrinter = ZULPrinter::initWithProductName(demoModel, 2, "001122334455", "127.0.0.1");
        findScanner(version);
        auto finished = m_listener->finished;
        auto page = shownPage<ZULFWUpdateCheckViewController>(53);
        EXPECT_FALSE(page->isSkipView());
        runUntil([&] { return m_listener->finished == finished + 1; });
        EXPECT_EQ(m_searches.back(), std::string(demoModel) + " 00:11:22:33:44:55");
        EXPECT_EQ(m_read, "127.0.0.1 scanner");
        EXPECT_FALSE(m_readOnMain) << "the version is read off the main thread";
        ASSERT_TRUE(caches().selectedPrinter);
        EXPECT_EQ(caches().selectedPrinter->printerType, 1u);
        EXPECT_EQ(caches().selectedPrinter->productName, "NV-Demo 300 scanner");
        EXPECT_EQ(caches().selectedPrinter->ipAddress, "127.0.0.1");
        EXPECT_EQ(page->nextSequence(), next);
        if (next == 54) {
            ASSERT_TRUE(caches().fwUpdaterURL);
            EXPECT_EQ(caches().fwUpdaterURL->toString(), m_servers->base() + "/files/Chipmend.dmg");
        } else {
            EXPECT_FALSE(caches().fwUpdaterURL);
        }
        advance(120);
        EXPECT_EQ(m_listener->finished, finished + 1) << "the time-out went with the run";
    }
    EXPECT_TRUE(m_alerts.empty());
}

TEST_F(FirmwareTest, TheCheckAlertsWhenNoVersionIsReadOrTheServerFailsAndSkipsWithoutATarget)
{
    showMainWindow();
    m_answer = platform::ui::ModalResponse::SecondButton; // skip
    {
        SCOPED_TRACE("no version");
        findScanner("");
        auto page = shownPage<ZULFWUpdateCheckViewController>(53);
        runUntil([&] { return m_listener->finished == 1; });
        EXPECT_EQ(m_alerts.size(), 1u);
        EXPECT_EQ(page->checkResult(), ZULFWUpdateCheckViewController::VersionUnread);
        EXPECT_EQ(page->nextSequence(), 66u);
    }
    {
        SCOPED_TRACE("no scanner answers: the time-out");
        m_devices->scannerSearch = [](bool, const std::string&, const std::optional<std::string>&, ZULFinishDevices::ScannerAnswer) {
            return std::make_shared<int>(0);
        };
        auto page = shownPage<ZULFWUpdateCheckViewController>(53);
        advance(59.9);
        EXPECT_EQ(m_listener->finished, 1);
        advance(0.1);
        EXPECT_EQ(m_listener->finished, 2);
        EXPECT_EQ(m_alerts.size(), 2u);
        EXPECT_EQ(page->nextSequence(), 66u);
    }
    {
        SCOPED_TRACE("the server is unreachable");
        findScanner("AB04");
        setDefault(QBCenServerSettings::domain, "UpdateServer", "http://127.0.0.1:1");
        auto page = shownPage<ZULFWUpdateCheckViewController>(53);
        runUntil([&] { return m_listener->finished == 3; });
        EXPECT_EQ(page->checkResult(), ZULFWUpdateCheckViewController::ServerFailed);
        EXPECT_EQ(m_alerts.size(), 3u);
    }
    setModelFlags(std::string("DeviceID=") + demoModel + "\nFWTargetVer=");
    EXPECT_TRUE(ZULBaseViewController::make<ZULFWUpdateCheckViewController>()->isSkipView()) << "no target version";
}

TEST_F(FirmwareTest, TheUpdateRunsASignedUpdaterFromAPrivateDownloadAndFailsOtherwise)
{
    installTools();
    Signer maker;
    setDefault(ZULGoogleAnalyticsManager::settingsDomain, ZULFWUpdaterCheck::identitySetting, maker.identity());
    showMainWindow();
    struct Case {
        const char* name;
        const char* output;
        int status;
        bool signedByMaker;
        bool tamper;
        bool http;
        bool success;
    };
    const Case cases[] = {
        { "success", "Progress:0\nProgress:50\nProgress:100\nResult:1,\nError:0\n", 0, true, false, false, true },
        { "the updater fails", "Progress:10\nResult:0,\nError:5\n", 0, true, false, false, false },
        { "no result", "Progress:10\n", 3, true, false, false, false },
        { "unsigned", "Result:1,\nError:0\n", 0, false, false, false, false },
        { "changed after signing", "Result:1,\nError:0\n", 0, true, true, false, false },
        { "over plain HTTP", "Result:1,\nError:0\n", 0, true, false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startServers(updaterImage(c.output, c.status, c.signedByMaker ? &maker : nullptr, c.tamper));
        auto url = m_servers->base() + "/files/Chipmend.dmg";
        if (c.http)
            url.replace(0, 5, "http");
        caches().fwUpdaterURL = platform::URL::parse(url);
        auto printer = ZULPrinter::printerWithPrinterType(1);
        printer->ipAddress = "127.0.0.9";
        caches().selectedPrinter = printer;
        auto finished = m_listener->finished;
        auto page = shownPage<Page>(55);
        runUntil([&] { return m_listener->finished == finished + 1; });
        EXPECT_EQ(page->isFWUpdateSuccess(), c.success);
        EXPECT_EQ(page->nextSequence(), c.success ? 66u : 56u);
        auto folder = page->downloadFolder();
        EXPECT_TRUE(folder.empty() || !fs::exists(folder)) << "the download folder goes with the update";
        // What the updater was started with, when it was.
        std::string calls;
        for (auto& volume : fs::directory_iterator(platform::SystemRoot::resolve(ZULTaskController::mountRoot))) {
            std::ifstream in(volume.path() / "Chipmend.app/Contents/MacOS/Chipmend.calls");
            calls += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            fs::remove_all(volume.path());
        }
        bool started = c.signedByMaker && !c.tamper && !c.http;
        EXPECT_EQ(calls, started ? "/NU\t/SU:I:127.0.0.9\n" : "");
        if (c.success) {
            EXPECT_EQ(page->fwUpdaterSize(), static_cast<std::int64_t>(updaterImage(c.output, c.status, &maker).size()));
            advance(1);
            EXPECT_DOUBLE_EQ(page->progressIndicator()->doubleValue(), 100) << "the updater's 100 fills the bar";
        }
    }
}

TEST_F(FirmwareTest, TheGuideAndErrorPagesLeadOnOrSkipToTheFinalCheck)
{
    showMainWindow();
    for (unsigned sequence : { 54u, 56u }) {
        SCOPED_TRACE(sequence);
        std::shared_ptr<ZULFinishRetryViewController> page;
        if (sequence == 54)
            page = shownPage<ZULFWUpdateGuideViewController>(sequence);
        else
            page = shownPage<ZULFWUpdateErrorViewController>(sequence);
        EXPECT_FALSE(page->canGoPrevious());
        EXPECT_EQ(page->nextSequence(), 55u);
        EXPECT_FALSE(page->shouldGoCancel()) << "Cancel skips the update instead of quitting";
        EXPECT_EQ(page->nextSequence(), 66u);
        EXPECT_EQ(m_listener->finished, sequence == 54 ? 1 : 2);
    }
}

// A scanner model from the connection's completion page to the last page: the firmware is read from the
// simulated scanner, the updater fetched over HTTPS from the local servers, verified and run against the
// device, the scanner paired with both applications, and the run ends on the completion page.
TEST_F(FirmwareTest, AScannerWalkUpdatesTheFirmwareAndPairsBeforeTheCompletionPage)
{
    const std::string model = "NORVO NV-Scan 40";
    installTools();
    Signer maker;
    setDefault(ZULGoogleAnalyticsManager::settingsDomain, ZULFWUpdaterCheck::identitySetting, maker.identity());
    startServers(updaterImage("Progress:0\nProgress:100\nResult:1,\nError:0\n", 0, &maker), model);
    SimulatedScanner scanner(R"({"product": "NV-Scan 40", "version": "AB04"})");
    ASSERT_NE(scanner.port(), 0);
    // The version comes over the scanner protocol from the simulated scanner's port.
    m_devices->versionReader = [devices = m_devices.get(), port = scanner.port()](
                                   const std::string& address, bool snmp) {
        if (snmp)
            return devices->ZULReachwellDevices::scannerFirmwareVersion(address, snmp);
        return QBScannerAccessController(address, port).firmwareVersion();
    };
    m_devices->scannerSearch = [model](bool, const std::string&, const std::optional<std::string>&,
                                           ZULFinishDevices::ScannerAnswer answer) -> std::shared_ptr<void> {
        platform::RunLoop::current().post([answer, model] {
            answer(QBConnectedPrinterController::convertToConnectedScanner(
                Value::array({ Value::dictionary({ { "InfoScannerName", model }, { "InfoTargetName", "127.0.0.1" } }) })));
        });
        return std::make_shared<int>(0);
    };
    std::vector<fs::path> applications;
    for (int destination : { 0, 1 }) {
        auto path = platform::SystemRoot::resolve(ZULScanPairingController::executablePath(destination));
        fs::create_directories(path.parent_path());
        fs::copy_file(COMPANION_APP, path, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(platform::File::writeAtomically(path.string() + ".status", "1\n")); // paired with this computer
        applications.push_back(path);
    }
    setModelFlags("DeviceID=" + model + "\nFLG_Group=4\nFLG_SCNSP=2\nFLG_GoEnd_CheckBox=1\nFWTargetVer=AB05\nDriverName=NVScan40");
    caches().connectionType = 2;
    caches().selectedPrinter = ZULPrinter::initWithProductName(model, 2, "001122334455", "127.0.0.1");
    startMainArea(Value::dictionary({ { "Default", Value::dictionary({ { "Result", 52 } }) } }));
    answerAlerts();
    auto current = [] { return ZULSequenceManager::sharedManager()->currentSequence(); };
    auto click = [&](std::string_view identifier) {
        auto clicked = platform::ui::UserEvents::click(*m_window, identifier);
        ASSERT_TRUE(clicked) << identifier << ": " << clicked.error().describe();
        platform::RunLoop::current().runUntilIdle();
    };
    click("next");
    ASSERT_EQ(current(), 53u) << "the firmware check";
    runUntil([&] { return current() == 54; });
    ASSERT_TRUE(caches().fwUpdaterURL);
    EXPECT_EQ(caches().selectedPrinter->ipAddress, "127.0.0.1") << "the scanner that answered";
    click("next");
    ASSERT_EQ(current(), 55u) << "the update";
    runUntil([&] { return current() == 67; });
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 52, 53, 54, 55, 61, 66, 67 })) << "the final check passes a scanner by";
    std::string calls;
    for (auto& volume : fs::directory_iterator(platform::SystemRoot::resolve(ZULTaskController::mountRoot))) {
        std::ifstream in(volume.path() / "Chipmend.app/Contents/MacOS/Chipmend.calls");
        calls += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(calls, "/NU\t/SU:I:127.0.0.1\n") << "the updater ran once against the scanner";
    for (const auto& application : applications) {
        std::ifstream in(application.string() + ".calls");
        std::string paired((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(paired.rfind("-CHKPAIRNG\tNAME\t" + model + "\tIP\t7F000001", 0), 0u) << application << ": " << paired;
    }
    auto log = m_servers->requestLog();
    EXPECT_NE(log.find("GET /files/Chipmend.dmg"), std::string::npos);
    EXPECT_TRUE(m_alerts.empty());
    stopMainArea();
}

TEST_F(FirmwareTest, WithTheInterfaceSwitchTheVersionIsReadFromThePrinterOverSNMP)
{
    // The queue-support framework the SNMP road loads, under this test's root.
    auto support = platform::SystemRoot::resolve("/Library/Printers/NORVO/QELSupport");
    fs::create_directories(support);
    fs::create_directory_symlink(QELSUPPORT_FRAMEWORK, support / "QELSupport.framework");
    // A network printer whose firmware table names its scanner's firmware third.
    const std::string table = "1.3.6.1.4.1." + std::to_string(QBReachwellSettings::defaultEnterpriseNumber) + ".1.1.3.1.21.1.1.";
    SimulatedPrinter printer(R"({ "name": "NV-Demo 300", "kind": "network", "transport": 1,
        "deviceID": "MFG:NORVO;MDL:NV-Demo 300;CLS:PRINTER;", "status": { "codes": [4] },
        "snmp": { "values": { ")" + table + R"(2.1": "Main", ")" + table + R"(2.2": "Network", ")" + table + R"(2.3": "Firmware",
            ")" + table + R"(3.1": "1.00", ")" + table + R"(3.2": "2.05", ")" + table + R"(3.3": "3.10" } } })");
    ASSERT_TRUE(printer.isReady());
    // The plug-in reaches the simulated printers it is told of.
    ::setenv("VEKP_DEVICES", printer.endpoint().c_str(), 1);
    struct Unset {
        ~Unset() { ::unsetenv("VEKP_DEVICES"); }
    } unset;
    showMainWindow();
    m_answer = platform::ui::ModalResponse::SecondButton; // a failed read skips rather than retries
    startServers("", demoModel, "_NWFW");
    setModelFlags(std::string("DeviceID=") + demoModel + "\nFWTargetVer=3.10\nFLG_IFSwitch=1");
    auto endpoint = printer.endpoint();
    m_devices->scannerSearch = [endpoint](bool, const std::string&, const std::optional<std::string>&,
                                           ZULFinishDevices::ScannerAnswer answer) -> std::shared_ptr<void> {
        platform::RunLoop::current().post([answer, endpoint] {
            answer(QBConnectedPrinterController::convertToConnectedScanner(
                Value::array({ Value::dictionary({ { "InfoScannerName", demoModel }, { "InfoTargetName", endpoint } }) })));
        });
        return std::make_shared<int>(0);
    };
    auto page = shownPage<ZULFWUpdateCheckViewController>(53);
    runUntil([&] { return m_listener->finished == 1; });
    EXPECT_TRUE(m_alerts.empty()) << "the printer answered with its scanner's firmware version";
    EXPECT_NE(page->checkResult(), ZULFWUpdateCheckViewController::VersionUnread);
    EXPECT_EQ(caches().selectedPrinter->ipAddress, endpoint);
    auto log = m_servers->requestLog();
    EXPECT_NE(log.find("CTI=64"), std::string::npos);
    EXPECT_NE(log.find("CTI=63"), std::string::npos) << "the network-interface header led to the body list";
}

} // namespace
