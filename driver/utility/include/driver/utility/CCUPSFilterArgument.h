// The filter's command line: queue, job ID, user, title, copies, options and, when present, the file.
#pragma once

#include <driver/utility/DriverTypes.h>
#include <driver/utility/DriverStatus.h>

#include <cstdint>

class CCFString;
class CCString;

class CCUPSFilterArgument {
public:
    enum : std::uint32_t { kQueue = 0, kJobID = 1, kUser = 2, kTitle = 3, kCopies = 4, kOptions = 5, kFile = 6 };

    virtual ~CCUPSFilterArgument() = default;
    // Remembers the vector; it stays the caller's.
    void Attach(char** arguments, std::uint32_t count)
    {
        m_arguments = arguments;
        m_count = arguments ? count : 0;
    }
    std::uint32_t GetCount() const { return m_count; }
    char** GetFilterArgument() const { return m_arguments; }
    // The argument read as UTF-8; -108 when there is none at that index.
    DriverStatus GetAt(std::uint32_t index, CCFString* argument) const;
    DriverStatus GetAt(std::uint32_t index, CCString* argument) const;
    // The queue name read in the string wrapper's own encoding.
    DriverStatus GetPrinterID(CCFString* queue) const;
    static TextEncoding GetFilterEncoding() { return kTextEncodingUTF8; }

private:
    const char* At(std::uint32_t index) const { return index < m_count ? m_arguments[index] : nullptr; }
    char** m_arguments = nullptr;
    std::uint32_t m_count = 0;
};
