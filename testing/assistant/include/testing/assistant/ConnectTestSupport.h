// Shared set-up of the connection pages' tests: the shell's view-test base with this library's layouts,
// a private copy of the sample medium, and a client over the scripted bundle.
#pragma once

#include <testing/assistant/ShellUITestSupport.h>

#include <testing/assistant/FakeWispel.h>

#include <connect/ZULConnectPages.h>

#include <torvane/ZULMainAreaViewController.h>
#include <torvane/ZULNetSetupManager.h>

#include <platform/ui/Alert.h>

namespace connecttest {

using platform::Value;

// A reply dictionary of the bundle: ConnectionType, TaskID, TaskState and TaskResult as decimal text.
inline Value reply(int type, int taskID, int taskState, std::optional<int> taskResult = 0, Value extra = Value::dictionary())
{
    auto message = Value::dictionary({ { "ConnectionType", std::to_string(type) }, { "TaskID", std::to_string(taskID) },
        { "TaskState", std::to_string(taskState) } });
    if (taskResult)
        message.set("TaskResult", std::to_string(*taskResult));
    for (const auto& key : extra.keys())
        message.set(key, extra.get(key));
    return message;
}

// A rule of the script: messages matching `match` get `replies`.
inline Value rule(Value match, std::vector<Value> replies, bool repeat = false, int result = 0)
{
    auto list = Value::array();
    for (auto& item : replies)
        list.append(item);
    return Value::dictionary({ { "Match", match }, { "Replies", list }, { "Repeat", repeat }, { "Result", result } });
}

inline Value match(std::initializer_list<std::pair<const std::string, Value>> keys) { return Value::dictionary(keys); }

// The computer's network information: interface mask (1 wired, 2 wireless, 4 Wi-Fi Direct) and more.
inline Value networkInfo(unsigned mask, bool cableless = false, bool is5GHz = false, bool simpleAP = false,
    std::string ssid = "HomeNet")
{
    return Value::dictionary({
        { "GetNICAvailability",
            Value::dictionary({ { "HasEnableNIC", mask != 0 }, { "HasEnableWiredNIC", (mask & 1) != 0 },
                { "HasEnableWirelessNIC", (mask & 2) != 0 }, { "HasEnableWiFiDirect", (mask & 4) != 0 } }) },
        { "GetWirelessSSIDInfo", Value::dictionary({ { "SSID", ssid }, { "Is5GHz", is5GHz } }) },
        { "GetCablelessSetupCapabilityWithHWType2", Value::dictionary({ { "CanCablelessSetup", cableless } }) },
        { "GetSimpleAPSetupCapabilityWithHWType", Value::dictionary({ { "CanSimpleAPSetup", simpleAP } }) },
    });
}

// Writes the medium's model.ini as the sample model with `lines` ("KEY=VALUE" each) set: a key the model
// has is replaced in place, another is added to its section.
inline void writeModel(const std::filesystem::path& medium, std::string_view lines)
{
    std::ifstream in(shelltest::sampleMedium / "src/model.ini.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const char* const discKeys[] = { "FLG_Group", "FLG_WiFi2Way", "FLG_GoEnd", "FLG_GoEnd_CheckBox", "FLG_SCNSP" };
    std::size_t start = 0;
    while (start < lines.size()) {
        auto end = lines.find('\n', start);
        auto line = std::string(lines.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = end == std::string_view::npos ? lines.size() : end + 1;
        auto key = line.substr(0, line.find('=') + 1);
        if (key.empty())
            continue;
        if (auto at = text.find("\n" + key); at != std::string::npos) {
            auto lineEnd = text.find('\n', at + 1);
            text.replace(at + 1, lineEnd - at - 1, line);
            continue;
        }
        bool disc = false;
        for (const char* name : discKeys)
            disc = disc || key == std::string(name) + "=";
        auto section = text.find(disc ? "[DiscInfo]\n" : "[HardwareInfo]\n");
        auto after = text.find('\n', section) + 1;
        text.insert(after, line + "\n");
    }
    shelltest::writeFile(medium / "_model/model.ini", shelltest::utf16(text));
}

using shelltest::PageListener;

class ConnectUITest : public shelltest::ShellUITest {
protected:
    void SetUp() override
    {
        ShellUITest::SetUp();
        platform::RunLoop::main();
        platform::ui::Layout::addSearchFolder(CONNECT_LAYOUTS);
        shelltest::copySampleMedium(m_medium.path());
        useMedium();
        ZULConnectPages::registerPages();
        m_client = ZULNetSetupManager::initWithBundlePath(FAKE_WISPEL_BUNDLE);
        ZULSequenceManager::sharedManager()->services().set<ZULNetSetupManager>(m_client);
        platform::RunLoop::current().runUntilIdle();
    }
    void TearDown() override
    {
        m_window.reset();
        platform::ui::Layout::removeSearchFolder(CONNECT_LAYOUTS);
        ShellUITest::TearDown();
    }
    // A visible main window for the sheets, and alerts answered with m_answer (their texts kept).
    void showMainWindow()
    {
        m_window = std::make_shared<platform::ui::Window>(platform::ui::Rect { 0, 0, 600, 540 });
        m_window->makeKeyAndOrderFront();
        ZULAppManager::sharedManager()->setWindow(m_window);
        answerAlerts();
    }
    void answerAlerts()
    {
        platform::ui::Application::shared().setAlertResponder([this](const platform::ui::Alert& alert) -> std::optional<int> {
            m_alerts.push_back(alert.messageText());
            m_alertInformativeTexts.push_back(alert.informativeText());
            return m_answer;
        });
    }
    // A page made, loaded and shown as the main area shows it, telling m_listener.
    template <class Page> std::shared_ptr<Page> shownPage(unsigned sequence)
    {
        auto page = ZULBaseViewController::make<Page>();
        page->setSequence(sequence);
        page->setDelegate(m_listener);
        EXPECT_TRUE(page->view()) << (page->loadError() ? page->loadError()->describe() : "");
        if (m_window)
            m_window->setContentView(page->view());
        page->loadViewDidCall();
        platform::RunLoop::current().runUntilIdle();
        return page;
    }
    void setModelFlags(std::string_view lines)
    {
        writeModel(m_medium.path(), lines);
        useMedium();
    }
    void useMedium(Value extra = Value::dictionary())
    {
        useSettings(shelltest::settingsWithMedium(m_medium.path(), std::move(extra)));
    }
    FakeWispelScript& bundle() { return *dynamic_cast<FakeWispelScript*>(m_client->wispel().get()); }
    void script(Value script) { bundle().setScript(std::move(script)); }
    // What the client sent, without the initialize request.
    std::vector<Value> sent()
    {
        auto all = bundle().received();
        if (!all.empty() && all.front().get("ConnectionType") == Value("10000"))
            all.erase(all.begin());
        return all;
    }
    void advance(double seconds)
    {
        m_clock->advance(std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(seconds)));
        platform::RunLoop::current().runUntilIdle();
    }
    ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
    // The main area in a shown window with the test-mode settings `settings`, every page it shows noted
    // in m_pages.
    void startMainArea(Value settings)
    {
        useMedium(std::move(settings));
        m_window = std::make_shared<platform::ui::Window>(platform::ui::Rect { 0, 0, 600, 540 });
        ZULAppManager::sharedManager()->setWindow(m_window);
        m_area = ZULMainAreaViewController::initWithDelegate(m_trail);
        m_trail->area = m_area;
        ASSERT_TRUE(m_area->view());
        m_window->setContentView(m_area->view());
        m_window->makeKeyAndOrderFront();
        platform::RunLoop::current().runUntilIdle();
    }
    void stopMainArea() { m_area.reset(); }

    // The main area's delegate: notes each page the main area shows in m_pages.
    struct PageTrail : ZULMainAreaViewControllerDelegate {
        std::vector<unsigned>& pages;
        std::weak_ptr<ZULMainAreaViewController> area;
        const ZULBaseViewController* shown = nullptr;
        explicit PageTrail(std::vector<unsigned>& pages)
            : pages(pages)
        {
        }
        void note()
        {
            auto main = area.lock();
            auto page = main ? main->contentViewController() : nullptr;
            if (page && page.get() != shown)
                pages.push_back(page->sequence());
            shown = page.get();
        }
        void nextButtonDidClick(platform::ui::UIObject*) override { note(); }
        void previousButtonDidClick(platform::ui::UIObject*) override { note(); }
    };

    shelltest::TemporaryFolder m_medium { "connect-medium" };
    std::shared_ptr<ZULMainAreaViewController> m_area;
    std::vector<unsigned> m_pages;
    std::shared_ptr<PageTrail> m_trail = std::make_shared<PageTrail>(m_pages);
    std::shared_ptr<ZULNetSetupManager> m_client;
    std::shared_ptr<platform::ui::Window> m_window;
    std::shared_ptr<PageListener> m_listener = std::make_shared<PageListener>();
    std::vector<std::string> m_alerts;
    std::vector<std::string> m_alertInformativeTexts;
    int m_answer = platform::ui::ModalResponse::FirstButton;
};

} // namespace connecttest
