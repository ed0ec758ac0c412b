// The compact font format's standard strings and predefined charsets (glyph i + 1 of a charset is the
// SID at index i + 1; index 0 is .notdef).
#pragma once

constexpr int cffNumStandardStrings = 391;
constexpr int cffISOAdobeCharsetSize = 229;
constexpr int cffExpertCharsetSize = 166;
constexpr int cffExpertSubsetCharsetSize = 87;

extern const char* const cffStandardStrings[cffNumStandardStrings];
extern const unsigned short cffISOAdobeCharset[cffISOAdobeCharsetSize];
extern const unsigned short cffExpertCharset[cffExpertCharsetSize];
extern const unsigned short cffExpertSubsetCharset[cffExpertSubsetCharsetSize];
