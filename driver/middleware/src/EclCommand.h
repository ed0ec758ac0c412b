// Builds the bytes of every ECL and ECL 2 command and sends them through the host's output
// path. Numbers inside commands go out low byte first.
#ifndef LINEWRIGHT_ECLCOMMAND_H
#define LINEWRIGHT_ECLCOMMAND_H

#include "FbRecords.h"

#include <stdint.h>

extern "C" {

enum TAG_ECL_COMMAND {
    ECL_COLOR = 0,
    ECL_COLOR2 = 1,
    ECL_NONE = 2,
    ECL_DATA = 3,
    ECL_RASTER = 4,
    ECL_MODE = 5,
    ECL_VPOS_ABS = 6,
    ECL_VPOS_REL = 7,
    ECL_HPOS_ABS = 8,
    ECL_HPOS_REL = 9,
    ECL_HPOS_REL_1440 = 10,
    ECL_FORM_FEED = 11,
    ECL_CARRIAGE_RETURN = 12,
    ECL_ACK = 13,
    ECL_D_1440 = 14,
    ECL_DOT_SIZE = 15,
    ECL_RESOLUTION_2HEAD = 16,
    ECL_RASTER_2HEAD = 17,
    ECL_RASTER_2HEAD_SIZE = 18,
    ECL_VPOS_ABS_32 = 19,
    ECL_VPOS_REL_32 = 20,
    ECL_HPOS_ABS_32 = 21,
    ECL_MONO_MODE = 22,
    ECL_DIRECTION = 23,
    ECL_MODE_DATA = 24,
    ECL_COMMAND_COUNT = 25
};

// The parameter block; each command reads only some of its fields.
typedef struct TAG_ECL_REC {
    union {
        uint16_t v;
        uint8_t p[4];
        uint32_t w;
        const uint8_t* data;
        struct {
            uint16_t count;
            uint8_t bytes[FB_MODE_BYTES];
        } mode;
    } u;
    uint16_t x;
    uint16_t y;
    uint8_t p8;
    uint8_t reserved[3];
    uint32_t z;
    uint32_t reserved2;
} TAG_ECL_REC;

enum { ECL_MAX_COMMAND_BYTES = 24 };

// Bytes of one command into `out` (at least ECL_MAX_COMMAND_BYTES); -1 when the command is refused.
// Command 3 carries its data by pointer and is not built here.
int32_t BuildECL(const UNI_FB_GLOBAL* fb, uint32_t code, const TAG_ECL_REC* record, uint8_t* out);

int32_t UniversalECL(UNI_FB_GLOBAL* fb, uint32_t code, int16_t tolerate, const TAG_ECL_REC* record);

int32_t SendDirectionCommand(UNI_FB_GLOBAL* fb, int32_t direction);
int32_t SendColorCommand(UNI_FB_GLOBAL* fb, int32_t plane);
int32_t SendHPosCommand(UNI_FB_GLOBAL* fb, int32_t x);
int32_t SendHPos1Command(UNI_FB_GLOBAL* fb, int32_t x);
int32_t SendHPos2Command(UNI_FB_GLOBAL* fb, int32_t x);
int32_t SendDotControlCommand(UNI_FB_GLOBAL* fb, int32_t x);
int32_t SendVPosCommand(UNI_FB_GLOBAL* fb, int32_t move);
int32_t SendVPos1Command(UNI_FB_GLOBAL* fb, int32_t move);
int32_t SendVPos2Command(UNI_FB_GLOBAL* fb, int32_t move);
int32_t SendRasterCommandHead(UNI_FB_GLOBAL* fb, const HEAD_REC* head, int32_t density, int32_t rows,
    int32_t plane);
int32_t SendRasterCommand1Head(UNI_FB_GLOBAL* fb, uint32_t bytes, int32_t density, int32_t rows,
    uint32_t compression);
int32_t SendRasterCommand2Head(UNI_FB_GLOBAL* fb, const HEAD_REC* head, int32_t rows, int32_t plane);
int32_t SendRasterCommandData(UNI_FB_GLOBAL* fb, const HEAD_REC* head, uint32_t length,
    const uint8_t* row, int32_t rowNumber);
int32_t SendCRCommand(UNI_FB_GLOBAL* fb);
int32_t SendACKCommand(UNI_FB_GLOBAL* fb);
int32_t SendFBPrintModeCommand(UNI_FB_GLOBAL* fb);
int32_t SendFBPrintModeCommand2(UNI_FB_GLOBAL* fb);
int32_t SendExtMonoModeCommand(UNI_FB_GLOBAL* fb, int32_t a, int32_t b);
int32_t SendRaster2HeadCommand(UNI_FB_GLOBAL* fb);
int32_t SendFormFeedCommand(UNI_FB_GLOBAL* fb);

// Density byte of a pass's raster header: 14400 (two heads) or 3600 over the nozzle spacing.
int32_t PassDensity(const UNI_FB_GLOBAL* fb);

}  // extern "C"

static_assert(sizeof(TAG_ECL_REC) == 40, "TAG_ECL_REC layout");

#endif
