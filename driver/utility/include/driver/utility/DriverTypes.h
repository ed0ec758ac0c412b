// Small value types and constants shared by the wrappers: ranges, print-manager rectangles, number
// types, string encodings, compare options, property-list formats and dictionary keys.
#pragma once

#include <cstdint>
#include <string>

// Gives the driver's own names to the plain values that its file, PPD, cache and path interfaces
// pass around. Codes are explicit integers, and the structs are unchecked data with zero defaults.
// The converting constructors of DictionaryKey let one parameter accept a literal, a std::string,
// a platform reference or a wrapper, as in CFILE::Open and UFileManager::GetSubFile.
class CCFObject;

struct TextRange {
    std::int32_t location = 0;
    std::int32_t length = 0;
};
inline TextRange MakeTextRange(std::int32_t location, std::int32_t length) { return {location, length}; }

// A print-manager rectangle: top, left, bottom, right.
struct PMRect {
    // Brace initialisation follows this order, vertical before horizontal, whereas
    // CPMRect::SetRect takes left first. Height is bottom minus top, so top 20 and bottom 100 give
    // 80.
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

enum ENumberType : std::int32_t {
    kNumberSInt8 = 1, kNumberSInt16 = 2, kNumberSInt32 = 3, kNumberSInt64 = 4,
    kNumberFloat32 = 5, kNumberFloat64 = 6, kNumberChar = 7, kNumberShort = 8,
    kNumberInt = 9, kNumberLong = 10, kNumberLongLong = 11, kNumberFloat = 12,
    kNumberDouble = 13, kNumberIndex = 14,
};

using TextEncoding = std::uint32_t;
// Zero is a real encoding, so it cannot mark a missing one.
constexpr TextEncoding kTextEncodingMacRoman = 0;
constexpr TextEncoding kTextEncodingMacJapanese = 1;
constexpr TextEncoding kTextEncodingWindowsLatin1 = 0x0500;
constexpr TextEncoding kTextEncodingISOLatin1 = 0x0201;
constexpr TextEncoding kTextEncodingASCII = 0x0600;
constexpr TextEncoding kTextEncodingShiftJIS = 0x0A01;
constexpr TextEncoding kTextEncodingEUC_JP = 0x0920;
constexpr TextEncoding kTextEncodingUTF8 = 0x08000100;
constexpr TextEncoding kTextEncodingUTF16 = 0x0100;
constexpr TextEncoding kTextEncodingUTF16BE = 0x10000100;
constexpr TextEncoding kTextEncodingUTF16LE = 0x14000100;
constexpr TextEncoding kTextEncodingUTF32 = 0x0c000100;
constexpr TextEncoding kTextEncodingUTF32BE = 0x18000100;
constexpr TextEncoding kTextEncodingUTF32LE = 0x1c000100;
// The system's own encoding for conversions that name none.
constexpr TextEncoding kTextEncodingSystem = kTextEncodingMacRoman;

using CompareOptions = std::uint32_t;
// Bit flags to be joined with OR: case-insensitive with numeric comparison is 1 | 64 = 65.
constexpr CompareOptions kCompareCaseInsensitive = 1;
constexpr CompareOptions kCompareBackwards = 4;
constexpr CompareOptions kCompareAnchored = 8;
constexpr CompareOptions kCompareNonliteral = 16;
constexpr CompareOptions kCompareNumerically = 64;

enum EPropertyListFormat : std::int32_t {
    kPropertyListOpenStep = 1,
    kPropertyListXML = 100,
    kPropertyListBinary = 200,
};
enum EPropertyListMutability : std::uint32_t {
    kPropertyListImmutable = 0,
    kPropertyListMutableContainers = 1,
    // A level of its own rather than a bit to add: 2 already covers the containers.
    kPropertyListMutableContainersAndLeaves = 2,
};

enum EPathStyle : std::int32_t { kPathStylePOSIX = 0, kPathStyleHFS = 1 };

// A dictionary key: UTF-8 text, a platform string reference or a string wrapper.
class DictionaryKey {
public:
    // Not explicit, so a literal converts by itself where a key is expected. Copying stops at the
    // first zero byte, while the std::string overload keeps embedded ones.
    DictionaryKey(const char* text) : m_valid(text != nullptr), m_text(text ? text : "") {}
    DictionaryKey(const std::string& text) : m_valid(true), m_text(text) {}
    DictionaryKey(void const* stringRef);
    DictionaryKey(const CCFObject& stringWrapper);
    bool IsValid() const { return m_valid; }
    const std::string& Text() const { return m_text; }

private:
    bool m_valid;
    std::string m_text;
};
