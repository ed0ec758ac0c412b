// The Base64 property-list usage files, and the summary string made from what they hold.
#include <booklamp/AppletBase64Utility.h>
#include <booklamp/CAppletDataManager.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Value value = AppletBase64Utility::decodeValue(std::string_view(reinterpret_cast<const char*>(data), size));
    if (value.isDictionary()) {
        (void)CAppletDataManager::ALDM_LogDataFromDictionary(value);
        (void)CAppletDataManager::ALDM_CountupNumber(value.get("OtherLaunchCount"), 1);
        (void)AppletBase64Utility::encodeValue(value);
    }
    return 0;
}
