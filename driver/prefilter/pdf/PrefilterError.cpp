// The prefilter's PDF error text.
#include "pdf/PrefilterError.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

PrefilterError::PrefilterError(int code, const char* message)
{
    // "%08d , %s\n" cut to maxTextLength characters.
    int head = std::snprintf(m_text, sizeof m_text, "%08d , ", code);
    std::size_t used = head > 0 ? std::size_t(head) : 0;
    const char* text = message ? message : "";
    std::size_t length = std::min(std::strlen(text), std::size_t(maxTextLength) - used);
    std::memcpy(m_text + used, text, length);
    used += length;
    if (used < std::size_t(maxTextLength))
        m_text[used++] = '\n';
    m_text[used] = '\0';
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
