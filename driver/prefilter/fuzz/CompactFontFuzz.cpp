// Hostile compact font programs: read by the CID-keyed and name-keyed embedded units (charset,
// strings, the Font DICT rewrite) and by the Type 1C reader of simple fonts.
#include "fonts/EmbeddedFontUnitCIDType0C.h"
#include "fonts/EmbeddedFontUnitType1C.h"
#include "fonts/Type1CFontFile.h"
#include "pdf/gmem.h"

#include <driver/utility/CException.h>

#include <cstdint>
#include <cstring>

namespace {

template <typename Unit> void readUnit(const uint8_t* data, size_t size, Unit* unit)
{
    int length = int(size);
    unsigned char* program = static_cast<unsigned char*>(gmalloc(length > 0 ? length : 1));
    memcpy(program, data, size);
    try {
        unit->GetCharsets(&program, &length);
    } catch (const CException&) {
    }
    gfree(program);
    for (int code : {0, 1, 34, 65, 255, 1000})
        unit->GetIndex(code, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    EmbeddedFontUnitCIDType0C cid(fontTypeCIDType0C, nullptr, 1);
    readUnit(data, size, &cid);

    EmbeddedFontUnitType1C named(fontTypeType1C, nullptr, 1);
    for (int code : {0, 1, 34, 65, 255})
        named.setCodeName(code, code == 65 ? "A" : "myglyph");
    readUnit(data, size, &named);

    Type1CFontFile reader(reinterpret_cast<const char*>(data), int(size));
    if (reader.isOk()) {
        reader.getName();
        reader.getEncoding();
    }
    return 0;
}
