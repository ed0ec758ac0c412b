// Dither matrix resources and dither kernels.
#include "DitherMatrix.h"

#include "ByteUtil.h"
#include "QrvStatus.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint8_t kSwitchKind[4] = {0xfc, 0xf9, 0x2e, 0xb8};
constexpr uint8_t kUbecKind[4] = {0xe7, 0xcb, 0x0d, 0x1e};
constexpr uint8_t kDitherKind[4] = {0xcf, 0xf9, 0x2e, 0x47};
constexpr uint8_t kOffsetKind[4] = {0xe7, 0xcb, 0x0d, 0xff};

bool isKind(const QrvBytes& r, const uint8_t* kind)
{
    return r.has(4, 4) && std::memcmp(r.data + 4, kind, 4) == 0;
}

// Ink position of entry k of a switch or offset resource.
int entryPosition(int k, int inkCount)
{
    static constexpr int kOrder[10] = {3, 0, 1, 2, 4, 5, 6, 7, 8, 9};
    return inkCount >= 4 ? kOrder[k] : k;
}

uint32_t interleavedIndex(uint32_t r, uint32_t c, uint32_t w)
{
    return (r - r % 2) * w + 2 * c + r % 2;
}

int32_t read_dt_switch(const QrvBytes& r, int inkCount, int32_t* numbers)
{
    if (!r.has(0, 16) || r.u32(0) < uint32_t(2 * inkCount + 16) || r.u32(0) > r.size || r.u8(8) != 1
        || r.u8(9) < inkCount || !r.has(16, 2 * size_t(inkCount)))
        return QRV_ERR_DITHER_SWITCH;
    for (int k = 0; k < inkCount; ++k)
        numbers[entryPosition(k, inkCount)] = r.u16(16 + 2 * size_t(k));
    return QRV_OK;
}

int32_t readOffsetTable(const QrvBytes& r, HV_STRUCT_TAG* offsets, int inkCount)
{
    size_t at = 0;
    int pairs = inkCount;
    switch (inkCount) {
    case 1:
        offsets[0] = {0, 0};
        return QRV_OK;
    case 4: at = 32; break;
    case 5:
    case 6: at = 48; break;
    case 7: at = 72; break;
    case 8: at = 100; break;
    case 10: at = 100; pairs = 8; break;
    default: return QRV_ERR_DITHER_MATRIX;
    }
    if (!r.has(at, 4 * size_t(pairs)))
        return QRV_ERR_DITHER_MATRIX;
    for (int k = 0; k < pairs; ++k)
        offsets[k] = {r.u16(at + 4 * k), r.u16(at + 4 * k + 2)};
    if (inkCount == 10) {
        offsets[8] = {100, 70};
        offsets[9] = {250, 110};
    }
    return QRV_OK;
}

uint32_t* allocThresholds(MemManageBlock* memory, uint64_t cells, int32_t* status)
{
    return QRVMemNew<uint32_t>(memory, status, cells + 2);
}

int32_t readDither(DITHER_MATRIX_INFO_STRUCT_TAG* m, HV_STRUCT_TAG* offsets, int inkCount, MemManageBlock* memory,
    const QrvBytes& r)
{
    if (!r.has(0, 28))
        return QRV_ERR_DITHER_MATRIX;
    const int version = r.u8(9);
    const uint32_t data = r.u16(10), w = r.u16(12), h = r.u16(14);
    const uint32_t bits = 8u * r.u8(22) + r.u8(23);
    int32_t shift;
    bool horizontal;
    int offsetFlag = 0;
    if (version == 2) {
        if (r.u8(25) != 0)
            return QRV_ERR_DITHER_MATRIX;
        shift = r.u8(24);
        offsetFlag = r.u8(26);
        horizontal = r.u8(27) != 0;
    } else if (version == 3) {
        if (r.u8(27) != 0)
            return QRV_ERR_DITHER_MATRIX;
        shift = r.u16(24);
        horizontal = r.u8(26) != 0;
    } else {
        return QRV_ERR_DITHER_MATRIX;
    }
    if (w == 0 || h == 0 || w % 2 || h % 2 || bits == 0 || bits > 32 || (offsetFlag != 0 && offsetFlag != 25))
        return QRV_ERR_DITHER_MATRIX;
    const uint64_t cells = uint64_t(w) * h;
    if (cells > kMaxMatrixCells || !r.has(data, (cells * bits + 7) / 8))
        return QRV_ERR_DITHER_MATRIX;
    m->width = w;
    m->height = static_cast<int32_t>(h);
    m->hShift = horizontal ? shift : 0;
    m->vShift = horizontal ? 0 : shift;
    if (offsetFlag == 25) {
        int32_t code = readOffsetTable(r, offsets, inkCount);
        if (code != QRV_OK)
            return code;
    }
    int32_t status = QRV_OK;
    m->thresholds = allocThresholds(memory, cells, &status);
    if (!m->thresholds)
        return status;
    uint64_t bit = uint64_t(data) * 8;
    for (uint32_t row = 0; row < h; ++row) {
        for (uint32_t col = 0; col < w; ++col) {
            uint64_t value = 0;
            for (uint32_t b = 0; b < bits; ++b, ++bit)
                value |= uint64_t((r.data[bit / 8] >> (bit % 8)) & 1) << b;
            m->thresholds[interleavedIndex(row, col, w)] = static_cast<uint32_t>(value);
        }
    }
    m->thresholds[cells] = m->thresholds[0];
    m->thresholds[cells + 1] = m->thresholds[1];
    m->cellOrder = nullptr;
    return QRV_OK;
}

