// Function parsing and the shared Domain and Range.
#include "pdf/Function.h"

#include "pdf/Dict.h"
#include "pdf/ExponentialFunction.h"
#include "pdf/IdentityFunction.h"
#include "pdf/PostScriptFunction.h"
#include "pdf/PrefilterError.h"
#include "pdf/SampledFunction.h"
#include "pdf/ScopedObject.h"
#include "pdf/StitchingFunction.h"

#include <memory>

namespace {

thread_local int t_nesting = 0;

struct NestingLevel {
    NestingLevel()
    {
        if (t_nesting >= Function::maxNesting)
            ThrowPrefilterError(-22, "Function:Functions nested too deeply.");
        ++t_nesting;
    }
    ~NestingLevel() { --t_nesting; }
};

} // namespace

Function::Function()
{
    for (auto& pair : domain)
        pair[0] = pair[1] = 0;
    for (auto& pair : range)
        pair[0] = pair[1] = 0;
}

Function::~Function() = default;

bool readFunctionNumbers(Dict* dict, const char* key, int count, double* values, bool* wrongType)
{
    *wrongType = false;
    ScopedObject array;
    dict->lookup(key, array.get());
    if (!array->isArray() || array->arrayGetLength() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        ScopedObject element;
        array->arrayGet(i, element.get());
        if (!element->isNum()) {
            *wrongType = true;
            return false;
        }
        values[i] = element->getNum();
    }
    return true;
}

bool readFunctionPairs(Dict* dict, const char* key, int count, double (*pairs)[2], bool* wrongType)
{
    double values[2 * Function::funcMaxOutputs];
    if (count > Function::funcMaxOutputs || !readFunctionNumbers(dict, key, 2 * count, values, wrongType))
        return false;
    for (int i = 0; i < count; ++i) {
        pairs[i][0] = values[2 * i];
        pairs[i][1] = values[2 * i + 1];
    }
    return true;
}

namespace {

// The first `count` pairs of the array; a non-number raises the message for the named array.
void readPairs(Object* array, int count, double (*pairs)[2], const char* which)
{
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < 2; ++j) {
            ScopedObject element;
            if (!array->arrayGet(2 * i + j, element.get())->isNum())
                ThrowPrefilterError(-22, "Function:Illegal value in function %s array.", which);
            pairs[i][j] = element->getNum();
        }
    }
}

} // namespace

Function* Function::parse(Object* funcObj)
{
    NestingLevel level;
    Dict* dict;
    if (funcObj->isStream()) {
        dict = funcObj->streamGetDict();
    } else if (funcObj->isDict()) {
        dict = funcObj->getDict();
    } else if (funcObj->isName("Identity")) {
        return new IdentityFunction();
    } else {
        ThrowPrefilterError(-22, "Function:Expected function dictionary or stream.");
    }

    ScopedObject type;
    if (!dict->lookup("FunctionType", type.get())->isInt())
        ThrowPrefilterError(-22, "Function:Function type is missing or wrong type.");
    std::unique_ptr<Function> function;
    switch (type->getInt()) {
    case 0:
        function = std::make_unique<SampledFunction>(funcObj, dict);
        break;
    case 2:
        function = std::make_unique<ExponentialFunction>(funcObj, dict);
        break;
    case 3:
        function = std::make_unique<StitchingFunction>(funcObj, dict);
        break;
    case 4:
        function = std::make_unique<PostScriptFunction>(funcObj, dict);
        break;
    default:
        ThrowPrefilterError(-22, "Function:Unimplemented function type (%d).", type->getInt());
    }
    if (!function->isOk())
        return nullptr;
    return function.release();
}

int Function::init(Dict* dict)
{
    ScopedObject array;
    if (!dict->lookup("Domain", array.get())->isArray())
        ThrowPrefilterError(-22, "Function:Function is missing domain.");
    m = array->arrayGetLength() / 2;
    if (m > funcMaxInputs)
        ThrowPrefilterError(-22, "Function:Functions with more than %d inputs are unsupported.", funcMaxInputs);
    readPairs(array.get(), m, domain, "domain");

    hasRange = 0;
    n = 0;
    if (dict->lookup("Range", array.reset())->isArray()) {
        hasRange = 1;
        n = array->arrayGetLength() / 2;
        if (n > funcMaxOutputs)
            ThrowPrefilterError(-22, "Function:Functions with more than %d outputs are unsupported.", funcMaxOutputs);
        readPairs(array.get(), n, range, "range");
    }
    return 1;
}
