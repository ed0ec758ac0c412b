// The blob reader against hand-made blobs (one valid per path, one per fault), and the library's
// own blobs for a colour and a monochrome-photo handle read back through it.
#include "BlobReader.h"

#include <halftone/Stipplex.h>
#include <halftone/tools/HostRecordBuilder.h>
#include <halftone/tools/SyntheticResources.h>
#include <halftone/tools/MonoPathResources.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace stipplex::blobreader;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends little-endian fields to a growing byte buffer. Each method returns the builder itself,
// so a body can be written as one chain in layout order.
struct Put {
    Bytes b;
    Put& u8(uint32_t v)
    {
        // Keeps only the low eight bits. `u16` and `u32` rely on this: they pass shifted values
        // without masking, so `u16(0x1234)` appends 0x34 and then 0x12. Fill patterns such as `i *
        // 7` wrap here too.
        b.push_back(uint8_t(v));
        return *this;
    }
    Put& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Put& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    Put& zeros(size_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
};

// Overwrites four bytes in place, lowest byte first, without resizing. The caller must make sure
// that `at + 4` is within the buffer. It damages a header after `pack` has written a correct one.
void setU32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// `body` holds the content without header or trailing padding; `pack` adds both.
struct Section {
    uint32_t kind;
    Bytes body;
};

// Blob bytes with the header offset of every section; the closing header's is last.
struct Packed {
    Bytes blob;
    // Holds one entry more than there are sections, so `at.back()` is where the closing header
    // starts. The fault cases use these values as expected error offsets.
    std::vector<size_t> at;
    // Skips the eight header bytes, a 4-byte kind and a 4-byte length, to reach the first body
    // byte.
    size_t body(size_t section) const { return at[section] + 8; }
};

// Writes the sections in the given order and does not check them, so a test can pack a wrong order
// or an unknown kind. Offsets are recorded while writing and so stay right when a test changes a
// body's size.
Packed pack(const std::vector<Section>& sections)
{
    Packed p;
    Put out;
    for (const Section& s : sections) {
        p.at.push_back(out.b.size());
        // Rounds up to a multiple of 4, and the header stores this padded length, not the
        // content's. A grid of four positions has 4 + 2 + 4 = 10 bytes, so its length is 12 and
        // two zero bytes follow.
        size_t padded = (s.body.size() + 3) & ~size_t(3);
        out.u32(s.kind).u32(uint32_t(padded));
        out.b.insert(out.b.end(), s.body.begin(), s.body.end());
        out.zeros(padded - s.body.size());
    }
    // Must be taken before the closing header is written and before the buffer is moved out below.
    p.at.push_back(out.b.size());
    out.u32(0).u32(0);
    p.blob = std::move(out.b);
    return p;
}

// A 16-byte header, then one byte per channel for each of the 64 x 64 x 64 nodes: 262144 bytes for
// one channel. The channel count sits at body offset 4, which the three-channel fault case
// overwrites.
Bytes colourLut(int channels, int inkSet)
{
    Put p;
    p.u32(1).u8(channels).u8(inkSet).u16(64).zeros(8);
    for (size_t i = 0; i < 64u * 64 * 64 * channels; ++i)
        p.u8(i * 7);
    return p.b;
}

// The same 16-byte header as the colour LUT, but followed by 16-bit values, `levels` for each ink.
// One ink with four levels gives 0, 100, 200, 300 and a body of 24 bytes, which needs no padding.
Bytes toneLut(int inks, int levels, int inkSet)
{
    Put p;
    p.u32(1).u8(inks).u8(inkSet).u16(levels).zeros(8);
    for (int i = 0; i < inks * levels; ++i)
        p.u16(i * 100);
    return p.b;
}

// Six bytes come before the positions, so position `i` is at body offset 6 + i. The colour grid's
// 64 positions make 70 bytes, padded to 72.
Bytes grid(const std::vector<uint8_t>& positions)
{
    Put p;
    p.u32(1).u16(uint32_t(positions.size()));
    p.b.insert(p.b.end(), positions.begin(), positions.end());
    return p.b;
}

Bytes colourGrid() { return grid(Bytes(kColourGrid, kColourGrid + 64)); }

Bytes monoGrid(int levels)
{
    Bytes positions;
    for (int i = 0; i < levels; ++i)
        positions.push_back(uint8_t(i));
    return grid(positions);
}

// Choices for a dot-size body. The defaults give a colour body with three sizes, no id-correction
// blocks and a tone block that is not the identity.
struct DotSize {
    int sizes = 3;
    bool mono = false;
    // `covered` and `idFormat` have an effect only when this is non-zero.
    int perSize = 0;     // K; 0 for no id-correction blocks
    int covered = 0;     // S'
    // Selects the id-rate values: 1 writes four per size, 0 writes 256 per size, and any other
    // number writes the format word alone.
    int idFormat = 1;
    bool identityTone = false;
    bool toneBlock = true;
};

// Works in two passes: the offsets are computed first because they are stored ahead of the blocks
// they point to, then the blocks are written in the same order. A change to a block's size must be
// made in both passes, or the stored offsets no longer match the bytes.
Bytes dotSize(const DotSize& d)
{
    const int rows = d.mono ? 512 : 256;
    Put p;
    p.u32(2).u8(d.sizes).u8(2).u8(0).u8(0).u16(1023).u16(rows);
    // The fixed part is 12 bytes of fields and four 4-byte offsets, 28 in all, followed by a
    // 2-byte weight per size. With three sizes the rows start at 34, and 256 rows of 6 bytes end
    // at 1570.
    uint32_t rowsAt = 28 + 2 * d.sizes;
    uint32_t cursor = rowsAt + 2 * d.sizes * rows;
    // An offset that stays 0 marks its block as absent.
    uint32_t printerId = 0, idRate = 0, tone = 0;
    if (d.perSize) {
        printerId = cursor;
        cursor += 2 + d.perSize * d.covered;
        // Brings the id-rate block to an even offset. With `perSize` 3 and `covered` 1 the
        // printer-id block runs from 1570 to 1575, so the id-rate block starts at 1576.
        cursor += cursor % 2;
        idRate = cursor;
        cursor += 2 + (d.idFormat == 1 ? 8 * d.sizes : d.idFormat == 0 ? 512 * d.sizes : 0);
    }
    if (d.toneBlock)
        tone = cursor;
    p.u32(rowsAt).u32(printerId).u32(idRate).u32(tone);
    for (int s = 0; s < d.sizes; ++s)
        p.u16(10 * (s + 1));
    // Values stay within the maximum of 1023 written above. In a mono body the last row must
    // repeat the one before it, so row 511 uses 510 in the formula: both rows hold 506, 507, 508.
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < d.sizes; ++s)
            p.u16(d.mono && r == 511 ? (510 * 3 + s) % 1024 : (r * 3 + s) % 1024);
    if (d.perSize) {
        p.u8(d.perSize).u8(0);
        for (int i = 0; i < d.perSize * d.covered; ++i)
            p.u8(i + 1);
        // The written counterpart of the `cursor % 2` step. Everything before the block has an
        // even size, so both tests see the same parity.
        if (p.b.size() % 2)
            p.u8(0);
        p.u16(d.idFormat);
        int values = d.idFormat == 1 ? 4 * d.sizes : d.idFormat == 0 ? 256 * d.sizes : 0;
        for (int i = 0; i < values; ++i)
            p.u16(128);
    }
    if (d.toneBlock) {
        p.u16(256).u16(16);
        // An identity map is refused by the reader, so valid bodies use 255 * k, which already
        // differs at k = 1 (255 against 256).
        for (int k = 0; k < 256; ++k)
            p.u16(d.identityTone ? 256 * k : 255 * k);
    }
    return p.b;
}

