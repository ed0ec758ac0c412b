// Exponential interpolation functions.
#include "pdf/ExponentialFunction.h"

#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <cmath>

namespace {

// Reads C0 or C1; false when the entry is absent. Without a Range the length sets n, but never past the
// 32 values the function holds.
bool readCoefficients(Dict* dict, const char* key, bool lengthFree, int* n, double* values)
{
    ScopedObject array;
    if (!dict->lookup(key, array.get())->isArray())
        return false;
    int length = array->arrayGetLength();
    if ((!lengthFree && length != *n) || length > Function::funcMaxOutputs)
        ThrowPrefilterError(-22, "Function:Function's %s array is wrong length.", key);
    *n = length;
    for (int i = 0; i < length; ++i) {
        ScopedObject element;
        if (!array->arrayGet(i, element.get())->isNum())
            ThrowPrefilterError(-22, "Function:Illegal value in function %s array.", key);
        values[i] = element->getNum();
    }
    return true;
}

} // namespace

ExponentialFunction::ExponentialFunction(Object*, Dict* dict)
{
    init(dict);
    if (m != 1)
        ThrowPrefilterError(-22, "Function:Exponential function with more than one input.");
    if (!readCoefficients(dict, "C0", !hasRange, &n, c0)) {
        if (hasRange && n != 1)
            ThrowPrefilterError(-22, "Function:Function's C0 array is wrong length.");
        n = 1;
        c0[0] = 0;
    }
    if (!readCoefficients(dict, "C1", false, &n, c1)) {
        if (n != 1)
            ThrowPrefilterError(-22, "Function:Function's C1 array is wrong length.");
        c1[0] = 1;
    }
    ScopedObject exponent;
    if (!dict->lookup("N", exponent.get())->isNum())
        ThrowPrefilterError(-22, "Function:Function has missing or invalid N.");
    e = exponent->getNum();
    ok = 1;
}

void ExponentialFunction::transform(const double* in, double* out) const
{
    double x = clipToPair(in[0], domain[0]);
    for (int i = 0; i < n; ++i) {
        double value = c0[i] + std::pow(x, e) * (c1[i] - c0[i]);
        out[i] = hasRange ? clipToPair(value, range[i]) : value;
    }
}
