// A log that writes into a file; the process-wide default one discards what it receives.
#pragma once

#include <driver/utility/CFILE.h>
#include <driver/utility/CLog.h>

class CFileLog : public CLog, public CFILE {
public:
    using CLog::Write;
    // The text's bytes (no terminator) to the byte Write.
    void Write(const char* text) override;
    // Does nothing here; a log that stores its text overrides it.
    void Write(const void* bytes, std::uint32_t length) override;

    static CFileLog sDefaultFileLog;
};
