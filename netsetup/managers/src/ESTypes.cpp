/*
 * Formats printf-style text and hands it to a CKLDebugLogger. Both writers first expand their
 * arguments through formatText and then pass the finished text on as one "%s" argument, so a
 * percent sign inside it is not read as a format again. Without a logger nothing is written.
 */
#include <netsetup/managers/ESTypes.h>

#include <netsetup/core/CKLDebugLogger.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

CKLString formatText(const char* format, va_list arguments)
{
    // Measuring uses up a va_list, so the first pass runs on a copy and the second still has the
    // original.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Covers empty text as well as a formatting failure, which gives a negative length.
    if (length <= 0)
        return CKLString();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    return CKLString(buffer.data());
}

} // namespace

void ESWriteError(CKLDebugLogger* logger, const char* format, ...)
{
    if (!logger)
        return;
    va_list arguments;
    va_start(arguments, format);
    const CKLString text = formatText(format, arguments);
    va_end(arguments);
    // An error is written even while the log is switched off; the logger's former setting is put
    // back afterwards.
    const bool enabled = logger->IsEnableLog();
    logger->SetEnableLog(true);
    logger->WriteLogFormat("%s", static_cast<const char*>(text));
    logger->SetEnableLog(enabled);
    CKLTrace::OutputDebug("ES", __FILE__, __LINE__, 0, "%s", static_cast<const char*>(text));
}

void ESWriteProgress(CKLDebugLogger* logger, const char* format, ...)
{
    if (!logger || !logger->IsEnableLog())
        return;
    va_list arguments;
    va_start(arguments, format);
    const CKLString text = formatText(format, arguments);
    va_end(arguments);
    logger->WriteLogFormat("%s", static_cast<const char*>(text));
}
