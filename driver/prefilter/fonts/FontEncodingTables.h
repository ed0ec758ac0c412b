// The predefined simple-font encodings (256 glyph names, null where a code has none), the list of
// glyph names with their Unicode values and the resident Unicode output ranges.
#pragma once

extern const char* const standardEncoding[256];
extern const char* const winAnsiEncoding[256];
extern const char* const macRomanEncoding[256];
extern const char* const symbolEncoding[256];
extern const char* const zapfDingbatsEncoding[256];

struct NameToUnicodeEntry {
    unsigned int u;
    const char* name;
};

extern const NameToUnicodeEntry nameToUnicodeTab[];
extern const int nameToUnicodeTabSize;

// The resident Unicode output ranges of the font configuration, sorted by Unicode value.
struct UnicodeMapRange;
extern const UnicodeMapRange latin1UnicodeMapRanges[];
extern const int latin1UnicodeMapRangesLen;
extern const UnicodeMapRange ascii7UnicodeMapRanges[];
extern const int ascii7UnicodeMapRangesLen;
extern const UnicodeMapRange symbolUnicodeMapRanges[];
extern const int symbolUnicodeMapRangesLen;
extern const UnicodeMapRange zapfDingbatsUnicodeMapRanges[];
extern const int zapfDingbatsUnicodeMapRangesLen;
