// A short printer command the filter builds itself, held in a byte buffer of its own. The remote commands
// share a frame: two letters, a 16-bit little-endian parameter length, then the parameters.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>

class CCFDictionary;
class CCFURL;

class CCommand {
public:
    CCommand() = default;
    virtual ~CCommand();
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;

    // `size` zero bytes in place of what was held; -108 when the allocation fails.
    DriverStatus Create(unsigned long size);
    // On failure the command is left empty.
    DriverStatus Create(const char* bytes, unsigned long size);
    DriverStatus Create(char* bytes, unsigned long size) { return Create(static_cast<const char*>(bytes), size); }
    // -108 without a buffer, -50 when the bytes do not fit.
    DriverStatus Set(const char* bytes, unsigned long size);
    // Writes inside the command only: -50 unless valid and the whole write lies within the size.
    DriverStatus SetParameter(unsigned long position, std::uint8_t value);
    DriverStatus SetParameter(unsigned long position, const void* bytes, unsigned long count);
    // The 32-bit value, least significant byte first.
    DriverStatus SetParameter(unsigned long position, std::uint32_t value);
    DriverStatus GetParameter(unsigned long position, unsigned char* value) const;
    DriverStatus Get(unsigned char** bytes) const;
    virtual DriverStatus Get(unsigned char** bytes, unsigned long& size) const;
    virtual bool IsValid() const { return m_bytes != nullptr && m_size != 0; }
    void Release();
    // Writes the command's parameters to a diagnostic log; nothing here.
    virtual DriverStatus WriteCommandParam(const CCFURL* folder, const CCFDictionary* printSettings, std::uint8_t endLine);

    std::uint32_t GetSize() const { return m_size; }

protected:
    // The frame's head: the name, byte 2 the parameter length (mod 256), byte 3 left 0.
    DriverStatus CreateRemote(const char name[2], unsigned long size, unsigned long parameterLength);

private:
    std::uint32_t m_size = 0;
    unsigned char* m_bytes = nullptr;
};
