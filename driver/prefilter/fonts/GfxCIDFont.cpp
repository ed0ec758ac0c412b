// Composite fonts.
#include "fonts/GfxCIDFont.h"

#include "fonts/CFont.h"
#include "fonts/CMap.h"
#include "fonts/CharCodeToUnicode.h"
#include "pdf/Dict.h"
#include "pdf/GString.h"
#include "pdf/PDFStream.h"
#include "pdf/gmem.h"

#include <algorithm>
#include <cstring>

namespace {

// Builds a composite font from its dictionary, then cuts strings into characters with a glyph
// code, Unicode values and an advance. The constructor runs build(), whose steps depend on each
// other: the descendant's Subtype sets m_type, the descriptor reading uses and may refine m_type,
// and the character collection is needed to get the CMap. The width and vertical metric records
// are collected and then sorted. Afterwards getNextChar() asks the CMap for a CID and uses that
// one CID for the glyph map, the Unicode map and a binary search of the sorted records.
const char* const residentJapaneseFonts[] = {"Ryumin-Light-83pv-RKSJ-H", "GothicBBB-Medium-83pv-RKSJ-H"};

// Exception lists never hold more records than this; further entries are dropped.
constexpr int maxExceptions = 1 << 20;
// CID-to-glyph maps are cut at the CID range.
constexpr int maxCIDToGID = 65536;

// Capacity is rounded up to a multiple of 16, so needing 1 gives 16 and needing 17 gives 32. The
// caller keeps the capacity between calls, starting from 0 with a null array.
template <typename T> void growTo(T** array, int* capacity, int needed)
{
    if (needed <= *capacity)
        return;
    *capacity = (needed + 15) & ~15;
    *array = static_cast<T*>(greallocn(*array, *capacity, sizeof(T)));
}

} // namespace

bool GfxCIDFont::isResidentJapaneseName(const char* name)
{
    // Seven characters are skipped, the length of a subset prefix such as "ABCDEF+". The length
    // test keeps name + 7 inside the string; what the skipped characters are is not checked.
    if (strlen(name) <= 7)
        return false;
    for (const char* resident : residentJapaneseFonts) {
        if (!strcmp(name + 7, resident))
            return true;
    }
    return false;
}

// The metric defaults are in text space units: a width of 1000 is 1.0, and the vertical defaults
// of 880 and -1000 are 0.88 and -1.0. They hold wherever the dictionary gives no usable value.
GfxCIDFont::GfxCIDFont(const char* tag, GString* name, Dict* fontDict, PrintParameter* parameters)
    : GfxFont(tag, name, fontTypeCIDType0, parameters)
    , m_cMap(nullptr)
    , m_ctu(nullptr)
    , m_defWidth(1.0)
    , m_defHeight(-1.0)
    , m_defVY(0.88)
    , m_exceps(nullptr)
    , m_nExceps(0)
    , m_excepsV(nullptr)
    , m_nExcepsV(0)
    , m_cidToGID(nullptr)
    , m_cidToGIDLen(0)
{
    try {
        m_ok = build(fontDict);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the members filled so far must be
        // released here. When build() merely returns false the object lives on and its destructor
        // does this.
        release();
        throw;
    }
}

