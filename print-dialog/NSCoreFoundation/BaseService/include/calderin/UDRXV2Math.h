// Unit conversions and rounding of the print dialog. Class operations only.
#pragma once

#include <cstdint>

class UDRXV2Math {
public:
    // MathMethod
    // value × destScale ÷ srcScale, rounded halves away from zero when asked.
    static double scaleValue(double value, double srcScale, double destScale, bool isRoundOff);
    static double pixelToInch(double pixels, double dpi) { return pixels / dpi; }
    static double pixelToCM(double pixels, double dpi) { return inchToCM(pixelToInch(pixels, dpi)); }
    static double pixelToMM(double pixels, double dpi) { return 10 * pixelToCM(pixels, dpi); }
    static double inchToCM(double inches) { return inches * 2.54; }
    static double inchToMM(double inches) { return inches * 2.54 * 10; }
    static double cMToInch(double centimetres) { return centimetres / 2.54; }
    static double inchToPixel(double inches, double dpi) { return inches * dpi; }
    static double cMToPixel(double centimetres, double dpi) { return inchToPixel(cMToInch(centimetres), dpi); }
    static double dPI360To72(double value) { return value * 72 / 360; }
    static double dPI72To360(double value) { return value * 360 / 72; }
    // Nearest integer, halves away from zero; with places, at that decimal place.
    static double roundOfDecimalPoint(double value);
    static double roundOfDecimalPoint(double value, int toPlace);
    // Towards minus infinity.
    static double roundDownOfDecimalPoint(double value);
    static double roundDownOfDecimalPoint(double value, int toPlace);
    // Towards plus infinity.
    static double roundUpOfDecimalPoint(double value);
    static double roundUpOfDecimalPoint(double value, int toPlace);
    static double absoluteFloat64Value(double value);
    // The most negative number has no positive counterpart and stays as it is.
    static std::int64_t absoluteSInt64Value(std::int64_t value);

    // CompareValueMethod: 0 equal absolute values, 1 the first smaller, 2 the first larger.
    static int compareAbsoluteValue(std::int64_t value, std::int64_t compareValue);
};
