// The records made from the bundle's replies: printers, network settings, Wi-Fi lists and the guess of a
// 5 GHz network's 2.4 GHz twin.
#include <torvane/ZULNetworkSetting.h>
#include <torvane/ZULPrinter.h>
#include <torvane/ZULSSIDInfo.h>

#include <gtest/gtest.h>

namespace {

using platform::Value;

TEST(ZULPrinter, DeviceEntriesAndAddressForms)
{
    auto printer = ZULPrinter::printerWithDeviceEntry(Value::dictionary({ { "ModelName", "Sample" }, { "ConnectType", "2" },
        { "MACAddress", "00AA11BB22CC" }, { "IPAddress", "10.0.0.1" }, { "AddrValue", "0A000001" } }));
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->productName, "Sample");
    EXPECT_EQ(printer->connectionType, 2u);
    EXPECT_EQ(printer->vekMacAddress(), "00:AA:11:BB:22:CC");
    EXPECT_EQ(printer->hexIPAddress(), "0A000001");
    EXPECT_EQ(printer->description(), "Product Name: Sample\nMAC Address: 00AA11BB22CC\nIP Address: 10.0.0.1\nPID: \n");

    auto bare = ZULPrinter::printerWithDeviceEntry(Value::dictionary({ { "ModelName", 5 }, { "ConnectType", "" } }));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->productName, "") << "a key of another type leaves the field empty";
    EXPECT_NE(bare->connectionType, 0u) << "an empty type is another kind of connection, not USB";
    EXPECT_EQ(bare->vekMacAddress(), std::nullopt);
    EXPECT_EQ(ZULPrinter::printerWithDeviceEntry(Value("junk")), nullptr);

    struct Case {
        const char* address;
        const char* hex; // nullptr: nothing
    };
    const Case cases[] = { { "192.168.0.10", "C0A8000A" }, { "255.255.255.255", "FFFFFFFF" }, { "10.0.0.256", nullptr },
        { "10.0.0", nullptr }, { "10.0.0.1.2", nullptr }, { "1a.0.0.1", nullptr }, { "", nullptr }, { "1..0.1", nullptr },
        { "0010.0.0.1", nullptr } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ZULPrinter address;
        address.ipAddress = c.address;
        EXPECT_EQ(address.hexIPAddress(), c.hex ? std::optional<std::string>(c.hex) : std::nullopt);
    }

    printer->printerType = 3;
    printer->pid = "0x1234";
    auto copy = printer->copy();
    EXPECT_EQ(copy->macAddress, printer->macAddress);
    EXPECT_EQ(copy->printerType, 0u);
    EXPECT_EQ(copy->pid, "");
}

TEST(ZULNetworkSetting, CurrentAndDefaultFromATCPIPRequest)
{
    auto request = Value::dictionary({ { "AutoIP", "false" }, { "IPAddress", "10.0.0.5" }, { "SubnetMask", "255.0.0.0" },
        { "Gateway", "10.0.0.1" }, { "RestoreTCPIPSetting", "true" }, { "AutoIP_Default", "true" } });
    auto current = ZULNetworkSetting::currentSettingWithRequest(request);
    EXPECT_EQ(current->mode, unsigned(ZULNetworkSetting::Manual));
    EXPECT_EQ(current->gateway, "10.0.0.1");
    EXPECT_TRUE(current->isRestore);
    auto defaults = ZULNetworkSetting::defaultSettingWithRequest(request);
    EXPECT_EQ(defaults->mode, unsigned(ZULNetworkSetting::Automatic));
    EXPECT_FALSE(defaults->isRestore);
    EXPECT_EQ(current->description(), "Mode:2\nIP Address:10.0.0.5\nGateway:10.0.0.1\nSubnet Mask:255.0.0.0\nRestore:1\n");
}

TEST(ZULSSIDList, NamesByBandAndKind)
{
    auto entry = [](const char* name, bool is5GHz, bool direct) {
        return Value::dictionary({ { "SSID", name }, { "Is5GHz", is5GHz }, { "IsDirectSSID", direct }, { "RSSI", "-40" } });
    };
    auto list = ZULSSIDList::listWithEntries(Value::array({ entry("Home", false, false), entry("Home-5G", true, false),
        entry("DIRECT-x", false, true), entry("Home", false, false), entry("Cafe", false, false), Value(7) }));
    EXPECT_EQ(list->ssidNames(), (std::vector<std::string> { "Home", "Home-5G", "DIRECT-x", "Home", "Cafe" }));
    EXPECT_EQ(list->ssidNamesWith5GHz(false, false), (std::vector<std::string> { "Home", "Cafe" }));
    EXPECT_EQ(list->ssidNamesWith5GHz(true, false), (std::vector<std::string> { "Home-5G" }));
    EXPECT_EQ(list->ssidInfoForSSIDName("Home")->rssi, -40);
    EXPECT_EQ(list->ssidInfoForSSIDName("Nowhere"), nullptr);
    EXPECT_TRUE(ZULSSIDList::listWithEntries(Value("junk"))->array().empty());
}

TEST(ZULSSIDConjecture, FindsTheTwinOfA5GHzName)
{
    struct Case {
        std::vector<std::string> around;
        std::optional<std::string> current;
        std::optional<std::string> guess;
    };
    const Case cases[] = {
        { { "Home", "Other" }, "Home-5G", "Home" },
        { { "Home" }, "Home_5GHz", "Home" },
        { { "Home-G" }, "Home-A", "Home-G" },
        { { "Home-g" }, "Home-a", "Home-g" },
        { { "my_G_net" }, "my_A_net", "my_G_net" },
        { { "Home-5G", "Home" }, "Home-5G", "Home-5G" },
        { { "Other" }, "Home-5G", std::nullopt },
        { { "Home" }, "Home5G", std::nullopt },
        { {}, "Home-5G", std::nullopt },
        { { "Home" }, std::nullopt, std::nullopt },
        { { "Home" }, std::string(300, 'a') + "-5G", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current.value_or("(none)"));
        EXPECT_EQ(ZULSSIDConjecture(c.around).gueesedSSIDNameFor2GWithCurrentSSIDName(c.current), c.guess);
    }
}

} // namespace