int32_t readUbec(DITHER_MATRIX_INFO_STRUCT_TAG* m, HV_STRUCT_TAG* offsets, int inkCount, MemManageBlock* memory,
    const QrvBytes& r)
{
    if (!r.has(0, 40))
        return QRV_ERR_UBEC_MATRIX;
    const uint32_t version = r.u32(8);
    uint32_t cw, ch, w, h, data;
    int32_t hs = 0, vs = 0;
    if (version == 2) {
        if (!r.has(0, 72))
            return QRV_ERR_UBEC_MATRIX;
        const uint32_t per = r.u32(16);
        cw = r.u32(20);
        ch = r.u32(24);
        w = r.u32(32);
        h = r.u32(36);
        data = r.u32(12);
        hs = r.i32(52);
        vs = r.i32(56);
        if (uint64_t(data) != uint64_t(r.u32(68)) + 72 || r.u32(40) != 4080 || (hs > 0 && vs > 0))
            return QRV_ERR_UBEC_MATRIX;
        if (!(per == 16 && cw == 4 && ch == 4) && !(per == 8 && ((cw == 4 && ch == 2) || (cw == 2 && ch == 4))))
            return QRV_ERR_UBEC_MATRIX;
        if (w == 0 || h == 0 || w % cw || h % ch || r.u32(28) != (uint64_t(w) * h) / (cw * ch))
            return QRV_ERR_UBEC_MATRIX;
    } else if (version == 1) {
        cw = r.u32(16);
        ch = r.u32(20);
        w = r.u32(28);
        h = r.u32(32);
        data = 36;
        const bool shape = (cw == 4 || cw == 2) && (ch == 4 || ch == 2);
        if (!shape || w == 0 || h == 0 || w % cw || h % ch)
            return QRV_ERR_UBEC_MATRIX;
    } else {
        return QRV_ERR_UBEC_MATRIX;
    }
    if (w % 2 || h % 2)
        return QRV_ERR_DITHER_MATRIX;
    const uint64_t cells = uint64_t(w) * h;
    if (cells > kMaxMatrixCells || !r.has(data, cells * 2))
        return QRV_ERR_UBEC_MATRIX;
    int32_t status = QRV_OK;
    m->thresholds = allocThresholds(memory, cells, &status);
    if (!m->thresholds)
        return status;
    m->width = w;
    m->height = static_cast<int32_t>(h);
    m->hShift = hs;
    m->vShift = vs;
    m->cellWidth = static_cast<int32_t>(cw);
    m->cellHeight = static_cast<int32_t>(ch);
    m->cellsAcross = static_cast<int32_t>(w / cw);
    m->cellsDown = static_cast<int32_t>(h / ch);
    const uint32_t perCell = cw * ch;
    for (uint64_t cell = 0; cell < cells / perCell; ++cell) {
        const size_t base = data + 2 * cell * perCell;
        const uint32_t cellRow = static_cast<uint32_t>(cell / (w / cw)), cellCol = static_cast<uint32_t>(cell % (w / cw));
        for (uint32_t k = 0; k < perCell; ++k) {
            uint32_t source = (r.u16(base + 2 * k) >> 12) & 15;
            if (source >= perCell)
                return QRV_ERR_UBEC_MATRIX;
            const uint32_t value = r.u16(base + 2 * source) & 0xfff;
            const uint32_t row = cellRow * ch + k / cw, col = cellCol * cw + k % cw;
            m->thresholds[interleavedIndex(row, col, w)] = value;
        }
    }
    m->thresholds[cells] = m->thresholds[0];
    m->thresholds[cells + 1] = m->thresholds[1];
    m->cellOrder = nullptr;
    for (int i = 0; i < inkCount && i < 10; ++i)
        offsets[i] = {0, 0};
    return QRV_OK;
}

} // namespace

