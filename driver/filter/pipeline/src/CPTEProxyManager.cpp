// Lines to CUPS on the error stream.
#include <driver/filter/pipeline/CPTEProxyManager.h>

#include <driver/filter/pipeline/CPTEPageInfoManager.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Bundle.h>

#include <cstdio>

namespace {
// Reports the job's progress, errors and printer states to CUPS, as lines on the error stream
// whose prefix tells CUPS how to take them. Most texts pass through PrintToStdErr, which looks up
// the translation and fills in integers, and all lines end in WriteLine. Reasons raised by printer
// messages are remembered in a set under a lock, so that ClearPrinterStateReasons can withdraw
// what is still standing. Progress lines need the page counters, which have to be handed over
// first.
constexpr const char* kErrorStringKind = "ErrorStringKind";
constexpr const char* kEventCode = "com.apple.printing.EventCode";
constexpr const char* kErrorText = "com.apple.printing.ErrorText";
} // namespace

DriverStatus CPTEProxyManager::MakeMessagePrefix(CCFString* prefix) { return prefix->Create("INFO:"); }

DriverStatus CPTEProxyManager::GetEventCodeValue(const CCFDictionary& message, long* code)
{
    std::int32_t value = 0;
    DriverStatus status = message.GetValue(kEventCode, &value);
    if (status == kDriverNoErr)
        *code = value;
    return status;
}

DriverStatus CPTEProxyManager::MakeMessagePrefix(const CCFDictionary& message, CCFString* prefix)
{
    std::int32_t kind = 0;
    DriverStatus status = message.GetValue(kErrorStringKind, &kind);
    if (status != kDriverNoErr)
        return status;
    long event = 0;
    // Without an event code the value stays 0, which leads to the default case for kind 0 and to
    // "STATE: +" for kinds 1 and 2.
    GetEventCodeValue(message, &event);
    std::string text;
    if (kind == 0) {
        switch (event) {
        case 4000: text = "STATE:"; break;
        case 4001: text = "ERROR:"; break;
        case 4002: text = std::string("ERROR:") + "recover" + "able:"; break;
        case 4003: text = std::string("ERROR:") + "recover" + "ed:"; break;
        case 4004: text = "INFO:"; break;
        default: text = std::string("ALERT:") + "recover" + "able:"; break;
        }
    } else if (kind == 1 || kind == 2) {
        // CUPS adds a state reason after a plus and removes it after a minus; event 4003 is the
        // one that removes.
        text = event == 4003 ? "STATE: -" : "STATE: +";
    }
    // Any other kind leaves the prefix empty.
    return prefix->Create(text.c_str());
}

DriverStatus CPTEProxyManager::DispPrintingProgress()
{
    if (!m_pageInfo)
        return kDriverMemFullErr;
    CCFString prefix, key;
    DriverStatus status = MakeMessagePrefix(&prefix);
    if (status != kDriverNoErr)
        return status;
    const CPTEPageInfoManager& info = *m_pageInfo;
    if (info.GetEntireNumberOfCopies() == 1) {
        key.Create(kProgressSingular);
        return PrintToStdErr(prefix, key, {info.GetCurrentNumberOfPages(), info.GetNumberOfPages()});
    }
    key.Create(kProgressPlural);
    // The order of these values is bound to the translated text: plain placeholders take them in
    // turn, and "%5$d" takes the current sheet.
    return PrintToStdErr(prefix, key,
        {info.GetCurrentNumberOfCopies(), info.GetEntireNumberOfCopies(), info.GetCurrentNumberOfPages(),
            info.GetNumberOfPages(), info.GetCurrentNumberOfPhysicalPapers(), info.GetEntireNumberOfPhysicalPapers()});
}

DriverStatus CPTEProxyManager::DispJobErrorMessage(const char* key, const char* note)
{
    CCFString prefix, text;
    DriverStatus status = prefix.Create("ERROR:");
    // With a note both parts are translated here and joined. A lone key is left as it is, because
    // PrintToStdErr looks it up.
    if (status == kDriverNoErr)
        status = text.Create(note ? (Localized(key) + "; " + Localized(note)).c_str() : key);
    return status == kDriverNoErr ? PrintToStdErr(prefix, text, {}) : status;
}

DriverStatus CPTEProxyManager::DispPrinterProxyMessage(const CCFDictionary& message, CCFDictionary*)
{
    CCFString prefix;
    DriverStatus status = MakeMessagePrefix(message, &prefix);
    if (status != kDriverNoErr)
        return status;
    CCFString text;
    // A message without usable text is still reported, with its prefix alone.
    if (message.GetValue(kErrorText, &text) != kDriverNoErr || !UPlatformRef::ValueOf(text.GetTypeRef()).isString())
        text.Create("");
    std::int32_t kind = 0;
    message.GetValue(kErrorStringKind, &kind);
    long event = 0;
    GetEventCodeValue(message, &event);
    const bool removed = NoteReason(kind, event, text.GetUTF8());
    status = PrintToStdErr(prefix, text, {});
    // When a known reason has been withdrawn, the current progress line is sent again. Its result
    // does not alter the status of the message.
    if (status == kDriverNoErr && removed && m_pageInfo)
        DispPrintingProgress();
    return status;
}

