// Resource decompressor: adaptive canonical Huffman code plus LZ back-references.
#include "Decompressor.h"

#include "ByteUtil.h"
#include "QrvStatus.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kLeafSentinel = 32767;
constexpr int kMaxDepth = kDecompSymbols;  // a tree of 392 leaves is never deeper
constexpr uint32_t kWindowMask = kDecompWindowSize - 1;

// Shell sort of the counts in descending order over fixed gaps; equal counts are never swapped,
// and the resulting order decides the code, so it is kept exactly.
void sortCounts(int32_t* counts, int32_t* sorted)
{
    static constexpr int kGaps[] = {196, 98, 49, 24, 12, 6, 3, 1};
    for (int gap : kGaps) {
        for (int i = 0; i <= kDecompSymbols - 1 - gap; ++i) {
            for (int j = i; j >= 0 && counts[j] < counts[j + gap]; j -= gap) {
                std::swap(counts[j], counts[j + gap]);
                std::swap(sorted[j], sorted[j + gap]);
            }
        }
    }
}

} // namespace

void makecode_r(DecompCommonInfo* state)
{
    int32_t counts[kDecompSymbols];
    std::memcpy(counts, state->count, sizeof(counts));
    for (int i = 0; i < kDecompSymbols; ++i)
        state->sorted[i] = i;
    sortCounts(counts, state->sorted);

    // Two queues: leaves from the smallest count up, internal nodes in creation order.
    int nextLeaf = kDecompSymbols - 1;
    int nextNode = 0;
    auto weightOf = [&](int32_t ref) {
        return ref >= kDecompSymbols ? state->tree[ref - kDecompSymbols].weight : counts[ref];
    };
    for (int m = 0; m < kDecompSymbols - 1; ++m) {
        int32_t children[2];
        for (int32_t& child : children) {
            int32_t leafWeight = nextLeaf >= 0 ? counts[nextLeaf] : kLeafSentinel;
            bool nodeReady = nextNode < m;
            if (nodeReady && (nextLeaf < 0 || state->tree[nextNode].weight < leafWeight))
                child = kDecompSymbols + nextNode++;
            else
                child = nextLeaf--;
        }
        state->tree[m] = {children[0], children[1], weightOf(children[0]) + weightOf(children[1])};
    }

    // Leaves per depth, walking from the root with an explicit stack.
    int32_t perDepth[kMaxDepth + 2] = {};
    struct Item {
        int32_t ref;
        int depth;
    };
    Item stack[kDecompSymbols * 2];
    int top = 0;
    stack[top++] = {kDecompSymbols + kDecompSymbols - 2, 0};
    int deepest = 0;
    while (top > 0) {
        Item item = stack[--top];
        if (item.ref < kDecompSymbols) {
            ++perDepth[item.depth];
            deepest = std::max(deepest, item.depth);
            continue;
        }
        const DecompTreeNode& node = state->tree[item.ref - kDecompSymbols];
        stack[top++] = {node.right, item.depth + 1};
        stack[top++] = {node.left, item.depth + 1};
    }

    // Limit the code length to the table width.
    for (int length = deepest; length > kDecompTableBits; --length) {
        while (perDepth[length] > 0) {
            int j = length - 2;
            while (j > 0 && perDepth[j] == 0)
                --j;
            perDepth[length] -= 2;
            perDepth[length - 1] += 1;
            perDepth[j + 1] += 2;
            perDepth[j] -= 1;
        }
    }

    uint32_t code = 0;
    int length = 1;
    while (length <= kDecompTableBits && perDepth[length] == 0)
        ++length;
    for (int position = 0; position < kDecompSymbols; ++position) {
        while (length < kDecompTableBits && perDepth[length] == 0) {
            ++length;
            code <<= 1;
        }
        int32_t symbol = state->sorted[position];
        state->codeLength[symbol] = length;
        uint32_t first = code << (kDecompTableBits - length);
        uint32_t last = (code + 1) << (kDecompTableBits - length);
        for (uint32_t entry = first; entry < last && entry < (1u << kDecompTableBits); ++entry)
            state->decodeTable[entry] = symbol;
        ++code;
        --perDepth[length];
    }
    for (int32_t& count : state->count)
        count = 1;
    state->counter = kDecompSymbols;
}

