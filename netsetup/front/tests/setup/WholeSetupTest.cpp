// Whole setups as the assistant runs them: requests into the principal object, which starts the
// per-transport controller and the real pages over the facade, on dummy printers and the fake Wi-Fi
// helper, every reply taken from the reply channel on the virtual clock.
#include <testing/netsetup/CablelessTestSupport.h>
#include <testing/netsetup/FakeWiFiHelper.h>
#include "PageFlowSupport.h"

#include <netsetup/facade/CKLHBK.h>
#include <netsetup/front/CWispelImpl.h>
#include <netsetup/front/KLPagewickHelper.h>
#include <netsetup/front/WispelPages.h>
#include <netsetup/managers/CHBKCablelessSetupHelper.h>
#include <netsetup/managers/CHBKCablelessSetupManager.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using platform::Value;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class RecordingDelegate : public CWispelDelegate {
public:
    explicit RecordingDelegate(platform::VirtualClock& clock) : m_clock(clock), m_start(clock.now()) {}
    void messageFromWispel(const Value& message) override
    {
        replies.push_back(message);
        times.push_back(std::chrono::duration<double>(m_clock.now() - m_start).count());
    }
    std::vector<Value> replies;
    // Seconds on the clock since the run was made.
    std::vector<double> times;

private:
    platform::VirtualClock& m_clock;
    platform::Clock::TimePoint m_start;
};

// The principal object with the real pages on dummy printers. The main page controller of each run
// is the real adapter's, watched so the pump can wait for the dummy reports.
struct WholeSetup : FlowPump {
    bool isolated = g_privateNetwork;

    explicit WholeSetup(const std::string& printers, const std::string& extraProperties = "",
                        const std::string& propertyInfo = "")
        : FlowPump(printers)
    {
        root.writeSettings(root.useDummyPrinters(
            dummyPrinterList(printers), propertyInfo.empty() ? dummyPropertyInfo(extraProperties) : propertyInfo));
        KLHBKHandle::SetSettingsFolder(root.path());
        script = fakeWiFiScript();
        if (script)
            script->SetCurrentNetwork(Value::dictionary({{"apsESSID", "home"}}));
        WispelUsePages();
        WispelController::setMainViewControllerFactory([this](IKLWispelIF& owner) {
            auto pages = std::make_unique<Watched>(owner, m_main);
            return pages;
        });
        wispel = platform::makeRef<CWispelImpl>();
        wispel->setDelegate(delegate);
    }
    ~WholeSetup() override
    {
        wispel.reset();
        WispelUsePages();
        KLHBKHandle::SetSettingsFolder("");
    }

    int transport(std::initializer_list<std::pair<const std::string, Value>> entries)
    {
        return wispel->transport(Value::dictionary(entries));
    }
    // A select (TaskState 4) of a setup of `type`.
    void answer(const char* type, Value message)
    {
        message.set("ConnectionType", type);
        message.set("TaskState", "4");
        wispel->messageFromApp(message.freeze());
    }
    KLMainViewController* main() { return m_main; }

    SandboxRoot root;
    KLSFFakeScript* script = nullptr;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>(clock.clock());
    platform::Ref<CWispelImpl> wispel;

protected:
    std::vector<Value>& replies() override { return delegate->replies; }
    KLMainViewController* mainViewController() override { return m_main; }

private:
    class Watched : public WispelMainViewControllerPages {
    public:
        Watched(IKLWispelIF& owner, KLMainViewController*& watch) : WispelMainViewControllerPages(owner), m_watch(watch)
        {
            m_watch = &MainViewController();
        }
        ~Watched() override { m_watch = nullptr; }

    private:
        KLMainViewController*& m_watch;
    };
    KLMainViewController* m_main = nullptr;
};

} // namespace