bool CPTEProxyManager::NoteReason(long kind, long event, const std::string& reason)
{
    // Only kinds 1 and 2, the ones written with a STATE prefix, are remembered.
    if ((kind != 1 && kind != 2) || reason.empty())
        return false;
    std::lock_guard lock(m_reasonLock);
    // The result tells whether the reason had really been noted, so a repeated removal brings no
    // second progress line. Raising a reason twice keeps one entry.
    if (event == 4003)
        return m_reasons.erase(reason) > 0;
    m_reasons.insert(reason);
    return false;
}

DriverStatus CPTEProxyManager::ClearPrinterStateReasons()
{
    std::set<std::string> reasons;
    {
        // The set is emptied under the lock and written out after it is released, so slow output
        // does not hold up NoteReason, and a second call finds nothing left.
        std::lock_guard lock(m_reasonLock);
        reasons.swap(m_reasons);
    }
    DriverStatus status = kDriverNoErr;
    // A failed line does not stop the others; the last failure is what the caller gets.
    for (const auto& reason : reasons)
        if (DriverStatus written = WriteLine("STATE: -" + reason + "\n"); written != kDriverNoErr)
            status = written;
    return status;
}

DriverStatus CPTEProxyManager::DispPageLog(std::int32_t page)
{
    // CUPS reads a page number and a number of copies, so "PAGE: 7 1" accounts for one copy of
    // image 7.
    return WriteLine("PAGE: " + std::to_string(page) + " 1\n");
}

DriverStatus CPTEProxyManager::DispAttributes(const std::string& attributes)
{
    if (attributes.empty())
        return kDriverNoErr;
    std::string text = attributes;
    // CUPS takes the stream line by line, and a break inside the value would cut the message in
    // two.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return WriteLine("ATTR: " + text + "\n");
}

DriverStatus CPTEProxyManager::WriteLine(std::string line)
{
    // The finished line goes out in a single call, which keeps it whole when several threads write
    // to the stream.
    if (std::fwrite(line.data(), 1, line.size(), stderr) != line.size())
        return kDriverParamErr;
    std::fflush(stderr);
    return kDriverNoErr;
}

// Fills only integer placeholders and checks each against the arguments, so a faulty translation
// cannot read a value that was not passed. "%2$d/%1$d" with 3 and 8 gives "8/3".
std::string CPTEProxyManager::FormatIntegers(const std::string& format, const std::vector<std::int32_t>& arguments)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t position = 0;
        // The bound ends the reading of a long run of digits before the number can overflow.
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && position < 1000)
            position = position * 10 + std::size_t(format[j++] - '0');
        // Digits count as a position only when a dollar sign follows. Otherwise reading restarts
        // after the percent sign, so "%5d" is not recognized and stays as text.
        bool positional = position > 0 && j < format.size() && format[j] == '$';
        if (positional)
            ++j;
        else
            j = i + 1;
        // Length letters are passed over, which makes "%ld" the same as "%d".
        while (j < format.size() && format[j] == 'l')
            ++j;
        char conversion = j < format.size() ? format[j] : '\0';
        std::size_t index = positional ? position - 1 : next;
        if ((conversion == 'd' || conversion == 'i' || conversion == 'u') && index < arguments.size()) {
            out += conversion == 'u' ? std::to_string(std::uint32_t(arguments[index])) : std::to_string(arguments[index]);
            // Only plain placeholders use up the running index; numbered ones leave it where it
            // is.
            if (!positional)
                ++next;
            i = j;
        } else {
            // Just the percent sign is copied here; the following rounds copy the rest of the
            // placeholder as ordinary characters.
            out += '%';
        }
    }
    return out;
}

std::string CPTEProxyManager::Localized(const std::string& key)
{
    auto bundle = platform::Bundle::main();
    return bundle ? bundle->localizedString(key, key) : key;
}

DriverStatus CPTEProxyManager::PrintToStdErr(const CCFString& prefix, const CCFString& key,
    const std::vector<std::int32_t>& arguments)
{
    char prefixText[255];
    if (prefix.GetCString(prefixText, kTextEncodingSystem, sizeof prefixText) != kDriverNoErr || prefixText[254] != '\0')
        return kDriverParamErr;
    std::string text = Localized(key.GetUTF8());
    // Without arguments the text is not treated as a format, so a message such as "50% done" stays
    // untouched.
    if (!arguments.empty())
        text = FormatIntegers(text, arguments);
    // A line feed inside the text would end the message early for CUPS; only the one added at the
    // end may do that.
    for (char& c : text) {
        if (c == '\n')
            c = '\r';
    }
    return WriteLine(std::string(prefixText) + (text.empty() ? " " : text) + "\n");
}
