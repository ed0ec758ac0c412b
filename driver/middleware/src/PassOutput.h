// Printing one pass: the head is placed on the pass, the buffered rasters are checked, and the
// pass goes out colour by colour as masked, optionally compressed rows.
#ifndef LINEWRIGHT_PASSOUTPUT_H
#define LINEWRIGHT_PASSOUTPUT_H

#include "FbRecords.h"

extern "C" {

int32_t FbRead(UNI_FB_GLOBAL* fb);
int32_t FBCheckHeadData(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t* hasData);
int32_t SendGraphicCommands(UNI_FB_GLOBAL* fb, HEAD_REC* head);
int32_t SendPerPageCommands(UNI_FB_GLOBAL* fb, HEAD_REC* head);
int32_t SetExtMonoMode(UNI_FB_GLOBAL* fb);
int32_t ActuatePrint(UNI_FB_GLOBAL* fb, HEAD_REC* head);
int32_t SendPerColorCommands(UNI_FB_GLOBAL* fb, HEAD_REC* head);
int32_t SendHorizontalCommands(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t plane, int32_t* positioned, int32_t position);
int32_t SetHPos(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t position);
int32_t CalcLeftOffset(const UNI_FB_GLOBAL* fb, const HEAD_REC* head, int32_t position);
int32_t SendRasterCommand(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t plane);
int32_t SendRasterData(UNI_FB_GLOBAL* fb, int32_t row, HEAD_REC* head, int32_t plane);
int32_t MaskProcess(UNI_FB_GLOBAL* fb, const NOZZLE_REC* nozzle, uint32_t* length, const uint8_t** row);

uint32_t FBCheckCompMode(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t plane, int32_t* position);
uint32_t GetDataSize(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t plane, int32_t* position);
uint32_t GetCompSize(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t plane);
// Rows of the current pass, fewer when its last rows lie past the last raster stored.
int32_t FbPassRows(const UNI_FB_GLOBAL* fb, const HEAD_REC* head);

int32_t Byte2Unit(int32_t bytes, const INIT_REC* init, int32_t dots);
int32_t Unit2Byte(int32_t units, const INIT_REC* init, int32_t dots);
// PackBits with a run threshold |threshold|; with write 0 only the size is computed.
uint16_t FB_Compress(const UNI_FB_GLOBAL* fb, const uint8_t* source, uint8_t* destination, uint32_t length,
    int32_t write, int8_t threshold);

}  // extern "C"

#endif
