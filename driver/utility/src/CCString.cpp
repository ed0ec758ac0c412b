/*
 * Turns the string into a length byte followed by at most 255 characters, dropping the rest.
 */
#include <driver/utility/CCString.h>

#include <algorithm>
#include <cstring>

// The returned buffer is a member that the next call overwrites.
const unsigned char* CCString::p_str()
{
    CopyToPascal(m_pascal);
    return m_pascal;
}

// destination needs room for up to 256 bytes, and no terminator is written.
void CCString::CopyToPascal(unsigned char* destination) const
{
    std::size_t length = std::min<std::size_t>(size(), 255);
    destination[0] = static_cast<unsigned char>(length);
    std::memcpy(destination + 1, data(), length);
}
