// Reader of tagged colour LUT resources.
#include "LutInfo.h"

#include "ByteUtil.h"
#include "QrvStatus.h"

#include <cstring>

namespace {

// Where each tag's content lies, gathered in one walk of the directory and read afterwards.
struct TagScan {
    // A flag tells a tag that was found from one whose values are zero. The size_t fields are
    // offsets from the start of the resource, not of the block.
    bool clut = false, mlut = false, dbg = false, gama = false, encd = false, egry = false, cgry = false,
         gmcn = false;
    // "clut"
    int dimension = 0, channels = 0, grid[4] = {};
    size_t clutCodes = 0, clutPositions = 0, clutNodes = 0;
    // "mlut"
    int monoCount = 0;
    size_t monoPositions = 0;
    // the rest
    int32_t dblGamma[2] = {};
    int32_t targetGamma = 0;
    int32_t encodeInfo = 0, valueFormat = 0;
    int egryValues = 0, egryPoints = 0, egryGamma = 0, egryKind = 0;
    size_t egryPositions = 0;
    size_t grayNodes = 0;
    size_t gammaConvert = 0;
};

bool tagIs(const QrvBytes& in, size_t offset, const char* tag)
{
    return std::memcmp(in.data + offset, tag, 4) == 0;
}

// The block holds its counts, then one ink code per channel, the grid positions of the axes and
// the node bytes. Only offsets are kept; the whole length is checked here, so QRVLUTRead copies
// from them without checking again.
int32_t scanClut(const QrvBytes& in, size_t b, TagScan& s)
{
    if (!in.has(b, 10))
        return QRV_ERR_LUT_RESOURCE;
    s.dimension = in.u8(b + 4);
    s.channels = in.u8(b + 5);
    // A dimension other than 3 is taken as 4. The axis counts start at byte 7, so three axes need
    // 10 bytes and four need 11.
    int axes = s.dimension == 3 ? 3 : 4;
    if (axes == 4 && !in.has(b, 11))
        return QRV_ERR_LUT_RESOURCE;
    if (s.channels > kLutMaxChannels)
        return QRV_ERR_LUT_RESOURCE;
    uint64_t positions = 0;
    for (int axis = 0; axis < axes; ++axis) {
        s.grid[axis] = in.u8(b + 7 + axis);
        // A row of gridPos has kLutMaxGrid bytes, and the limit also keeps the node product below
        // at 16 * 64^4 = 2^28 or less.
        if (s.grid[axis] > kLutMaxGrid)
            return QRV_ERR_LUT_RESOURCE;
        positions += static_cast<uint64_t>(s.grid[axis]);
    }
    s.clutCodes = b + 7 + axes;
    s.clutPositions = s.clutCodes + s.channels;
    s.clutNodes = s.clutPositions + positions;
    // The first axis stands for all of them; QRVLUTRead refuses a table whose axes differ. Four
    // channels on three axes of 17 points take 4 * 17^3 = 19652 bytes.
    uint64_t nodes = static_cast<uint64_t>(s.channels) * s.grid[0] * s.grid[0] * s.grid[0];
    if (axes == 4)
        nodes *= s.grid[0];
    if (!in.has(s.clutCodes, s.channels + positions + nodes))
        return QRV_ERR_LUT_RESOURCE;
    s.clut = true;
    return QRV_OK;
}

// `tag` is the directory entry's name, `b` the start of its block.
int32_t scanTag(const QrvBytes& in, size_t tag, size_t b, int inkSetCode, bool graph, TagScan& s, GRAPH_STRUCT* g)
{
    // Even an unknown tag must point to four readable bytes, so one bad offset refuses the whole
    // resource.
    if (!in.has(b, 4))
        return QRV_ERR_LUT_RESOURCE;
    // Ink set 0 skips clut and egry, the others skip mlut, so one resource may carry both kinds.
    bool colour = inkSetCode != 0;
    if (tagIs(in, tag, "clut")) {
        if (colour)
            return scanClut(in, b, s);
    } else if (tagIs(in, tag, "mlut")) {
        if (colour)
            return QRV_OK;
        if (!in.has(b, 8))
            return QRV_ERR_LUT_RESOURCE;
        int n = in.u8(b + 7);
        if (n > kLutMaxGrid || !in.has(b + 8, 2 * static_cast<size_t>(n)))
            return QRV_ERR_LUT_RESOURCE;
        s.monoCount = n;
        s.monoPositions = b + 8;
        s.mlut = true;
    } else if (tagIs(in, tag, colour ? "cdbg" : "mdbg")) {
        if (!in.has(b, 8))
            return QRV_ERR_LUT_RESOURCE;
        s.dblGamma[0] = in.u16(b + 4);
        s.dblGamma[1] = in.u16(b + 6);
        s.dbg = true;
    } else if (tagIs(in, tag, "gama")) {
        if (!in.has(b, 6))
            return QRV_ERR_LUT_RESOURCE;
        s.targetGamma = in.u16(b + 4);
        s.gama = true;
    } else if (tagIs(in, tag, "encd")) {
        if (!in.has(b, 7))
            return QRV_ERR_LUT_RESOURCE;
        s.encodeInfo = in.u8(b + 4);
        s.valueFormat = in.u8(b + 6);
        s.encd = true;
    } else if (tagIs(in, tag, "egry")) {
        if (!colour)
            return QRV_OK;
        if (!in.has(b, 14))
            return QRV_ERR_LUT_RESOURCE;
        s.egryValues = in.u8(b + 5);
        s.egryPoints = in.u8(b + 7);
        s.egryGamma = in.u16(b + 8);
        s.egryKind = in.u8(b + 10);
        // One byte per value lies between the 14-byte header and the positions; the 16-bit values
        // follow the positions.
        s.egryPositions = b + 14 + s.egryValues;
        size_t values = 2 * static_cast<size_t>(s.egryPoints) * s.egryValues;
        if (!in.has(s.egryPositions, s.egryPoints + values))
            return QRV_ERR_LUT_RESOURCE;
        s.egry = true;
    } else if (tagIs(in, tag, "cgry")) {
        if (!in.has(b, 8))
            return QRV_ERR_LUT_RESOURCE;
        // The length depends on the grid and channels of clut, which may come later in the
        // directory, so QRVLUTRead checks the range.
        s.grayNodes = b + 8 + in.u8(b + 5) + in.u8(b + 7);
        s.cgry = true;
    } else if (tagIs(in, tag, "gmcn")) {
        if (!in.has(b + 6, 256))
            return QRV_ERR_LUT_RESOURCE;
        s.gammaConvert = b + 6;
        s.gmcn = true;
    } else if (graph && tagIs(in, tag, "dncn")) {
        if (!in.has(b, 7))
            return QRV_ERR_LUT_RESOURCE;
        // The graph controls are written during the walk, so they are already set if a later check
        // refuses the resource. The bytes are signed: 0xFF gives -1.
        for (int i = 0; i < 3; ++i)
            g->density[i] = static_cast<int8_t>(in.u8(b + 4 + i));
    } else if (graph && tagIs(in, tag, "hucn")) {
        if (!in.has(b, 7))
            return QRV_ERR_LUT_RESOURCE;
        for (int i = 0; i < 3; ++i)
            g->hue[i] = static_cast<int8_t>(in.u8(b + 4 + i));
    } else if (graph && tagIs(in, tag, "chcn")) {
        if (!in.has(b, 5))
            return QRV_ERR_LUT_RESOURCE;
        g->chroma = static_cast<int8_t>(in.u8(b + 4));
    }
    return QRV_OK;
}

} // namespace

