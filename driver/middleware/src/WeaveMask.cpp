// Mask tables and their application.
#include "WeaveMask.h"

#include "HostServices.h"

#include <cstring>

namespace {

// Builds 256-byte lookup tables from a numbered resource and uses them to reduce a row to the dots
// of one pass. FbGetMaskTable has to fill a pass record before FBBitMask can use it: the code is
// turned into a table set and row, and input bytes are looked up there and ORed together. A count
// of 8 uses tables laid out for 4 on both sides, so building and lookup must change together.
// ConvertDivideMask works on codes alone and touches no table.
constexpr int32_t kBlockP2 = 1;
// Each block starts where the one before it ends: 1 + 2 x 2 x 256 = 1025, 1025 + 4 x 4 x 256 =
// 5121, and 5121 + 2 x 256 = 5633.
constexpr int32_t kBlockP4 = 1025;
constexpr int32_t kBlockD2 = 5121;
constexpr int32_t kBlockD4 = 5633;

// Indexes the first two dimensions of the mask pointers in FB_DATA_REC; the third is the column.
struct Selection {
    int32_t set;
    int32_t row;
};

bool selectTables(uint16_t code, int32_t d, Selection* out)
{
    struct Entry {
        uint16_t a, b;
        int32_t set, row;
    };
    // Set 0 belongs to whole codes, sets 1 and 2 to their two parts in the same row: 0x4444 and
    // 0x1111 together make 0x5555, and all three use row 0. Either spelling of an entry, a or b,
    // leads to the same table.
    static const Entry two[] = {{0x5555, 0x3333, 0, 0}, {0xAAAA, 0xCCCC, 0, 1}, {0x4444, 0x3030, 1, 0},
        {0x8888, 0xC0C0, 1, 1}, {0x1111, 0x0303, 2, 0}, {0x2222, 0x0C0C, 2, 1}};
    static const Entry four[] = {{0x1111, 0x0303, 0, 0}, {0x2222, 0x0C0C, 0, 1}, {0x4444, 0x3030, 0, 2},
        {0x8888, 0xC0C0, 0, 3}, {0x1010, 0x0300, 1, 0}, {0x2020, 0x0C00, 1, 1}, {0x4040, 0x3000, 1, 2},
        {0x8080, 0xC000, 1, 3}, {0x0101, 0x0003, 2, 0}, {0x0202, 0x000C, 2, 1}, {0x0404, 0x0030, 2, 2},
        {0x0808, 0x00C0, 2, 3}};
    // Both codes of an entry share a row here; FBBitMask tells them apart by which byte of the
    // code is set.
    static const Entry eight[] = {{0x0300, 0x0003, 0, 0}, {0x0C00, 0x000C, 0, 1}, {0x3000, 0x0030, 0, 2},
        {0xC000, 0x00C0, 0, 3}};
    const Entry* table = nullptr;
    size_t count = 0;
    if (d == 1 || d == 2) {
        table = two;
        count = sizeof two / sizeof two[0];
    } else if (d == 4) {
        table = four;
        count = sizeof four / sizeof four[0];
    } else if (d == 8) {
        table = eight;
        count = sizeof eight / sizeof eight[0];
    }
    for (size_t i = 0; i < count; ++i)
        if (table[i].a == code || table[i].b == code) {
            *out = {table[i].set, table[i].row};
            return true;
        }
    return false;
}

int32_t mapped(int32_t value)
{
    return value == 8 ? 4 : value;
}

}  // namespace