// The second printer's address is unusable (it answers no unicast), so a wired setup asks for one.
// A printer on its wireless network is first switched to its cable: the connection setting is sent
// and the printer polled after its restart before the address is asked for.
TEST(WholeSetup, WiredSetupAsksForThePrinterAndItsAddressAndEndsWithTheDeviceList)
{
    REQUIRE_DUMMY_PROBE();
    struct Case {
        const char* name;
        std::string properties;
        std::vector<std::string> replies;
    };
    const Case cases[] = {
        {"on its wired network",
         "",
         {"101/2/0", "101/3/0", "101/1/0", "102/2/0", "102/3/0", "102/1/0", "203/2/0", "204/2/0", "205/2/0",
          "100/2/0"}},
        {"on its wireless network",
         onItsWirelessNetwork(),
         {"101/2/0", "101/3/0", "101/1/0", "201/2/0", "202/2/0", "102/2/0", "102/3/0", "102/1/0", "203/2/0",
          "204/2/0", "205/2/0", "100/2/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WholeSetup run(dummyPrinter("00:00:00:00:B0:01", "127.0.176.1") +
                       dummyPrinter("00:00:00:00:B0:02", "127.0.176.2", "30", " ipUnicast=\"false\"", c.properties));
        REQUIRE_PRIVATE_NETWORK(run);
        ASSERT_NE(run.script, nullptr);
        ASSERT_EQ(run.transport({{"ConnectionType", "3"}, {"ProductType", "0"}}), 0);
        std::size_t seen = 0;

        Value list = run.nextQuestion(seen);
        ASSERT_EQ(FlowPump::summary(list), "101/3/0") << ::testing::PrintToString(run.summaries());
        EXPECT_EQ(list.get("ConnectionType").toString(), "3");
        ASSERT_EQ(list.get("DeviceList").size(), 2u);
        EXPECT_FALSE(list.contains("UI"));
        run.answer("3", Value::dictionary({{"TaskID", "101"}, {"MACAddress", "00:00:00:00:B0:02"}}));

        Value address = run.nextQuestion(seen);
        ASSERT_EQ(FlowPump::summary(address), "102/3/0") << ::testing::PrintToString(run.summaries());
        run.answer("3", Value::dictionary({{"TaskID", "102"},
                                           {"AutoIP", "false"},
                                           {"IPAddress", "192.0.2.10"},
                                           {"SubnetMask", "255.255.255.0"},
                                           {"Gateway", "192.0.2.1"}}));

        Value final = run.nextQuestion(seen);
        ASSERT_EQ(FlowPump::summary(final), "100/2/0") << ::testing::PrintToString(run.summaries());
        EXPECT_EQ(final.get("ConnectionType").toString(), "3");
        ASSERT_EQ(final.get("DeviceList").size(), 1u);
        EXPECT_EQ(final.get("DeviceList").at(0).get("MACAddress").toString(), "00:00:00:00:B0:02");
        // The new address is sent and the printer polled after its restart before the print-and-scan
        // step.
        EXPECT_EQ(run.summaries(), c.replies);
        // The run's end released its controller and with it the pages.
        EXPECT_TRUE(run.spin([&] { return run.main() == nullptr; }));
    }
}

namespace {

const std::string kTwoPrintersOneWithoutAddress =
    dummyPrinter("00:00:00:00:B1:01", "127.0.177.1") +
    dummyPrinter("00:00:00:00:B1:02", "127.0.177.2", "30", " ipUnicast=\"false\"");

// Runs a wired setup to the address question of the printer without an address.
void runToTheAddressQuestion(WholeSetup& run, std::size_t& seen)
{
    ASSERT_EQ(run.transport({{"ConnectionType", "3"}, {"ProductType", "0"}}), 0);
    ASSERT_EQ(FlowPump::summary(run.nextQuestion(seen)), "101/3/0") << ::testing::PrintToString(run.summaries());
    run.answer("3", Value::dictionary({{"TaskID", "101"}, {"MACAddress", "00:00:00:00:B1:02"}}));
    ASSERT_EQ(FlowPump::summary(run.nextQuestion(seen)), "102/3/0") << ::testing::PrintToString(run.summaries());
}

Value fixedAddress(const char* address, const char* mask, const char* gateway)
{
    return Value::dictionary(
        {{"TaskID", "102"}, {"AutoIP", "false"}, {"IPAddress", address}, {"SubnetMask", mask}, {"Gateway", gateway}});
}

} // namespace

TEST(WholeSetup, AWrongFixedAddressIsRefusedWithItsCheckCodeAndTheQuestionStaysOpen)
{
    REQUIRE_DUMMY_PROBE();
    WholeSetup run(kTwoPrintersOneWithoutAddress);
    REQUIRE_PRIVATE_NETWORK(run);
    std::size_t seen = 0;
    runToTheAddressQuestion(run, seen);
    struct Case {
        const char* address;
        const char* mask;
        const char* gateway;
        const char* code;
    };
    const Case cases[] = {
        {"300.1.2.3", "255.255.255.0", "192.0.2.1", "-2000"},  // no address
        {"192.0.2.10", "255.0.255.0", "192.0.2.1", "-2001"},   // no mask
        {"192.0.2.10", "255.255.255.0", "192.0.2", "-2002"},   // no gateway
        {"192.0.2.255", "255.255.255.0", "192.0.2.1", "-2003"}, // the subnet's broadcast address
        {"192.0.2.10", "255.255.255.0", "198.51.100.1", "-2004"}, // gateway on another subnet
        {"192.0.2.10", "255.255.255.0", "192.0.2.0", "-2005"},  // gateway is the subnet itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        run.answer("3", fixedAddress(c.address, c.mask, c.gateway));
        Value refused = run.nextQuestion(seen);
        EXPECT_EQ(FlowPump::summary(refused), std::string("102/-1/") + c.code);
        EXPECT_FALSE(refused.contains("CanDoBack"));
        ASSERT_NE(run.main(), nullptr);
        EXPECT_EQ(run.main()->GetKLHBK()->GetCurrentPageID(), 3);
    }
    run.answer("3", fixedAddress("192.0.2.10", "255.255.255.0", "192.0.2.1"));
    EXPECT_EQ(FlowPump::summary(run.nextQuestion(seen)), "100/2/0") << ::testing::PrintToString(run.summaries());
}

TEST(WholeSetup, CheckPasswordSevenAsksForTheAdministratorPasswordBeforeTheAddressIsSent)
{
    REQUIRE_DUMMY_PROBE();
    // The printer wants its administrator password at the first check and takes the typed one.
    WholeSetup run(kTwoPrintersOneWithoutAddress,
                   dummyProperty("DebugMode.Dummy.CommandResult.CheckPassword.1", "ULong", "7"));
    REQUIRE_PRIVATE_NETWORK(run);
    std::size_t seen = 0;
    runToTheAddressQuestion(run, seen);
    run.answer("3", fixedAddress("192.0.2.10", "255.255.255.0", "192.0.2.1"));
    Value asked = run.nextQuestion(seen);
    ASSERT_EQ(FlowPump::summary(asked), "104/3/0") << ::testing::PrintToString(run.summaries());
    EXPECT_EQ(asked.get("CanDoBack").toString(), "true");
    run.answer("3", Value::dictionary({{"TaskID", "104"}, {"Password", "secret"}}));
    Value final = run.nextQuestion(seen);
    EXPECT_EQ(FlowPump::summary(final), "100/2/0") << ::testing::PrintToString(run.summaries());
    std::vector<std::string> all = run.summaries();
    EXPECT_NE(std::find(all.begin(), all.end(), "105/1/0"), all.end()) << ::testing::PrintToString(all);
    // The typed password reaches no reply.
    for (const Value& reply : run.delegate->replies)
        EXPECT_EQ(reply.describe().find("secret"), std::string::npos);
}

TEST(WholeSetup, NoPrinterEndsTheRunWithNoneFoundAtTheSearchTimeOut)
{
    WholeSetup run("");
    REQUIRE_PRIVATE_NETWORK(run);
    ASSERT_EQ(run.transport({{"ConnectionType", "3"}, {"ProductType", "0"}}), 0);
    // The facade starts in real time while the clock runs on; the time-out counts from the search.
    ASSERT_TRUE(run.spin([&] { return run.main() && run.main()->IsProbing(); }));
    auto searched = run.clock->now();
    // Nothing comes before the time-out; the end after it, once the facade has ended (which takes
    // real time, while the clock runs on).
    ASSERT_FALSE(run.spin([&] { return !run.delegate->replies.empty() || run.clock->now() - searched >= 59900ms; }) &&
                 !run.delegate->replies.empty())
        << ::testing::PrintToString(run.summaries());
    std::size_t seen = 0;
    Value final = run.nextQuestion(seen);
    ASSERT_EQ(FlowPump::summary(final), "100/2/-3001") << ::testing::PrintToString(run.summaries());
    EXPECT_EQ(run.summaries().size(), 1u);
    EXPECT_FALSE(final.contains("DeviceList"));
}

TEST(WholeSetup, ScannerSettingsTaskStartsTheSettingsApplicationAndKeepsTheAddressForIt)
{
    platform::testing::TempFolder systemRoot;
    platform::ScopedSystemRoot scoped(systemRoot.path());
    fs::path bundle = systemRoot.path() / "Applications/Norvo Software/Pagewick Settings.app";
    fs::path program = bundle / "Contents/MacOS/Pagewick Settings";
    fs::create_directories(program.parent_path());
    fs::create_directories(systemRoot.path() / "tmp");
    fs::copy_file(COMPANION_APP, program);
    systemRoot.write("Applications/Norvo Software/Pagewick Settings.app/Contents/Info.plist",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                     "<key>CFBundleVersion</key><string>3.7.0</string></dict></plist>");
    // The settings application counts its status 1 as success.
    std::ofstream(program.string() + ".status") << "1\n";

    WholeSetup run("");
    ASSERT_EQ(run.transport({{"ConnectionType", "10004"}, {"ModelName", "Norvo X1"}, {"MACAddress", "00:11:22:33:44:55"}}), 0);
    std::size_t seen = 0;
    Value progress = run.next(seen);
    EXPECT_EQ(FlowPump::summary(progress), "205/2/0");
    Value final = run.next(seen);
    ASSERT_EQ(FlowPump::summary(final), "100/2/0") << ::testing::PrintToString(run.summaries());
    EXPECT_EQ(final.get("ConnectionType").toString(), "10004");

    std::ifstream calls(program.string() + ".calls");
    std::string line;
    ASSERT_TRUE(std::getline(calls, line));
    EXPECT_EQ(line, "-KLPC:\"Norvo X1\",MAC:001122334455");
    auto kept = platform::PropertyList::readFile(platform::SystemRoot::resolve(KLTargetMACAddressFile));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->get("TargetMACAddress").toString(), "00:11:22:33:44:55");
}

