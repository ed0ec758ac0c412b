// What the facade reports about devices, read from property-list bytes, into the device-list model
// and the pages that show it: probe reports (a device record and the bridge's dictionary), command
// and cableless results with any dictionary, the list timer's "DeviceList", and the assistant's answer
// to the printer list. Reports of any shape are merged or ignored, never a crash; every listed
// address the assistant is given converts to its eight hexadecimal digits.
//
// Input: a dictionary {"Reports": [{"Report": name, "MACAddress", "IPAddress", "ModelName",
// "Unicast", "Supported", "Info": the callback's dictionary}, ...], "Answer": {...}}.
#include <netsetup/front/KLBaseViewController.h>

#include <pages/ScriptedFacade.h>

#include <testing/TempFolder.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>

using platform::Value;

namespace {

std::unique_ptr<CKLHBKNIFInfo> recordOf(const Value& report)
{
    auto record = std::make_unique<CKLHBKNIFInfo>();
    if (report.get("MACAddress").isString())
        record->SetMACAddress(report.get("MACAddress").asString().c_str());
    if (report.get("IPAddress").isString())
        record->SetPropertyString("IPAddress", report.get("IPAddress").asString().c_str());
    if (report.get("ModelName").isString())
        record->SetPropertyString("KLPC.02_0000_01.ModelName", report.get("ModelName").asString().c_str());
    bool unicast = report.get("Unicast").toBoolean(false);
    record->SetLANConnected(unicast);
    record->SetUnicast(KLECM_CONNECT_LAN_KLPC, unicast);
    record->SetVersionSupported(report.get("Supported").toBoolean(true));
    return record;
}

void deliver(KLEasyNIFList& list, const Value& report)
{
    std::string kind = report.get("Report").toString();
    Value info = report.get("Info");
    auto record = recordOf(report);
    if (kind == "probe") {
        list.OnProbeWithNIFInfoProperty(record.get(), info);
    } else if (kind == "detail") {
        list.OnGetDetailWithNIFInfoProperty(info);
    } else if (kind == "password") {
        list.OnCheckPasswordWithNIFInfoProperty(info);
    } else if (kind == "setdetail") {
        list.OnSetDetailWithNIFInfoProperty(info);
    } else if (kind == "polling") {
        list.OnRebootPollingWithNIFInfoProperty(info);
    } else if (kind == "diagnosis") {
        list.OnGetNetworkDiagnosisWithNIFInfoProperty(info);
    } else if (kind == "cableless") {
        list.OnExecuteCablelessSetupWithNIFInfoProperty(report.get("NoDevice").toBoolean(false) ? nullptr : record.get(), info);
    } else if (kind == "progress") {
        list.OnCablelessSetupProgressWithInfoProperty(info);
    }
}

bool isAddrValue(const std::string& text)
{
    if (text.size() != 8)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'A' || c > 'F'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::testing::TempFolder sandbox;
    static platform::ScopedSystemRoot root(sandbox.path());
    static MainLoopPump pump;
    auto input = platform::PropertyList::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!input || !input->isDictionary())
        return 0;
    Value reports = input->get("Reports");
    if (!reports.isArray() || reports.size() > 64)
        return 0;

    RecordingWispel wispel;
    ScriptedNIFList list(wispel);
    if (list.Startup(Value::dictionary()) != 0)
        __builtin_trap();
    std::vector<std::unique_ptr<KLBaseViewController>> pages;
    for (const char* name : {"KLProbeViewController", "KLNIFListViewController", "KLSending1ViewController",
                             "KLPolling1ViewController", "KLCablelessOpeningViewController"}) {
        pages.push_back(KLBaseViewController::Create(name, list));
        pages.back()->SetOption(Value::dictionary({{"ConnectionType", "3"}}));
        pages.back()->PrepareVisible();
    }
    platform::RunLoop::main().runUntilIdle();
    for (std::size_t index = 0; index < reports.size(); ++index) {
        if (reports.at(index).isDictionary())
            deliver(list, reports.at(index));
        platform::RunLoop::main().runUntilIdle();
    }
    // Past the list timer once, so the pages see the whole list.
    pump.clock->advance(std::chrono::seconds(6));
    platform::RunLoop::main().runUntilIdle();

    Value deviceList = list.OnProbeMakeList_ForProbeTimer();
    for (std::size_t index = 0; index < deviceList.size(); ++index)
        if (!isAddrValue(deviceList.at(index).get("AddrValue").toString()))
            __builtin_trap();
    Value answer = input->get("Answer");
    if (answer.isDictionary()) {
        Value message = answer.deepCopy();
        message.set("TaskState", "4");
        pages[1]->messageFromApp(message);
        (void)pages[1]->CheckBeforeChangingWithViewState(1);
        platform::RunLoop::main().runUntilIdle();
    }
    for (auto& page : pages)
        page->PrepareInvisible();
    platform::RunLoop::main().runUntilIdle();
    return 0;
}