extern "C" {

// The pointer at row 0, column 0 is the start of a set's single allocation, so freeing it releases
// the whole set. Clearing the pointers afterwards keeps a second call from freeing the same block
// again.
void FbFreeMaskTables(FB_DATA_REC* data)
{
    for (int32_t set = 0; set < 3; ++set) {
        FB_MemFree(data->mask[set][0][0]);
        std::memset(data->mask[set], 0, sizeof data->mask[set]);
    }
}

int32_t FbGetMaskTableNew(const FbResource* source, FB_DATA_REC* data, uint32_t bitsPerPixel)
{
    if (data->passesPerRaster < 1 || data->interleave < 1 || data->passesPerRaster < data->interleave)
        return 0;
    int32_t d = mapped(data->passesPerRaster);
    const int32_t p = mapped(data->interleave);
    int32_t block = 0;
    // One pass without interleave borrows the two-row tables, because selectTables can return row
    // 1 for it as well.
    if (d == 1 && p == 1) {
        d = 2;
        block = kBlockD2;
    } else if (p == 2) {
        block = kBlockP2;
    } else if (p == 4) {
        block = kBlockP4;
    } else if (p == 1 && d <= 2) {
        block = kBlockD2;
    } else if (p == 1 && d == 4) {
        block = kBlockD4;
    } else {
        return 0;
    }
    if (d < p)
        return 0;
    const int32_t size = d * p * 256;
    FbFreeMaskTables(data);
    auto* tables = static_cast<uint8_t*>(MyMemAlloc(size, 7));
    if (!tables)
        return 0;
    // The pointers are stored before the range checks, so after a later failure the record still
    // owns the block and FbFreeMaskTables can release it.
    for (int32_t r = 0; r < d; ++r)
        for (int32_t c = 0; c < p; ++c)
            data->mask[0][r][c] = tables + (r * p + c) * 256;
    if (d == p) {
        if (!source->hasRange(block, size))
            return 0;
        for (int32_t i = 0; i < size; ++i)
            tables[i] = static_cast<uint8_t>(source->at(block + i) & 0xFF);
    } else {
        const int32_t baseSize = p > 1 ? p * p * 256 : d * 256;
        const int32_t permutations = d == 2 ? kBlockD2 : kBlockD4;
        if (!source->hasRange(block, baseSize) || !source->hasRange(permutations, d * 256))
            return 0;
        for (int32_t r = 0; r < d; ++r) {
            // Rows beyond the base block wrap round to its start. With d 4 and p 2 the base has
            // 1024 bytes, so row 3 starts at 1536 % 1024 = 512 like row 1, and differs from it
            // only through its permutation.
            const int32_t offset = (r * p * 256) % baseSize;
            for (int32_t c = 0; c < p; ++c)
                for (int32_t i = 0; i < 256; ++i) {
                    const int32_t permuted = source->at(permutations + r * 256 + i) & 0xFF;
                    const int32_t at = offset + c * 256 + permuted;
                    data->mask[0][r][c][i] = at < baseSize ? static_cast<uint8_t>(source->at(block + at) & 0xFF) : 0;
                }
        }
    }
    // Below 1, sets 1 and 2 stay null and FBBitMask refuses the codes that select them.
    if (data->e < 1)
        return 1;
    // The two constants are complements, so the bits of a set 0 entry are divided between sets 1
    // and 2 without loss or overlap. At 2 bits per pixel both bits of a pixel stay together.
    const uint8_t high = bitsPerPixel == 2 ? 0xCC : 0xAA;
    const uint8_t low = bitsPerPixel == 2 ? 0x33 : 0x55;
    for (int32_t set = 1; set < 3; ++set) {
        auto* halves = static_cast<uint8_t*>(MyMemAlloc(size, 7));
        if (!halves)
            return 0;
        const uint8_t half = set == 1 ? high : low;
        for (int32_t i = 0; i < size; ++i)
            halves[i] = tables[i] & half;
        for (int32_t r = 0; r < d; ++r)
            for (int32_t c = 0; c < p; ++c)
                data->mask[set][r][c] = halves + (r * p + c) * 256;
    }
    return 1;
}

int32_t FbGetMaskTable(UNI_FB_GLOBAL* fb, uint32_t bitsPerPixel)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 2)
        return 0;
    FbResourceCopy source(bitsPerPixel == 2 ? 1021 : 1020, fb->local);
    if (!source.present())
        return 0;
    for (FB_DATA_REC& data : fb->passData) {
        // Old tables go even when the record gets no new ones, so a record that no longer needs
        // masks does not keep stale pointers.
        FbFreeMaskTables(&data);
        if (data.b >= 1 || data.e > 0)
            if (!FbGetMaskTableNew(&source.view(), &data, bitsPerPixel))
                return 0;
    }
    return 1;
}

