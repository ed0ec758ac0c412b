// The function named Identity: its outputs are its inputs.
#pragma once

#include "pdf/Function.h"

class IdentityFunction : public Function {
public:
    IdentityFunction();
    Function* copy() const override { return new IdentityFunction(*this); }
    int getType() const override { return -1; }
    // Copies the first 32 inputs.
    void transform(const double* in, double* out) const override;
    int isOk() const override { return 1; }
};
