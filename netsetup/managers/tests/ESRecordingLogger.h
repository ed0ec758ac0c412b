// A debug logger that keeps what the engine writes, with whether logging was on at each write.
#pragma once

#include <netsetup/core/CKLDebugLogger.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

class ESRecordingLogger : public CKLDebugLogger {
public:
    void WriteLogFormat(const char* format, ...) override
    {
        va_list arguments;
        va_start(arguments, format);
        char buffer[2048];
        std::vsnprintf(buffer, sizeof buffer, format, arguments);
        va_end(arguments);
        lines.emplace_back(buffer);
        enabledAtWrite.push_back(IsEnableLog());
    }
    // The lines that begin with "ESSV".
    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        for (const auto& line : lines)
            if (line.rfind("ESSV", 0) == 0)
                out.push_back(line);
        return out;
    }
    std::vector<std::string> lines;
    std::vector<bool> enabledAtWrite;
};