// With a shift type the shift is at body offset 10 and the cells start at 16. With type 0 the type
// byte and the shift are both left out, so the cells start at 13; a 3 x 5 matrix then has 43 bytes
// and `pack` adds one.
Bytes matrix(int width, int height, int shiftType, int shift)
{
    Put p;
    p.u32(1).u16(width).u16(height).u8(1);
    if (shiftType)
        p.u8(shiftType).u16(shift);
    p.zeros(4);
    for (int i = 0; i < width * height; ++i)
        p.u16(i * 16);
    return p.b;
}

// An 8-byte body whose one value is at offset 4. It serves for the section that gives the number
// of matrices and for the selections.
Bytes small(uint32_t byte) { return Put().u32(1).u8(byte).zeros(3).b; }
Bytes ditherOffset(int h, int v) { return Put().u32(1).u16(h).u16(v).b; }

// Tone LUT, grid, one dot size (black), one matrix, one offset.
std::vector<Section> monoSections()
{
    // Id correction is switched on here so that the mono body carries all the optional blocks. The
    // printer-id block has 2 + 2 * 3 = 8 bytes, already even, so it has no filler byte.
    DotSize d;
    d.mono = true;
    d.perSize = 2;
    d.covered = 3;
    return {{2, toneLut(1, 4, 9)}, {0x20001, monoGrid(4)}, {0x10004, dotSize(d)},
        {0x30001, matrix(8, 8, 1, 3)}, {0x30006, ditherOffset(1, 2)}};
}

