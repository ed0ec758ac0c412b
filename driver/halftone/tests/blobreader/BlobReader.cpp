// Checks a packed table blob section by section against its layout.
#include "BlobReader.h"

#include <cstdio>
#include <optional>
#include <string>

namespace stipplex::blobreader {

// Node positions that a colour-path grid section must match byte for byte. grid() indexes this by
// node, which stays in range because colourLut() has required 64 levels by then.
const uint8_t kColourGrid[64] = {0, 5, 10, 15, 20, 24, 28, 32, 37, 41, 45, 49, 54, 58, 62, 66, 71,
    75, 79, 83, 88, 92, 96, 100, 105, 109, 113, 117, 122, 126, 130, 134, 139, 143, 147, 151, 156,
    160, 164, 168, 173, 177, 181, 185, 190, 194, 198, 202, 207, 211, 215, 219, 223, 227, 231, 234,
    237, 240, 243, 246, 249, 251, 253, 255};

namespace {

constexpr uint32_t kColourLut = 1;
constexpr uint32_t kToneLut = 2;
constexpr uint32_t kGrid = 0x20001;
constexpr uint32_t kDotSizeFirst = 0x10001;
constexpr uint32_t kSingleMatrix = 0x30001;
// The single matrix has a kind below the offset group and is not part of it: inkOf(0x30001,
// kOffsetFirst) is -1.
constexpr uint32_t kOffsetFirst = 0x30003;
constexpr uint32_t kDitherHeader = 0x40000;
constexpr uint32_t kMatrixFirst = 0x40010;
constexpr uint32_t kSelectionFirst = 0x40020;
// Each per-ink group spans ten consecutive kinds, so dot sizes run to 0x1000A, offsets to 0x3000C
// and selections to 0x40029.
constexpr int kInkKinds = 10;
constexpr uint64_t kColourNodes = 64ull * 64 * 64;

// Position 0..9 in the ink-code table of a kind of the group starting at `first`, or -1.
int inkOf(uint32_t kind, uint32_t first)
{
    // For the dot-size group 0x10004 gives 3, while 0x1000B gives -1. The lower bound is tested
    // first, which keeps the subtraction from wrapping.
    return kind >= first && kind < first + kInkKinds ? int(kind - first) : -1;
}

// Rounds up to a multiple of 4: 1570 becomes 1572 and 1572 stays. In 64 bits the content sizes
// computed below cannot wrap.
uint64_t align4(uint64_t n) { return (n + 3) & ~uint64_t(3); }

std::string hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Every refusal is made here. offset counts from the start of the blob, so code working inside a
// body has to convert with Body::at first.
platform::Error fault(BlobFault code, uint64_t offset, std::string message)
{
    return platform::Error(kBlobDomain, int64_t(code), std::move(message), offset);
}

using Check = std::optional<platform::Error>;

// Bounds-checked reads inside one section body; offsets are relative to the body, errors absolute.
class Body {
public:
    // data is the start of the whole blob and base the position of the body in it; keeping both
    // lets one object read relative offsets and report absolute ones.
    Body(const uint8_t* data, uint64_t base, uint32_t length)
        : m_data(data), m_base(base), m_length(length)
    {
    }

    uint32_t length() const { return m_length; }
    uint64_t at(uint64_t offset) const { return m_base + offset; }
    // A section header is the kind followed by the length, four bytes each, so the length sits
    // just before the body. Faults about a body's size point there.
    uint64_t lengthField() const { return m_base - 4; }

    // Length fault unless the body holds at least `end` bytes.
    Check need(uint64_t end, const char* what) const
    {
        // An empty Check means that all is well; a filled one carries the fault to return.
        if (end <= m_length)
            return {};
        return fault(BlobFault::Length, lengthField(),
            std::string("body of ") + std::to_string(m_length) + " bytes too short for " + what + " (needs "
                + std::to_string(end) + ")");
    }

    // No bounds check here or in u16 and u32. A need() that covers the offset has to come first,
    // or the read may leave the body.
    uint8_t u8(uint64_t offset) const { return m_data[m_base + offset]; }
    uint16_t u16(uint64_t offset) const { return uint16_t(u8(offset) | u8(offset + 1) << 8); }
    uint32_t u32(uint64_t offset) const
    {
        return uint32_t(u16(offset)) | uint32_t(u16(offset + 2)) << 16;
    }

