/*
 * Prints C strings to standard output; platform strings become UTF-8 bytes and go to a byte
 * overload that drops them.
 */
#include <driver/utility/CLog.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCFString.h>

#include <cstdio>

void CLog::Write(const char* text)
{
    if (text)
        std::fputs(text, stdout);
}

void CLog::Write(void const*) {}

void CLog::Write(const void*, std::uint32_t) {}

void CLog::WriteLog(void const* string)
{
    CCFString text(string, 1);
    CCFData data;
    // An empty string gives no bytes and is not passed on.
    if (text.GetBytes(kTextEncodingUTF8, &data, nullptr, 0, 0) > 0)
        WriteLog(data);
}

void CLog::WriteLog(const CCFData& data)
{
    Write(static_cast<const void*>(data.GetBytePtr()), std::uint32_t(data.GetLength()));
}
