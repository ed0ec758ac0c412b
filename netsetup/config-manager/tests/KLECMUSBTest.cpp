// The USB road: the plug-in stand-in loaded from the network-setup bundle, the device listing and
// its classification, and device commands over the D4 channel and the own framing against the
// simulated printer's USB side.
#include "ECMTestSupport.h"
#include <testing/TestNetwork.h>
#include <testing/SimulatedPrinter.h>
#include "TestConverter.h"
#include <testing/netsetup/USBTestSupport.h>

#include <netsetup/config-manager/CIOHandlerNS.h>
#include <netsetup/config-manager/CKLECMUSBProbe.h>
#include <netsetup/config-manager/CUSBConnectionNonD4.h>
#include <netsetup/config-manager/CUSBDriverWrapper.h>

#include <platform/core/Clock.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

std::string text(const CKLString& value) { return static_cast<const char*>(value); }

// The channel service of the device's control messages.
const char* const kControlService = "NORVO-XCTRL";

std::vector<std::string> listing(CUSBDriverWrapper& wrapper)
{
    std::list<CKLString> identifiers;
    EXPECT_EQ(wrapper.CreateConnections(identifiers, nullptr), KLECM_RESULT_SUCCESS);
    std::vector<std::string> out;
    for (const CKLString& identifier : identifiers)
        out.push_back(text(identifier));
    return out;
}

// `printer` is the "ADDRESS:PORT" of the simulated printer's USB side.
std::string printerEntry(const std::string& name, const std::string& target, const std::string& deviceID,
                         const std::string& printer)
{
    return "{\"name\": \"" + name + "\", \"target\": \"" + target + "\", \"deviceID\": \"" + deviceID +
           "\", \"printer\": \"" + printer + "\"}";
}

std::string printerEntry(const std::string& name, const std::string& target, const std::string& deviceID,
                         int port = 0)
{
    return printerEntry(name, target, deviceID, "127.0.0.1:" + std::to_string(port));
}

} // namespace

TEST(CUSBDriverWrapper, ClassifiesCommandSetsAndDummyDataSizes)
{
    struct Case {
        const char* deviceID;
        int kind;
    } commands[] = {
        {"MFG:NORVO;CMD:RAW,D4;", 1}, {"CMD:RAW,D4,KLD4;", 2}, {"CMD:KLD4,GENNV;", 5}, {"CMD:RAW;", 0},
        {"CMD:d4;", 1},               {"CMD:RAW,D4", 0},       {"CMD:,D4;", 1},        {"CMD:;", 0},
    };
    for (const Case& c : commands) {
        SCOPED_TRACE(c.deviceID);
        EXPECT_EQ(CUSBDriverWrapper::purseCmdSection(c.deviceID), c.kind);
    }
    EXPECT_EQ(CUSBDriverWrapper::purseCmdSection(nullptr), 0);
    struct Size {
        const char* section;
        uint32_t size;
    } sizes[] = {{"DDS:0100;", 256}, {"DDS:;", 0}, {"DDS:XYZ;", 0}, {"DDS:ff", 0}, {"DDS:123456789;", 0}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.section);
        EXPECT_EQ(CUSBDriverWrapper::purseDDSSection(s.section), s.size);
    }
}

TEST(CUSBDriverWrapper, ListsTheBusWithTheSelectionAndKeepsOneConnectionPerDevice)
{
    std::string late = "MFG:NORVO;" + std::string(505, 'x') + ";CMD:D4;";
    BusFixture bus("{\"printers\": [" + printerEntry("M1", "T7", "CMD:RAW,D4;") + ", " +
                   printerEntry("M2", "T1", "CMD:KLD4;DDS:0100;") + ", " + printerEntry("M3", "T2", "CMD:RAW;") +
                   ", " + printerEntry("M4", "T3", late) +
                   "], \"scanners\": [{\"name\": \"S1\", \"productID\": \"0123\", \"printer\": \"127.0.0.1:1\"}]}");
    CUSBDriverWrapper wrapper;
    ASSERT_EQ(wrapper.Initialize(nullptr), KLECM_RESULT_SUCCESS);
    EXPECT_EQ(listing(wrapper), (std::vector<std::string>{"M1_T7", "M2_T1"}));
    IKLECMUSBConnectionIF* first = wrapper.GetConnection("M2_T1");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<CUSBConnectionNonD4*>(first), nullptr);
    EXPECT_EQ(text(first->GetModelName()), "M2");
    EXPECT_EQ(listing(wrapper), (std::vector<std::string>{"M1_T7", "M2_T1"}));
    EXPECT_EQ(wrapper.GetConnection("M2_T1"), first) << "a device keeps its connection across listings";
    wrapper.SetupPrinterConfig("M1");
    EXPECT_EQ(listing(wrapper), (std::vector<std::string>{"M1_T7"}));
    wrapper.SetupPrinterConfig("M9");
    EXPECT_TRUE(listing(wrapper).empty());
    wrapper.SetupScannerConfig("S1", "0123");
    EXPECT_EQ(listing(wrapper), (std::vector<std::string>{"S1_0123"}));
    wrapper.RemoveConnections();
    EXPECT_EQ(wrapper.GetConnection("M1_T7"), nullptr);
    wrapper.Terminate();
}

