// The font object base: factory, font descriptor and program reading.
#include "fonts/GfxFont.h"

#include "fonts/CFont.h"
#include "fonts/CharCodeToUnicode.h"
#include "fonts/Gfx8BitFont.h"
#include "fonts/Gfx8BitFontCID.h"
#include "fonts/GfxCIDFont.h"
#include "pdf/Dict.h"
#include "pdf/GString.h"
#include "pdf/PDFStream.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"
#include "pdf/gmem.h"

#include <platform/graphics/PdfObject.h>

#include <cstdio>
#include <cstring>

// Turns a font dictionary into a font object and gives the font classes their shared descriptor
// and file reading. The factory picks the class from Subtype and hands over the name string, which
// the base then owns. An unfamiliar Subtype still yields an object, and a composite font that
// could not be built is returned with m_ok false, not as null. readFontDescriptor() works from the
// m_type already set, may refine it, and keeps the embedded program as a stream, whose bytes
// readEmbFontFile() fetches later.
GfxFont* GfxFont::makeFont(const char* tag, Dict* fontDict, PrintParameter* parameters)
{
    GString* name = nullptr;
    Object obj;
    fontDict->lookup("BaseFont", &obj);
    if (obj.isName())
        name = new GString(obj.getName());
    obj.free();

    GfxFont* font;
    fontDict->lookup("Subtype", &obj);
    if (obj.isName("Type1") || obj.isName("MMType1")) {
        font = new Gfx8BitFont(tag, name, fontTypeType1, fontDict, parameters);
    } else if (obj.isName("Type1C")) {
        font = new Gfx8BitFont(tag, name, fontTypeType1C, fontDict, parameters);
    } else if (obj.isName("Type3")) {
        font = new Gfx8BitFont(tag, name, fontTypeType3, fontDict, parameters);
    } else if (obj.isName("TrueType")) {
        // Only an Encoding dictionary can hold Differences; a plain encoding name leaves this
        // false. The flag matters because the two classes answer isCIDFont() differently.
        bool differences = false;
        Object enc;
        fontDict->lookup("Encoding", &enc);
        if (enc.isDict()) {
            Object diff;
            enc.dictLookup("Differences", &diff);
            differences = diff.isArray();
            diff.free();
        }
        enc.free();
        if (differences)
            font = new Gfx8BitFontCID(tag, name, fontTypeTrueType, fontDict, parameters);
        else
            font = new Gfx8BitFont(tag, name, fontTypeTrueType, fontDict, parameters);
    } else if (obj.isName("Type0")) {
        font = new GfxCIDFont(tag, name, fontDict, parameters);
    } else {
        font = new Gfx8BitFont(tag, name, fontTypeUnknown, fontDict, parameters);
    }
    obj.free();
    // Set after construction, so code running inside the font constructors cannot rely on the
    // identity yet.
    if (const platform::graphics::PdfObject* platformDict = fontDict->GetPlatformDictionary())
        font->m_objectIdentity = platformDict->identity();
    return font;
}

// m_name and m_origName start as the same string, owned by the font. m_ok stays false until a
// derived class reports success.
GfxFont::GfxFont(const char* tag, GString* name, GfxFontType type, PrintParameter* parameters)
    : m_tag(new GString(tag))
    , m_name(name)
    , m_origName(name)
    , m_type(type)
    , m_flags(fontSerif)
    , m_embFontName(nullptr)
    , m_extFontFile(nullptr)
    , m_fontMat{1, 0, 0, 1, 0, 0}
    , m_fontBBox{0, 0, 0, 0}
    , m_missingWidth(0)
    , m_ascent(0.95)
    , m_descent(-0.35)
    , m_ok(false)
    , m_parameters(parameters)
{
    m_embFontStream.initNull();
}

GfxFont::~GfxFont()
{
    delete m_tag;
    // Both pointers may still refer to one string, which must be deleted once only.
    if (m_origName != m_name)
        delete m_origName;
    delete m_name;
    delete m_embFontName;
    delete m_extFontFile;
    m_embFontStream.free();
}

bool GfxFont::matches(const char* tag) const { return !strcmp(m_tag->getCString(), tag); }

