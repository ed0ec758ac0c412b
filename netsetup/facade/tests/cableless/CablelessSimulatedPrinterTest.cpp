// A cableless run against the simulated printer in setup mode on 127.0.0.1, on the fake Wi-Fi helper:
// the printer is found by the setup-mode probe, unlocked, given the home network and locked, and then
// followed by reboot polling until it answers from its new network.
#include <testing/netsetup/CablelessTestSupport.h>
#include <testing/SimulatedPrinter.h>
#include <testing/TestNetwork.h>

using namespace cableless;

namespace {

// The configuration manager's options that aim the setup-mode probe at the printer's port.
std::string aimedAt(const SimulatedPrinter& printer)
{
    return "        <Property name=\"Option.Probe.ToAddress\" value=\"127.0.0.1\"/>\n"
           "        <Property name=\"Option.Probe.ToPort\" value=\"" + std::to_string(printer.portOf("klpc")) + "\"/>\n";
}

} // namespace

TEST(CablelessSimulatedPrinter, ARunUnlocksSetsAndLocksThePrinterThenFollowsItsRestart)
{
    if (!testnet::inOwnNetwork())
        GTEST_SKIP() << "network namespaces cannot be made here";
    // Only for its pump: the printer on 127.0.0.1 shares the program's network, whose sockets the
    // pump watches.
    auto network = testnet::TestNetwork::make();
    ASSERT_TRUE(network) << network.error().describe();
    SimulatedPrinter printer(WISPEL_PROTOCOLS_FIXTURES "/klpc-cableless-printer.json");
    ASSERT_NE(printer.portOf("klpc"), 0);
    CablelessRun run(8, "", nullptr, nullptr, {}, aimedAt(printer));
    ASSERT_NE(run.script, nullptr);
    ASSERT_EQ(run.started, 0);
    // The simulated printer's hardware type.
    run.facade->SetDisplayDeviceFilter(CKLHBKDeviceFilterInfo("1A"));
    ASSERT_EQ(run.facade->ExecuteCablelessSetup(5000, 60000, false), KLHBK_RESULT_SUCCESS);
    // Time moves only while nothing is on its way to or from the printer and no Wi-Fi report is under
    // way: the two requests the printer leaves unanswered while it joins run out on the clock, and an
    // exchange it answers in real time never does, however slow the machine. The run's own limits
    // end it within ten minutes on the clock.
    bool ended = network.value()->pumpUntil(
        run.clock.clock(), [&] { return !run.listener.result().empty(); }, 10min, [&] { return run.bridgeWorkers() > 0; });
    ASSERT_TRUE(ended) << ::testing::PrintToString(run.listener.lines());
    EXPECT_EQ(run.listener.result(), "result 0 0026AB0CAB1E 0");
    EXPECT_EQ(run.listener.progress(), std::vector<std::string>({ "0", "1", "3", "4", "2", "5", "6", "7", "8", "9" }));
    CKLHBKNIFInfo* device = run.facade->GetTargetNIFInfo();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->IsDummyNIFInfo());
    // The printer takes settings only inside its setup lock and the lock only after an unlock, so
    // answered exchanges show the order: unlock, the home network, the closing lock. Storage sharing
    // is for product type 0 only, which this run is not.
    EXPECT_STREQ(device->GetPropertyString("KLPC.07_0100.Status"), "0");
    EXPECT_STREQ(device->GetPropertyString("KLPC.07_0010.Status"), "0");
    EXPECT_STREQ(device->GetPropertyString("KLPC.07_0020.Status"), "");
    // Silent while it joins, then found by the reboot polling, whose read refreshed the record.
    EXPECT_STREQ(device->GetPropertyString("KLPC.00_0021.DeviceName"), "Office");
    EXPECT_STREQ(device->GetPropertyString("DeviceNumber"), "0");
    EXPECT_EQ(run.currentNetwork().get("apsESSID"), bytes("HomeNet"));
}
