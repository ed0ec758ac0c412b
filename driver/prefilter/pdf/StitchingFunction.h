// Type 3: one input split by Bounds among k subfunctions, each input range re-encoded.
#pragma once

#include "pdf/Function.h"

#include <memory>
#include <vector>

class StitchingFunction : public Function {
public:
    StitchingFunction(Object* funcObj, Dict* dict);
    StitchingFunction(const StitchingFunction& other);
    Function* copy() const override { return new StitchingFunction(*this); }
    int getType() const override { return 3; }
    void transform(const double* in, double* out) const override;
    int isOk() const override { return ok; }

    int getNumFuncs() const { return k; }
    const Function* getFunc(int i) const { return funcs[std::size_t(i)].get(); }

private:
    int k = 0;
    std::vector<std::unique_ptr<Function>> funcs;
    std::vector<double> bounds;
    std::vector<double> encode;
    int ok = 0;
};
