// A decomposed local date, the current absolute time and a calendar that decomposes it: what the
// prefilter's debug output names its files by.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>
#include <string>

class CCalendarDate {
public:
    virtual ~CCalendarDate() = default;
    std::uint16_t GetYear() const { return m_year; }
    std::uint8_t GetMonth() const { return m_month; }
    std::uint8_t GetDay() const { return m_day; }
    std::uint8_t GetHour() const { return m_hour; }
    std::uint8_t GetMinute() const { return m_minute; }
    std::uint8_t GetSecond() const { return m_second; }
    std::uint16_t GetMilliseconds() const { return m_milliseconds; }
    DriverStatus Set(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour, std::uint8_t minute,
        std::uint8_t second, std::uint16_t milliseconds);

private:
    std::uint16_t m_year = 0;
    std::uint8_t m_month = 0, m_day = 0, m_hour = 0, m_minute = 0, m_second = 0;
    std::uint16_t m_milliseconds = 0;
};

class CCFDate {
public:
    // Seconds since the platform's reference date (2001-01-01 UTC), on the process clock.
    static DriverStatus GetAbsoluteTime(double* out);
};

class CCFCalendar {
public:
    static constexpr const char* kGregorian = "gregorian";

    // -50 (and no calendar held) for an identifier this system has no calendar for.
    DriverStatus CreateWithIdentifier(const char* identifier);
    // Year, month, day, hour, minute and second in the local time zone; -50 without a calendar.
    DriverStatus DecomposeAbsoluteTime(double absoluteTime, CCalendarDate* date) const;
    DriverStatus DecomposeCurrentAbsoluteTime(CCalendarDate* date) const;

private:
    std::string m_identifier;
};
