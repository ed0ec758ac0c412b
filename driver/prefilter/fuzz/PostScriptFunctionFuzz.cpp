// Hostile calculator programs: compiled, then run on a few inputs.
#include "FuzzDocument.h"

#include "pdf/Dict.h"
#include "pdf/Function.h"
#include "pdf/PrefilterError.h"

#include <platform/graphics/PdfObject.h>

#include <cstdint>
#include <memory>

// Wraps the input as a type 4 function stream with two inputs and three outputs, parses it,
// evaluates it at four points and finally copies it. The last point, (-1, 1e300), lies outside the
// declared Domain.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto document = fuzzDocumentWithStream(data, size, "/FunctionType 4 /Domain [0 1 -10 10] /Range [0 1 0 1 -5 5]");
    if (!document)
        return 0;
    Object object;
    try {
        Dict::GetObject(document->catalog()->get("S"), &object);
        std::unique_ptr<Function> function(Function::parse(&object));
        if (function) {
            const double inputs[][2] = {{0, 0}, {0.5, -3}, {1, 10}, {-1, 1e300}};
            for (const auto& input : inputs) {
                double in[32] = {input[0], input[1]};
                double out[32];
                // Caught for each input, so a program that fails on one still runs on the next.
                try {
                    function->transform(in, out);
                } catch (const PrefilterError&) {
                }
            }
            std::unique_ptr<Function> copy(function->copy());
        }
    } catch (const PrefilterError&) {
    }
    // Declared outside the try block so that this release is also reached after a caught error.
    object.free();
    return 0;
}
