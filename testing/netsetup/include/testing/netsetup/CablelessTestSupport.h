// Helpers of the cableless setup's tests: a facade started on the fake Wi-Fi helper (laid into a
// sandbox engine bundle) and dummy printers, a listener that records the cableless reports, and a
// driver that moves the virtual clock only while no real-time event is due.
#pragma once

#include <testing/netsetup/FacadeTestSupport.h>
#include <testing/netsetup/FakeWiFiHelper.h>

#include <netsetup/wifi/KLSFBundleHelper.h>
#include <netsetup/managers/CHBKCablelessSetupHelper.h>
#include <netsetup/managers/CHBKCablelessSetupManager.h>

#include <platform/core/Value.h>

#include <list>
#include <memory>
#include <string>

namespace cableless {

using platform::Value;
using namespace std::chrono_literals;

inline Value bytes(std::string_view text) { return Value::data(Value::Bytes(text.begin(), text.end())); }

// The computer's own network: WPA2 with its key.
inline Value homeNetwork()
{
    return Value::dictionary({ { "apsESSID", bytes("HomeNet") }, { "apsBSSID", Value("02:11:22:33:44:55") },
                               { "apsSecurityMode", Value(KLSFSecurityWPA2Personal) }, { "apsIsIBSS", Value(false) },
                               { "apsPassword", Value("home-secret") } });
}

inline const char* kPropertyInfo = R"(<?xml version="1.0" encoding="utf-8"?>
<DummyPropertyInfo xmlns="http://schemas.norvo.example/norvo-net/2009/05/dummy-property-info">
  <DummyPropertySet hardwareType="default">
    <Property path="KLPC.00_0005.NICSupportOperation" dataType="ULong" value="2"/>
    <Property path="KLPC.00_0005.NICEnableOperation" dataType="ULong" value="2"/>
    <Property path="SupportDevice" dataType="ULong" value="1"/>
    <Property path="KLPC.02_0000_01.ModelName" dataType="String" value="Dummy"/>
    <Property path="KLPC.07_0000" dataType="UShort" value="0"/>
    <Property path="KLPC.07_0000.HardwareType" dataType="ULong" value="31"/>
    <Property path="KLPC.07_0000.CablelessSetupType" dataType="UShort" value="0"/>
    <Property path="KLPC.07_0000.CablelessSetupCapability" dataType="UShort" value="3"/>
    <Property path="KLPC.07_0030.SSID" dataType="String" value="PrinterAP"/>
    <Property path="KLPC.07_0030.SupportClientCount" dataType="ULong" value="5"/>
    <Property path="KLPC.07_0030.ClientCount" dataType="ULong" value="0"/>
    <Property path="KLPC.07_0030.SecurityMode" dataType="ULong" value="4"/>
    <Property path="KLPC.07_0030.SecurityPassword" dataType="String" value="ap-key-1234"/>
    <Property path="DeviceNumber" dataType="UChar" value="7"/>
    <Property path="DebugMode.Dummy.CommandSleep.11" dataType="ULong" value="0"/>
  </DummyPropertySet>
</DummyPropertyInfo>
)";

// A printer entry; `properties` are extra <p:Property .../> lines of its own.
inline std::string printer(const char* mac, const char* address, const std::string& properties = "")
{
    return dummyPrinter(mac, address, nullptr, "", properties);
}


// Records the cableless reports: "progress 3", "buttons", "alert 1", "result 0 00:26:AB:12:34:56 0".
class CablelessListener : public RecordingListener {
public:
    void OnExecuteCablelessSetup(_KLECS_RESULT result, CKLHBKNIFInfo* device, _KLEASYAPP_EXIT_CODE code) override
    {
        add("result " + std::to_string(result) + " " + (device ? std::string(device->GetMACAddress()) : "none") + " " +
            std::to_string(code));
    }
    void OnCablelessSetupProgress(_KLECS_STEP step) override { add("progress " + std::to_string(step)); }
    void OnUpdateButtonsInCablelessSetup() override {}
    int OnCablelessSetupAlert(_KLECS_ALERTID alert) override
    {
        add("alert " + std::to_string(alert));
        return alertAnswer;
    }
    // The result line, once one came.
    std::string result()
    {
        for (const std::string& line : lines())
            if (line.rfind("result ", 0) == 0)
                return line;
        return {};
    }
    std::vector<std::string> progress()
    {
        std::vector<std::string> steps;
        for (const std::string& line : lines())
            if (line.rfind("progress ", 0) == 0)
                steps.push_back(line.substr(9));
        return steps;
    }
    std::atomic<int> alertAnswer { 0 };
};