// Colour LUT, grid, four dot sizes (one with an odd printer-id block), two matrices, four inks.
std::vector<Section> colourSections()
{
    // The three id variants are spread over the dot sizes: 256 values per size after an odd block,
    // no optional blocks at all, and a format with no values. The fault cases address sections by
    // their index in this list, so inserting one means renumbering them.
    DotSize odd;
    odd.perSize = 3;
    odd.covered = 1;
    odd.idFormat = 0;
    DotSize plain;
    plain.toneBlock = false;
    DotSize otherFormat;
    otherFormat.perSize = 2;
    otherFormat.covered = 2;
    otherFormat.idFormat = 7;
    return {{1, colourLut(1, 0)}, {0x20001, colourGrid()}, {0x10001, dotSize(odd)},
        {0x10002, dotSize(plain)}, {0x10003, dotSize(otherFormat)}, {0x10004, dotSize(plain)},
        {0x40000, small(2)}, {0x40010, matrix(4, 4, 2, 5)}, {0x40011, matrix(3, 5, 0, 0)},
        {0x40020, small(0)}, {0x40021, small(1)}, {0x40022, small(1)}, {0x40023, small(0)},
        {0x30003, ditherOffset(0, 0)}, {0x30004, ditherOffset(1, 0)}, {0x30005, ditherOffset(2, 1)},
        {0x30006, ditherOffset(3, 3)}};
}

} // namespace

TEST(BlobReader, ReadsAValidMonoBlob)
{
    Packed p = pack(monoSections());
    auto layout = readBlob(p.blob);
    ASSERT_TRUE(layout) << layout.error();
    EXPECT_EQ(layout->path, BlobPath::Mono);
    EXPECT_EQ(layout->inkSetCode, 9);
    EXPECT_EQ(layout->levels, 4);
    ASSERT_EQ(layout->sections.size(), 5u);
    EXPECT_EQ(layout->sections[2].offset, p.at[2]);
    ASSERT_EQ(layout->dotSizes.size(), 1u);
    const BlobDotSize& d = layout->dotSizes[0];
    EXPECT_EQ(d.ink, 3);
    EXPECT_EQ(d.rows, 512);
    EXPECT_EQ(d.weights, (std::vector<uint16_t>{10, 20, 30}));
    // Traced with numbers: the printer-id block starts at 28 + 6 + 3072 = 3106, the id-rate block
    // at 3114, and the tone block at 3140, after the format word and twelve 16-bit values.
    EXPECT_EQ(d.printerIdOffset, 28u + 6 + 6 * 512);
    EXPECT_EQ(d.idRateOffset, d.printerIdOffset + 8);
    EXPECT_EQ(d.toneOffset, d.idRateOffset + 2 + 24);
    ASSERT_EQ(layout->matrices.size(), 1u);
    EXPECT_EQ(layout->matrices[0].shiftType, 1);
    EXPECT_EQ(layout->matrices[0].shift, 3);
    ASSERT_EQ(layout->offsets.size(), 1u);
    EXPECT_EQ(layout->offsets[0].horizontal, 1);
    EXPECT_EQ(layout->offsets[0].vertical, 2);
}

