// Type 0: a table of samples, interpolated multilinearly.
//
// Bits per sample are 1, 2, 4, 8, 12, 16, 24 or 32, every size at least 1, and the table holds at most
// maxSamples values; anything else is refused, so no table is read or allocated out of bounds.
#pragma once

#include "pdf/Function.h"

#include <vector>

class SampledFunction : public Function {
public:
    static constexpr int maxSamples = 1 << 22;

    SampledFunction(Object* funcObj, Dict* dict);
    Function* copy() const override { return new SampledFunction(*this); }
    int getType() const override { return 0; }
    void transform(const double* in, double* out) const override;
    int isOk() const override { return ok; }

    int getSampleCount() const { return nSamples; }
    double getSample(int index) const { return samples[std::size_t(index)]; }

private:
    int sampleSize[funcMaxInputs];
    double encode[funcMaxInputs][2];
    double decode[funcMaxOutputs][2];
    double inputMul[funcMaxInputs];
    int idxMul[funcMaxInputs];
    int nSamples = 0;
    std::vector<double> samples;
    int ok = 0;
};
