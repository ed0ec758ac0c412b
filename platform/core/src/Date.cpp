// Dates as seconds since 2001-01-01 UTC.
#include <platform/core/Date.h>

#include <platform/core/Clock.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace platform {

// Converts between Date, which counts in fractional seconds, and system_clock time points by way
// of Unix time, and prints a Date as ISO 8601 text. The current time comes from the installed
// Clock, so replacing that clock also changes now().
Date Date::fromSystemClock(std::chrono::system_clock::time_point time)
{
    const std::chrono::duration<double> sinceEpoch = time.time_since_epoch();
    return fromUnixTime(sinceEpoch.count());
}

Date Date::now()
{
    return fromSystemClock(Clock::current().wallNow());
}

std::chrono::system_clock::time_point Date::toSystemClock() const
{
    using Clock = std::chrono::system_clock;
    const std::chrono::duration<double> wanted(unixTime());
    const std::chrono::duration<double> lowest = Clock::time_point::min().time_since_epoch();
    const std::chrono::duration<double> highest = Clock::time_point::max().time_since_epoch();
    // NaN fails every comparison, so it would pass both range checks below and reach the integer
    // conversion.
    if (std::isnan(wanted.count()))
        return Clock::time_point();
    if (wanted <= lowest)
        return Clock::time_point::min();
    // Equality clamps too, because the largest tick count may round up when held as a double and
    // would then not fit on the way back.
    if (wanted >= highest)
        return Clock::time_point::max();
    return Clock::time_point(std::chrono::round<Clock::duration>(wanted));
}

std::string Date::iso8601() const
{
    const double unix = unixTime();
    // gmtime_r handles years up to 2^31; beyond that (or NaN) print the raw seconds.
    if (!std::isfinite(unix) || std::fabs(unix) > 6.7e16)
        return std::to_string(m_seconds) + "s since 2001";
    // Rounding down keeps the fraction positive before 1970: -0.25 splits into -1 and 0.75,
    // printed as 1969-12-31T23:59:59.75Z.
    const double whole = std::floor(unix);
    const auto seconds = static_cast<std::time_t>(whole);
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
        parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    std::string result = text;
    const long micros = std::lround((unix - whole) * 1e6);
    if (micros > 0 && micros < 1'000'000) {
        std::snprintf(text, sizeof text, ".%06ld", micros);
        std::string fraction = text;
        // micros is above zero, so a nonzero digit ends this loop: ".250000" becomes ".25".
        while (fraction.back() == '0')
            fraction.pop_back();
        result += fraction;
    }
    return result + "Z";
}

} // namespace platform