    // Compares a value the caller has already read, so the need() for it must precede the call.
    // offset serves just to locate the fault.
    Check expect(uint64_t offset, uint32_t value, uint32_t actual, const char* what) const
    {
        if (actual == value)
            return {};
        return fault(BlobFault::Field, at(offset),
            std::string(what) + " is " + std::to_string(actual) + ", expected " + std::to_string(value));
    }

    // Covers from up to but not including to, and reports the first non-zero byte. The range must
    // lie inside the body.
    Check zero(uint64_t from, uint64_t to, const char* what) const
    {
        for (uint64_t i = from; i < to; ++i)
            if (u8(i) != 0)
                return fault(BlobFault::Padding, at(i), std::string("non-zero byte in ") + what);
        return {};
    }

    // The body ends with `content` bytes of content and zero padding up to a multiple of 4.
    Check finish(uint64_t content) const
    {
        // The length must match exactly: content of 1570 bytes is accepted in a body of 1572 but
        // not of 1576. This also guarantees that the padding checked below exists.
        if (m_length != align4(content))
            return fault(BlobFault::Length, lengthField(),
                "body length " + std::to_string(m_length) + " but its content takes "
                    + std::to_string(content) + " bytes (" + std::to_string(align4(content)) + " padded)");
        return zero(content, m_length, "padding");
    }

private:
    const uint8_t* m_data;
    uint64_t m_base;
    uint32_t m_length;
};

// Returns the fault from the calling function, which must itself return Check. The do-while makes
// it one statement that can be used after an if, and expr is evaluated once. run() returns another
// type and unwraps its faults by hand.
#define BLOB_TRY(expr)          \
    do {                        \
        if (Check c_ = (expr))  \
            return c_;          \
    } while (0)

// The section header order of either path, as a small state machine.
enum class Stage { Lut, Grid, FirstDotSize, DotSizes, Matrices, Selections, FirstOffset, Offsets };

// Walks the blob once. For each section run() has order() judge the kind and advance the stage,
// then body() check the content. What earlier sections establish (path, level count, number of
// matrices, inks seen) decides what later ones may contain, so a Reader serves for a single run().
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) { }

    platform::Expected<BlobLayout> run()
    {
        uint64_t pos = 0;
        for (;;) {
            // pos never passes m_size, since each length is checked against what is left before it
            // is added. That keeps the subtraction in the next test from wrapping.
            if (pos == m_size)
                return fault(BlobFault::MissingEnd, pos, "blob ends without the closing header");
            if (m_size - pos < 8)
                return fault(BlobFault::Truncated, pos,
                    "section header cut short: " + std::to_string(m_size - pos) + " bytes left");
            // Borrows Body for its little-endian reads; the test above has made sure that the
            // eight header bytes exist.
            Body header(m_data, pos, 8);
            uint32_t kind = header.u32(0);
            uint32_t length = header.u32(4);
            // The closing header is recognised before order(), so kind 0 with a length is judged
            // as a misplaced section.
            if (kind == 0 && length == 0) {
                if (Check c = closing(pos))
                    return *c;
                if (pos + 8 != m_size)
                    return fault(BlobFault::Trailing, pos + 8,
                        std::to_string(m_size - pos - 8) + " bytes after the closing header");
                return m_layout;
            }
            // Order is judged before length, so a misplaced section is reported as such even if
            // its length is wrong too. On success the stage has already moved on when body() runs.
            if (Check c = order(kind, pos))
                return *c;
            if (length % 4 != 0)
                return fault(BlobFault::Length, pos + 4,
                    "length " + std::to_string(length) + " of section " + hex(kind) + " is not a multiple of 4");
            // Compares with the bytes left instead of adding to pos. Once it passes, any read
            // covered by need() also lies within the blob.
            if (length > m_size - pos - 8)
                return fault(BlobFault::LengthPastEnd, pos + 4,
                    "section " + hex(kind) + " of " + std::to_string(length) + " bytes runs past the blob's end at "
                        + std::to_string(m_size));
            m_layout.sections.push_back({kind, pos, length});
            if (Check c = body(kind, Body(m_data, pos + 8, length)))
                return *c;
            pos += 8 + uint64_t(length);
        }
    }

private:
    Check misplaced(uint32_t kind, uint64_t pos, const std::string& expected)
    {
        return fault(BlobFault::Order, pos, "section " + hex(kind) + " where " + expected + " belongs");
    }

