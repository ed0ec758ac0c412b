// The communication and target-device managers behind the facade, on dummy printers of the
// configuration manager's dummy probe (no network traffic: connection mode 10 with the USB setup
// method probes USB, whose road is off, and the dummy files).
#include <testing/netsetup/FacadeTestSupport.h>

#include <netsetup/core/CKLStringStream.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <atomic>

using namespace std::chrono_literals;

namespace {

// These are the values a dummy printer has when its own entry does not set them. The filter test
// relies on the model name "Dummy" for printers that name no model, and another test overrides
// NICEnableOperation with 0 for one printer. No hardware type is given here, so a printer whose
// entry leaves it out has none.
const char* kPropertyInfo = R"(<?xml version="1.0" encoding="utf-8"?>
<DummyPropertyInfo xmlns="http://schemas.norvo.example/norvo-net/2009/05/dummy-property-info">
  <DummyPropertySet hardwareType="default">
    <Property path="KLPC.00_0005.NICSupportOperation" dataType="ULong" value="2"/>
    <Property path="KLPC.00_0005.NICEnableOperation" dataType="ULong" value="2"/>
    <Property path="SupportDevice" dataType="ULong" value="1"/>
    <Property path="KLPC.00_0008.SupportTopology" dataType="ULong" value="1"/>
    <Property path="KLPC.00_0008.CurrentTopology" dataType="ULong" value="1"/>
    <Property path="KLPC.02_0000_01.ModelName" dataType="String" value="Dummy"/>
    <Property path="DebugMode.Dummy.CommandSleep.5" dataType="ULong" value="0"/>
  </DummyPropertySet>
</DummyPropertyInfo>
)";

// A printer entry with its own hardware type (decimal), address and more properties of its own.
std::string printer(const char* mac, int hardwareType, const char* address, const std::string& more = "")
{
    // The number is written in decimal, so 0x30 goes out as "48". A negative hardwareType leaves
    // the property out instead of writing a value, which gives a printer without a hardware type.
    return dummyPrinter(mac, address, nullptr, "",
                        (hardwareType < 0 ? "" : dummyProperty("KLPC.00_0005.HardwareType", "ULong", std::to_string(hardwareType))) +
                            more);
}

// A facade whose relays the test can silence while the configuration manager still delivers, as when
// notification is switched off during a report.
class SilenceableFacade : public CKLHBK {
public:
    // The test's own switch is asked first, then the facade's normal answer. Silencing this way
    // leaves the facade's notification setting untouched, so clearing the flag brings the relays
    // back.
    bool IsCallbackNotification() const override { return !silenced && CKLHBK::IsCallbackNotification(); }
    // Atomic because the test's thread sets it while the relay may ask for it on the probe's
    // thread.
    std::atomic<bool> silenced{false};
};


// A started facade whose dummy probe reports the given printers.
struct DummyRun {
    // The settings are written before the start because the start-up reads them. The result is
    // kept in started, since a constructor cannot use the ASSERT macros; a test must check it for
    // 0 before using the facade.
    explicit DummyRun(const std::string& entries, uint32_t mode = 10)
    {
        root.writeSettings(root.useDummyPrinters(dummyPrinterList(entries), kPropertyInfo));
        auto made = std::make_unique<SilenceableFacade>();
        // The typed pointer is taken before the object moves into the base-class pointer, from
        // which silenced could not be reached.
        silenceable = made.get();
        facade = std::move(made);
        started = startFacade(*facade, paramsFor(root, &listener, mode), listener);
        facade->SetWirelessSetupMethod(1);
        // Drops the line of the start-up, so that waitFor() counts and indexes into lines() begin
        // with the first report of the probe.
        listener.clear();
    }
    ~DummyRun()
    {
        // A failed ASSERT leaves a test early with the probe still running, so the probe is
        // stopped here before the facade goes.
        facade->StopProbe();
        facade.reset();
    }
    // The order of the members matters: they are destroyed from the last to the first, so the
    // clock, the sandbox and the listener all outlive the facade that uses them.
    platform::ScopedVirtualClock clock;
    SandboxRoot root;
    RecordingListener listener;
    std::unique_ptr<CKLHBK> facade;
    // Points to the object that facade owns and must not be used once facade has been reset.
    SilenceableFacade* silenceable = nullptr;
    int started = -1;
};

