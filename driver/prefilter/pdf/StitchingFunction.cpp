// Stitching functions.
#include "pdf/StitchingFunction.h"

#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

StitchingFunction::StitchingFunction(Object*, Dict* dict)
{
    init(dict);
    if (m != 1)
        ThrowPrefilterError(-22, "Function:Stitching function with more than one input.");

    ScopedObject functions;
    if (!dict->lookup("Functions", functions.get())->isArray() || functions->arrayGetLength() == 0)
        ThrowPrefilterError(-22, "Function:Missing 'Functions' entry in stitching function.");
    k = functions->arrayGetLength();
    for (int i = 0; i < k; ++i) {
        ScopedObject element;
        functions->arrayGet(i, element.get());
        std::unique_ptr<Function> function(Function::parse(element.get()));
        if (!function)
            return;
        if (i > 0 && (function->getInputSize() != 1 || function->getOutputSize() != funcs[0]->getOutputSize()))
            ThrowPrefilterError(-22, "Function:Incompatible subfunctions in stitching function.");
        funcs.push_back(std::move(function));
    }

    bounds.assign(std::size_t(k) + 1, 0.0);
    bounds[0] = domain[0][0];
    bounds[std::size_t(k)] = domain[0][1];
    bool wrongType;
    if (!readFunctionNumbers(dict, "Bounds", k - 1, bounds.data() + 1, &wrongType)) {
        if (wrongType)
            ThrowPrefilterError(-22, "Function:Invalid type in 'Bounds' array in stitching function.");
        ThrowPrefilterError(-22, "Function:Missing or invalid 'Bounds' entry in stitching function.");
    }
    encode.assign(2 * std::size_t(k), 0.0);
    if (!readFunctionNumbers(dict, "Encode", 2 * k, encode.data(), &wrongType)) {
        if (wrongType)
            ThrowPrefilterError(-22, "Function:Invalid type in 'Encode' array in stitching function.");
        ThrowPrefilterError(-22, "Function:Missing or invalid 'Encode' entry in stitching function.");
    }
    ok = 1;
}

StitchingFunction::StitchingFunction(const StitchingFunction& other)
    : Function(other), k(other.k), bounds(other.bounds), encode(other.encode), ok(other.ok)
{
    for (const auto& function : other.funcs)
        funcs.emplace_back(function->copy());
}

void StitchingFunction::transform(const double* in, double* out) const
{
    double x = clipToPair(in[0], domain[0]);
    int i = 0;
    while (i < k - 1 && !(x < bounds[std::size_t(i) + 1]))
        ++i;
    double low = bounds[std::size_t(i)], high = bounds[std::size_t(i) + 1];
    double e0 = encode[2 * std::size_t(i)], e1 = encode[2 * std::size_t(i) + 1];
    // Equal bounds would divide by zero; the piece then starts at its encode minimum.
    double inner[funcMaxInputs] = {};
    inner[0] = high != low ? e0 + (x - low) / (high - low) * (e1 - e0) : e0;
    funcs[std::size_t(i)]->transform(inner, out);
}