bool GfxCIDFont::build(Dict* fontDict)
{
    CFont* fonts = CFont::of(m_parameters);
    // Objects are released on every way out, also when the object model raises.
    struct Locals {
        Object descendants, desc, obj1, obj2;
        GString* collection = nullptr;
        ~Locals()
        {
            descendants.free();
            desc.free();
            obj1.free();
            obj2.free();
            delete collection;
        }
    } locals;
    Object& descendants = locals.descendants;
    Object& desc = locals.desc;
    Object& obj1 = locals.obj1;

    fontDict->lookup("DescendantFonts", &descendants);
    if (!descendants.isArray() || descendants.arrayGetLength() < 1) {
        descendants.free();
        return false;
    }
    descendants.arrayGet(0, &desc);
    descendants.free();
    if (!desc.isDict()) {
        desc.free();
        return false;
    }
    Dict* descDict = desc.getDict();

    descDict->lookup("Subtype", &obj1);
    bool handled = true;
    if (obj1.isName("CIDFontType0")) {
        m_type = fontTypeCIDType0;
    } else if (obj1.isName("CIDFontType2")) {
        // The resident Japanese type matches none of the program cases in readFontDescriptor(), so
        // such a font keeps no embedded program even if its descriptor has one.
        m_type = m_name && isResidentJapaneseName(m_name->getCString()) ? fontTypeResidentJapanese : fontTypeCIDType2;
    } else {
        handled = false;
    }
    obj1.free();
    if (!handled) {
        desc.free();
        return false;
    }

    // Must come after m_type is set, since the type decides which font program is accepted. It may
    // turn fontTypeCIDType0 into fontTypeCIDType0C.
    readFontDescriptor(descDict);

    // Character collection.
    GString*& collection = locals.collection;
    descDict->lookup("CIDSystemInfo", &obj1);
    if (obj1.isDict()) {
        Object registry, ordering;
        obj1.dictLookup("Registry", &registry);
        obj1.dictLookup("Ordering", &ordering);
        if (registry.isString() && ordering.isString()) {
            // Registry "Adobe" and Ordering "Japan1" give "Adobe-Japan1", the form compared below.
            // Unless both are strings, collection stays null and the build fails.
            collection = registry.getString()->copy();
            collection->append('-');
            collection->append(ordering.getString());
        }
        registry.free();
        ordering.free();
    }
    obj1.free();
    if (!collection) {
        desc.free();
        return false;
    }

    m_ctu = readToUnicodeCMap(fontDict, 16, nullptr);
    // The font's own ToUnicode stream takes precedence. For the three collections named here no
    // substitute is fetched, so m_ctu stays null and getNextChar() reports zero Unicode values.
    if (!m_ctu && fonts) {
        const char* c = collection->getCString();
        if (strcmp(c, "Adobe-Identity") && strcmp(c, "Adobe-UCS") && strcmp(c, "Adobe-Japan1"))
            m_ctu = fonts->getCIDToUnicode(collection);
    }

    // A CMap given as a stream is not handled. Without a configuration only identity CMaps exist.
    fontDict->lookup("Encoding", &obj1);
    if (obj1.isName()) {
        GString cMapName(obj1.getName());
        m_cMap = fonts ? fonts->getCMap(collection, &cMapName) : CMap::parse(nullptr, collection, &cMapName, nullptr);
    }
    obj1.free();
    delete collection;
    // collection is a reference to the field in locals, so clearing it keeps the destructor of
    // Locals from deleting the string twice.
    collection = nullptr;
    if (!m_cMap) {
        desc.free();
        return false;
    }

    if (m_type == fontTypeCIDType2 || m_type == fontTypeResidentJapanese) {
        descDict->lookup("CIDToGIDMap", &obj1);
        if (obj1.isStream()) {
            int capacity = 64;
            m_cidToGID = static_cast<unsigned short*>(gmallocn(capacity, sizeof(unsigned short)));
            PDFStream* str = obj1.getStream();
            str->reset();
            int c1, c2;
            // Entries are two bytes, high byte first: 0x01 0x2C is glyph 300. An odd last byte is
            // dropped. The length is tested first, so nothing is read past the last permitted
            // entry.
            while (m_cidToGIDLen < maxCIDToGID && (c1 = str->getChar()) != EOF && (c2 = str->getChar()) != EOF) {
                if (m_cidToGIDLen == capacity) {
                    capacity *= 2;
                    m_cidToGID = static_cast<unsigned short*>(greallocn(m_cidToGID, capacity, sizeof(unsigned short)));
                }
                m_cidToGID[m_cidToGIDLen++] = static_cast<unsigned short>((c1 << 8) | c2);
            }
            str->close();
        }
        obj1.free();
    }

    readWidths(descDict);
    readVerticalMetrics(descDict);
    desc.free();
    return true;
}

// Pointers and counts are cleared together, so a second call does nothing. The CMap and Unicode
// map are reference counted and only lose this font's reference, while the arrays belong to the
// font.
void GfxCIDFont::release()
{
    if (m_cMap)
        m_cMap->decRefCnt();
    if (m_ctu)
        m_ctu->decRefCnt();
    m_cMap = nullptr;
    m_ctu = nullptr;
    gfree(m_exceps);
    gfree(m_excepsV);
    gfree(m_cidToGID);
    m_exceps = nullptr;
    m_excepsV = nullptr;
    m_cidToGID = nullptr;
    m_nExceps = m_nExcepsV = m_cidToGIDLen = 0;
}

namespace {

// The n numbers of the array from `start` on; false when any is not a number.
bool readNumbers(const Object& array, int start, int n, double* v)
{
    bool ok = true;
    for (int k = 0; k < n; ++k) {
        Object num;
        if (array.arrayGet(start + k, &num)->isNum())
            v[k] = num.getNum() * 0.001;
        else
            ok = false;
        num.free();
    }
    return ok;
}

// Walks a W (one number per exception) or W2 (three) array: "first last numbers..." ranges and
// "first [numbers...]" runs of single CIDs; malformed entries are skipped.
template <typename Add> void walkExceptions(const Object& array, int nums, Add add)
{
    int len = array.arrayGetLength();
    int i = 0;
    while (i + 1 < len) {
        Object a, b;
        array.arrayGet(i, &a);
        array.arrayGet(i + 1, &b);
        double v[3];
        if (a.isInt() && b.isInt()) {
            // The last number of a range stands at i + 1 + nums. If the array ends sooner, the
            // walk moves on by one element, so it still terminates.
            if (i + 1 + nums < len) {
                if (readNumbers(array, i + 2, nums, v))
                    add(unsigned(a.getInt()), unsigned(b.getInt()), v);
                i += 2 + nums;
            } else {
                i += 1;
            }
        } else if (a.isInt() && b.isArray()) {
            unsigned int cid = unsigned(a.getInt());
            // Only whole groups are taken: with nums 3, a run of seven numbers gives two records
            // and the seventh is ignored.
            for (int j = 0; j + nums - 1 < b.arrayGetLength(); j += nums) {
                if (readNumbers(b, j, nums, v)) {
                    add(cid, cid, v);
                    ++cid;
                }
            }
            i += 2;
        } else {
            i += 1;
        }
        a.free();
        b.free();
    }
}

} // namespace