// Flags, missing width and the program stream are reset first. Ascent, descent and bounding box
// are not, so they keep their earlier values when the descriptor or an entry is absent.
void GfxFont::readFontDescriptor(Dict* fontDict)
{
    m_flags = fontSerif;
    m_missingWidth = 0;
    m_embFontStream.free();
    m_embFontStream.initNull();

    Object desc;
    fontDict->lookup("FontDescriptor", &desc);
    if (!desc.isDict()) {
        desc.free();
        return;
    }
    Object obj;
    desc.dictLookup("Flags", &obj);
    if (obj.isInt())
        m_flags = obj.getInt();
    obj.free();
    desc.dictLookup("FontName", &obj);
    if (obj.isName()) {
        delete m_embFontName;
        m_embFontName = new GString(obj.getName());
    }
    obj.free();

    // The program entries are tried in turn, and each later one only while no stream has been
    // taken. The copy keeps the stream after obj is freed.
    if (m_type == fontTypeType1) {
        desc.dictLookup("FontFile", &obj);
        if (obj.isStream())
            obj.copy(&m_embFontStream);
        obj.free();
    }
    if (m_embFontStream.isNull() && (m_type == fontTypeTrueType || m_type == fontTypeCIDType2)) {
        desc.dictLookup("FontFile2", &obj);
        if (obj.isStream())
            obj.copy(&m_embFontStream);
        obj.free();
    }
    // FontFile3 states its format in its own Subtype, and is taken only if that suits the font
    // type. For the compact formats m_type changes as well, so later code sees the format actually
    // embedded.
    if (m_embFontStream.isNull()) {
        desc.dictLookup("FontFile3", &obj);
        if (obj.isStream()) {
            Object sub;
            obj.streamGetDict()->lookup("Subtype", &sub);
            bool take = false;
            if (sub.isName("Type1")) {
                take = m_type == fontTypeType1;
            } else if (sub.isName("Type1C")) {
                take = m_type == fontTypeType1 || m_type == fontTypeType1C;
                if (take)
                    m_type = fontTypeType1C;
            } else if (sub.isName("TrueType")) {
                take = m_type == fontTypeTrueType;
            } else if (sub.isName("CIDFontType0C")) {
                take = m_type == fontTypeCIDType0;
                if (take)
                    m_type = fontTypeCIDType0C;
            }
            if (take)
                obj.copy(&m_embFontStream);
            sub.free();
        }
        obj.free();
    }

    desc.dictLookup("MissingWidth", &obj);
    if (obj.isNum())
        m_missingWidth = obj.getNum();
    obj.free();
    desc.dictLookup("Ascent", &obj);
    // Zero counts as not given and leaves the default in place; 800 becomes 0.8.
    if (obj.isNum() && obj.getNum() * 0.001 != 0)
        m_ascent = obj.getNum() * 0.001;
    obj.free();
    desc.dictLookup("Descent", &obj);
    if (obj.isNum() && obj.getNum() * 0.001 != 0) {
        m_descent = obj.getNum() * 0.001;
        // Descent is kept below the baseline whatever sign the file uses: 200 and -200 both become
        // -0.2.
        if (m_descent > 0)
            m_descent = -m_descent;
    }
    obj.free();
    desc.dictLookup("FontBBox", &obj);
    if (obj.isArray()) {
        // A short array leaves the remaining sides unchanged, and elements after the fourth are
        // ignored.
        for (int i = 0; i < 4 && i < obj.arrayGetLength(); ++i) {
            Object num;
            obj.arrayGet(i, &num);
            if (num.isNum())
                m_fontBBox[i] = 0.001 * num.getNum();
            num.free();
        }
    }
    obj.free();
    desc.free();
}

// The buffer returned is the caller's to gfree. With a null result *len is 0.
char* GfxFont::readEmbFontFile(int* len)
{
    *len = 0;
    if (!m_embFontStream.isStream())
        return nullptr;
    PDFStream* str = m_embFontStream.getStream();
    // A program that cannot be decoded is no program: its text then fails the pages it stands on.
    try {
        str->reset();
    } catch (const PrefilterError&) {
        return nullptr;
    }
    char* buf = nullptr;
    int size = 0, n = 0, c;
    try {
        while ((c = str->getChar()) != EOF) {
            if (n == size) {
                // Stopping here leaves n at or above the limit, so the check after the loop
                // refuses the program instead of passing on a truncated one.
                if (size >= maxFontFileSize)
                    break;
                size += 4096;
                buf = static_cast<char*>(grealloc(buf, size));
            }
            buf[n++] = char(c);
        }
        str->close();
    } catch (...) {
        // Unlike a failure in reset(), an error while reading goes on to the caller, so the buffer
        // has to be freed first.
        gfree(buf);
        throw;
    }
    if (n == 0 || n >= maxFontFileSize) {
        gfree(buf);
        return nullptr;
    }
    *len = n;
    return buf;
}

char* GfxFont::readExtFontFile(int* len)
{
    *len = 0;
    if (!m_extFontFile)
        return nullptr;
    FILE* f = fopen(m_extFontFile->getCString(), "rb");
    if (!f)
        return nullptr;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    // The size check also covers a failed ftell(), which returns -1, and makes the narrowing to
    // int below possible.
    if (size <= 0 || size > maxFontFileSize) {
        fclose(f);
        return nullptr;
    }
    char* buf = static_cast<char*>(gmalloc(int(size)));
    // A short read counts as failure, so a caller gets the complete file or null.
    if (fread(buf, 1, size_t(size), f) != size_t(size)) {
        gfree(buf);
        fclose(f);
        return nullptr;
    }
    fclose(f);
    *len = int(size);
    return buf;
}

// Null means there is no ToUnicode stream, even when ctu was passed in; ctu is then untouched.
// Otherwise the stream is merged into ctu and the same pointer returned, or a new map is parsed if
// ctu is null.
CharCodeToUnicode* GfxFont::readToUnicodeCMap(Dict* fontDict, int nBits, CharCodeToUnicode* ctu)
{
    Object obj;
    fontDict->lookup("ToUnicode", &obj);
    if (!obj.isStream()) {
        obj.free();
        return nullptr;
    }
    GString buf;
    try {
        PDFStream* str = obj.getStream();
        str->reset();
        int c;
        // Text over the limit is cut and what was read is still parsed, whereas an oversized font
        // program is refused.
        while ((c = str->getChar()) != EOF && buf.getLength() < maxFontFileSize)
            buf.append(char(c));
        str->close();
    } catch (...) {
        obj.free();
        throw;
    }
    obj.free();
    if (ctu) {
        ctu->mergeCMap(&buf, nBits, m_parameters);
        return ctu;
    }
    return CharCodeToUnicode::parseCMap(&buf, nBits, m_parameters);
}
