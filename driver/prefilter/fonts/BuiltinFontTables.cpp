// The standard 14 fonts' rows, substitutes, aliases and width tables.
#include "fonts/BuiltinFontTables.h"

#include "fonts/FontEncodingTables.h"
#include "fonts/NameToCharCode.h"
#include "pdf/gmem.h"

#include <cstring>

// Holds the metrics of the standard 14 fonts and turns static per-glyph width records into hash
// tables. initBuiltinFontTables has to run before a row's widths are used: it wraps each record
// array in a BuiltinFontWidths, whose constructor threads the records into bucket chains through
// their own next fields. getWidth then hashes a glyph name and walks one chain. The rows and
// records are shared global state, and freeBuiltinFontTables takes the widths away again.
#define WIDTHS(ident)                                                                                     \
    extern BuiltinFontWidth ident##WidthsTab[];                                                           \
    extern const int ident##WidthsCount;
// WIDTHS(courier) declares courierWidthsTab and courierWidthsCount. The records are not const
// because building a table writes their next links.
WIDTHS(courier)
WIDTHS(courierBold)
WIDTHS(courierBoldOblique)
WIDTHS(courierOblique)
WIDTHS(helvetica)
WIDTHS(helveticaBold)
WIDTHS(helveticaBoldOblique)
WIDTHS(helveticaOblique)
WIDTHS(symbol)
WIDTHS(timesBold)
WIDTHS(timesBoldItalic)
WIDTHS(timesItalic)
WIDTHS(timesRoman)
WIDTHS(zapfDingbats)
#undef WIDTHS

BuiltinFontWidths::BuiltinFontWidths(BuiltinFontWidth* widths, int count)
    : m_size(count > 0 ? count : 1)
{
    m_table = static_cast<BuiltinFontWidth**>(gmallocn(m_size, sizeof(BuiltinFontWidth*)));
    // Chains end at a null pointer, so every bucket has to be cleared before the first record is
    // linked in.
    for (int i = 0; i < m_size; ++i)
        m_table[i] = nullptr;
    // Each record goes in at the head of its chain, so of two records with the same name the later
    // one is found. A record has a single next field and can therefore belong to only one live
    // table at a time.
    for (int i = 0; i < count; ++i) {
        int h = hash(widths[i].name);
        widths[i].next = m_table[h];
        m_table[h] = &widths[i];
    }
}

// Frees the bucket array only; the records are static and stay usable for another build.
BuiltinFontWidths::~BuiltinFontWidths() { gfree(m_table); }

int BuiltinFontWidths::hash(const char* name) const
{
    // The constructor's minimum of one bucket keeps this from dividing by zero when there are no
    // records.
    return int(NameToCharCode::hashName(name) % unsigned(m_size));
}

bool BuiltinFontWidths::getWidth(const char* name, unsigned short* width) const
{
    // Different names can share a bucket, so the full name is compared. When nothing matches,
    // *width is left as it was.
    for (BuiltinFontWidth* p = m_table[hash(name)]; p; p = p->next) {
        if (!strcmp(p->name, name)) {
            *width = p->width;
            return true;
        }
    }
    return false;
}

// Columns are name, base encoding, ascent, descent, bounding box (left, bottom, right, top) and
// widths, in thousandths of the font size. Row order matters: builtinFontSubst and the sources in
// initBuiltinFontTables refer to rows by position.
BuiltinFont builtinFonts[nBuiltinFonts] = {
    {"Courier", standardEncoding, 624, -207, {-40, -290, 640, 795}, nullptr},
    {"Courier-Bold", standardEncoding, 674, -257, {-100, -350, 700, 855}, nullptr},
    {"Courier-BoldOblique", standardEncoding, 674, -257, {-145, -350, 817, 855}, nullptr},
    {"Courier-Oblique", standardEncoding, 624, -207, {-85, -290, 759, 795}, nullptr},
    {"Helvetica", standardEncoding, 729, -219, {-174, -220, 1001, 944}, nullptr},
    {"Helvetica-Bold", standardEncoding, 729, -219, {-173, -221, 1003, 936}, nullptr},
    {"Helvetica-BoldOblique", standardEncoding, 729, -219, {-177, -221, 1107, 936}, nullptr},
    {"Helvetica-Oblique", standardEncoding, 729, -219, {-178, -220, 1108, 944}, nullptr},
    {"Symbol", symbolEncoding, 1010, -293, {-180, -293, 1090, 1010}, nullptr},
    {"Times-Bold", standardEncoding, 670, -210, {-172, -256, 1008, 965}, nullptr},
    {"Times-BoldItalic", standardEncoding, 682, -203, {-168, -232, 1014, 894}, nullptr},
    {"Times-Italic", standardEncoding, 684, -206, {-176, -252, 990, 930}, nullptr},
    {"Times-Roman", standardEncoding, 682, -217, {-170, -223, 1024, 896}, nullptr},
    {"ZapfDingbats", zapfDingbatsEncoding, 820, -143, {-1, -143, 981, 820}, nullptr},
};

// Three families of four: Courier, Helvetica, Times, each as regular, italic, bold, bold italic.
// The index is family * 4 + 2 for bold + 1 for italic, so bold italic Helvetica is 4 + 2 + 1 = 7,
// which points to row 6, Helvetica-BoldOblique. Symbol and ZapfDingbats are not substitutes.
BuiltinFont* builtinFontSubst[nBuiltinFontSubsts] = {
    &builtinFonts[0], &builtinFonts[3], &builtinFonts[1], &builtinFonts[2],
    &builtinFonts[4], &builtinFonts[7], &builtinFonts[5], &builtinFonts[6],
    &builtinFonts[12], &builtinFonts[11], &builtinFonts[9], &builtinFonts[10],
};

