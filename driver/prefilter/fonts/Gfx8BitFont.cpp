// Simple fonts: encoding, Unicode values and widths.
#include "fonts/Gfx8BitFont.h"

#include "fonts/BuiltinFontTables.h"
#include "fonts/CFont.h"
#include "fonts/CharCodeToUnicode.h"
#include "fonts/FontEncodingTables.h"
#include "fonts/TrueTypeFontFile.h"
#include "fonts/Type1CFontFile.h"
#include "fonts/Type1FontFile.h"
#include "pdf/Dict.h"
#include "pdf/GHash.h"
#include "pdf/GString.h"
#include "pdf/gmem.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Builds a simple font's 256-entry tables of glyph names, Unicode values and widths from its
// dictionary, and answers character queries from them. Names are settled first, from the named
// encoding, the embedded program or a predefined table, with Differences laid over them. Unicode
// values, built-in widths and the TrueType glyph map are derived from those names, so the order of
// steps in build matters. The name table mixes borrowed and owned strings, and m_encFree tells
// release which ones to free.
bool isHexLetter(char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The value of a numeric glyph name, or -1 when the name follows no numeric pattern.
int numericNameValue(const char* name, bool hex)
{
    // The hex flag is chosen for the whole font and changes the result: "g41" is 65 with it and 41
    // without. The decimal forms allow up to two leading characters, so "65", "c65" and "cc65" all
    // give 65.
    int n = int(strlen(name));
    if (hex && n == 3 && isalpha(static_cast<unsigned char>(name[0])) && isxdigit(static_cast<unsigned char>(name[1]))
        && isxdigit(static_cast<unsigned char>(name[2])))
        return int(strtol(name + 1, nullptr, 16));
    if (hex && n == 2 && isxdigit(static_cast<unsigned char>(name[0])) && isxdigit(static_cast<unsigned char>(name[1])))
        return int(strtol(name, nullptr, 16));
    if (!hex && n >= 2 && n <= 4 && isdigit(static_cast<unsigned char>(name[0])) && isdigit(static_cast<unsigned char>(name[1])))
        return atoi(name);
    if (n >= 3 && n <= 5 && isdigit(static_cast<unsigned char>(name[1])) && isdigit(static_cast<unsigned char>(name[2])))
        return atoi(name + 1);
    if (n >= 4 && n <= 6 && isdigit(static_cast<unsigned char>(name[2])) && isdigit(static_cast<unsigned char>(name[3])))
        return atoi(name + 2);
    return -1;
}

} // namespace

Gfx8BitFont::Gfx8BitFont(const char* tag, GString* name, GfxFontType type, Dict* fontDict, PrintParameter* parameters)
    : GfxFont(tag, name, type, parameters)
    , m_cidLike(true)
    , m_ctu(nullptr)
    , m_hasEncoding(false)
    , m_usesMacRomanEnc(false)
{
    // The tables are cleared before build because release reads them if build throws halfway.
    for (int i = 0; i < 256; ++i) {
        m_enc[i] = nullptr;
        m_encFree[i] = 0;
        m_widths[i] = 0;
    }
    try {
        build(fontDict);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so what build has
        // already taken is released here.
        release();
        throw;
    }
    m_ok = true;
}