TEST(CUSBDriverWrapper, AnEmptyBusListsNothingAndADefaultStartWorks)
{
    engineBundleFolder();
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
    KLECMOptionMap options = settings.options();
    options.erase(CKLString("Initialize.USBDriverWrapper.Disable"));
    ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
    EXPECT_TRUE(listing(*manager.GetUSBDriverWrapper()).empty());
    manager.Terminate();
}

TEST(CUSBConnection, ABusyDeviceIsATimeOutAndASecondOpenOrCloseIsRefused)
{
    // Both kinds of connection: the D4 channel and the low-level link of the own framing.
    BusFixture bus("{\"printers\": [{\"name\": \"M1\", \"target\": \"T1\", \"deviceID\": \"CMD:D4;\", "
                   "\"printer\": \"127.0.0.1:1\", \"busyOpens\": 1}, {\"name\": \"M2\", \"target\": \"T2\", "
                   "\"deviceID\": \"CMD:KLD4;\", \"printer\": \"127.0.0.1:1\", \"busyOpens\": 1}]}");
    CUSBDriverWrapper wrapper;
    ASSERT_EQ(wrapper.Initialize(nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_EQ(listing(wrapper), (std::vector<std::string>{"M1_T1", "M2_T2"}));
    for (const char* identifier : {"M1_T1", "M2_T2"}) {
        SCOPED_TRACE(identifier);
        IKLECMUSBConnectionIF* connection = wrapper.GetConnection(identifier);
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->Close(), KLECM_RESULT_INTERNAL_ERROR) << "nothing is open yet";
        EXPECT_EQ(connection->Open(), KLECM_RESULT_TIMEOUT) << "the device is busy";
        EXPECT_EQ(connection->Open(), KLECM_RESULT_SUCCESS);
        EXPECT_EQ(connection->Open(), KLECM_RESULT_INTERNAL_ERROR) << "already open";
        EXPECT_EQ(connection->Close(), KLECM_RESULT_SUCCESS);
        EXPECT_EQ(connection->Close(), KLECM_RESULT_INTERNAL_ERROR) << "already closed";
        // Closed, it opens again.
        EXPECT_EQ(connection->Open(), KLECM_RESULT_SUCCESS);
        EXPECT_EQ(connection->Close(), KLECM_RESULT_SUCCESS);
    }
    wrapper.Terminate();
}

TEST(CIOHandlerNS, AHandlerWithoutAStartedPlugInAnswersEveryCallWithoutIt)
{
    engineBundleFolder();
    std::filesystem::path notAPlugIn = engineBundleFolder() / "Wispel.bundle";
    struct Case {
        const char* what;
        const char* path;
        const char* bus; // the bus fixture's text; null: none
    } cases[] = {
        {"no path", nullptr, nullptr},
        {"a bundle that is no plug-in of the type", notAPlugIn.c_str(), nullptr},
        {"a plug-in whose start fails", USB_PLUGIN_PATH, "not a bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<BusFixture> bus(c.bus ? new BusFixture(c.bus) : nullptr);
        CIOHandlerNS handler(c.path);
        EXPECT_FALSE(handler.hasInterface());
        void* channel = nullptr;
        uint32_t size = 0;
        unsigned char byte = 0;
        EXPECT_EQ(handler.open(nullptr), -1);
        EXPECT_EQ(handler.openLM(nullptr), -1);
        EXPECT_EQ(handler.openChannel(&channel, kControlService), -1);
        EXPECT_EQ(handler.ioctl(1, &channel), -1);
        EXPECT_TRUE(handler.createList().isNull());
        EXPECT_EQ(handler.writeLM(&byte, 1, 0), -1);
        EXPECT_EQ(handler.readLM(&byte, 1, &size, 0), -1);
        EXPECT_EQ(handler.close(), 0);
        EXPECT_EQ(handler.closeLM(), 0);
        EXPECT_EQ(handler.closeChannel(&byte), 0);
    }
}

TEST(CIOHandlerNS, ChannelCallsRefuseAHeldChannelVariableAndMissingSizes)
{
    BusFixture bus("{\"printers\": [" + printerEntry("M1", "T1", "CMD:D4;", 1) + "]}");
    CIOHandlerNS handler(USB_PLUGIN_PATH);
    ASSERT_TRUE(handler.hasInterface());
    platform::Value list = handler.createList();
    ASSERT_EQ(list.get("InfoPrinterList").size(), 1u);
    platform::Ref<platform::Object> device = list.get("InfoPrinterList").at(0).get("InfoAddress").asOpaque();
    ASSERT_EQ(handler.open(device.get()), 0);
    unsigned char byte = 0;
    void* held = &byte;
    EXPECT_EQ(handler.openChannel(&held, kControlService), -1);
    EXPECT_EQ(held, &byte) << "the variable keeps its channel";
    EXPECT_EQ(handler.openChannel(nullptr, kControlService), -1);
    void* channel = nullptr;
    ASSERT_EQ(handler.openChannel(&channel, kControlService), 0);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(handler.write(channel, &byte, 1, 0, nullptr), -1);
    EXPECT_EQ(handler.read(channel, &byte, 1, &byte, nullptr), -1);
    uint32_t size = 7;
    EXPECT_EQ(handler.write(nullptr, &byte, 1, 0, &size), -1);
    EXPECT_EQ(handler.getPacketSize(nullptr, &size, &size), -1);
    EXPECT_EQ(size, 7u) << "refused calls leave the sizes alone";
    EXPECT_EQ(handler.closeChannel(channel), 0);
    EXPECT_EQ(handler.close(), 0);
}

TEST(KLECMUSB, GetDetailOverTheD4ChannelAndTheOwnFraming)
{
    struct Case {
        const char* what;
        const char* fixture;
        const char* deviceID;
        _KLECM_RESULT result;
    } cases[] = {
        {"D4 channel", "soap-printer.json", "MFG:NORVO;CMD:D4,RAW;", KLECM_RESULT_SUCCESS},
        {"own framing", "soap-printer.json", "MFG:NORVO;CMD:KLD4;DDS:0100;", KLECM_RESULT_SUCCESS},
        {"own framing, status replies", "usb-status-printer.json", "CMD:KLD4;DDS:0080;", KLECM_RESULT_SUCCESS},
        // A header split over two blocks is joined.
        {"own framing, short blocks", "usb-short-blocks-printer.json", "CMD:KLD4;DDS:0080;", KLECM_RESULT_SUCCESS},
        {"own framing, wrong packet ID", "usb-wrong-id-printer.json", "CMD:KLD4;DDS:0010;",
         KLECM_RESULT_COMMUNICATION_ERROR},
        {"own framing without dummy-data size", "soap-printer.json", "CMD:KLD4;", KLECM_RESULT_UNEXPECTED_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedPrinter printer(std::string(WISPEL_PROTOCOLS_FIXTURES "/") + c.fixture);
        ASSERT_NE(printer.portOf("usb"), 0);
        BusFixture bus("{\"printers\": [" + printerEntry("NV-Sim", "USB1", c.deviceID, printer.portOf("usb")) + "]}");
        SettingsFolder settings;
        RecordingClient client;
        CKLECM manager;
        TestConverter converter;
        KLECMOptionMap options = settings.options();
        options.erase(CKLString("Initialize.USBDriverWrapper.Disable"));
        ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
        ASSERT_EQ(manager.SetXMLConverter("IJCPv1:USB", &converter), KLECM_RESULT_SUCCESS);
        ASSERT_EQ(listing(*manager.GetUSBDriverWrapper()), (std::vector<std::string>{"NV-Sim_USB1"}));
        CKLECMNIFInfo record;
        record.SetOwnerKLECMInstance(&manager);
        record.SetApi(manager.GetKLECMApi());
        record.SetUSBConnection(manager.GetUSBDriverWrapper()->GetConnection("NV-Sim_USB1"));
        ASSERT_EQ(record.GetDetail(KLECM_CONNECT_USB_QOSV, nullptr), KLECM_RESULT_SUCCESS);
        ASSERT_TRUE(client.waitFor(1));
        std::string mac = c.result == KLECM_RESULT_SUCCESS ? "00:26:AB:0A:0B:0C" : "";
        EXPECT_EQ(client.lines().front(), "OnGetDetail " + mac + " type=1 result=" + std::to_string(c.result));
        if (c.result == KLECM_RESULT_SUCCESS) {
            EXPECT_EQ(text(record.GetPropertyString("Model")), "NV-Sim Service");
        }
        manager.Terminate();
    }
}

TEST(KLECMUSB, AProbeReportsEachUSBPrinterOnceOverThreePasses)
{
    SimulatedPrinter d4(WISPEL_PROTOCOLS_FIXTURES "/soap-printer.json");
    SimulatedPrinter own(WISPEL_PROTOCOLS_FIXTURES "/usb-own-printer.json");
    ASSERT_NE(d4.portOf("usb"), 0);
    ASSERT_NE(own.portOf("usb"), 0);
    BusFixture bus("{\"printers\": [" + printerEntry("NV-Sim", "D4", "CMD:D4;", d4.portOf("usb")) + ", " +
                   printerEntry("NV-Own", "K1", "CMD:KLD4;DDS:0020;", own.portOf("usb")) + ", " +
                   // A device that is not there: its read fails at every pass and it is never reported.
                   printerEntry("NV-Gone", "X", "CMD:D4;", 1) +
                   "], \"scanners\": [{\"name\": \"SC-1\", \"productID\": \"0123\", \"printer\": \"127.0.0.1:1\"}]}");
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
    TestConverter converter;
    KLECMOptionMap options = settings.usbOptions();
    ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
    ASSERT_EQ(manager.SetXMLConverter("IJCPv1:USB", &converter), KLECM_RESULT_SUCCESS);
    ASSERT_EQ(manager.Probe(KLECM_PROBE_CONNECT_USB, nullptr), KLECM_RESULT_SUCCESS);
    CKLECMUSBProbe& probe = manager.GetProbeInstance()->GetUSBProbe();
    ASSERT_TRUE(probe.WaitForPasses(3));
    manager.StopProbe();
    ASSERT_TRUE(client.waitFor(2));
    auto lines = client.lines();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"OnProbe 00:26:AB:0A:0B:0C type=1 flag=1 again=0",
                                               "OnProbe 00:26:AB:0D:0E:0F type=1 flag=1 again=0"}));
    CKLECMNIFInfo* record = manager.GetNIFInfo("00:26:AB:0D:0E:0F");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsUSBConnected());
    EXPECT_EQ(text(record->GetPropertyString("USB.ModelName")), "NV-Own");
    // The record keeps its connection: later commands run over it.
    client.clear();
    ASSERT_EQ(record->GetDetail(KLECM_CONNECT_USB_QOSV, nullptr), KLECM_RESULT_SUCCESS);
    ASSERT_TRUE(client.waitFor(1));
    EXPECT_EQ(client.lines().front(), "OnGetDetail 00:26:AB:0D:0E:0F type=1 result=0");
    manager.Terminate();
}

