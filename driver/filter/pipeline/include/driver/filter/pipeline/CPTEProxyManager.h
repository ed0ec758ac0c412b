// Lines to CUPS on the error stream: printing progress from the page counters, and printer status and
// error notifications with their CUPS prefix and localized text.
//
// Each line is one write followed by a flush, so lines from different threads never interleave.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>
#include <string>
#include <vector>

class CCFDictionary;
class CCFString;
class CPTEPageInfoManager;

class CPTEProxyManager {
public:
    static constexpr const char* kProgressSingular = "Filter.Localize.Key.PrintProgress.Singular";
    static constexpr const char* kProgressPlural = "Filter.Localize.Key.PrintProgress.Plural";
    static constexpr const char* kNoPagesError = "Filter.Localize.Key.Error.NoPages";

    virtual ~CPTEProxyManager() = default;
    DriverStatus OnInitialize(CPTEPageInfoManager* pageInfo)
    {
        m_pageInfo = pageInfo;
        return kDriverNoErr;
    }
    // -108 and nothing written without counters.
    DriverStatus DispPrintingProgress();
    // An "ERROR:" line with the key's text: why the filter itself fails the job.
    DriverStatus DispJobErrorMessage(const char* key);
    // -50 and nothing written without "ErrorStringKind". The reply dictionary is not touched.
    DriverStatus DispPrinterProxyMessage(const CCFDictionary& message, CCFDictionary* reply);
    DriverStatus MakeMessagePrefix(CCFString* prefix);
    DriverStatus MakeMessagePrefix(const CCFDictionary& message, CCFString* prefix);
    DriverStatus GetEventCodeValue(const CCFDictionary& message, long* code);
    // The one writer of lines: prefix, then the key's text from the filter's string table (the key itself
    // without a translation), with the integers put in when there are any. Line feeds of the text become
    // carriage returns.
    DriverStatus PrintToStdErr(const CCFString& prefix, const CCFString& key, const std::vector<std::int32_t>& arguments);

    // Fills the integers into a format: %d, %i, %u (with an optional "n$" position and "l"), "%%"; any
    // other conversion stays as written, so a translated text can never read what was not passed.
    static std::string FormatIntegers(const std::string& format, const std::vector<std::int32_t>& arguments);

private:
    CPTEPageInfoManager* m_pageInfo = nullptr;
};
