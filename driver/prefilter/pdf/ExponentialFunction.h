// Type 2: C0 + x^N (C1 - C0) for one input.
#pragma once

#include "pdf/Function.h"

class ExponentialFunction : public Function {
public:
    ExponentialFunction(Object* funcObj, Dict* dict);
    Function* copy() const override { return new ExponentialFunction(*this); }
    int getType() const override { return 2; }
    void transform(const double* in, double* out) const override;
    int isOk() const override { return ok; }

    double getExponent() const { return e; }

private:
    double c0[funcMaxOutputs];
    double c1[funcMaxOutputs];
    double e = 1;
    int ok = 0;
};
