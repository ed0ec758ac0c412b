// The Wi-Fi helper's network description or a refused move's error, as a property list, read into the cableless setup's record:
// any answer gives a record whose texts end inside their fields, never a crash.
#include <netsetup/managers/HBKCablelessSetupRecords.h>

#include <platform/core/PropertyList.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto properties = platform::PropertyList::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!properties)
        return 0;
    _HBKCSH_WLANINFO info;
    HBKCSHReadWLanInfo(*properties, nullptr, true, info);
    if (!std::memchr(info.SSID, 0, sizeof info.SSID) || !std::memchr(info.Password, 0, sizeof info.Password))
        __builtin_trap();
    bool ibss = false, canceled = false;
    HBKCSHReadMoveError(*properties, true, info, &ibss, &canceled);
    return 0;
}
