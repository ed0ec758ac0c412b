// Date and time value.
#include <netsetup/core/CKLDateTime.h>

#include <netsetup/core/CKLByteOrder.h>
#include <netsetup/core/CKLStdCLib.h>

#include <platform/core/Clock.h>

#include <chrono>
#include <cstring>
#include <ctime>

namespace {

uint64_t pack(int year, int month, int day, int hour, int minute, int milliseconds)
{
    return (static_cast<uint64_t>(static_cast<uint16_t>(year)) << 48) |
           (static_cast<uint64_t>(static_cast<uint8_t>(month)) << 40) |
           (static_cast<uint64_t>(static_cast<uint8_t>(day)) << 32) |
           (static_cast<uint64_t>(static_cast<uint8_t>(hour)) << 24) |
           (static_cast<uint64_t>(static_cast<uint8_t>(minute)) << 16) |
           static_cast<uint64_t>(static_cast<uint16_t>(milliseconds));
}

// A numeric field of the text form, or the fallback when it is not a number.
uint32_t parseField(const char* text, int start, int count, uint32_t fallback)
{
    CKLString field(text + start, count, KL_CHARSET_UTF8);
    if (field.GetLength() != count || !field.IsNumeric())
        return fallback;
    return field.ToUInt32(fallback);
}

bool validParts(int year, int month, int day, int hour, int minute, int second, int milliseconds)
{
    return milliseconds < 1000 && second < 60 && minute < 60 && hour < 24 && day >= 1 && day <= 31 && month >= 1 &&
           month <= 12 && year >= 1970 && year <= 9999;
}

} // namespace

CKLDateTime::CKLDateTime() : m_value(0), m_timeZone(false), m_zoneMinutes(0), m_faxTime(false) {}
CKLDateTime::~CKLDateTime() = default;

CKLDateTime& CKLDateTime::operator=(const CKLDateTime& other)
{
    m_value = other.m_value;
    m_timeZone = other.m_timeZone;
    m_zoneMinutes = other.m_zoneMinutes;
    m_faxTime = other.m_faxTime;
    return *this;
}

int CKLDateTime::GetLength() { return ToString().GetLength(); }
bool CKLDateTime::IsSupportTimeZone() const { return m_timeZone; }
int CKLDateTime::GetTimeZone() const { return m_zoneMinutes; }
void CKLDateTime::SetFaxTime(bool faxTime) { m_faxTime = faxTime; }
void CKLDateTime::Clear() { m_value = 0; }
int CKLDateTime::GetMillisecondsInMinute() const { return static_cast<int>(m_value & 0xFFFF); }

void CKLDateTime::SetTimeZone(int minutes)
{
    m_zoneMinutes = minutes;
    m_timeZone = true;
}

bool CKLDateTime::Equals(const CKLDateTime& other)
{
    return m_value == other.m_value && m_timeZone == other.m_timeZone && m_zoneMinutes == other.m_zoneMinutes;
}

void CKLDateTime::GetDate(int& year, int& month, int& day) const
{
    year = static_cast<int>((m_value >> 48) & 0xFFFF);
    month = static_cast<int>((m_value >> 40) & 0xFF);
    day = static_cast<int>((m_value >> 32) & 0xFF);
}

void CKLDateTime::SetDate(int year, int month, int day)
{
    m_value = (m_value & 0xFFFFFFFFull) | (pack(year, month, day, 0, 0, 0) & ~0xFFFFFFFFull);
}

void CKLDateTime::GetTime(int& hour, int& minute, int& second) const
{
    hour = static_cast<int>((m_value >> 24) & 0xFF);
    minute = static_cast<int>((m_value >> 16) & 0xFF);
    second = static_cast<int>(m_value & 0xFFFF) / 1000;
}

void CKLDateTime::SetTime(int hour, int minute, int second, int millisecond)
{
    m_value = (m_value & ~0xFFFFFFFFull) | (pack(0, 0, 0, hour, minute, second * 1000 + millisecond) & 0xFFFFFFFFull);
}

void CKLDateTime::GetDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const
{
    GetDate(year, month, day);
    GetTime(hour, minute, second);
}

