// The request sequence, the firmware check and the redirect service against the local servers.
#include "UpdraftTestSupport.h"

#include <updraft/QBCenServerAccess.h>
#include <updraft/QBCenServerSettings.h>
#include <updraft/QBCenUpdateController.h>
#include <updraft/QBGoNorvoServerURL.h>

#include <servers/LocalServerProcess.h>

#include <gtest/gtest.h>

#include <future>
#include <regex>

namespace fs = std::filesystem;

namespace {

class ServerTest : public testing::Test {
protected:
    void start(const char* fixture)
    {
        m_server = std::make_unique<LocalServerProcess>(fs::path(UPDRAFT_FIXTURES) / fixture);
        ASSERT_TRUE(m_server->started());
        m_root.setSetting(QBCenServerSettings::domain, "UpdateServer", m_server->base());
        m_root.setSetting(QBCenServerSettings::domain, "RedirectServer", m_server->base());
        m_root.setSetting(QBCenServerSettings::domain, "WebDomain", "127.0.0.1:" + std::to_string(m_server->port()));
    }
    void TearDown() override { m_server.reset(); }

    // The CTI values of the update requests the server saw, in order.
    std::vector<std::string> requestedCategories() const
    {
        std::vector<std::string> categories;
        std::regex cti("CTI=([0-9]+)");
        auto log = m_server->requestLog();
        for (std::sregex_iterator it(log.begin(), log.end(), cti), end; it != end; ++it)
            categories.push_back((*it)[1]);
        return categories;
    }

    struct Outcome {
        int successes = 0;
        int failures = 0;
        std::optional<platform::Error> error;
    };
    Outcome runSequence(const std::shared_ptr<QBCenUpdateController>& controller)
    {
        Outcome outcome;
        std::promise<void> done;
        controller->startAccess(
            [&] {
                ++outcome.successes;
                done.set_value();
            },
            [&](const platform::Error& error) {
                ++outcome.failures;
                outcome.error = error;
                done.set_value();
            });
        done.get_future().wait();
        return outcome;
    }

    SandboxRoot m_root;
    std::unique_ptr<LocalServerProcess> m_server;
};

} // namespace

TEST_F(ServerTest, SequenceFillsEveryListInTheFixedOrder)
{
    start("sequence");
    auto controller = QBCenUpdateController::create({ "XP-100" });
    auto outcome = runSequence(controller);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(requestedCategories(), (std::vector<std::string> { "60", "61", "4", "45", "98", "15", "81", "58", "64", "63" }));

    EXPECT_EQ(controller->targetSoftwareNames(), (std::vector<std::string> { "NetTool:58", "Tool" }));
    EXPECT_EQ(controller->bundleSoftware()->names(), (std::vector<std::string> { "Tool", "ToolInfo" }));
    EXPECT_EQ(controller->printerDriver()->names(), (std::vector<std::string> { "XP-100" }));
    EXPECT_EQ(controller->printerDriver()->modelForName("XP-100")->version(), "5.1");
    EXPECT_EQ(controller->psDriver()->names(), (std::vector<std::string> { "XP-100" }));
    EXPECT_EQ(controller->scannerDriver2()->names(), (std::vector<std::string> { "XP-100 Scan" }));
    EXPECT_EQ(controller->scannerDriver()->names(), (std::vector<std::string> { "XP-100", "XP-100 Scan" }));
    EXPECT_EQ(controller->usersManual()->names(), (std::vector<std::string> { "XP-100" }));
    EXPECT_EQ(controller->linkmereSoftware()->names(), (std::vector<std::string> { "NetToolInfo" }));
    EXPECT_EQ(controller->fwUpdateHeader()->names(), (std::vector<std::string> { "XP-100_NWFW", "XP-100" }));
    EXPECT_EQ(controller->fwUpdateBody()->count(), 2u);

    auto tool = controller->softwareInfoForName("Tool");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->preferredDisplayName(), "Norvo Tool");
    auto netTool = controller->softwareInfoForName("NetTool:58");
    ASSERT_TRUE(netTool);
    EXPECT_EQ(netTool->applicationName(), "NetTool.app");
    EXPECT_EQ(controller->softwareInfoForName("NetTool:61"), nullptr);
    EXPECT_EQ(controller->softwareModelForName("Tool")->name(), "ToolInfo");
    EXPECT_EQ(controller->softwareModelForName("A:B:58"), nullptr);
}

