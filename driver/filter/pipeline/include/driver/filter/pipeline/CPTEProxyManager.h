// Lines to CUPS on the error stream: printing progress from the page counters, printer status and
// error notifications with their CUPS prefix and localized text, a page-log line for each page image
// printed, and the printer's marker attributes.
//
// The printer-state reasons that the printer's notifications add are remembered until they are removed,
// so that the end of the job can remove what is still set: a condition never outlives the job. A reason
// removed while pages print brings the progress line back, so the condition's message goes with it.
//
// Each line is one write followed by a flush, so lines from different threads never interleave.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>
#include <mutex>
#include <set>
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
    static constexpr const char* kDocumentUnreadableError = "Filter.Localize.Key.Error.DocumentUnreadable";
    static constexpr const char* kPrinterNotAnsweringError = "Filter.Localize.Key.Error.PrinterNotAnswering";
    static constexpr const char* kConnectionLostError = "Filter.Localize.Key.Error.ConnectionLost";
    static constexpr const char* kUnreadableAnswerError = "Filter.Localize.Key.Error.UnreadableAnswer";
    static constexpr const char* kPrintDataRefusedError = "Filter.Localize.Key.Error.PrintDataRefused";
    static constexpr const char* kInterruptedError = "Filter.Localize.Key.Error.Interrupted";
    static constexpr const char* kJobPrintedAgainNote = "Filter.Localize.Key.Error.JobPrintedAgain";

    virtual ~CPTEProxyManager() = default;
    DriverStatus OnInitialize(CPTEPageInfoManager* pageInfo)
    {
        m_pageInfo = pageInfo;
        return kDriverNoErr;
    }
    // -108 and nothing written without counters.
    DriverStatus DispPrintingProgress();
    // An "ERROR:" line with the key's text: why the filter itself fails the job; the note's text, when
    // there is one, follows after "; ".
    DriverStatus DispJobErrorMessage(const char* key, const char* note = nullptr);
    // -50 and nothing written without "ErrorStringKind". The reply dictionary is not touched.
    DriverStatus DispPrinterProxyMessage(const CCFDictionary& message, CCFDictionary* reply);
    // "PAGE: n 1" for the n-th page image that reached the printer.
    DriverStatus DispPageLog(std::int32_t page);
    // An "ATTR:" line with the attributes' text; nothing for an empty text.
    DriverStatus DispAttributes(const std::string& attributes);
    // Removes every printer-state reason still set by the printer's notifications.
    DriverStatus ClearPrinterStateReasons();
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
    static DriverStatus WriteLine(std::string line);
    // The key's text in the filter's string table; the key itself without one.
    static std::string Localized(const std::string& key);
    // Whether the notification removed a reason that was set.
    bool NoteReason(long kind, long event, const std::string& reason);

    CPTEPageInfoManager* m_pageInfo = nullptr;
    std::mutex m_reasonLock;
    std::set<std::string> m_reasons;
};
