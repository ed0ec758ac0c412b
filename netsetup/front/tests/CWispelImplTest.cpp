// The principal object's requests, control messages and reply channel, on the virtual clock, with the
// fake Wi-Fi helper and a scripted main page controller in place of the pages.
#include <netsetup/front/CWispelImpl.h>
#include <netsetup/front/KLMainViewController.h>
#include <netsetup/front/WispelMessage.h>

#include <testing/netsetup/FakeWiFiHelper.h>

#include <platform/core/Clock.h>
#include <platform/core/NotificationCenter.h>
#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using platform::Value;
using namespace std::chrono_literals;

namespace {

struct Recorded {
    double at;
    Value message;
};

class Recorder : public CWispelDelegate {
public:
    explicit Recorder(platform::VirtualClock& clock) : m_clock(clock), m_start(clock.now()) { }
    void messageFromWispel(const Value& message) override
    {
        replies.push_back({ std::chrono::duration<double>(m_clock.now() - m_start).count(), message });
    }
    // "type/task/state/result" of each reply.
    std::vector<std::string> keys() const
    {
        std::vector<std::string> out;
        for (const auto& reply : replies)
            out.push_back(reply.message.get("ConnectionType").toString() + "/" + reply.message.get("TaskID").toString() +
                "/" + reply.message.get("TaskState").toString() + "/" + reply.message.get("TaskResult").toString());
        return out;
    }
    std::vector<Recorded> replies;

private:
    platform::VirtualClock& m_clock;
    platform::Clock::TimePoint m_start;
};

// A main page controller that starts at once and, at its first page, sends the replies its test gave.
class ScriptedPages final : public WispelController::Pages {
public:
    ScriptedPages(IKLWispelIF* wispel, Value replies, int startResult, Value completion)
        : m_wispel(wispel), m_replies(std::move(replies)), m_startResult(startResult), m_completion(std::move(completion))
    {
    }
    ~ScriptedPages() override { m_timer.cancel(); }
    int SetupWithOptions(const Value& options) override
    {
        s_lastOptions = options.deepCopy();
        if (m_startResult == 0)
            m_timer = RunLoopPerformSelector([this] {
                platform::NotificationCenter::defaultCenter().post(KLMainViewControllerSetupCompletedNotification, Value(), m_completion);
            });
        return m_startResult;
    }
    void SetupCurrentSSIDDictionary() override { }
    void firstPage() override
    {
        for (const auto& reply : m_replies.asArray())
            m_wispel->messageFromWispel(reply);
    }
    void StartProbe(const std::string& name) override
    {
        ++s_probes;
        platform::NotificationCenter::defaultCenter().post(name, Value(),
            Value::dictionary({ { "DeviceList", Value::array({ Value::dictionary({ { "MACAddress", "AABBCCDDEEFF" } }) }) } }));
    }
    void StopProbe() override { ++s_stops; }
    bool IsProbeResolveIP() const override { return false; }
    void messageFromApp(const Value& message) override { s_messages.push_back(message); }

    static inline Value s_lastOptions;
    static inline int s_probes = 0;
    static inline int s_stops = 0;
    static inline std::vector<Value> s_messages;

private:
    IKLWispelIF* m_wispel;
    Value m_replies;
    int m_startResult;
    Value m_completion;
    platform::TimerHandle m_timer;
};

// The computer's current network as the fake helper takes it.
Value network(const std::string& name) { return Value::dictionary({ { "apsESSID", name } }); }

Value message(int type, int task, int state, int result) { return dictionaryWispelMessageInt(type, task, state, result); }

class CWispelImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_script = fakeWiFiScript();
        ASSERT_NE(m_script, nullptr);
        m_script->SetCurrentNetwork(network("home"));
        recorder = std::make_shared<Recorder>(m_clock.clock());
        wispel = platform::makeRef<CWispelImpl>();
        wispel->setDelegate(recorder);
        ScriptedPages::s_lastOptions = Value();
        ScriptedPages::s_probes = ScriptedPages::s_stops = 0;
        ScriptedPages::s_messages.clear();
        pages(Value::array(), 0);
    }
    void TearDown() override
    {
        wispel.reset();
        WispelController::setMainViewControllerFactory(nullptr);
    }
    void pages(Value replies, int startResult, Value completion = Value::dictionary({ { "Result", 0 } }))
    {
        WispelController::setMainViewControllerFactory([=](IKLWispelIF& owner) {
            return std::make_unique<ScriptedPages>(&owner, replies, startResult, completion);
        });
    }
    void advance(double seconds)
    {
        m_clock->advance(std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(seconds)));
        platform::RunLoop::current().runUntilIdle();
    }

    platform::ScopedVirtualClock m_clock;
    KLSFFakeScript* m_script = nullptr;
    std::shared_ptr<Recorder> recorder;
    platform::Ref<CWispelImpl> wispel;
};

