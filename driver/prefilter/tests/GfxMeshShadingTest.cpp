// Mesh shadings: the bit reader, triangle meshes (free-form and lattice), patch meshes with shared edges,
// truncated data and the dictionary checks.
#include "GfxObjectFixture.h"

#include "graphics/GfxColorSpace.h"
#include "graphics/GfxGouraudTriangleShading.h"
#include "graphics/GfxPatchMeshShading.h"
#include "graphics/GfxShadingBitBuf.h"
#include "pdf/PDFStream.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Packs fields most significant bit first; align() pads to the next byte as the reader skips.
class BitPacker {
public:
    // Values go in from their highest bit down, so put(5, 3) appends 1, 0, 1. A byte is written
    // out as soon as its eighth bit arrives, and fields may cross byte boundaries. Bits of the
    // value above the given width are ignored.
    BitPacker& put(unsigned value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            m_current = (m_current << 1) | ((value >> i) & 1);
            if (++m_used == 8)
                flush();
        }
        return *this;
    }
    BitPacker& align()
    {
        // On a byte boundary there is nothing to pad, and adding a zero byte here would shift the
        // data that follows. Otherwise the bits move up to the top of the byte: after 14 bits the
        // second byte holds six and is shifted by two.
        if (m_used > 0) {
            m_current <<= 8 - m_used;
            flush();
        }
        return *this;
    }
    // Holds completed bytes only. Bits still being gathered join them after align().
    std::string bytes() const { return m_bytes; }

private:
    void flush()
    {
        m_bytes.push_back(char(m_current));
        m_current = 0;
        m_used = 0;
    }
    std::string m_bytes;
    unsigned m_current = 0;
    int m_used = 0;
};

struct ParsedMesh {
    // A parse failure doesn't leave the constructor: its text goes into error and shading stays
    // null. Tests therefore assert on shading before they use the mesh, and print error if that
    // fails.
    ParsedMesh(const std::string& data, const std::string& entries) : object(PdfFixture::stream(data, entries))
    {
        error = prefilterErrorOf([&] { shading.reset(GfxShading::parse(object.get())); });
    }
    // The casts are unchecked. Shading types 4 and 5 give triangles and types 6 and 7 give
    // patches, so the caller has to pick the one that fits its ShadingType.
    GfxGouraudTriangleShading* triangles() const { return static_cast<GfxGouraudTriangleShading*>(shading.get()); }
    GfxPatchMeshShading* patches() const { return static_cast<GfxPatchMeshShading*>(shading.get()); }
    GfxObjectFixture object;
    std::unique_ptr<GfxShading> shading;
    std::string error;
};

// 8-bit flags, coordinates and one 8-bit gray component: x and y are the raw values, gray raw / 255.
const std::string eightBit = "/ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                             "/Decode [0 255 0 255 0 1]";

// The four numbers of a vertex are flag, x, y and gray, one byte for each.
std::string freeForm(const std::vector<std::array<unsigned, 4>>& vertices)
{
    BitPacker packer;
    for (const auto& v : vertices)
        packer.put(v[0], 8).put(v[1], 8).put(v[2], 8).put(v[3], 8).align();
    return packer.bytes();
}

// Turns the mesh into vertex index triples, so a test can compare the whole list at once, order
// included.
std::vector<std::array<int, 3>> trianglesOf(const GfxGouraudTriangleShading* shading)
{
    std::vector<std::array<int, 3>> list;
    for (int i = 0; i < shading->getNTriangles(); ++i) {
        std::array<int, 3> t;
        shading->getTriangle(i, &t[0], &t[1], &t[2]);
        list.push_back(t);
    }
    return list;
}

using Triangles = std::vector<std::array<int, 3>>;

} // namespace

