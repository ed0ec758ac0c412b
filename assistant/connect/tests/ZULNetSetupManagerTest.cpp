// The network-setup client over the scripted bundle: the requests it builds, the control messages, the
// replies it turns into delegate calls, and the immediate queries.
#include <testing/assistant/ConnectTestSupport.h>

#include <torvane/ZULNetworkSetting.h>
#include <torvane/ZULPrinter.h>
#include <torvane/ZULSSIDInfo.h>

#include <platform/core/File.h>

namespace {

using namespace connecttest;

// Writes down every call the client makes on its delegate.
class Listener : public ZULNetSetupManagerDelegate {
public:
    void printerDidProbed(const ZULPrinterList& printers) override { calls.push_back("printers " + std::to_string(printers.size())); }
    void networkInfoDidReceived(const ZULNetworkAvailability& availability) override
    {
        calls.push_back("network " + std::to_string(availability.nicAvailability()));
    }
    void ipAddressDidReceived(const std::shared_ptr<ZULNetworkSetting>& current,
        const std::shared_ptr<ZULNetworkSetting>& defaults, bool back) override
    {
        calls.push_back("ip " + std::to_string(current->mode) + current->ipAddress + " " + std::to_string(defaults->mode)
            + defaults->ipAddress + (back ? " back" : ""));
    }
    void storageDidReceived(std::int64_t attribute, bool back) override
    {
        calls.push_back("storage " + std::to_string(attribute) + (back ? " back" : ""));
    }
    void adminPasswordDidRecieved() override { calls.push_back("password"); }
    void infoTaskDidRecieved(int stage) override { calls.push_back("stage " + std::to_string(stage)); }
    void completeDidRecieved(int outcome, const ZULPrinterList& printers) override
    {
        calls.push_back("complete " + std::to_string(outcome) + " " + std::to_string(printers.size()));
    }
    void endTaskDidRecieved(std::optional<std::int64_t> refcon) override
    {
        // An absent refcon is written as "none", which keeps it apart from a refcon of 0.
        calls.push_back("end " + (refcon ? std::to_string(*refcon) : std::string("none")));
    }
    // Only TaskResult is kept, so the table can tell which refusal was passed on but not what else
    // the reply held.
    void rejectTaskDidRecieved(const Value& reply) override { calls.push_back("reject " + reply.get("TaskResult").toString()); }
    void ssidListDidRecive(const std::shared_ptr<ZULSSIDList>& list) override
    {
        calls.push_back("ssids " + std::to_string(list->array().size()));
    }
    std::vector<std::string> calls;
};

class ZULNetSetupClient : public ConnectUITest {
protected:
    void SetUp() override
    {
        // The client belongs to the base fixture, so the base SetUp runs before the listener is
        // attached.
        ConnectUITest::SetUp();
        m_client->setDelegate(m_listener);
    }
    // Hands a message straight to the client, past the bundle and the run loop. The client calls
    // its delegate before messageFromWispel returns, so the list is complete at once; clearing it
    // first keeps the cases independent.
    std::vector<std::string> deliver(const Value& message)
    {
        m_listener->calls.clear();
        m_client->messageFromWispel(message);
        return m_listener->calls;
    }
    // Hides the m_listener of ConnectUITest, which counts finished pages and which the SSID page
    // tests use.
    std::shared_ptr<Listener> m_listener = std::make_shared<Listener>();
};

TEST_F(ZULNetSetupClient, LoadsTheBundleAndInitializesIt)
{
    ASSERT_NE(m_client->wispel(), nullptr) << "the principal class of the bundle is a CWispel";
    auto received = bundle().received();
    ASSERT_FALSE(received.empty());
    // The first message holds the type and no other key. It shows in received() but not in sent(),
    // which ControlMessagesAndTheirRefusals expects to be empty before the first request.
    EXPECT_EQ(received.front(), Value::dictionary({ { "ConnectionType", "10000" } }));

    // A wrong path still yields a client object, only without a wispel behind it, so callers need
    // no null test on the client itself.
    auto missing = ZULNetSetupManager::initWithBundlePath(m_medium.path() / "NoSuch.bundle");
    EXPECT_EQ(missing->wispel(), nullptr);
    EXPECT_EQ(missing->getCurrentNWInfo(), std::nullopt) << "without the bundle every query answers nothing";
    // There is no result to check; the call only has to return without a bundle.
    missing->probePrinter();
}

TEST_F(ZULNetSetupClient, RepliesBecomeOneDelegateCallEach)
{
    auto device = Value::array({ Value::dictionary({ { "ModelName", "Sample Inkjet 100" }, { "ConnectType", "1" },
        { "MACAddress", "001122334455" }, { "IPAddress", "192.168.0.10" } }) });
    // One reply carries two settings, the current one under plain keys and the default one under
    // keys ending in _Default. AutoIP "false" becomes mode 2 and "true" mode 1.
    auto tcpip = Value::dictionary({ { "AutoIP", "false" }, { "IPAddress", "10.0.0.5" }, { "AutoIP_Default", "true" },
        { "IPAddress_Default", "" }, { "CanDoBack", "true" } });
    struct Case {
        const char* name;
        Value message;
        std::vector<std::string> calls;
    };
    // The arguments of reply() are connection type, task, task state, result and further keys. In
    // these rows state 3 asks the user for something, 2 brings data or progress, 1 ends a task and
    // -1 rejects it. For the final task 100, results 0 and -3000 give outcome 0, no result gives
    // 1, -98 gives 2 and -3001 gives 3. A row with an empty list means that the delegate must hear
    // nothing.
    const Case cases[] = {
        { "probe result", reply(10002, 101, 2, 0, Value::dictionary({ { "DeviceList", device } })), { "printers 1" } },
        { "probe end with code", reply(10002, 101, 1, 0, Value::dictionary({ { "RefconForApp", 1 } })), { "end 1" } },
        { "network information", reply(10003, 200, 2, 0, Value::dictionary({ { "KLSF", networkInfo(3) } })), { "network 3" } },
        { "network information without KLSF", reply(10003, 200, 2), { "network 0" } },
        { "network information ended", reply(10003, 200, 1), {} },
        { "printer list request", reply(3, 101, 3, 0, Value::dictionary({ { "DeviceList", device } })), { "printers 1" } },
        { "TCP/IP request", reply(3, 102, 3, 0, tcpip), { "ip 210.0.0.5 1 back" } },
        { "storage request", reply(3, 103, 3, 0, Value::dictionary({ { "StorageAttribute", "0" } })), { "storage 0" } },
        { "password request", reply(3, 104, 3), { "password" } },
        { "progress 201", reply(8, 201, 2), { "stage 1" } },
        { "progress 101", reply(8, 101, 2), { "stage 2" } },
        { "progress 102", reply(8, 102, 2), { "stage 3" } },
        { "progress 205", reply(8, 205, 2), { "stage 4" } },
        { "progress 203 is no stage", reply(8, 203, 2), {} },
        { "end of 102 without refcon", reply(3, 102, 1), { "end none" } },
        { "end of 105 is not passed", reply(3, 105, 1), {} },
        { "rejected TCP/IP", reply(3, 102, -1, -2001), { "reject -2001" } },
        { "rejected 103 is not passed", reply(3, 103, -1, -1), {} },
        { "final success", reply(3, 100, 2, 0), { "complete 0 0" } },
        { "final -3000 is success", reply(3, 100, 2, -3000), { "complete 0 0" } },
        { "final without result", reply(3, 100, 2, std::nullopt), { "complete 1 0" } },
        { "no printer", reply(8, 100, 2, -3001), { "complete 3 0" } },
        { "cableless end", reply(8, 100, 2, -98), { "complete 2 0" } },
        { "final with printer", reply(1, 100, 2, 0, Value::dictionary({ { "DeviceList", device } })), { "complete 0 1" } },
        { "empty device list", reply(1, 100, 2, 0, Value::dictionary({ { "DeviceList", Value::array() } })), { "complete 0 0" } },
        { "SSID list", reply(10008, 206, 2, 0, Value::dictionary({ { "SSIDList", Value::array({ Value::dictionary(), Value(3) }) } })), { "ssids 1" } },
        { "SSID list without key", reply(10008, 206, 1), { "ssids 0" } },
        { "initialize", reply(10000, 1, 1), {} },
        { "type 5 is ignored", reply(5, 100, 2), {} },
        { "terminate is ignored", reply(10001, 2, 1), {} },
        { "not a dictionary", Value("junk"), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list is compared, so a second call for the same reply would fail as well.
        EXPECT_EQ(deliver(c.message), c.calls);
    }
    // The rows in state 3 ask for 101, 102, 103 and 104 in turn. The later ends and rejections of
    // 102, 103 and 105 must leave the stored task alone.
    EXPECT_EQ(m_client->lastRequestTaskID(), "104") << "the last request is Back's target";
}

TEST_F(ZULNetSetupClient, RequestsCarryTheKeysOfTheirPage)
{
    // This rule matches every message and has no replies, so requests are recorded and nothing
    // comes back to change the client between rows.
    script(Value::dictionary({ { "Rules", Value::array({ rule(match({}), {}, true) }) } }));
    auto& bag = caches();
    m_client->ssid = "Home";
    m_client->password = "secret99";
    // Set once for the whole table, so the order of the rows matters. Page 37 sends no password
    // and leaves the flag alone, page 45 sends it as UsbKeychainPassword, and page 44 must then go
    // without it.
    m_client->useSamePassword = true;
    bag.selectedPrinter = ZULPrinter::initWithProductName("P", 1, "AABBCCDDEEFF", "10.0.0.9");
    struct Case {
        unsigned page;
        bool apSecond;
        const char* type;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // The type alone does not identify a page. Pages 37 and 44 both send type 8, but only 44 names
    // a network; page 39 and the second pass of page 43 both send type 2, but only 39 asks for
    // InfraCheck.
    const Case cases[] = {
        { 37, false, "8", { "CablelessTimeout1", "CablelessTimeout2" }, { "SSID", "InfraCheck", "ScanSetting" } },
        { 45, false, "1", { "SSID", "Password", "UsbKeychainPassword" }, { "CablelessTimeout1" } },
        { 44, false, "8", { "SSID", "Password", "CablelessTimeout1" }, { "UsbKeychainPassword" } },
        { 38, false, "3", {}, { "SSID", "Password" } },
        { 39, false, "2", { "InfraCheck", "mac2" }, { "SSID" } },
        { 43, false, "11", { "SSID", "Password" }, {} },
        { 43, true, "2", { "SSID", "Password" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // Only the last two rows differ in this flag: same page 43, type 11 on the first pass and
        // type 2 on the second.
        bag.isAPConfigSecond = c.apSecond;
        m_client->startConnectionWithSequence(c.page);
        auto request = sent().back();
        EXPECT_EQ(request.get("ConnectionType"), Value(c.type));
        // Numbers travel as text, so a numeric 2.0 would not do here.
        EXPECT_EQ(request.get("ReplyDelayTime"), Value("2.0"));
        EXPECT_TRUE(request.get("DeviceInfoFilePath").isString());
        for (const auto& key : c.present)
            EXPECT_TRUE(request.contains(key)) << key;
        for (const auto& key : c.absent)
            EXPECT_FALSE(request.contains(key)) << key;
        EXPECT_EQ(m_client->currentConnectionTypeString(), c.type);
    }
    EXPECT_FALSE(m_client->useSamePassword) << "the keychain flag serves one request";
    EXPECT_EQ(m_client->ssid, "Home") << "name and password stay for later requests";
    // Index 1 is the request of the second row, page 45, the only one that carried the keychain
    // flag.
    auto first = sent()[1];
    EXPECT_EQ(first.get("UsbKeychainPassword"), Value(true)) << "a Boolean, not the text YES";

    // Manual mode changes the values, not the keys: page 37 still sends both time-outs, now 180
    // and 0, again as text.
    bag.isManualWACMode = true;
    m_client->startConnectionWithSequence(37);
    EXPECT_EQ(sent().back().get("CablelessTimeout1"), Value("180"));
    EXPECT_EQ(sent().back().get("CablelessTimeout2"), Value("0"));
}

TEST_F(ZULNetSetupClient, ControlMessagesAndTheirRefusals)
{
    // Back needs the task that the bundle last asked about, and none has been asked yet.
    m_client->back();
    EXPECT_TRUE(sent().empty()) << "Back before any request sends nothing";

    m_client->startConnectionWithSequence(38);
    // Page 38 makes 3 the current connection type, and this request makes 102 the task that Back
    // returns to. The messages checked below depend on both.
    m_client->messageFromWispel(reply(3, 102, 3));
    ZULNetworkSetting manual;
    manual.mode = ZULNetworkSetting::Manual;
    manual.ipAddress = "10.0.0.5";
    manual.subnetMask = "255.0.0.0";
    manual.gateway = "10.0.0.1";
    ZULNetworkSetting automatic;
    automatic.mode = ZULNetworkSetting::Automatic;
    automatic.isRestore = true;
    // Left as constructed, with neither Manual nor Automatic chosen, so there is nothing valid to
    // confirm.
    ZULNetworkSetting none;
    auto before = sent().size();
    m_client->confirmIPAddress(none);
    // Here an absent attribute is refused, while attribute 0 further down is a real choice and is
    // sent. A test for zero in the client would confuse the two.
    m_client->confirmStorage(std::nullopt);
    m_client->selectPrinter(ZULPrinter());
    EXPECT_EQ(sent().size(), before) << "parameter errors send nothing";

    // From here to stopSSIDList each call sends exactly one message, and the order of the calls
    // fixes the positions in tail.
    m_client->confirmIPAddress(manual);
    m_client->confirmIPAddress(automatic);
    m_client->confirmStorage(0);
    m_client->confirmPassword("admin");
    m_client->back();
    m_client->cancel();
    m_client->stopProbePrinterWithCode(1);
    m_client->stopSSIDList();
    auto messages = sent();
    // Both iterators come from the one local copy; two separate calls to sent() might yield two
    // different vectors.
    std::vector<Value> tail(messages.end() - 8, messages.end());
    // State 4 is an answer to the bundle's request. A manual setting sends its three addresses,
    // while the automatic one below leaves those keys out, and RestoreTCPIPSetting follows
    // isRestore in both.
    EXPECT_EQ(tail[0], Value::dictionary({ { "ConnectionType", "3" }, { "TaskID", "102" }, { "TaskState", "4" },
        { "AutoIP", "false" }, { "IPAddress", "10.0.0.5" }, { "SubnetMask", "255.0.0.0" }, { "Gateway", "10.0.0.1" },
        { "RestoreTCPIPSetting", "false" }, { "RefconForApp", 1 } }));
    EXPECT_EQ(tail[1], Value::dictionary({ { "ConnectionType", "3" }, { "TaskID", "102" }, { "TaskState", "4" },
        { "AutoIP", "true" }, { "RestoreTCPIPSetting", "true" }, { "RefconForApp", 1 } }));
    EXPECT_EQ(tail[2].get("StorageAttribute"), Value("0"));
    EXPECT_EQ(tail[3].get("Password"), Value("admin"));
    // Back still names task 102, although storage and password answers were sent in between: the
    // target moves when the bundle asks, not when the client answers.
    EXPECT_EQ(tail[4], Value::dictionary({ { "ConnectionType", "3" }, { "TaskID", "102" }, { "TaskState", "5" }, { "RefconForApp", 0 } }));
    // Cancel names task 0 with state 6 instead of the task that was waiting, but keeps the current
    // connection type.
    EXPECT_EQ(tail[5], Value::dictionary({ { "ConnectionType", "3" }, { "TaskID", "0" }, { "TaskState", "6" }, { "RefconForApp", 0 } }));
    // The two stop messages use their own types, 10002 and 10008, not the current type 3. The
    // probe's refcon is the code passed in; the SSID list's stop has none.
    EXPECT_EQ(tail[6], Value::dictionary({ { "ConnectionType", "10002" }, { "TaskID", "101" }, { "TaskState", "1" }, { "RefconForApp", 1 } }));
    EXPECT_EQ(tail[7], Value::dictionary({ { "ConnectionType", "10008" }, { "TaskID", "206" }, { "TaskState", "1" } }));

    // The read is limited to 16 MiB. The search below also fails if any other log line contains
    // the word "admin", so that word has to stay out of the test's other log output.
    auto log = platform::File::read(shelltest::testLogPath(), 1 << 24);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->find("admin"), std::string::npos) << "the password value never reaches the log";
}

TEST_F(ZULNetSetupClient, ImmediateQueriesAskTheBundle)
{
    // Nothing is scripted yet, so a query without an answer must give nullopt or false, not an
    // empty string.
    EXPECT_EQ(m_client->getCurrentNWInfo(), std::nullopt);
    EXPECT_EQ(m_client->getCurrentSSIDName(), std::nullopt);
    EXPECT_FALSE(m_client->checkExistWAC2Network());
    script(Value::dictionary({ { "NetworkInfo", networkInfo(2) },
        { "SSIDInfo", Value::dictionary({ { "SSID", "Home-5G" }, { "Is5GHz", true }, { "Password", "pw" } }) },
        { "Keychain", Value::dictionary({ { "Home", "stored" } }) }, { "WAC2ReturnCode", "0" } }));
    // The client hands the network dictionary on unchanged.
    EXPECT_EQ(m_client->getCurrentNWInfo(), networkInfo(2));
    EXPECT_EQ(m_client->getCurrentSSIDName(), "Home-5G");
    EXPECT_EQ(m_client->getCurrentSSIDPassword(), "pw");
    EXPECT_TRUE(m_client->isCurrentSSID5GHz());
    EXPECT_TRUE(m_client->checkExistWAC2Network());
    // This password is looked up by network name, apart from the one in SSIDInfo that
    // getCurrentSSIDPassword returned.
    EXPECT_EQ(m_client->getKeychainPassword("Home"), "stored");
    EXPECT_EQ(m_client->getKeychainPassword("Other"), std::nullopt);
    // Only a return code of 0 means that a network exists; a missing code and -1 both count as no.
    script(Value::dictionary({ { "WAC2ReturnCode", -1 } }));
    EXPECT_FALSE(m_client->checkExistWAC2Network());
}

TEST_F(ZULNetSetupClient, RepliesArriveOnTheRunLoopInOrderAndRefusalsAreOnlyLogged)
{
    // The probe is answered with an empty list after a delay of one second, and the network query
    // is refused with -1 and gets no reply.
    script(Value::dictionary({ { "Rules",
        Value::array({ rule(match({ { "ConnectionType", "10002" } }),
                           { reply(10002, 101, 2, 0, Value::dictionary({ { "DeviceList", Value::array() }, { "Delay", 1.0 } })) }),
            rule(match({ { "ConnectionType", "10003" } }), {}, false, -1) }) } }));
    m_client->probePrinter();
    m_client->requestNetworkInfo();
    EXPECT_TRUE(m_listener->calls.empty()) << "nothing is delivered inside the call";
    // The clock stands at 0.5 s after this and at 1.1 s after the next step, on either side of the
    // scripted delay.
    advance(0.5);
    EXPECT_TRUE(m_listener->calls.empty());
    advance(0.6);
    // The exact list also shows that the refused query made no delegate call; its only trace is
    // the log line checked below.
    EXPECT_EQ(m_listener->calls, std::vector<std::string> { "printers 0" });
    auto log = platform::File::read(shelltest::testLogPath(), 1 << 24);
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("Wispel transport error"), std::string::npos);
}

} // namespace
