// Sampled functions.
#include "pdf/SampledFunction.h"

#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/PDFStream.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <cmath>

namespace {

// Missing bytes at the end of the data read as 0.
unsigned nextByte(PDFStream* stream)
{
    int c = stream->getChar();
    return c < 0 ? 0u : unsigned(c);
}

} // namespace

SampledFunction::SampledFunction(Object* funcObj, Dict* dict)
{
    init(dict);
    if (!hasRange)
        ThrowPrefilterError(-22, "Function:Type 0 function is missing range.");
    if (!funcObj->isStream())
        ThrowPrefilterError(-22, "Function:Type 0 function isn't a stream.");
    PDFStream* stream = funcObj->getStream();

    ScopedObject size;
    if (!dict->lookup("Size", size.get())->isArray() || size->arrayGetLength() != m)
        ThrowPrefilterError(-22, "Function:Function has missing or invalid size array.");
    long long total = n;
    for (int i = 0; i < m; ++i) {
        ScopedObject element;
        if (!size->arrayGet(i, element.get())->isInt() || element->getInt() < 1)
            ThrowPrefilterError(-22, "Function:Illegal value in function size array.");
        sampleSize[i] = element->getInt();
        total *= sampleSize[i];
        if (total > maxSamples)
            ThrowPrefilterError(-22, "Function:Illegal value in function size array.");
    }
    nSamples = int(total);

    ScopedObject bitsObject;
    int bits = dict->lookup("BitsPerSample", bitsObject.get())->isInt() ? bitsObject->getInt() : 0;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 12 && bits != 16 && bits != 24 && bits != 32)
        ThrowPrefilterError(-22, "Function:Function has missing or invalid BitsPerSample.");
    double scale = 1.0 / (std::ldexp(1.0, bits) - 1.0);

    // An Encode or Decode of another length is no error: the defaults apply.
    bool wrongType;
    if (!readFunctionPairs(dict, "Encode", m, encode, &wrongType)) {
        if (wrongType)
            ThrowPrefilterError(-22, "Function:Illegal value in function encode array.");
        for (int i = 0; i < m; ++i) {
            encode[i][0] = 0;
            encode[i][1] = sampleSize[i] - 1;
        }
    }
    if (!readFunctionPairs(dict, "Decode", n, decode, &wrongType)) {
        if (wrongType)
            ThrowPrefilterError(-22, "Function:Illegal value in function decode array.");
        for (int i = 0; i < n; ++i) {
            decode[i][0] = range[i][0];
            decode[i][1] = range[i][1];
        }
    }

    for (int i = 0; i < m; ++i) {
        inputMul[i] = (encode[i][1] - encode[i][0]) / (domain[i][1] - domain[i][0]);
        idxMul[i] = i == 0 ? n : idxMul[i - 1] * sampleSize[i - 1];
    }

    samples.assign(std::size_t(nSamples), 0.0);
    stream->reset();
    unsigned long long bitBuffer = 0;
    int bitsHeld = 0;
    for (int i = 0; i < nSamples; ++i) {
        unsigned long long value;
        switch (bits) {
        case 8:
            value = nextByte(stream);
            break;
        case 16:
            value = (nextByte(stream) << 8) | nextByte(stream);
            break;
        case 32:
            value = (static_cast<unsigned long long>(nextByte(stream)) << 24) | (nextByte(stream) << 16)
                | (nextByte(stream) << 8) | nextByte(stream);
            break;
        default:
            while (bitsHeld < bits) {
                bitBuffer = ((bitBuffer << 8) | nextByte(stream)) & 0xFFFFFFFFull;
                bitsHeld += 8;
            }
            value = (bitBuffer >> (bitsHeld - bits)) & ((1ull << bits) - 1);
            bitsHeld -= bits;
            break;
        }
        samples[std::size_t(i)] = double(value) * scale;
    }
    stream->close();
    ok = 1;
}

void SampledFunction::transform(const double* in, double* out) const
{
    int lower[funcMaxInputs], upper[funcMaxInputs];
    double upperWeight[funcMaxInputs];
    for (int i = 0; i < m; ++i) {
        double e = (in[i] - domain[i][0]) * inputMul[i] + encode[i][0];
        // The negated test also takes NaN to 0.
        if (!(e >= 0))
            e = 0;
        if (e > sampleSize[i] - 1)
            e = sampleSize[i] - 1;
        lower[i] = int(e);
        upper[i] = lower[i] + 1 < sampleSize[i] ? lower[i] + 1 : lower[i];
        upperWeight[i] = e - lower[i];
    }

    const int corners = 1 << m;
    double corner[1 << funcMaxInputs];
    for (int j = 0; j < n; ++j) {
        for (int t = 0; t < corners; ++t) {
            int index = j;
            for (int i = 0; i < m; ++i)
                index += idxMul[i] * ((t >> i) & 1 ? upper[i] : lower[i]);
            corner[t] = samples[std::size_t(index)];
        }
        for (int i = 0, count = corners; i < m; ++i, count >>= 1)
            for (int t = 0; t < count; t += 2)
                corner[t >> 1] = (1 - upperWeight[i]) * corner[t] + upperWeight[i] * corner[t + 1];
        out[j] = clipToPair(corner[0] * (decode[j][1] - decode[j][0]) + decode[j][0], range[j]);
    }
}
