// A tab-separated diagnostic log of the commands the filter builds: print-setting cells, then one cell
// "0xHH(decimal)" per parameter byte. Always appended to; a new file first gets its column line.
#pragma once

#include <driver/utility/CFILE.h>
#include <driver/utility/CLog.h>

#include <cstdint>

class CCFDictionary;
class CCFString;
class CCFURL;

class CCommandLog : public CLog, public CFILE {
public:
    // Opens the log in the folder, creating it (readable and writable by everyone) with the column line.
    DriverStatus CreateLogFile(const CCFURL& folder, const CCFString& fileName, const CCFString& columns);
    // Nothing is written when one of the required settings is missing.
    DriverStatus WritePrintSetting(const CCFDictionary& printSettings);
    DriverStatus WriteParam(const CCFString& hex, const CCFString& decimal);
    DriverStatus WriteParam(std::uint8_t value);

    using CLog::Write;
    // A platform string, as UTF-8.
    void Write(void const* string) override;
    // At the file's position when a file is open; write errors are ignored.
    void Write(const void* bytes, std::uint32_t count) override;

private:
    void WriteText(const std::string& text) { Write(text.data(), std::uint32_t(text.size())); }
};
