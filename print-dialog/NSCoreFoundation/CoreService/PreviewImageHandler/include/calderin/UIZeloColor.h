// The ZELO tone and colour engine's plain calling interface, as the plug-in module exports it.
//
// A handle remembers the source picture given at creation and the parameter set last processed; each
// processing call maps the source pixels through 256-entry tables into the caller's destination
// buffer, which has the source's layout. Every function answers a result code (kZelo... below); a
// refused call writes nothing and leaves the handle as it was. Records are laid out for 64-bit.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kZeloNoErr = 0,
    kZeloCreateBitmapErr = 4, // descriptor refused at creation
    kZeloProcBitmapErr = 6, // descriptor refused at processing
    kZeloMemoryErr = 7, // the handle could not be allocated
    kZeloHandleErr = 12, // null handle
    kZeloNullArgumentErr = 13, // null pointer argument
    kZeloParameterErr = 80, // unknown mode, or a ZELO density, highlight point or gamma not accepted
    kZeloRangeErr = 81, // a value outside its range
    kZeloNoCircleErr = -1, // the offsets have no circle point that reproduces them
};

// Pixel formats; bit 19 of a format is ignored.
enum {
    kZeloFormatRGB = 1,
    kZeloFormatBGR = 2,
    kZeloFormatXRGB = 4,
    kZeloFormatBGRX = 8,
    kZeloFormatRGBX = 16,
    kZeloFormatIgnoredBit = 0x80000,
};

typedef struct ZeloColorStrBitmapInfo {
    int64_t sbiWidth;
    int64_t sbiHeight;
    int64_t sbiBitCount;
    uint64_t sbiFormat;
    int64_t sbiBytePerLine;
    uint64_t sbiBitField[3];
} ZeloColorStrBitmapInfo;

typedef struct ZeloColorZelo {
    int64_t shadow_tonality;
    int64_t highlight_tonality;
    int64_t max_od;
    int64_t highlight_point;
    int64_t color_toning;
} ZeloColorZelo;

typedef struct ZeloColorColor {
    int64_t Red;
    int64_t Green;
    int64_t Blue;
    int64_t saturation;
    int64_t intent;
} ZeloColorColor;

typedef union ZeloColor {
    ZeloColorZelo stZelo;
    ZeloColorColor stColor;
} ZeloColor;

typedef struct ZeloColorInfo {
    int64_t mode; // 0 circle colour, 1 colour offsets, 2 one tone curve, 3 ZELO monochrome toning
    int64_t circle_x;
    int64_t circle_y;
    int64_t gamma; // in hundred-eightieths, 180 = none
    int64_t brightness;
    int64_t contrast;
    int64_t duty;
    ZeloColor color; // stZelo in mode 3, stColor in modes 0-2
} ZeloColorInfo;

typedef struct UIHdlZeloColor UIHdlZeloColor;

int32_t UICreateZeloColor(const ZeloColorStrBitmapInfo* info, const uint8_t* source, UIHdlZeloColor** outHandle);
// `info` must be the descriptor given at creation: the source's geometry is the one processed.
int32_t UIProcZeloColor(
    UIHdlZeloColor* handle, const ZeloColorInfo* parameters, const ZeloColorStrBitmapInfo* info, uint8_t* destination);
// `outChanged` becomes 1 when fields 0 to 10 differ from the set last processed, else 0.
int32_t UIJudgeZeloColor(UIHdlZeloColor* handle, const ZeloColorInfo* parameters, int64_t* outChanged);
int32_t UIDeleteZeloColor(UIHdlZeloColor* handle);
int32_t UIConvertCircleToColor(int64_t x, int64_t y, int64_t* outRed, int64_t* outGreen, int64_t* outBlue);
int32_t UIConvertColorToCircle(int64_t red, int64_t green, int64_t blue, int64_t* outX, int64_t* outY);

#ifdef __cplusplus
} // extern "C"

static_assert(sizeof(ZeloColorStrBitmapInfo) == 64);
static_assert(sizeof(ZeloColor) == 40);
static_assert(sizeof(ZeloColorInfo) == 96);

// The same six functions inside the framework, which the module's exports forward to.
namespace zelo {
int32_t createZeloColor(const ZeloColorStrBitmapInfo* info, const uint8_t* source, UIHdlZeloColor** outHandle);
int32_t procZeloColor(
    UIHdlZeloColor* handle, const ZeloColorInfo* parameters, const ZeloColorStrBitmapInfo* info, uint8_t* destination);
int32_t judgeZeloColor(UIHdlZeloColor* handle, const ZeloColorInfo* parameters, int64_t* outChanged);
int32_t deleteZeloColor(UIHdlZeloColor* handle);
int32_t convertCircleToColor(int64_t x, int64_t y, int64_t* outRed, int64_t* outGreen, int64_t* outBlue);
int32_t convertColorToCircle(int64_t red, int64_t green, int64_t blue, int64_t* outX, int64_t* outY);
} // namespace zelo
#endif
