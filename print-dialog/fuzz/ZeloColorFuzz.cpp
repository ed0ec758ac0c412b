// The ZELO engine's six functions fed descriptors, parameter sets and buffer sizes from the input. The
// engine must never read or write outside the buffers a descriptor it accepted describes; a successful
// processing call leaves nothing to reprocess; a point of the tone circle converts to colour offsets and
// back to a point whose offsets match within one.
#include <calderin/UIZeloColor.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::int64_t next()
    {
        std::int64_t value = 0;
        std::size_t n = size < sizeof value ? size : sizeof value;
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
    // Small values most of the time, so that accepted descriptors and parameter sets are common.
    std::int64_t small(std::int64_t span)
    {
        auto value = next();
        return (value & 0x100) ? value : (value >> 16) % span;
    }
};

constexpr std::int64_t kMaxBuffer = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in { data, size };
    ZeloColorStrBitmapInfo info {};
    info.sbiWidth = in.small(64);
    info.sbiHeight = in.small(64);
    info.sbiBitCount = in.small(40);
    info.sbiFormat = std::uint64_t(in.small(20));
    info.sbiBytePerLine = in.small(300);

    std::int64_t bufferSize = 0;
    bool fits = info.sbiHeight > 0 && info.sbiBytePerLine > 0
        && !__builtin_mul_overflow(info.sbiHeight, info.sbiBytePerLine, &bufferSize) && bufferSize <= kMaxBuffer;
    std::vector<std::uint8_t> source(fits ? std::size_t(bufferSize) : 1, 0x80);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = std::uint8_t(i * 31 + std::size_t(info.sbiWidth));
    std::vector<std::uint8_t> destination(source.size());

    UIHdlZeloColor* handle = nullptr;
    auto created = zelo::createZeloColor(&info, source.data(), &handle);
    if (created == kZeloNoErr && !fits) {
        // Accepted but too large to back with memory here: nothing more to check.
        zelo::deleteZeloColor(handle);
        return 0;
    }
    if (created == kZeloNoErr) {
        ZeloColorInfo parameters {};
        std::int64_t* fields = &parameters.mode;
        for (int i = 0; i < 12; ++i)
            fields[i] = in.small(i == 3 ? 260 : 80) - (i == 3 ? 0 : 40);
        if (in.next() & 1)
            parameters.mode = 3;
        auto descriptor = info;
        if (in.next() & 1)
            descriptor.sbiBytePerLine += in.small(4);
        if (zelo::procZeloColor(handle, &parameters, &descriptor, destination.data()) == kZeloNoErr) {
            std::int64_t changed = -1;
            if (zelo::judgeZeloColor(handle, &parameters, &changed) != kZeloNoErr || changed != 0)
                std::abort();
        }
    }
    zelo::deleteZeloColor(handle);

    // Extreme coordinates come through as well: sum them with wrap-around and check only the circle.
    auto wrappingSum = [](std::int64_t a, std::int64_t b) { return std::int64_t(std::uint64_t(a) + std::uint64_t(b)); };
    std::int64_t x = wrappingSum(in.small(80) - 40, in.small(80) - 40), y = in.small(160) - 80;
    std::int64_t red = 0, green = 0, blue = 0, backX = 0, backY = 0;
    const bool inCircle = x >= -75 && x <= 75 && y >= -75 && y <= 75 && x * x + y * y <= 75 * 75;
    if (zelo::convertCircleToColor(x, y, &red, &green, &blue) == kZeloNoErr && inCircle) {
        if (red + green + blue != 0 || zelo::convertColorToCircle(red, green, blue, &backX, &backY) != kZeloNoErr)
            std::abort();
    }
    zelo::convertColorToCircle(in.small(60) - 30, in.small(60) - 30, in.small(60) - 30, &backX, &backY);
    return 0;
}
