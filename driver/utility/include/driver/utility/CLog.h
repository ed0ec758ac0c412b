// Base of the driver's logs.
#pragma once

#include <cstdint>

class CLog {
public:
    virtual ~CLog() = default;
    // Prints the text to standard output.
    virtual void Write(const char* text);
    // Do nothing in this class.
    virtual void Write(void const* string);
    virtual void Write(const void* bytes, std::uint32_t length);
    // The string as UTF-8 data (ending in two zero bytes, which are part of its length) to the byte Write;
    // a string that cannot be converted writes nothing.
    void WriteLog(void const* string);
    // All bytes of the data to the byte Write.
    void WriteLog(const class CCFData& data);
};
