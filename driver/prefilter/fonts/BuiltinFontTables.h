// The standard 14 fonts: their metrics rows, the substitutes chosen by descriptor flags, the aliases
// under which documents name them, and their per-glyph width tables.
#pragma once

struct BuiltinFontWidth {
    const char* name;
    unsigned short width;
    BuiltinFontWidth* next;
};

// A chained hash over static width records; the bucket count equals the record count.
class BuiltinFontWidths {
public:
    BuiltinFontWidths(BuiltinFontWidth* widths, int count);
    ~BuiltinFontWidths();
    BuiltinFontWidths(const BuiltinFontWidths&) = delete;
    BuiltinFontWidths& operator=(const BuiltinFontWidths&) = delete;

    bool getWidth(const char* name, unsigned short* width) const;

private:
    int hash(const char* name) const;

    BuiltinFontWidth** m_table;
    int m_size;
};

struct BuiltinFont {
    const char* name;
    const char* const* defaultBaseEnc;
    short ascent;
    short descent;
    short bbox[4];
    BuiltinFontWidths* widths;
};

struct StdFontMapEntry {
    const char* altName;
    const char* properName;
};

constexpr int nBuiltinFonts = 14;
constexpr int nBuiltinFontSubsts = 12;
constexpr int nStdFontMapEntries = 48;

extern BuiltinFont builtinFonts[nBuiltinFonts];
extern BuiltinFont* builtinFontSubst[nBuiltinFontSubsts];
extern const StdFontMapEntry stdFontMap[nStdFontMapEntries];

// Builds (again) the 14 width tables and stores each in its row.
void initBuiltinFontTables();
// Frees the width tables; rows are left without widths.
void freeBuiltinFontTables();