namespace {

// An own-framing link whose device never answers: each read attempt runs its 30 s on the virtual
// clock; the cancel flag is set from "another thread" after the second.
class SilentLink : public CUSBConnectionNonD4 {
public:
    explicit SilentLink(platform::VirtualClock& clock)
        : CUSBConnectionNonD4(CKLString("silent"), CKLString("silent"), nullptr, nullptr, 16), m_clock(clock)
    {
    }
    int attempts = 0;
    int cancelAfter = 0;

protected:
    _KLECM_RESULT OpenLM() override { return KLECM_RESULT_SUCCESS; }
    _KLECM_RESULT CloseLM() override { return KLECM_RESULT_SUCCESS; }
    _KLECM_RESULT WriteLM(const unsigned char*, int, int) override { return KLECM_RESULT_SUCCESS; }
    _KLECM_RESULT ReadLM(unsigned char*, int, int& read, int timeout) override
    {
        read = 0;
        m_clock.advance(std::chrono::milliseconds(timeout));
        if (++attempts == cancelAfter)
            SetCancel(true);
        return KLECM_RESULT_SUCCESS;
    }

private:
    platform::VirtualClock& m_clock;
};

} // namespace

TEST(CUSBConnectionNonD4, ASilentDeviceIsGivenUpAfterTwentyReadsOrAtOnceWhenCancelled)
{
    for (int cancelAfter : {0, 2}) {
        SCOPED_TRACE(cancelAfter);
        platform::ScopedVirtualClock clock;
        SilentLink link(clock.clock());
        link.cancelAfter = cancelAfter;
        ASSERT_EQ(link.Open(), KLECM_RESULT_SUCCESS);
        const unsigned char request[] = "<r/>";
        int written = 0;
        ASSERT_EQ(link.Write(request, 4, written, true), KLECM_RESULT_SUCCESS);
        unsigned char buffer[64];
        int read = 0;
        bool end = false;
        EXPECT_EQ(link.Read(buffer, sizeof buffer, read, end),
                  cancelAfter ? KLECM_RESULT_STOPPED : KLECM_RESULT_COMMUNICATION_ERROR);
        EXPECT_EQ(link.attempts, cancelAfter ? cancelAfter : 20);
    }
}