void Gfx8BitFont::build(Dict* fontDict)
{
    // Objects and the parsed program are released on every way out, also when the object model raises.
    struct Locals {
        Object obj1, obj2;
        FontFile* fontFile = nullptr;
        ~Locals()
        {
            obj1.free();
            obj2.free();
            delete fontFile;
        }
    } locals;
    Object& obj1 = locals.obj1;
    Object& obj2 = locals.obj2;
    CFont* fonts = CFont::of(m_parameters);

    // Standard 14 fonts, also under their aliases.
    BuiltinFont* builtinFont = nullptr;
    if (m_name) {
        for (const StdFontMapEntry& alias : stdFontMap) {
            if (!strcmp(m_name->getCString(), alias.altName)) {
                m_name = new GString(alias.properName);
                break;
            }
        }
        // Searched after the alias step, so a font under an alias finds its metrics by the proper
        // name.
        for (BuiltinFont& font : builtinFonts) {
            if (!strcmp(m_name->getCString(), font.name)) {
                builtinFont = &font;
                break;
            }
        }
    }
    if (builtinFont) {
        m_cidLike = false;
        m_ascent = 0.001 * builtinFont->ascent;
        m_descent = 0.001 * builtinFont->descent;
        for (int i = 0; i < 4; ++i)
            m_fontBBox[i] = 0.001 * builtinFont->bbox[i];
    } else {
        m_ascent = 0.95;
        m_descent = -0.35;
    }

    readFontDescriptor(fontDict);

    fontDict->lookup("FontMatrix", &obj1);
    if (obj1.isArray()) {
        // A short array or an entry that is not a number leaves the matching matrix elements as
        // they were. The matrix must be read before the widths, which a Type 3 font scales by its
        // first element.
        for (int i = 0; i < 6 && i < obj1.arrayGetLength(); ++i) {
            if (obj1.arrayGet(i, &obj2)->isNum())
                m_fontMat[i] = obj2.getNum();
            obj2.free();
        }
    }
    obj1.free();

    if (m_type == fontTypeType3) {
        fontDict->lookup("FontBBox", &obj1);
        if (obj1.isArray()) {
            for (int i = 0; i < 4 && i < obj1.arrayGetLength(); ++i) {
                if (obj1.arrayGet(i, &obj2)->isNum())
                    m_fontBBox[i] = obj2.getNum();
                obj2.free();
            }
        }
        obj1.free();
        // Both objects stay in members because getCharProc and getResources use them later;
        // anything but a dictionary is dropped here.
        if (!fontDict->lookup("CharProcs", &m_charProcs)->isDict()) {
            m_charProcs.free();
        }
        if (!fontDict->lookup("Resources", &m_resources)->isDict()) {
            m_resources.free();
        }
    }

    // Base encoding named by the font dictionary.
    const char* const* baseEnc = nullptr;
    bool baseEncFromFontFile = false;
    fontDict->lookup("Encoding", &obj1);
    // Encoding may be a name or a dictionary holding a BaseEncoding. Either way the candidate ends
    // up in obj2, so one chain of tests serves both, and an unknown or absent name leaves baseEnc
    // null.
    if (obj1.isDict()) {
        obj1.dictLookup("BaseEncoding", &obj2);
    } else {
        obj1.copy(&obj2);
    }
    if (obj2.isName("MacRomanEncoding")) {
        m_hasEncoding = m_usesMacRomanEnc = true;
        baseEnc = macRomanEncoding;
    } else if (obj2.isName("MacExpertEncoding")) {
        // No published table ships with this build; the codes fall back as undefined.
        m_hasEncoding = true;
        // Static storage keeps the table valid after this block. Being non-null, it also stops the
        // program's built-in encoding from being taken below.
        static const char* const noNames[256] = {};
        baseEnc = noNames;
    } else if (obj2.isName("WinAnsiEncoding")) {
        m_hasEncoding = true;
        baseEnc = winAnsiEncoding;
    } else if (obj2.isName("StandardEncoding")) {
        m_hasEncoding = true;
        baseEnc = standardEncoding;
    }
    obj2.free();
    obj1.free();

    // The program's name and built-in encoding.
    FontFile*& fontFile = locals.fontFile;
    if (m_type == fontTypeType1 || m_type == fontTypeType1C) {
        int len = 0;
        char* buf = m_extFontFile ? readExtFontFile(&len) : readEmbFontFile(&len);
        if (buf) {
            // A program that starts with "%!" is PostScript text whatever the dictionary says, so
            // the font type is corrected before a reader is chosen.
            if (m_type == fontTypeType1C && len >= 2 && buf[0] == '%' && buf[1] == '!')
                m_type = fontTypeType1;
            if (m_type == fontTypeType1) {
                fontFile = new Type1FontFile(buf, len);
            } else {
                Type1CFontFile* cff = new Type1CFontFile(buf, len);
                // A compact program that fails to parse leaves fontFile null, and the encoding
                // then comes from the defaults below.
                if (cff->isOk())
                    fontFile = cff;
                else
                    delete cff;
            }
            if (fontFile) {
                if (const char* programName = fontFile->getName()) {
                    delete m_embFontName;
                    m_embFontName = new GString(programName);
                }
                // The built-in encoding counts only when the dictionary named none. m_hasEncoding
                // is not set here, so it stands for an encoding from the dictionary or a built-in
                // font.
                if (!baseEnc) {
                    baseEnc = fontFile->getEncoding();
                    baseEncFromFontFile = true;
                }
            }
            gfree(buf);
        }
    }

    if (!baseEnc) {
        if (builtinFont) {
            baseEnc = builtinFont->defaultBaseEnc;
            m_hasEncoding = true;
        } else if (m_type == fontTypeTrueType) {
            baseEnc = winAnsiEncoding;
        } else {
            baseEnc = standardEncoding;
        }
    }
    for (int i = 0; i < 256; ++i) {
        // Names from the program belong to its reader, which is deleted below, so they are copied
        // and marked for freeing. Names from the predefined tables are static and only pointed to.
        if (baseEnc[i] && baseEncFromFontFile) {
            m_enc[i] = copyString(baseEnc[i]);
            m_encFree[i] = 1;
        } else {
            m_enc[i] = baseEnc[i];
        }
    }

    // Differences.
    bool differencesApplied = false;
    fontDict->lookup("Encoding", &obj1);
    if (obj1.isDict()) {
        obj1.dictLookup("Differences", &obj2);
        if (obj2.isArray()) {
            m_hasEncoding = true;
            int code = 0;
            for (int i = 0; i < obj2.arrayGetLength(); ++i) {
                Object obj3;
                obj2.arrayGet(i, &obj3);
                // A number sets the current code, and each name takes that code and moves to the
                // next: [65 /B /C 97 /a] sets 65 to B, 66 to C and 97 to a. Names at codes outside
                // 0 to 255 are counted but not stored.
                if (obj3.isInt()) {
                    code = obj3.getInt();
                } else if (obj3.isName()) {
                    if (code >= 0 && code < 256) {
                        // Only an owned copy may be freed; the old name may point into a static
                        // table.
                        if (m_encFree[code])
                            gfree(const_cast<char*>(m_enc[code]));
                        m_enc[code] = copyString(obj3.getName());
                        m_encFree[code] = 1;
                        differencesApplied = true;
                    }
                    // Stops at the largest int, where another increment would overflow.
                    if (code < 0x7fffffff)
                        ++code;
                }
                obj3.free();
            }
        }
        obj2.free();
    }
    obj1.free();
    delete fontFile;
    fontFile = nullptr;

    // Unicode values from the glyph names.
    unsigned int toUnicode[256];
    bool missing = false, hex = false;
    for (int code = 0; code < 256; ++code) {
        toUnicode[code] = 0;
        const char* charName = m_enc[code];
        if (!charName)
            continue;
        toUnicode[code] = fonts ? fonts->mapNameToUnicode(charName) : 0;
        if (!toUnicode[code] && strcmp(charName, ".notdef")) {
            missing = true;
            int n = int(strlen(charName));
            // Hexadecimal numbering is assumed only when a letter from a to f stands in a digit's
            // place. "g41" proves nothing, but a single "g4A" makes every numeric name of the font
            // hexadecimal.
            if ((n == 3 && isalpha(static_cast<unsigned char>(charName[0])) && isxdigit(static_cast<unsigned char>(charName[1]))
                    && isxdigit(static_cast<unsigned char>(charName[2]))
                    && (isHexLetter(charName[1]) || isHexLetter(charName[2])))
                || (n == 2 && isxdigit(static_cast<unsigned char>(charName[0])) && isxdigit(static_cast<unsigned char>(charName[1]))
                    && (isHexLetter(charName[0]) || isHexLetter(charName[1]))))
                hex = true;
        }
    }
    // This needs a second pass, because the number base is known only once all names have been
    // seen.
    if (missing && fonts && fonts->getMapNumericCharNames()) {
        for (int code = 0; code < 256; ++code) {
            const char* charName = m_enc[code];
            if (!charName || toUnicode[code] || !strcmp(charName, ".notdef"))
                continue;
            int v = numericNameValue(charName, hex);
            // With Differences in force, values up to 0xFFFF are accepted, and one name without a
            // usable number clears m_cidLike. Otherwise only values up to 255 count and the flag
            // is left alone.
            if (differencesApplied) {
                if (v >= 0 && v <= 0xffff)
                    toUnicode[code] = unsigned(v);
                else
                    m_cidLike = false;
            } else if (v >= 0 && v <= 255) {
                toUnicode[code] = unsigned(v);
            }
        }
    }
    m_ctu = CharCodeToUnicode::make8BitToUnicode(toUnicode);
    readToUnicodeCMap(fontDict, 8, m_ctu);

    // Unicode-to-Unicode remapping by font name.
    if (m_name && fonts) {
        if (CharCodeToUnicode* utu = fonts->getUnicodeToUnicode(m_name)) {
            // The remapped values go into a fresh map, so lookups in m_ctu are not disturbed while
            // it is read. Only the first Unicode value of a code is looked up, though the result
            // may have up to eight.
            CharCodeToUnicode* ctu2 = new CharCodeToUnicode(nullptr);
            for (unsigned int code = 0; code < 256; ++code) {
                unsigned int uBuf[8], uBuf2[8];
                if (m_ctu->mapToUnicode(code, uBuf, 8) > 0) {
                    int n = utu->mapToUnicode(uBuf[0], uBuf2, 8);
                    if (n > 0)
                        ctu2->setMapping(code, uBuf2, n);
                }
            }
            // The reference obtained for the remapping table and the one held on the old map are
            // both given up before the new map takes over.
            utu->decRefCnt();
            m_ctu->decRefCnt();
            m_ctu = ctu2;
        }
    }

    // Widths.
    for (double& w : m_widths)
        w = m_missingWidth * 0.001;
    int firstChar = 0, lastChar = 255;
    fontDict->lookup("FirstChar", &obj1);
    if (obj1.isInt())
        firstChar = obj1.getInt();
    obj1.free();
    // Out-of-range limits fall back to the full range, so every code used as an index into the
    // widths stays within 0 to 255.
    if (firstChar < 0 || firstChar > 255)
        firstChar = 0;
    fontDict->lookup("LastChar", &obj1);
    if (obj1.isInt())
        lastChar = obj1.getInt();
    obj1.free();
    if (lastChar < 0 || lastChar > 255)
        lastChar = 255;
    // Type 3 widths are in glyph space: with a first matrix element of 0.01, a width of 50 becomes
    // 0.5. Other fonts use thousandths, where 500 becomes 0.5.
    double mul = m_type == fontTypeType3 ? m_fontMat[0] : 0.001;

    fontDict->lookup("Widths", &obj1);
    if (obj1.isArray()) {
        // The font is taken as fixed-width until a numeric entry differs from the first code's
        // width.
        m_flags |= fontFixedWidth;
        // A short array lowers the last code: from 32 to 255 with 95 entries, it becomes 126. An
        // empty array puts it below the first code, so the loop does not run.
        if (obj1.arrayGetLength() < lastChar - firstChar + 1)
            lastChar = firstChar + obj1.arrayGetLength() - 1;
        for (int code = firstChar; code <= lastChar; ++code) {
            obj1.arrayGet(code - firstChar, &obj2);
            if (obj2.isNum()) {
                m_widths[code] = obj2.getNum() * mul;
                if (m_widths[code] != m_widths[firstChar])
                    m_flags &= ~fontFixedWidth;
            }
            obj2.free();
        }
    } else {
        BuiltinFont* metrics = builtinFont;
        if (!metrics) {
            // The substitute table is indexed by style: fixed-width starts at 0 and wins over
            // serif at 8, the rest start at 4; bold adds 2 and italic 1. A bold italic serif font
            // takes entry 11.
            int i = (m_flags & fontFixedWidth) ? 0 : (m_flags & fontSerif) ? 8 : 4;
            if (m_flags & fontBold)
                i += 2;
            if (m_flags & fontItalic)
                i += 1;
            metrics = builtinFontSubst[i];
        }
        unsigned short w;
        if (metrics->widths) {
            // Code 32 gets the space width even when the encoding gives it no name; a name found
            // in the loop below can still replace it.
            if (metrics->widths->getWidth("space", &w))
                m_widths[32] = 0.001 * w;
            for (int code = 0; code < 256; ++code) {
                if (m_enc[code] && metrics->widths->getWidth(m_enc[code], &w))
                    m_widths[code] = 0.001 * w;
            }
        }
    }
    obj1.free();

}

