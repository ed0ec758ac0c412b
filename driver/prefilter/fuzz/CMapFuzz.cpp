// Hostile CMap and ToUnicode text: read as a CMap file (which may use itself) and as ToUnicode data
// of both code widths, then codes are cut out of a few byte strings.
#include "fonts/CFont.h"
#include "fonts/CMap.h"
#include "fonts/CharCodeToUnicode.h"
#include "pdf/GString.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Every CMap and ToUnicode file name opens the fuzz input.
class InputFonts : public CFont {
public:
    explicit InputFonts(const std::string& text) : m_text(text) {}
    FILE* findCMapFile(GString*, GString*) override { return open(); }
    FILE* findToUnicodeFile(GString*) override { return open(); }

private:
    FILE* open() { return m_text.empty() ? nullptr : fmemopen(m_text.data(), m_text.size(), "r"); }
    std::string m_text;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    InputFonts fonts(text);
    GString collection("Adobe-Fuzz"), name("Fuzz-H");
    if (CMap* cMap = fonts.getCMap(&collection, &name)) {
        const std::string probes[] = {std::string("\x00\x01\x02\x03", 4), "\x81\x40\x41", "\xff\xff\xff\xff\xff", "A"};
        for (const std::string& s : probes) {
            const char* p = s.data();
            int left = int(s.size());
            while (left > 0) {
                int used = 0;
                cMap->getCID(p, left, &used);
                if (used < 1 || used > left)
                    break;
                p += used;
                left -= used;
            }
        }
        cMap->decRefCnt();
    }
    GString buf(text.c_str());
    for (int nBits : {8, 16}) {
        CharCodeToUnicode* ctu = CharCodeToUnicode::parseCMap(&buf, nBits, nullptr);
        unsigned int u[8];
        for (unsigned int code : {0u, 0x41u, 0xffu, 0x8140u, 0xffffu})
            ctu->mapToUnicode(code, u, 8);
        ctu->decRefCnt();
    }
    return 0;
}
