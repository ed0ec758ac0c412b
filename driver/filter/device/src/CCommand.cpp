// A short printer command in a byte buffer of its own.
#include <driver/filter/device/CCommand.h>

#include <cstdlib>
#include <cstring>

// Holds one printer command in a zero-filled heap buffer that the object owns and frees. Create
// allocates it, Set and the SetParameter overloads fill it within the recorded size, and the
// getters hand out a pointer into it rather than a copy. Such a pointer is therefore good only
// until the next Create or Release, and whoever gets it must not free it.
CCommand::~CCommand() { Release(); }

// Clearing the pointer and the size makes a second call harmless, so Create can start with it
// whatever state the command is in.
void CCommand::Release()
{
    std::free(m_bytes);
    m_bytes = nullptr;
    m_size = 0;
}

DriverStatus CCommand::Create(unsigned long size)
{
    Release();
    // Size 0 succeeds but leaves no buffer, so success alone does not mean there are bytes to
    // write to. Sizes above 32 bits are refused because m_size could not hold them.
    if (size == 0 || size > UINT32_MAX)
        return size == 0 ? kDriverNoErr : kDriverMemFullErr;
    m_bytes = static_cast<unsigned char*>(std::calloc(size, 1));
    if (!m_bytes)
        return kDriverMemFullErr;
    m_size = std::uint32_t(size);
    return kDriverNoErr;
}

// Size 0 fails here, unlike in the overload above: no buffer exists, so Set answers
// kDriverMemFullErr.
DriverStatus CCommand::Create(const char* bytes, unsigned long size)
{
    DriverStatus status = Create(size);
    if (status == kDriverNoErr)
        status = Set(bytes, size);
    if (status != kDriverNoErr)
        Release();
    return status;
}

DriverStatus CCommand::Set(const char* bytes, unsigned long size)
{
    if (!m_bytes)
        return kDriverMemFullErr;
    if (size > m_size || (!bytes && size > 0))
        return kDriverParamErr;
    if (size > 0)
        std::memcpy(m_bytes, bytes, size);
    // A shorter text shrinks the recorded size but not the allocation. After setting 6 bytes in a
    // 10-byte command, a later Set of 8 is refused.
    m_size = std::uint32_t(size);
    return kDriverNoErr;
}

DriverStatus CCommand::SetParameter(unsigned long position, const void* bytes, unsigned long count)
{
    // The position is tested first so that the subtraction cannot wrap. With 10 bytes, position 8
    // takes 2 bytes but not 3.
    if (!IsValid() || position > m_size || count > m_size - position || (!bytes && count > 0))
        return kDriverParamErr;
    if (count > 0)
        std::memcpy(m_bytes + position, bytes, count);
    return kDriverNoErr;
}

DriverStatus CCommand::SetParameter(unsigned long position, std::uint8_t value)
{
    return SetParameter(position, &value, 1);
}

DriverStatus CCommand::SetParameter(unsigned long position, std::uint32_t value)
{
    // Low byte first on every host: 0x01020304 is stored as 04 03 02 01.
    const unsigned char bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
    return SetParameter(position, bytes, sizeof bytes);
}

DriverStatus CCommand::GetParameter(unsigned long position, unsigned char* value) const
{
    if (!IsValid() || position >= m_size || !value)
        return kDriverParamErr;
    *value = m_bytes[position];
    return kDriverNoErr;
}

DriverStatus CCommand::Get(unsigned char** bytes) const
{
    if (!m_bytes || !bytes)
        return kDriverParamErr;
    *bytes = m_bytes;
    return kDriverNoErr;
}

DriverStatus CCommand::Get(unsigned char** bytes, unsigned long& size) const
{
    if (!IsValid() || !bytes)
        return kDriverParamErr;
    *bytes = m_bytes;
    size = m_size;
    return kDriverNoErr;
}

DriverStatus CCommand::WriteCommandParam(const CCFURL*, const CCFDictionary*, std::uint8_t) { return kDriverNoErr; }

DriverStatus CCommand::CreateRemote(const char name[2], unsigned long size, unsigned long parameterLength)
{
    DriverStatus status = Create(size);
    if (status == kDriverNoErr && !IsValid())
        status = kDriverParamErr;
    if (status == kDriverNoErr)
        status = SetParameter(0, name, 2);
    // Only the low byte of the length is written, so 300 gives 44. The bytes from position 3 on
    // keep the zeros from Create.
    if (status == kDriverNoErr)
        status = SetParameter(2, std::uint8_t(parameterLength % 256));
    return status;
}
