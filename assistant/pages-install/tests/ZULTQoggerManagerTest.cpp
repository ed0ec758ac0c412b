// The data-collection invite of the system check reaches the data-collection server with the model's
// device ID.
#include <testing/assistant/DataCollectionAgentProcess.h>
#include <testing/assistant/SenderProcesses.h>
#include "PagesTestSupport.h"

#include <pagesinstall/ZULTQoggerManager.h>

#include <beaconry/Beaconry.h>
#include <hostprobe/QBLinuxHostSystem.h>

#include <platform/core/Json.h>
#include <platform/core/Task.h>
#include <platform/core/UserDefaults.h>
#include <platform/system/DistributedNotificationCenter.h>

#include <torvane/ZULSequenceManager.h>

#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using platform::Value;

// A fixed locale keeps the requests independent of the language settings of the machine that runs
// the test.
class LocaleHost : public QBLinuxHostSystem {
public:
    std::optional<std::string> currentLocaleIdentifier() override { return "de_DE.UTF-8"; }
};

// A real HTTP server on its own thread stands in for the data-collection server. Its handlers do
// not run on the test's thread, so the recorded bodies and m_registOpen are used only under
// m_mutex.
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
        m_server.Post("/s/regist", [this](const httplib::Request& request, httplib::Response& response) {
            // A unique_lock is needed because the wait below releases the mutex while the request
            // is held. The test can then read m_registBodies and open the gate.
            std::unique_lock lock(m_mutex);
            m_registBodies.push_back(request.body);
            platform::RunLoop::main().post([] { }); // wakes the test's loop
            m_released.wait(lock, [this] { return m_registOpen; });
            response.set_content("{\"result\": true}", "application/json");
        });
        // Binding happens before the thread starts, so the port is known to the test as soon as
        // SetUp() returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_serving = std::thread([this] { m_server.listen_after_bind(); });
    }
    void TearDown() override
    {
        {
            // A test that failed early may have left the gate closed. It is opened and announced
            // before the server stops, since a handler that still waits would keep the serving
            // thread from ending and join() from returning.
            std::lock_guard lock(m_mutex);
            m_registOpen = true;
        }
        m_released.notify_all();
        m_server.stop();
        m_serving.join();
        QBHostSystem::install(nullptr);
        PagesUITest::TearDown();
    }
    // The address is written to the settings domain that Beaconry uses and is synchronized at
    // once, so it has to be set before the request it is meant for.
    void pointAt(const std::string& base)
    {
        platform::UserDefaults defaults(Beaconry::settingsDomain);
        defaults.set("ServerURL", base);
        ASSERT_TRUE(defaults.synchronize());
    }
    // Asks, and runs the main loop until the completion came.
    std::optional<bool> ask()
    {
        // The flag is atomic so that the completion may come on another thread, and the empty task
        // posted there wakes the main loop to test the condition again. The answer needs no lock,
        // because it is written before the flag is set and read after the flag was seen.
        std::atomic<bool> completed = false;
        std::optional<bool> answer;
        ZULTQoggerManager().confirmInviteTrialWithCompletionHandler(
            [&] {
                completed = true;
                platform::RunLoop::main().post([] { });
            },
            [&](bool invited) { answer = invited; });
        // The hour is only an upper bound for a completion that never comes; normally the loop
        // ends as soon as the flag is set.
        EXPECT_TRUE(platform::RunLoop::current().runUntil([&] { return completed.load(); }, std::chrono::hours(1)));
        return answer;
    }

    pagestest::SandboxRoot m_root;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_serving;
    std::mutex m_mutex;
    std::vector<std::string> m_bodies;
    std::vector<std::string> m_registBodies;
    std::condition_variable m_released;
    // Open by default, so registration requests are answered at once unless a test closes the
    // gate.
    bool m_registOpen = true;
};

TEST_F(ZULTQoggerManagerTest, TheInviteCarriesTheModelsDeviceIDAndItsAnswerComesBeforeTheCompletion)
{
    pointAt("http://127.0.0.1:" + std::to_string(m_port));
    // An empty optional is not equal to true, so this also fails when the completion came without
    // an answer.
    EXPECT_EQ(ask(), true);
    std::lock_guard lock(m_mutex);
    ASSERT_EQ(m_bodies.size(), 1u);
    auto body = platform::Json::parse(m_bodies[0]);
    ASSERT_TRUE(body) << m_bodies[0];
    EXPECT_EQ(body->get("device_id"), platform::Value("NORVO NV-Demo 300"));
}


