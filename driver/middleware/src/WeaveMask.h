// Weave masks: 256-entry byte tables per phase built from the host's mask source, and their
// application to a row (which also packs every P-th dot column when a pass prints 1/P of them).
#ifndef LINEWRIGHT_WEAVEMASK_H
#define LINEWRIGHT_WEAVEMASK_H

#include "FbRecords.h"

struct FbResource;

extern "C" {

int32_t FbGetMaskTable(UNI_FB_GLOBAL* fb, uint32_t bitsPerPixel);
int32_t FbGetMaskTableNew(const FbResource* source, FB_DATA_REC* data, uint32_t bitsPerPixel);
// Masks `length` bytes of `in` into `out`; `length` becomes the output length. 0 for a code
// the phase cannot use or a table that is missing.
int32_t FBBitMask(const uint8_t* in, uint8_t* out, uint16_t code, uint32_t* length, const FB_DATA_REC* data,
    uint32_t bitsPerPixel);
int32_t ConvertDivideMask(uint16_t code, uint16_t* out, int32_t select, int32_t passes, int32_t half);
void FbFreeMaskTables(FB_DATA_REC* data);

}  // extern "C"

#endif
