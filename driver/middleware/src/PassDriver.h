// Paper feed between passes and the pass driver that walks the head from phase to phase.
#ifndef LINEWRIGHT_PASSDRIVER_H
#define LINEWRIGHT_PASSDRIVER_H

#include "FbRecords.h"

extern "C" {

// Feed (in rasters) after pass `pass` of phase `phase`; 0 and status 8 on failure.
int32_t FbTGet1Move(UNI_FB_GLOBAL* fb, int32_t pass, int32_t phase, int32_t* feed);
// Sum of the feeds after passes first to end - 1.
int32_t FbTGetMove(UNI_FB_GLOBAL* fb, int32_t first, int32_t end, int32_t phase, int32_t* feed);
int32_t SimulateHead(UNI_FB_GLOBAL* fb, FBTPROC_REC* record, int32_t phase, int32_t firstPass);
int32_t SetInitAdd(UNI_FB_GLOBAL* fb, int32_t pitch);

int32_t FbTDrvHP(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass);
int32_t FbTDrvHPHeader(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass);
int32_t FbTDrvHPFB(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass);
int32_t FbTDrvHPFooter(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass);
int32_t FbTCheckFooter(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass, int32_t feed);

// Buffer class of a raster: raster mod nozzle pitch, never negative.
int32_t FBGetBuffOffset(const UNI_FB_GLOBAL* fb, int32_t raster);

}  // extern "C"

#endif
