// Tagged colour LUT resources: what each tag gives, the planar container, and the refusals.
#include <Decompressor.h>
#include <LutInfo.h>
#include <QrvStatus.h>

#include <halftone/tools/LutBuilder.h>
#include <halftone/tools/ResourceEncoder.h>

#include "MemoryScope.h"

#include <gtest/gtest.h>

#include <cstring>

using stipplex::tools::Bytes;
using stipplex::tools::LutBuilder;
using stipplex::tools::ResourceEncoder;

namespace {

// Bundles a memory manager with the three structures that QRVLUTRead works on, so one object can
// serve several reads. A new read clears the structures but not the manager, so what an earlier
// read took from it stays allocated until the base class sweeps it at the end of the test.
struct Reader : MemoryScope {
    Reader()
    {
    }
    int32_t read(const Bytes& bytes, int inkSet = 1, int intent = 0, int adjustSwitch = 0)
    {
        // Without this clearing a second read on the same Reader would show values of the first.
        // TagOrderAndOptionalTags relies on it when it expects a dimension of 0 and null nodes
        // straight after a read that had filled both.
        std::memset(&lut, 0, sizeof(lut));
        std::memset(&adjust, 0, sizeof(adjust));
        std::memset(&graph, 0, sizeof(graph));
        adjust.adjustIntent = intent;
        adjust.adjustSwitch = adjustSwitch;
        // Only intent 2 hands over a graph structure. With other intents the pointer is null and
        // graph keeps its zeros, which a test can check to see that the tags were left alone.
        adjust.graph = intent == 2 ? &graph : nullptr;
        return QRVLUTRead(&lut, &adjust, bytes.data(), static_cast<uint32_t>(bytes.size()), inkSet, memory);
    }
    LutInfo lut;
    CmStruct adjust;
    GRAPH_STRUCT graph;
};

LutBuilder colour()
{
    LutBuilder b;
    // On the 5-point grid with four channels the largest value is 4 * 50 + 4 * 10 + 4 + 3 * 3 =
    // 253, so the cast to a byte never wraps.
    b.node = [](int r, int g, int bl, int c) { return static_cast<uint8_t>(r * 50 + g * 10 + bl + c * 3); };
    return b;
}

} // namespace

TEST(LutInfo, ReadsTheColourTable)
{
    LutBuilder b = colour();
    b.dblGamma = std::make_pair(uint16_t(180), uint16_t(120));
    b.encodeInfo = 1;
    Reader r;
    ASSERT_EQ(r.read(b.build()), QRV_OK);
    EXPECT_EQ(r.lut.dimension, 3);
    EXPECT_EQ(r.lut.channelCount, 4);
    EXPECT_EQ(r.lut.gridCount[0], 5);
    EXPECT_EQ(r.lut.gridCount[2], 5);
    // Grid positions spread 0..255 over the five points: the last is 255, and the second is 255 /
    // 4 = 63.75, stored rounded as 64.
    EXPECT_EQ(r.lut.gridPos[1][4], 255);
    EXPECT_EQ(r.lut.gridPos[0][1], 64);
    EXPECT_EQ(r.lut.inkCode[3], 0);
    EXPECT_EQ(r.lut.targetGamma, 150);
    EXPECT_EQ(r.lut.dblGamma[0], 180);
    EXPECT_EQ(r.lut.dblGamma[1], 120);
    EXPECT_EQ(r.lut.encodeInfo, 1);
    EXPECT_EQ(r.lut.exGray, nullptr);
    ASSERT_NE(r.lut.nodes, nullptr);
    // Node (2, 3, 4), channel 1.
    EXPECT_EQ(r.lut.nodes[((2 * 5 + 3) * 5 + 4) * 4 + 1], 2 * 50 + 3 * 10 + 4 + 3);
}

TEST(LutInfo, PlanarContainerIsReinterleaved)
{
    LutBuilder b = colour();
    Bytes plain = b.build();
    // The encoder must be told where the node table starts and how many nodes and channels it has,
    // because only that part is stored plane by plane. Decoding has to find the same facts in the
    // header to restore the interleaved order.
    Bytes packed = ResourceEncoder::compressPlanarLut(plain, b.nodeTableOffset(), b.nodeCount(), b.inkCodes.size());
    Reader r;
    DecompCommonInfo* state = nullptr;
    ASSERT_EQ(QRVDeCompNew(&state, r.memory), QRV_OK);
    // The decoder hands out a pointer and a length, not a filled buffer. The bytes are compared
    // before the next QRVDeComp call reuses the same state and variables.
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(QRVDeComp(state, packed.data(), static_cast<uint32_t>(packed.size()), &data, &length, r.memory), QRV_OK);
    EXPECT_EQ(Bytes(data, data + length), plain);

    LutBuilder none = colour();
    none.inkCodes.clear();
    Bytes empty = none.build();
    // Wraps the bytes directly instead of through compressPlanarLut, so the container kind
    // promises a planar table while the header gives no channels to interleave. The decoder must
    // refuse with its planar error.
    Bytes zeroChannels = ResourceEncoder::container(ResourceEncoder::encodeStream(empty), kContainerPlanarLut);
    EXPECT_EQ(QRVDeComp(state, zeroChannels.data(), static_cast<uint32_t>(zeroChannels.size()), &data, &length, r.memory),
        QRV_ERR_PLANAR_LUT);
    Bytes notNv = empty;
    notNv[0] = 'X';
    Bytes wrongName = ResourceEncoder::container(ResourceEncoder::encodeStream(notNv), kContainerPlanarLut);
    EXPECT_EQ(QRVDeComp(state, wrongName.data(), static_cast<uint32_t>(wrongName.size()), &data, &length, r.memory),
        QRV_ERR_PLANAR_LUT);
}