// A printer with its own properties (dummyProperty() lines) at an address of its own.
std::string printerWith(const char* mac, const char* address, const std::string& properties)
{
    return dummyPrinter(mac, address, nullptr, "", properties);
}

// The MAC addresses of the reported devices, in report order.
std::vector<std::string> reported(RecordingListener& listener)
{
    // Works on OnProbe lines only. "OnProbe " takes 8 characters, so in "OnProbe 00:00:00:00:10:20
    // type=1" the address starts at 8, the next space is at 25, and 17 characters are cut out. A
    // device reported twice appears twice.
    std::vector<std::string> macs;
    for (const std::string& line : listener.lines())
        macs.push_back(line.substr(8, line.find(' ', 8) - 8));
    return macs;
}

} // namespace

// Each case names the printers that must be relayed, and the same addresses are then expected in
// the probe list. A printer that is refused but still listed would therefore fail the test too.
TEST(KLHBKCommunication, RefusedPrintersAreNeitherRelayedNorListed)
{
    REQUIRE_DUMMY_PROBE();
    // The two property sets differ in the interface name alone. Mode 10 refuses both printers,
    // while mode 3 relays the one without that name and refuses the one with it.
    const std::string pos = dummyProperty("KLPC.00_0000", "UShort", "0") + dummyProperty("NICName", "String", "YF-100");
    const std::string oemPos = pos + dummyProperty("KLPC.03_0000_01.InterfaceName", "String", "YF-K47R");
    // Decimal 48 is 0x30, and the filter below writes the same type in hexadecimal as "30". The
    // value 49 used by other printers is 0x31 and does not match it.
    const std::string hardware = dummyProperty("KLPC.00_0005.HardwareType", "ULong", "48");
    struct Case {
        const char* what;
        uint32_t mode;
        // An empty list means that the facade's filters are left as the start-up set them, not
        // that an empty filter list is passed.
        std::vector<CKLHBKDeviceFilterInfo> supported;
        std::string printers; // the last one is always relayed, so that the others have been heard
        std::vector<std::string> relayed;
    };
    const std::string plain = printerWith("00:00:00:00:60:09", "127.0.60.9", hardware);
    // In the case with the filter "30" and "Dummy", the first printer fits the type but is called
    // "DUMMY", the second has the right name but type 0x31, and the plain one fits both. Both
    // parts of an entry must match, the name with its letter case.
    const Case cases[] = {
        { "point-of-sale printers in mode 10", 10, {},
          printerWith("00:00:00:00:60:01", "127.0.60.1", pos + hardware) +
              printerWith("00:00:00:00:60:02", "127.0.60.2", oemPos + hardware) + plain,
          { "00:00:00:00:60:09" } },
        { "only the maker's own point-of-sale printers elsewhere", 3, {},
          printerWith("00:00:00:00:60:01", "127.0.60.1", pos + hardware) +
              printerWith("00:00:00:00:60:02", "127.0.60.2", oemPos + hardware) + plain,
          { "00:00:00:00:60:01", "00:00:00:00:60:09" } },
        { "a model name that differs in letter case, or another hardware type", 3, { CKLHBKDeviceFilterInfo("30", "Dummy") },
          printerWith("00:00:00:00:60:03", "127.0.60.3", hardware + dummyProperty("KLPC.02_0000_01.ModelName", "String", "DUMMY")) +
              printerWith("00:00:00:00:60:04", "127.0.60.4", dummyProperty("KLPC.00_0005.HardwareType", "ULong", "49")) + plain,
          { "00:00:00:00:60:09" } },
        { "a supported-device entry with no part set takes every printer", 3, { CKLHBKDeviceFilterInfo() },
          printerWith("00:00:00:00:60:04", "127.0.60.4", dummyProperty("KLPC.00_0005.HardwareType", "ULong", "49")) + plain,
          { "00:00:00:00:60:04", "00:00:00:00:60:09" } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A new facade for each case keeps the filters and devices of one case out of the next.
        DummyRun run(each.printers, each.mode);
        ASSERT_EQ(run.started, 0);
        // The filter goes in before the probe starts, so that it already applies to the first
        // printer that answers.
        if (!each.supported.empty())
            run.facade->SetSupportDeviceFilterList(KLHBKDeviceFilterList(each.supported.begin(), each.supported.end()));
        ASSERT_EQ(run.facade->Probe(), KLHBK_RESULT_SUCCESS);
        ASSERT_TRUE(run.listener.waitFor(each.relayed.size()));
        // The probe is stopped before the results are compared, so that neither the recorded lines
        // nor the list can change in between.
        run.facade->StopProbe();
        EXPECT_EQ(reported(run.listener), each.relayed);
        // The list is compared in order as well, so it must follow the order of the reports.
        std::list<CKLString> macs;
        run.facade->GetProbeNIFInfoMACAddressList(macs);
        std::vector<std::string> listed;
        for (const CKLString& mac : macs)
            listed.push_back(static_cast<const char*>(mac));
        EXPECT_EQ(listed, each.relayed);
    }
}

TEST(KLHBKCommunication, APrinterWithoutTheConfigurationProtocolStaysButIsNotLANConnectedNorRelayed)
{
    REQUIRE_DUMMY_PROBE();
    // The first printer's own NICEnableOperation of 0 replaces the common value 2. The second
    // keeps the common value and is there to be relayed, which shows that the probe got past the
    // first.
    DummyRun run(printer("00:00:00:00:61:01", 0x30, "127.0.61.1", dummyProperty("KLPC.00_0005.NICEnableOperation", "ULong", "0")) +
                 printer("00:00:00:00:61:09", 0x30, "127.0.61.9"));
    ASSERT_EQ(run.started, 0);
    ASSERT_EQ(run.facade->Probe(), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(run.listener.waitFor(1));
    run.facade->StopProbe();
    EXPECT_EQ(reported(run.listener), std::vector<std::string>({ "00:00:00:00:61:09" }));
    // The record must be found although no listener heard of it. The cast gives null both for an
    // unknown address and for a record of another type, so the check below covers both.
    auto* record = dynamic_cast<CKLHBKNIFInfo*>(run.facade->GetCommunicationManager()->GetNIFInfo("00:00:00:00:61:01"));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->IsLANConnected());
}

TEST(KLHBKCommunication, NotificationOffTellsNobodyAndAThrowingListenerKeepsNoOtherFromBeingTold)
{
    REQUIRE_DUMMY_PROBE();
    // Two printers are used in both halves of the test: the first probe runs with the relays
    // silenced, the second with them on, over the same facade and listeners.
    DummyRun run(printer("00:00:00:00:62:01", 0x30, "127.0.62.1") + printer("00:00:00:00:62:02", 0x30, "127.0.62.2"));
    ASSERT_EQ(run.started, 0);
    RecordingListener throwing;
    // Thrown out of the listener's callback, on the path of the relay. If the exception ended the
    // round of listeners, the one registered after it would hear nothing.
    throwing.onProbe = [] { throw std::runtime_error("listener failure"); };
    RecordingListener after;
    ASSERT_EQ(run.facade->AddCallbackIF(&throwing), KLHBK_RESULT_SUCCESS);
    ASSERT_EQ(run.facade->AddCallbackIF(&after), KLHBK_RESULT_SUCCESS);
    // Off while the configuration manager still reports: the devices are still listed, but nobody
    // hears of them.
    run.silenceable->silenced = true;
    ASSERT_EQ(run.facade->Probe(), KLHBK_RESULT_SUCCESS);
    std::list<CKLString> macs;
    // No listener can be waited for while the relays are silent, so the list itself is watched as
    // the virtual clock advances. It is emptied before each reading, so that a size of 2 comes
    // from one reading.
    ASSERT_TRUE(advanceUntil(run.clock.clock(), [&] {
        macs.clear();
        run.facade->GetProbeNIFInfoMACAddressList(macs);
        return macs.size() == 2;
    }));
    run.facade->StopProbe();
    EXPECT_EQ(run.listener.count() + throwing.count() + after.count(), 0u);
    // On: each listener in turn, the one after the throwing one too.
    run.silenceable->silenced = false;
    // The second probe must report both printers again, although they are already listed from the
    // first one.
    ASSERT_EQ(run.facade->Probe(), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(after.waitFor(2));
    run.facade->StopProbe();
    // The throwing listener has recorded its lines too, so all three must show the same devices in
    // the same order.
    EXPECT_EQ(reported(run.listener), reported(after));
    EXPECT_EQ(reported(throwing), reported(after));
    // Both listeners are declared after run and are destroyed before it. They are taken out here
    // so that the facade does not keep pointers to them while run is torn down.
    run.facade->RemoveCallbackIF(&throwing);
    run.facade->RemoveCallbackIF(&after);
}

TEST(KLHBKCommunication, ModeTenRelaysOnlyPrintersFromTheMinimumHardwareTypeOn)
{
    REQUIRE_DUMMY_PROBE();
    // The four printers stand around the minimum of 0x20: 0x1F is just below it and is refused,
    // 0x20 is the limit and passes, 0x21 passes, and the last has no hardware type and is refused.
    DummyRun run(printer("00:00:00:00:10:1F", 0x1F, "127.0.10.31") + printer("00:00:00:00:10:20", 0x20, "127.0.10.32") +
                 printer("00:00:00:00:10:21", 0x21, "127.0.10.33") + printer("00:00:00:00:10:FF", -1, "127.0.10.34"));
    ASSERT_EQ(run.started, 0);
    ASSERT_EQ(run.facade->Probe(), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(run.listener.waitFor(2));
    run.facade->StopProbe();
    EXPECT_EQ(run.listener.lines(), (std::vector<std::string>{
                                        "OnProbe 00:00:00:00:10:20 type=1 unicast=1 updated=0 conflict=0",
                                        "OnProbe 00:00:00:00:10:21 type=1 unicast=1 updated=0 conflict=0",
                                    }));
    std::list<CKLString> macs;
    run.facade->GetProbeNIFInfoMACAddressList(macs);
    EXPECT_EQ(macs, (std::list<CKLString>{"00:00:00:00:10:20", "00:00:00:00:10:21"}));
}

TEST(KLHBKCommunication, TwoPrintersAtOneAddressBothEndInConflict)
{
    REQUIRE_DUMMY_PROBE();
    DummyRun run(printer("00:00:00:00:20:01", 0x30, "127.0.20.1") + printer("00:00:00:00:20:02", 0x30, "127.0.20.1") +
                 printer("00:00:00:00:20:03", 0x30, "127.0.20.9"));
    ASSERT_EQ(run.started, 0);
    ASSERT_EQ(run.facade->Probe(), KLHBK_RESULT_SUCCESS);
    // Three printers give four reports. The first is reported without conflict, then again with
    // updated=1 and conflict=1 once the second turns up at its address. The second is in conflict
    // from its first report, and the third, at another address, is not affected.
    ASSERT_TRUE(run.listener.waitFor(4));
    run.facade->StopProbe();
    EXPECT_EQ(run.listener.lines(), (std::vector<std::string>{
                                        "OnProbe 00:00:00:00:20:01 type=1 unicast=1 updated=0 conflict=0",
                                        "OnProbe 00:00:00:00:20:01 type=1 unicast=1 updated=1 conflict=1",
                                        "OnProbe 00:00:00:00:20:02 type=1 unicast=1 updated=0 conflict=1",
                                        "OnProbe 00:00:00:00:20:03 type=1 unicast=1 updated=0 conflict=0",
                                    }));
}

TEST(KLHBKCommunication, TargetGetDetailEndsWithItsSlotAtZeroAndIsRelayed)
{
    REQUIRE_DUMMY_PROBE();
    DummyRun run(printer("00:00:00:00:30:01", 0x30, "127.0.30.1"));
    ASSERT_EQ(run.started, 0);
    ASSERT_EQ(run.facade->Probe(), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(run.listener.waitFor(1));
    // The target is chosen among the devices the probe has found, so this has to come after the
    // report has been waited for.
    EXPECT_EQ(run.facade->SetTargetNIFInfo("00:00:00:00:30:01"), KLHBK_RESULT_SUCCESS);
    CKLHBKNIFInfo* target = run.facade->GetTargetNIFInfo();
    ASSERT_NE(target, nullptr);
    // The slot reads as not run until the command is started. The same pointer is asked again
    // after the command, so the result must be written into the record that was the target at the
    // start.
    EXPECT_EQ(target->GetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL), KLHBK_RESULT_NOT_RUN);
    ASSERT_EQ(run.facade->GetDetail(KLHBK_USE_CONNECT_AUTO), KLHBK_RESULT_SUCCESS);
    // The first line is the report of the probe, so a count of 2 means that the answer to
    // GetDetail has arrived, and it is found at index 1.
    ASSERT_TRUE(advanceUntil(run.clock.clock(), [&] { return run.listener.count() >= 2; }));
    EXPECT_EQ(run.listener.lines()[1], "OnGetDetail 00:00:00:00:30:01 type=1 result=0 slot0=0");
    EXPECT_EQ(target->GetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL), KLHBK_RESULT_SUCCESS);
    EXPECT_TRUE(run.facade->IsGetDetailComplete());
}

TEST(KLHBKCommunication, ProbeDropsTheTargetAndUnknownAddressesSelectNothing)
{
    REQUIRE_DUMMY_PROBE();
    DummyRun run(printer("00:00:00:00:40:01", 0x30, "127.0.40.1"));
    ASSERT_EQ(run.started, 0);
    ASSERT_EQ(run.facade->Probe(), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(run.listener.waitFor(1));
    // An unknown address still answers success. Whether a target was selected can be seen only
    // from GetTargetNIFInfo(), which gives null here.
    EXPECT_EQ(run.facade->SetTargetNIFInfo("00:00:00:00:99:99"), KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(run.facade->GetTargetNIFInfo(), nullptr);
    EXPECT_EQ(run.facade->SetTargetNIFInfo("00:00:00:00:40:01"), KLHBK_RESULT_SUCCESS);
    EXPECT_NE(run.facade->GetTargetNIFInfo(), nullptr);
    // Starting a probe drops the target before the call returns, as the next check runs without
    // any wait. A pointer to the old target should not be used after this.
    EXPECT_EQ(run.facade->Probe(), KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(run.facade->GetTargetNIFInfo(), nullptr);
    // Without a target the command is refused at once by its result, and no callback needs to be
    // waited for.
    EXPECT_EQ(run.facade->GetDetail(KLHBK_USE_CONNECT_AUTO), KLHBK_RESULT_NO_DEVICE);
}

TEST(KLHBKCommunication, AProbeStopsWhileAListenerRuns)
{
    REQUIRE_DUMMY_PROBE();
    DummyRun run(printer("00:00:00:00:50:01", 0x30, "127.0.50.1") + printer("00:00:00:00:50:02", 0x30, "127.0.50.2") +
                 printer("00:00:00:00:50:03", 0x30, "127.0.50.3"));
    ASSERT_EQ(run.started, 0);
    std::mutex mutex;
    std::condition_variable changed;
    // Both flags are guarded by the mutex. They are set once and never taken back, so a wait that
    // begins after the notification still sees them.
    bool inListener = false;
    bool stopping = false;
    // The first report parks the probe's thread inside the listener until stopping is set. Later
    // reports find inListener already set and return at once, so the probe can run to its end
    // after the release.
    run.listener.onProbe = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (inListener)
            return;
        inListener = true;
        changed.notify_all();
        changed.wait(lock, [&] { return stopping; });
    };
    ASSERT_EQ(run.facade->Probe(), KLHBK_RESULT_SUCCESS);
    {
        // StopProbe() is called only once a listener is known to be running. The time limit turns
        // a report that never comes into a failed test instead of a hang.
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 60s, [&] { return inListener; }));
    }
    // StopProbe() blocks this thread, so the release has to come from another one.
    std::thread releaser([&] {
        // The stop holds the facade's access lock while it waits for the probe's thread, which
        // is inside the listener: the relay must get on without that lock.
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        changed.notify_all();
    });
    EXPECT_EQ(run.facade->StopProbe(), KLHBK_RESULT_SUCCESS);
    releaser.join();
    // How many further reports get through depends on when the stop takes effect, so only the
    // parked one is counted on.
    EXPECT_GE(run.listener.count(), 1u);
}

TEST(KLHBKCommunication, UserMadeRecordsAreListedOnce)
{
    // No printers are needed, since the records are made by hand and no probe is started.
    DummyRun run("");
    ASSERT_EQ(run.started, 0);
    // The hardware type is given as hexadecimal text: "1A" becomes 0x1A, which is 26.
    CKLHBKNIFInfo* record = run.facade->CreateDummyNIFInfo("00:00:00:00:60:01", "WiredLAN", "1A", "Made", 0x11);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsUserCreatedNIFInfo());
    EXPECT_EQ(record->GetHardwareType(), 0x1Au);
    EXPECT_EQ(std::string(record->GetModelname()), "Made");
    EXPECT_TRUE(record->IsStorageSupport());
    EXPECT_EQ(std::string(record->GetDeviceFamily()), "WiredLAN");
    // The address is taken already and "zz" is not a hexadecimal number. The call answers null,
    // and the list below must still hold the first record alone.
    EXPECT_EQ(run.facade->CreateDummyNIFInfo("00:00:00:00:60:01", nullptr, "zz", nullptr, 0), nullptr);
    std::list<CKLString> macs;
    run.facade->GetProbeNIFInfoMACAddressList(macs);
    EXPECT_EQ(macs, (std::list<CKLString>{"00:00:00:00:60:01"}));
}

TEST(KLHBKCommunication, TheCommunicationManagerElement)
{
    SandboxRoot root;
    RecordingListener listener;
    CKLHBK facade;
    ASSERT_EQ(startFacade(facade, paramsFor(root, &listener, 10), listener), 0);
    // Added to every element, so that the cases differ only in their filter and minimum settings
    // and USB stays off in all of them.
    const std::string usbOff =
        "<KLECMConf><PropertyMap><Property name=\"Initialize.RootDir\" value=\"$(FWROOT_DIR)/Framework\"/>"
        "<Property name=\"Initialize.USBDriverWrapper.Disable\" value=\"true\"/></PropertyMap></KLECMConf>";
    // A filter is switched off by "FALSE" or "0" even though it has entries, while "maybe" or no
    // enable attribute leaves it on. Of two display filters the second decides. The minimum is
    // read as hexadecimal, so "20" gives 0x20, and without its hardware type the whole element is
    // refused.
    struct Case {
        const char* what;
        std::string children;
        bool starts;
        bool supportFiltering;
        bool displayFiltering;
        uint32_t minimum;
    } cases[] = {
        {"filters off in any case", "<SupportDeviceFiltering enable=\"FALSE\"><FilterInfo hardwareType=\"1A\"/>"
                                    "</SupportDeviceFiltering><DisplayDeviceFiltering enable=\"0\"><FilterInfo modelname=\"M\"/>"
                                    "</DisplayDeviceFiltering>",
         true, false, false, 0},
        {"unknown words keep them on", "<SupportDeviceFiltering enable=\"maybe\"><FilterInfo hardwareType=\"1A\"/><FilterInfo/>"
                                       "</SupportDeviceFiltering><DisplayDeviceFiltering><FilterInfo modelname=\"M\"/>"
                                       "</DisplayDeviceFiltering>",
         true, true, true, 0},
        {"the later of two display filters", "<DisplayDeviceFiltering><FilterInfo modelname=\"M\"/></DisplayDeviceFiltering>"
                                             "<DisplayDeviceFiltering enable=\"false\"/>",
         true, false, false, 0},
        {"minimum hardware type", "<C10MinimumSupportInfo hardwareType=\"20\"/>", true, false, false, 0x20},
        {"minimum without hardware type", "<C10MinimumSupportInfo/>", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "<CommunicationManager>" + c.children + usbOff + "</CommunicationManager>";
        CKLStringStream stream;
        stream.SetString(text.c_str());
        CKLXmlDocument document;
        document.Load(stream);
        // The same manager is initialized again for each case. The filters switched on by the
        // second case must be off in the third, so nothing may remain from the element before.
        CHBKCommunicationManager& manager = *facade.GetCommunicationManager();
        bool started = true;
        try {
            manager.Initialize(&facade, document.GetRootElement());
        } catch (EKLException* e) {
            started = false;
            // The exception is thrown as a pointer, so the handler has to dispose of it.
            e->Destroy();
        }
        EXPECT_EQ(started, c.starts);
        // The case before the failing one leaves the manager initialized, so this also shows that
        // a failed call takes that state back.
        EXPECT_EQ(manager.isInitialize(), c.starts);
        EXPECT_EQ(manager.IsSupportDeviceFiltering(), c.supportFiltering);
        EXPECT_EQ(manager.IsDisplayDeviceFiltering(), c.displayFiltering);
        if (c.starts) {
            EXPECT_EQ(manager.GetMinimumHardwareType(), c.minimum);
        }
    }
    // Filters that filter nothing are dropped; one with a product ID alone is kept but not in force.
    CHBKCommunicationManager& manager = *facade.GetCommunicationManager();
    manager.SetSupportDeviceFilterList({CKLHBKDeviceFilterInfo(), CKLHBKDeviceFilterInfo(nullptr, nullptr, nullptr, "12")});
    EXPECT_FALSE(manager.IsSupportDeviceFiltering());
    // The filter is not in force, yet reading it back below gives the product ID "12". Being
    // stored and being in force are therefore two separate things.
    manager.SetDisplayDeviceFilter(CKLHBKDeviceFilterInfo(nullptr, nullptr, nullptr, "12"));
    EXPECT_FALSE(manager.IsDisplayDeviceFiltering());
    CKLHBKDeviceFilterInfo copy;
    manager.GetDisplayDeviceFilter(copy);
    EXPECT_EQ(std::string(copy.GetUSBPIDFilter()), "12");
    // The call works on the caller's map. With 5 as the number, the entry for 2 is removed, the
    // entry for 6 stays, and the entries for 5 are added.
    KLECMOptionMap options;
    options[CKLString("Option.LocalDBCInfo.6.NIFInfoToAddressPath")] = "kept";
    options[CKLString("Option.LocalDBCInfo.2.NIFInfoToAddressPath")] = "dropped";
    manager.AddLocalDBCInfoOption(5, options, false);
    EXPECT_EQ(options.count(CKLString("Option.LocalDBCInfo.2.NIFInfoToAddressPath")), 0u);
    EXPECT_EQ(options.count(CKLString("Option.LocalDBCInfo.6.NIFInfoToAddressPath")), 1u);
    EXPECT_EQ(std::string(options[CKLString("Option.LocalDBCInfo.5.KLMDSockModulePath")]), "KLPC_LocalNetworkDBC_5.UDP");
}
