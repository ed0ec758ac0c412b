// Hostile TrueType programs: directory, cmap subtables, post names and the rewrite.
#include "fonts/TrueTypeFontFile.h"
#include "pdf/GHash.h"
#include "pdf/GString.h"

#include <cstdint>
#include <string>

// Parses the input as a TrueType font and, if it is accepted, looks up seven codes in up to eight
// cmaps, builds the name map and writes the font to memory.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Also keeps the size within int for the constructor.
    if (size > (1 << 20))
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    TrueTypeFontFile ff(bytes.data(), int(bytes.size()));
    if (!ff.isOk())
        return 0;
    for (int i = 0; i < ff.getNumCmaps() && i < 8; ++i) {
        for (int code : {0, 32, 65, 255, 256, 0xf041, 0xffff})
            ff.mapCodeToGID(i, code);
    }
    delete ff.getNameToGID();
    GString out;
    ff.writeTTF(&out);
    return 0;
}