uint32_t QRVDecompress(const uint8_t* input, uint32_t inputLength, uint8_t* output,
    uint32_t outputLength, DecompCommonInfo* state)
{
    std::memset(state->decodeTable, 0, sizeof(state->decodeTable));
    std::memset(state->codeLength, 0, sizeof(state->codeLength));
    std::memset(state->count, 0, sizeof(state->count));
    state->counter = 0;
    std::memset(state->window, 0, sizeof(state->window));
    state->outputEnd = output + outputLength;
    state->outputCursor = output;
    if (inputLength < 4)
        return 0;
    uint32_t remaining = qrv_le_to_uint32(input);
    if (remaining == 0)
        return inputLength;
    for (int32_t& count : state->count)
        count = 1;
    makecode_r(state);
    state->counter = kDecompStartCounter;

    uint32_t accumulator = 0;
    int bits = 0;
    uint32_t inputPosition = 4;
    auto refill = [&](int wanted) {
        while (bits < wanted) {
            uint8_t next = inputPosition < inputLength ? input[inputPosition] : 0;
            ++inputPosition;
            accumulator = (accumulator << 8) | next;
            bits += 8;
        }
    };
    auto readBits = [&](int width) -> uint32_t {
        refill(width);
        bits -= width;
        return (accumulator >> bits) & ((1u << width) - 1);
    };
    uint32_t window = 0;
    uint32_t lastDistance = 1;
    uint32_t lastLength = 1;
    bool overflow = false;
    for (;;) {
        refill(kDecompTableBits);
        int32_t symbol = state->decodeTable[(accumulator >> (bits - kDecompTableBits)) & 0xFFF];
        bits -= state->codeLength[symbol];
        ++state->count[symbol];
        if (++state->counter == kDecompRebuildCounter)
            makecode_r(state);
        if (symbol == kDecompAbortSymbol)
            return 0;
        if (symbol < kDecompAbortSymbol) {
            if (state->outputCursor >= state->outputEnd)
                return 0;
            *state->outputCursor++ = static_cast<uint8_t>(symbol);
            state->window[window] = static_cast<uint8_t>(symbol);
            window = (window + 1) & kWindowMask;
            if (--remaining == 0)
                break;
            continue;
        }
        int v = symbol - kDecompFirstReference;
        int distanceClass = v / 9;
        int lengthClass = v % 9;
        uint32_t distance = lastDistance;
        if (distanceClass == 1)
            distance = 1;
        else if (distanceClass >= 2)
            distance = (1u << (distanceClass - 1)) + readBits(distanceClass - 1);
        uint32_t lengthValue = lastLength;
        if (lengthClass == 1)
            lengthValue = 1;
        else if (lengthClass >= 2)
            lengthValue = (1u << (lengthClass - 1)) + readBits(lengthClass - 1);
        lastDistance = distance;
        lastLength = lengthValue;
        uint32_t copy = std::min(lengthValue + 2, remaining);
        uint32_t source = (window + kDecompWindowSize - distance) & kWindowMask;
        for (uint32_t i = 0; i < copy; ++i) {
            if (state->outputCursor >= state->outputEnd) {
                overflow = true;
                break;
            }
            uint8_t byte = state->window[source];
            *state->outputCursor++ = byte;
            state->window[window] = byte;
            window = (window + 1) & kWindowMask;
            source = (source + 1) & kWindowMask;
        }
        remaining -= copy;
        if (remaining == 0)
            break;
    }
    if (overflow)
        return 0;
    return static_cast<uint32_t>(state->outputCursor - output);
}

int32_t QRVDeCompNew(DecompCommonInfo** state, MemManageBlock* memory)
{
    if (!state || !memory)
        return QRV_ERR_BAD_OBJECT;
    int32_t status = QRV_OK;
    *state = QRVMemNew<DecompCommonInfo>(memory, &status);
    return status;
}

namespace {

int32_t releaseExpanded(DecompCommonInfo* state, MemManageBlock* memory)
{
    if (!state->expanded)
        return QRV_OK;
    int32_t code = QRVMemFree(memory, state->expanded);
    if (code != QRV_OK)
        return code;
    state->expanded = nullptr;
    state->capacity = 0;
    return QRV_OK;
}

} // namespace

int32_t QRVDeCompDelete(DecompCommonInfo* state, MemManageBlock* memory)
{
    if (!state || !memory)
        return QRV_ERR_BAD_OBJECT;
    int32_t code = releaseExpanded(state, memory);
    if (code != QRV_OK)
        return code;
    return QRVMemFree(memory, state);
}

