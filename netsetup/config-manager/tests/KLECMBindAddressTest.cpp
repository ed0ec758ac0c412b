// The numbered bind-address and local directed-broadcast entries a probe or a reboot poll sends
// over.
#include "ECMTestSupport.h"
#include <testing/TestNetwork.h>

#include <netsetup/core/CKLSocketAddress.h>

#include <algorithm>
#include <arpa/inet.h>

namespace {

// A manager whose computer has the given directed broadcast addresses.
class FixedInterfacesManager : public CKLECM {
public:
    // Replaces the query of the real interfaces, so the expected addresses do not depend on the
    // machine running the tests.
    void getLDBCAddressListFromPC(std::vector<CKLString>& list) const override { list = addresses; }
    // Empty unless a test fills it; it must be filled before SetupLocalDBCInfo asks for the list.
    std::vector<CKLString> addresses;
};

// An initialized manager together with what it needs. The destructor body terminates it while all
// members still exist.
struct Prepared {
    Prepared()
    {
        KLECMOptionMap options = settings.options();
        EXPECT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
    }
    ~Prepared() { manager.Terminate(); }
    // Reads the "toAddress" constant kept for a module instance. The tests rely on an empty string
    // where nothing was set.
    std::string constant(const char* instance)
    {
        return static_cast<const char*>(manager.GetKLECMApi()->GetConst("toAddress", nullptr, instance));
    }
    // Members are destroyed in reverse order, so the folder and the client outlive the manager
    // that was given both.
    SettingsFolder settings;
    RecordingClient client;
    FixedInterfacesManager manager;
};

// Copies the map into plain strings, which can be compared with a literal and are readable when an
// expectation fails.
std::map<std::string, std::string> plain(const KLECMOptionMap& map)
{
    std::map<std::string, std::string> out;
    for (const auto& entry : map)
        out[static_cast<const char*>(entry.first)] = static_cast<const char*>(entry.second);
    return out;
}

} // namespace

// The output map is keyed by the prefix and the first part of the module path, while the constant
// is set under the whole path: prefix "R" and path "X.Y" give the key "R.X" and the instance
// "R.X.Y".
TEST(KLECMBindAddress, EntriesGiveTheSubnetBroadcastOfEachEnabledPath)
{
    Prepared prepared;
    KLECMOptionMap map;
    // Without options there is nothing to set up, which counts as success; an empty prefix is
    // refused even then.
    EXPECT_TRUE(prepared.manager.SetupBindAddressInfo(map, "R", nullptr, nullptr));
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(prepared.manager.SetupBindAddressInfo(map, "", nullptr, nullptr));

    KLECMOptionMap options = optionsOf({
        {"Option.BindAddress.1.KLMDSockModulePath", "X.Y"},
        {"Option.BindAddress.1.IPAddress", "10.0.5.7"},
        {"Option.BindAddress.1.SubNetmask", "255.255.0.0"},
        {"Option.BindAddress.2.KLMDSockModulePath", "Off"},
        {"Option.BindAddress.2.Enable", "false"},
        {"Option.BindAddress.2.IPAddress", "10.1.0.1"},
        {"Option.BindAddress.2.SubNetmask", "255.0.0.0"},
        {"Option.BindAddress.3.KLMDSockModulePath", "Z"},
        {"Option.BindAddress.3.IPAddress", "192.168.10.33"},
        {"Option.BindAddress.3.SubNetmask", "255.255.255.0"},
    });
    EXPECT_TRUE(prepared.manager.SetupBindAddressInfo(map, "R", &options, nullptr));
    EXPECT_EQ(plain(map), (std::map<std::string, std::string>{{"R.X", "10.0.255.255"}, {"R.Z", "192.168.10.255"}}));
    EXPECT_EQ(prepared.constant("R.X.Y"), "10.0.255.255");
    EXPECT_EQ(prepared.constant("R.Z"), "192.168.10.255");
    // The disabled entry leaves no trace in the constants, just as it is missing from the map.
    EXPECT_EQ(prepared.constant("R.Off"), "");
}

