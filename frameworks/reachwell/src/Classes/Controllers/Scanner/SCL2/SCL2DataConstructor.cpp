#include <reachwell/SCL2DataConstructor.h>

#include <cstdio>

namespace {

void appendText(QBData& data, const char* text, std::size_t length)
{
    data.insert(data.end(), text, text + length);
}

} // namespace

bool SCL2DataConstructor::appendFourCharString(std::string_view code)
{
    if (code.size() != 4)
        return false;
    appendText(m_data, code.data(), 4);
    return true;
}

bool SCL2DataConstructor::appendDecimal(std::int64_t value)
{
    if (value < 0 || value > 999)
        return false;
    char text[8];
    std::snprintf(text, sizeof text, "d%03d", static_cast<int>(value));
    appendText(m_data, text, 4);
    return true;
}

bool SCL2DataConstructor::appendInteger(std::int64_t value)
{
    if (value < -999'999 || value > 9'999'999)
        return false;
    char text[16];
    std::snprintf(text, sizeof text, "i%07d", static_cast<int>(value));
    appendText(m_data, text, 8);
    return true;
}

bool SCL2DataConstructor::appendHex(std::uint64_t value)
{
    if (value > 0xFFFFFFF)
        return false;
    char text[16];
    std::snprintf(text, sizeof text, "x%07lX", static_cast<unsigned long>(value));
    appendText(m_data, text, 8);
    return true;
}

bool SCL2DataConstructor::appendData(const QBData& bytes)
{
    if (bytes.size() > maximumBlock)
        return false;
    char text[8];
    std::snprintf(text, sizeof text, "h%03X", static_cast<unsigned>(bytes.size()));
    appendText(m_data, text, 4);
    m_data.insert(m_data.end(), bytes.begin(), bytes.end());
    m_data.resize(m_data.size() + (4 - bytes.size() % 4) % 4, 0);
    return true;
}