TEST_F(CWispelImplTest, InitializeAnswersAHundredthOfASecondLater)
{
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "10000" } })), 0);
    advance(0.009);
    EXPECT_TRUE(recorder->replies.empty());
    advance(0.001);
    ASSERT_EQ(recorder->keys(), std::vector<std::string>({ "10000/1/1/0" }));
    EXPECT_NEAR(recorder->replies[0].at, 0.01, 1e-9);
}

TEST_F(CWispelImplTest, RefusedRequestsGetMinusOneAndNoReply)
{
    const Value cases[] = {
        Value(),
        Value::array(),
        Value::dictionary(),
        Value::dictionary({ { "ConnectionType", "7" } }),
        Value::dictionary({ { "ConnectionType", Value::array() } }),
        Value::dictionary({ { "ConnectionType", std::string(100000, '9') } }),
        Value::dictionary({ { "ConnectionType", "99999999999999999999" } }),
        Value::dictionary({ { "ConnectionType", 1.5 } }),
        Value::dictionary({ { "ConnectionType", "3" }, { "UI", "not hex" } }),
        Value::dictionary({ { "ConnectionType", "3" }, { "UI", "123456789" } }),
        Value::dictionary({ { "ConnectionType", "10002" }, { "UI", Value::dictionary() } }),
    };
    for (const auto& request : cases) {
        SCOPED_TRACE(request.describe());
        EXPECT_EQ(wispel->transport(request), -1);
        EXPECT_EQ(wispel->replyDelay(), 0);
    }
    advance(1);
    EXPECT_TRUE(recorder->replies.empty());
}

TEST_F(CWispelImplTest, ReplyDelayTimeIsCutToItsRangeAndHostileValuesGiveNone)
{
    const struct {
        Value given;
        double delay;
    } cases[] = {
        { Value("0.1"), 0 }, { Value("0.2"), 0.2 }, { Value("2.0"), 2.0 }, { Value("25"), 10 }, { Value("1e308"), 10 },
        { Value("nan"), 0 }, { Value("inf"), 0 }, { Value("-5"), 0 }, { Value("two"), 0 }, { Value(3.5), 3.5 },
        { Value::array(), 0 }, { Value(std::string(70000, '7')), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.describe());
        ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "3" }, { "ReplyDelayTime", c.given } })), 0);
        EXPECT_DOUBLE_EQ(wispel->replyDelay(), c.delay);
        EXPECT_FALSE(ScriptedPages::s_lastOptions.contains("ReplyDelayTime"));
    }
    // A task request switches pacing off.
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "10003" } })), 0);
    EXPECT_EQ(wispel->replyDelay(), 0);
}

TEST_F(CWispelImplTest, PacedSetupGetsTheSkippedStepsTwoSecondsApart)
{
    pages(Value::array({ message(1, 100, 2, 0) }), 0);
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "1" }, { "ReplyDelayTime", "2.0" } })), 0);
    advance(20);
    ASSERT_EQ(recorder->keys(), std::vector<std::string>({ "1/101/2/0", "1/102/2/0", "1/205/2/0", "1/100/2/0" }));
    EXPECT_GE(recorder->replies[0].at, 1.99);
    EXPECT_LE(recorder->replies[0].at, 2.1);
    for (std::size_t i = 1; i < recorder->replies.size(); ++i)
        EXPECT_NEAR(recorder->replies[i].at - recorder->replies[i - 1].at, 2.0, 0.05) << i;
}