    // Accepts or refuses a kind by stage and moves the stage on. With one matrix the path is Lut,
    // Grid, FirstDotSize, DotSizes, FirstOffset, Offsets; with several it goes from DotSizes
    // through Matrices and Selections to Offsets. The First stages make at least one section of
    // their group compulsory.
    Check order(uint32_t kind, uint64_t pos)
    {
        switch (m_stage) {
        case Stage::Lut:
            if (kind != kColourLut && kind != kToneLut)
                return misplaced(kind, pos, "the colour LUT (1) or the tone LUT (2)");
            // The first section settles the path for the whole blob: grid() and dotSize() expect
            // different contents for the two.
            m_layout.path = kind == kColourLut ? BlobPath::Colour : BlobPath::Mono;
            m_stage = Stage::Grid;
            return {};
        case Stage::Grid:
            if (kind != kGrid)
                return misplaced(kind, pos, "the grid (0x20001)");
            m_stage = Stage::FirstDotSize;
            return {};
        case Stage::FirstDotSize:
            if (inkOf(kind, kDotSizeFirst) < 0)
                return misplaced(kind, pos, "a dot-size section (0x10001..0x1000A)");
            m_stage = Stage::DotSizes;
            return {};
        case Stage::DotSizes:
            if (inkOf(kind, kDotSizeFirst) >= 0)
                return {};
            // A single matrix skips the Matrices and Selections stages. m_matrixCount stays 0,
            // which also switches off the pairing of offsets with selections.
            if (kind == kSingleMatrix) {
                m_stage = Stage::FirstOffset;
                return {};
            }
            if (kind == kDitherHeader) {
                // The number of matrices is in the body of this section, which ditherHeader()
                // reads before order() is called again.
                m_stage = Stage::Matrices;
                return {};
            }
            return misplaced(kind, pos, "a dot-size or dither section");
        case Stage::Matrices:
            // matrix() appends to the list, so its size tells how many are done. With a count of
            // 2, exactly 0x40010 and then 0x40011 are accepted before the first selection.
            if (m_layout.matrices.size() < m_matrixCount) {
                uint32_t next = kMatrixFirst + uint32_t(m_layout.matrices.size());
                if (kind != next)
                    return misplaced(kind, pos, "matrix section " + hex(next));
                return {};
            }
            if (inkOf(kind, kSelectionFirst) < 0)
                return misplaced(kind, pos, "a selection section (0x40020..0x40029)");
            m_stage = Stage::Selections;
            return selection(kind, pos);
        case Stage::Selections:
            if (inkOf(kind, kSelectionFirst) >= 0)
                return selection(kind, pos);
            if (inkOf(kind, kOffsetFirst) < 0)
                return misplaced(kind, pos, "a selection or dither-offset section");
            m_stage = Stage::Offsets;
            return offset(kind, pos);
        case Stage::FirstOffset:
            if (inkOf(kind, kOffsetFirst) < 0)
                return misplaced(kind, pos, "a dither-offset section (0x30003..0x3000C)");
            m_stage = Stage::Offsets;
            return offset(kind, pos);
        case Stage::Offsets:
            if (inkOf(kind, kOffsetFirst) < 0)
                return misplaced(kind, pos, "a dither-offset section or the closing header");
            return offset(kind, pos);
        }
        // Each stage returns inside the switch; this return covers the path that the language
        // still sees after it.
        return {};
    }

    // Refuses an ink that was already selected and records the others in the order they arrive,
    // which offset() later holds the offset sections to.
    Check selection(uint32_t kind, uint64_t pos)
    {
        int ink = inkOf(kind, kSelectionFirst);
        for (int seen : m_layout.selectionInks)
            if (seen == ink)
                return fault(BlobFault::Order, pos, "second selection section " + hex(kind));
        m_layout.selectionInks.push_back(ink);
        return {};
    }

