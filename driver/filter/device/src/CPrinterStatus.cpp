// Reader of the printer's status replies.
#include <driver/filter/device/CPrinterStatus.h>

#include <driver/filter/device/CASCIIStatusResult.h>
#include <driver/filter/device/CBinaryStatusResult.h>
#include <driver/filter/device/CInkInfomation.h>

#include <driver/utility/CCFData.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {
constexpr char kBinaryHeader[] = "@BDC ST2\r\n";
constexpr std::uint32_t kBinaryHeaderSize = 10;
constexpr std::uint32_t kFieldListOffset = 12;
constexpr std::uint32_t kASCIIFieldsOffset = 9;
constexpr std::uint8_t kInkIdentifier = 15;

struct Prefix {
    std::uint8_t identifier;
    const char* text;
};
constexpr Prefix kPrefixes[] = {{1, "ST:"}, {2, "ER:"}, {4, "WR:"}, {11, "AI:"}, {15, "INK:"}, {18, "SB:"}};

using CodeList = std::vector<unsigned char>;

// The number (from 1) of the list equal to the codes, 0 when none is.
long MatchList(const unsigned char* codes, long count, std::initializer_list<CodeList> lists)
{
    long number = 1;
    for (const CodeList& list : lists) {
        if (codes && long(list.size()) == count && std::equal(list.begin(), list.end(), codes))
            return number;
        ++number;
    }
    return 0;
}
} // namespace

std::uint32_t CPrinterStatus::HeldSize() const
{
    return GetBuffer() ? std::min(GetSize(), kReplySize) : 0;
}

bool CPrinterStatus::IsBinaryStatus() const
{
    return HeldSize() >= kBinaryHeaderSize && std::memcmp(GetBuffer(), kBinaryHeader, kBinaryHeaderSize) == 0;
}

DriverStatus CPrinterStatus::GetReplySize(unsigned short* size) const
{
    if (!IsBinaryStatus() || HeldSize() < kFieldListOffset)
        return kDriverParamErr;
    if (size)
        *size = static_cast<unsigned short>(GetBuffer()[10] | GetBuffer()[11] << 8);
    return kDriverNoErr;
}

bool CPrinterStatus::SearchBinaryStatus(std::uint8_t identifier, CBinaryStatusResult* result) const
{
    unsigned short length = 0;
    if (GetReplySize(&length) != kDriverNoErr)
        return false;
    const std::uint32_t held = HeldSize();
    std::uint32_t running = 0;
    while (running < length && kFieldListOffset + running + 2 <= held) {
        unsigned char* field = GetBuffer() + kFieldListOffset + running;
        if (field[0] == identifier) {
            // A value running past the held bytes would be read beyond the reply.
            if (kFieldListOffset + running + 2 + field[1] > held)
                return false;
            if (result)
                result->SetPtr(field);
            return true;
        }
        running += field[1] + 2u;
    }
    return false;
}

DriverStatus CPrinterStatus::ConvertBinaryStatusIDToASCIIStatusID(std::uint8_t identifier, CBuffer* prefix)
{
    for (const Prefix& entry : kPrefixes)
        if (entry.identifier == identifier)
            return prefix ? prefix->Allocate(entry.text, std::uint32_t(std::strlen(entry.text))) : kDriverMemFullErr;
    return kDriverParamErr;
}

bool CPrinterStatus::SearchASCIIStatus(CBuffer& prefix, CASCIIStatusResult* result) const
{
    const std::uint32_t held = HeldSize();
    if (held <= kASCIIFieldsOffset || !prefix.GetBuffer())
        return false;
    unsigned char* at = GetBuffer() + kASCIIFieldsOffset;
    std::uint32_t remaining = held - kASCIIFieldsOffset;
    while (remaining > 0) {
        auto* end = static_cast<unsigned char*>(std::memchr(at, ';', remaining));
        if (!end)
            return false;
        const std::uint32_t fieldLength = std::uint32_t(end - at) + 1;
        if (fieldLength >= prefix.GetSize() && std::memcmp(at, prefix.GetBuffer(), prefix.GetSize()) == 0) {
            if (result)
                result->SetParameter(at + prefix.GetSize(), std::uint8_t(fieldLength - prefix.GetSize()), &prefix);
            return true;
        }
        at += fieldLength;
        remaining -= fieldLength;
    }
    return false;
}

bool CPrinterStatus::SearchASCIIStatus(std::uint8_t identifier, CASCIIStatusResult* result) const
{
    CBuffer prefix;
    return ConvertBinaryStatusIDToASCIIStatusID(identifier, &prefix) == kDriverNoErr && SearchASCIIStatus(prefix, result);
}

