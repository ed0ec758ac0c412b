// Reader of the printer's status reply (at most 256 bytes): the binary form beginning "@BDC ST2\r\n" with
// its length and identifier-length-value fields, or the ASCII form of "PREFIX:value;" fields after a
// 9-byte header. Finds fields, reads the ink information and tells the loaded ink set.
//
// Nothing past the held bytes (nor past 256) is ever read: fields that run beyond are not found.
#pragma once

#include <driver/utility/CBuffer.h>

#include <cstdint>

class CASCIIStatusResult;
class CBinaryStatusResult;
class CInkInfomation;

class CPrinterStatus : public CBuffer {
public:
    static constexpr std::uint32_t kReplySize = 256;

    bool IsBinaryStatus() const;
    // -50 for a reply that is not binary.
    DriverStatus GetReplySize(unsigned short* size) const;
    bool SearchBinaryStatus(std::uint8_t identifier, CBinaryStatusResult* result) const;
    // -50 for an identifier without an ASCII prefix.
    static DriverStatus ConvertBinaryStatusIDToASCIIStatusID(std::uint8_t identifier, CBuffer* prefix);
    bool SearchASCIIStatus(CBuffer& prefix, CASCIIStatusResult* result) const;
    bool SearchASCIIStatus(std::uint8_t identifier, CASCIIStatusResult* result) const;
    bool GetInkInfomation(CInkInfomation* ink) const;
    // -50 without ink information or for a type outside 1 to 9.
    DriverStatus GetInkSetNumber(long type, long* result) const;

    // The ink-set families: the number of the fixed list equal to the codes, else 0.
    static DriverStatus GetInkSetNumberASCII3TypeBlackInkChange(const unsigned char* codes, long count, long* result);
    static DriverStatus GetInkSetNumberASCII2TypeBlackInkChange(const unsigned char* codes, long count, long* result);
    static DriverStatus GetInkSetNumberBinary7Cor4CChange(const unsigned char* codes, long count, long* result);
    static DriverStatus GetInkSetNumberBinaryPKorMKChange(const unsigned char* codes, long count, long* result);
    static DriverStatus GetInkSetNumberBinaryPKorMKChange2(const unsigned char* codes, long count, long* result);
    static DriverStatus GetInkSetNumberBinaryMKorBlueChange(const unsigned char* codes, long count, long* result);
    static DriverStatus GetInkSetNumberBinaryLLKorViChange(const unsigned char* codes, long count, long* result);
    static DriverStatus GetInkSetNumberBinaryLLKorViChange2(const unsigned char* codes, long count, long* result);

private:
    std::uint32_t HeldSize() const;
};