TEST(GfxShadingBitBuf, ReadsAcrossBytesAndDropsTheRest)
{
    GfxObjectFixture object(hexStream("AB CD EF", ""));
    ASSERT_TRUE(object.get()->isStream());
    PDFStream* stream = object.get()->getStream();
    unsigned int value = 0;
    {
        GfxShadingBitBuf buf(stream);
        // Twelve bits take AB and the upper half of CD. The D that remains must be kept for the
        // next read.
        ASSERT_EQ(buf.getBits(12, &value), 1);
        EXPECT_EQ(value, 0xABCu);
        ASSERT_EQ(buf.getBits(4, &value), 1);
        EXPECT_EQ(value, 0xDu);
        ASSERT_EQ(buf.getBits(8, &value), 1);
        EXPECT_EQ(value, 0xEFu);
        // Running out of data is reported by a zero return.
        EXPECT_EQ(buf.getBits(1, &value), 0);
    }
    {
        // A new reader on the same stream starts again at AB. The blocks end one reader before the
        // next is made, since they share the stream.
        GfxShadingBitBuf buf(stream);
        buf.getBits(12, &value);
        // Drops the D left over from CD, so the next read begins at EF.
        buf.flushBits();
        ASSERT_EQ(buf.getBits(8, &value), 1);
        EXPECT_EQ(value, 0xEFu);
    }
    {
        GfxShadingBitBuf buf(stream);
        ASSERT_EQ(buf.getBits(3, &value), 1);
        // 0xAB is 10101011, and its first three bits, 101, are 5. The 21 bits left are 0xABCDEF
        // without them, 0x0BCDEF.
        EXPECT_EQ(value, 5u);
        ASSERT_EQ(buf.getBits(21, &value), 1);
        EXPECT_EQ(value, 0x0BCDEFu);
    }
    {
        GfxShadingBitBuf buf(stream);
        // The stream holds 24 bits, so a request for 32 fails as a whole.
        EXPECT_EQ(buf.getBits(32, &value), 0);
    }
}

TEST(GfxGouraudTriangleShading, FreeFormTriangles)
{
    struct Case {
        const char* name;
        std::vector<std::array<unsigned, 4>> vertices;
        Triangles triangles;
    };
    // Flag 1 continues from the last two vertices of the previous triangle, flag 2 from its first
    // and last: after {1, 2, 3} vertex 4 makes {1, 3, 4}. While a new triangle is being filled,
    // the flags of its second and third vertices don't matter, which is why 7 and 9 pass.
    const Case cases[] = {
        {"edges shared by flags 1 and 2",
            {{0, 0, 0, 0}, {7, 10, 0, 51}, {9, 0, 10, 102}, {1, 10, 10, 153}, {2, 20, 10, 204}},
            {{0, 1, 2}, {1, 2, 3}, {1, 3, 4}}},
        {"flag 0 starts a new triangle",
            {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 5, 5, 0}, {1, 6, 5, 0}, {2, 5, 6, 0}},
            {{0, 1, 2}, {3, 4, 5}}},
        {"fewer than three vertices", {{0, 0, 0, 0}, {0, 1, 0, 0}}, {}},
        {"no data", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedMesh mesh(freeForm(c.vertices), "/ShadingType 4 /BitsPerFlag 8 " + eightBit);
        ASSERT_TRUE(mesh.shading) << mesh.error;
        // Vertices count even when too few of them arrive to make a triangle.
        EXPECT_EQ(mesh.triangles()->getNVertices(), int(c.vertices.size()));
        EXPECT_EQ(trianglesOf(mesh.triangles()), c.triangles);
    }

    ParsedMesh mesh(freeForm(cases[0].vertices), "/ShadingType 4 /BitsPerFlag 8 " + eightBit);
    const GfxGouraudVertex* vertex = mesh.triangles()->getVertex(3);
    EXPECT_EQ(vertex->x, 10);
    EXPECT_EQ(vertex->y, 10);
    // 153 / 255 is 0.6, and 0.6 * 65536 = 39321.6 is cut to 39321. Components beyond those of the
    // colour space are zero.
    EXPECT_EQ(vertex->color.c[0], 39321);
    EXPECT_EQ(vertex->color.c[1], 0);
}

