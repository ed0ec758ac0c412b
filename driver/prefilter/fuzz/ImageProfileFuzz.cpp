// Hostile ICC profiles embedded in an image's colour space: the input is the profile stream's data. Its
// description is read, and a small image is converted from it into both working spaces.
#include "FuzzDocument.h"

#include "pdf/Dict.h"
#include "pdf/ScopedObject.h"
#include "photo/PDFOutPassOne.h"

#include <driver/utility/CBuffer.h>

#include <platform/graphics/PdfObject.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The stream is its own image dictionary: its colour space names the stream itself as the profile.
    auto document = fuzzDocumentWithStream(data, size, "/N 3 /ColorSpace [/ICCBased 3 0 R]");
    if (!document || !document->catalog()->get("S"))
        return 0;
    ScopedObject stream;
    Dict::GetObject(document->catalog()->get("S"), stream.get());
    if (!stream->isStream())
        return 0;
    Dict* dictionary = stream->streamGetDict();
    std::string name;
    if (PDFOutPassOne::GetColorSpaceName(dictionary, &name) != 0)
        return 0;
    (void)PDFOutPassOne::IsNeedColorSpaceConversion(name);
    static const std::uint8_t samples[] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 128, 128, 128, 255, 255, 255};
    CBuffer pixels;
    if (pixels.Allocate(samples, sizeof samples) != 0)
        return 0;
    for (std::uint32_t code : {0u, 1u}) {
        CBuffer out;
        (void)PDFOutPassOne::ConvertToSupportedColorSpace(pixels, dictionary, 3, 2, code, &out);
    }
    return 0;
}