namespace {

// Time as one thread of a loaded machine sees it: each of its readings comes `late` after the one
// before (it lost the processor in between) and its bounded waits pass their time at once. Other
// threads read and wait on the virtual time underneath, which only that thread moves.
class LateThreadClock final : public platform::Clock {
public:
    explicit LateThreadClock(Duration late) : m_late(late) {}
    // Makes the calling thread the late one.
    void makeLate() { m_thread = std::this_thread::get_id(); }

    TimePoint now() const override
    {
        if (isLate())
            m_time->advance(m_late);
        return m_time->now();
    }
    WallTime wallNow() const override { return m_time->wallNow(); }
    void sleepUntil(TimePoint deadline) override
    {
        if (isLate() && bounded(deadline))
            m_time->advanceTo(deadline);
        else
            m_time->sleepUntil(deadline);
    }
    bool waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline) override
    {
        if (!isLate() || !bounded(deadline))
            return m_time->waitUntil(cv, lock, deadline);
        m_time->advanceTo(deadline);
        return false;
    }
    PollWait beginPollWait(TimePoint deadline, std::function<void()> wake) override
    {
        return m_time->beginPollWait(deadline, std::move(wake));
    }
    void endPollWait(std::uint64_t token) override { m_time->endPollWait(token); }

private:
    bool isLate() const { return m_thread.load() == std::this_thread::get_id(); }
    // A wait of more than an hour stands for one without end: it stays a wait until it is woken.
    bool bounded(TimePoint deadline) const { return deadline - m_time->now() <= std::chrono::hours(1); }

