// GUIDs: fresh random (version 4) identifiers and their text form.
#pragma once

#include <netsetup/core/CKLString.h>

#include <cstdint>

struct _KLGUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    unsigned char Data4[8];
};

class CKLGUIDUtility {
public:
    static _KLGUID CreateGuid();
    // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", lower case unless `upper`; braces dropped on request.
    static CKLString ConvertGuidString(const _KLGUID& guid, bool upper, bool withoutBraces);
    static CKLString CreateGuidString(bool upper, bool withoutBraces);
};