int32_t FBBitMask(const uint8_t* in, uint8_t* out, uint16_t code, uint32_t* length, const FB_DATA_REC* data,
    uint32_t bitsPerPixel)
{
    const int32_t d = data->passesPerRaster;
    const int32_t p = data->interleave;
    if ((bitsPerPixel != 1 && bitsPerPixel != 2) || d < 1 || p < 1 || d < p)
        return 0;
    Selection sel{};
    if (!selectTables(code, d, &sel))
        return 0;
    const int32_t ratio = d / p;
    const int32_t columns = ratio == 1 ? mapped(p) : (ratio == 2 ? 2 : 1);
    const uint8_t* t[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int32_t c = 0; c < columns && c < 4; ++c) {
        t[c] = data->mask[sel.set][sel.row][c];
        if (!t[c])
            return 0;
    }
    const uint32_t n = *length;
    if (d == 8) {
        // Code 0x0003 starts at byte 1 of a group and 0x0300 at byte 0, both stepping by two,
        // although they select the same row.
        const uint32_t s = (code & 0x00FF) ? 1 : 0;
        const uint32_t groups = n / 8;
        for (uint32_t i = 0; i < groups; ++i) {
            const uint8_t* g = in + 8 * i + s;
            out[i] = static_cast<uint8_t>(t[0][g[0]] | (t[1] ? t[1][g[2]] : 0) | (t[2] ? t[2][g[4]] : 0)
                | (t[3] ? t[3][g[6]] : 0));
        }
        uint32_t result = groups;
        const uint32_t terms = n % 4;
        if (terms) {
            // Positions past the row count as blank.
            uint8_t byte = 0;
            for (uint32_t k = 0; k < terms && k < 4; ++k) {
                const uint32_t at = 8 * groups + s + 2 * k;
                if (at < n && t[k])
                    byte |= t[k][in[at]];
            }
            out[result++] = byte;
        }
        *length = result;
        return 1;
    }
    // One table serves the whole row byte for byte, so the length stays as it came in.
    if (p == 1 || (ratio == 4 && d == 4)) {
        for (uint32_t i = 0; i < n; ++i)
            out[i] = t[0][in[i]];
        return 1;
    }
    // Two input bytes make one output byte, and an odd last byte goes through table 0 alone: 5
    // bytes become 3.
    if ((ratio == 1 && d == 2) || (ratio == 2 && d == 4)) {
        const uint32_t pairs = n / 2;
        for (uint32_t i = 0; i < pairs; ++i)
            out[i] = t[0][in[2 * i]] | t[1][in[2 * i + 1]];
        if (n % 2)
            out[pairs] = t[0][in[n - 1]];
        *length = pairs + n % 2;
        return 1;
    }
    if (ratio == 1 && d == 4) {
        const uint32_t quads = n / 4;
        for (uint32_t i = 0; i < quads; ++i)
            out[i] = t[0][in[4 * i]] | t[1][in[4 * i + 1]] | t[2][in[4 * i + 2]] | t[3][in[4 * i + 3]];
        // Ten bytes give two full groups and a tail of 2, which uses tables 0 and 1 and brings the
        // length to 3.
        const uint32_t tail = n % 4;
        if (tail) {
            uint8_t byte = 0;
            for (uint32_t k = 0; k < tail; ++k)
                byte |= t[k][in[4 * quads + k]];
            out[quads] = byte;
        }
        *length = quads + (tail ? 1 : 0);
        return 1;
    }
    return 0;
}

int32_t ConvertDivideMask(uint16_t code, uint16_t* out, int32_t select, int32_t passes, int32_t half)
{
    // The columns are lower part, whole code and upper part, matching sets 2, 0 and 1 of
    // selectTables. The pass count has to choose the table, since 0x2222 is a part for two passes
    // but a whole code for four.
    static const uint16_t two[][3] = {{0x2222, 0xAAAA, 0x8888}, {0x1111, 0x5555, 0x4444},
        {0x0C0C, 0xCCCC, 0xC0C0}, {0x0303, 0x3333, 0x3030}};
    static const uint16_t four[][3] = {{0x0808, 0x8888, 0x8080}, {0x0404, 0x4444, 0x4040},
        {0x0202, 0x2222, 0x2020}, {0x0101, 0x1111, 0x1010}, {0x00C0, 0xC0C0, 0xC000},
        {0x0030, 0x3030, 0x3000}, {0x000C, 0x0C0C, 0x0C00}, {0x0003, 0x0303, 0x0300}};
    static const uint16_t eight[] = {0x8080, 0x4040, 0x2020, 0x1010, 0x0808, 0x0404, 0x0202, 0x0101, 0xC000,
        0x3000, 0x0C00, 0x0300, 0x00C0, 0x0030, 0x000C, 0x0003};
    // Codes for eight passes are not divided, only checked against the list.
    if (passes == 8) {
        for (uint16_t known : eight)
            if (known == code) {
                *out = code;
                return 1;
            }
        *out = 0;
        return 0;
    }
    // Other pass counts let any code through unchanged and report success.
    if (passes != 2 && passes != 4) {
        *out = code;
        return 1;
    }
    const uint16_t (*triples)[3] = passes == 2 ? two : four;
    const int32_t count = passes == 2 ? 4 : 8;
    for (int32_t t = 0; t < count; ++t)
        for (int32_t column = 0; column < 3; ++column)
            if (triples[t][column] == code) {
                // For two passes and code 0xAAAA, select 0 gives 0xAAAA; a nonzero select gives
                // 0x2222 with half 0 and 0x8888 with half 2. A half outside 0 to 2 returns the
                // code itself.
                if (select == 0)
                    *out = triples[t][1];
                else if (half >= 0 && half <= 2)
                    *out = triples[t][half];
                else
                    *out = triples[t][column];
                return 1;
            }
    *out = 0;
    return 0;
}

}  // extern "C"
