// Byte utilities shared by every resource reader. Resource numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

void qrv_strcpy(uint8_t* destination, const uint8_t* source);
int qrv_strcmp(const uint8_t* a, const uint8_t* b);
int qrv_strncmp(const uint8_t* a, const uint8_t* b, int n);
int32_t qrv_a2i(const uint8_t* text, int n);
uint16_t qrv_read_le_16bit(const uint8_t* p);
int16_t qrv_read_le_signed_16bit(const uint8_t* p);
int32_t qrv_le_to_int32(const uint8_t* p);
uint32_t qrv_le_to_uint32(const uint8_t* p);

// A bounded view of one resource: every reader asks it before touching a byte, so a length or
// offset field that points past the end is refused instead of read.
struct QrvBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;

    bool has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
    uint8_t u8(size_t offset) const { return data[offset]; }
    uint16_t u16(size_t offset) const { return qrv_read_le_16bit(data + offset); }
    int32_t i32(size_t offset) const { return qrv_le_to_int32(data + offset); }
    uint32_t u32(size_t offset) const { return qrv_le_to_uint32(data + offset); }
};