namespace {

// A printer that sets itself up without a cable; it tells its type in its answers to a search too,
// which the search back on the home network filters by.
std::string cablelessPropertyInfo()
{
    std::string info = cableless::kPropertyInfo;
    const std::string set = "<DummyPropertySet hardwareType=\"default\">\n";
    info.insert(info.find(set) + set.size(), dummyProperty("KLPC.00_0005.HardwareType", "ULong", "31"));
    return info;
}

// True while a Wi-Fi report or the printer's first answer of the cableless run is on its way in
// real time.
bool cablelessReportDue(WholeSetup& run)
{
    KLMainViewController* main = run.main();
    CKLHBK* facade = main ? main->GetKLHBK() : nullptr;
    // The helper lives while the cableless pages show; the facade's end takes it on another thread.
    int page = facade ? facade->GetCurrentPageID() : 0;
    CHBKCablelessSetupManager* manager = page >= 10 && page <= 12 ? facade->GetCablelessSetupManager() : nullptr;
    if (!manager)
        return false;
    // Past its last step the run only hands over its result, which no clock time waits for.
    if (facade->GetAppSequenceManager()->GetCablelessSetupProgressStep() == 9 && manager->IsStarted())
        return true;
    auto* helper = dynamic_cast<CHBKCablelessSetupHelper*>(manager->GetHelper());
    if (helper && helper->GetBridge() && helper->GetBridge()->RunningWorkers() > 0)
        return true;
    std::list<CKLString> answered;
    facade->GetProbeNIFInfoMACAddressList(answered);
    return manager->IsCanDoStop() && answered.empty();
}

} // namespace

