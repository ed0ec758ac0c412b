// The identity function.
#include "pdf/IdentityFunction.h"

// Claims the largest input and output counts, with a domain of 0 to 1 for each input and no range.
IdentityFunction::IdentityFunction()
{
    m = funcMaxInputs;
    n = funcMaxOutputs;
    for (auto& pair : domain) {
        pair[0] = 0;
        pair[1] = 1;
    }
    hasRange = 0;
}

// Neither domain nor range is applied. Both arrays must hold funcMaxOutputs values, however many
// the caller uses.
void IdentityFunction::transform(const double* in, double* out) const
{
    for (int i = 0; i < funcMaxOutputs; ++i)
        out[i] = in[i];
}
