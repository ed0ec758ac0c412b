// Device commands over the configuration service's HTTP binding against the simulated printer on
// port 80 of the test network: reachability, a read in chunks, receiver faults retried, and a device
// where nothing listens.
#include "ECMTestSupport.h"
#include <testing/TestNetwork.h>
#include "TestConverter.h"

namespace {

std::string text(const CKLString& value) { return static_cast<const char*>(value); }

// A started manager with one record for a device of the test network.
struct HttpSession {
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
    TestConverter converter;
    CKLECMNIFInfo record;

    void start(const std::string& address)
    {
        KLECMOptionMap options = settings.options();
        EXPECT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
        EXPECT_EQ(manager.SetXMLConverter("IJCPv1:HTTP:TCP", &converter), KLECM_RESULT_SUCCESS);
        record.SetOwnerKLECMInstance(&manager);
        record.SetApi(manager.GetKLECMApi());
        record.SetPropertyString("IPAddress", address.c_str());
    }
    void stop() { manager.Terminate(); }
};

} // namespace

TEST(KLECMQOCVHttp, CommandsReachTheServiceOnPort80)
{
    if (!testnet::inOwnNetwork())
        GTEST_SKIP() << "network namespaces cannot be made here";
    auto made = testnet::TestNetwork::make();
    ASSERT_TRUE(made) << made.error().describe();
    auto& network = *made.value();
    // A printer without the service, and one with it.
    auto plain = network.addPrinter(WISPEL_PROTOCOLS_FIXTURES "/klpc-answering-printer.json");
    ASSERT_TRUE(plain) << plain.error().describe();
    auto serving = network.addPrinter(WISPEL_PROTOCOLS_FIXTURES "/soap-printer.json");
    ASSERT_TRUE(serving) << serving.error().describe();
    ASSERT_EQ(serving.value()->portOf("soap"), testnet::kWebServicePort);
    KLECMOptionMap quick = optionsOf({{"Option.QOCV.SetData.ReceiverFault.Interval", "0"},
                                      {"Option.QOCV.SetData.ReceiverFault.RetryCount", "2"}});
    {
        // Nobody listens there: reachability over HTTP is not claimed without a connection. The
        // record has no MAC address yet, and the unicast flag it sets is the USB one.
        HttpSession session;
        session.start(plain.value()->address());
        EXPECT_EQ(session.record.CheckUnicast(KLECM_CONNECT_LAN_QOSV, nullptr), KLECM_RESULT_SUCCESS);
        EXPECT_TRUE(session.client.waitFor(1));
        EXPECT_EQ(session.client.lines().back(), "OnCheckUnicast  type=2 result=6 flag=0");
        session.stop();
    }
    {
        HttpSession session;
        session.start(serving.value()->address());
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
    }
}
