// A point in calendar time as seconds since 2001-01-01 00:00:00 UTC, the property-list convention.
#pragma once

#include <chrono>
#include <compare>
#include <string>

namespace platform {

class Date {
public:
    // Seconds from 1970-01-01 to 2001-01-01.
    static constexpr double referenceDateOffset = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double secondsSinceReferenceDate) : m_seconds(secondsSinceReferenceDate) { }

    static Date fromSystemClock(std::chrono::system_clock::time_point time);
    static constexpr Date fromUnixTime(double seconds) { return Date(seconds - referenceDateOffset); }
    // Now, on the process clock (Clock::current().wallNow()), so tests see virtual time.
    static Date now();

    constexpr double secondsSinceReferenceDate() const { return m_seconds; }
    constexpr double unixTime() const { return m_seconds + referenceDateOffset; }
    // Rounded to the system clock's resolution; dates beyond its range saturate.
    std::chrono::system_clock::time_point toSystemClock() const;

    // ISO 8601 in UTC, "2001-01-01T00:00:00Z", with fractional seconds only when there are any.
    std::string iso8601() const;

    friend constexpr auto operator<=>(const Date&, const Date&) = default;

private:
    double m_seconds = 0;
};

} // namespace platform