TEST_F(ServerTest, FailureAtStepFourKeepsExactlyTheFirstThreeLists)
{
    start("step4fails");
    auto controller = QBCenUpdateController::create({ "XP-100" });
    auto outcome = runSequence(controller);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, 1);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), 500);
    EXPECT_TRUE(controller->productSoftwareInfo());
    ASSERT_TRUE(controller->bundleSoftware());
    EXPECT_EQ(controller->bundleSoftware()->count(), 0u); // a "Message=" answer is an empty list, no failure
    EXPECT_TRUE(controller->printerDriver());
    EXPECT_FALSE(controller->psDriver());
    EXPECT_FALSE(controller->scannerDriver2());
    EXPECT_FALSE(controller->scannerDriver());
    EXPECT_FALSE(controller->usersManual());
    EXPECT_FALSE(controller->linkmereSoftware());
    EXPECT_FALSE(controller->fwUpdateHeader());
    EXPECT_FALSE(controller->fwUpdateBody());
    EXPECT_EQ(requestedCategories(), (std::vector<std::string> { "60", "61", "4", "45" }));
}

TEST_F(ServerTest, AnswerThatIsNotUTF8ReachesTheParserAsNoText)
{
    start("sequence");
    std::promise<std::optional<std::string>> text;
    QBCenServerAccess(platform::URL::parse(m_server->base() + "/files/latin1.txt"))
        .access([&](const std::optional<std::string>& answer) { text.set_value(answer); },
            [&](const platform::Error&) { text.set_value("failure"); });
    EXPECT_EQ(text.get_future().get(), std::nullopt);
}

TEST_F(ServerTest, FirmwareCheckDownloadsUnpacksAndCompares)
{
    start("sequence");
    auto controller = QBCenUpdateController::create({ "XP-100" });
    std::promise<void> done;
    controller->requestFWUpdateHeader({ "XP-100", "XP-900" },
        [&](auto list) {
            controller->setFwUpdateHeader(list);
            done.set_value();
        },
        [&](const auto&) { done.set_value(); });
    done.get_future().wait();
    auto headers = controller->fwUpdateHeader();
    ASSERT_TRUE(headers);
    ASSERT_TRUE(headers->networkModelForName("xp-100"));

    EXPECT_EQ(headers->compareFWVersion("AB04", "XP-100"), 1);
    EXPECT_EQ(headers->compareFWVersion("AB05", "XP-100"), 0);
    EXPECT_EQ(headers->compareFWVersion("AB06", "XP-100"), -1);
    EXPECT_EQ(headers->compareFWVersion("NW01", "XP-100_NWFW"), 1);
    EXPECT_EQ(headers->compareFWVersion("AB04", "XP-300"), 0); // no record
    EXPECT_EQ(headers->compareFWVersion("AB04", "XP-900"), 0); // download fails
    QBCenFWUpdateHeader truncated("x\n\n[XP-100;MacX10]\nDriverLocation=" + m_server->base() + "/files/short.zip\n");
    EXPECT_EQ(truncated.compareFWVersion("AB04", "XP-100"), 0); // the server sends fewer bytes than it announced

    // Several checks at once, each in its own folder, each with its own answer.
    const std::pair<const char*, int> cases[] = { { "AB04", -1 }, { "AB05", 0 }, { "AB06", 1 }, { "AB04", -1 },
        { "AB06", 1 }, { "AB05", 0 } };
    std::vector<std::promise<int>> answers(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        headers->compareFWVersion(cases[i].first, "AB05", "XP-100", [&answers, i](int result) { answers[i].set_value(result); });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers[i].get_future().get(), cases[i].second);
    }
    auto parent = QBCenFWUpdateHeader::temporaryParent();
    EXPECT_TRUE(!fs::exists(parent) || fs::is_empty(parent));
}

TEST_F(ServerTest, RedirectTellsADeepPageFromTheHomePage)
{
    start("sequence");
    QBGoNorvoServerURL known;
    known.appendPRN("XP-100");
    ASSERT_TRUE(known.redirectURL());
    EXPECT_EQ(known.redirectURL()->path(), "/files/ToolInfo.plist");
    EXPECT_FALSE(known.isBadLink());

    QBGoNorvoServerURL unknown;
    unknown.appendPRN("XP 999");
    EXPECT_TRUE(unknown.isBadLink());
    // The first answer is kept.
    unknown.appendPRN("XP-100");
    EXPECT_TRUE(unknown.isBadLink());

    m_server.reset();
    QBGoNorvoServerURL unreachable;
    EXPECT_FALSE(unreachable.redirectURL());
    EXPECT_FALSE(unreachable.isBadLink());
}
