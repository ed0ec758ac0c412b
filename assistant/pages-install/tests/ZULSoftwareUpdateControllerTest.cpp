// One update of the updater page: a failed download, a file that cannot be installed, and install
// progress turned into bytes.
#include "LoopbackServer.h"
#include "PagesTestSupport.h"

#include <pagesinstall/ZULSoftwareUpdateController.h>

namespace {

using pagestest::SandboxRoot;

// Joins the announced steps into one string, so that a single comparison checks both which steps
// ran and in what order, and adds up the bytes reported.
class Heard : public ZULSoftwareUpdateControllerDelegate {
public:
    void willDownloadSoftware(const ZULSoftwareUpdateModel&) override { events += "download;"; }
    void willInstallSoftware(const ZULSoftwareUpdateModel&) override { events += "install;"; }
    void didReceiveDataOfLength(std::uint64_t bytes) override { received += bytes; }
    std::string events;
    std::uint64_t received = 0;
};

// The size is what the entry claims, independent of what a server sends, and is the base for
// turning install progress into bytes. The install kind is stored under SilentInstall.
std::shared_ptr<ZULSoftwareUpdateModel> entryAt(const std::string& url, std::uint64_t size, int installKind)
{
    auto info = std::make_shared<QBCenSoftwareInfo>(
        platform::Value::dictionary({ { "SilentInstall", installKind }, { "ApplicationName", "Tool.app" } }));
    return std::make_shared<ZULSoftwareUpdateModel>(
        std::make_shared<QBCenUpdateModel>("Tool", "2.0", platform::URL::parse(url), size, std::nullopt), info);
}

class ZULSoftwareUpdateControllerTest : public pagestest::PagesUITest {
protected:
    // Returns right after executeUpdate, so it relies on the completion being called before that
    // returns. If it were not, the result would be -1 and the captured local would be gone.
    int run(const std::shared_ptr<ZULSoftwareUpdateModel>& entry)
    {
        auto controller = ZULSoftwareUpdateController::initWithSoftwareUpdateModel(entry);
        controller->setDelegate(&m_heard);
        int code = -1;
        controller->executeUpdate([&](int result) { code = result; });
        return code;
    }

    SandboxRoot m_root;
    Heard m_heard;
};

TEST_F(ZULSoftwareUpdateControllerTest, AFailedDownloadGivesCodeOne)
{
    pagestest::LoopbackServer server("/tool.dmg", "", 100);
    EXPECT_EQ(run(entryAt(server.url(), 10, 1)), ZULSoftwareUpdateController::DownloadFailed);
    // No install step may follow a failed download.
    EXPECT_EQ(m_heard.events, "download;");
}

TEST_F(ZULSoftwareUpdateControllerTest, AFileThatIsNoDiskImageStillEndsWithACode)
{
    pagestest::LoopbackServer server("/tool.zip", "zipped", 0);
    // Each install kind must get past the download and then stop with the same code when the file
    // cannot be mounted.
    for (int kind : { 1, 2, 3 }) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(run(entryAt(server.url(), 6, kind)), ZULSoftwareUpdateController::NotMounted);
    }
    // The listener is shared by the three rounds and each delivers the six bytes of "zipped", 18
    // in total.
    EXPECT_EQ(m_heard.received, 3u * 6u);
    // The folder named after the entry is still there after the failures.
    EXPECT_TRUE(std::filesystem::is_directory(platform::SystemRoot::resolve("/private/tmp/Norvo/ZUL/Tool")));
}

TEST_F(ZULSoftwareUpdateControllerTest, InstallProgressBecomesBytesOfTheEntry)
{
    auto controller = ZULSoftwareUpdateController::initWithSoftwareUpdateModel(entryAt("http://127.0.0.1:1/x.dmg", 1000, 1));
    controller->setDelegate(&m_heard);
    // Progress is a percentage of the whole and the delegate hears only the increase: 10 of 1000
    // bytes reports 100, then 25 adds 150, giving 250 and not 350.
    controller->didReceiveProgress(10);
    EXPECT_EQ(m_heard.received, 100u);
    controller->didReceiveProgress(25);
    EXPECT_EQ(m_heard.received, 250u);
}

} // namespace
