// Numeric helpers of the driver.
#pragma once

#include <cmath>

class UMath {
public:
    // The nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives -3).
    static double RoundOffDecimalPoint(double value) { return std::round(value); }
};