int32_t read_matrix_resource(DITHER_MATRIX_INFO_STRUCT_TAG* matrix, HV_STRUCT_TAG* offsets, int inkCount, int,
    MemManageBlock* memory, const uint8_t* data, uint32_t length)
{
    if (!matrix || !offsets || !memory || !data)
        return QRV_ERR_BAD_OBJECT;
    const QrvBytes r{data, length};
    int32_t code;
    if (isKind(r, kUbecKind))
        code = readUbec(matrix, offsets, inkCount, memory, r);
    else if (isKind(r, kDitherKind))
        code = readDither(matrix, offsets, inkCount, memory, r);
    else
        code = QRV_ERR_DITHER_MATRIX;
    if (code != QRV_OK)
        return code;
    if (matrix->width % 2 || matrix->height % 2 || matrix->hShift % 2 || matrix->vShift % 2)
        return QRV_ERR_DITHER_MATRIX;
    // The walk and the phase add a shift once per repeat and wrap by one matrix size, so a shift
    // of a size or more (or a negative one) would index outside the block; a shift acts modulo
    // its size, so reducing it keeps every dot where it was and every index inside.
    auto reduce = [](int32_t shift, int64_t size) {
        const int64_t r = shift % size;
        return static_cast<int32_t>(r < 0 ? r + size : r);
    };
    matrix->hShift = reduce(matrix->hShift, matrix->width);
    matrix->vShift = reduce(matrix->vShift, matrix->height);
    return QRV_OK;
}

DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* QRVSetDitherMatrix(int number, int inkCount, int sortMode,
    MemManageBlock* memory, ResManageInfo* resources, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!memory || !resources) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* total = QRVMemNew<DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG>(memory, status);
    if (!total)
        return nullptr;
    if (inkCount <= 0 || inkCount > 10) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    int32_t numbers[10];
    for (int32_t& n : numbers)
        n = number;
    bool single = false;
    *status = QRVReadResource(resources, number, [&](const uint8_t* data, uint32_t length) {
        const QrvBytes r{data, length};
        if (isKind(r, kSwitchKind))
            return read_dt_switch(r, inkCount, numbers);
        single = true;
        return read_matrix_resource(&total->matrices[0], total->offsets, inkCount, sortMode, memory, data, length);
    });
    if (*status != QRV_OK)
        return nullptr;
    int32_t distinct[10];
    int count = 0;
    for (int i = 0; i < inkCount; ++i) {
        int k = 0;
        while (k < count && distinct[k] != numbers[i])
            ++k;
        if (k == count)
            distinct[count++] = numbers[i];
        total->matrixIndex[i] = k;
    }
    total->matrixCount = count;
    HV_STRUCT_TAG scratch[10] = {};
    if (single)
        std::memcpy(scratch, total->offsets, sizeof scratch);
    for (int k = 0; k < count; ++k) {
        if (!total->matrices[k].thresholds) {
            *status = QRVReadResource(resources, distinct[k], [&](const uint8_t* data, uint32_t length) {
                return read_matrix_resource(&total->matrices[k], scratch, inkCount, sortMode, memory, data, length);
            });
            if (*status != QRV_OK)
                return nullptr;
        }
        for (int i = 0; i < inkCount; ++i) {
            if (total->matrixIndex[i] == k)
                total->offsets[i] = scratch[i];
        }
    }
    *status = QRV_OK;
    return total;
}