TEST(LutInfo, OlderLayoutIsReinterleavedToo)
{
    // Builds the older header by hand: 76 bytes, with "NV" at the start, '1' at byte 15, three
    // grid counts of 2 at bytes 72 to 74 and the channel count 3 at byte 75.
    Bytes old(76, 0);
    old[0] = 'N', old[1] = 'V', old[14] = ' ', old[15] = '1';
    old[72] = old[73] = old[74] = 2;
    old[75] = 3;
    // Two grid positions for each of the three axes, 0 and 255, fill bytes 76 to 81.
    for (int i = 0; i < 6; ++i)
        old.push_back(i % 2 ? 255 : 0);
    // The 24 node bytes all differ, so a byte put back in the wrong place cannot go unnoticed.
    for (int i = 0; i < 24; ++i)
        old.push_back(static_cast<uint8_t>(i));
    // The node table starts at 76 + 6 = 82 and holds 2 * 2 * 2 = 8 nodes of 3 channels.
    Bytes packed = ResourceEncoder::compressPlanarLut(old, 82, 8, 3);
    MemoryScope scope;
    DecompCommonInfo* state = nullptr;
    ASSERT_EQ(QRVDeCompNew(&state, scope.memory), QRV_OK);
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(QRVDeComp(state, packed.data(), static_cast<uint32_t>(packed.size()), &data, &length, scope.memory), QRV_OK);
    EXPECT_EQ(Bytes(data, data + length), old);
    // Seventy bytes keep the signature but end before the grid counts at byte 72, so the table's
    // shape cannot be read.
    Bytes cut(old.begin(), old.begin() + 70);
    Bytes tooShort = ResourceEncoder::container(ResourceEncoder::encodeStream(cut), kContainerPlanarLut);
    EXPECT_EQ(QRVDeComp(state, tooShort.data(), static_cast<uint32_t>(tooShort.size()), &data, &length, scope.memory),
        QRV_ERR_PLANAR_LUT);
}

TEST(LutInfo, BlackOnlyInkSetBuildsAGreyDiagonal)
{
    LutBuilder b;
    b.inkCodes = {0};
    b.monoGrid = 17;
    Reader r;
    ASSERT_EQ(r.read(b.build(), 0), QRV_OK);
    EXPECT_EQ(r.lut.dimension, 3);
    EXPECT_EQ(r.lut.channelCount, 1);
    EXPECT_EQ(r.lut.gridCount[1], 17);
    std::vector<uint8_t> pos = b.gridPositions(17);
    int nonZero = 0;
    // Counts over the whole cube of 4,913 nodes, so a value off the diagonal would raise the total
    // as surely as a missing one would lower it.
    for (int i = 0; i < 17 * 17 * 17; ++i)
        nonZero += r.lut.nodes[i] != 0;
    EXPECT_EQ(nonZero, 16);  // the last diagonal node is 255 - 255 = 0
    // Equal indices on the three axes address the grey diagonal; its ink is the inverse of the
    // grid position, full at black and zero at white.
    EXPECT_EQ(r.lut.nodes[(8 * 17 + 8) * 17 + 8], 255 - pos[8]);
}

TEST(LutInfo, TagOrderAndOptionalTags)
{
    LutBuilder b = colour();
    b.exGray = true;
    b.valueFormat = 1;
    Reader r;
    ASSERT_EQ(r.read(b.build()), QRV_OK);  // "encd" comes after "egry"
    ASSERT_NE(r.lut.exGray, nullptr);
    EXPECT_EQ(r.lut.exGray->valueFormat, 1);
    EXPECT_EQ(r.lut.exGray->pointCount, 3);
    EXPECT_EQ(r.lut.exGray->values[4], 255 - 128);

    LutBuilder noClut = colour();
    // A missing colour table is accepted here and leaves the fields empty. The grey nodes are
    // dropped too, which is allowed with intent 0 but refused with intent 2 in
    // RefusesBrokenResources.
    noClut.omit.insert("clut");
    noClut.grayNodes = false;
    ASSERT_EQ(r.read(noClut.build()), QRV_OK);
    EXPECT_EQ(r.lut.dimension, 0);
    EXPECT_EQ(r.lut.nodes, nullptr);

    LutBuilder graph = colour();
    // Negative settings check that the stored bytes are read as signed: -5 must not come back as
    // 251.
    graph.hue = std::array<int8_t, 3>{-5, 6, 7};
    graph.chroma = -9;
    ASSERT_EQ(r.read(graph.build(), 1, 2), QRV_OK);
    EXPECT_EQ(r.graph.gammaConvert[0], 255);
    EXPECT_EQ(r.graph.hue[0], -5);
    EXPECT_EQ(r.graph.chroma, -9);
    EXPECT_EQ(r.graph.isColor, 1);
    ASSERT_NE(r.graph.grayNodes, nullptr);
    EXPECT_EQ(r.graph.grayNodes[0], 255);
    // The same resource read with intent 0 leaves the hue at the cleared zero, although its tags
    // are present.
    ASSERT_EQ(r.read(graph.build(), 1, 0), QRV_OK);
    EXPECT_EQ(r.graph.hue[0], 0);
}

