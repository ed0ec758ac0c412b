// The data-collection requests against the local servers.
#include <beaconry/Beaconry.h>

#include <servers/LocalServerProcess.h>

#include <hostprobe/QBHostSystem.h>
#include <hostprobe/QBLinuxHostSystem.h>
#include <tessel/QBDebugObject.h>
#include <tessel/QBLog.h>

#include <platform/core/File.h>
#include <platform/core/Json.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/TestHook.h>
#include <platform/core/UserDefaults.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::Value;

namespace {

class LocaleHost : public QBLinuxHostSystem {
public:
    explicit LocaleHost(std::optional<std::string> locale) : m_locale(std::move(locale)) { }
    std::optional<std::string> currentLocaleIdentifier() override { return m_locale; }

private:
    std::optional<std::string> m_locale;
};

// A sandbox root whose settings point the client at a local server over a fixture folder.
class BeaconryTest : public testing::Test {
protected:
    void start(const char* fixture, std::optional<std::string> locale = "de_DE.UTF-8")
    {
        m_folder = fs::temp_directory_path() / ("beaconry-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        m_root.emplace(m_folder);
        QBHostSystem::install(std::make_shared<LocaleHost>(std::move(locale)));
        QBLog::sharedObject()->setLogFilePath(m_folder / "test.log");
        m_server = std::make_unique<LocalServerProcess>(fs::path(BEACONRY_FIXTURES) / fixture);
        ASSERT_TRUE(m_server->started());
        platform::UserDefaults defaults(Beaconry::settingsDomain);
        defaults.set("ServerURL", m_server->base());
        ASSERT_TRUE(defaults.synchronize());
    }
    void TearDown() override
    {
        m_server.reset();
        QBLog::sharedObject()->setLogFilePath(std::nullopt);
        QBHostSystem::install(nullptr);
        m_root.reset();
        fs::remove_all(m_folder);
    }
    std::string log() const { return platform::File::read(m_folder / "test.log", 1 << 20).valueOr(""); }

    fs::path m_folder;
    std::optional<platform::ScopedSystemRoot> m_root;
    std::unique_ptr<LocalServerProcess> m_server;
};

struct AsyncOutcome {
    int successes = 0;
    int failures = 0;
    bool answer = false;
    std::optional<platform::Error> error;
    std::thread::id thread;
};

template <class Start>
AsyncOutcome runAsync(Start start)
{
    AsyncOutcome outcome;
    std::promise<void> done;
    start(
        [&](bool answer) {
            ++outcome.successes;
            outcome.answer = answer;
            outcome.thread = std::this_thread::get_id();
            done.set_value();
        },
        [&](const std::optional<platform::Error>& error) {
            ++outcome.failures;
            outcome.error = error;
            outcome.thread = std::this_thread::get_id();
            done.set_value();
        });
    done.get_future().wait();
    return outcome;
}

} // namespace

TEST_F(BeaconryTest, InviteAnswersYesAndSendsTheFullForm)
{
    start("yes");
    Beaconry client;
    EXPECT_TRUE(client.synchronousAccessInviteWithSerialID("SN-SECRET-1", "MFG:Norvo;MDL:XP 100;"));
    auto outcome = runAsync([&](auto s, auto f) { client.accessInviteWithSerialID("SN-SECRET-1", "MFG:Norvo;MDL:XP 100;", s, f); });
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_TRUE(outcome.answer);
    EXPECT_NE(outcome.thread, std::this_thread::get_id());

    auto requests = m_server->requestLog();
    EXPECT_NE(requests.find("POST /s/invite {\"agent_type\":5,\"country_id\":\"DE\",\"device_id\":\"MFG:Norvo;MDL:XP 100;\",\"serial_id\":\"SN-SECRET-1\"}"),
        std::string::npos)
        << requests;
    // The serial number reaches the server, never the log.
    auto written = log();
    EXPECT_NE(written.find("Beaconry postJSONString : "), std::string::npos);
    EXPECT_NE(written.find("Beaconry responseJSONString : {\"result\":true}"), std::string::npos);
    EXPECT_EQ(written.find("SN-SECRET-1"), std::string::npos) << written;
}

TEST_F(BeaconryTest, AnswersThatAreNotTrueGiveNoThroughTheSuccessHandler)
{
    start("no");
    Beaconry client;
    const char* devices[] = { "PLAIN", "RESULT-MISSING", "NOT-JSON" };
    for (const char* device : devices) {
        SCOPED_TRACE(device);
        auto outcome = runAsync([&](auto s, auto f) { client.accessInviteTrialWithDeviceID(device, s, f); });
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_FALSE(outcome.answer);
        EXPECT_FALSE(client.synchronousAccessInviteTrialWithDeviceID(device));
    }
    auto down = runAsync([&](auto s, auto f) { client.accessInviteTrialWithDeviceID("SERVER-DOWN", s, f); });
    EXPECT_EQ(down.failures, 1);
    ASSERT_TRUE(down.error);
    EXPECT_EQ(down.error->code(), 503);
    EXPECT_NE(m_server->requestLog().find("{\"agent_type\":5,\"country_id\":\"DE\",\"device_id\":\"PLAIN\"}"), std::string::npos);
}

TEST_F(BeaconryTest, MissingInputsSendNothing)
{
    start("yes");
    Beaconry client;
    EXPECT_FALSE(client.synchronousAccessInviteWithSerialID("", "DEV"));
    EXPECT_FALSE(client.synchronousAccessRegistWithSerialID("SN", ""));
    EXPECT_FALSE(client.synchronousAccessStatusWithParameters(Value()));
    auto outcome = runAsync([&](auto s, auto f) { client.accessStatusWithSerialID("", "DEV", s, f); });
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(m_server->requestLog(), "");
}

TEST_F(BeaconryTest, NoCountryCodeBuildsNoForm)
{
    start("yes", std::nullopt);
    EXPECT_TRUE(Beaconry::getDCTrialParametersWithDeviceID("DEV").isNull());
    EXPECT_TRUE(Beaconry::getDCParametersWithSerialID("SN", "DEV").isNull());
    EXPECT_FALSE(Beaconry().synchronousAccessInviteTrialWithDeviceID("DEV"));
    EXPECT_EQ(m_server->requestLog(), "");
}

TEST(Beaconry, FormsAndEndpoints)
{
    QBHostSystem::install(std::make_shared<LocaleHost>("fr_FR.UTF-8"));
    auto trial = Beaconry::getDCTrialParametersWithDeviceID("DEV");
    EXPECT_EQ(trial.size(), 3u);
    EXPECT_TRUE(trial.get("agent_type").isInteger());
    EXPECT_EQ(trial.get("country_id"), Value("FR"));
    EXPECT_EQ(Beaconry::getDCParametersWithSerialID("SN", "DEV").size(), 4u);
    QBHostSystem::install(nullptr);

    EXPECT_EQ(Beaconry::getInviteURL()->path(), "/s/invite");
    EXPECT_EQ(Beaconry::getCollectionURL()->path(), "/s/devices/statuses");
    EXPECT_EQ(Beaconry::getRegistURL()->scheme(), "https");
    platform::TestHook<QBDebugObject>::Scoped staging(
        std::make_shared<QBDebugObject>(Value::dictionary({ { "DCStagingAccess", true } })));
    EXPECT_TRUE(Beaconry::isDCStagingAccess());
    EXPECT_NE(Beaconry::serverBase(), "https://dc.norvo.com");
}

TEST(Beaconry, ParseResponseData)
{
    const std::pair<const char*, bool> cases[] = {
        { "{\"result\":true}", true }, { "{\"result\":false}", false }, { "{\"result\":\"true\"}", false },
        { "{\"result\":1}", false }, { "{}", false }, { "[true]", false }, { "not json", false }, { "", false },
    };
    for (const auto& [body, answer] : cases) {
        SCOPED_TRACE(body);
        EXPECT_EQ(Beaconry::parseResponseData(body), answer);
    }
}
