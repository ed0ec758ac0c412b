// Patch-mesh shadings.
#include "graphics/GfxPatchMeshShading.h"

#include "graphics/GfxMeshLayout.h"
#include "graphics/GfxShadingBitBuf.h"
#include "pdf/gmem.h"

#include <memory>

namespace {

struct PointIndex {
    int i, j;
};

// The order of the points in the stream: the twelve boundary points from p00 round the edge, then the
// four interior points (tensor-product patches only).
constexpr PointIndex streamOrder[16] = {
    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2},
    {3, 1}, {3, 0}, {2, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1},
};

// The edge of the previous patch that becomes the new p00..p03 for flags 1, 2 and 3, and the two
// corner colours (indexes into color[2][2]) that go with it.
constexpr PointIndex sharedEdge[3][4] = {
    {{0, 3}, {1, 3}, {2, 3}, {3, 3}},
    {{3, 3}, {3, 2}, {3, 1}, {3, 0}},
    {{3, 0}, {2, 0}, {1, 0}, {0, 0}},
};
constexpr PointIndex sharedColors[3][2] = {
    {{0, 1}, {1, 1}},
    {{1, 1}, {1, 0}},
    {{1, 0}, {0, 0}},
};

// The interior points of a Coons patch as a tensor-product patch.
void setCoonsInterior(double (*p)[4])
{
    p[1][1] = (-4 * p[0][0] + 6 * (p[0][1] + p[1][0]) - 2 * (p[0][3] + p[3][0]) + 3 * (p[3][1] + p[1][3])
                  - p[3][3]) / 9;
    p[1][2] = (-4 * p[0][3] + 6 * (p[0][2] + p[1][3]) - 2 * (p[0][0] + p[3][3]) + 3 * (p[3][2] + p[1][0])
                  - p[3][0]) / 9;
    p[2][1] = (-4 * p[3][0] + 6 * (p[3][1] + p[2][0]) - 2 * (p[3][3] + p[0][0]) + 3 * (p[0][1] + p[2][3])
                  - p[0][3]) / 9;
    p[2][2] = (-4 * p[3][3] + 6 * (p[3][2] + p[2][3]) - 2 * (p[3][0] + p[0][3]) + 3 * (p[0][2] + p[2][0])
                  - p[0][0]) / 9;
}

} // namespace

GfxPatchMeshShading::GfxPatchMeshShading(int typeA) : GfxShading(typeA) {}

GfxPatchMeshShading::GfxPatchMeshShading(const GfxPatchMeshShading* shading)
    : GfxShading(shading), nPatches(shading->nPatches), patchSize(shading->nPatches), funcs(shading->funcs)
{
    patches = gfxMeshCopy(shading->patches, nPatches);
}

GfxPatchMeshShading::~GfxPatchMeshShading() { gfree(patches); }

GfxShading* GfxPatchMeshShading::parse(int typeA, Dict* dict, PDFStream* stream)
{
    GfxMeshLayout layout;
    layout.read(typeA, dict);
    std::unique_ptr<GfxPatchMeshShading> shading(new GfxPatchMeshShading(typeA));
    if (!shading->funcs.parse(dict, -21, true))
        return nullptr;

    {
        GfxShadingBitBuf buf(stream);
        while (shading->nPatches < maxPatches) {
            unsigned int flag;
            if (!layout.readFlag(&buf, &flag))
                break;
            GfxPatch patch = {};
            int firstPoint = 0;
            int firstColor = 0;
            int nPoints = typeA == 6 ? 12 : 16;
            bool usable = flag <= 3 && (flag == 0 || shading->nPatches > 0);
            if (usable && flag != 0) {
                const GfxPatch& previous = shading->patches[shading->nPatches - 1];
                for (int k = 0; k < 4; ++k) {
                    PointIndex from = sharedEdge[flag - 1][k];
                    patch.x[0][k] = previous.x[from.i][from.j];
                    patch.y[0][k] = previous.y[from.i][from.j];
                }
                PointIndex c0 = sharedColors[flag - 1][0], c1 = sharedColors[flag - 1][1];
                patch.color[0][0] = previous.color[c0.i][c0.j];
                patch.color[0][1] = previous.color[c1.i][c1.j];
                firstPoint = 4;
                firstColor = 2;
            } else if (flag != 0) {
                // Dropped, but its data is still read so that the next patch starts in the right place.
                firstPoint = 4;
                firstColor = 2;
            }
            bool complete = true;
            for (int k = firstPoint; complete && k < nPoints; ++k) {
                PointIndex at = streamOrder[k];
                complete = layout.readPoint(&buf, &patch.x[at.i][at.j], &patch.y[at.i][at.j]);
            }
            // The colours read go to p00, p03, p33, p30 in that order, or to p33 and p30 after a shared edge.
            static constexpr PointIndex colorOrder[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int k = firstColor; complete && k < 4; ++k) {
                PointIndex at = colorOrder[k];
                complete = layout.readColor(&buf, &patch.color[at.i][at.j]);
            }
            if (!complete)
                break;
            buf.flushBits();
            if (usable)
                gfxMeshAppend(shading->patches, shading->nPatches, shading->patchSize, patch);
        }
    }

    if (typeA == 6) {
        for (int k = 0; k < shading->nPatches; ++k) {
            setCoonsInterior(shading->patches[k].x);
            setCoonsInterior(shading->patches[k].y);
        }
    }

    if (!shading->init(dict))
        return nullptr;
    return shading.release();
}
