// Growable byte string.
#include "pdf/GString.h"

#include "pdf/gmem.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// A string that would pass the int range ends the process as an oversized allocation does.
[[noreturn]] void tooLong()
{
    // The message goes out by a direct write without its terminating NUL, hence the size less one.
    static const char message[] = "Bogus memory allocation size\n";
    ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    std::exit(1);
}

} // namespace

// The result is always greater than the length, which leaves room for the NUL: 7 gives 8, 8 gives
// 16, 255 gives 256 and 256 gives 512.
int GString::capacityFor(int length)
{
    if (length < 256)
        return (length + 8) & ~7;
    // Beyond this limit the addition below would overflow int.
    if (length > INT_MAX - 256)
        tooLong();
    return (length + 256) & ~255;
}

// Works from the old m_length, so callers update m_length and write the final NUL only after this
// returns.
void GString::resize(int newLength)
{
    if (!m_buffer) {
        m_buffer = static_cast<char*>(gmalloc(capacityFor(newLength)));
        m_buffer[0] = '\0';
        return;
    }
    // No capacity is stored. Equal results for the old and new lengths mean that the present
    // buffer already fits.
    if (capacityFor(newLength) == capacityFor(m_length))
        return;
    char* buffer = static_cast<char*>(gmalloc(capacityFor(newLength)));
    // When shrinking, only the bytes that fit the new length are carried over.
    int keep = newLength < m_length ? newLength : m_length;
    std::memcpy(buffer, m_buffer, static_cast<std::size_t>(keep));
    buffer[keep] = '\0';
    gfree(m_buffer);
    m_buffer = buffer;
}

GString::GString() { resize(0); }

GString::GString(const char* text) : GString(text, static_cast<int>(std::strlen(text))) {}

GString::GString(const char* bytes, int length)
{
    resize(length);
    if (length > 0)
        std::memcpy(m_buffer, bytes, static_cast<std::size_t>(length));
    m_length = length;
    m_buffer[length] = '\0';
}

// Passes the stored length rather than measuring the text, so embedded NUL bytes are copied too.
GString::GString(const GString* other) : GString(other->m_buffer, other->m_length) {}

GString::~GString() { gfree(m_buffer); }

GString* GString::append(char c) { return append(&c, 1); }

GString* GString::append(const char* text) { return append(text, static_cast<int>(std::strlen(text))); }

GString* GString::append(const char* bytes, int length)
{
    if (length <= 0)
        return this;
    // Written as a subtraction because m_length + length could itself overflow before the
    // comparison.
    if (length > INT_MAX - 256 - m_length)
        tooLong();
    resize(m_length + length);
    std::memmove(m_buffer + m_length, bytes, static_cast<std::size_t>(length));
    m_length += length;
    m_buffer[m_length] = '\0';
    return this;
}

GString* GString::append(const GString* other) { return append(other->m_buffer, other->m_length); }

GString* GString::del(int position, int count)
{
    if (count <= 0 || position < 0 || position >= m_length)
        return this;
    // Clipping comes before the move, whose byte count would otherwise go negative.
    if (count > m_length - position)
        count = m_length - position;
    // The extra byte moves the NUL along: deleting 2 bytes at position 1 of "abcdef" moves the 4
    // bytes of "def" and its NUL, giving "adef". This must come before resize, which drops the
    // tail.
    std::memmove(m_buffer + position, m_buffer + position + count,
        static_cast<std::size_t>(m_length - position - count + 1));
    resize(m_length - count);
    m_length -= count;
    m_buffer[m_length] = '\0';
    return this;
}

// Falls back to the smallest buffer, 8 bytes, so a long string's memory is given up here.
GString* GString::clear()
{
    resize(0);
    m_length = 0;
    m_buffer[0] = '\0';
    return this;
}
