// The download page: which entries the medium and the server lists give, the scanner-driver choice by
// generation and system version, finishing with nothing to fetch, and a download retried twice.
#include "LoopbackServer.h"
#include "PagesTestSupport.h"

#include <pagesinstall/ZULDownloadSoftwareViewController.h>

#include <install/ZULSoftwareUpdateModels.h>

#include <updraft/QBCenBundleSoftware.h>
#include <updraft/QBCenPrinterDriver.h>
#include <updraft/QBCenScannerDriver.h>
#include <updraft/QBCenScannerDriver2.h>

#include <hostprobe/QBLinuxHostSystem.h>

#include <platform/core/CompatibilityVersion.h>
#include <platform/core/TestHook.h>
#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>


namespace {

using pagestest::PageListener;
using pagestest::SandboxRoot;
using Page = ZULDownloadSoftwareViewController;

std::shared_ptr<QBCenUpdateModel> record(std::string name, std::uint64_t size = 100, std::optional<std::string> scanner = {},
    std::optional<platform::URL> url = {})
{
    if (!url)
        url = platform::URL::parse("http://127.0.0.1:1/" + name + ".dmg");
    return std::make_shared<QBCenUpdateModel>(std::move(name), "1.0", url, size, std::move(scanner));
}

class ZULDownloadSoftwarePage : public pagestest::PagesUITest {
protected:
    void SetUp() override
    {
        PagesUITest::SetUp();
        m_controller = QBCenUpdateController::create({ "NORVO NV-Demo 300" });
    }
    void TearDown() override
    {
        m_version.reset();
        QBHostSystem::settingsChanged();
        PagesUITest::TearDown();
    }
    std::shared_ptr<Page> page()
    {
        auto shown = loadedPage<Page>();
        shown->setUpdateController(m_controller);
        shown->setDelegate(m_listener);
        return shown;
    }
    static std::vector<std::string> names(const Page::Entries& entries)
    {
        std::vector<std::string> result;
        for (const auto& entry : entries)
            result.push_back(entry->softwareName() + ":" + entry->updateModel()->name());
        return result;
    }
    void listScannerDrivers(bool first, bool second)
    {
        if (first)
            m_controller->setScannerDriver(std::make_shared<QBCenScannerDriver>(QBCenUpdateModels::List { record("SC20") }));
        if (second)
            m_controller->setScannerDriver2(std::make_shared<QBCenScannerDriver2>(QBCenUpdateModels::List { record("SC20", 200) }));
    }

    SandboxRoot m_root;
    std::shared_ptr<QBCenUpdateController> m_controller;
    std::optional<platform::TestHook<platform::CompatibilityOSVersionSetting>::Scoped> m_version;
    std::shared_ptr<PageListener> m_listener = std::make_shared<PageListener>();
};

TEST_F(ZULDownloadSoftwarePage, MediumSoftwareGoesStraightIntoTheStateBag)
{
    shelltest::writeFile(m_medium.path() / "Manual/EN/readme.txt", "not a package");
    shelltest::writeFile(m_medium.path() / "Manual/EN/manual.zip", "zip bytes");
    auto shown = page();
    auto entries = shown->requestSoftwareUpdateModelsWithEssentialSoftwareNames({ "Manual" });
    EXPECT_TRUE(entries.empty());
    auto queued = caches().downloadModels;
    ASSERT_TRUE(queued);
    ASSERT_EQ(queued->count(), 1u);
    auto entry = queued->modelAtIndex(0);
    EXPECT_TRUE(entry->isLocal());
    EXPECT_EQ(entry->softwareName(), "Manual");
    EXPECT_EQ(entry->size(), 9u);
    EXPECT_EQ(std::filesystem::path(entry->downloadPath()).filename(), "manual.zip");
}

TEST_F(ZULDownloadSoftwarePage, AMediumFolderWithoutAPackageGivesNoEntry)
{
    shelltest::writeFile(m_medium.path() / "Manual/EN/readme.txt", "not a package");
    page()->requestSoftwareUpdateModelsWithEssentialSoftwareNames({ "Manual" });
    EXPECT_TRUE(!caches().downloadModels || caches().downloadModels->count() == 0);
}

TEST_F(ZULDownloadSoftwarePage, ThePrinterDriverBringsItsScannerDriver)
{
    m_controller->setPrinterDriver(
        std::make_shared<QBCenPrinterDriver>(QBCenUpdateModels::List { record("NORVO NV-Demo 300", 100, "SC20") }));
    listScannerDrivers(true, false);
    auto entries = page()->requestSoftwareUpdateModelsWithEssentialSoftwareNames({ "PrinterDriver", "ScannerDriver" });
    EXPECT_EQ(names(entries), std::vector<std::string>({ "PrinterDriver:NORVO NV-Demo 300", "ScannerDriver:SC20" }));
}

TEST_F(ZULDownloadSoftwarePage, TheScannerGenerationFollowsTheSystemVersion)
{
    struct Case {
        const char* os;
        bool first, second;
        std::uint64_t chosenSize; // 100: first generation, 200: second, 0: none
    } cases[] = {
        { "10.13.6", true, true, 100 },
        { "10.14", true, true, 200 },
        { "10.13.6", false, true, 200 },
        { "10.15.7", true, false, 100 },
        { "10.15.7", false, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.os << c.first << c.second);
        m_version.reset();
        m_version.emplace(std::make_shared<platform::CompatibilityOSVersionSetting>(c.os));
        QBHostSystem::settingsChanged();
        m_controller = QBCenUpdateController::create({ "NORVO NV-Demo 300" });
        m_controller->setPrinterDriver(
            std::make_shared<QBCenPrinterDriver>(QBCenUpdateModels::List { record("NORVO NV-Demo 300", 100, "SC20") }));
        listScannerDrivers(c.first, c.second);
        auto entries = page()->requestSoftwareUpdateModelsWithEssentialSoftwareNames({ "ScannerDriver" });
        if (c.chosenSize == 0) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]->size(), c.chosenSize);
    }
}

