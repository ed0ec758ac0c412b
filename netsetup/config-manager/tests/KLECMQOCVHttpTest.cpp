// Device commands over the configuration service's HTTP binding against the simulated printer on
// port 80 of a network namespace the test makes: reachability, a read in chunks, receiver faults
// retried, and a device that is not there.
#include "ECMTestSupport.h"
#include <testing/NetworkNamespaces.h>
#include <testing/SimulatedPrinter.h>
#include "TestConverter.h"

namespace {

std::string text(const CKLString& value) { return static_cast<const char*>(value); }

// A started manager in the engine's namespace with one record for the device at 10.77.0.2.
struct HttpSession {
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
    TestConverter converter;
    CKLECMNIFInfo record;

    void start()
    {
        KLECMOptionMap options = settings.options();
        EXPECT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
        EXPECT_EQ(manager.SetXMLConverter("IJCPv1:HTTP:TCP", &converter), KLECM_RESULT_SUCCESS);
        record.SetOwnerKLECMInstance(&manager);
        record.SetApi(manager.GetKLECMApi());
        record.SetPropertyString("IPAddress", "10.77.0.2");
    }
    void stop() { manager.Terminate(); }
};

} // namespace

TEST(KLECMQOCVHttp, CommandsReachTheServiceOnPort80)
{
    NamespacePair namespaces;
    if (!namespaces.ok)
        GTEST_SKIP() << "network namespaces cannot be made here";
    HttpSession session;
    KLECMOptionMap quick = optionsOf({{"Option.QOCV.SetData.ReceiverFault.Interval", "0"},
                                      {"Option.QOCV.SetData.ReceiverFault.RetryCount", "2"}});
    ASSERT_TRUE(namespaces.insideEngine([&] {
        session.start();
        // Nobody listens yet: reachability over HTTP is not claimed without a connection. The
        // record has no MAC address yet, and the unicast flag it sets is the USB one.
        EXPECT_EQ(session.record.CheckUnicast(KLECM_CONNECT_LAN_QOSV, nullptr), KLECM_RESULT_SUCCESS);
        EXPECT_TRUE(session.client.waitFor(1));
        EXPECT_EQ(session.client.lines().back(), "OnCheckUnicast  type=2 result=6 flag=0");
        session.client.clear();
    }));
    SimulatedPrinter printer(WISPEL_PROTOCOLS_FIXTURES "/soap-printer.json",
                             {namespaces.inDevice(), {"--soap-port", "80", "--soap-bind", "10.77.0.2"}});
    ASSERT_NE(printer.portOf("klpc"), 0);
    ASSERT_TRUE(namespaces.insideEngine([&] {
        auto run = [&](const std::function<_KLECM_RESULT()>& start) {
            session.client.clear();
            EXPECT_EQ(start(), KLECM_RESULT_SUCCESS);
            EXPECT_TRUE(session.client.waitFor(1));
            auto lines = session.client.lines();
            return lines.empty() ? std::string("<none>") : lines.front();
        };
        EXPECT_EQ(run([&] { return session.record.CheckUnicast(KLECM_CONNECT_LAN_QOSV, nullptr); }),
                  "OnCheckUnicast  type=2 result=0 flag=0");
        EXPECT_EQ(run([&] { return session.record.GetDetail(KLECM_CONNECT_LAN_QOSV, nullptr); }),
                  "OnGetDetail 00:26:AB:0A:0B:0C type=2 result=0");
        EXPECT_EQ(text(session.record.GetPropertyString("Model")), "NV-Sim Service");
        EXPECT_EQ(text(session.record.GetPropertyString("Proxy")), "off");
        // Two receiver faults, then the answer: the third request goes through.
        EXPECT_EQ(run([&] { return session.record.SetDetail(KLECM_CONNECT_LAN_QOSV, "", "", &quick); }),
                  "OnSetDetail 00:26:AB:0A:0B:0C type=2 result=0");
        EXPECT_EQ(text(session.record.GetPropertyString("Saved")), "yes");
        session.stop();
    }));
}