TEST(GfxGouraudTriangleShading, VerticesStartOnByteBoundariesAndPartialOnesAreDropped)
{
    // 2-bit flag, 4-bit coordinates, 4-bit component: 14 bits, padded to two bytes per vertex.
    BitPacker packer;
    for (unsigned i = 0; i < 3; ++i)
        packer.put(0, 2).put(i, 4).put(15 - i, 4).put(i * 5, 4).align();
    packer.put(0, 2).put(3, 4);
    ParsedMesh mesh(packer.bytes(), "/ShadingType 4 /BitsPerFlag 2 /BitsPerCoordinate 4 /BitsPerComponent 4 "
                                    "/ColorSpace /DeviceGray /Decode [0 15 0 15 0 1]");
    ASSERT_TRUE(mesh.shading) << mesh.error;
    ASSERT_EQ(mesh.triangles()->getNVertices(), 3);
    EXPECT_EQ(mesh.triangles()->getVertex(2)->x, 2);
    EXPECT_EQ(mesh.triangles()->getVertex(2)->y, 13);
    // The third vertex has gray 10 of 15, and 10 / 15 * 65536 = 43690.67 is cut to 43690. Without
    // the skip to the next byte after 14 bits, the second and third vertices would be read two and
    // four bits too early.
    EXPECT_EQ(mesh.triangles()->getVertex(2)->color.c[0], 43690);
    EXPECT_EQ(trianglesOf(mesh.triangles()), (Triangles{{0, 1, 2}}));
}

TEST(GfxGouraudTriangleShading, LatticeForm)
{
    struct Case {
        int verticesPerRow;
        int vertices;
        Triangles triangles;
    };
    // Only full rows count: seven vertices at three per row make two rows and one spare vertex.
    // With n per row, the square at vertex a gives {a, a+1, a+n} and {a+1, a+n, a+n+1}, so a = 0
    // and n = 3 give {0, 1, 3} and {1, 3, 4}. A single row, or fewer than two vertices per row,
    // gives no triangles and no error.
    const Case cases[] = {
        {3, 7, {{0, 1, 3}, {1, 3, 4}, {1, 2, 4}, {2, 4, 5}}},
        {2, 6, {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}}},
        {3, 5, {}},
        {1, 6, {}},
        {0, 6, {}},
        {-4, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.verticesPerRow << " per row, " << c.vertices << " vertices");
        BitPacker packer;
        // The lattice form has no edge flag, so a vertex is just x, y and gray.
        for (int i = 0; i < c.vertices; ++i)
            packer.put(unsigned(i), 8).put(0, 8).put(0, 8);
        ParsedMesh mesh(packer.bytes(), "/ShadingType 5 /VerticesPerRow " + std::to_string(c.verticesPerRow) + " " + eightBit);
        ASSERT_TRUE(mesh.shading) << mesh.error;
        EXPECT_EQ(mesh.triangles()->getNVertices(), c.vertices);
        EXPECT_EQ(trianglesOf(mesh.triangles()), c.triangles);
    }
}

TEST(GfxGouraudTriangleShading, CopiesHoldTheSameMesh)
{
    const std::string ramp = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";
    ParsedMesh mesh(freeForm({{0, 0, 0, 0}, {0, 10, 0, 128}, {0, 0, 10, 255}}),
        "/ShadingType 4 /BitsPerFlag 8 " + eightBit + " /Function " + ramp + " /Background [0.5]");
    ASSERT_TRUE(mesh.shading) << mesh.error;
    std::unique_ptr<GfxShading> copy(mesh.shading->copy());
    // The original is destroyed before the copy is looked at, so the copy must own its vertices,
    // triangles and functions.
    mesh.shading.reset();
    auto* shading = static_cast<GfxGouraudTriangleShading*>(copy.get());
    EXPECT_EQ(shading->getType(), 4);
    EXPECT_EQ(shading->getNFuncs(), 1);
    EXPECT_EQ(shading->getNVertices(), 3);
    // With a Function the vertex holds the function's input, not a finished colour: raw 255
    // decodes to 1, stored as 65536.
    EXPECT_EQ(shading->getVertex(2)->color.c[0], 65536);
    EXPECT_EQ(trianglesOf(shading), (Triangles{{0, 1, 2}}));
    // Colours are stored with 65536 as one, so 0.5 becomes 32768.
    EXPECT_EQ(shading->getBackground()->c[0], 32768);
}

TEST(GfxGouraudTriangleShading, VertexCountIsBounded)
{
    // One-bit fields: one byte per vertex.
    std::string data(std::size_t(GfxGouraudTriangleShading::maxVertices) + 100, '\0');
    // A vertex is three bits, x, y and gray, padded to a byte. The 100 bytes beyond the limit are
    // left unread, and parsing still succeeds.
    ParsedMesh mesh(data, "/ShadingType 5 /VerticesPerRow 2 /BitsPerCoordinate 1 /BitsPerComponent 1 "
                          "/ColorSpace /DeviceGray /Decode [0 1 0 1 0 1]");
    ASSERT_TRUE(mesh.shading) << mesh.error;
    EXPECT_EQ(mesh.triangles()->getNVertices(), GfxGouraudTriangleShading::maxVertices);
    // With two vertices per row there are maxVertices / 2 rows and one square fewer than rows, two
    // triangles for each square: maxVertices - 2.
    EXPECT_EQ(mesh.triangles()->getNTriangles(), GfxGouraudTriangleShading::maxVertices - 2);
}

