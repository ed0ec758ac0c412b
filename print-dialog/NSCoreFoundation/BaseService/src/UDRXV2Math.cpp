#include <calderin/UDRXV2Math.h>

#include <cmath>
#include <limits>

namespace {

// The value scaled to the place, rounded with `round`, scaled back.
double atPlace(double value, int toPlace, double (*round)(double))
{
    const double scale = std::pow(10.0, toPlace);
    return round(value * scale) / scale;
}

} // namespace

double UDRXV2Math::scaleValue(double value, double srcScale, double destScale, bool isRoundOff)
{
    const double scaled = value * destScale / srcScale;
    return isRoundOff ? roundOfDecimalPoint(scaled) : scaled;
}

double UDRXV2Math::roundOfDecimalPoint(double value)
{
    return roundOfDecimalPoint(value, 0);
}

double UDRXV2Math::roundOfDecimalPoint(double value, int toPlace)
{
    return atPlace(value, toPlace, [](double v) { return std::round(v); });
}

double UDRXV2Math::roundDownOfDecimalPoint(double value)
{
    return roundDownOfDecimalPoint(value, 0);
}

double UDRXV2Math::roundDownOfDecimalPoint(double value, int toPlace)
{
    return atPlace(value, toPlace, [](double v) { return std::floor(v); });
}

double UDRXV2Math::roundUpOfDecimalPoint(double value)
{
    return roundUpOfDecimalPoint(value, 0);
}

double UDRXV2Math::roundUpOfDecimalPoint(double value, int toPlace)
{
    return atPlace(value, toPlace, [](double v) { return std::ceil(v); });
}

double UDRXV2Math::absoluteFloat64Value(double value)
{
    return std::fabs(value);
}

std::int64_t UDRXV2Math::absoluteSInt64Value(std::int64_t value)
{
    if (value == std::numeric_limits<std::int64_t>::min())
        return value;
    return value < 0 ? -value : value;
}

int UDRXV2Math::compareAbsoluteValue(std::int64_t value, std::int64_t compareValue)
{
    // Compared as unsigned magnitudes, so the most negative number is the largest.
    auto magnitude = [](std::int64_t v) {
        return v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    };
    const auto a = magnitude(value);
    const auto b = magnitude(compareValue);
    return a == b ? 0 : (a < b ? 1 : 2);
}
