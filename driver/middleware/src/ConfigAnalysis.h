// Turns the arguments of an initialisation and the host's resources into the configuration
// and setting records of an instance. Every step answers 1 or 0 and leaves nothing allocated
// on failure.
#ifndef LINEWRIGHT_CONFIGANALYSIS_H
#define LINEWRIGHT_CONFIGANALYSIS_H

#include "FbRecords.h"

struct FbResource;

extern "C" {

// Arguments of an initialisation, gathered once.
typedef struct FB_INIT_ARGS {
    uint32_t colorDef;
    uint16_t hResolution;
    uint16_t vResolution;
    uint32_t paperType;
    uint32_t initFlags;
    uint32_t leftOffset;
    uint32_t bytesPerRaster;
    int32_t pageLength;
    const FB_HOST_REC* host;
    const FB_INIT_REC* initRec;
} FB_INIT_ARGS;

// Row of the colour definition table; supported 0 marks a definition that is refused.
typedef struct FB_COLOR_DEF_ROW {
    uint8_t supported;
    int32_t planes;
    int32_t layout0Table;
    int32_t layout1Table;
} FB_COLOR_DEF_ROW;

const FB_COLOR_DEF_ROW* FbColorDefRow(uint32_t colorDef);

// Allocates the instance and its local area and fills the configuration; null on failure.
UNI_FB_GLOBAL* AnalyzeFbInit(const FB_INIT_ARGS* args);
// Frees whatever hangs from an instance, and the instance.
void FbReleaseInstance(UNI_FB_GLOBAL* fb);

void CheckInitParam(uint32_t initFlags, INIT_REC* init, SETTING_REC* setting, uint8_t* compressionAllowed);
int32_t AnalyzeFBInitRec(const FB_INIT_REC* record, INIT_REC* init, SETTING_REC* setting);
int32_t SetUpHShiftBits(const char* text, int32_t* shifts, int32_t shiftCount, int32_t planeCount,
    uint8_t* present);
int32_t GetDrvDepRes(const FB_LOCAL_AREA* local, INIT_REC* init, SETTING_REC* setting);
void AnalyzeDrvDepRes(const FbResource* values, INIT_REC* init, SETTING_REC* setting, int32_t* entry);
int32_t GetCmdRes(const FB_LOCAL_AREA* local, CMD_SETTING_REC* command, SETTING_REC* setting);
int32_t AnalyzeFBCmd(CMD_SETTING_REC* command, SETTING_REC* setting, int32_t entry, int16_t value);
int32_t SetUpHeadColorArray(const FB_LOCAL_AREA* local, INIT_REC* init, int32_t row);
void SetUpDescendingOrder(const int32_t* offsets, uint32_t* order, int32_t count);
int32_t InitRecord(UNI_FB_GLOBAL* fb, const INIT_REC* init, const SETTING_REC* setting,
    const CMD_SETTING_REC* command, FB_LOCAL_AREA* local);
int32_t FbSetupLeftOffset(uint32_t leftOffset, INIT_REC* init, int32_t interleave,
    uint8_t positionsInDots, uint8_t leftSplit);

// A margin in 1/360 inch as rasters of the vertical resolution, cut to 16 bits.
uint16_t FbConvertMargin(int16_t value, uint16_t vResolution);

}  // extern "C"

#endif