    // With several matrices the offsets follow the selections ink by ink.
    Check offset(uint32_t kind, uint64_t pos)
    {
        int ink = inkOf(kind, kOffsetFirst);
        size_t index = m_layout.offsets.size();
        // The next offset must belong to the selection at the same index: after selections for
        // inks 0, 1 and 3 the third offset has to be for ink 3. The size test comes first to keep
        // the index in range.
        if (m_matrixCount >= 2) {
            if (index >= m_layout.selectionInks.size())
                return fault(BlobFault::Order, pos,
                    "more dither-offset sections than the " + std::to_string(m_layout.selectionInks.size())
                        + " selection sections");
            if (m_layout.selectionInks[index] != ink)
                return fault(BlobFault::Order, pos,
                    "dither-offset section " + hex(kind) + " where the offset of selection "
                        + hex(kSelectionFirst + uint32_t(m_layout.selectionInks[index])) + " belongs");
        }
        // Matters for the single matrix. With several, the selected inks are distinct already and
        // the offsets have followed them.
        for (const BlobDitherOffset& seen : m_layout.offsets)
            if (seen.ink == ink)
                return fault(BlobFault::Order, pos, "second dither-offset section " + hex(kind));
        // Added with zero shifts before the body is read; offsetBody() fills in this last entry.
        m_layout.offsets.push_back({ink, 0, 0});
        return {};
    }

    Check closing(uint64_t pos)
    {
        // Offsets is reached by way of the first offset section, so the blob cannot end without
        // one. With several matrices each selection also needs its offset.
        if (m_stage != Stage::Offsets)
            return fault(BlobFault::Order, pos, "closing header before the dither-offset sections");
        if (m_matrixCount >= 2 && m_layout.offsets.size() != m_layout.selectionInks.size())
            return fault(BlobFault::Order, pos,
                std::to_string(m_layout.offsets.size()) + " dither-offset sections for "
                    + std::to_string(m_layout.selectionInks.size()) + " selection sections");
        return {};
    }

    Check body(uint32_t kind, const Body& b)
    {
        if (kind == kColourLut)
            return colourLut(b);
        if (kind == kToneLut)
            return toneLut(b);
        if (kind == kGrid)
            return grid(b);
        if (inkOf(kind, kDotSizeFirst) >= 0)
            return dotSize(inkOf(kind, kDotSizeFirst), b);
        // Must be tested before the stage: order() has already set Matrices when the header's own
        // body arrives, and the test below would take it for a matrix.
        if (kind == kDitherHeader)
            return ditherHeader(b);
        // By stage, not by kind: from the seventeenth matrix on, matrix kinds reach the selection kinds.
        if (kind == kSingleMatrix || m_stage == Stage::Matrices)
            return matrix(b);
        // order() moves to Selections on the first selection section, so that one is already
        // treated as a selection here and not as a matrix.
        if (m_stage == Stage::Selections)
            return selectionBody(b);
        return offsetBody(b);
    }

    // Shared by both LUT kinds. It stores the channel and level counts before they are validated,
    // so each caller checks them itself; grid() later relies on the level count.
    Check lutHeader(const Body& b, const char* name)
    {
        BLOB_TRY(b.need(16, name));
        BLOB_TRY(b.expect(0, 1, b.u32(0), "format"));
        m_layout.channels = b.u8(4);
        m_layout.inkSetCode = b.u8(5);
        m_layout.levels = b.u16(6);
        return b.zero(8, 16, "reserved bytes");
    }

    Check colourLut(const Body& b)
    {
        BLOB_TRY(lutHeader(b, "the colour LUT header"));
        if (m_layout.channels != 1 && m_layout.channels != 10)
            return fault(BlobFault::Field, b.at(4),
                "colour LUT with " + std::to_string(m_layout.channels) + " channels, expected 1 or 10");
        // The fixed 64 nodes also bound the index into kColourGrid when the grid section is read.
        BLOB_TRY(b.expect(6, 64, uint32_t(m_layout.levels), "nodes per axis"));
        // One byte per node and channel: 16 + 262144 = 262160 bytes for one channel, 2621456 for
        // ten.
        return b.finish(16 + kColourNodes * uint64_t(m_layout.channels));
    }

    Check toneLut(const Body& b)
    {
        BLOB_TRY(lutHeader(b, "the tone LUT header"));
        if (m_layout.channels == 0)
            return fault(BlobFault::Field, b.at(4), "tone LUT without inks");
        if (m_layout.levels == 0)
            return fault(BlobFault::Field, b.at(6), "tone LUT without levels");
        // Two bytes per ink and level, so 8 inks with 256 levels take 16 + 4096 = 4112 bytes.
        return b.finish(16 + 2ull * uint64_t(m_layout.channels) * uint64_t(m_layout.levels));
    }

