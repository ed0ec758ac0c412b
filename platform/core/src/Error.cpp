// Error objects.
#include <platform/core/Error.h>

#include <cstring>
#include <ostream>

namespace platform {

Error Error::posix(int error, const std::string& what)
{
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not be in the buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return Error("posix", error, what + ": " + text);
}

std::string Error::describe() const
{
    std::string text = m_domain + " " + std::to_string(m_code) + ": " + m_message;
    if (m_offset)
        text += " (at offset " + std::to_string(*m_offset) + ")";
    return text;
}

std::ostream& operator<<(std::ostream& stream, const Error& error)
{
    return stream << error.describe();
}

} // namespace platform
