// GUID utility.
#include <netsetup/core/CKLGUIDUtility.h>

#include <netsetup/core/CKLByteOrder.h>
#include <netsetup/core/CKLStdCLib.h>

#include <cstdlib>
#include <cstring>

_KLGUID CKLGUIDUtility::CreateGuid()
{
    unsigned char bytes[16];
    arc4random_buf(bytes, sizeof bytes);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    _KLGUID guid;
    guid.Data1 = CKLByteOrder::ToUInt32(KL_BYTE_ORDER_BIG_ENDIAN, bytes);
    guid.Data2 = CKLByteOrder::ToUShort(KL_BYTE_ORDER_BIG_ENDIAN, bytes + 4);
    guid.Data3 = CKLByteOrder::ToUShort(KL_BYTE_ORDER_BIG_ENDIAN, bytes + 6);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return guid;
}

CKLString CKLGUIDUtility::ConvertGuidString(const _KLGUID& guid, bool upper, bool withoutBraces)
{
    char text[64];
    const unsigned char* d = guid.Data4;
    CKLStdCLib::Sprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", guid.Data1,
                        guid.Data2, guid.Data3, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
    CKLString result(text);
    if (upper)
        result = result.GetAsciiToUpper();
    if (withoutBraces)
        result = result.SubString(1, result.GetLength() - 2);
    return result;
}

CKLString CKLGUIDUtility::CreateGuidString(bool upper, bool withoutBraces)
{
    return ConvertGuidString(CreateGuid(), upper, withoutBraces);
}