bool CPrinterStatus::GetInkInfomation(CInkInfomation* ink) const
{
    if (!ink)
        return false;
    if (IsBinaryStatus()) {
        CBinaryStatusResult field;
        return SearchBinaryStatus(kInkIdentifier, &field)
            && ink->OnInitialize(field.GetParameter(), unsigned(field.GetParameterSize()), false) == kDriverNoErr;
    }
    CASCIIStatusResult field;
    return SearchASCIIStatus(kInkIdentifier, &field)
        && ink->OnInitialize(reinterpret_cast<unsigned char*>(field.GetParameter()), unsigned(field.GetParameterSize()), true) == kDriverNoErr;
}

DriverStatus CPrinterStatus::GetInkSetNumber(long type, long* result) const
{
    CInkInfomation ink;
    if (!result || !GetInkInfomation(&ink))
        return kDriverParamErr;
    CCFData column;
    DriverStatus status = ink.GetM1Parameter(&column);
    if (status != kDriverNoErr)
        return status;
    const unsigned char* codes = column.GetBytePtr();
    const long count = column.GetLength();
    switch (type) {
    case 1:
    case 2:
        return GetInkSetNumberASCII3TypeBlackInkChange(codes, count, result);
    case 3:
        return GetInkSetNumberASCII2TypeBlackInkChange(codes, count, result);
    case 4:
        return GetInkSetNumberBinary7Cor4CChange(codes, count, result);
    case 5:
        return GetInkSetNumberBinaryPKorMKChange(codes, count, result);
    case 6:
        return GetInkSetNumberBinaryPKorMKChange2(codes, count, result);
    case 7:
        return GetInkSetNumberBinaryMKorBlueChange(codes, count, result);
    case 8:
        return GetInkSetNumberBinaryLLKorViChange(codes, count, result);
    case 9:
        return GetInkSetNumberBinaryLLKorViChange2(codes, count, result);
    default:
        return kDriverParamErr;
    }
}

DriverStatus CPrinterStatus::GetInkSetNumberASCII3TypeBlackInkChange(const unsigned char* codes, long count, long* result)
{
    *result = MatchList(codes, count, {{1, 3, 4, 5, 6, 7, 10}, {11, 3, 4, 5, 6, 7, 10}, {11, 3, 4, 5, 6, 7, 11}});
    return kDriverNoErr;
}

DriverStatus CPrinterStatus::GetInkSetNumberASCII2TypeBlackInkChange(const unsigned char* codes, long count, long* result)
{
    *result = MatchList(codes, count, {{1, 3, 4, 5, 6, 7}, {11, 3, 4, 5, 6, 7}});
    return kDriverNoErr;
}

DriverStatus CPrinterStatus::GetInkSetNumberBinary7Cor4CChange(const unsigned char* codes, long count, long* result)
{
    if (count == 7)
        *result = MatchList(codes, count, {{9, 7, 6, 1, 3, 4, 5}, {5, 4, 3, 1, 3, 4, 5}});
    else
        *result = MatchList(codes, count, {{11, 3, 4, 5, 1, 6, 7, 10}, {11, 3, 4, 5, 11, 3, 4, 5}});
    return kDriverNoErr;
}

DriverStatus CPrinterStatus::GetInkSetNumberBinaryPKorMKChange(const unsigned char* codes, long count, long* result)
{
    *result = MatchList(codes, count, {{15, 7, 6, 10, 1, 3, 4, 5}, {15, 7, 6, 10, 11, 3, 4, 5}});
    return kDriverNoErr;
}

DriverStatus CPrinterStatus::GetInkSetNumberBinaryPKorMKChange2(const unsigned char* codes, long count, long* result)
{
    *result = MatchList(codes, count, {{1, 3, 4, 5, 10, 6, 7, 15}, {11, 3, 4, 5, 10, 6, 7, 15}});
    return kDriverNoErr;
}

DriverStatus CPrinterStatus::GetInkSetNumberBinaryMKorBlueChange(const unsigned char* codes, long count, long* result)
{
    *result = MatchList(codes, count, {{5, 4, 11, 12, 16, 1, 14, 3}, {5, 4, 13, 12, 16, 1, 14, 3}});
    return kDriverNoErr;
}

DriverStatus CPrinterStatus::GetInkSetNumberBinaryLLKorViChange(const unsigned char* codes, long count, long* result)
{
    *result = MatchList(codes, count, {{3, 16, 5, 6, 11, 1, 4, 10, 17, 15, 7}, {3, 16, 5, 6, 11, 1, 4, 10, 17, 13, 7}});
    return kDriverNoErr;
}

DriverStatus CPrinterStatus::GetInkSetNumberBinaryLLKorViChange2(const unsigned char* codes, long count, long* result)
{
    *result = MatchList(codes, count, {{17, 15, 5, 6, 7, 16, 11, 4, 10, 3, 1}, {17, 13, 5, 6, 7, 16, 11, 4, 10, 3, 1}});
    return kDriverNoErr;
}
