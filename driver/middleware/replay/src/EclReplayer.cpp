// The command-stream replayer.
#include <linewright/replay/EclReplayer.h>

namespace linewright {

// Walks the decoded commands once, keeping a small printer state of colour, vertical position,
// column and bits per pixel, and places the dots of each code 4 raster block on the current page.
// Planes are created when a block first uses their colour, and a form feed opens a new page, so
// the result has one page more than form feeds. A decoder error is copied to the errors first and
// the commands read before it are still replayed. Codes without a case leave the state alone.
ReplayResult EclReplayer::replay(const DecodeResult& decoded, const ReplaySettings& settings)
{
    ReplayResult result;
    if (decoded.error)
        result.errors.push_back(*decoded.error);
    int32_t bits = settings.bitsPerPixel == 2 ? 2 : 1;
    result.pages.emplace_back();
    result.bitsPerPixel.push_back(bits);
    int64_t vertical = 0;
    int64_t column = 0;
    int32_t colour = 0;
    auto plane = [&](int32_t code) -> ReplayPlane& {
        ReplayPlane& p = result.pages.back()[code];
        // A new plane is sized on first use; later blocks of the same colour add to the same
        // counts.
        if (p.counts.empty()) {
            p.width = settings.width;
            p.height = settings.height;
            p.counts.assign(static_cast<size_t>(settings.width) * settings.height, 0);
            p.values.assign(p.counts.size(), 0);
        }
        return p;
    };
    for (const DecodedCommand& command : decoded.commands) {
        switch (command.code) {
        case 0: colour = static_cast<int32_t>(command.value); break;
        case 1: colour = static_cast<int32_t>(command.value); break;
        case 6: case 19: vertical = command.value; break;
        case 7: case 20: vertical += command.value; break;
        // Positions are kept in columns of the page; the fine command and the 32-bit one at 1440
        // carry 1/1440 inch, so an odd column lands exactly.
        case 8: case 9: column = command.value * settings.hResolution / settings.vResolution; break;
        // At 1440 the value is already a column; at other resolutions it is scaled like codes 8
        // and 9, where 100 at 1440 x 720 gives column 200.
        case 21:
            column = settings.hResolution == 1440 ? int64_t(command.value)
                                                  : command.value * settings.hResolution / settings.vResolution;
            break;
        case 10: column = command.value * settings.hResolution / 1440; break;
        case 15:
            bits = command.p[1] >= 0x10 ? 2 : 1;
            // Replaces the entry of the current page, so that page ends up with the last setting
            // made on it.
            result.bitsPerPixel.back() = bits;
            break;
        case 11:
            // Only the positions go back to 0; the colour and the bits per pixel carry over to the
            // new page.
            result.pages.emplace_back();
            result.bitsPerPixel.push_back(bits);
            vertical = 0;
            column = 0;
            break;
        case 4: {
            const int32_t density = command.p[1];
            // Densities count 1/3600 inch: 10 at 720 dpi is a pitch of 2 rasters. One finer than
            // the resolution comes to 0 and is refused.
            const int32_t pitch = density * settings.vResolution / 3600;
            const int32_t interleave = command.p[2] * settings.hResolution / 3600;
            if (pitch < 1 || interleave < 1) {
                result.errors.push_back("raster block with density " + std::to_string(density));
                break;
            }
            ReplayPlane& target = plane(colour);
            const int64_t column0 = column;
            const int64_t pixels = command.x;
            for (size_t n = 0; n < command.rows.size(); ++n) {
                const int64_t y = vertical - settings.topMargin + static_cast<int64_t>(n) * pitch;
                const std::vector<uint8_t>& row = command.rows[n];
                for (int64_t q = 0; q < pixels; ++q) {
                    const int64_t bit = q * bits;
                    // The row may hold fewer pixels than columns: 512 columns are 64 bytes, which
                    // hold 256 pixels at two bits.
                    if (bit / 8 >= static_cast<int64_t>(row.size()))
                        break;
                    // The leftmost pixel sits in the highest bits. With two bits, pixel 1 starts
                    // at bit 2 and is shifted down by 8 - 2 - 2 = 4, so byte 0x30 gives 3.
                    const int value = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                    // Blank pixels are skipped before the bounds test, so only real dots outside
                    // the page are reported.
                    if (!value)
                        continue;
                    const int64_t x = column0 + q * interleave;
                    if (y < 0 || y >= target.height || x < 0 || x >= target.width) {
                        result.errors.push_back("dot outside the page at " + std::to_string(x) + "," + std::to_string(y));
                        continue;
                    }
                    const size_t at = static_cast<size_t>(y) * target.width + x;
                    ++target.counts[at];
                    target.values[at] |= static_cast<uint8_t>(value);
                }
            }
            // A horizontal move holds for one block; the next starts at the left edge unless it is
            // moved again.
            column = 0;
            break;
        }
        default: break;
        }
    }
    return result;
}

} // namespace linewright
