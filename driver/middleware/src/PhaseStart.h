// Where the weave, the footer and the extended weave begin: by a rule from the resources or by
// searching head positions until the new phase still covers what the old one left unfinished.
#ifndef LINEWRIGHT_PHASESTART_H
#define LINEWRIGHT_PHASESTART_H

#include "FbRecords.h"

extern "C" {

int32_t FbTGetFBPass(UNI_FB_GLOBAL* fb, uint32_t weaveSelection);
int32_t FBTCalcHPFB0(UNI_FB_GLOBAL* fb, int32_t lastHeaderTop, int32_t* weaveStart);
int32_t FbTSetFooter1Pass(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass, int32_t t, int32_t m);
int32_t FbTResetF(UNI_FB_GLOBAL* fb, int32_t* distance, int32_t t, int32_t m, int32_t* pass, int32_t* top,
    int32_t* phase);
int32_t FbTResetF2(UNI_FB_GLOBAL* fb, int32_t distance, int32_t t, int32_t m, int32_t* pass, int32_t* top,
    int32_t* phase);
int32_t FBTCalcHPF0(UNI_FB_GLOBAL* fb, int32_t t, int32_t m, int32_t* footerStart);
int32_t FbTSetExtFB1Pass(UNI_FB_GLOBAL* fb, int32_t* top, int32_t t, int32_t m);
// 1 when the passes at positions b together print raster a[x] often enough for every x.
int32_t FBTIsThisHPOK(const int32_t* a, const int32_t* b, int32_t pitch, const FB_DATA_REC* data);
int32_t FBTIsNzlExist(int32_t raster, const int32_t* b, int32_t* pass, int32_t* nozzle, int32_t need,
    int32_t pitch, const FB_DATA_REC* data);
int32_t ResetMaskPatt(UNI_FB_GLOBAL* fb, int32_t from, int32_t to, int32_t shift);

}  // extern "C"

#endif
