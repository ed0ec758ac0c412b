#include <reachwell/SCL2DataEnumerator.h>

#include <algorithm>
#include <cstring>

namespace {

int hexDigit(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool parseHex(const std::uint8_t* text, std::size_t length, std::int64_t& out)
{
    std::int64_t value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        int digit = hexDigit(text[i]);
        if (digit < 0)
            return false;
        value = value * 16 + digit;
    }
    out = value;
    return true;
}

// Digits, optionally after a "-".
bool parseDecimal(const std::uint8_t* text, std::size_t length, bool allowSign, std::int64_t& out)
{
    std::size_t i = 0;
    bool negative = false;
    if (allowSign && length && text[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i == length)
        return false;
    std::int64_t value = 0;
    for (; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    out = negative ? -value : value;
    return true;
}

} // namespace

SCL2DataEnumerator::SCL2DataEnumerator(QBData data)
    : m_data(std::move(data))
{
}

std::size_t SCL2DataEnumerator::read(std::uint8_t* buffer, std::size_t maxLength)
{
    std::size_t held = std::min(maxLength, m_data.size() - m_position);
    if (held) {
        std::memcpy(buffer, m_data.data() + m_position, held);
        m_position += held;
    }
    std::size_t total = held;
    if (total < maxLength && m_dataSource)
        total += m_dataSource->enumeratorRead(*this, buffer + total, maxLength - total);
    m_consumed += total;
    return total;
}

bool SCL2DataEnumerator::readExactly(std::uint8_t* buffer, std::size_t length)
{
    std::size_t got = 0;
    while (got < length) {
        std::size_t step = read(buffer + got, length - got);
        if (step == 0)
            return false;
        got += step;
    }
    return true;
}

platform::Value SCL2DataEnumerator::nextObject()
{
    std::uint8_t head[4];
    if (!readExactly(head, 4))
        return {};
    std::int64_t value = 0;
    switch (head[0]) {
    case 'd':
        if (parseDecimal(head + 1, 3, false, value))
            return platform::Value::integer(value);
        break;
    case 'i':
    case 'x': {
        if (!std::all_of(head + 1, head + 4, [&](std::uint8_t c) { return head[0] == 'i' ? (c == '-' || (c >= '0' && c <= '9')) : hexDigit(c) >= 0; }))
            break;
        std::uint8_t rest[4];
        if (!readExactly(rest, 4))
            return {};
        std::uint8_t digits[7];
        std::memcpy(digits, head + 1, 3);
        std::memcpy(digits + 3, rest, 4);
        bool ok = head[0] == 'i' ? parseDecimal(digits, 7, true, value) : parseHex(digits, 7, value);
        if (!ok)
            return {};
        return platform::Value::integer(value);
    }
    case 'h':
        if (parseHex(head + 1, 3, value)) {
            std::size_t padded = (static_cast<std::size_t>(value) + 3) / 4 * 4;
            QBData block(padded);
            if (!readExactly(block.data(), padded))
                return {};
            block.resize(static_cast<std::size_t>(value));
            return platform::Value::data(std::move(block));
        }
        break;
    default:
        break;
    }
    return platform::Value::string(std::string(reinterpret_cast<const char*>(head), 4));
}