TEST_F(ZULDownloadSoftwarePage, AScannerProductHasNoPrinterDriverAndUsesItsDriverName)
{
    pagestest::editUtf16(m_medium.path() / "_model/model.ini", "FLG_Group=1", "FLG_Group=4\nDriverName=SC20");
    m_controller->setPrinterDriver(std::make_shared<QBCenPrinterDriver>(QBCenUpdateModels::List { record("SC20", 100, "OTHER") }));
    listScannerDrivers(true, false);
    auto shown = page();
    EXPECT_EQ(Page::modelIdentifier(), "SC20");
    auto entries = shown->requestSoftwareUpdateModelsWithEssentialSoftwareNames({ "PrinterDriver", "ScannerDriver" });
    EXPECT_EQ(names(entries), std::vector<std::string>({ "ScannerDriver:SC20" }));
}

TEST_F(ZULDownloadSoftwarePage, BundleSoftwareNeedsItsOwnConditions)
{
    m_controller->setBundleSoftware(std::make_shared<QBCenBundleSoftware>(
        QBCenUpdateModels::List { record("Freshwick2"), record("TQogAgent"), record("Stranger") }));
    auto shown = page();
    EXPECT_TRUE(shown->requestSoftwareUpdateModelsWithEssentialSoftwareNames({ "Freshwick2", "TQogAgent", "Stranger" }).empty());
    caches().isSoftwareUpdaterEnabled = true;
    caches().isAcceptTQ = true;
    auto entries = shown->requestSoftwareUpdateModelsWithEssentialSoftwareNames({ "Freshwick2", "TQogAgent", "Stranger" });
    EXPECT_EQ(names(entries), std::vector<std::string>({ "Freshwick2:Freshwick2", "TQogAgent:TQogAgent" }))
        << "software that is not for this product stays out";
}

TEST_F(ZULDownloadSoftwarePage, NothingToFetchFinishesAtOnce)
{
    auto shown = page();
    shown->downloadWithRequestSoftwareUpdateModels({});
    platform::RunLoop::current().runUntilIdle();
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_EQ(shown->nextSequence(), 9u);
    EXPECT_FALSE(shown->canGoNext());
}

