// The tone-LUT builder.
#include <halftone/tools/ToneLutBuilder.h>

namespace stipplex::tools {

// Builds a tone LUT as a header, a directory of named offsets and up to three blocks. build()
// collects the blocks first, because the directory needs their number and sizes before any block
// is written. valueAt() supplies the curve samples for the "zelo" block, from the caller's
// function if one is set and otherwise from a fixed curve for each ink code.
uint16_t ToneLutBuilder::valueAt(int level, int column) const
{
    if (value)
        return value(level, column);
    const int code = column < static_cast<int>(inkCodes.size()) ? inkCodes[size_t(column)] : 255;
    const int dark = 255 - level;  // grey 255 is white paper
    // At full darkness (level 0) code 0 gives 127 * 514 = 65278, which still fits 16 bits, and
    // codes 1 to 5 give 2040. Code 0 stays at zero down to level 127.
    switch (code) {
    // The sum of all inks stays below the default limit, so the limit leaves the LUT as it is.
    case 0: return static_cast<uint16_t>(dark > 128 ? (dark - 128) * 514 : 0);
    case 7: return static_cast<uint16_t>(dark * 70);
    case 11: return static_cast<uint16_t>(dark < 128 ? dark * 40 : (255 - dark) * 40);
    case 1: case 2: case 3: case 4: case 5: return static_cast<uint16_t>(dark * 8);
    default: return 0;
    }
}

Bytes ToneLutBuilder::build() const
{
    std::vector<std::pair<std::string, Bytes>> blocks;
    if (!omit.count("zelo")) {
        ByteWriter z;
        // The block takes 15 fixed bytes, one code per ink, one zero byte per level, then the
        // samples level by level with the inks interleaved. Four inks and 256 levels make 15 + 4 +
        // 256 + 2048 = 2323 bytes.
        z.zeros(5).u8(static_cast<uint32_t>(inkCodes.size())).u8(0).u16(static_cast<uint32_t>(levels)).u16(gamma)
            .u8(0).u8(maxIndex).zeros(2);
        for (uint8_t code : inkCodes)
            z.u8(code);
        z.zeros(size_t(levels));
        for (int level = 0; level < levels; ++level)
            for (size_t c = 0; c < inkCodes.size(); ++c)
                z.u16(valueAt(level, static_cast<int>(c)));
        blocks.emplace_back("zelo", z.take());
    }
    if (inkDuty && !omit.count("inkd")) {
        ByteWriter d;
        if (version == "5100") {
            // Two entries; id 20 is the total-ink limit.
            d.zeros(5).u8(2).u8(7).u8(20).u16(0).u16(*inkDuty);
        } else {
            d.zeros(26).u16(*inkDuty);
        }
        blocks.emplace_back("inkd", d.take());
    }
    if (toneCircle && !omit.count("ctcn")) {
        const std::vector<ToneCircleRecord>& records = *toneCircle;
        ByteWriter c;
        c.zeros(4).u8(static_cast<uint32_t>(records.size())).u8(0).u8(4).u8(rateUnit);
        for (const ToneCircleRecord& r : records)
            c.u8(r.kind);
        for (int axis = 0; axis < 3; ++axis)
            c.u16(75).u16(static_cast<uint16_t>(-75));
        // Records are split by field: all kinds, then all index values, then all rates.
        for (const ToneCircleRecord& r : records)
            for (int16_t v : r.index)
                c.u16(static_cast<uint16_t>(v));
        for (const ToneCircleRecord& r : records)
            for (int16_t v : r.rate)
                c.u16(static_cast<uint16_t>(v));
        blocks.emplace_back("ctcn", c.take());
    }
    ByteWriter out;
    out.text("tone lut synth.").u8(0).text(version.substr(0, 4)).u32(static_cast<uint32_t>(blocks.size()));
    // The header is 15 text bytes, a zero, four version characters and a 32-bit count, 24 in all,
    // and each directory entry adds 8. With three blocks the first starts at 48. A version shorter
    // than four characters would shift every offset.
    size_t offset = 24 + 8 * blocks.size();
    for (const auto& [name, bytes] : blocks) {
        out.text(name).u32(static_cast<uint32_t>(offset));
        offset += bytes.size();
    }
    for (const auto& [name, bytes] : blocks)
        out.append(bytes);
    return out.take();
}

} // namespace stipplex::tools
