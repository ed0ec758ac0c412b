// A setup request's start options, read from property-list bytes, into what the pages start with:
// the facade handle's option check and start parameters, the start on a scripted facade with the
// display filter applied after it, and the main page controller's option property as the pages and
// the automatic Wi-Fi settings read it. Wrong options are refused with 11, never a crash; an accepted
// start and the option check agree.
#include <netsetup/front/KLBaseViewController.h>
#include <netsetup/front/KLMainViewController.h>

#include <pages/ScriptedFacade.h>

#include <testing/TempFolder.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Nothing of a run reaches this machine's own files.
    static platform::testing::TempFolder sandbox;
    static platform::ScopedSystemRoot root(sandbox.path());
    static MainLoopPump pump;
    auto options = platform::PropertyList::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!options)
        return 0;

    KLHBKHandle::ClearErrorInfo();
    KLHBKHandle::Parameters parameters;
    bool valid = KLHBKHandle::CheckOptions(*options) &&
                 KLHBKHandle::ReadOptions(options->isDictionary() ? *options : platform::Value::dictionary(), parameters);
    if (parameters.connectionMode < 1 || parameters.connectionMode > 11)
        __builtin_trap();

    RecordingWispel wispel;
    ScriptedNIFList list(wispel);
    int started = list.Startup(*options);
    if ((started == 0) != valid || (started != 0 && started != 11))
        __builtin_trap();
    if (started == 0) {
        // The display filter and the start check read the options again once the facade is up.
        list.OnInitializeWithResult(0);
        platform::Value property = KLMainViewController::makeOptionProperty(*options);
        auto page = KLBaseViewController::Create("KLNIFListViewController", list);
        page->SetOption(property);
        (void)page->IsSkipScanSetting();
        page->SetStepID(2);
        page->sendStepID();
        for (bool fromOptions : {true, false})
            (void)list.CallDoSetAutoSSIDSettingsRequest(fromOptions, property);
        platform::RunLoop::main().runUntilIdle();
    }
    return 0;
}