// The registration against the local server and an agent on the private bus. The agent is a process
// whose executable lies in the agent's application; another poster of the answer is not believed.
class ZULTQoggerRegistrationTest : public ZULTQoggerManagerTest {
protected:
    // The base fixture has to come first, because the server address needs the port that it binds.
    void SetUp() override
    {
        ZULTQoggerManagerTest::SetUp();
        pointAt("http://127.0.0.1:" + std::to_string(m_port));
        ZULSequenceManager::sharedManager()->sequenceCaches().isAcceptTQ = true;
        m_agentProcess.emplace();
        ASSERT_TRUE(m_agentProcess->launched());
        m_agentName = m_agent.senderName().valueOr("");
        m_otherName = m_other.senderName().valueOr("");
        ASSERT_FALSE(m_agentName.empty());
        // Replaces the lookup from a bus sender to its process: the agent's name leads to the
        // agent process, any other name to the test itself, whose executable lies outside the
        // agent's application. The names asked for are kept so that a test can tell when a sender
        // has been examined.
        assistanttest::injectSenderProcesses([this](const std::string& sender) -> std::optional<int> {
            m_askedSenders.push_back(sender);
            return sender == m_agentName ? m_agentProcess->processIdentifier() : ::getpid();
        });
        // The empty name subscribes to every notification on the bus, and that includes the
        // answers the test posts itself. Without the filter they would be counted by
        // waitForAgent().
        auto token = m_agent.addObserver("", platform::RunLoop::main(), [this](const platform::Notification& notification) {
            if (notification.name != ZULTQoggerManager::resultNotification) // not the answers posted here
                m_agentHeard.push_back(notification);
        });
        ASSERT_TRUE(token);
    }
    void TearDown() override
    {
        // The injected lookup captures the fixture, so it is removed from the shared services
        // before the fixture goes away.
        ZULSequenceManager::sharedManager()->services().set<ZULSenderProcesses>(nullptr);
        m_agentProcess.reset();
        ZULTQoggerManagerTest::TearDown();
    }
    void setGenre(int group)
    {
        pagestest::editUtf16(m_medium.path() / "_model/model.ini", "FLG_TQGroup=2", "FLG_TQGroup=" + std::to_string(group));
        useMedium();
        // The consent is given again after the medium has been loaded anew, so that it also holds
        // for the changed model.
        ZULSequenceManager::sharedManager()->sequenceCaches().isAcceptTQ = true;
    }
    // Runs the main loop until the agent heard `count` notifications.
    void waitForAgent(std::size_t count)
    {
        ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return m_agentHeard.size() >= count; }, std::chrono::hours(1)));
    }
    // The content is the same whichever center posts it; only the sender name of the connection
    // tells the agent from a stranger.
    void answer(platform::DistributedNotificationCenter& center, const char* flag)
    {
        ASSERT_TRUE(center.post(ZULTQoggerManager::resultNotification, {}, Value::dictionary({ { "IsAlreadyAnswered", flag } })));
    }

    platform::DistributedNotificationCenter m_agent { platform::DistributedNotificationCenter::configuredBus() };
    // A second connection to the same bus with a sender name of its own, used for the answer that
    // must not be believed.
    platform::DistributedNotificationCenter m_other { platform::DistributedNotificationCenter::configuredBus() };
    std::string m_agentName;
    std::string m_otherName;
    std::optional<DataCollectionAgentProcess> m_agentProcess;
    std::vector<platform::Notification> m_agentHeard;
    std::vector<std::string> m_askedSenders;
};

TEST_F(ZULTQoggerRegistrationTest, AnInvitedPrinterAsksTheAgentAndRegistersWithoutHoldingTheWindow)
{
    auto manager = std::make_shared<ZULTQoggerManager>();
    ASSERT_EQ(manager->productGenre(), "BIJ");
    {
        std::lock_guard lock(m_mutex);
        // With the gate closed the server records the registration and then holds its reply, which
        // gives the test time to look at the main loop.
        m_registOpen = false;
    }
    std::optional<bool> already;
    bool completed = false;
    manager->registWithSerialID("SN0042", [&] { completed = true; }, [&](bool answered) { already = answered; });
    waitForAgent(1);
    ASSERT_EQ(m_agentHeard[0].name, ZULTQoggerManager::inquireNotification);
    EXPECT_EQ(m_agentHeard[0].userInfo, Value::dictionary({ { "Genre", "BIJ" }, { "DeviceID", "NORVO NV-Demo 300" }, { "SerialID", "SN0042" } }));
    // The stranger says YES and the agent later says NO, so the final value shows whose answer was
    // used.
    answer(m_other, "YES");
    // Waits until the stranger's sender has been looked up. Without this the next check could pass
    // merely because the answer had not arrived yet.
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] {
        return std::find(m_askedSenders.begin(), m_askedSenders.end(), m_otherName) != m_askedSenders.end();
    }, std::chrono::hours(1)));
    platform::RunLoop::current().runUntilIdle();
    EXPECT_FALSE(already) << "another poster's answer is not the agent's";
    answer(m_agent, "NO");
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] {
        std::lock_guard lock(m_mutex);
        return !m_registBodies.empty();
    }, std::chrono::hours(1)));
    // The main loop keeps running while the registration request waits on the server.
    bool ran = false;
    // The server is still holding the registration at this point, so the task can run only if the
    // request does not block the main loop.
    platform::RunLoop::main().post([&] { ran = true; });
    platform::RunLoop::current().runUntilIdle();
    EXPECT_TRUE(ran);
    // This tests whether there is any value at all, not whether the value is false: nothing may be
    // reported before the server has replied.
    EXPECT_FALSE(already);
    {
        std::lock_guard lock(m_mutex);
        m_registOpen = true;
    }
    m_released.notify_all();
    // Waiting for either handler lets a wrong outcome end the wait at once instead of using up the
    // hour.
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return already.has_value() || completed; }, std::chrono::hours(1)));
    // The optional must hold a value and that value must be false; an empty one would not be equal
    // to false.
    EXPECT_EQ(already, false) << "the answer of the other poster was not believed";
    EXPECT_FALSE(completed);
    // This lock is held to the end of the test. The mutex is not recursive, so nothing further
    // down on this thread may lock it again, and waitForAgent() does not.
    std::lock_guard lock(m_mutex);
    ASSERT_EQ(m_registBodies.size(), 1u);
    EXPECT_NE(m_registBodies[0].find("SN0042"), std::string::npos) << m_registBodies[0];

    bool told = false;
    // The results are given as a dictionary but reach the agent as JSON text, so { Q1: 2 } arrives
    // as {"Q1":"2"}. The return code is text as well.
    manager->notifyTQoggerEnqueteFinishWithAnswerDictionary(Value::dictionary({ { "SurveyResults", Value::dictionary({ { "Q1", "2" } }) } }),
        [&] { told = true; });
    // The count is a total since the start: the inquiry was the first notification, so the finish
    // notice is the second and has index 1.
    waitForAgent(2);
    EXPECT_EQ(m_agentHeard[1].name, ZULTQoggerManager::finishNotification);
    EXPECT_EQ(m_agentHeard[1].userInfo.get("ReturnCode"), Value("0"));
    EXPECT_EQ(m_agentHeard[1].userInfo.get("SurveyResults"), Value("{\"Q1\":\"2\"}"));
    platform::RunLoop::current().runUntilIdle();
    EXPECT_TRUE(told);
}

