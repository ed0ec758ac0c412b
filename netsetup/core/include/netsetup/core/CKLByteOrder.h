// Conversions between numbers and byte sequences in a stated byte order (1 little, 2 big).
// Any order other than the machine's reverses the bytes. Nothing here fails.
#pragma once

#include <netsetup/core/KLTypes.h>

#include <cstdint>

// A set of static conversions in two directions, from bytes to a number and from a number to
// bytes, with the byte order given on each call. No conversion takes a buffer length, so the
// caller must supply as many bytes as the number type has.
class CKLByteOrder {
public:
    static KL_BYTE_ORDER GetSystemByteOrder();
    static void copyBytes(KL_BYTE_ORDER order, int count, const unsigned char* in, unsigned char* out);

    static unsigned char ToByte(KL_BYTE_ORDER order, const unsigned char* bytes);
    static char ToChar(KL_BYTE_ORDER order, const unsigned char* bytes);
    static short ToShort(KL_BYTE_ORDER order, const unsigned char* bytes);
    static unsigned short ToUShort(KL_BYTE_ORDER order, const unsigned char* bytes);
    static int ToInt(KL_BYTE_ORDER order, const unsigned char* bytes);
    static unsigned int ToUInt(KL_BYTE_ORDER order, const unsigned char* bytes);
    static int32_t ToInt32(KL_BYTE_ORDER order, const unsigned char* bytes);
    static uint32_t ToUInt32(KL_BYTE_ORDER order, const unsigned char* bytes);
    static int64_t ToInt64(KL_BYTE_ORDER order, const unsigned char* bytes);
    static uint64_t ToUInt64(KL_BYTE_ORDER order, const unsigned char* bytes);
    static float ToFloat(KL_BYTE_ORDER order, const unsigned char* bytes);
    static double ToDouble(KL_BYTE_ORDER order, const unsigned char* bytes);

    // The int 258 gives 02 01 00 00 in order 1 and 00 00 01 02 in order 2. A signed short argument
    // is promoted to int and so lands here, needing 4 bytes of room and not 2.
    static void ToBytes(int value, KL_BYTE_ORDER order, unsigned char* out);
    static void ToBytes(unsigned int value, KL_BYTE_ORDER order, unsigned char* out);
    static void ToBytes(unsigned short value, KL_BYTE_ORDER order, unsigned char* out);
    // A float argument is promoted to double and takes this overload, so it needs 8 bytes of room.
    static void ToBytes(double value, KL_BYTE_ORDER order, unsigned char* out);

private:
    static const int32_t m_nCheckByteOrder;
};