TEST_F(ZULDownloadSoftwarePage, ACombinedPackageQueuesOnlyTheMediumAndFinishes)
{
    shelltest::editFile(m_medium.path() / "_cdres/default.ini", "FLG_ComboPKG=0", "FLG_ComboPKG=1");
    shelltest::editFile(m_medium.path() / "_cdres/softwareInfo.ini", "[ORDER_OnlyLocal_Mac]\n1=Manual", "[ORDER_OnlyLocal_Mac]\n1=PrinterDriver");
    shelltest::writeFile(m_medium.path() / "Apps/PrinterDriver/driver.dmg", "dmg");
    auto shown = page();
    shown->setUpdateController(nullptr);
    shown->setWorkQueue(platform::DispatchQueue::createSerial("download test"));
    shown->loadViewDidCall();
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return m_listener->finished == 1; }, std::chrono::hours(1)));
    EXPECT_FALSE(shown->updateController()) << "no server request";
    ASSERT_TRUE(caches().downloadModels);
    ASSERT_EQ(caches().downloadModels->count(), 1u);
    EXPECT_TRUE(caches().downloadModels->modelAtIndex(0)->isLocal());
}

class ZULDownloadSoftwareServedPage : public ZULDownloadSoftwarePage {
protected:
    // Serves "12345" at /driver.dmg after `failures` answers of 500.
    void serve(int failures) { m_server = std::make_unique<pagestest::LoopbackServer>("/driver.dmg", "12345", failures); }
    void TearDown() override
    {
        m_server.reset();
        ZULDownloadSoftwarePage::TearDown();
    }
    std::shared_ptr<ZULSoftwareUpdateModel> servedEntry(std::uint64_t listedSize)
    {
        auto entry = std::make_shared<ZULSoftwareUpdateModel>(
            record("NORVO NV-Demo 300", listedSize, std::nullopt, platform::URL::parse(m_server->url())), nullptr);
        entry->setSoftwareName("PrinterDriver");
        return entry;
    }
    void download(const std::shared_ptr<Page>& shown, Page::Entries entries)
    {
        m_queue->async([shown, entries] { shown->downloadWithRequestSoftwareUpdateModels(entries); });
    }

    std::unique_ptr<pagestest::LoopbackServer> m_server;
    std::shared_ptr<platform::DispatchQueue> m_queue = platform::DispatchQueue::createSerial("download test");
};

TEST_F(ZULDownloadSoftwareServedPage, AWrongListedSizeStillFinishesAfterTheLastDownload)
{
    serve(0);
    auto shown = page();
    download(shown, { servedEntry(7) });
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return m_listener->finished == 1; }, std::chrono::hours(1)));
    EXPECT_EQ(shown->downloadCompleteCount(), 5u);
}

TEST_F(ZULDownloadSoftwareServedPage, RetryingTwiceThenSucceedingCountsOneDownload)
{
    serve(2);
    auto entry = servedEntry(5);
    int alerts = 0;
    platform::ui::Application::shared().setAlertResponder([&](const platform::ui::Alert& alert) -> std::optional<int> {
        EXPECT_EQ(alert.buttonTitles().size(), 2u);
        // Retry, but never without end.
        return ++alerts <= 5 ? platform::ui::ModalResponse::FirstButton : platform::ui::ModalResponse::SecondButton;
    });
    auto shown = page();
    download(shown, { entry });
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return m_listener->finished == 1; }, std::chrono::hours(1)));
    EXPECT_EQ(alerts, 2);
    EXPECT_EQ(shown->currentDownloadNumber(), 1u);
    EXPECT_EQ(shown->downloadCompleteCount(), 5u);
    ASSERT_TRUE(caches().downloadModels);
    ASSERT_EQ(caches().downloadModels->count(), 1u);
    EXPECT_EQ(std::filesystem::path(entry->downloadPath()).parent_path(), Page::downloadFolderFor(*entry));
    EXPECT_TRUE(shown->downloadDidFinish());
}

TEST_F(ZULDownloadSoftwareServedPage, CancelInTheRetryAlertQuitsWithoutAsking)
{
    serve(100);
    platform::ui::Application::shared().setAlertResponder(
        [](const platform::ui::Alert&) -> std::optional<int> { return platform::ui::ModalResponse::SecondButton; });
    auto shown = page();
    download(shown, { servedEntry(5) });
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return shown->isUnrecoverable(); }, std::chrono::hours(1)));
    EXPECT_EQ(m_listener->finished, 0);
    EXPECT_FALSE(caches().downloadModels && caches().downloadModels->count() > 0);
}

} // namespace
