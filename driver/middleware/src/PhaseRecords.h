// The six phase records, the head record and the run state of a page: building them at
// initialisation, positioning the head pass by pass, and restarting the page.
#ifndef LINEWRIGHT_PHASERECORDS_H
#define LINEWRIGHT_PHASERECORDS_H

#include "FbRecords.h"

struct FbResource;

extern "C" {

int32_t ReadTable(int32_t number, const FbResource* resource, FBTPATTERN_REC* pattern);
// kind 1 = feed (1011), 2 = mask (1012); `passes` is the phase's D, for widening 8-bit masks.
int32_t GetTableResource(const FB_LOCAL_AREA* local, int32_t kind, FBTPROC_REC* record, int32_t passes);

int32_t SetHeaderRec(UNI_FB_GLOBAL* fb, int32_t phase, int32_t next, int32_t chainLimit);
int32_t SetFBRec(UNI_FB_GLOBAL* fb, int32_t phase, int32_t next);
int32_t SetFooderRec(UNI_FB_GLOBAL* fb, int32_t phase, int32_t next);
int32_t SetExtFBRec(UNI_FB_GLOBAL* fb, int32_t phase, int32_t next);
int32_t SetNOFBRec(UNI_FB_GLOBAL* fb, int32_t phase, int32_t next);
// Phase records of a configuration, the weave start included.
int32_t FbBuildPhaseRecords(UNI_FB_GLOBAL* fb);

int32_t GetHeadElementRec(UNI_FB_GLOBAL* fb);
HEAD_REC* FBHeadMalloc(int32_t nozzles);
int32_t FBHeadMfree(HEAD_REC* head);

// Deep copies of the phase records (their pattern entries are copied, not shared).
int32_t FbCopyPhaseRecords(FBTPROC_REC* to, const FBTPROC_REC* from);
void FbFreePhasePatterns(FBTPROC_REC* phases);

int32_t InitStatus(UNI_FB_GLOBAL* fb);
int32_t FbHotContinue(UNI_FB_GLOBAL* fb);
int32_t FBSetNextHead2(UNI_FB_GLOBAL* fb);
HEAD_REC* FBGetCurrentHead2(UNI_FB_GLOBAL* fb, HEAD_REC* head);

}  // extern "C"

#endif