TEST(LutInfo, RefusesBrokenResources)
{
    // Starts from a fresh valid resource for each change, so a case differs from an accepted one
    // only in what its lambda sets.
    auto with = [](void (*change)(LutBuilder&)) {
        LutBuilder b = colour();
        change(b);
        return b.build();
    };
    Bytes good = colour().build();
    Bytes badSignature = good;
    badSignature[15] = '4';
    Bytes emptyDirectory = good;
    std::memset(emptyDirectory.data() + 20, 0, 4);
    Bytes directoryPastEnd = good;
    // Changes one byte of the field that was zeroed for the empty directory, so that the directory
    // claims to reach beyond the data.
    directoryPastEnd[20] = 200;
    Bytes blockPastEnd = good;
    // In little-endian order these two bytes give 0xFFF0, or 65,520, far more than this small
    // resource holds.
    blockPastEnd[28] = 0xF0;
    blockPastEnd[29] = 0xFF;
    // Keeps the header and just ten of the 5 * 5 * 5 * 4 = 500 node bytes.
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(colour().nodeTableOffset() + 10));
    // Ink set 0 appears where the mono tags are needed, ink set 1 where the colour tags are. The
    // size cases shrink the other dimension, with grid 2 for 17 channels and one ink for a grid of
    // 65, to keep the resources small. The last case uses intact bytes: it is the combination of
    // arguments that is refused, with a different code.
    struct Case {
        const char* name;
        Bytes bytes;
        int inkSet, intent, adjustSwitch;
        int32_t expected;
    } cases[] = {
        {"signature byte", badSignature, 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"empty directory", emptyDirectory, 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"directory beyond the resource", directoryPastEnd, 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"block beyond the resource", blockPastEnd, 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"node table cut short", truncated, 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"no encd", with([](LutBuilder& b) { b.omit.insert("encd"); }), 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"no gamma", with([](LutBuilder& b) { b.omit.insert("gama"); }), 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"gamma 0", with([](LutBuilder& b) { b.gamma = 0; }), 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"no colour double gamma", with([](LutBuilder& b) { b.omit.insert("cdbg"); }), 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"no mono double gamma", with([](LutBuilder& b) { b.omit.insert("mdbg"); }), 0, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"double gamma with D2 0", with([](LutBuilder& b) { b.dblGamma = std::make_pair(uint16_t(100), uint16_t(0)); }), 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"extended grey with gamma 0", with([](LutBuilder& b) { b.exGray = true; b.exGrayGamma = 0; }), 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"17 channels", with([](LutBuilder& b) { b.inkCodes.assign(17, 1); b.grid = 2; b.node = nullptr; }), 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"grid of 65", with([](LutBuilder& b) { b.grid = 65; b.inkCodes = {1}; b.node = nullptr; }), 1, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"black-only without mlut", with([](LutBuilder& b) { b.omit.insert("mlut"); }), 0, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"mlut of 65", with([](LutBuilder& b) { b.monoGrid = 65; }), 0, 0, 0, QRV_ERR_LUT_RESOURCE},
        {"graph adjustments without cgry", with([](LutBuilder& b) { b.grayNodes = false; }), 1, 2, 0, QRV_ERR_LUT_RESOURCE},
        {"grey nodes with the adjustment switch on", good, 1, 2, 1, QRV_ERR_NO_PRINT_MODE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r;
        EXPECT_EQ(r.read(c.bytes, c.inkSet, c.intent, c.adjustSwitch), c.expected);
    }
}

TEST(LutInfo, ResourceInkCodesOutsideTheCodeSpaceBecomeDefault)
{
    // Among the tested codes, 0 to 19 and several from 128 up pass through. Codes in the gaps,
    // such as 20, 127 and 134, turn into 254, as does 255.
    struct Case {
        int32_t in, out;
    } cases[] = {{0, 0}, {19, 19}, {20, 254}, {127, 254}, {128, 128}, {133, 133}, {134, 254}, {142, 142}, {144, 144}, {254, 254}, {255, 254}};
    for (const Case& c : cases)
        EXPECT_EQ(qrv_rc_ink_code_to_color_code(c.in), c.out) << c.in;
}
