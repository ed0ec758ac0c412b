// Status codes shared by every part of the halftoning library: 0 is success, a failing step's
// code is handed up unchanged.
#pragma once

#include <cstdint>

enum : int32_t {
    QRV_OK = 0,
    QRV_ERR_MEMORY = 1,
    QRV_ERR_RELEASE = 2,
    QRV_ERR_NO_RESOURCE = 3,
    QRV_ERR_INIT_HANDLE = 4,
    QRV_ERR_INIT_VERSION = 5,
    QRV_ERR_INIT_ARGUMENT = 6,
    QRV_ERR_HALFTONE_HANDLE = 8,
    QRV_ERR_PAGE_END_HANDLE = 12,
    QRV_ERR_GIW_HANDLE = 13,
    QRV_ERR_GIW_BUFFER = 14,
    QRV_ERR_GIW_SCALE = 15,
    QRV_ERR_GDC_HANDLE = 16,
    QRV_ERR_GDC_BUFFER = 17,
    QRV_ERR_GDC_SCALE = 18,
    QRV_ERR_SLUT_HANDLE = 19,
    QRV_ERR_SLUT_BLOB = 20,
    QRV_ERR_SLUT_SIZE = 21,
    QRV_ERR_SLUT_VERSION = 22,
    QRV_ERR_SLUT_ARGUMENT = 23,
    QRV_ERR_PRINT_MODE_TABLE = 26,
    QRV_ERR_LUT_RESOURCE = 27,
    QRV_ERR_SMB_RESOURCE = 28,
    QRV_ERR_ID_CONFIG = 29,
    QRV_ERR_ID_RATE = 30,
    QRV_ERR_NO_PRINT_MODE = 31,
    QRV_ERR_BAD_OBJECT = 32,
    QRV_ERR_UNSUPPORTED = 33,
    QRV_ERR_LUT_CHANNELS = 38,
    QRV_ERR_CONTAINER = -200,
    QRV_ERR_PLANAR_LUT = -300,
};