TEST_F(CWispelImplTest, PacingTable)
{
    const struct {
        const char* name;
        int type;
        std::vector<Value> sent;
        std::vector<std::string> received;
    } cases[] = {
        { "a failed final inserts nothing", 1, { message(1, 100, 2, -1) }, { "1/100/2/-1" } },
        { "progress already sent is not repeated", 3, { message(3, 101, 2, 0), message(3, 100, 2, 0) },
            { "3/101/2/0", "3/102/2/0", "3/205/2/0", "3/100/2/0" } },
        { "type 11 keeps its own 102 and 205 back but its final brings them", 11,
            { message(11, 102, 2, 0), message(11, 205, 2, 0), message(11, 100, 2, 0) },
            { "11/101/2/0", "11/102/2/0", "11/205/2/0", "11/100/2/0" } },
        { "a step after a later one makes up no final", 3, { message(3, 205, 2, 0), message(3, 101, 2, 0) },
            { "3/101/2/0", "3/102/2/0", "3/205/2/0", "3/101/2/0" } },
        { "an unpaced reply waits its turn", 3, { message(3, 102, 2, 0), message(3, 102, 3, 0) },
            { "3/101/2/0", "3/102/2/0", "3/102/3/0" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->replies.clear();
        pages(Value::array(Value::Array(c.sent.begin(), c.sent.end())), 0);
        Value request = Value::dictionary({ { "ConnectionType", std::to_string(c.type) }, { "ReplyDelayTime", "0.5" } });
        if (c.type == 11)
            request.set("SSID", "home");
        if (c.type == 11)
            m_script->SetCurrentNetwork(network("DIRECT-ab"));
        ASSERT_EQ(wispel->transport(request), 0);
        advance(30);
        EXPECT_EQ(recorder->keys(), c.received);
        m_script->SetCurrentNetwork(network("home"));
    }
}

TEST_F(CWispelImplTest, RefusedSetupRequestKeepsTheRunningSetupsQueuedReplies)
{
    pages(Value::array({ message(1, 100, 2, 0) }), 0);
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "1" }, { "ReplyDelayTime", "2.0" } })), 0);
    advance(1);
    EXPECT_TRUE(recorder->replies.empty());
    // The second setup cannot start: its refusal must not drop the first one's final reply.
    pages(Value::array(), 16);
    EXPECT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "3" } })), -1);
    advance(30);
    ASSERT_FALSE(recorder->keys().empty());
    EXPECT_EQ(recorder->keys().back(), "1/100/2/0");
}

TEST_F(CWispelImplTest, RefconIsEchoedOnceAndUINeverReachesTheAssistant)
{
    Value withUI = message(3, 102, 1, 0);
    withUI.set("UI", "2000000");
    pages(Value::array({ message(3, 101, 3, 0) }), 0);
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "3" }, { "UI", "1" } })), 0);
    EXPECT_EQ(ScriptedPages::s_lastOptions.get("UI").toString(), "2000001");
    advance(1);
    Value select = message(3, 101, 4, 0);
    select.set("RefconForApp", 7);
    wispel->messageFromApp(select);
    ASSERT_EQ(ScriptedPages::s_messages.size(), 1u);
    wispel->messageFromWispel(withUI);
    wispel->messageFromWispel(withUI);
    advance(1);
    ASSERT_EQ(recorder->replies.size(), 3u);
    EXPECT_EQ(recorder->replies[1].message.get("RefconForApp").toInteger(), 7);
    EXPECT_FALSE(recorder->replies[2].message.contains("RefconForApp"));
    for (const auto& reply : recorder->replies)
        EXPECT_FALSE(reply.message.contains("UI"));
}

TEST_F(CWispelImplTest, ControllerAddsUIBitsAndSearchRunsAsMode4)
{
    const struct {
        const char* type;
        Value ui;
        const char* expectedType;
        const char* expectedUI;
    } cases[] = {
        { "10002", Value(), "4", "1000000" },
        { "2", Value("1"), "2", "2000001" },
        { "2", Value("2000000"), "2", "2000000" },
        { "3", Value("0x10"), "3", "2000010" },
        { "1", Value("ff"), "1", "ff" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.ui.describe());
        Value request = Value::dictionary({ { "ConnectionType", c.type } });
        if (!c.ui.isNull())
            request.set("UI", c.ui);
        ASSERT_EQ(wispel->transport(request), 0);
        EXPECT_EQ(ScriptedPages::s_lastOptions.get("ConnectionType").toString(), c.expectedType);
        EXPECT_EQ(ScriptedPages::s_lastOptions.get("UI").toString(), c.expectedUI);
        EXPECT_EQ(ScriptedPages::s_lastOptions.get("LoadLocalStartOption").toBoolean(true), false);
    }
}

TEST_F(CWispelImplTest, StartUpFailureAfterAcceptanceEndsTheRunWithMinusOne)
{
    pages(Value::array(), 0, Value());
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "3" } })), 0);
    pages(Value::array(), 0, Value());
    advance(1);
    EXPECT_EQ(recorder->keys(), std::vector<std::string>({ "3/100/2/-1" }));
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "10002" } })), 0);
    advance(1);
    EXPECT_EQ(recorder->keys().back(), "10002/101/2/-1");
}