TEST(KLECMBindAddress, AnIncompleteEntryOrARecordPathWithoutRecordIsRefused)
{
    Prepared prepared;
    KLECMOptionMap map;
    struct Case {
        const char* what;
        KLECMOptionMap options;
    } cases[] = {
        {"no netmask", optionsOf({{"Option.BindAddress.1.KLMDSockModulePath", "X"},
                                  {"Option.BindAddress.1.IPAddress", "10.0.5.7"}})},
        {"not an address", optionsOf({{"Option.BindAddress.1.KLMDSockModulePath", "X"},
                                      {"Option.BindAddress.1.IPAddress", "ten"},
                                      {"Option.BindAddress.1.SubNetmask", "255.0.0.0"}})},
        {"to-address path without record",
         optionsOf({{"Option.BindAddress.1.KLMDSockModulePath", "X"},
                    {"Option.BindAddress.1.NIFInfoToAddressPath", "LDBCAddress"},
                    {"Option.BindAddress.1.IPAddress", "10.0.5.7"},
                    {"Option.BindAddress.1.SubNetmask", "255.0.0.0"}})},
        {"directed-broadcast entry without path", optionsOf({{"Option.LocalDBCInfo.1.Enable", "true"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has entries of one kind only, so one refusal is enough to make the conjunction
        // false. When the first call refuses, the second is not made.
        EXPECT_FALSE(prepared.manager.SetupBindAddressInfo(map, "R", &c.options, nullptr) &&
                     prepared.manager.SetupLocalDBCInfo(map, "R", &c.options, nullptr));
    }
}

TEST(KLECMBindAddress, AToAddressPathWritesTheRecordInsteadOfTheConstant)
{
    Prepared prepared;
    CKLECMNIFInfo record;
    KLECMOptionMap map;
    KLECMOptionMap options = optionsOf({{"Option.BindAddress.1.KLMDSockModulePath", "W"},
                                        {"Option.BindAddress.1.NIFInfoToAddressPath", "Send.To"},
                                        {"Option.BindAddress.1.IPAddress", "172.16.4.4"},
                                        {"Option.BindAddress.1.SubNetmask", "255.255.252.0"}});
    EXPECT_TRUE(prepared.manager.SetupBindAddressInfo(map, "Q", &options, &record));
    EXPECT_STREQ(record.GetPropertyString("Send.To"), "172.16.7.255");
    // The constant stays unset, so the address is held in one place only.
    EXPECT_EQ(prepared.constant("Q.W"), "");
}

// Enabled entries take the addresses in order and a disabled one uses none up: entry 1 gets the
// first, entry 2 is skipped, and entry 3 gets the second.
TEST(KLECMBindAddress, DirectedBroadcastEntriesTakeTheComputersSubnetsInTurn)
{
    Prepared prepared;
    prepared.manager.addresses = {CKLString("192.168.1.255"), CKLString("10.1.255.255")};
    KLECMOptionMap map;
    KLECMOptionMap options = optionsOf({{"Option.LocalDBCInfo.1.KLMDSockModulePath", "A.Sock"},
                                        {"Option.LocalDBCInfo.2.KLMDSockModulePath", "B"},
                                        {"Option.LocalDBCInfo.2.Enable", "false"},
                                        {"Option.LocalDBCInfo.3.KLMDSockModulePath", "C"},
                                        {"Option.LocalDBCInfo.4.KLMDSockModulePath", "D"}});
    // Running out of addresses is no failure: the call still succeeds and entry 4 is simply left
    // out.
    EXPECT_TRUE(prepared.manager.SetupLocalDBCInfo(map, "P", &options, nullptr));
    EXPECT_EQ(plain(map), (std::map<std::string, std::string>{{"P.A", "192.168.1.255"}, {"P.C", "10.1.255.255"}}));
    EXPECT_EQ(prepared.constant("P.A.Sock"), "192.168.1.255");
    EXPECT_EQ(prepared.constant("P.D"), "") << "no address is left for the fourth entry";
}

// Runs against the real interfaces, so it checks properties of the list instead of fixed values;
// an empty list passes too.
TEST(KLECMBindAddress, TheComputersListHasNoLoopbackAndNoDuplicates)
{
    CKLECM manager;
    std::vector<CKLString> list;
    manager.getLDBCAddressListFromPC(list);
    for (size_t i = 0; i < list.size(); ++i) {
        // rfind with position 0 can match only at the start, so 0 means that the text begins with
        // "127.".
        EXPECT_NE(std::string(list[i]).rfind("127.", 0), 0u) << list[i];
        // Starting at i + 1 compares each pair once and never an entry with itself.
        for (size_t j = i + 1; j < list.size(); ++j)
            EXPECT_NE(list[i], list[j]);
    }
}

// Uses a network built for the test, so the interfaces and their masks are known exactly.
TEST(KLECMBindAddress, TheInterfacesOfTheTestNetworkGiveTheirSubnetsBroadcasts)
{
    if (!testnet::inOwnNetwork())
        GTEST_SKIP() << "network namespaces cannot be made here";
    auto network = testnet::TestNetwork::make();
    ASSERT_TRUE(network) << network.error().describe();
    ASSERT_TRUE(network.value()->addLink("klpcw0", "10.88.1.5/16", true));
    // This link stays down. It still counts for the broadcast list below, which contains
    // 10.99.0.255.
    ASSERT_TRUE(network.value()->addLink("klpcw1", "10.99.0.5/24", false));
    std::vector<std::string> seen;
    std::vector<CKLString> broadcasts;
    for (const _KL_IPV4_INTERFACE& entry : CKLSocketAddress::GetIPv4Interfaces()) {
        char address[INET_ADDRSTRLEN] = {};
        char mask[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &entry.address, address, sizeof address);
        inet_ntop(AF_INET, &entry.netmask, mask, sizeof mask);
        seen.push_back(std::string(address) + "/" + mask + (entry.up ? " up" : " down") +
                       (entry.loopback ? " loopback" : ""));
    }
    CKLECM manager;
    manager.getLDBCAddressListFromPC(broadcasts);
    // Both lists are sorted because the order in which interfaces are listed is not part of what
    // is checked.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"10.77.0.1/255.255.255.0 up", "10.88.1.5/255.255.0.0 up",
                                              "10.99.0.5/255.255.255.0 down", "127.0.0.1/255.0.0.0 up loopback"}));
    // The loopback interface appears among the interfaces but gives no broadcast, so four
    // interfaces yield three addresses.
    std::vector<std::string> texts(broadcasts.begin(), broadcasts.end());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"10.77.0.255", "10.88.255.255", "10.99.0.255"}));
}

