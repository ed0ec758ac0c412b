// Dates of the prefilter's debug output.
#include "interface/CCalendarDate.h"

#include <platform/core/Date.h>

#include <cmath>
#include <ctime>

// Stores the fields as given, without a range check, and cannot fail.
DriverStatus CCalendarDate::Set(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
    std::uint8_t minute, std::uint8_t second, std::uint16_t milliseconds)
{
    m_year = year;
    m_month = month;
    m_day = day;
    m_hour = hour;
    m_minute = minute;
    m_second = second;
    m_milliseconds = milliseconds;
    return kDriverNoErr;
}

DriverStatus CCFDate::GetAbsoluteTime(double* out)
{
    *out = platform::Date::now().secondsSinceReferenceDate();
    return kDriverNoErr;
}

DriverStatus CCFCalendar::CreateWithIdentifier(const char* identifier)
{
    // Cleared first, so a refused identifier also drops a calendar held from an earlier call.
    m_identifier.clear();
    if (!identifier || std::string(identifier) != kGregorian)
        return kDriverParamErr;
    m_identifier = identifier;
    return kDriverNoErr;
}

DriverStatus CCFCalendar::DecomposeAbsoluteTime(double absoluteTime, CCalendarDate* date) const
{
    // NaN and infinity are turned away here because converting them to an integer time below would
    // be undefined.
    if (m_identifier.empty() || !date || !std::isfinite(absoluteTime))
        return kDriverParamErr;
    const double unix = platform::Date(absoluteTime).unixTime();
    // floor rather than a plain cast keeps times before 1970 in the right second: -0.5 becomes -1,
    // where truncation would give 0.
    std::time_t whole = std::time_t(std::floor(unix));
    std::tm local {};
    if (!localtime_r(&whole, &local))
        return kDriverParamErr;
    const double seconds = absoluteTime - double(std::uint32_t(absoluteTime));
    const auto milliseconds = std::uint16_t(seconds * 1000);
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 are stored as 2025 and 1.
    return date->Set(std::uint16_t(local.tm_year + 1900), std::uint8_t(local.tm_mon + 1), std::uint8_t(local.tm_mday),
        std::uint8_t(local.tm_hour), std::uint8_t(local.tm_min), std::uint8_t(local.tm_sec), milliseconds);
}

DriverStatus CCFCalendar::DecomposeCurrentAbsoluteTime(CCalendarDate* date) const
{
    double now = 0;
    CCFDate::GetAbsoluteTime(&now);
    return DecomposeAbsoluteTime(now, date);
}