TEST(GfxMeshShading, DictionaryErrors)
{
    struct Case {
        std::string entries;
        std::string message;
    };
    const std::string decode = "/Decode [0 1 0 1 0 1]";
    std::string identities33;
    for (int i = 0; i < 33; ++i)
        identities33 += "/Identity ";
    // A row breaks one entry and leaves those its message doesn't name usable, so the message
    // shows which check failed. 2.0 is refused because the flag width has to be an integer, and
    // the five-number Decode is one short of the three pairs for x, y and a component.
    const Case cases[] = {
        {"/ShadingType 4 /BitsPerCoordinate 0 /BitsPerComponent 8 /BitsPerFlag 8 " + decode,
            "GfxState:Missing or invalid BitsPerCoordinate in shading dictionary."},
        {"/ShadingType 4 /BitsPerCoordinate 33 /BitsPerComponent 8 /BitsPerFlag 8 " + decode,
            "GfxState:Missing or invalid BitsPerCoordinate in shading dictionary."},
        {"/ShadingType 6 /BitsPerCoordinate 8 /BitsPerFlag 8 " + decode,
            "GfxState:Missing or invalid BitsPerComponent in shading dictionary."},
        {"/ShadingType 6 /BitsPerCoordinate 8 /BitsPerComponent 17 /BitsPerFlag 8 " + decode,
            "GfxState:Missing or invalid BitsPerComponent in shading dictionary."},
        {"/ShadingType 7 /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 2.0 " + decode,
            "GfxState:Missing or invalid BitsPerFlag in shading dictionary."},
        {"/ShadingType 4 /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 9 " + decode,
            "GfxState:Missing or invalid BitsPerFlag in shading dictionary."},
        {"/ShadingType 5 /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 " + decode,
            "GfxState:Missing or invalid VerticesPerRow in shading dictionary."},
        {"/ShadingType 4 /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0]",
            "GfxState:Missing or invalid Decode array in shading dictionary."},
        {"/ShadingType 4 /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8",
            "GfxState:Missing or invalid Decode array in shading dictionary."},
        {"/ShadingType 4 /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 " + decode + " /Function [" +
                identities33 + "]",
            "GfxState:Invalid Function array in shading dictionary."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        // The data is empty, so these errors come from the dictionary alone. The colour space is
        // added here; the last mesh below leaves it out and gets code -20 instead of -21.
        ParsedMesh mesh("", c.entries + " /ColorSpace /DeviceGray");
        EXPECT_EQ(mesh.error, prefilterText(-21, c.message));
        EXPECT_FALSE(mesh.shading);
    }
    ParsedMesh noColorSpace("", "/ShadingType 4 /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 " + decode);
    EXPECT_EQ(noColorSpace.error, prefilterText(-20, "GfxState:Bad color space - expected name or array."));
}

TEST(GfxMeshShading, DecodePairsGiveTheComponentCount)
{
    BitPacker packer;
    // Decode has three whole pairs: x, y and one component; the odd 9 is ignored. A vertex thus
    // takes four bytes, and the fifth is too little for another one.
    packer.put(0, 8).put(255, 8).put(255, 8).put(255, 8).put(255, 8).align();
    ParsedMesh seven(packer.bytes(), "/ShadingType 4 /BitsPerFlag 8 /BitsPerCoordinate 8 /BitsPerComponent 8 "
                                     "/ColorSpace /DeviceGray /Decode [0 1 0 1 0 2 9]");
    ASSERT_TRUE(seven.shading) << seven.error;
    ASSERT_EQ(seven.triangles()->getNVertices(), 1);
    const GfxGouraudVertex* vertex = seven.triangles()->getVertex(0);
    EXPECT_EQ(vertex->x, 1);
    // Raw 255 decodes to the upper end of its pair, 2, which is stored as 2 * 65536 = 131072.
    EXPECT_EQ(vertex->color.c[0], 131072);
    EXPECT_EQ(vertex->color.c[1], 0);
}

namespace {

// A Coons patch with flag 0 on a 10-unit grid (pij at x = 10·j, y = 10·i), p33 moved to (60, 60).
void putCoonsPatch(BitPacker& packer)
{
    // Row and column of the twelve boundary points in stream order, once around the patch: along
    // row 0, down column 3, back along row 3 and up column 0.
    static constexpr int order[12][2] = {
        {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0}};
    packer.put(0, 8);
    for (const auto& at : order) {
        bool moved = at[0] == 3 && at[1] == 3;
        packer.put(moved ? 60 : unsigned(10 * at[1]), 8).put(moved ? 60 : unsigned(10 * at[0]), 8);
    }
    // The corner colours follow the same way round: p00, p03, p33, p30.
    for (unsigned gray : {10u, 20u, 30u, 40u})
        packer.put(gray, 8);
    packer.align();
}

} // namespace

TEST(GfxPatchMeshShading, CoonsInteriorAndSharedEdges)
{
    BitPacker packer;
    putCoonsPatch(packer);
    // Flag 3: the new p00..p03 are the first patch's p30, p20, p10, p00; eight points and two colours follow.
    packer.put(3, 8);
    for (unsigned k = 0; k < 8; ++k)
        packer.put(100 + k, 8).put(200 + k, 8);
    packer.put(50, 8).put(60, 8).align();
    ParsedMesh mesh(packer.bytes(), "/ShadingType 6 /BitsPerFlag 8 " + eightBit);
    ASSERT_TRUE(mesh.shading) << mesh.error;
    ASSERT_EQ(mesh.patches()->getNPatches(), 2);

    const GfxPatch* first = mesh.patches()->getPatch(0);
    // The stream doesn't carry the inner points; they are worked out from the boundary. For p11
    // that is (-4 p00 + 6 (p01 + p10) - 2 (p03 + p30) + 3 (p31 + p13) - p33) / 9, in x (0 + 60 -
    // 60 + 120 - 60) / 9 = 60 / 9. On the even grid, with p33 at 30, it would be 10, so moving the
    // corner shows that it is taken into account.
    EXPECT_DOUBLE_EQ(first->x[1][1], 60.0 / 9);
    EXPECT_DOUBLE_EQ(first->y[1][1], 60.0 / 9);
    EXPECT_DOUBLE_EQ(first->x[2][2], (-4 * 60 + 6 * (20 + 30) - 2 * (0 + 30) + 3 * (20 + 0) - 0) / 9.0);
    EXPECT_EQ(first->color[0][0].c[0], dblToCol(10 / 255.0));
    EXPECT_EQ(first->color[0][1].c[0], dblToCol(20 / 255.0));
    EXPECT_EQ(first->color[1][1].c[0], dblToCol(30 / 255.0));
    EXPECT_EQ(first->color[1][0].c[0], dblToCol(40 / 255.0));

    const GfxPatch* second = mesh.patches()->getPatch(1);
    // The first patch's left edge read from bottom to top: x stays 0 and y falls from 30 to 0.
    // Taken in the other direction, the y values would be reversed.
    const double edgeX[4] = {0, 0, 0, 0}, edgeY[4] = {30, 20, 10, 0};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(second->x[0][j], edgeX[j]);
        EXPECT_EQ(second->y[0][j], edgeY[j]);
    }
    EXPECT_EQ(second->x[1][3], 100);
    // The new points go on from p13, so p10 is the eighth: k = 7 and y = 207.
    EXPECT_EQ(second->y[1][0], 207);
    // Sharing an edge also brings over its two corner colours, 40 from p30 and 10 from p00; the
    // stream adds only 50 and 60.
    EXPECT_EQ(second->color[0][0].c[0], dblToCol(40 / 255.0));
    EXPECT_EQ(second->color[0][1].c[0], dblToCol(10 / 255.0));
    EXPECT_EQ(second->color[1][1].c[0], dblToCol(50 / 255.0));
    EXPECT_EQ(second->color[1][0].c[0], dblToCol(60 / 255.0));

    std::unique_ptr<GfxShading> copy(mesh.shading->copy());
    mesh.shading.reset();
    auto* copied = static_cast<GfxPatchMeshShading*>(copy.get());
    ASSERT_EQ(copied->getNPatches(), 2);
    EXPECT_EQ(copied->getPatch(1)->y[1][0], 207);
}

