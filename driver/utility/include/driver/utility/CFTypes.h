// Small value types and constants shared by the wrappers: ranges, print-manager rectangles, number
// types, string encodings, compare options, property-list formats and dictionary keys.
#pragma once

#include <cstdint>
#include <string>

// Defines plain values under Core Foundation style names, with the numeric codes written out so
// that they can be passed as integers. The range and the rectangle start at zero and check
// nothing. The key class turns several kinds of text into one stored string plus a validity flag,
// so code that takes a key should ask IsValid before it relies on Text.
class CCFObject;

struct CFRange {
    std::int32_t location = 0;
    std::int32_t length = 0;
};
// The second argument is a length, not an end: items 3 to 6 are CFRangeMake(3, 4). Negative values
// pass through unchecked.
inline CFRange CFRangeMake(std::int32_t location, std::int32_t length) { return {location, length}; }

// A print-manager rectangle: top, left, bottom, right.
struct PMRect {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

enum CFNumberType : std::int32_t {
    // Codes 1 to 6 fix a width, while 7 to 13 follow a C type, so kCFNumberLongType can mean 4 or
    // 8 bytes depending on the platform.
    kCFNumberSInt8Type = 1, kCFNumberSInt16Type = 2, kCFNumberSInt32Type = 3, kCFNumberSInt64Type = 4,
    kCFNumberFloat32Type = 5, kCFNumberFloat64Type = 6, kCFNumberCharType = 7, kCFNumberShortType = 8,
    kCFNumberIntType = 9, kCFNumberLongType = 10, kCFNumberLongLongType = 11, kCFNumberFloatType = 12,
    kCFNumberDoubleType = 13, kCFNumberCFIndexType = 14,
};

using CFStringEncoding = std::uint32_t;
constexpr CFStringEncoding kCFStringEncodingMacRoman = 0;
constexpr CFStringEncoding kCFStringEncodingMacJapanese = 1;
constexpr CFStringEncoding kCFStringEncodingWindowsLatin1 = 0x0500;
constexpr CFStringEncoding kCFStringEncodingISOLatin1 = 0x0201;
constexpr CFStringEncoding kCFStringEncodingASCII = 0x0600;
constexpr CFStringEncoding kCFStringEncodingShiftJIS = 0x0A01;
constexpr CFStringEncoding kCFStringEncodingEUC_JP = 0x0920;
// The Unicode forms share the low half 0x0100 and differ in the high bits, so comparing only 16
// bits would confuse UTF-8 with UTF-16.
constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;
constexpr CFStringEncoding kCFStringEncodingUTF16 = 0x0100;
constexpr CFStringEncoding kCFStringEncodingUTF16BE = 0x10000100;
constexpr CFStringEncoding kCFStringEncodingUTF16LE = 0x14000100;
constexpr CFStringEncoding kCFStringEncodingUTF32 = 0x0c000100;
constexpr CFStringEncoding kCFStringEncodingUTF32BE = 0x18000100;
constexpr CFStringEncoding kCFStringEncodingUTF32LE = 0x1c000100;
// The system's own encoding for conversions that name none.
constexpr CFStringEncoding kCFStringEncodingSystem = kCFStringEncodingMacRoman;

using CFStringCompareFlags = std::uint32_t;
constexpr CFStringCompareFlags kCFCompareCaseInsensitive = 1;
constexpr CFStringCompareFlags kCFCompareBackwards = 4;
constexpr CFStringCompareFlags kCFCompareAnchored = 8;
constexpr CFStringCompareFlags kCFCompareNonliteral = 16;
constexpr CFStringCompareFlags kCFCompareNumerically = 64;

enum CFPropertyListFormat : std::int32_t {
    kCFPropertyListOpenStepFormat = 1,
    kCFPropertyListXMLFormat_v1_0 = 100,
    kCFPropertyListBinaryFormat_v1_0 = 200,
};
enum CFPropertyListMutabilityOptions : std::uint32_t {
    kCFPropertyListImmutable = 0,
    kCFPropertyListMutableContainers = 1,
    kCFPropertyListMutableContainersAndLeaves = 2,
};

enum CFURLPathStyle : std::int32_t { kCFURLPOSIXPathStyle = 0, kCFURLHFSPathStyle = 1 };

// A dictionary key: UTF-8 text, a platform string reference or a string wrapper.
class CFKey {
public:
    // A null pointer gives an invalid key with empty text, since a std::string must not be built
    // from null. A pointer to empty text gives a valid key, so Text alone cannot tell the two
    // apart.
    CFKey(const char* text) : m_valid(text != nullptr), m_text(text ? text : "") {}
    CFKey(const std::string& text) : m_valid(true), m_text(text) {}
    CFKey(void const* stringRef);
    CFKey(const CCFObject& stringWrapper);
    bool IsValid() const { return m_valid; }
    const std::string& Text() const { return m_text; }

private:
    bool m_valid;
    std::string m_text;
};
