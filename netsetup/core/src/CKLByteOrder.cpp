// Byte-order conversions.
#include <netsetup/core/CKLByteOrder.h>

#include <cstring>

const int32_t CKLByteOrder::m_nCheckByteOrder = 1;

KL_BYTE_ORDER CKLByteOrder::GetSystemByteOrder()
{
    unsigned char first;
    std::memcpy(&first, &m_nCheckByteOrder, 1);
    return first ? KL_BYTE_ORDER_LITTLE_ENDIAN : KL_BYTE_ORDER_BIG_ENDIAN;
}

void CKLByteOrder::copyBytes(KL_BYTE_ORDER order, int count, const unsigned char* in, unsigned char* out)
{
    if (count <= 0)
        return;
    if (order == GetSystemByteOrder()) {
        std::memcpy(out, in, static_cast<size_t>(count));
        return;
    }
    for (int i = 0; i < count; ++i)
        out[count - 1 - i] = in[i];
}

namespace {

template <typename T>
T read(KL_BYTE_ORDER order, const unsigned char* bytes)
{
    T value{};
    CKLByteOrder::copyBytes(order, sizeof(T), bytes, reinterpret_cast<unsigned char*>(&value));
    return value;
}

template <typename T>
void write(T value, KL_BYTE_ORDER order, unsigned char* out)
{
    CKLByteOrder::copyBytes(order, sizeof(T), reinterpret_cast<const unsigned char*>(&value), out);
}

} // namespace

unsigned char CKLByteOrder::ToByte(KL_BYTE_ORDER, const unsigned char* bytes) { return bytes[0]; }
char CKLByteOrder::ToChar(KL_BYTE_ORDER, const unsigned char* bytes) { return static_cast<char>(bytes[0]); }
short CKLByteOrder::ToShort(KL_BYTE_ORDER order, const unsigned char* bytes) { return read<short>(order, bytes); }
unsigned short CKLByteOrder::ToUShort(KL_BYTE_ORDER order, const unsigned char* bytes) { return read<unsigned short>(order, bytes); }
int CKLByteOrder::ToInt(KL_BYTE_ORDER order, const unsigned char* bytes) { return read<int>(order, bytes); }
unsigned int CKLByteOrder::ToUInt(KL_BYTE_ORDER order, const unsigned char* bytes) { return read<unsigned int>(order, bytes); }
int32_t CKLByteOrder::ToInt32(KL_BYTE_ORDER order, const unsigned char* bytes) { return read<int32_t>(order, bytes); }
uint32_t CKLByteOrder::ToUInt32(KL_BYTE_ORDER order, const unsigned char* bytes) { return read<uint32_t>(order, bytes); }
int64_t CKLByteOrder::ToInt64(KL_BYTE_ORDER order, const unsigned char* bytes) { return read<int64_t>(order, bytes); }
uint64_t CKLByteOrder::ToUInt64(KL_BYTE_ORDER order, const unsigned char* bytes) { return read<uint64_t>(order, bytes); }
float CKLByteOrder::ToFloat(KL_BYTE_ORDER order, const unsigned char* bytes) { return read<float>(order, bytes); }
double CKLByteOrder::ToDouble(KL_BYTE_ORDER order, const unsigned char* bytes) { return read<double>(order, bytes); }

void CKLByteOrder::ToBytes(int value, KL_BYTE_ORDER order, unsigned char* out) { write(value, order, out); }
void CKLByteOrder::ToBytes(unsigned int value, KL_BYTE_ORDER order, unsigned char* out) { write(value, order, out); }
void CKLByteOrder::ToBytes(unsigned short value, KL_BYTE_ORDER order, unsigned char* out) { write(value, order, out); }
void CKLByteOrder::ToBytes(double value, KL_BYTE_ORDER order, unsigned char* out) { write(value, order, out); }