void GfxCIDFont::readWidths(Dict* desc)
{
    Object obj;
    if (desc->lookup("DW", &obj)->isInt())
        m_defWidth = obj.getInt() * 0.001;
    obj.free();

    int capacity = 0;
    if (desc->lookup("W", &obj)->isArray()) {
        walkExceptions(obj, 1, [&](unsigned int first, unsigned int last, const double* v) {
            if (m_nExceps >= maxExceptions)
                return;
            growTo(&m_exceps, &capacity, m_nExceps + 1);
            m_exceps[m_nExceps++] = {first, last, v[0]};
        });
    }
    obj.free();
    // findException() needs the records in ascending order of first. The stable sort keeps equal
    // first CIDs in array order, so the one given last is found.
    std::stable_sort(m_exceps, m_exceps + m_nExceps,
        [](const GfxFontCIDWidthExcep& a, const GfxFontCIDWidthExcep& b) { return a.first < b.first; });
}

void GfxCIDFont::readVerticalMetrics(Dict* desc)
{
    Object obj;
    if (desc->lookup("DW2", &obj)->isArray() && obj.arrayGetLength() == 2) {
        double v;
        // The two defaults are read separately, so a bad element leaves the other one usable. The
        // order is vertical origin, then advance.
        if (readNumbers(obj, 0, 1, &v))
            m_defVY = v;
        if (readNumbers(obj, 1, 1, &v))
            m_defHeight = v;
    }
    obj.free();

    int capacity = 0;
    if (desc->lookup("W2", &obj)->isArray()) {
        walkExceptions(obj, 3, [&](unsigned int first, unsigned int last, const double* v) {
            if (m_nExcepsV >= maxExceptions)
                return;
            growTo(&m_excepsV, &capacity, m_nExcepsV + 1);
            m_excepsV[m_nExcepsV++] = {first, last, v[0], v[1], v[2]};
        });
    }
    obj.free();
    std::stable_sort(m_excepsV, m_excepsV + m_nExcepsV,
        [](const GfxFontCIDWidthExcepV& a, const GfxFontCIDWidthExcepV& b) { return a.first < b.first; });
}

GfxCIDFont::~GfxCIDFont() { release(); }

int GfxCIDFont::getWMode() const { return m_cMap ? m_cMap->getWMode() : 0; }

namespace {

// The last record whose first CID is at most cid, when its range holds the CID; null otherwise.
template <typename T> const T* findException(const T* exceps, int n, unsigned int cid)
{
    if (n == 0 || cid < exceps[0].first)
        return nullptr;
    // Throughout the loop exceps[a].first <= cid holds, and b is either n or a record that starts
    // after cid. The test above establishes this for a = 0.
    int a = 0, b = n;
    while (b - a > 1) {
        int m = (a + b) / 2;
        if (exceps[m].first <= cid)
            a = m;
        else
            b = m;
    }
    return cid <= exceps[a].last ? &exceps[a] : nullptr;
}

} // namespace

int GfxCIDFont::getNextChar(const char* s, int len, unsigned int* code, unsigned int* u, int uSize, int* uLen,
    double* dx, double* dy, double* ox, double* oy)
{
    *ox = *oy = 0;
    // Without a CMap, as after a failed build, one byte is consumed and yields code 0 with no
    // advance.
    if (!m_cMap) {
        *code = 0;
        *uLen = 0;
        *dx = *dy = 0;
        return 1;
    }
    int n;
    unsigned int cid = m_cMap->getCID(s, len, &n);
    // At least one byte is reported as consumed, so a caller stepping by the result always moves
    // forward.
    if (n < 1)
        n = 1;
    if (m_type == fontTypeCIDType0C || m_type == fontTypeCIDType2 || m_type == fontTypeResidentJapanese) {
        // Only CIDs inside the map are looked up; the others keep their CID as the glyph index.
        *code = m_cidToGID && cid < unsigned(m_cidToGIDLen) ? m_cidToGID[cid] : cid;
    } else {
        *code = cid;
    }
    *uLen = m_ctu ? m_ctu->mapToUnicode(cid, u, uSize) : 0;

    // Horizontal text moves by dx alone, vertical text by dy alone with an origin offset. With no
    // metrics read, a vertical character gets dy -1.0, ox 0.5 and oy 0.88.
    if (m_cMap->getWMode() == 0) {
        const GfxFontCIDWidthExcep* e = findException(m_exceps, m_nExceps, cid);
        *dx = e ? e->width : m_defWidth;
        *dy = 0;
    } else {
        const GfxFontCIDWidthExcepV* e = findException(m_excepsV, m_nExcepsV, cid);
        *dx = 0;
        if (e) {
            *dy = e->height;
            *ox = e->vx;
            *oy = e->vy;
        } else {
            *dy = m_defHeight;
            *ox = m_defWidth / 2;
            *oy = m_defVY;
        }
    }
    return n;
}