TEST(GfxPatchMeshShading, TensorPatchesAndDroppedPatches)
{
    // Type 7: flag 0 with sixteen points; then a patch with flag 5 (dropped, its data skipped); then
    // flag 1 sharing the first patch's p03..p33 edge; then a last patch cut in the middle of a colour.
    BitPacker packer;
    packer.put(0, 8);
    for (unsigned k = 0; k < 16; ++k)
        packer.put(k, 8).put(k + 100, 8);
    packer.put(1, 8).put(2, 8).put(3, 8).put(4, 8).align();
    // A patch with an unusable flag is skipped at the size of one that shares an edge: twelve
    // points and two colours. Skipping another amount would make the next flag be read from the
    // middle of this data.
    packer.put(5, 8);
    for (unsigned k = 0; k < 12; ++k)
        packer.put(99, 8).put(99, 8);
    packer.put(99, 8).put(99, 8).align();
    packer.put(1, 8);
    for (unsigned k = 0; k < 12; ++k)
        packer.put(k + 20, 8).put(k + 40, 8);
    packer.put(7, 8).put(8, 8).align();
    packer.put(0, 8);
    for (unsigned k = 0; k < 16; ++k)
        packer.put(k, 8).put(k, 8);
    // Two of the four colours are there when the data ends, so this patch isn't counted.
    packer.put(1, 8).put(2, 8);
    ParsedMesh mesh(packer.bytes(), "/ShadingType 7 /BitsPerFlag 8 " + eightBit);
    ASSERT_TRUE(mesh.shading) << mesh.error;
    ASSERT_EQ(mesh.patches()->getNPatches(), 2);
    const GfxPatch* first = mesh.patches()->getPatch(0);
    // The stream's thirteenth point is p11, the sixteenth p21.
    EXPECT_EQ(first->x[1][1], 12);
    EXPECT_EQ(first->x[2][1], 15);
    EXPECT_EQ(first->x[3][3], 6);
    const GfxPatch* second = mesh.patches()->getPatch(1);
    // The shared edge runs down column 3 of the first patch, its points 3 to 6 in stream order.
    // Flag 1 refers to the last patch kept, not to the dropped one, whose coordinates are 99.
    EXPECT_EQ(second->x[0][0], 3);
    EXPECT_EQ(second->x[0][1], 4);
    EXPECT_EQ(second->x[0][3], 6);
    EXPECT_EQ(second->x[1][3], 20);
    // Eight new boundary points come before the inner ones, so p11 is the ninth: k = 8 and x = 28.
    EXPECT_EQ(second->x[1][1], 28);
    EXPECT_EQ(second->color[0][0].c[0], dblToCol(2 / 255.0));
    EXPECT_EQ(second->color[0][1].c[0], dblToCol(3 / 255.0));
    EXPECT_EQ(second->color[1][1].c[0], dblToCol(7 / 255.0));
}

TEST(GfxPatchMeshShading, FirstPatchWithoutEdgeIsDropped)
{
    BitPacker packer;
    // Flag 2 asks for an edge of a previous patch and there is none. The patch is dropped, but its
    // eight points and two colours are still read past.
    packer.put(2, 8);
    for (unsigned k = 0; k < 8; ++k)
        packer.put(k, 8).put(k, 8);
    packer.put(1, 8).put(2, 8).align();
    putCoonsPatch(packer);
    ParsedMesh mesh(packer.bytes(), "/ShadingType 6 /BitsPerFlag 8 " + eightBit);
    ASSERT_TRUE(mesh.shading) << mesh.error;
    ASSERT_EQ(mesh.patches()->getNPatches(), 1);
    // The moved corner at 60 shows that reading resumed exactly at the start of the second patch.
    EXPECT_EQ(mesh.patches()->getPatch(0)->x[3][3], 60);

    // A mesh without data is valid and has no patches.
    ParsedMesh empty("", "/ShadingType 6 /BitsPerFlag 8 " + eightBit);
    ASSERT_TRUE(empty.shading) << empty.error;
    EXPECT_EQ(empty.patches()->getNPatches(), 0);
}