namespace {

struct NodeTable {
    uint64_t start = 0;
    uint64_t size = 0;
    uint32_t channels = 0;
};

bool locateOldLayout(const QrvBytes& in, NodeTable& table)
{
    uint8_t kind = in.u8(15);
    if (kind != '1' && kind != '2' && kind != '3')
        return false;
    if (!in.has(0, 76))
        return false;
    uint64_t g1 = in.u8(72), g2 = in.u8(73), g3 = in.u8(74);
    table.channels = in.u8(75);
    table.start = 76 + g1 + g2 + g3;
    table.size = g1 * g2 * g3 * table.channels;
    return true;
}

bool locateTaggedLayout(const QrvBytes& in, NodeTable& table)
{
    if (!in.has(15, 2) || in.u8(15) != '5' || in.u8(16) != '5')
        return false;
    for (size_t position = 16; in.has(position, 8); position += 4) {
        if (std::memcmp(in.data + position, "clut", 4) != 0)
            continue;
        uint32_t offset = in.u32(position + 4);
        if (!in.has(offset, 11) || std::memcmp(in.data + offset, "clut", 4) != 0)
            return false;
        uint8_t dimension = in.u8(offset + 4);
        if (dimension != 3 && dimension != 4)
            return false;
        table.channels = in.u8(offset + 5);
        uint64_t sum = 0;
        uint64_t product = 1;
        for (int axis = 0; axis < dimension; ++axis) {
            sum += in.u8(offset + 7 + axis);
            product *= in.u8(offset + 7 + axis);
        }
        table.start = offset + (dimension == 3 ? 10 : 11) + table.channels + sum;
        table.size = product * table.channels;
        return true;
    }
    return false;
}

} // namespace

int32_t QRVInterleaveLut(uint8_t* data, uint32_t length, MemManageBlock* memory)
{
    QrvBytes in{data, length};
    if (!in.has(0, 16) || data[0] != 'N' || data[1] != 'V')
        return QRV_ERR_PLANAR_LUT;
    NodeTable table;
    bool found = (data[14] == ' ' || data[14] == '2') ? locateOldLayout(in, table)
                                                     : locateTaggedLayout(in, table);
    if (!found || table.channels < 1 || table.size > length || !in.has(table.start, table.size)
        || table.size % table.channels != 0)
        return QRV_ERR_PLANAR_LUT;
    uint64_t nodes = table.size / table.channels;
    int32_t status = QRV_OK;
    auto* temporary = static_cast<uint8_t*>(QRVMemAlloc(memory, table.size, 0, &status));
    if (!temporary)
        return status;
    uint8_t* stored = data + table.start;
    for (uint64_t node = 0; node < nodes; ++node) {
        for (uint32_t channel = 0; channel < table.channels; ++channel)
            temporary[node * table.channels + channel] = stored[channel * nodes + node];
    }
    std::memcpy(stored, temporary, table.size);
    return QRVMemFree(memory, temporary);
}

int32_t QRVDeComp(DecompCommonInfo* state, const uint8_t* resource, uint32_t length,
    const uint8_t** data, uint32_t* dataLength, MemManageBlock* memory)
{
    if (!state || !resource || !data || !dataLength || !memory)
        return QRV_ERR_CONTAINER;
    bool magic = length >= 8 && std::memcmp(resource, kContainerMagic, sizeof(kContainerMagic)) == 0;
    bool plain = magic && resource[7] == kContainerPlain;
    bool planar = magic && resource[7] == kContainerPlanarLut;
    if (!plain && !planar) {
        *data = resource;
        *dataLength = length;
        return QRV_OK;
    }
    if (length < 12)
        return QRV_ERR_CONTAINER;
    uint32_t coded = qrv_le_to_uint32(resource + 8);
    // The coded stream must lie inside the resource.
    if (coded > length - 12 || coded < 4)
        return QRV_ERR_CONTAINER;
    uint32_t expanded = qrv_le_to_uint32(resource + 12);
    // No symbol yields more than 257 bytes, and none is shorter than one bit: a larger expanded
    // length cannot come from this stream and would only make the decoder run on padding.
    if (expanded == 0 || expanded > kContainerMaxExpanded || uint64_t(expanded) > uint64_t(coded) * 8 * 257 + 257)
        return QRV_ERR_CONTAINER;
    if (expanded > state->capacity) {
        int32_t status = releaseExpanded(state, memory);
        if (status != QRV_OK)
            return status;
        state->expanded = static_cast<uint8_t*>(QRVMemAlloc(memory, expanded, 1, &status));
        if (!state->expanded)
            return status;
        state->capacity = expanded;
    }
    uint32_t produced = QRVDecompress(resource + 12, coded, state->expanded, expanded, state);
    if (produced == 0)
        return QRV_ERR_CONTAINER;
    if (planar) {
        int32_t code = QRVInterleaveLut(state->expanded, produced, memory);
        if (code != QRV_OK)
            return code;
    }
    *data = state->expanded;
    *dataLength = produced;
    return QRV_OK;
}
