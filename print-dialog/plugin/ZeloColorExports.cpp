// The ZELO engine's six functions, exported by the plug-in module with their plain calling interface.
#include <calderin/UIZeloColor.h>

// Each exported function passes its arguments unchanged to its zelo counterpart and returns that
// function's status code as it is. C linkage keeps the names unmangled, so a caller can look them
// up by plain name, and default visibility exports them even when the module is built with hidden
// symbols. The handle written by the create call is what the process, judge and delete calls take.
#define ZELO_EXPORT extern "C" __attribute__((visibility("default")))

ZELO_EXPORT int32_t UICreateZeloColor(const ZeloColorStrBitmapInfo* info, const uint8_t* source, UIHdlZeloColor** outHandle)
{
    return zelo::createZeloColor(info, source, outHandle);
}

ZELO_EXPORT int32_t UIProcZeloColor(
    UIHdlZeloColor* handle, const ZeloColorInfo* parameters, const ZeloColorStrBitmapInfo* info, uint8_t* destination)
{
    return zelo::procZeloColor(handle, parameters, info, destination);
}

ZELO_EXPORT int32_t UIJudgeZeloColor(UIHdlZeloColor* handle, const ZeloColorInfo* parameters, int64_t* outChanged)
{
    return zelo::judgeZeloColor(handle, parameters, outChanged);
}

ZELO_EXPORT int32_t UIDeleteZeloColor(UIHdlZeloColor* handle) { return zelo::deleteZeloColor(handle); }

ZELO_EXPORT int32_t UIConvertCircleToColor(int64_t x, int64_t y, int64_t* outRed, int64_t* outGreen, int64_t* outBlue)
{
    return zelo::convertCircleToColor(x, y, outRed, outGreen, outBlue);
}

ZELO_EXPORT int32_t UIConvertColorToCircle(int64_t red, int64_t green, int64_t blue, int64_t* outX, int64_t* outY)
{
    return zelo::convertColorToCircle(red, green, blue, outX, outY);
}