    Duration m_late;
    std::atomic<std::thread::id> m_thread{};
    std::shared_ptr<platform::VirtualClock> m_time = std::make_shared<platform::VirtualClock>();
};

// Installs a clock for the scope and puts the previous one back.
class InstalledClock {
public:
    explicit InstalledClock(std::shared_ptr<platform::Clock> clock) : m_previous(platform::Clock::currentShared())
    {
        platform::Clock::install(std::move(clock));
    }
    ~InstalledClock() { platform::Clock::install(m_previous); }

private:
    std::shared_ptr<platform::Clock> m_previous;
};

// Notes the time of each pass's report on the probe's own thread, and makes that thread the late one.
class PassTimes : public IKLECMUSBProbeCallbackIF {
public:
    explicit PassTimes(LateThreadClock& clock) : m_clock(clock) {}
    void OnUSBProbe(CKLECMUSBProbe*, IKLECMUSBConnectionIF*) override
    {
        m_clock.makeLate();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_times.push_back(m_clock.now());
    }
    std::vector<platform::Clock::TimePoint> times()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_times;
    }

private:
    LateThreadClock& m_clock;
    std::mutex m_mutex;
    std::vector<platform::Clock::TimePoint> m_times;
};

} // namespace

TEST(CKLECMUSBProbe, PassesKeepComingAndKeepTheirIntervalWhenTheProbeThreadIsLateBetweenReadings)
{
    using std::chrono::microseconds;
    // On the 20 ms interval of the USB options: 10.75 ms late puts the reading after the check of a
    // wait 1.5 ms past its deadline; the others land before, on or far past it.
    for (microseconds late : {microseconds(500), microseconds(10750), microseconds(19500), microseconds(30000)}) {
        SCOPED_TRACE(late.count());
        auto clock = std::make_shared<LateThreadClock>(late);
        InstalledClock installed(clock);
        // Listed only: the passes' reports go to the test, which asks the device nothing.
        BusFixture bus("{\"printers\": [" + printerEntry("NV-Sim", "D4", "CMD:D4;", 1) + "]}");
        SettingsFolder settings;
        RecordingClient client;
        CKLECM manager;
        KLECMOptionMap options = settings.usbOptions();
        ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
        PassTimes passes(*clock);
        CKLECMUSBProbe probe;
        probe.Initialize(&manager, &passes);
        ASSERT_TRUE(probe.StartUSBProbe());
        EXPECT_TRUE(probe.WaitForPasses(4));
        probe.StopUSBProbe();
        std::vector<platform::Clock::TimePoint> times = passes.times();
        EXPECT_GE(times.size(), 4u);
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_GE(times[i] - times[i - 1], std::chrono::milliseconds(20)) << "pass " << i;
        manager.Terminate();
    }
}

