// The halftoning handle: its memory manager, the kind of its path and the path record.
#pragma once

#include "MemManager.h"

#include <cstdint>

enum : uint32_t { kPathColor3d = 0, kPathZelo = 1 };

struct HalftoneHandle {
    MemManageBlock* memory;
    uint32_t pathKind;
    void* path;
};

// The creation sequence shared by VemtInit (exportMode 0) and VemtGetE3Slut (exportMode 1).
struct HALFTONE_INIT_INFO;
int32_t vemt_init(HalftoneHandle** handle, int version, const HALFTONE_INIT_INFO* info, int32_t exportMode);
