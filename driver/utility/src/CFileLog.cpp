/*
 * Measures text and hands it to a byte overload that discards it.
 */
#include <driver/utility/CFileLog.h>

#include <cstring>

CFileLog CFileLog::sDefaultFileLog;

void CFileLog::Write(const char* text)
{
    if (text)
        Write(static_cast<const void*>(text), std::uint32_t(std::strlen(text)));
}

void CFileLog::Write(const void*, std::uint32_t) {}