    Check grid(const Body& b)
    {
        BLOB_TRY(b.need(6, "the grid header"));
        BLOB_TRY(b.expect(0, 1, b.u32(0), "format"));
        uint32_t nodes = b.u16(4);
        // The grid must have as many nodes as the LUT before it has levels, which is why the stage
        // order puts the LUT first.
        BLOB_TRY(b.expect(4, uint32_t(m_layout.levels), nodes, "node count"));
        BLOB_TRY(b.need(6 + uint64_t(nodes), "the node positions"));
        for (uint32_t i = 0; i < nodes; ++i) {
            // On the tone path the expected position is the node's index cut to a byte, so node
            // 255 is at 255 and a node 256 would be at 0 again.
            uint32_t want = m_layout.path == BlobPath::Colour ? kColourGrid[i] : (i & 0xFF);
            if (b.u8(6 + i) != want)
                return fault(BlobFault::Field, b.at(6 + i),
                    "node " + std::to_string(i) + " at " + std::to_string(b.u8(6 + i)) + ", expected "
                        + std::to_string(want));
        }
        // 64 nodes give 70 bytes of content, padded to 72.
        return b.finish(6 + uint64_t(nodes));
    }

    // Checks the fixed header, the weights and the rate rows, then up to three optional blocks.
    // cursor marks the end of what has been accounted for, and a block's offset field must equal
    // it, except that the printer-id block itself ends where the id-rate offset says. Gaps and
    // overlaps are refused that way.
    Check dotSize(int ink, const Body& b)
    {
        const bool mono = m_layout.path == BlobPath::Mono;
        BLOB_TRY(b.need(28, "the dot-size header"));
        BLOB_TRY(b.expect(0, 2, b.u32(0), "format"));
        BlobDotSize d;
        d.ink = ink;
        d.sizes = b.u8(4);
        if (d.sizes == 0)
            return fault(BlobFault::Field, b.at(4), "dot-size section without dot sizes");
        BLOB_TRY(b.expect(5, 2, b.u8(5), "byte 5"));
        BLOB_TRY(b.expect(6, 0, b.u8(6), "byte 6"));
        BLOB_TRY(b.zero(7, 8, "reserved byte"));
        d.maximum = b.u16(8);
        d.rows = b.u16(10);
        BLOB_TRY(b.expect(10, mono ? 512 : 256, uint32_t(d.rows), "row count"));
        const uint64_t S = uint64_t(d.sizes);
        // The rate rows follow the 28 header bytes and one 16-bit weight per size: with three
        // sizes they start at 34.
        const uint64_t rows = 28 + 2 * S;
        BLOB_TRY(b.expect(12, uint32_t(rows), b.u32(12), "rate-row offset"));
        d.printerIdOffset = b.u32(16);
        d.idRateOffset = b.u32(20);
        d.toneOffset = b.u32(24);
        BLOB_TRY(b.need(rows, "the dot-size values"));
        for (uint64_t i = 0; i < S; ++i)
            d.weights.push_back(b.u16(28 + 2 * i));

        const uint64_t rowBytes = 2 * S;
        // Three sizes and 256 rows end at 34 + 1536 = 1570; with 512 rows at 34 + 3072 = 3106.
        uint64_t cursor = rows + rowBytes * uint64_t(d.rows);
        BLOB_TRY(b.need(cursor, "the rate rows"));
        if (mono) {
            // The table has 511 rows; the last is written twice.
            for (uint64_t i = 0; i < rowBytes; ++i)
                if (b.u8(cursor - rowBytes + i) != b.u8(cursor - 2 * rowBytes + i))
                    return fault(BlobFault::Field, b.at(cursor - rowBytes + i), "row 511 differs from row 510");
        }

        // An offset of 0 means that the block is absent. If one of the pair is absent, the fault
        // points at the field that holds the zero.
        if ((d.printerIdOffset == 0) != (d.idRateOffset == 0))
            return fault(BlobFault::Field, b.at(d.printerIdOffset == 0 ? 16 : 20),
                "printer-id and id-rate blocks come together or not at all");
        if (d.printerIdOffset != 0) {
            BLOB_TRY(b.expect(16, uint32_t(cursor), d.printerIdOffset, "printer-id offset"));
            BLOB_TRY(printerIdBlock(b, cursor, d));
            // printerIdBlock() has checked that this offset lies after the block's start and
            // within the body, so the cursor cannot move back.
            cursor = d.idRateOffset;
            BLOB_TRY(b.need(cursor + 2, "the id-rate format"));
            uint32_t format = b.u16(cursor);
            cursor += 2;
            // For three sizes, format 1 adds 24 bytes and format 0 adds 1536 after the two format
            // bytes.
            if (format == 1)
                cursor += 8 * S;
            else if (format == 0)
                cursor += 512 * S;
            BLOB_TRY(b.need(cursor, "the id-rate block"));
        }
        if (d.toneOffset != 0) {
            BLOB_TRY(b.expect(24, uint32_t(cursor), d.toneOffset, "tone-block offset"));
            BLOB_TRY(toneBlock(b, cursor));
            // 516 is two 16-bit fields and 256 entries of two bytes.
            cursor += 516;
        }
        // The section is recorded after its whole length has been accounted for, so dotSizes holds
        // no half-checked entry.
        BLOB_TRY(b.finish(cursor));
        m_layout.dotSizes.push_back(std::move(d));
        return {};
    }

