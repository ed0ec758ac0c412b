// The print-mode table (resource 0): a text table mapping a print situation to the resources and
// ids of a print mode. Parsed once per handle; the first matching row becomes the print mode.
#pragma once

#include "MemManager.h"
#include "ResManager.h"

#include <cstdint>

struct CMM_INFO;
struct HT_INFO;

constexpr int kPrintModeTableResource = 0;
constexpr int kPrinterIdTextSize = 16;

struct SEARCH_PRINT_MODE_INFO {
    uint32_t searchA;
    int32_t searchB;
    uint32_t colorMode;
    uint32_t method;
    uint32_t inkSetCode;
    int32_t resolutionX;
    int32_t resolutionY;
    uint32_t dotMode;
};

struct PRINT_MODE_STRUCT {
    int32_t lutResource;
    int32_t halftoneId;
    int32_t idCorrectResource;
    int32_t smbResource;
    int32_t reservedResource;
    int32_t sourceProfileResource;
    uint8_t printerId1[kPrinterIdTextSize];
    uint8_t printerId2[kPrinterIdTextSize];
    int32_t ditherResource;
    int32_t extensionTable;
    int32_t ditherOffsetResource;
    int32_t temporaryValue;
};

struct CmmResNo {
    int32_t lutResource;
    int32_t idCorrectResource;
    int32_t smbResource;
    int32_t reservedResource;
    int32_t sourceProfileResource;
    uint8_t printerId1[kPrinterIdTextSize];
    uint8_t printerId2[kPrinterIdTextSize];
};

struct HtResNo {
    int32_t ditherResource;
    int32_t ditherOffsetResource;
    int32_t extensionTable;
    int32_t halftoneId;
};

void QRVGetSearchPrintModeInfo(SEARCH_PRINT_MODE_INFO* key, const CMM_INFO* cmm, const HT_INFO* ht);
// Parses table text of `length` bytes and fills `mode` from the first row matching `key`:
// 0, 26 (malformed table or key) or 31 (no usable row).
int32_t QRVPMParse(const uint8_t* text, uint32_t length, const SEARCH_PRINT_MODE_INFO* key,
    PRINT_MODE_STRUCT* mode);
PRINT_MODE_STRUCT* QRVPMCreate(MemManageBlock* memory, ResManageInfo* resources,
    const SEARCH_PRINT_MODE_INFO* key, int32_t* status);
int32_t QRVPMGetCmmResInfo(CmmResNo* numbers, const PRINT_MODE_STRUCT* mode);
int32_t QRVPMGetHtResInfo(HtResNo* numbers, const PRINT_MODE_STRUCT* mode);
int32_t QRVGetBkInkCodeFromPrintMode(const PRINT_MODE_STRUCT* mode);
int32_t QRVGetBkInkCode(MemManageBlock* memory, ResManageInfo* resources,
    const SEARCH_PRINT_MODE_INFO* key, int32_t* status);
