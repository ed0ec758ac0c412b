// Hostile shadings and patterns: the first line of the input is the stream dictionary's entries, the
// rest the stream data (mesh vertices and patches, or a tiling pattern's content). The stream is parsed
// as a shading and as a pattern, copied, and its colours evaluated.
#include "FuzzDocument.h"

#include "graphics/GfxGouraudTriangleShading.h"
#include "graphics/GfxParametricShadings.h"
#include "graphics/GfxPatchMeshShading.h"
#include "graphics/GfxPattern.h"
#include "graphics/GfxShading.h"
#include "pdf/Dict.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <driver/utility/CException.h>

#include <platform/graphics/PdfObject.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

void exercise(const GfxShading& shading)
{
    GfxColor color;
    switch (shading.getType()) {
    case 1:
        static_cast<const GfxFunctionShading&>(shading).getColor(0.5, 0.25, &color);
        break;
    case 2:
    case 3:
        for (double t : {-1.0, 0.0, 0.5, 1.0, 2.0})
            static_cast<const GfxUnivariateShading&>(shading).getColor(t, &color);
        break;
    case 4:
    case 5: {
        auto& mesh = static_cast<const GfxGouraudTriangleShading&>(shading);
        for (int i = 0; i < mesh.getNTriangles(); ++i) {
            int v[3];
            mesh.getTriangle(i, &v[0], &v[1], &v[2]);
            for (int k : v) {
                if (k < 0 || k >= mesh.getNVertices())
                    __builtin_trap();
            }
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::size_t line = 0;
    while (line < size && data[line] != '\n')
        ++line;
    std::string entries(reinterpret_cast<const char*>(data), line);
    std::size_t rest = line < size ? line + 1 : size;
    auto document = fuzzDocumentWithStream(data + rest, size - rest, entries);
    if (!document || !document->catalog()->get("S"))
        return 0;
    try {
        ScopedObject stream;
        Dict::GetObject(document->catalog()->get("S"), stream.get());
        std::unique_ptr<GfxShading> shading;
        try {
            shading.reset(GfxShading::parse(stream.get()));
        } catch (const PrefilterError&) {
        }
        if (shading) {
            exercise(*shading);
            std::unique_ptr<GfxShading> copy(shading->copy());
            exercise(*copy);
        }
        std::unique_ptr<GfxPattern> pattern(GfxPattern::parse(stream.get()));
        if (pattern)
            std::unique_ptr<GfxPattern> copy(pattern->copy());
    } catch (const PrefilterError&) {
    } catch (const CException&) {
        // A stream whose JPEG data does not decode.
    }
    return 0;
}