TEST(KLECMUSB, APrinterOnTheNetworkAndOnUSBIsOneRecordReportedForEachRoad)
{
    if (!testnet::inOwnNetwork())
        GTEST_SKIP() << "network namespaces cannot be made here";
    // The network side on the test network; the USB side on the computer's loopback, where the
    // plug-in reaches it.
    auto network = testnet::TestNetwork::make();
    ASSERT_TRUE(network) << network.error().describe();
    auto printer = network.value()->addPrinter(WISPEL_PROTOCOLS_FIXTURES "/shared-printer.json");
    ASSERT_TRUE(printer) << printer.error().describe();
    SimulatedPrinter usb(WISPEL_PROTOCOLS_FIXTURES "/shared-printer.json");
    ASSERT_NE(usb.portOf("usb"), 0);
    BusFixture bus("{\"printers\": [" + printerEntry("NV-Sim", "D4", "CMD:D4;", usb.portOf("usb")) + "]}");
    {
        SettingsFolder settings;
        RecordingClient client;
        CKLECM manager;
        TestConverter converter;
        KLECMOptionMap options = settings.usbOptions();
        ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
        ASSERT_EQ(manager.SetXMLConverter("IJCPv1:USB", &converter), KLECM_RESULT_SUCCESS);
        manager.GetKLECMApi()->SetConst("Probe_RetryInterval", "50", nullptr, "Probe");
        // The search's own broadcast on the devices' port.
        ASSERT_EQ(manager.Probe(KLECM_PROBE_CONNECT_ALL, nullptr), KLECM_RESULT_SUCCESS);
        ASSERT_TRUE(manager.GetProbeInstance()->GetUSBProbe().WaitForPasses(3));
        ASSERT_TRUE(client.waitFor(2)) << ::testing::PrintToString(client.lines());
        manager.StopProbe();
        // One record, reported for each road; whichever road answered second is a repeat.
        std::vector<std::string> lines;
        int repeats = 0;
        // The record keeps the MAC text of the road that found it first.
        for (std::string line : client.lines()) {
            repeats += line.find("again=1") != std::string::npos;
            std::string mac = line.substr(8, line.find(' ', 8) - 8);
            std::string rest = line.substr(8 + mac.size(), line.find(" again=") - 8 - mac.size());
            lines.push_back(text(CKLECMProbeInstance::KeyOf(mac.c_str())) + rest);
        }
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, (std::vector<std::string>{"0026AB0A0B0C type=0 flag=1", "0026AB0A0B0C type=1 flag=1"}));
        EXPECT_EQ(repeats, 1);
        CKLECMNIFInfo* record = manager.GetNIFInfo("00:26:AB:0A:0B:0C");
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->IsUSBConnected());
        EXPECT_TRUE(record->IsLANConnected());
        manager.Terminate();
    }
}