// Sorted by alias in byte order, where a comma comes before a hyphen and both before letters; a
// new entry should keep that order and raise nStdFontMapEntries. Each right-hand name is spelled
// exactly as in builtinFonts.
const StdFontMapEntry stdFontMap[nStdFontMapEntries] = {
    {"Arial", "Helvetica"},
    {"Arial,Bold", "Helvetica-Bold"},
    {"Arial,BoldItalic", "Helvetica-BoldOblique"},
    {"Arial,Italic", "Helvetica-Oblique"},
    {"Arial-Bold", "Helvetica-Bold"},
    {"Arial-BoldItalic", "Helvetica-BoldOblique"},
    {"Arial-BoldItalicMT", "Helvetica-BoldOblique"},
    {"Arial-BoldMT", "Helvetica-Bold"},
    {"Arial-Italic", "Helvetica-Oblique"},
    {"Arial-ItalicMT", "Helvetica-Oblique"},
    {"ArialMT", "Helvetica"},
    {"Courier,Bold", "Courier-Bold"},
    {"Courier,BoldItalic", "Courier-BoldOblique"},
    {"Courier,Italic", "Courier-Oblique"},
    {"CourierNew", "Courier"},
    {"CourierNew,Bold", "Courier-Bold"},
    {"CourierNew,BoldItalic", "Courier-BoldOblique"},
    {"CourierNew,Italic", "Courier-Oblique"},
    {"CourierNew-Bold", "Courier-Bold"},
    {"CourierNew-BoldItalic", "Courier-BoldOblique"},
    {"CourierNew-Italic", "Courier-Oblique"},
    {"CourierNewPS-BoldItalicMT", "Courier-BoldOblique"},
    {"CourierNewPS-BoldMT", "Courier-Bold"},
    {"CourierNewPS-ItalicMT", "Courier-Oblique"},
    {"CourierNewPSMT", "Courier"},
    {"Helvetica,Bold", "Helvetica-Bold"},
    {"Helvetica,BoldItalic", "Helvetica-BoldOblique"},
    {"Helvetica,Italic", "Helvetica-Oblique"},
    {"Helvetica-BoldItalic", "Helvetica-BoldOblique"},
    {"Helvetica-Italic", "Helvetica-Oblique"},
    {"Symbol,Bold", "Symbol"},
    {"Symbol,BoldItalic", "Symbol"},
    {"Symbol,Italic", "Symbol"},
    {"TimesNewRoman", "Times-Roman"},
    {"TimesNewRoman,Bold", "Times-Bold"},
    {"TimesNewRoman,BoldItalic", "Times-BoldItalic"},
    {"TimesNewRoman,Italic", "Times-Italic"},
    {"TimesNewRoman-Bold", "Times-Bold"},
    {"TimesNewRoman-BoldItalic", "Times-BoldItalic"},
    {"TimesNewRoman-Italic", "Times-Italic"},
    {"TimesNewRomanPS", "Times-Roman"},
    {"TimesNewRomanPS-Bold", "Times-Bold"},
    {"TimesNewRomanPS-BoldItalic", "Times-BoldItalic"},
    {"TimesNewRomanPS-BoldItalicMT", "Times-BoldItalic"},
    {"TimesNewRomanPS-BoldMT", "Times-Bold"},
    {"TimesNewRomanPS-Italic", "Times-Italic"},
    {"TimesNewRomanPS-ItalicMT", "Times-Italic"},
    {"TimesNewRomanPSMT", "Times-Roman"},
};

void initBuiltinFontTables()
{
    struct Source {
        BuiltinFontWidth* tab;
        const int* count;
    };
    // Entry i belongs to builtinFonts[i], so both lists must keep the same order. The counts are
    // held by address and read only when a table is built.
    static const Source sources[nBuiltinFonts] = {
        {courierWidthsTab, &courierWidthsCount},
        {courierBoldWidthsTab, &courierBoldWidthsCount},
        {courierBoldObliqueWidthsTab, &courierBoldObliqueWidthsCount},
        {courierObliqueWidthsTab, &courierObliqueWidthsCount},
        {helveticaWidthsTab, &helveticaWidthsCount},
        {helveticaBoldWidthsTab, &helveticaBoldWidthsCount},
        {helveticaBoldObliqueWidthsTab, &helveticaBoldObliqueWidthsCount},
        {helveticaObliqueWidthsTab, &helveticaObliqueWidthsCount},
        {symbolWidthsTab, &symbolWidthsCount},
        {timesBoldWidthsTab, &timesBoldWidthsCount},
        {timesBoldItalicWidthsTab, &timesBoldItalicWidthsCount},
        {timesItalicWidthsTab, &timesItalicWidthsCount},
        {timesRomanWidthsTab, &timesRomanWidthsCount},
        {zapfDingbatsWidthsTab, &zapfDingbatsWidthsCount},
    };
    for (int i = 0; i < nBuiltinFonts; ++i) {
        // On the first call widths is null and the delete does nothing. On later calls the old
        // table goes first, and the new one relinks the same records.
        delete builtinFonts[i].widths;
        builtinFonts[i].widths = new BuiltinFontWidths(sources[i].tab, *sources[i].count);
    }
}

void freeBuiltinFontTables()
{
    for (int i = 0; i < nBuiltinFonts; ++i) {
        delete builtinFonts[i].widths;
        // Null lets this be called twice, or initBuiltinFontTables be called afterwards, without a
        // double delete.
        builtinFonts[i].widths = nullptr;
    }
}
