// The current-SSID helper over any answer the Wi-Fi helper may give for the current network: the
// input is a property list handed to the fake helper as that answer; wrong answers give no dictionary,
// never a crash.
#include <netsetup/front/KLAirPortHelper.h>

#include <testing/netsetup/FakeWiFiHelper.h>

#include <platform/core/PropertyList.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static KLSFFakeScript* script = fakeWiFiScript();
    if (!script)
        return 0;
    auto answer = platform::PropertyList::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!answer)
        return 0;
    script->Reset();
    script->SetStoredPassword("home", "phrase");
    script->SetAnswer("GetCurrentWirelessProperty", *answer);
    KLAirPortHelper helper;
    platform::Value first = helper.GetCurrentSSIDDictionary(false);
    platform::Value second = helper.GetCurrentSSIDDictionary(true);
    (void)helper.CheckNeedPasswordFromKeychain();
    if (first.isNull() != second.isNull())
        __builtin_trap();
    return 0;
}
