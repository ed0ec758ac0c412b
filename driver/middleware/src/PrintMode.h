// Print-mode selection: finds the print mode of a configuration in the key tables, maps it
// through the quality tables and loads the pass parameters of every phase.
#ifndef LINEWRIGHT_PRINTMODE_H
#define LINEWRIGHT_PRINTMODE_H

#include "FbRecords.h"

extern "C" {

int32_t SetPrintModeParam(UNI_FB_GLOBAL* fb, const FB_LOCAL_AREA* local, INIT_REC* init, SETTING_REC* setting);

int32_t GetPrtIndex_RES_Layout_00(const FB_LOCAL_AREA* local, int32_t* index, int32_t* second,
    INIT_REC* init, SETTING_REC* setting);
int32_t GetPrtIndex_RES_Layout_01(const FB_LOCAL_AREA* local, int32_t* index, int32_t* second,
    INIT_REC* init, SETTING_REC* setting);
// 1 when the page key code k matches the configuration.
int32_t FbPageKeyMatches(int32_t key, uint8_t twoHeaderMode, uint16_t flagCopy);
int32_t ComparePrtKey_01(const int16_t* row, const INIT_REC* init, const SETTING_REC* setting);

// Maps `index` through quality table `resource` (1015 or 1016) and the quality index.
int32_t ResetModeIndex(const FB_LOCAL_AREA* local, int32_t resource, int32_t* index, int16_t* quality,
    const INIT_REC* init);

int32_t SetPrintModeIndex(UNI_FB_GLOBAL* fb, const FB_LOCAL_AREA* local, int32_t index, int32_t second,
    INIT_REC* init, SETTING_REC* setting);
int32_t SetPrintModeIndex2(UNI_FB_GLOBAL* fb, const FB_LOCAL_AREA* local, int32_t index, INIT_REC* init,
    SETTING_REC* setting);
// Applies the values appended to a pass-parameter row; null values clear them.
const int16_t* SetAppendedResourceValues(UNI_FB_GLOBAL* fb, INIT_REC* init, SETTING_REC* setting,
    int32_t resource, const int16_t* values, int32_t available);

}  // extern "C"

#endif
