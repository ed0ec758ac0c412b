// The packed table blob of a handle built with exportMode 1.
#pragma once

#include "MemManager.h"

#include <cstdint>

struct Color3dInfo;
struct ZeloInfo;

int32_t QRVGetSlutColor3d(Color3dInfo* path, MemManageBlock* memory, uint8_t** blob, uint32_t* size);
int32_t QRVGetSlutZelo(ZeloInfo* path, MemManageBlock* memory, uint8_t** blob, uint32_t* size);
