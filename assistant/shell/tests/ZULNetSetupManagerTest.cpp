// What the shell asks of the network-setup client and its network record: the external caller's Wi-Fi
// password, the interface mask, the network name and band, and the item rows' clicks.
#include "ShellUITestSupport.h"

#include <torvane/ZULArgumentsManager.h>
#include <torvane/ZULItemViewController.h>
#include <torvane/ZULNetworkAvailability.h>
#include <torvane/ZULProgressSheetController.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

namespace {

using platform::Value;
using shelltest::ShellUITest;

class RecordingClient : public ZULNetSetupManager {
public:
    void transport(const Value& request) override { sent.push_back(request); }
    std::vector<Value> sent;
};

class ZULNetSetupClient : public ShellUITest {
protected:
    void TearDown() override
    {
        ZULArgumentsManager::setProcessArguments({});
        ShellUITest::TearDown();
    }
};

TEST_F(ZULNetSetupClient, ExternalCallerWiFiRequestsCarryTheCommandLinePassword)
{
    shelltest::TemporaryFolder root("netsetup-root");
    platform::ScopedSystemRoot scopedRoot(root.path());
    auto client = std::make_shared<RecordingClient>();
    auto wifi = Value::dictionary({ { "ConnectionType", "8" }, { "SSID", "Office" } });

    client->startConnectionWithDictionary(wifi);
    EXPECT_FALSE(client->sent.back().contains("Password")) << "not in the external-caller mode";
    EXPECT_FALSE(client->sent.back().contains("UsbKeychainPassword"));

    auto request = platform::SystemRoot::resolve(ZULAppManager::norvoTempEIPlistPath());
    std::filesystem::create_directories(request.parent_path());
    ASSERT_TRUE(platform::PropertyList::writeFile(wifi, request));
    struct Case {
        std::vector<std::string> arguments;
        const char* password; // nullptr: the keychain flag instead
    };
    const Case cases[] = {
        { { "Torvane", "-pwd", "s3cret" }, "s3cret" },
        { { "Torvane", "-pwd", "" }, nullptr },
        { { "Torvane" }, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.size());
        ZULArgumentsManager::setProcessArguments(c.arguments);
        client->startConnectionWithDictionary(wifi);
        const auto& sent = client->sent.back();
        if (c.password) {
            EXPECT_EQ(sent.get("Password"), Value(c.password));
            EXPECT_FALSE(sent.contains("UsbKeychainPassword"));
        } else {
            EXPECT_EQ(sent.get("UsbKeychainPassword"), Value("YES"));
            EXPECT_FALSE(sent.contains("Password"));
        }
        EXPECT_FALSE(wifi.contains("Password")) << "the caller's dictionary stays as it was";
    }
    client->startConnectionWithDictionary(Value::dictionary({ { "ConnectionType", "3" } }));
    EXPECT_FALSE(client->sent.back().contains("UsbKeychainPassword")) << "no SSID: not a Wi-Fi request";

    client->connectionDidFinishWithResult(-3000);
    auto written = platform::PropertyList::readFile(request);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->get("ReturnCode"), Value("0"));
    EXPECT_EQ(written->get("SSID"), Value("Office"));
}

TEST(ZULNetworkAvailability, InterfacesNameAndBand)
{
    ZULNetworkAvailability none;
    EXPECT_EQ(none.nicAvailability(), 0u);
    EXPECT_EQ(none.ssidString(), std::nullopt);
    EXPECT_FALSE(none.is5GHz());

    ZULNetworkAvailability all(
        Value::dictionary({ { "WiredEnabled", true }, { "WirelessEnabled", true }, { "WiFiDirectEnabled", true },
            { "WirelessNetworkInfo", Value::dictionary({ { "SSID", "Home" }, { "Is5GHz", true } }) } }));
    EXPECT_EQ(all.nicAvailability(), 7u);
    EXPECT_EQ(all.ssidString(), "Home");
    EXPECT_TRUE(all.is5GHz());

    ZULNetworkAvailability textFlag(
        Value::dictionary({ { "WirelessNetworkInfo", Value::dictionary({ { "Is5GHz", "YES" } }) } }));
    EXPECT_FALSE(textFlag.is5GHz()) << "only a Boolean true counts";
    EXPECT_EQ(ZULNetworkAvailability(Value("not a dictionary")).nicAvailability(), 0u);
}

class RowController : public ZULItemViewController {
public:
    void mouseDown(ZULItemView&) override { ++clicks; }
    int clicks = 0;
};

TEST_F(ZULNetSetupClient, ItemRowsTellTheirControllerAndIndeterminateSheetsWaitForThePage)
{
    auto controller = std::make_shared<RowController>();
    controller->setView(std::make_shared<ZULItemView>(platform::ui::Rect { 0, 0, 100, 30 }));
    auto row = std::static_pointer_cast<ZULItemView>(controller->view());
    row->setDelegate(controller.get());
    row->mouseDown({ 5, 5 });
    EXPECT_EQ(controller->clicks, 1);

    auto main = std::make_shared<platform::ui::Window>();
    main->orderFront();
    ZULAppManager::sharedManager()->setWindow(main);
    auto sheet = ZULProgressSheetController::initWithDefaultNib();
    std::optional<long> ended;
    ASSERT_TRUE(sheet->showIndeterminateProgressSheet([&](long code) { ended = code; }));
    EXPECT_TRUE(sheet->progressIndicator()->isIndeterminate());
    EXPECT_TRUE(sheet->progressIndicator()->isAnimating());
    m_clock->advance(std::chrono::seconds(30));
    EXPECT_FALSE(ended);
    sheet->endSheetWithReturnCode(1);
    EXPECT_EQ(ended, 1);
}

} // namespace