    // Byte K, byte 0, S' x K index bytes for some S' <= S, then a zero byte to an even length;
    // the id-rate offset marks where it ends.
    Check printerIdBlock(const Body& b, uint64_t start, const BlobDotSize& d)
    {
        BLOB_TRY(b.need(start + 2, "the printer-id block"));
        uint32_t perSize = b.u8(start);
        BLOB_TRY(b.zero(start + 1, start + 2, "the printer-id block's second byte"));
        uint64_t end = d.idRateOffset;
        // Refuses an end before the two leading bytes, which would make the subtraction for
        // indexBytes wrap, and an odd block length.
        if (end < start + 2 || (end - start) % 2 != 0)
            return fault(BlobFault::Field, b.at(20),
                "id-rate offset " + std::to_string(end) + " does not close a printer-id block at "
                    + std::to_string(start));
        BLOB_TRY(b.need(end, "the printer-id block"));
        uint64_t indexBytes = end - start - 2;
        auto fits = [&](uint64_t n) {
            // A K of 0 allows no index bytes at all; testing it first also avoids a division by
            // zero.
            return perSize == 0 ? n == 0 : n % perSize == 0 && n / perSize <= uint64_t(d.sizes);
        };
        if (fits(indexBytes))
            return {};
        // The block has an even length, so an odd number of index bytes brings one zero byte. With
        // K = 5 and three sizes, 16 bytes do not divide by 5 but 15 do, and the sixteenth must be
        // zero.
        if (indexBytes > 0 && (indexBytes - 1) % 2 == 1 && fits(indexBytes - 1))
            return b.zero(end - 1, end, "the byte after the printer-id block");
        return fault(BlobFault::Field, b.at(start),
            std::to_string(indexBytes) + " index bytes are no whole number of " + std::to_string(perSize)
                + " per dot size for at most " + std::to_string(d.sizes) + " dot sizes");
    }

    Check toneBlock(const Body& b, uint64_t start)
    {
        BLOB_TRY(b.need(start + 516, "the tone block"));
        BLOB_TRY(b.expect(start, 256, b.u16(start), "tone-block entry count"));
        BLOB_TRY(b.expect(start + 2, 16, b.u16(start + 2), "tone-block second field"));
        // The first entry that differs from 256 * k proves the block necessary and ends the check.
        // Falling out of the loop means that all 256 entries are the identity.
        for (uint64_t k = 0; k < 256; ++k)
            if (b.u16(start + 4 + 2 * k) != 256 * k)
                return {};
        return fault(BlobFault::Field, b.at(start), "tone block holds the identity map, which is left out");
    }