int32_t QRVSetDitherOffsetRes(DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* total, int number, int inkCount,
    ResManageInfo* resources)
{
    if (!total || !resources)
        return QRV_ERR_BAD_OBJECT;
    return QRVReadResource(resources, number, [&](const uint8_t* data, uint32_t length) {
        const QrvBytes r{data, length};
        if (inkCount < 0 || inkCount > 10 || !isKind(r, kOffsetKind) || !r.has(16, 4) || r.u32(16) < uint32_t(inkCount)
            || !r.has(20, 6 * size_t(inkCount)))
            return int32_t(QRV_ERR_DITHER_OFFSET);
        for (auto& o : total->offsets)
            o = {0, 0};
        for (int k = 0; k < inkCount; ++k) {
            const uint8_t* e = data + 20 + 6 * k;
            const int i = entryPosition(k, inkCount);
            const auto& m = total->matrices[total->matrixIndex[i]];
            const int32_t w = static_cast<int32_t>(m.width), h = m.height;
            total->offsets[i].h = e[1] == 0 ? e[2] : e[0] * w / e[1] + e[2];
            total->offsets[i].v = e[4] == 0 ? e[5] : e[3] * h / e[4] + e[5];
        }
        return int32_t(QRV_OK);
    });
}

MatrixWalk::MatrixWalk(const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, const HV_STRUCT_TAG& phase)
    : m(matrix), h(phase.h), v(phase.v), j(static_cast<uint32_t>(phase.v) * matrix->width + 2u * phase.h)
{
}

void MatrixWalk::next()
{
    h += 2;
    if (h < static_cast<int32_t>(m->width)) {
        j += 4;
        return;
    }
    h -= static_cast<int32_t>(m->width);
    v += m->vShift;
    if (v >= m->height)
        v -= m->height;
    j = static_cast<uint32_t>(v) * m->width + 2u * h;
}

void QRVCountWord(uint32_t word, int bits, uint32_t* counters)
{
    if (bits == 1)
        countWord<1>(word, counters);
    else if (bits == 2)
        countWord<2>(word, counters);
    else
        countWordFields(word, bits, counters);
}

void countWordFields(uint32_t word, int bits, uint32_t* counters)
{
    const uint32_t mask = (1u << bits) - 1;
    if (word == 0) {
        ++counters[0];
        return;
    }
    while (word) {
        ++counters[word & mask];
        word >>= bits;
    }
}

namespace {

#if defined(__SSE2__)
// The kernel as byte comparisons. Where a tone row's size never falls as the value rises, "size
// above threshold t" is "value above g(t)", g(t) being the last value whose size is at most t;
// comparing each block's four values with the four g bytes of its cells gives the kernel's dots
// sixteen at a time, one comparison for each size: one-bit dots read the first size, two-bit
// levels are the largest of the three sizes whose comparison holds. A smooth block's one value
// stands for its four pixels, and a value of 0 sets no dot, which holds only while every g is at
// least 0. With no vertical shift a band's blocks run through one row pair of the matrix, over and
// over, so its g bytes are laid out once per band in the walk's order and read in place.
template <int Sizes>
class CompareRoad {
public:
    static constexpr int kMaxPeriod = 4096;

    // False where the road would not give the kernel's dots; nothing is written then. `sizes` holds
    // each size's 256 tone values.
    bool prepare(const uint32_t* const* sizes, const DITHER_MATRIX_INFO_STRUCT_TAG* m, const HV_STRUCT_TAG* phase)
    {
        if (m->vShift != 0 || 2 * uint64_t(m->width) > kMaxPeriod)
            return false;
        for (int s = 0; s < Sizes; ++s)
            for (int u = 1; u < 256; ++u)
                if (sizes[s][u] < sizes[s][u - 1])
                    return false;
        width = m->width;
        period = 2 * width;
        const uint32_t parity = static_cast<uint32_t>(phase->h) & 1;
        const uint32_t* row = m->thresholds + static_cast<uint32_t>(phase->v) * width;
        // Value bytes of a block's word, low first: lower right, lower left, upper right, upper
        // left; the cells of a block are upper left, lower left, upper right, lower right.
        static constexpr int kByteOfCell[4] = {3, 1, 2, 0};
        for (uint32_t b = 0; b < width / 2; ++b) {
            const uint32_t* cell = row + 2 * (parity + 2 * b);
            for (int r = 0; r < 4; ++r) {
                for (int s = 0; s < Sizes; ++s) {
                    const int above = atMost(sizes[s], cell[r]);
                    if (above == 0)
                        return false;
                    g[s][4 * b + kByteOfCell[r]] = static_cast<uint8_t>((above - 1) ^ 0x80);
                }
            }
        }
        for (int s = 0; s < Sizes; ++s)
            for (uint32_t k = period; k < period + 64; ++k)
                g[s][k] = g[s][k - period];
        at = 2 * (static_cast<uint32_t>(phase->h) - parity);
        return true;
    }

