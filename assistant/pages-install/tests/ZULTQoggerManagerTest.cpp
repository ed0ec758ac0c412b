// The data-collection invite of the system check reaches the data-collection server with the model's
// device ID.
#include "PagesTestSupport.h"

#include <pagesinstall/ZULTQoggerManager.h>

#include <beaconry/Beaconry.h>
#include <hostprobe/QBLinuxHostSystem.h>

#include <platform/core/Json.h>
#include <platform/core/UserDefaults.h>

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

class LocaleHost : public QBLinuxHostSystem {
public:
    std::optional<std::string> currentLocaleIdentifier() override { return "de_DE.UTF-8"; }
};

class ZULTQoggerManagerTest : public pagestest::PagesUITest {
protected:
    void SetUp() override
    {
        PagesUITest::SetUp();
        QBHostSystem::install(std::make_shared<LocaleHost>());
        m_server.Post("/s/invite", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            m_bodies.push_back(request.body);
            response.set_content("{\"result\": true}", "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_serving = std::thread([this] { m_server.listen_after_bind(); });
    }
    void TearDown() override
    {
        m_server.stop();
        m_serving.join();
        QBHostSystem::install(nullptr);
        PagesUITest::TearDown();
    }
    void pointAt(const std::string& base)
    {
        platform::UserDefaults defaults(Beaconry::settingsDomain);
        defaults.set("ServerURL", base);
        ASSERT_TRUE(defaults.synchronize());
    }
    // Asks, and runs the main loop until the completion came.
    std::optional<bool> ask()
    {
        std::atomic<bool> completed = false;
        std::optional<bool> answer;
        ZULTQoggerManager().confirmInviteTrialWithCompletionHandler(
            [&] {
                completed = true;
                platform::RunLoop::main().post([] { });
            },
            [&](bool invited) { answer = invited; });
        EXPECT_TRUE(platform::RunLoop::current().runUntil([&] { return completed.load(); }, std::chrono::hours(1)));
        return answer;
    }

    pagestest::SandboxRoot m_root;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_serving;
    std::mutex m_mutex;
    std::vector<std::string> m_bodies;
};

TEST_F(ZULTQoggerManagerTest, TheInviteCarriesTheModelsDeviceIDAndItsAnswerComesBeforeTheCompletion)
{
    pointAt("http://127.0.0.1:" + std::to_string(m_port));
    EXPECT_EQ(ask(), true);
    std::lock_guard lock(m_mutex);
    ASSERT_EQ(m_bodies.size(), 1u);
    auto body = platform::Json::parse(m_bodies[0]);
    ASSERT_TRUE(body) << m_bodies[0];
    EXPECT_EQ(body->get("device_id"), platform::Value("Sample Inkjet 100"));
}

} // namespace
