// Usage analytics: the events' form fields, and the hits that reach the local servers' measurement
// endpoint only while sending is on.
#include "FinishTestSupport.h"

#include <servers/LocalServerProcess.h>

#include <torvane/ZULGAEventModel.h>
#include <torvane/ZULGoogleAnalyticsManager.h>

#include <hostprobe/QBLinuxHostSystem.h>
#include <tessel/QBLog.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/UserDefaults.h>

#include <fstream>
#include <thread>

namespace {

using platform::Value;

TEST(ZULGAEventModel, EventsWriteTheirTextsFormEncoded)
{
    struct Case { ZULGAEventModel event; const char* expected; };
    const Case cases[] = {
        { ZULGAEventModel::initWithCategory(0, 6, 80, 1), "&ec=Install&ea=Driver&el=Norvo&ev=1" },
        { ZULGAEventModel::initWithCategory(0, 6, 81, 1), "&ec=Install&ea=Driver&el=AirPrint&ev=1" },
        { ZULGAEventModel::initWithCategory(1, 3, 13, 2), "&ec=Connect&ea=Success&el=Multi-NIC%202.4GHz&ev=2" },
        { ZULGAEventModel::initWithCategory(0, 2, std::string("Ink & Paper=1"), 1), "&ec=Install&ea=Product&el=Ink%20%26%20Paper%3D1&ev=1" },
        { ZULGAEventModel::initWithCategory(1, 4, 34, 1), "&ec=Connect&ea=Failure&el=WPS%2FAOSS&ev=1" },
    };
    for (const auto& [event, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(event.urlParam(), expected);
        EXPECT_EQ(event.description(), expected);
    }
}

class AnalyticsHits : public finishtest::SandboxedRoot, public connecttest::ConnectUITest {
protected:
    void SetUp() override
    {
        ConnectUITest::SetUp();
        {
            std::ifstream log(QBLog::sharedObject()->logFilePath());
            for (std::string line; std::getline(log, line);)
                if (line.ends_with(" success") || line.ends_with(" failure"))
                    ++m_answersBefore;
        }
        QBHostSystem::install(std::make_shared<finishtest::WiredHost>());
        // Under the current root: the URL framework reads the authority's path as a path of that root.
        auto tls = platform::SystemRoot::resolve("/tls");
        std::filesystem::create_directories(tls);
        auto certificate = TestCertificate::make(tls);
        ASSERT_TRUE(certificate);
        m_servers = std::make_unique<LocalServerProcess>(SERVERS_FIXTURES "/sample", certificate);
        ASSERT_TRUE(m_servers->started());
        finishtest::setDefault("com.norvo.QBURLConnection", "CertificateAuthorities", certificate->certificate.string());
        platform::UserDefaults defaults(ZULGoogleAnalyticsManager::settingsDomain);
        defaults.set("AnalyticsServer", m_servers->base());
        defaults.set("AnalyticsTrackingID", "UA-TEST-1");
        ASSERT_TRUE(defaults.synchronize());
    }
    void TearDown() override
    {
        QBHostSystem::install(nullptr);
        m_servers.reset();
        ConnectUITest::TearDown();
    }
    // Every hit's answer handler runs on the connection framework's thread and logs its end; the test
    // waits for those lines so that no handler outlives the test's clock.
    void waitForAnswers(std::size_t count)
    {
        auto ends = [] {
            std::ifstream log(QBLog::sharedObject()->logFilePath());
            std::size_t found = 0;
            for (std::string line; std::getline(log, line);)
                if (line.ends_with(" success") || line.ends_with(" failure"))
                    ++found;
            return found;
        };
        for (int attempt = 0; attempt < 20000 && ends() < m_answersBefore + count; ++attempt)
            std::this_thread::yield();
        EXPECT_GE(ends(), m_answersBefore + count);
    }
    // The measurement hits the servers logged, once `count` of them arrived.
    std::vector<std::string> hits(std::size_t count)
    {
        std::vector<std::string> found;
        for (int attempt = 0; attempt < 2000; ++attempt) {
            found.clear();
            auto log = m_servers->requestLog();
            std::size_t start = 0;
            while (start < log.size()) {
                auto end = log.find('\n', start);
                auto line = log.substr(start, end == std::string::npos ? std::string::npos : end - start);
                start = end == std::string::npos ? log.size() : end + 1;
                // "<n> POST /collect?<decoded fields> <body>": the body is what was sent.
                auto body = line.rfind(" v=1&t=event");
                if (line.find(" POST /collect") != std::string::npos && body != std::string::npos)
                    found.push_back(line.substr(body + 1));
            }
            if (found.size() >= count)
                break;
            std::this_thread::yield();
        }
        return found;
    }

    std::unique_ptr<LocalServerProcess> m_servers;
    std::size_t m_answersBefore = 0;
};

TEST_F(AnalyticsHits, OnlyHitsSentWhileOptedInReachTheEndpoint)
{
    ZULGoogleAnalyticsManager analytics;
    analytics.sendLog(0, 6, 80);
    analytics.sendLog(0, 2, std::string("Before"));
    analytics.setIsGAEnabled(true);
    analytics.sendLog(0, 2, std::string("Ink & Paper"));
    auto sent = hits(1);
    ASSERT_EQ(sent.size(), 1u);
    auto expected = "v=1&t=event&cid=" + analytics.uuid() + "&tid=UA-TEST-1";
    EXPECT_EQ(sent[0].rfind(expected, 0), 0u) << sent[0];
    EXPECT_NE(sent[0].find("&ds=app&"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("&ua=macOS%20"), std::string::npos) << sent[0];
    EXPECT_EQ(sent[0].substr(sent[0].find("&ec=")), "&ec=Install&ea=Product&el=Ink%20%26%20Paper&ev=1");
    analytics.setIsGAEnabled(false);
    analytics.sendLog(1, 3, 20);
    analytics.setIsGAEnabled(true);
    analytics.sendLog(1, 3, 30);
    sent = hits(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].substr(sent[1].find("&ec=")), "&ec=Connect&ea=Success&el=USB&ev=1");
    EXPECT_EQ(analytics.uuid(), analytics.uuid()) << "one client for the run";
    waitForAnswers(2);
}

TEST_F(AnalyticsHits, NoUsableNetworkOrNoUsableEndpointSendsNothing)
{
    struct Offline : QBLinuxHostSystem {
        std::vector<QBNetworkService> networkServices() override { return {}; }
    };
    QBHostSystem::install(std::make_shared<Offline>());
    ZULGoogleAnalyticsManager analytics;
    analytics.setIsGAEnabled(true);
    analytics.sendLog(0, 6, 80);
    QBHostSystem::install(std::make_shared<finishtest::WiredHost>());
    platform::UserDefaults defaults(ZULGoogleAnalyticsManager::settingsDomain);
    defaults.set("AnalyticsServer", Value());
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_FALSE(ZULGoogleAnalyticsManager::endpoint()) << "no endpoint is built in";
    // Plain http to the very same server: the hit would name the computer in the clear.
    auto plain = m_servers->base();
    plain.replace(0, plain.find(':'), "http");
    for (const auto& unusable : { std::string("file:///tmp"), plain }) {
        SCOPED_TRACE(unusable);
        defaults.set("AnalyticsServer", unusable);
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_FALSE(ZULGoogleAnalyticsManager::endpoint());
        analytics.sendLog(0, 6, 81);
    }
    defaults.set("AnalyticsServer", m_servers->base() + "/");
    ASSERT_TRUE(defaults.synchronize());
    analytics.sendLog(1, 0, 22);
    auto sent = hits(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(sent[0].find("&ec=")), "&ec=Connect&ea=Type&el=Wi-Fi&ev=1");
    waitForAnswers(1);
}

} // namespace
