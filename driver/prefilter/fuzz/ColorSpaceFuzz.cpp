// Hostile colour-space objects: parsed, copied, converted, and used for an image colour map. The input is
// the text of the object; it sits in a stream dictionary whose stream (object 3, "3 0 R") holds a few
// palette bytes and has /N 3, so Indexed palettes and ICCBased profiles can refer to it.
#include "FuzzDocument.h"

#include "graphics/GfxColorSpace.h"
#include "graphics/GfxImageColorMap.h"
#include "pdf/Dict.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <driver/utility/CException.h>

#include <platform/graphics/PdfObject.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

void exercise(const GfxColorSpace& space)
{
    GfxColor color;
    for (int value : {0, 32768, 65536, -70000, 6553600}) {
        for (int& component : color.c)
            component = value;
        GfxRGB rgb;
        GfxGray gray;
        GfxCMYK cmyk;
        space.getRGB(&color, &rgb);
        space.getGray(&color, &gray);
        space.getCMYK(&color, &cmyk);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::uint8_t palette[] = {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176};
    std::string text(reinterpret_cast<const char*>(data), size);
    auto document = fuzzDocumentWithStream(palette, sizeof palette, "/N 3 /CS " + text);
    if (!document || !document->catalog()->get("S"))
        return 0;
    try {
        ScopedObject stream;
        Dict::GetObject(document->catalog()->get("S"), stream.get());
        if (!stream->isStream())
            return 0;
        ScopedObject csObj;
        stream->streamGetDict()->lookup("CS", csObj.get());
        std::unique_ptr<GfxColorSpace> space(GfxColorSpace::parse(csObj.get()));
        if (!space)
            return 0;
        exercise(*space);
        std::unique_ptr<GfxColorSpace> copy(space->copy());
        exercise(*copy);
        for (int bits : {1, 8, 16}) {
            Object decode;
            decode.initNull();
            GfxImageColorMap map(bits, &decode, copy->copy());
            if (!map.isOk())
                continue;
            std::uint8_t pixel[gfxColorMaxComps];
            for (int value = 0; value < 256; value += 51) {
                for (auto& sample : pixel)
                    sample = std::uint8_t(value);
                GfxRGB rgb;
                map.getRGB(pixel, &rgb);
            }
        }
    } catch (const PrefilterError&) {
    } catch (const CException&) {
        // A stream whose JPEG data does not decode.
    }
    return 0;
}