void Gfx8BitFont::release()
{
    // Runs from the constructor's error path as well as the destructor. Each flag and pointer is
    // reset, so nothing is left pointing at freed memory.
    for (int i = 0; i < 256; ++i) {
        if (m_encFree[i])
            gfree(const_cast<char*>(m_enc[i]));
        m_encFree[i] = 0;
        m_enc[i] = nullptr;
    }
    if (m_ctu)
        m_ctu->decRefCnt();
    m_ctu = nullptr;
    m_charProcs.free();
    m_resources.free();
}

Gfx8BitFont::~Gfx8BitFont() { release(); }
int Gfx8BitFont::getNextChar(const char* s, int, unsigned int* code, unsigned int* u, int uSize, int* uLen,
    double* dx, double* dy, double* ox, double* oy)
{
    // One byte is consumed whatever the length argument says, so the caller must supply at least
    // one. The cast keeps bytes above 127 from becoming negative indexes into the widths.
    unsigned int c = static_cast<unsigned char>(s[0]);
    *code = c;
    *uLen = m_ctu->mapToUnicode(c, u, uSize);
    *dx = m_widths[c];
    *dy = *ox = *oy = 0;
    return 1;
}

Object* Gfx8BitFont::getCharProc(unsigned int code, Object* destination)
{
    // Glyph procedures are keyed by name, so the code goes through the encoding first. An unnamed
    // code or a font without procedures yields a null object.
    if (code < 256 && m_enc[code] && m_charProcs.isDict())
        return m_charProcs.dictLookup(m_enc[code], destination);
    return destination->initNull();
}

