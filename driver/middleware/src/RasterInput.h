// The input side of a write: the short block form, and the page growing to take rasters that
// lie below its bottom.
#ifndef LINEWRIGHT_RASTERINPUT_H
#define LINEWRIGHT_RASTERINPUT_H

#include "FbRecords.h"

extern "C" {

// The six-plane short form as a full block; planes 6 to 127 are null.
void FbConvertShortForm(const INPUT_RASTER* shortForm, INPUT_RASTER_2* block);

// Grows the page by whole extension steps until the block's last raster lies above its bottom,
// moving the footer start and every phase's limits along. 0 when no step can do it (a step
// below 1, or a page that would pass the largest raster number).
int32_t FbExtendPage(UNI_FB_GLOBAL* fb, const INPUT_RASTER_2* block);

}  // extern "C"

#endif