// Passes the listed codes and folds all others, negative ones included, into 254: 19 stays 19, 20
// becomes 254.
int32_t qrv_rc_ink_code_to_color_code(int32_t code)
{
    if ((code >= 0 && code <= 19) || (code >= 128 && code <= 133) || (code >= 142 && code <= 144) || code == 254)
        return code;
    return 254;
}

// Gives 0 for a LUT without a table, which QRVLUTRead takes as nothing to allocate. Holds only for
// equal axes, since the first count is used for all.
uint64_t QRVLUTNodeBytes(const LutInfo* lut)
{
    if (!lut || lut->dimension == 0)
        return 0;
    uint64_t n = static_cast<uint64_t>(lut->gridCount[0]);
    uint64_t nodes = n * n * n * (lut->dimension == 3 ? 1 : n);
    return nodes * static_cast<uint64_t>(lut->channelCount);
}

// The walk gathers offsets and scalars in TagScan, the checks follow, and only then is the LUT
// filled, so the tags may come in any order. Tables are allocated from the given memory block, and
// an error return frees none of them here.
int32_t QRVLUTRead(LutInfo* lut, ADJUST_INFO* adjust, const uint8_t* data, uint32_t length,
    int inkSetCode, MemManageBlock* memory)
{
    if (!lut || !adjust || !data || !memory)
        return QRV_ERR_BAD_OBJECT;
    QrvBytes in{data, length};
    if (!in.has(0, 24) || in.u8(15) != '5')
        return QRV_ERR_LUT_RESOURCE;
    uint32_t count = in.u32(20);
    // An entry is a four-byte tag and a four-byte offset. The product is widened because a count
    // of 0x20000000 times 8 would wrap to 0 in 32 bits and pass.
    if (count == 0 || !in.has(24, uint64_t(count) * 8))
        return QRV_ERR_LUT_RESOURCE;
    GRAPH_STRUCT* graph = adjust->graph;
    TagScan s;
    for (uint32_t i = 0; i < count; ++i) {
        size_t entry = 24 + 8 * size_t(i);
        int32_t code = scanTag(in, entry, in.u32(entry + 4), inkSetCode, graph != nullptr, s, graph);
        if (code != QRV_OK)
            return code;
    }
    // Without a gamma or a double gamma the adjustment and the regridding would divide by zero.
    if (!s.encd || !s.gama || s.targetGamma == 0 || !s.dbg || s.dblGamma[1] == 0)
        return QRV_ERR_LUT_RESOURCE;
    if (s.egry && s.egryGamma == 0)
        return QRV_ERR_LUT_RESOURCE;
    bool colour = inkSetCode != 0;
    if (!colour && !s.mlut)
        return QRV_ERR_LUT_RESOURCE;
    // The node table follows the first axis; a table whose axes differ cannot be regridded.
    if (colour && s.clut) {
        int axes = s.dimension == 3 ? 3 : 4;
        for (int axis = 0; axis < axes; ++axis) {
            if (s.grid[axis] != s.grid[0] || s.grid[axis] < 2)
                return QRV_ERR_LUT_RESOURCE;
        }
        if (s.channels < 1)
            return QRV_ERR_LUT_RESOURCE;
    }
    if (!colour && s.monoCount < 2)
        return QRV_ERR_LUT_RESOURCE;

    lut->dblGamma[0] = s.dblGamma[0];
    lut->dblGamma[1] = s.dblGamma[1];
    lut->targetGamma = s.targetGamma;
    lut->encodeInfo = s.encodeInfo;
    // A colour resource without clut is accepted; dimension and nodes then stay as the caller
    // passed them.
    if (colour && s.clut) {
        lut->dimension = s.dimension == 3 ? 3 : 4;
        lut->channelCount = s.channels;
        for (int c = 0; c < s.channels; ++c)
            lut->inkCode[c] = in.u8(s.clutCodes + c);
        // Positions are packed axis after axis. gridPos has three rows, so the positions of a
        // fourth axis are not copied; clutNodes already steps over them.
        size_t position = s.clutPositions;
        for (int axis = 0; axis < 3; ++axis) {
            lut->gridCount[axis] = s.grid[axis];
            std::memcpy(lut->gridPos[axis], data + position, s.grid[axis]);
            position += s.grid[axis];
        }
    } else if (!colour) {
        lut->dimension = 3;
        lut->channelCount = 1;
        lut->inkCode[0] = 0;
        for (int axis = 0; axis < 3; ++axis) {
            lut->gridCount[axis] = s.monoCount;
            std::memcpy(lut->gridPos[axis], data + s.monoPositions, s.monoCount);
        }
    }

    int32_t status = QRV_OK;
    uint64_t size = QRVLUTNodeBytes(lut);
    if (size) {
        lut->nodes = static_cast<uint8_t*>(QRVMemAlloc(memory, size, 1, &status));
        if (!lut->nodes)
            return status;
        if (colour) {
            std::memcpy(lut->nodes, data + s.clutNodes, size);
        } else {
            uint64_t n = static_cast<uint64_t>(s.monoCount);
            // Value j goes to the node whose three indices all equal j, the grey diagonal. With n
            // = 17, j = 2 lands at (2 * 17 + 2) * 17 + 2 = 614.
            for (uint64_t j = 0; j < n; ++j)
                lut->nodes[(j * n + j) * n + j] = in.u8(s.monoPositions + n + j);
        }
    }

    if (colour && s.egry) {
        if (s.egryPoints > kExGrayMaxPoints)
            return QRV_ERR_LUT_RESOURCE;
        ExGrayInfo* gray = QRVMemNew<ExGrayInfo>(memory, &status);
        if (!gray)
            return status;
        gray->kind = s.egryKind;
        gray->pointCount = s.egryPoints;
        gray->valueCount = s.egryValues;
        gray->gamma = s.egryGamma;
        gray->valueFormat = s.valueFormat;
        std::memcpy(gray->pos, data + s.egryPositions, s.egryPoints);
        uint64_t values = uint64_t(s.egryPoints) * s.egryValues;
        gray->values = QRVMemNew<int32_t>(memory, &status, values ? values : 1);
        if (!gray->values)
            return status;
        size_t cursor = s.egryPositions + s.egryPoints;
        for (uint64_t v = 0; v < values; ++v)
            gray->values[v] = in.u16(cursor + 2 * v);
        // Attached last, so the LUT never receives a table whose values are not filled in.
        lut->exGray = gray;
    }

    if (graph) {
        if (colour && !s.cgry)
            return QRV_ERR_LUT_RESOURCE;
        if (colour && s.cgry) {
            if (adjust->adjustSwitch != 0)
                return QRV_ERR_NO_PRINT_MODE;
            // One set of channels for each grid point, 17 * 4 = 68 bytes for example. This is the
            // range check that scanTag had to put off.
            uint64_t bytes = uint64_t(lut->gridCount[0]) * lut->channelCount;
            if (!in.has(s.grayNodes, bytes))
                return QRV_ERR_LUT_RESOURCE;
            graph->grayNodes = static_cast<uint8_t*>(QRVMemAlloc(memory, bytes ? bytes : 1, 1, &status));
            if (!graph->grayNodes)
                return status;
            std::memcpy(graph->grayNodes, data + s.grayNodes, bytes);
        }
        // The first entry stays 255 without a gmcn curve. A curve overwrites all 256 entries, this
        // one included, so it must be copied afterwards.
        graph->gammaConvert[0] = 255;
        if (colour && s.gmcn)
            std::memcpy(graph->gammaConvert, data + s.gammaConvert, 256);
        graph->isColor = colour ? 1 : 0;
    }
    return QRV_OK;
}

// Returns null on failure, with the reason in status. A null status is refused first because no
// reason could be reported through it.
LutInfo* QRVLUTCreate(ADJUST_INFO* adjust, int lutResource, int inkSetCode, MemManageBlock* memory,
    ResManageInfo* resources, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!adjust || !memory || !resources) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* lut = QRVMemNew<LutInfo>(memory, status);
    if (!lut)
        return nullptr;
    // This must precede the read, since scanTag looks at the graph tags only when there is a graph
    // structure to fill.
    if (adjust->adjustIntent == 2) {
        adjust->graph = QRVMemNew<GRAPH_STRUCT>(memory, status);
        if (!adjust->graph)
            return nullptr;
    }
    *status = QRVReadResource(resources, lutResource, [&](const uint8_t* data, uint32_t length) {
        return QRVLUTRead(lut, adjust, data, length, inkSetCode, memory);
    });
    return *status == QRV_OK ? lut : nullptr;
}