int CKLDateTime::GetYear() const { int y, m, d; GetDate(y, m, d); return y; }
int CKLDateTime::GetMonth() const { int y, m, d; GetDate(y, m, d); return m; }
int CKLDateTime::GetDay() const { int y, m, d; GetDate(y, m, d); return d; }
void CKLDateTime::SetYear(int year) { int y, m, d; GetDate(y, m, d); SetDate(year, m, d); }
void CKLDateTime::SetMonth(int month) { int y, m, d; GetDate(y, m, d); SetDate(y, month, d); }
void CKLDateTime::SetDay(int day) { int y, m, d; GetDate(y, m, d); SetDate(y, m, day); }
int CKLDateTime::GetHour() const { int h, m, s; GetTime(h, m, s); return h; }
int CKLDateTime::GetMinute() const { int h, m, s; GetTime(h, m, s); return m; }
int CKLDateTime::GetSecond() const { int h, m, s; GetTime(h, m, s); return s; }
void CKLDateTime::SetHour(int hour) { int h, m, s; GetTime(h, m, s); SetTime(hour, m, s, 0); }
void CKLDateTime::SetMinute(int minute) { int h, m, s; GetTime(h, m, s); SetTime(h, minute, s, 0); }
void CKLDateTime::SetSecond(int second) { int h, m, s; GetTime(h, m, s); SetTime(h, m, second, 0); }

CKLString CKLDateTime::zeroPadding(int value, int width)
{
    CKLString digits;
    digits.UInt32ToString(static_cast<uint32_t>(value));
    CKLString result;
    for (int k = digits.GetLength(); k < width; ++k)
        result += "0";
    result += digits;
    return result;
}

namespace {

// Two-digit (or wider) parts joined by a separator.
CKLString joinPadded(const int* parts, int count, const char* separator)
{
    CKLString text;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            text += separator;
        text += CKLDateTime::zeroPadding(parts[k], 2);
    }
    return text;
}

} // namespace

CKLString CKLDateTime::GetFaxTimeString() const
{
    const int parts[2] = {GetHour(), GetMinute()};
    return joinPadded(parts, 2, ":");
}

CKLString CKLDateTime::GetDateString() const
{
    int parts[3];
    GetDate(parts[0], parts[1], parts[2]);
    return joinPadded(parts, 3, "/");
}

CKLString CKLDateTime::GetTimeString() const
{
    int parts[3];
    GetTime(parts[0], parts[1], parts[2]);
    return joinPadded(parts, 3, ":");
}

CKLString CKLDateTime::GetTimeZoneString() const
{
    if (!m_timeZone)
        return CKLString();
    int offset = static_cast<int16_t>(m_zoneMinutes);
    int magnitude = offset < 0 ? -offset : offset;
    CKLString text(offset >= 0 ? "+" : "-");
    text += zeroPadding(magnitude / 60, 2);
    text += ":";
    text += zeroPadding(magnitude % 60, 2);
    return text;
}

CKLString CKLDateTime::ToString() const
{
    if (m_faxTime)
        return GetFaxTimeString();
    CKLString text = GetDateString();
    text += " ";
    text += GetTimeString();
    text += GetTimeZoneString();
    return text;
}

CKLByteArray CKLDateTime::ToByteArray() const
{
    CKLByteArray bytes;
    if (m_faxTime) {
        unsigned char form[2] = {static_cast<unsigned char>(GetHour()), static_cast<unsigned char>(GetMinute())};
        bytes.Write(form, 2);
        return bytes;
    }
    unsigned char form[11];
    int y, mo, d, h, mi, s;
    GetDateTime(y, mo, d, h, mi, s);
    CKLByteOrder::ToBytes(static_cast<unsigned short>(y), KL_BYTE_ORDER_BIG_ENDIAN, form);
    form[2] = static_cast<unsigned char>(mo);
    form[3] = static_cast<unsigned char>(d);
    form[4] = static_cast<unsigned char>(h);
    form[5] = static_cast<unsigned char>(mi);
    form[6] = static_cast<unsigned char>(s);
    form[7] = static_cast<unsigned char>((GetMillisecondsInMinute() % 1000) / 100);
    int length = 8;
    if (m_timeZone) {
        int magnitude = m_zoneMinutes < 0 ? -m_zoneMinutes : m_zoneMinutes;
        form[8] = m_zoneMinutes >= 0 ? '+' : '-';
        form[9] = static_cast<unsigned char>(magnitude / 60);
        form[10] = static_cast<unsigned char>(magnitude % 60);
        length = 11;
    }
    bytes.Write(form, length);
    return bytes;
}

