// Hostile configuration and Unicode-map text: read as a configuration file (whose nameToUnicode and
// include lines name files that do not exist) and as the Unicode-map file of an encoding.
#include "fonts/CFont.h"
#include "fonts/UnicodeMap.h"
#include "pdf/GString.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

class InputFonts : public CFont {
public:
    explicit InputFonts(const std::string& text) : m_text(text) {}
    FILE* getUnicodeMapFile(GString*) override { return open(); }
    FILE* open() { return m_text.empty() ? nullptr : fmemopen(m_text.data(), m_text.size(), "r"); }

private:
    std::string m_text;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    InputFonts fonts(text);
    if (FILE* f = fonts.open()) {
        GString path("fuzz.conf");
        fonts.parseFile(&path, f);
        fclose(f);
    }
    GString encoding("Fuzz");
    if (UnicodeMap* map = fonts.getUnicodeMap(&encoding)) {
        char buf[16];
        for (unsigned int u : {0x20u, 0x41u, 0xa0u, 0x20acu, 0x10ffffu})
            map->mapUnicode(u, buf, sizeof(buf));
        map->decRefCnt();
    }
    return 0;
}
