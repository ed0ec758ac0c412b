// Triangle-mesh shadings.
#include "graphics/GfxGouraudTriangleShading.h"

#include "graphics/GfxMeshLayout.h"
#include "graphics/GfxShadingBitBuf.h"
#include "pdf/gmem.h"

#include <memory>

// Decodes triangle-mesh shadings into a vertex array and a list of triangles that refer to
// vertices by index. The static parse reads the layout and functions first, then the vertex
// stream, and finally the common shading entries through init. Type 4 builds its triangles while
// reading, guided by edge flags; type 5 builds them afterwards from the complete grid.
GfxGouraudTriangleShading::GfxGouraudTriangleShading(int typeA) : GfxShading(typeA) {}

// The capacities start at the element counts, not at the source's capacities, because the arrays
// are copied with exactly that many elements.
GfxGouraudTriangleShading::GfxGouraudTriangleShading(const GfxGouraudTriangleShading* shading)
    : GfxShading(shading), nVertices(shading->nVertices), vertSize(shading->nVertices),
      nTriangles(shading->nTriangles), triSize(shading->nTriangles), funcs(shading->funcs)
{
    vertices = gfxMeshCopy(shading->vertices, nVertices);
    triangles = gfxMeshCopy(shading->triangles, nTriangles);
}

GfxGouraudTriangleShading::~GfxGouraudTriangleShading()
{
    gfree(vertices);
    gfree(triangles);
}

void GfxGouraudTriangleShading::addTriangle(int v0, int v1, int v2)
{
    gfxMeshAppend(triangles, nTriangles, triSize, GfxGouraudTriangle{{v0, v1, v2}});
}

GfxShading* GfxGouraudTriangleShading::parse(int typeA, Dict* dict, PDFStream* stream)
{
    GfxMeshLayout layout;
    layout.read(typeA, dict);
    std::unique_ptr<GfxGouraudTriangleShading> shading(new GfxGouraudTriangleShading(typeA));
    if (!shading->funcs.parse(dict, -21, true))
        return nullptr;

    {
        GfxShadingBitBuf buf(stream);
        // Counts the vertices gathered for a free-standing triangle, 0 to 2; 3 means a triangle
        // exists that the next vertex can extend.
        int state = 0;
        while (shading->nVertices < maxVertices) {
            unsigned int flag = 0;
            GfxGouraudVertex vertex;
            if (typeA == 4 && !layout.readFlag(&buf, &flag))
                break;
            if (!layout.readPoint(&buf, &vertex.x, &vertex.y) || !layout.readColor(&buf, &vertex.color))
                break;
            // Reached only with a complete vertex, so a record cut off by the end of data leaves
            // nothing behind.
            gfxMeshAppend(shading->vertices, shading->nVertices, shading->vertSize, vertex);
            // Drops the padding bits, since each vertex record starts on a byte boundary.
            buf.flushBits();
            if (typeA != 4)
                continue;
            int k = shading->nVertices - 1;
            if (state < 2) {
                ++state;
            } else if (state == 2) {
                shading->addTriangle(k - 2, k - 1, k);
                state = 3;
            } else if (flag == 0) {
                // This vertex is already the first of a new triangle, so the state is 1 and not 0.
                // The flags of the next two vertices are read but have no effect.
                state = 1;
            } else {
                // State 3 is entered only after a triangle was added, so there is a last one.
                // After triangle (0, 1, 2), vertex 3 with flag 1 gives (1, 2, 3), and vertex 4
                // with flag 2 then gives (1, 3, 4).
                const int* previous = shading->triangles[shading->nTriangles - 1].v;
                if (flag == 1)
                    shading->addTriangle(previous[1], previous[2], k);
                else
                    shading->addTriangle(previous[0], previous[2], k);
            }
        }
    }

    if (typeA == 5) {
        int vpr = layout.verticesPerRow;
        // The division drops an incomplete last row: 7 vertices at 3 per row make 2 rows, and the
        // seventh is in no triangle.
        int nRows = vpr > 0 ? shading->nVertices / vpr : 0;
        if (vpr >= 2 && nRows >= 2) {
            for (int i = 0; i < nRows - 1; ++i) {
                for (int j = 0; j < vpr - 1; ++j) {
                    // Splits each grid cell along the diagonal from a + 1 to a + vpr. With 3 per
                    // row, the first cell gives (0, 1, 3) and (1, 3, 4).
                    int a = i * vpr + j;
                    shading->addTriangle(a, a + 1, a + vpr);
                    shading->addTriangle(a + 1, a + vpr, a + vpr + 1);
                }
            }
        }
    }

    if (!shading->init(dict))
        return nullptr;
    return shading.release();
}