    // One-bit dots: the two rows' words of sixteen blocks from `ink`, whose edge bits start at the
    // lowest of `edge`; moves on by the blocks.
    void words(const uint32_t* ink, uint32_t edge, uint32_t& outA, uint32_t& outB)
    {
        __m128i dots[4];
        for (int q = 0; q < 4; ++q)
            dots[q] = _mm_cmpgt_epi8(signedValues(ink, edge, q), thresholds(0, q));
        advance();
        // A block's dots lie in its word's bytes as lower right, lower left, upper right, upper
        // left; each row's pair, as a 16-bit lane, packs eight blocks to a vector whose byte
        // signs, lanes in reverse, give the row's word with the first block at its top.
        auto reversed = [](__m128i x) {
            x = _mm_shuffle_epi32(x, 0x4e);
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0x1b), 0x1b);
        };
        auto upper = [](__m128i x) { return _mm_srai_epi32(x, 16); };
        auto lower = [](__m128i x) { return _mm_srai_epi32(_mm_slli_epi32(x, 16), 16); };
        auto bits = [&](__m128i a, __m128i b) {
            return static_cast<uint32_t>(_mm_movemask_epi8(reversed(_mm_packs_epi32(a, b))));
        };
        outA = bits(upper(dots[0]), upper(dots[1])) << 16 | bits(upper(dots[2]), upper(dots[3]));
        outB = bits(lower(dots[0]), lower(dots[1])) << 16 | bits(lower(dots[2]), lower(dots[3]));
    }

    // Two-bit levels: the two rows' two words each of sixteen blocks, as words() takes them.
    void levelWords(const uint32_t* ink, uint32_t edge, uint32_t outA[2], uint32_t outB[2])
    {
        const __m128i one = _mm_set1_epi8(1), two = _mm_set1_epi8(2), three = _mm_set1_epi8(3);
        const __m128i nibbleHigh = _mm_set1_epi32(0xc), nibbleLow = _mm_set1_epi32(3);
        __m128i upperRow[4], lowerRow[4];
        for (int q = 0; q < 4; ++q) {
            const __m128i v = signedValues(ink, edge, q);
            const __m128i small = _mm_and_si128(_mm_cmpgt_epi8(v, thresholds(0, q)), one);
            const __m128i medium = _mm_and_si128(_mm_cmpgt_epi8(v, thresholds(1, q)), two);
            const __m128i large = _mm_and_si128(_mm_cmpgt_epi8(v, thresholds(2, q)), three);
            const __m128i level = _mm_max_epu8(_mm_max_epu8(small, medium), large);
            // A block's row nibble: its left pixel's level over its right one's.
            upperRow[q] = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(level, 22), nibbleHigh),
                _mm_and_si128(_mm_srli_epi32(level, 16), nibbleLow));
            lowerRow[q] = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(level, 6), nibbleHigh), _mm_and_si128(level, nibbleLow));
        }
        advance();
        // Nibbles of blocks in order, two to a byte with the first on top; the bytes in memory
        // order are the words' bytes from their top.
        auto rowWords = [](const __m128i* nibbles, uint32_t out[2]) {
            const __m128i lowByte = _mm_set1_epi32(0xff);
            auto pairs = [&](__m128i a, __m128i b) {
                const __m128i lanes = _mm_packs_epi32(a, b);
                return _mm_or_si128(_mm_and_si128(_mm_slli_epi32(lanes, 4), lowByte), _mm_srli_epi32(lanes, 16));
            };
            const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(pairs(nibbles[0], nibbles[1]), pairs(nibbles[2], nibbles[3])),
                _mm_setzero_si128());
            out[0] = __builtin_bswap32(static_cast<uint32_t>(_mm_cvtsi128_si32(bytes)));
            out[1] = __builtin_bswap32(static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 4))));
        };
        rowWords(upperRow, outA);
        rowWords(lowerRow, outB);
    }