Dict* Gfx8BitFont::getResources() { return m_resources.isDict() ? m_resources.getDict() : nullptr; }

unsigned short* Gfx8BitFont::getCodeToGIDMap(TrueTypeFontFile* ff)
{
    // The table is allocated with gmallocn and passes to the caller, who frees it with gfree. Zero
    // marks a code with no glyph yet.
    unsigned short* map = static_cast<unsigned short*>(gmallocn(256, sizeof(unsigned short)));
    for (int i = 0; i < 256; ++i)
        map[i] = 0;

    // -1 means the program has no such cmap; if several qualify for a kind, the last one is used.
    int unicodeCmap = -1, macRomanCmap = -1, msSymbolCmap = -1;
    for (int i = 0; i < ff->getNumCmaps(); ++i) {
        int platform = ff->getCmapPlatform(i), encoding = ff->getCmapEncoding(i);
        if ((platform == 3 && encoding == 1) || platform == 0)
            unicodeCmap = i;
        else if (platform == 1 && encoding == 0)
            macRomanCmap = i;
        else if (platform == 3 && encoding == 0)
            msSymbolCmap = i;
    }
    CFont* fonts = CFont::of(m_parameters);
    auto byMacRoman = [&] {
        for (int code = 0; code < 256; ++code) {
            // A code whose name is missing or has no Mac Roman code stays 0 and may still be found
            // by name at the end.
            unsigned int m = m_enc[code] && fonts ? fonts->getMacRomanCharCode(m_enc[code]) : 0;
            if (m)
                map[code] = ff->mapCodeToGID(macRomanCmap, int(m));
        }
    };
    auto direct = [&](int cmap) {
        for (int code = 0; code < 256; ++code) {
            // Symbol cmaps often place their glyphs at 0xF000 plus the code, so 0x41 is tried
            // first and then 0xF041.
            map[code] = ff->mapCodeToGID(cmap, code);
            if (!map[code])
                map[code] = ff->mapCodeToGID(cmap, 0xf000 + code);
        }
    };
    // With an encoding, names and Unicode values lead to the glyph, and raw codes are used only
    // for symbolic fonts or as a last resort. Without one, the codes go straight to a cmap. Using
    // cmap 0 requires a program with at least one.
    if (m_hasEncoding) {
        if (m_usesMacRomanEnc && macRomanCmap >= 0) {
            byMacRoman();
        } else if (unicodeCmap >= 0) {
            for (unsigned int code = 0; code < 256; ++code) {
                unsigned int u;
                if (m_ctu->mapToUnicode(code, &u, 1) > 0)
                    map[code] = ff->mapCodeToGID(unicodeCmap, int(u));
            }
        } else if ((m_flags & fontSymbolic) && msSymbolCmap >= 0) {
            direct(msSymbolCmap);
        } else if (macRomanCmap >= 0) {
            byMacRoman();
        } else {
            direct(0);
        }
    } else {
        direct(macRomanCmap >= 0 ? macRomanCmap : msSymbolCmap >= 0 ? msSymbolCmap : 0);
    }

    // Glyph names from the program fill only codes that the cmaps left at 0. The table stores
    // glyph indexes as pointer values, so a failed lookup reads as 0, and it is this method's to
    // delete.
    if (GHash* nameToGID = ff->getNameToGID()) {
        for (int code = 0; code < 256; ++code) {
            if (!map[code] && m_enc[code])
                map[code] = static_cast<unsigned short>(reinterpret_cast<intptr_t>(nameToGID->lookup(m_enc[code])));
        }
        delete nameToGID;
    }
    return map;
}