TEST(KLECMBindAddress, ARefusedEntryLeavesTheNetworkOutOfTheProbeButNotUSB)
{
    // The entry lacks its address and mask: the run starts without the network probe, and what
    // else it was asked for still runs.
    KLECMOptionMap options = optionsOf({{"Option.Probe.EnableBindAddress", "true"},
                                        {"Option.BindAddress.1.KLMDSockModulePath", "UDP.Sock"}});
    {
        Prepared prepared;
        // Only the network was asked for, so nothing is left to run; the call reports success all
        // the same.
        EXPECT_EQ(prepared.manager.Probe(KLECM_PROBE_CONNECT_LAN, &options), KLECM_RESULT_SUCCESS);
        EXPECT_FALSE(prepared.manager.IsRunningProbeProcess());
    }
    // With the USB road on (an empty bus), its probe starts all the same.
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
    // These options have the USB road on, unlike those Prepared uses, so the manager is set up by
    // hand here.
    KLECMOptionMap usb = settings.usbOptions();
    ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &usb), KLECM_RESULT_SUCCESS);
    EXPECT_EQ(manager.Probe(KLECM_PROBE_CONNECT_ALL, &options), KLECM_RESULT_SUCCESS);
    // The running process can only be the USB probe, since the same refused entry keeps the
    // network out.
    EXPECT_TRUE(manager.GetProbeInstance()->GetUSBProbe().IsStarted());
    EXPECT_TRUE(manager.IsRunningProbeProcess());
    manager.StopProbe();
    EXPECT_FALSE(manager.IsRunningProbeProcess());
    manager.Terminate();
}