private:
    // The values of a rising row of 256 whose entry is at most `t`: a search of eight steps without
    // branches, as every block of a band's row pair takes one for each of its cells and sizes.
    static int atMost(const uint32_t* row, uint32_t t)
    {
        const uint32_t* base = row;
        for (uint32_t half = 128; half > 0; half /= 2)
            base += half & (0u - static_cast<uint32_t>(base[half - 1] <= t));
        return static_cast<int>(base - row) + (*base <= t);
    }
    // Blocks 4q to 4q + 3 of the sixteen: a smooth block's value byte spread over its four pixels,
    // every byte with its sign flipped for signed comparisons.
    static __m128i signedValues(const uint32_t* ink, uint32_t edge, int q)
    {
        const __m128i lowByte = _mm_set1_epi32(0xff), sign = _mm_set1_epi8(static_cast<char>(0x80));
        const __m128i bit = _mm_set_epi32(8, 4, 2, 1);
        edge &= 0xffff;
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ink + 4 * q));
        if (edge != 0xffff) {
            __m128i spread = _mm_and_si128(v, lowByte);
            spread = _mm_or_si128(spread, _mm_slli_epi32(spread, 8));
            spread = _mm_or_si128(spread, _mm_slli_epi32(spread, 16));
            if (edge == 0) {
                v = spread;
            } else {
                const __m128i edges = _mm_set1_epi32(static_cast<int>((edge >> (4 * q)) & 15));
                const __m128i isEdge = _mm_cmpeq_epi32(_mm_and_si128(edges, bit), bit);
                v = _mm_or_si128(_mm_and_si128(isEdge, v), _mm_andnot_si128(isEdge, spread));
            }
        }
        return _mm_xor_si128(v, sign);
    }
    __m128i thresholds(int size, int q) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(g[size] + at + 16 * q)); }
    void advance()
    {
        at += 64;
        while (at >= period)
            at -= period;
    }

    uint32_t width = 0, period = 0, at = 0;
    uint8_t g[Sizes][kMaxPeriod + 64];
};
#endif