TEST(WholeSetup, CablelessSetupMovesToThePrinterAndBackAndEndsWithSuccess)
{
    REQUIRE_DUMMY_PROBE();
    // The computer's address on the printer's network comes once the printer has opened that network,
    // after the opening time; or at once, when the computer joins before the opening time is over, so
    // that the end of the opening is never reported. Either way the flow shows each cableless page.
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "address before the opening time is over" : "address after the opening time");
        WholeSetup run(cableless::printer("00:26:AB:12:34:56", "127.0.0.1"), "", cablelessPropertyInfo());
        REQUIRE_PRIVATE_NETWORK(run);
        ASSERT_NE(run.script, nullptr);
        // The computer is on its own network, with the record its Wi-Fi keeps of it.
        run.script->SetCurrentNetwork(cableless::homeNetwork());
        if (early)
            run.script->SetAnnouncedAddress(Value("127.0.0.1"), Value("255.0.0.0"));
        else
            run.script->SetAnnouncedAddress(Value(), Value());
        run.script->SetAnswer("GetCurrentIPAddressInfo",
                              Value::dictionary({{"IPAddress", Value("127.0.0.1")}, {"SubnetMask", Value("255.0.0.0")}}));
        run.holdClock = [&] { return cablelessReportDue(run); };
        // The assistant names the type of printer a cableless run looks for and its two time limits.
        ASSERT_EQ(run.transport({{"ConnectionType", "8"},
                                 {"ProductType", "0"},
                                 {"HardwareType", "1F"},
                                 {"CablelessTimeout1", early ? "30" : "5"},
                                 {"CablelessTimeout2", "60"}}),
                  0);
        std::size_t seen = 0;
        auto started = run.clock->now();
        Value operation = run.next(seen);
        ASSERT_EQ(FlowPump::summary(operation), "201/2/0") << ::testing::PrintToString(run.summaries());
        EXPECT_EQ(operation.get("ConnectionType").toString(), "8");
        if (early) {
            // The printer is found before the opening time is over.
            EXPECT_LT(run.clock->now() - started, 30s);
        } else {
            // The opening time over, the flow shows the operation page.
            EXPECT_GE(run.clock->now() - started, 5s);
            run.script->SetAnnouncedAddress(Value("127.0.0.1"), Value("255.0.0.0"));
            run.script->Announce();
        }

        Value final = run.nextQuestion(seen);
        ASSERT_EQ(FlowPump::summary(final), "100/2/0") << ::testing::PrintToString(run.summaries());
        EXPECT_EQ(final.get("ConnectionType").toString(), "8");
        // Found again on its own network, the printer gets its print-and-scan step.
        EXPECT_EQ(run.summaries(), (std::vector<std::string>{"201/2/0", "101/2/0", "202/2/0", "205/2/0", "100/2/0"}));
        // Moved to the printer's network once and brought back to its own.
        auto calls = [&](const char* name) {
            int count = 0;
            Value log = run.script->Log();
            for (std::size_t i = 0; i < log.size(); ++i)
                count += log.at(i).get("Call").toString() == name;
            return count;
        };
        EXPECT_EQ(calls("RunCablelessSetupWithHWType"), 1);
        EXPECT_EQ(calls("EndCablelessSetup"), 1);
        EXPECT_EQ(KLSFBundleHelper::SharedAirPort()->GetCurrentWirelessProperty().get("apsESSID"),
                  cableless::bytes("HomeNet"));
        EXPECT_TRUE(run.spin([&] { return run.main() == nullptr; }));
    }
}
