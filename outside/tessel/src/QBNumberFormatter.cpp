#include <tessel/QBNumberFormatter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

std::string QBNumberFormatter::decimalStyleFormattedStringWithDouble(double value, unsigned minimumFractionDigits,
    unsigned maximumFractionDigits)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-∞" : "+∞";
    maximumFractionDigits = std::min(maximumFractionDigits, 15u);
    minimumFractionDigits = std::min(minimumFractionDigits, maximumFractionDigits);

    bool negative = std::signbit(value);
    double scale = std::pow(10.0, maximumFractionDigits);
    double rounded = std::round(std::fabs(value) * scale) / scale;

    // %f prints every integer digit, so large values keep all of them.
    std::vector<char> buffer(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", static_cast<int>(maximumFractionDigits), rounded)) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", static_cast<int>(maximumFractionDigits), rounded);
    std::string digits(buffer.data());

    std::string whole = digits, fraction;
    if (auto dot = digits.find('.'); dot != std::string::npos) {
        whole = digits.substr(0, dot);
        fraction = digits.substr(dot + 1);
    }
    while (fraction.size() > minimumFractionDigits && fraction.back() == '0')
        fraction.pop_back();

    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    bool isZero = whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    std::string text = (negative && !isZero) ? "-" + grouped : grouped;
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}