TEST_F(ZULTQoggerRegistrationTest, WithoutGenreOrAgentOrInvitationOnlyTheCompletionRuns)
{
    struct Case { const char* what; int group; bool agent; };
    for (auto [what, group, agent] : { Case { "no genre", 0, true }, Case { "no agent", 2, false } }) {
        SCOPED_TRACE(what);
        if (group != 2)
            setGenre(group);
        if (!agent)
            std::filesystem::remove_all(platform::SystemRoot::resolve(ZULTQoggerManager::agentPath));
        auto manager = std::make_shared<ZULTQoggerManager>();
        bool completed = false;
        bool succeeded = false;
        manager->registWithSerialID("SN0042", [&] { completed = true; }, [&](bool) { succeeded = true; });
        ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return completed; }, std::chrono::hours(1)));
        EXPECT_FALSE(succeeded);
        // The loop is emptied before the recorded notifications are checked, so one that was
        // posted but not yet delivered would still be noticed.
        platform::RunLoop::current().runUntilIdle();
        EXPECT_TRUE(m_agentHeard.empty()) << "nothing is posted to the agent";
        manager->notifyTQoggerEnqueteFinishWithAskLaterWithCompletionHandler([] { });
    }
}

TEST_F(ZULTQoggerRegistrationTest, OnlyAProcessInsideTheAgentCounts)
{
    EXPECT_TRUE(ZULTQoggerManager::isAgentProcess(m_agentProcess->processIdentifier()));
    // The test's own process is running but its executable lies elsewhere, so being alive is not
    // enough; -1 stands for no process at all.
    EXPECT_FALSE(ZULTQoggerManager::isAgentProcess(::getpid()));
    EXPECT_FALSE(ZULTQoggerManager::isAgentProcess(-1));
    EXPECT_EQ(ZULTQoggerManager::productGenreForGroup(4), "SCN");
    // An empty flag means that the answer cannot be read, which is kept apart from a no: "0" gives
    // false, while "maybe", a missing key or a value that is no dictionary gives nothing.
    struct Case { Value info; std::optional<bool> flag; };
    for (const auto& [info, flag] : { Case { Value::dictionary({ { "IsAlreadyAnswered", "YES" } }), true },
             Case { Value::dictionary({ { "IsAlreadyAnswered", "0" } }), false }, Case { Value::dictionary({ { "IsAlreadyAnswered", "maybe" } }), std::nullopt },
             Case { Value::dictionary(), std::nullopt }, Case { Value("YES"), std::nullopt } }) {
        SCOPED_TRACE(info.describe());
        EXPECT_EQ(ZULTQoggerManager::alreadyAnsweredOf(info), flag);
    }
    EXPECT_EQ(ZULTQoggerManager::surveyResultsText(Value::dictionary({ { "Other", "x" } })), std::nullopt) << "answers without results";
    // Group 8 has no genre, which agrees with the system check, where a model of that group moves
    // on without asking for an invitation.
    EXPECT_EQ(ZULTQoggerManager::productGenreForGroup(8), std::nullopt);
}

} // namespace
