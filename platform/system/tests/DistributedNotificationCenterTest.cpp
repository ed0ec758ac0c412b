// Distributed notifications on a private bus: between processes, order, removal, threads, bad input.
#include <platform/system/DistributedNotificationCenter.h>

#include <testing/PrivateBus.h>

#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace platform {
namespace {

// Only a guard against a hang: every wait ends on the event it waits for.
constexpr auto eventLimit = std::chrono::seconds(60);

bool waitFor(const std::function<bool()>& done)
{
    return RunLoop::current().runUntil(done, eventLimit);
}

class DistributedNotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto started = testing::PrivateBus::start();
        ASSERT_TRUE(started) << started.error();
        m_bus = std::move(started.value());
    }

    const std::string& address() const { return m_bus->address(); }

    // Runs a tool on the private bus and waits for its end.
    Task::Result run(const std::string& path, const std::vector<std::string>& arguments)
    {
        ::setenv(DistributedNotificationCenter::busVariable, address().c_str(), 1);
        auto result = Task::run(path, arguments);
        ::unsetenv(DistributedNotificationCenter::busVariable);
        EXPECT_TRUE(result) << result.error();
        return result ? result.value() : Task::Result {};
    }

    std::unique_ptr<testing::PrivateBus> m_bus;
};

TEST_F(DistributedNotificationCenterTest, NotificationFromAnotherProcessArrivesWithItsObjectAndUserInfo)
{
    struct Case {
        std::vector<std::string> arguments;
        Value object;
        Value userInfo;
    };
    const Case cases[] = {
        { { "ZULFileHandleDataAvailableNotification", "installer: 12%\n" }, Value("installer: 12%\n"), {} },
        { { "ZULCommandDidFinishNotification", "-", "stdOut=rest", "stdError=" },
            {}, Value::dictionary({ { "stdOut", "rest" }, { "stdError", "" } }) },
        // An empty text is a text, not an absent object.
        { { "Empty", "" }, Value(""), {} },
    };
    DistributedNotificationCenter center(address());
    std::vector<Notification> received;
    auto token = center.addObserver("", RunLoop::current(), [&](const Notification& n) { received.push_back(n); });
    ASSERT_TRUE(token) << token.error();
    for (auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        received.clear();
        auto result = run(POST_NOTIFICATION_TOOL, c.arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.standardError;
        ASSERT_TRUE(waitFor([&] { return !received.empty(); }));
        EXPECT_EQ(received[0].name, c.arguments.front());
        EXPECT_EQ(received[0].object, c.object);
        EXPECT_EQ(received[0].userInfo, c.userInfo);
    }
}

TEST_F(DistributedNotificationCenterTest, ObserversOnOneLoopSeeThePostsInOrderWhateverTheirNames)
{
    DistributedNotificationCenter poster(address());
    DistributedNotificationCenter observer(address());
    std::vector<std::string> seen;
    auto observe = [&](const char* who) {
        return [&seen, who](const Notification& n) { seen.push_back(std::string(who) + ":" + n.name + ":" + n.object.toString("-")); };
    };
    ASSERT_TRUE(observer.addObserver("Chunk", RunLoop::current(), observe("chunk")));
    ASSERT_TRUE(observer.addObserver("Finish", RunLoop::current(), observe("finish")));
    ASSERT_TRUE(observer.addObserver("", RunLoop::current(), observe("all")));

    for (const char* text : { "1", "2", "3" })
        ASSERT_TRUE(poster.post("Chunk", Value(text)));
    ASSERT_TRUE(poster.post("Finish"));
    ASSERT_TRUE(poster.post("Other", Value("x")));

    ASSERT_TRUE(waitFor([&] { return seen.size() == 9; }));
    const std::vector<std::string> expected = {
        "chunk:Chunk:1", "all:Chunk:1", "chunk:Chunk:2", "all:Chunk:2", "chunk:Chunk:3", "all:Chunk:3",
        "finish:Finish:-", "all:Finish:-", "all:Other:x",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(DistributedNotificationCenterTest, EachNotificationCarriesTheNameItsPosterTells)
{
    DistributedNotificationCenter first(address());
    DistributedNotificationCenter second(address());
    DistributedNotificationCenter observer(address());
    auto firstName = first.senderName();
    auto secondName = second.senderName();
    ASSERT_TRUE(firstName && secondName);
    EXPECT_NE(*firstName, *secondName);
    EXPECT_EQ(firstName->rfind(":", 0), 0u) << *firstName;
    std::vector<std::pair<std::string, std::string>> seen;
    ASSERT_TRUE(observer.addObserver("Ping", RunLoop::current(),
        DistributedNotificationCenter::SenderHandler([&](const Notification& n, const std::string& sender) {
            seen.emplace_back(n.object.toString(), sender);
        })));
    ASSERT_TRUE(first.post("Ping", Value("one")));
    ASSERT_TRUE(second.post("Ping", Value("two")));
    ASSERT_TRUE(waitFor([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[0], std::make_pair(std::string("one"), *firstName));
    EXPECT_EQ(seen[1], std::make_pair(std::string("two"), *secondName));
    EXPECT_FALSE(DistributedNotificationCenter("unix:path=/nonexistent/bus").senderName());
}

TEST_F(DistributedNotificationCenterTest, RemovedObserversAreNotCalledAndTheOthersStay)
{
    DistributedNotificationCenter center(address());
    int kept = 0;
    int removed = 0;
    int removedInHandler = 0;
    auto keptToken = center.addObserver("Ping", RunLoop::current(), [&](const Notification&) { ++kept; });
    auto removedToken = center.addObserver("Ping", RunLoop::current(), [&](const Notification&) { ++removed; });
    ObserverToken selfToken;
    auto self = center.addObserver("Ping", RunLoop::current(), [&](const Notification&) {
        ++removedInHandler;
        center.removeObserver(selfToken);
    });
    ASSERT_TRUE(keptToken && removedToken && self);
    selfToken = self.value();
    center.removeObserver(removedToken.value());
    center.removeObserver(removedToken.value());

    ASSERT_TRUE(center.post("Ping"));
    ASSERT_TRUE(center.post("Ping"));
    ASSERT_TRUE(waitFor([&] { return kept == 2; }));
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(removedInHandler, 1);

    // With its last observer gone the loop lets go of its connection; a new observer gets a fresh one.
    center.removeObserver(keptToken.value());
    bool again = false;
    ASSERT_TRUE(center.addObserver("Ping", RunLoop::current(), [&](const Notification&) { again = true; }));
    ASSERT_TRUE(center.post("Ping"));
    EXPECT_TRUE(waitFor([&] { return again; }));
    EXPECT_EQ(kept, 2);
}

TEST_F(DistributedNotificationCenterTest, ObserverAddedFromAnotherThreadRunsOnItsLoop)
{
    DistributedNotificationCenter center(address());
    RunLoop& loop = RunLoop::current();
    std::thread::id ranOn;
    std::thread worker([&] {
        auto token = center.addObserver("Done", loop, [&](const Notification&) { ranOn = std::this_thread::get_id(); });
        ASSERT_TRUE(token);
        ASSERT_TRUE(center.post("Done"));
    });
    worker.join();
    ASSERT_TRUE(waitFor([&] { return ranOn != std::thread::id(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(DistributedNotificationCenterTest, EveryLoopWithAnObserverGetsItsOwnDelivery)
{
    DistributedNotificationCenter center(address());
    RunLoop& mainLoop = RunLoop::current();
    bool workerReady = false;
    std::atomic<bool> workerGotIt { false };
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        auto token = center.addObserver("Done", RunLoop::current(), [&](const Notification&) {
            workerGotIt = std::this_thread::get_id() == workerId;
        });
        EXPECT_TRUE(token);
        mainLoop.post([&] { workerReady = true; });
        RunLoop::current().runUntil([&] { return workerGotIt.load(); }, eventLimit);
        if (token)
            center.removeObserver(token.value());
    });
    bool mainGotIt = false;
    ASSERT_TRUE(center.addObserver("Done", RunLoop::current(), [&](const Notification&) { mainGotIt = true; }));
    ASSERT_TRUE(waitFor([&] { return workerReady; }));
    ASSERT_TRUE(center.post("Done"));
    EXPECT_TRUE(waitFor([&] { return mainGotIt; }));
    worker.join();
    EXPECT_TRUE(workerGotIt);
}

TEST_F(DistributedNotificationCenterTest, TextsArriveWholeWithNulAndNonAsciiCharacters)
{
    DistributedNotificationCenter center(address());
    Notification received;
    ASSERT_TRUE(center.addObserver("Text", RunLoop::current(), [&](const Notification& n) { received = n; }));
    const std::string text("a\0b \xC3\xA9t\xC3\xA9 \xE2\x82\xAC", 14);
    ASSERT_TRUE(center.post("Text", Value(text), Value::dictionary({ { "stdError", Value(text) } })));
    ASSERT_TRUE(waitFor([&] { return !received.name.empty(); }));
    EXPECT_EQ(received.object, Value(text));
    EXPECT_EQ(received.userInfo.get("stdError"), Value(text));
}

TEST_F(DistributedNotificationCenterTest, NotificationsThatCannotTravelAreRefused)
{
    struct Case {
        const char* what;
        std::string name;
        Value object;
        Value userInfo;
    };
    const Case cases[] = {
        { "empty name", "", {}, {} },
        { "NUL in the name", std::string("A\0B", 3), {}, {} },
        { "number as object", "Bad", Value(3), {} },
        { "object not UTF-8", "Bad", Value(std::string("\xC3")), {} },
        { "user info not a dictionary", "Bad", {}, Value::array({ Value("x") }) },
        { "number in the user info", "Bad", {}, Value::dictionary({ { "stdOut", Value(1) } }) },
        { "user-info text not UTF-8", "Bad", {}, Value::dictionary({ { "stdOut", Value(std::string("\xFF")) } }) },
    };
    DistributedNotificationCenter center(address());
    std::vector<std::string> seen;
    ASSERT_TRUE(center.addObserver("", RunLoop::current(), [&](const Notification& n) { seen.push_back(n.name); }));
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto posted = center.post(c.name, c.object, c.userInfo);
        ASSERT_FALSE(posted);
        EXPECT_EQ(posted.error().domain(), DistributedNotificationCenter::errorDomain);
        EXPECT_EQ(posted.error().code(), DistributedNotificationCenter::BadNotification);
    }
    ASSERT_TRUE(center.post("Good"));
    ASSERT_TRUE(waitFor([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<std::string>({ "Good" }));
}

TEST_F(DistributedNotificationCenterTest, ForeignSignalsWithAnotherBodyAreDropped)
{
    DistributedNotificationCenter center(address());
    std::vector<std::string> seen;
    ASSERT_TRUE(center.addObserver("", RunLoop::current(), [&](const Notification& n) { seen.push_back(n.name); }));
    const std::string signal = "suite.platform.DistributedNotificationCenter.Posted";
    const std::vector<std::vector<std::string>> bodies = {
        { "string:Foreign" },
        { "string:Foreign", "boolean:true", "string:not bytes", "boolean:false", "dict:string:string:k,v" },
        // All but the user info.
        { "string:Foreign", "boolean:true", "array:byte:65", "boolean:false" },
    };
    for (auto& body : bodies) {
        std::vector<std::string> arguments = { "--address=" + address(), "--type=signal", "/suite/platform/DistributedNotificationCenter", signal };
        arguments.insert(arguments.end(), body.begin(), body.end());
        auto result = run("/usr/bin/dbus-send", arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    }
    ASSERT_TRUE(center.post("Good"));
    ASSERT_TRUE(waitFor([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<std::string>({ "Good" }));
}

TEST(DistributedNotificationCenterBusTest, UnreachableBusIsReportedByPostAndObserve)
{
    DistributedNotificationCenter center("unix:path=/nonexistent/bus-socket");
    auto posted = center.post("Ping");
    ASSERT_FALSE(posted);
    EXPECT_EQ(posted.error().code(), DistributedNotificationCenter::BusUnavailable);
    auto observed = center.addObserver("Ping", RunLoop::current(), [](const Notification&) { });
    ASSERT_FALSE(observed);
    EXPECT_EQ(observed.error().code(), DistributedNotificationCenter::BusUnavailable);
}

TEST(DistributedNotificationCenterBusTest, TheSettingNamesTheBusAndTheSystemBusIsTheDefault)
{
    const char* variable = DistributedNotificationCenter::busVariable;
    ::unsetenv(variable);
    EXPECT_EQ(DistributedNotificationCenter::configuredBus(), "system");
    ::setenv(variable, "", 1);
    EXPECT_EQ(DistributedNotificationCenter::configuredBus(), "system");
    ::setenv(variable, "unix:path=/run/test-bus", 1);
    EXPECT_EQ(DistributedNotificationCenter::configuredBus(), "unix:path=/run/test-bus");
    ::unsetenv(variable);
}

} // namespace
} // namespace platform
