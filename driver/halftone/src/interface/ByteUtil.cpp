// Byte utilities shared by every resource reader.
#include "ByteUtil.h"

void qrv_strcpy(uint8_t* destination, const uint8_t* source)
{
    while ((*destination++ = *source++) != 0) {
    }
}

int qrv_strcmp(const uint8_t* a, const uint8_t* b)
{
    for (;; ++a, ++b) {
        if (*a != *b)
            return 1;
        if (*a == 0)
            return 0;
    }
}

int qrv_strncmp(const uint8_t* a, const uint8_t* b, int n)
{
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return 1;
    }
    return 0;
}

int32_t qrv_a2i(const uint8_t* text, int n)
{
    uint32_t value = 0;
    bool negative = false;
    for (int i = 0; i < n; ++i) {
        uint8_t c = text[i];
        if (c == '-')
            negative = true;
        else if (c >= '0' && c <= '9')
            value = value * 10 + static_cast<uint32_t>(c - '0');
        else
            break;
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

uint16_t qrv_read_le_16bit(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int16_t qrv_read_le_signed_16bit(const uint8_t* p)
{
    return static_cast<int16_t>(qrv_read_le_16bit(p));
}

uint32_t qrv_le_to_uint32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int32_t qrv_le_to_int32(const uint8_t* p)
{
    return static_cast<int32_t>(qrv_le_to_uint32(p));
}