    Check ditherHeader(const Body& b)
    {
        BLOB_TRY(b.need(8, "the dither header"));
        BLOB_TRY(b.expect(0, 1, b.u32(0), "format"));
        // Stored for the rest of the run: order() counts matrices against it, offset() and
        // closing() use it to ask for pairs, and selectionBody() takes it as the limit of the
        // index.
        m_matrixCount = b.u8(4);
        if (m_matrixCount < 2)
            return fault(BlobFault::Field, b.at(4),
                "dither header for " + std::to_string(m_matrixCount) + " matrices; one is written without it");
        BLOB_TRY(b.zero(5, 8, "reserved bytes"));
        return b.finish(8);
    }

    Check matrix(const Body& b)
    {
        BLOB_TRY(b.need(13, "the matrix header"));
        BLOB_TRY(b.expect(0, 1, b.u32(0), "format"));
        BlobMatrix m;
        m.width = b.u16(4);
        m.height = b.u16(6);
        if (m.width == 0 || m.height == 0)
            return fault(BlobFault::Field, b.at(m.width == 0 ? 4 : 6), "empty matrix");
        BLOB_TRY(b.expect(8, 1, b.u8(8), "byte 8"));
        m.shiftType = b.u8(9);
        // The thresholds start at byte 13 without a shift and at byte 16 with one, as two shift
        // bytes are added and a zero byte follows the four that both forms have in common.
        uint64_t thresholds = 13;
        if (m.shiftType == 1 || m.shiftType == 2) {
            BLOB_TRY(b.need(16, "the matrix shift"));
            m.shift = b.u16(10);
            // Both shifts zero is written as type 1.
            if (m.shiftType == 2 && m.shift == 0)
                return fault(BlobFault::Field, b.at(10), "horizontal shift type with a zero shift");
            thresholds = 16;
        } else if (m.shiftType != 0) {
            return fault(BlobFault::Field, b.at(9), "shift type " + std::to_string(m.shiftType));
        }
        // Without a shift this covers bytes 9 to 12, including the shift type already known to be
        // 0; with one it covers bytes 12 to 15.
        BLOB_TRY(b.zero(thresholds - 4, thresholds, "the bytes before the thresholds"));
        // The factor 2ull makes the product 64 bits wide, so two 16-bit dimensions cannot overflow
        // it. A 2 x 2 matrix without shift takes 13 + 8 = 21 bytes, padded to 24.
        BLOB_TRY(b.finish(thresholds + 2ull * m.width * m.height));
        // Adding the matrix is also what lets order() expect the next matrix kind or, after the
        // last, a selection.
        m_layout.matrices.push_back(m);
        return {};
    }

    Check selectionBody(const Body& b)
    {
        BLOB_TRY(b.need(8, "the selection"));
        BLOB_TRY(b.expect(0, 1, b.u32(0), "format"));
        uint32_t index = b.u8(4);
        // The index counts from 0, so with two matrices 0 and 1 are accepted.
        if (index >= m_matrixCount)
            return fault(BlobFault::Field, b.at(4),
                "selection of matrix " + std::to_string(index) + " of " + std::to_string(m_matrixCount));
        BLOB_TRY(b.zero(5, 8, "reserved bytes"));
        // Runs parallel to selectionInks, to which order() has just added the ink: the same
        // position in both lists gives an ink and its matrix.
        m_layout.selectedMatrix.push_back(int(index));
        return b.finish(8);
    }

    Check offsetBody(const Body& b)
    {
        BLOB_TRY(b.need(8, "the dither offset"));
        BLOB_TRY(b.expect(0, 1, b.u32(0), "format"));
        // The entry exists because order() has passed through offset() for this same section;
        // calling this on an empty list would be undefined.
        BlobDitherOffset& o = m_layout.offsets.back();
        o.horizontal = b.u16(4);
        o.vertical = b.u16(6);
        return b.finish(8);
    }

    const uint8_t* m_data;
    uint64_t m_size;
    Stage m_stage = Stage::Lut;
    // Remains 0 unless a dither header is read, so a count of 2 or more tells the several-matrix
    // form from the single one.
    uint32_t m_matrixCount = 0;
    BlobLayout m_layout;
};

} // namespace

platform::Expected<BlobLayout> readBlob(const uint8_t* data, size_t size)
{
    // A null pointer is read as an empty blob whatever size says. The reader then has a valid
    // address and reports the missing closing header at offset 0.
    static const uint8_t empty = 0;
    return Reader(data ? data : &empty, data ? size : 0).run();
}

} // namespace stipplex::blobreader