void CKLDateTime::Set(const unsigned char* bytes, int length)
{
    if (!bytes)
        return;
    if (length == 2) {
        if (bytes[0] > 23 || bytes[1] > 59)
            return;
        m_value = pack(1970, 1, 1, bytes[0], bytes[1], 0);
        m_faxTime = true;
        return;
    }
    if (length != 8 && length != 11)
        return;
    int year = CKLByteOrder::ToUShort(KL_BYTE_ORDER_BIG_ENDIAN, bytes);
    int month = bytes[2], day = bytes[3], hour = bytes[4], minute = bytes[5], second = bytes[6], tenths = bytes[7];
    if (second > 59 || minute > 59 || hour > 23 || day < 1 || day > 31 || month < 1 || month > 12 || year < 1970 ||
        tenths > 9)
        return;
    int offset = 0;
    if (length == 11) {
        if (bytes[8] != '+' && bytes[8] != '-')
            return;
        offset = bytes[9] * 60 + bytes[10];
        if (bytes[8] == '-')
            offset = -offset;
        if (offset < -720 || offset > 780)
            return;
    }
    m_value = pack(year, month, day, hour, minute, second * 1000 + tenths * 100);
    if (length == 11)
        SetTimeZone(offset);
}

bool CKLDateTime::Set(const char* text)
{
    if (!text)
        return false;
    int length = static_cast<int>(std::strlen(text));
    if (length == 5) {
        if (text[2] != ':')
            return false;
        uint32_t hour = parseField(text, 0, 2, 255) & 0xFF;
        uint32_t minute = parseField(text, 3, 2, 255) & 0xFF;
        if (hour > 23 || minute > 59)
            return false;
        m_value = pack(1970, 1, 1, static_cast<int>(hour), static_cast<int>(minute), 0);
        m_faxTime = true;
        return true;
    }
    if (length != 19 && length != 23 && length != 25 && length != 29)
        return false;
    if (text[4] != '/' || text[7] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    bool withMilliseconds = length == 23 || length == 29;
    if (withMilliseconds && text[19] != '.')
        return false;
    // A year that is not a number is refused rather than read as 65535.
    uint32_t year = parseField(text, 0, 4, 65535) & 0xFFFF;
    uint32_t month = parseField(text, 5, 2, 255) & 0xFF;
    uint32_t day = parseField(text, 8, 2, 255) & 0xFF;
    uint32_t hour = parseField(text, 11, 2, 255) & 0xFF;
    uint32_t minute = parseField(text, 14, 2, 255) & 0xFF;
    uint32_t second = parseField(text, 17, 2, 255) & 0xFF;
    uint32_t milliseconds = withMilliseconds ? (parseField(text, 20, 3, 65535) & 0xFFFF) : 0;
    bool hasZone = false;
    int offset = 0;
    if (length == 25 || length == 29) {
        int z = length == 25 ? 19 : 23;
        uint32_t zoneHours = parseField(text, z + 1, 2, 255) & 0xFF;
        uint32_t zoneMinutes = parseField(text, z + 4, 2, 255) & 0xFF;
        if ((text[z] == '+' || text[z] == '-') && text[z + 3] == ':' && zoneHours < 14 && zoneMinutes < 60) {
            hasZone = true;
            offset = static_cast<int>(zoneHours * 60 + zoneMinutes);
            if (text[z] == '-')
                offset = -offset;
            if (offset < -720 || offset > 780)
                return false;
        }
    }
    if (!validParts(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                    static_cast<int>(minute), static_cast<int>(second), static_cast<int>(milliseconds)))
        return false;
    m_value = pack(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                   static_cast<int>(minute), static_cast<int>(second * 1000 + milliseconds));
    if (hasZone)
        SetTimeZone(offset);
    return true;
}

void CKLDateTime::SetData(long& seconds)
{
    time_t t = static_cast<time_t>(seconds);
    struct tm broken;
    if (!CKLStdCLib::LocalTime(&t, &broken)) {
        Clear();
        return;
    }
    m_value = pack(broken.tm_year + 1900, broken.tm_mon + 1, broken.tm_mday, broken.tm_hour, broken.tm_min,
                   broken.tm_sec * 1000);
}

void CKLDateTime::GetSystemTime()
{
    long seconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(platform::Clock::current().wallNow().time_since_epoch()).count());
    SetData(seconds);
}

long CKLDateTime::getTimeT() const
{
    int y, mo, d, h, mi, s;
    GetDateTime(y, mo, d, h, mi, s);
    struct tm broken{};
    broken.tm_year = y - 1900;
    broken.tm_mon = mo - 1;
    broken.tm_mday = d;
    broken.tm_hour = h;
    broken.tm_min = mi;
    broken.tm_sec = s;
    // The C library decides daylight saving itself, so two values of one period differ truly.
    broken.tm_isdst = -1;
    time_t t = CKLStdCLib::MkTime(&broken);
    return t == static_cast<time_t>(-1) ? 0 : static_cast<long>(t);
}

int CKLDateTime::GetElapsedTime(const CKLDateTime& other) const
{
    return static_cast<int>(static_cast<int64_t>(getTimeT() - other.getTimeT()));
}
