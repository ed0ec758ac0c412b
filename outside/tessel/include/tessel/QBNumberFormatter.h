// Numbers as people read them: decimal style with thousands grouped.
#pragma once

#include <string>

class QBNumberFormatter {
public:
    // "1,234.5": groups of three digits joined by ",", "." before the fraction, rounded half away from
    // zero to `maximumFractionDigits` (at most 15) and trailing zeros dropped down to
    // `minimumFractionDigits`. NaN gives "NaN", infinities "+∞" and "-∞".
    static std::string decimalStyleFormattedStringWithDouble(double value, unsigned minimumFractionDigits,
        unsigned maximumFractionDigits);
};
