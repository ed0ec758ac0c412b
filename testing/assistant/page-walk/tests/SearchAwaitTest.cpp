// The walk stays on the choice of connection while its search for printers may still bring a list: from a
// search the bundle took until its first list of printers found, whether that comes before or after the
// search's sheet has ended, and from a list that found a printer until that list is offered; a search the
// bundle refused awaits nothing.
#include <testing/assistant/ConnectTestSupport.h>
#include <testing/assistant/WalkedNetSetupManager.h>

namespace {

using namespace connecttest;

class SearchAwait : public ConnectUITest {
protected:
    void SetUp() override
    {
        ConnectUITest::SetUp();
        answerAlerts();
        m_walked = WalkedNetSetupManager::initWithBundlePath(FAKE_WISPEL_BUNDLE, [this](const std::string& message) {
            m_told.push_back(message);
        });
        m_client = m_walked;
        ZULSequenceManager::sharedManager()->services().set<ZULNetSetupManager>(m_client);
        platform::RunLoop::current().runUntilIdle();
    }
    void TearDown() override
    {
        stopMainArea();
        ConnectUITest::TearDown();
    }
    // As the walk looks at the page: a list of printers on the window is one offered.
    bool awaits()
    {
        if (auto sheet = m_window->attachedSheet(); sheet && sheet->findView("printers"))
            m_walked->printerListWasOffered();
        return m_walked->awaitsSearch();
    }

    std::shared_ptr<WalkedNetSetupManager> m_walked;
    std::vector<std::string> m_told;
};

TEST_F(SearchAwait, TheChoiceAwaitsTheSearchsFirstListUntilItIsOffered)
{
    auto printers = Value::array({ Value::dictionary({ { "ModelName", "Sample Inkjet 100" }, { "ConnectType", "1" },
        { "MACAddress", "001122334455" }, { "IPAddress", "192.168.0.10" } }) });
    struct Case {
        const char* name;
        bool taken;
        double listAfter;
        bool found;
        std::vector<bool> awaiting; // at 0.5, 2, 5.9 and 6.5 s
    };
    const Case cases[] = {
        { "the bundle refuses the search", false, 0, false, { false, false, false, false } },
        { "an empty list during the sheet", true, 1, false, { true, false, false, false } },
        { "a printer found during the sheet", true, 1, true, { true, true, false, false } },
        { "an empty list after the sheet", true, 6, false, { true, true, true, false } },
        { "a printer found after the sheet", true, 6, true, { true, true, true, false } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shelltest::resetSequencerKeepingClients();
        auto list = reply(10002, 101, 2, 0,
            Value::dictionary({ { "DeviceList", c.found ? printers : Value::array() }, { "Delay", c.listAfter } }));
        auto search = rule(match({ { "ConnectionType", "10002" }, { "TaskState", Value() } }),
            c.taken ? std::vector<Value> { list } : std::vector<Value> {}, false, c.taken ? 0 : -1);
        script(Value::dictionary({ { "Rules", Value::array({ search }) }, { "NetworkInfo", networkInfo(3) } }));
        startMainArea(Value::dictionary({ { "Default", Value::dictionary({ { "Result", 11 } }) } }));
        std::vector<bool> awaiting;
        double now = 0;
        for (double at : { 0.5, 2.0, 5.9, 6.5 }) {
            advance(at - now);
            now = at;
            ASSERT_TRUE(m_area->contentViewController());
            EXPECT_EQ(m_area->contentViewController()->sequence(), 11u);
            awaiting.push_back(awaits());
        }
        EXPECT_EQ(awaiting, c.awaiting);
        auto sheet = m_window->attachedSheet();
        EXPECT_EQ(sheet ? sheet->identifier() : "", c.found ? "printerListSheet" : "");
        stopMainArea();
    }
    ASSERT_FALSE(m_told.empty());
    EXPECT_EQ(m_told.front(), R"({"ConnectionType": "10000"})") << "the initialize request is told too";
}

} // namespace
