// Hostile stream data: JPEG decode of image streams, sample unpacking and sampled-function tables.
// The first byte chooses the road and the layout; the rest is the stream's data.
#include "FuzzDocument.h"

#include "pdf/Dict.h"
#include "pdf/Function.h"
#include "pdf/ImageStream.h"
#include "pdf/PDFStream.h"
#include "pdf/PrefilterError.h"

#include <driver/utility/CException.h>

#include <platform/graphics/PdfObject.h>

#include <cstdint>
#include <memory>
#include <string>

// Summed decoded bytes, so that every byte is read.
unsigned g_decodedSum;

// Turns the selector byte into stream dictionary entries, wraps the remaining bytes in a document
// and drives the decoder that matches those entries.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // One byte sets three choices. With 44, the remainder by 3 is 2 (sampled function), bits 2 to
    // 4 give index 3 (8 bits) and bits 5 and 6 give 1 (2 components), so the entries hold /Size [2
    // 3] /BitsPerSample 8.
    const unsigned selector = data[0];
    const unsigned road = selector % 3;
    static const int bitChoices[] = {1, 2, 4, 8, 16, 3, 12, 32};
    const int bits = bitChoices[(selector >> 2) & 7];
    const int components = 1 + int((selector >> 5) & 3);
    std::string entries = road == 0 ? "/Filter /DCTDecode"
        : road == 1                ? ""
                                   : "/FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1] /Size [" + std::to_string(components)
                + " 3] /BitsPerSample " + std::to_string(bits);
    auto document = fuzzDocumentWithStream(data + 1, size - 1, entries);
    if (!document)
        return 0;
    Object object;
    try {
        Dict::GetObject(document->catalog()->get("S"), &object);
        // This return skips the release at the end, so it frees the object itself.
        if (!object.isStream()) {
            object.free();
            return 0;
        }
        PDFStream* stream = object.getStream();
        if (road == 0) {
            stream->reset();
            for (long i = 0, length = stream->GetLength(); i < length; ++i)
                g_decodedSum += stream->GetBytePtr()[i];
        } else if (road == 1) {
            // The width follows the total input size, selector byte included, and stays within 1
            // to 97.
            ImageStream image(stream, 1 + int(size % 97), components, bits);
            image.Reset();
            // Four entries are enough because components is at most 1 + 3.
            std::uint8_t pixel[4];
            for (int line = 0; line < 8; ++line) {
                image.GetLine();
                image.GetPixel(pixel);
                image.SkipLine();
            }
        } else {
            std::unique_ptr<Function> function(Function::parse(&object));
            if (function) {
                // The entries after the first two are zero.
                double in[32] = {0.3, 0.7}, out[32];
                function->transform(in, out);
            }
        }
    } catch (const PrefilterError&) {
    } catch (const CException&) {
    }
    // Reached after a normal run and after either caught exception; the function and image built
    // from the object are already gone by then.
    object.free();
    return 0;
}