// A facade started with a connection mode on the fake helper and the given dummy printers.
struct CablelessRun {
    // `tweak` changes the start parameters; `extraOptions` are more of the configuration manager's
    // options (property elements).
    explicit CablelessRun(uint32_t mode, const std::string& printers, const char* ssid = nullptr,
                          const char* password = nullptr, std::function<void(KLHBK_InitializeParam&)> tweak = {},
                          const std::string& extraOptions = {})
    {
        script = fakeWiFiScript();
        if (!script)
            return;
        script->SetCurrentNetwork(homeNetwork());
        script->SetAnnouncedAddress(Value("127.0.0.1"), Value("255.0.0.0"));
        script->SetAnswer("GetCurrentIPAddressInfo",
            Value::dictionary({ { "IPAddress", Value("127.0.0.1") }, { "SubnetMask", Value("255.0.0.0") } }));
        root.writeSettings(root.useDummyPrinters(dummyPrinterList(printers), kPropertyInfo) + extraOptions);
        facade = std::make_unique<CKLHBK>();
        KLHBK_InitializeParam param = paramsFor(root, &listener, mode);
        param.ssid = ssid;
        param.password = password;
        if (tweak)
            tweak(param);
        started = startFacade(*facade, param, listener);
        facade->SetDisplayDeviceFilter(CKLHBKDeviceFilterInfo("1F"));
        listener.clear();
    }
    ~CablelessRun()
    {
        if (facade) {
            facade->StopCablelessSetup();
            facade.reset();
        }
    }
    CHBKCablelessSetupManager& manager() { return *facade->GetCablelessSetupManager(); }
    int bridgeWorkers()
    {
        auto* helper = dynamic_cast<CHBKCablelessSetupHelper*>(manager().GetHelper());
        return helper && helper->GetBridge() ? helper->GetBridge()->RunningWorkers() : 0;
    }
    // Whether the printers the run may configure have answered: `answersAwaited` of them, where a
    // run has more than one such printer (their answers travel in real time; the probe window on the
    // virtual clock must not close between them).
    bool probeAnswered()
    {
        std::list<CKLString> macs;
        facade->GetProbeNIFInfoMACAddressList(macs);
        return macs.size() >= answersAwaited;
    }
    std::size_t answersAwaited = 1;
    // Advances the clock until `done`, never while a Wi-Fi report or the printers' answers are still
    // on their way in real time; the count only guards against a hang.
    template <typename Done> bool drive(Done&& done)
    {
        for (int step = 0; step < 400000; ++step) {
            if (done())
                return true;
            bool waitingForPrinter = manager().IsCanDoStop() && !probeAnswered();
            if (bridgeWorkers() == 0 && !waitingForPrinter)
                clock->advance(10ms);
            std::this_thread::yield();
        }
        return done();
    }
    bool driveToResult()
    {
        return drive([&] { return !listener.result().empty(); });
    }
    // The computer's current network as the Wi-Fi helper tells it.
    Value currentNetwork() { return KLSFBundleHelper::SharedAirPort()->GetCurrentWirelessProperty(); }
    // The log's entries of one call.
    std::vector<Value> calls(std::string_view name)
    {
        std::vector<Value> found;
        Value log = script->Log();
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log.at(i).get("Call").toString() == name)
                found.push_back(log.at(i));
        return found;
    }

    platform::ScopedVirtualClock clock;
    KLSFFakeScript* script = nullptr;
    SandboxRoot root;
    CablelessListener listener;
    std::unique_ptr<CKLHBK> facade;
    int started = -1;
};

} // namespace cableless
