// PDF functions of the input document (tint transforms and shadings): sampled (0), exponential (2),
// stitching (3), PostScript calculator (4) and the name Identity.
//
// Construction checks the dictionary and raises prefilter errors with code -22; nothing is cached, so
// every transform evaluates from the stored data.
#pragma once

class Dict;
class Object;

class Function {
public:
    static constexpr int funcMaxInputs = 8;
    static constexpr int funcMaxOutputs = 32;
    // Stitching functions inside stitching functions: deeper trees are refused.
    static constexpr int maxNesting = 16;

    Function();
    virtual ~Function();
    Function(const Function&) = default;
    Function& operator=(const Function&) = delete;

    // A new function (the caller's) from a dictionary, a stream or the name Identity; null when the
    // built function is not ok (a stitching function with a subfunction that is null). Raises -22.
    static Function* parse(Object* funcObj);
    // Reads Domain and Range; returns 1 or raises.
    int init(Dict* dict);

    virtual Function* copy() const = 0;
    virtual int getType() const = 0;
    // Reads m inputs (32 for the identity) and writes n outputs; a stitching function without a Range
    // writes its subfunctions' outputs, so callers pass room for funcMaxOutputs.
    virtual void transform(const double* in, double* out) const = 0;
    virtual int isOk() const = 0;

    int getInputSize() const { return m; }
    int getOutputSize() const { return n; }
    double getDomainMin(int i) const { return domain[i][0]; }
    double getDomainMax(int i) const { return domain[i][1]; }
    double getRangeMin(int i) const { return range[i][0]; }
    double getRangeMax(int i) const { return range[i][1]; }
    int getHasRange() const { return hasRange; }

protected:
    int m = 0;
    int n = 0;
    double domain[funcMaxInputs][2];
    double range[funcMaxOutputs][2];
    int hasRange = 0;
};

// Reads the dictionary's entry when it is an array of exactly `count` numbers. False when it is absent
// or of another length, or (with wrongType set) when it holds something else than a number.
bool readFunctionNumbers(Dict* dict, const char* key, int count, double* values, bool* wrongType);
// The same for an array of `count` (minimum, maximum) pairs.
bool readFunctionPairs(Dict* dict, const char* key, int count, double (*pairs)[2], bool* wrongType);

inline double clipToPair(double value, const double pair[2])
{
    return value < pair[0] ? pair[0] : value > pair[1] ? pair[1] : value;
}