TEST_F(CWispelImplTest, PrinterSearchReportsListsAndEndsWithOrWithoutReply)
{
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "10002" } })), 0);
    advance(1);
    ASSERT_EQ(recorder->keys(), std::vector<std::string>({ "10002/101/2/0" }));
    EXPECT_EQ(recorder->replies[0].message.get("DeviceList").size(), 1u);
    wispel->messageFromApp(message(10002, 101, 4, 0));
    advance(1);
    EXPECT_EQ(recorder->replies.size(), 1u);
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "10002" } })), 0);
    advance(1);
    Value stop = message(10002, 101, 1, 0);
    stop.set("RefconForApp", 9);
    wispel->messageFromApp(stop);
    advance(1);
    EXPECT_EQ(recorder->keys().back(), "10002/101/1/0");
    EXPECT_EQ(recorder->replies.back().message.get("RefconForApp").toInteger(), 9);
}

TEST_F(CWispelImplTest, WirelessNameCheckCodes)
{
    const struct {
        const char* name;
        Value request;
        Value current;
        std::string final;
        double within;
    } cases[] = {
        { "type 11 without SSID", Value::dictionary({ { "ConnectionType", "11" } }), Value("DIRECT-x"), "11/100/2/-1", 1 },
        { "type 11 to a DIRECT- SSID", Value::dictionary({ { "ConnectionType", "11" }, { "SSID", "DIRECT-q" } }),
            Value("DIRECT-x"), "11/100/2/-1", 1 },
        { "type 11 off the printer's network", Value::dictionary({ { "ConnectionType", "11" }, { "SSID", "home" } }),
            Value("home"), "11/100/2/-2102", 4.5 },
        { "type 2 on a printer's network",
            Value::dictionary({ { "ConnectionType", "2" }, { "InfraCheck", "1" } }), Value("DIRECT-x"), "2/100/2/-2101", 30.1 },
        { "no current network", Value::dictionary({ { "ConnectionType", "11" }, { "SSID", "home" } }), Value(),
            "11/100/2/-2100", 4.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->replies.clear();
        m_script->SetCurrentNetwork(c.current.isNull() ? Value()
                                                      : network(c.current.asString()));
        ASSERT_EQ(wispel->transport(c.request), 0);
        advance(c.within - 0.5);
        EXPECT_TRUE(recorder->replies.empty() || c.within <= 1);
        advance(1);
        EXPECT_EQ(recorder->keys(), std::vector<std::string>({ c.final }));
    }
}

TEST_F(CWispelImplTest, CheckedType2SetupIsRetriedTwiceSilentlyOnNoPrinter)
{
    pages(Value::array({ message(2, 100, 2, -3001) }), 0);
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "2" }, { "InfraCheck", "1" } })), 0);
    advance(5);
    EXPECT_EQ(recorder->keys(), std::vector<std::string>({ "2/100/2/-3001" }));
}

TEST_F(CWispelImplTest, CancelDuringTheNameCheckLeavesNoReply)
{
    m_script->SetCurrentNetwork(network("DIRECT-x"));
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "2" }, { "InfraCheck", "1" } })), 0);
    advance(3);
    wispel->messageFromApp(message(2, 0, 6, 0));
    advance(60);
    EXPECT_TRUE(recorder->replies.empty());
}

TEST_F(CWispelImplTest, FirstRecordedCodeIsKeptUntilTheRunEnds)
{
    wispel->setLastCode(0, "");
    wispel->setLastCode(-1, "failed");
    int code = 5;
    std::string text;
    ASSERT_TRUE(wispel->getLastCode(code, text));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(text, "failed");
    wispel->messageFromWispel(message(3, 100, 2, 0));
    advance(1);
    EXPECT_FALSE(wispel->getLastCode(code, text));
}

TEST_F(CWispelImplTest, TerminateDropsTheSetupAndAnswers)
{
    pages(Value::array(), 0);
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "3" } })), 0);
    ASSERT_NE(wispel->runningController(), nullptr);
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "10001" } })), 0);
    EXPECT_EQ(wispel->runningController(), nullptr);
    advance(1);
    EXPECT_EQ(recorder->keys(), std::vector<std::string>({ "10001/2/1/0" }));
}

TEST_F(CWispelImplTest, ReleasingTheObjectCancelsPendingReplies)
{
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "10000" } })), 0);
    ASSERT_EQ(wispel->transport(Value::dictionary({ { "ConnectionType", "10003" } })), 0);
    wispel.reset();
    advance(10);
    EXPECT_TRUE(recorder->replies.empty());
}

} // namespace
