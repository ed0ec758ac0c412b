// The whole manager as a client starts it: a printer on the test network, which is also on USB
// through the D4 channel, an own-framing USB printer and a scanner on the plug-in's bus; probing over
// both roads, the service over HTTP and both USB framings, the receiver-fault retry and a removal
// during a long pause.
#include "ECMTestSupport.h"
#include <testing/SimulatedPrinter.h>
#include <testing/TestNetwork.h>
#include "TestConverter.h"
#include <testing/netsetup/USBTestSupport.h>

#include <netsetup/config-manager/CKLECMUSBProbe.h>

#include <algorithm>
#include <functional>

#include <future>
#include <memory>

namespace {

std::string printerEntry(const std::string& name, const std::string& target, const std::string& deviceID, int port)
{
    return "{\"name\": \"" + name + "\", \"target\": \"" + target + "\", \"deviceID\": \"" + deviceID +
           "\", \"printer\": \"127.0.0.1:" + std::to_string(port) + "\"}";
}

} // namespace

TEST(KLECMEndToEnd, APrinterOnBothRoadsAnOwnFramingPrinterAndAScanner)
{
    if (!testnet::inOwnNetwork())
        GTEST_SKIP() << "network namespaces cannot be made here";
    auto made = testnet::TestNetwork::make();
    ASSERT_TRUE(made) << made.error().describe();
    // The USB sides run on the computer's loopback, where the plug-in reaches them.
    SimulatedPrinter sharedUSB(WISPEL_PROTOCOLS_FIXTURES "/everywhere-printer.json");
    SimulatedPrinter ownUSB(WISPEL_PROTOCOLS_FIXTURES "/usb-own-printer.json");
    ASSERT_NE(sharedUSB.portOf("usb"), 0);
    ASSERT_NE(ownUSB.portOf("usb"), 0);
    BusFixture bus("{\"printers\": [" + printerEntry("NV-Sim", "D4", "MFG:NORVO;CMD:D4,RAW;", sharedUSB.portOf("usb")) +
                   ", " + printerEntry("NV-Own", "K1", "CMD:KLD4;DDS:0020;", ownUSB.portOf("usb")) +
                   "], \"scanners\": [{\"name\": \"SC-1\", \"productID\": \"0123\", \"printer\": \"127.0.0.1:1\"}]}");
    const std::string klpcPort = std::to_string(testnet::kConfigurationPort);
    // The network side starts once the USB road has reported, from this thread, whose run loop
    // follows the process (the engine's thread ends before the printer does).
    std::promise<void> usbReported;
    std::promise<void> networkStarted;
    std::shared_future<void> networkUp = networkStarted.get_future().share();

    auto engine = std::async(std::launch::async, [&] {
        // Whatever ends the first part, the other thread goes on.
        struct Reported {
            std::promise<void>& promise;
            bool done = false;
            void now()
            {
                if (!done)
                    promise.set_value();
                done = true;
            }
            ~Reported() { now(); }
        } reported{usbReported};
        SettingsFolder settings;
        RecordingClient client;
        CKLECM manager;
        TestConverter converter;
        KLECMOptionMap options = settings.usbOptions();
        ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
        ASSERT_EQ(manager.SetXMLConverter("IJCPv1:USB", &converter), KLECM_RESULT_SUCCESS);
        ASSERT_EQ(manager.SetXMLConverter("IJCPv1:HTTP:TCP", &converter), KLECM_RESULT_SUCCESS);
        // The network probe asks again every 50 ms for as long as it runs.
        manager.GetKLECMApi()->SetConst("Probe_RetryInterval", "50", nullptr, "Probe");
        manager.GetKLECMApi()->SetConst("Probe_RetryCount", "1000000", nullptr, "Probe");
        KLECMOptionMap probe = optionsOf({{"Option.Probe.ToAddress", "10.77.0.2"}, {"Option.Probe.ToPort", klpcPort.c_str()}});
        ASSERT_EQ(manager.Probe(KLECM_PROBE_CONNECT_ALL, &probe), KLECM_RESULT_SUCCESS);

        // Three USB passes: each USB printer once, the scanner never.
        ASSERT_TRUE(manager.GetProbeInstance()->GetUSBProbe().WaitForPasses(3));
        ASSERT_TRUE(client.waitFor(2));
        auto usb = client.lines();
        std::sort(usb.begin(), usb.end());
        EXPECT_EQ(usb, (std::vector<std::string>{"OnProbe 00:26:AB:0A:0B:0C type=1 flag=1 again=0",
                                                 "OnProbe 00:26:AB:0D:0E:0F type=1 flag=1 again=0"}));
        // Now the printer answers on the network too: the same record, reported for that road.
        reported.now();
        networkUp.wait();
        ASSERT_TRUE(client.waitFor(3));
        ASSERT_TRUE(manager.GetProbeInstance()->GetUSBProbe().WaitForPasses(6));
        manager.StopProbe();
        auto lines = client.lines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], "OnProbe 00:26:AB:0A:0B:0C type=0 flag=1 again=1");
        CKLECMNIFInfo* shared = manager.GetNIFInfo("00:26:AB:0A:0B:0C");
        CKLECMNIFInfo* own = manager.GetNIFInfo("00:26:AB:0D:0E:0F");
        ASSERT_NE(shared, nullptr);
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(shared->IsUSBConnected());
        EXPECT_TRUE(shared->IsLANConnected());
        EXPECT_STREQ(shared->GetPropertyString("IPAddress"), "10.77.0.2");

        auto run = [&](const std::function<_KLECM_RESULT()>& start) {
            client.clear();
            EXPECT_EQ(start(), KLECM_RESULT_SUCCESS);
            EXPECT_TRUE(client.waitFor(1));
            auto reported = client.lines();
            return reported.empty() ? std::string("<none>") : reported.front();
        };
        // GetDetail over HTTP, the D4 channel and the own framing.
        EXPECT_EQ(run([&] { return shared->GetDetail(KLECM_CONNECT_LAN_QOSV, nullptr); }),
                  "OnGetDetail 00:26:AB:0A:0B:0C type=2 result=0");
        EXPECT_EQ(run([&] { return shared->GetDetail(KLECM_CONNECT_USB_QOSV, nullptr); }),
                  "OnGetDetail 00:26:AB:0A:0B:0C type=1 result=0");
        EXPECT_EQ(run([&] { return own->GetDetail(KLECM_CONNECT_USB_QOSV, nullptr); }),
                  "OnGetDetail 00:26:AB:0D:0E:0F type=1 result=0");
        EXPECT_STREQ(shared->GetPropertyString("Model"), "NV-Sim Service");

        // A receiver fault is sent again RetryCount times: two retries take all three faults,
        // and the next request, sent once, goes through.
        KLECMOptionMap retried = optionsOf({{"Option.QOCV.SetData.ReceiverFault.RetryCount", "2"},
                                            {"Option.QOCV.SetData.ReceiverFault.Interval", "0"}});
        EXPECT_EQ(run([&] { return shared->SetDetail(KLECM_CONNECT_LAN_QOSV, "", "", &retried); }),
                  "OnSetDetail 00:26:AB:0A:0B:0C type=2 result=1");
        EXPECT_EQ(run([&] { return shared->SetDetail(KLECM_CONNECT_LAN_QOSV, "", "", nullptr); }),
                  "OnSetDetail 00:26:AB:0A:0B:0C type=2 result=0");

        // Reboot polling begins with a 15 s pause; removing the record ends it, and nothing is
        // reported for it.
        client.clear();
        ASSERT_EQ(own->RebootPolling(KLECM_CONNECT_LAN_KLPC, nullptr), KLECM_RESULT_SUCCESS);
        manager.RemoveNIFInfo(own);
        EXPECT_EQ(manager.GetNIFInfo("00:26:AB:0D:0E:0F"), nullptr);
        EXPECT_EQ(run([&] { return shared->GetDetail(KLECM_CONNECT_USB_QOSV, nullptr); }),
                  "OnGetDetail 00:26:AB:0A:0B:0C type=1 result=0");
        manager.Terminate();
    });
    usbReported.get_future().wait();
    auto network = made.value()->addPrinter(WISPEL_PROTOCOLS_FIXTURES "/everywhere-printer.json");
    EXPECT_TRUE(network) << network.error().describe();
    networkStarted.set_value();
    engine.get();
}