TEST(BlobReader, ReadsAValidColourBlobWithSeveralMatrices)
{
    Packed p = pack(colourSections());
    auto layout = readBlob(p.blob);
    ASSERT_TRUE(layout) << layout.error();
    EXPECT_EQ(layout->path, BlobPath::Colour);
    EXPECT_EQ(layout->channels, 1);
    ASSERT_EQ(layout->dotSizes.size(), 4u);
    EXPECT_EQ(layout->dotSizes[1].printerIdOffset, 0u);
    EXPECT_EQ(layout->dotSizes[1].toneOffset, 0u);
    // Three index bytes: one zero byte brings the block to an even length.
    EXPECT_EQ(layout->dotSizes[0].idRateOffset, layout->dotSizes[0].printerIdOffset + 6);
    ASSERT_EQ(layout->matrices.size(), 2u);
    EXPECT_EQ(layout->matrices[1].shiftType, 0);
    EXPECT_EQ(layout->selectionInks, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(layout->selectedMatrix, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(layout->offsets.size(), 4u);

    // Only the first body is replaced, by a much larger one, so this also checks that the later
    // sections are found through the lengths and not at fixed places.
    std::vector<Section> tenChannels = colourSections();
    tenChannels[0].body = colourLut(10, 16);
    auto ten = readBlob(pack(tenChannels).blob);
    ASSERT_TRUE(ten) << ten.error();
    EXPECT_EQ(ten->channels, 10);
    EXPECT_EQ(ten->inkSetCode, 16);
}

// Each case damages one thing and expects both the fault code and the exact byte offset. Changes
// to the content go through `mono` or `colour`, which pack afterwards and so keep the headers
// consistent; changes to headers, padding or the blob's end are made on the packed bytes.
TEST(BlobReader, RefusesEachFaultAtItsOffset)
{
    struct Case {
        const char* name;
        // Returns the damaged blob and the offset where the reader must stop. The blob is built
        // only when the case runs.
        std::function<std::pair<Bytes, size_t>()> make;
        BlobFault fault;
    };
    // Applies the change before packing, so the offsets in the result already describe the changed
    // blob.
    auto mono = [](const std::function<void(std::vector<Section>&)>& change) {
        std::vector<Section> s = monoSections();
        change(s);
        return pack(s);
    };
    auto colour = [](const std::function<void(std::vector<Section>&)>& change) {
        std::vector<Section> s = colourSections();
        change(s);
        return pack(s);
    };
    const Case cases[] = {
        {"empty blob", [] { return std::pair(Bytes{}, size_t(0)); }, BlobFault::MissingEnd},
        {"grid before the LUT", [&] {
             Packed p = mono([](auto& s) { std::swap(s[0], s[1]); });
             return std::pair(p.blob, p.at[0]);
         }, BlobFault::Order},
        {"unknown kind among the dot sizes", [&] {
             Packed p = mono([](auto& s) { s[2].kind = 0x1000B; });
             return std::pair(p.blob, p.at[2]);
         }, BlobFault::Order},
        {"closing header before the offsets", [&] {
             Packed p = mono([](auto& s) { s.pop_back(); });
             return std::pair(p.blob, p.at.back());
         }, BlobFault::Order},
        {"offsets out of the selections' order", [&] {
             Packed p = colour([](auto& s) { std::swap(s[13], s[14]); });
             return std::pair(p.blob, p.at[13]);
         }, BlobFault::Order},
        {"fewer offsets than selections", [&] {
             Packed p = colour([](auto& s) { s.pop_back(); });
             return std::pair(p.blob, p.at.back());
         }, BlobFault::Order},
        {"non-zero grid padding", [&] {
             // Body offset 10 is the first of the two padding bytes after the ten bytes of grid
             // content.
             Packed p = pack(monoSections());
             p.blob[p.body(1) + 10] = 1;
             return std::pair(p.blob, p.body(1) + 10);
         }, BlobFault::Padding},
        {"non-zero byte after an odd printer-id block", [&] {
             Packed p = pack(colourSections());
             // 28 + 6 + 6 * 256 is the start of the printer-id block; its two leading bytes and
             // three index bytes put the filler byte 5 further on.
             size_t at = p.body(2) + 28 + 6 + 6 * 256 + 5;
             p.blob[at] = 9;
             return std::pair(p.blob, at);
         }, BlobFault::Padding},
        {"header cut short", [&] {
             Packed p = pack(monoSections());
             // Leaves five of the closing header's eight bytes, which is `Truncated`. The next
             // case leaves none of them and must give `MissingEnd` at the same offset.
             p.blob.resize(p.at.back() + 5);
             return std::pair(p.blob, p.at.back());
         }, BlobFault::Truncated},
        {"closing header missing", [&] {
             Packed p = pack(monoSections());
             p.blob.resize(p.at.back());
             return std::pair(p.blob, p.at.back());
         }, BlobFault::MissingEnd},
        {"length past the end", [&] {
             Packed p = pack(monoSections());
             // The length is a multiple of 4, so the only thing wrong with it is that it runs past
             // the end. The error points at the length field, 4 bytes into the header.
             setU32(p.blob, p.at[2] + 4, 0x7FFFFFFC);
             return std::pair(p.blob, p.at[2] + 4);
         }, BlobFault::LengthPastEnd},
        {"length not a multiple of four", [&] {
             Packed p = pack(monoSections());
             setU32(p.blob, p.at[4] + 4, 6);
             return std::pair(p.blob, p.at[4] + 4);
         }, BlobFault::Length},
        {"body longer than its content", [&] {
             // The added bytes are zero, so this is not a padding fault: the length becomes 16
             // where four positions need 12.
             Packed p = mono([](auto& s) { s[1].body.resize(s[1].body.size() + 4); });
             return std::pair(p.blob, p.at[1] + 4);
         }, BlobFault::Length},
        {"bytes after the closing header", [&] {
             Packed p = pack(monoSections());
             size_t end = p.blob.size();
             p.blob.resize(end + 4);
             return std::pair(p.blob, end);
         }, BlobFault::Trailing},
        {"colour LUT with three channels", [&] {
             // The body keeps its one-channel size, so the expected `Field` fault also requires
             // the channel count to be checked before the body's length.
             Packed p = colour([](auto& s) { s[0].body[4] = 3; });
             return std::pair(p.blob, p.body(0) + 4);
         }, BlobFault::Field},
        {"colour grid off the fixed positions", [&] {
             Packed p = colour([](auto& s) { s[1].body[6 + 40] += 1; });
             return std::pair(p.blob, p.body(1) + 6 + 40);
         }, BlobFault::Field},
        {"mono row 511 not a copy of row 510", [&] {
             // Flips the low bit of the second value in row 511, turning 507 into 506. That is
             // still in range, so only the comparison with row 510 can catch it.
             Packed p = mono([](auto& s) { s[2].body[28 + 6 + 511 * 6 + 2] ^= 1; });
             return std::pair(p.blob, p.body(2) + 28 + 6 + 511 * 6 + 2);
         }, BlobFault::Field},
        {"identity tone block written", [&] {
             DotSize d;
             d.identityTone = true;
             Packed p = colour([&](auto& s) { s[3].body = dotSize(d); });
             // With no id-correction blocks the tone block directly follows the rows. The fault is
             // reported at the block's start, not at one of its entries.
             return std::pair(p.blob, p.body(3) + 28 + 6 + 6 * 256);
         }, BlobFault::Field},
        {"horizontal shift type with a zero shift", [&] {
             // A zero shift is refused for type 2 only; type 1 with a zero shift is valid and
             // stands for a matrix without shift.
             Packed p = mono([](auto& s) { s[3].body = matrix(8, 8, 2, 0); });
             return std::pair(p.blob, p.body(3) + 10);
         }, BlobFault::Field},
        {"selection of a matrix that is not there", [&] {
             // The blob has two matrices, so 1 is the highest index a selection may name.
             Packed p = colour([](auto& s) { s[11].body = small(2); });
             return std::pair(p.blob, p.body(11) + 4);
         }, BlobFault::Field},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [blob, offset] = c.make();
        auto layout = readBlob(blob);
        ASSERT_FALSE(layout);
        EXPECT_EQ(layout.error().domain(), kBlobDomain);
        EXPECT_EQ(layout.error().code(), int64_t(c.fault)) << layout.error();
        EXPECT_EQ(layout.error().offset(), offset) << layout.error();
    }
}

// Each prefix sits in a buffer of exactly its size, so the sanitizer sees any read past it.
TEST(BlobReader, RefusesEveryPrefixWithoutReadingPastIt)
{
    Packed p = pack(monoSections());
    // The full size is left out because the whole blob is valid. Length 0 is included and checks
    // the empty blob. The mono blob is under 4 KB; a colour blob would make this loop far too
    // long, as each step copies and parses the prefix again.
    for (size_t n = 0; n < p.blob.size(); ++n) {
        Bytes prefix(p.blob.begin(), p.blob.begin() + n);
        auto layout = readBlob(prefix);
        ASSERT_FALSE(layout) << n;
        EXPECT_LE(*layout.error().offset(), n);
    }
}

// The fuzz seeds are valid blobs, so mutations start from inside the layout.
TEST(BlobReader, FuzzSeedsAreValidBlobs)
{
    for (const char* name : {"mono_single_matrix.bin", "mono_two_matrices.bin"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/driver/halftone/tests/blobreader/fuzz/corpus/" + name,
            std::ios::binary);
        ASSERT_TRUE(in);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        Bytes blob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto layout = readBlob(blob);
        EXPECT_TRUE(layout) << layout.error();
    }
}

namespace {

// Builds the init structures for a colour handle. `info` points at the `cmm` and `ht` members of
// the same object, so a host must not be copied or moved while `info` is in use, and it must
// outlive the export call.
struct ColourHost {
    explicit ColourHost(const stipplex::tools::ResourceSet& set, uint32_t inkSet)
        : dictionary(set.dictionary())
    {
        cmm.colorMode = 1;
        ht.method = 1;
        ht.inkSetCode = inkSet;
        ht.resolutionX = 720;
        ht.resolutionY = 720;
        ht.dotMode = 2;
        ht.lineCapacity = 64;
        info.cmm1 = &cmm;
        info.ht = &ht;
        info.resources = dictionary.object();
    }
    platform::Value dictionary;
    CMM_INFO cmm{};
    HT_INFO ht{};
    HALFTONE_INIT_INFO info{};
};

// Exports the handle's tables and reads them back: path, ink set, one offset per output ink. The
// layout comes back for checks of its own; an empty one when the export or the read failed.
BlobLayout expectBlobReadsBack(const HALFTONE_INIT_INFO& info, int inkSet, BlobPath path)
{
    HalftoneHandle* handle = nullptr;
    uint8_t* blob = nullptr;
    uint32_t size = 0;
    int32_t status = VemtGetE3Slut(&handle, &blob, &size, 1, &info);
    EXPECT_EQ(status, 0);
    // The checks in this function are `EXPECT` ones because gtest's `ASSERT` macros cannot be used
    // in a function that returns a value. The early return therefore has to be written out.
    if (status != 0 || !blob)
        return {};
    auto layout = readBlob(blob, size);
    EXPECT_TRUE(layout) << layout.error();
    BlobLayout result;
    if (layout) {
        EXPECT_EQ(layout->path, path);
        EXPECT_EQ(layout->inkSetCode, inkSet);
        EXPECT_FALSE(layout->dotSizes.empty());
        EXPECT_EQ(int(layout->offsets.size()), HalftoneOutColorNum(inkSet));
        // Copied out so that callers can go on inspecting it after the handle is ended below.
        result = *layout;
    }
    EXPECT_EQ(VemtEnd(handle), 0);
    return result;
}

// The black-only set with a printer-id correction entry of its own and the host's id values.
stipplex::tools::SyntheticResources blackWithIdCorrection(int format)
{
    stipplex::tools::SyntheticResources resources;
    stipplex::tools::IdConfigEntry entry;
    entry.inkSet = 0;
    entry.indices.push_back({{0, 1}, {2, 255}, {3, 4}});
    // Placed ahead of the entries the default resources already hold.
    resources.idConfig.entries.insert(resources.idConfig.entries.begin(), entry);
    resources.idRates.format = format;
    for (auto& ink : resources.idRates.inks)
        for (auto& table : ink.tables)
            table = format == 1 ? std::vector<uint16_t>{0, 128, 255, 128} : std::vector<uint16_t>(256, 64);
    return resources;
}

} // namespace

TEST(BlobReader, ColourHandleBlobsReadBack)
{
    using stipplex::tools::OptionList;
    std::vector<uint16_t> steep(256);
    for (int i = 0; i < 256; ++i)
        steep[i] = uint16_t(i * 8);
    struct Case {
        const char* name;
        stipplex::tools::SyntheticResources resources;
        bool idCorrection, calibration;
    } cases[] = {
        {"black only", {}, false, false},
        {"printer-id correction, factor tables", blackWithIdCorrection(0), true, false},
        {"printer-id correction, line segments", blackWithIdCorrection(1), true, false},
        {"calibrated level map", {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourHost host(c.resources.build(), 0);
        OptionList options;
        if (c.idCorrection)
            options.add(514, stipplex::tools::idCorrectionData({10, 20, 30, 40, 50, 60}));
        if (c.calibration)
            options.add(560, stipplex::tools::calibrationRecord({{0, steep}}));
        // Set after the last `add`, so the list is complete when the handle reads it. `options`
        // has to stay alive until the export below has run.
        host.cmm.optionList = options.data();
        BlobLayout layout = expectBlobReadsBack(host.info, 0, BlobPath::Colour);
        // Also stops the case when the helper returned an empty layout, before the first dot size
        // is accessed.
        ASSERT_EQ(layout.dotSizes.size(), 1u);
        const BlobDotSize& d = layout.dotSizes[0];
        EXPECT_EQ(d.ink, 3) << "black counts as ink code 0";
        EXPECT_EQ(d.weights, (std::vector<uint16_t>{100, 250, 400})) << "weights times 10";
        // Both blocks must be present exactly when their input was given: the black-only case
        // expects both offsets to be 0.
        EXPECT_EQ(d.printerIdOffset != 0, c.idCorrection);
        EXPECT_EQ(d.toneOffset != 0, c.calibration);
    }
}

// Unlike the colour path, the weights are expected unscaled. If the read-back fails, the layout is
// empty and the loop over the dot sizes checks nothing; the level and count checks before it still
// fail.
TEST(BlobReader, MonoPhotoHandleBlobsReadBack)
{
    stipplex::tools::MonoPathResources resources;
    stipplex::tools::ResourceSet set = resources.build();
    for (uint32_t inkSet : {9u, 16u}) {
        SCOPED_TRACE(inkSet);
        stipplex::tools::MonoHost host(set, inkSet);
        BlobLayout layout = expectBlobReadsBack(host.info, int(inkSet), BlobPath::Mono);
        EXPECT_EQ(layout.levels, 256);
        EXPECT_EQ(int(layout.dotSizes.size()), HalftoneOutColorNum(int(inkSet)));
        for (const BlobDotSize& d : layout.dotSizes)
            EXPECT_EQ(d.weights, (std::vector<uint16_t>{10, 25, 40})) << "weights as they are";
    }
}

TEST(BlobReader, MatrixShiftAndInkOffsetsReadBack)
{
    struct Case {
        const char* name;
        int shift;
        bool horizontal;
        int type;
    } cases[] = {
        {"no shift", 0, false, 1},
        {"vertical shift", 8, false, 1},
        {"horizontal shift", 8, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so the offsets appended below do not pile up from one case to
        // the next.
        stipplex::tools::MonoPathResources resources;
        resources.base.dither.shift = c.shift;
        resources.base.dither.horizontalShift = c.horizontal;
        // The two values differ for every ink, for example 3 and 7 for ink 3, so swapped
        // horizontal and vertical fields or a shifted ink order would show up.
        for (uint16_t i = 0; i < 8; ++i)
            resources.base.dither.offsets.push_back({i, uint16_t(2 * i + 1)});
        stipplex::tools::MonoHost host(resources.build(), 9);
        BlobLayout layout = expectBlobReadsBack(host.info, 9, BlobPath::Mono);
        ASSERT_EQ(layout.matrices.size(), 1u);
        EXPECT_EQ(layout.matrices[0].shiftType, c.type);
        EXPECT_EQ(layout.matrices[0].shift, c.shift);
        ASSERT_EQ(layout.offsets.size(), 8u);
        for (uint16_t i = 0; i < 8; ++i) {
            EXPECT_EQ(layout.offsets[i].ink, i);
            EXPECT_EQ(layout.offsets[i].horizontal, i);
            EXPECT_EQ(layout.offsets[i].vertical, 2 * i + 1);
        }
    }
}