template <int Bits>
void ditherKernel(uint8_t* const* lines, const ToneTable* tone, const DITHER_MATRIX_INFO_STRUCT_TAG* m,
    const HV_STRUCT_TAG* phase, const uint32_t* ink, const uint32_t* edges, int n, uint32_t* counters)
{
    constexpr int perWord = 32 / Bits;
    // One-bit dots read only the first size of a tone row: those 256 values side by side.
    uint32_t first[Bits == 1 ? 256 : 1];
    if constexpr (Bits == 1)
        for (int v = 0; v < 256; ++v)
            first[v] = (*tone)[v][0];
    // The largest size whose threshold lies above the cell: a maximum of comparisons, so no
    // branch, and the same level as testing the sizes from the largest down.
    auto level = [tone, &first](uint32_t v, uint32_t t) -> uint32_t {
        if (Bits == 1)
            return first[v] > t;
        const uint32_t* row = (*tone)[v];
        const uint32_t small = row[0] > t, medium = (row[1] > t) << 1, large = (row[2] > t) * 3u;
        return std::max(std::max(small, medium), large);
    };
    uint8_t* const line0 = lines[0];
    uint8_t* const line1 = lines[1];
    auto store = [&](uint32_t a, uint32_t b, int w, int bytes) {
        if (bytes == 4) {
            storeBigEndian(line1 + 4 * w, b);
            storeBigEndian(line0 + 4 * w, a);
        } else {
            for (int k = 0; k < bytes; ++k) {
                line1[4 * w + k] = static_cast<uint8_t>(b >> (24 - 8 * k));
                line0[4 * w + k] = static_cast<uint8_t>(a >> (24 - 8 * k));
            }
        }
        countWord<Bits>(a, counters);
        countWord<Bits>(b, counters);
    };
    // The matrix walk of MatrixWalk, held in registers.
    const uint32_t* const cells = m->thresholds;
    const int32_t width = static_cast<int32_t>(m->width), height = m->height, vShift = m->vShift;
    int32_t h = phase->h, v = phase->v;
    uint32_t j = static_cast<uint32_t>(v) * m->width + 2u * static_cast<uint32_t>(h);
    // A block's two dots of a row shift in at the low end of that row's word, so every shift is a
    // constant; a word's first block ends at its top.
    auto block = [&](int blk, uint32_t edge, uint32_t& outA, uint32_t& outB) {
        const uint32_t value = ink[blk];
        const uint32_t* t = cells + j;
        uint32_t tl, tr, bl, br;
        if ((edge >> (blk % 32)) & 1) {
            tl = level(value >> 24, t[0]);
            bl = level((value >> 8) & 0xff, t[1]);
            tr = level((value >> 16) & 0xff, t[2]);
            br = level(value & 0xff, t[3]);
        } else if ((value & 0xff) == 0) {
            tl = tr = bl = br = 0;
        } else {
            const uint32_t v8 = value & 0xff;
            tl = level(v8, t[0]);
            bl = level(v8, t[1]);
            tr = level(v8, t[2]);
            br = level(v8, t[3]);
        }
        outA = (outA << 2 * Bits) | (tl << Bits) | tr;
        outB = (outB << 2 * Bits) | (bl << Bits) | br;
        h += 2;
        if (h < width) {
            j += 4;
        } else {
            h -= width;
            v += vShift;
            if (v >= height)
                v -= height;
            j = static_cast<uint32_t>(v) * m->width + 2u * static_cast<uint32_t>(h);
        }
    };
    constexpr int perBlockWord = perWord / 2;
    const int blocks = (n + 1) / 2;
    int word = 0, blk = 0;
#if defined(__SSE2__)
    // Sixteen blocks a step: one word a row of one-bit dots, two of two-bit levels.
    constexpr int kRoadBlocks = 16;
    if (blocks >= kRoadBlocks) {
        bool taken = false;
        if constexpr (Bits == 1) {
            CompareRoad<1> road;
            const uint32_t* sizes[1] = {first};
            if ((taken = road.prepare(sizes, m, phase))) {
                for (; blocks - blk >= kRoadBlocks; ++word, blk += kRoadBlocks) {
                    uint32_t outA, outB;
                    road.words(ink + blk, edges[blk / 32] >> (blk % 32), outA, outB);
                    store(outA, outB, word, 4);
                }
            }
        } else if constexpr (Bits == 2) {
            CompareRoad<3> road;
            uint32_t rows[3][256];
            for (int v8 = 0; v8 < 256; ++v8)
                for (int size = 0; size < 3; ++size)
                    rows[size][v8] = (*tone)[v8][size];
            const uint32_t* sizes[3] = {rows[0], rows[1], rows[2]};
            if ((taken = road.prepare(sizes, m, phase))) {
                for (; blocks - blk >= kRoadBlocks; word += 2, blk += kRoadBlocks) {
                    uint32_t outA[2], outB[2];
                    road.levelWords(ink + blk, edges[blk / 32] >> (blk % 32), outA, outB);
                    store(outA[0], outB[0], word, 4);
                    store(outA[1], outB[1], word + 1, 4);
                }
            }
        }
        if (taken) {
            const uint64_t column = static_cast<uint64_t>(h) + 2 * uint64_t(blk);
            h = static_cast<int32_t>(column % static_cast<uint32_t>(width));
            j = static_cast<uint32_t>(v) * m->width + 2u * static_cast<uint32_t>(h);
        }
    }
#endif
    // A last part word's blocks move up to the word's top; an odd count whose padding pixel
    // completed the last word has nothing left, and storing it again would write past the band.
    for (; blk < blocks; ++word) {
        const int count = std::min(perBlockWord, blocks - blk);
        const uint32_t edge = edges[blk / 32];
        uint32_t outA = 0, outB = 0;
        for (int k = 0; k < count; ++k, ++blk)
            block(blk, edge, outA, outB);
        if (count == perBlockWord) {
            store(outA, outB, word, 4);
        } else {
            const int shift = 2 * Bits * (perBlockWord - count);
            const int rest = n % perWord;
            store(outA << shift, outB << shift, word, Bits == 1 ? (rest + 7) / 8 : (rest + 3) / 4);
        }
    }
}

} // namespace

void ink_halftone_dt_1bit(uint8_t* const* lines, const ToneTable* tone, const DITHER_MATRIX_INFO_STRUCT_TAG* m,
    const HV_STRUCT_TAG* phase, const uint32_t* ink, const uint32_t* edges, int n, uint32_t* counters)
{
    ditherKernel<1>(lines, tone, m, phase, ink, edges, n, counters);
}

void ink_halftone_dt_2bit(uint8_t* const* lines, const ToneTable* tone, const DITHER_MATRIX_INFO_STRUCT_TAG* m,
    const HV_STRUCT_TAG* phase, const uint32_t* ink, const uint32_t* edges, int n, uint32_t* counters)
{
    ditherKernel<2>(lines, tone, m, phase, ink, edges, n, counters);
}
