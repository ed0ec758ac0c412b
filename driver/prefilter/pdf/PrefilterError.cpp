// The prefilter's PDF error text.
#include "pdf/PrefilterError.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

PrefilterError::PrefilterError(int code, const char* message)
{
    std::snprintf(m_text, sizeof m_text, "%08d , %s\n", code, message ? message : "");
}

int PrefilterError::GetCode() const
{
    char head[9];
    std::memcpy(head, m_text, 8);
    head[8] = '\0';
    return std::atoi(head);
}

void ThrowPrefilterError(int code, const char* format, ...)
{
    char message[PrefilterError::maxTextLength + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    throw PrefilterError(code, message);
}
