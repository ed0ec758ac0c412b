// The PNG writer: signature, IHDR, one IDAT, IEND.
#include <linewright/replay/PngWriter.h>

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace linewright {

namespace {

// Builds the whole PNG in memory and then writes it out in one go. writePng() puts a filter byte
// before each row, compresses the rows with zlib and wraps header, data and end mark with chunk(),
// which uses put32() for its length and checksum. put32() writes the high byte first, as PNG
// requires: 320 becomes 00 00 01 40.
void put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data, so `start` is taken
// after the length has been written. `type` must have four characters.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

} // namespace

std::string writePng(const std::string& path, const RgbImage& image)
{
    // The exact size is required because the row copies below run over the pixels without further
    // checks.
    if (image.width < 1 || image.height < 1
        || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 3)
        return "the image has no pixels or the wrong number of them";
    std::vector<uint8_t> raw;
    // One extra byte a row for the filter type: a 2 x 2 image takes (6 + 1) x 2 = 14 bytes.
    raw.reserve((static_cast<size_t>(image.width) * 3 + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        const auto row = image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width * 3;
        raw.insert(raw.end(), row, row + image.width * 3);
    }
    // Goes in as the room available, the worst case for this input, and comes back as the bytes
    // used, hence the resize below.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return "zlib could not compress the image";
    packed.resize(packedSize);

    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(image.width));
    put32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", {});

    // Lies beside the target, so the rename stays within one directory. The inner block closes the
    // stream before the file is renamed.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!out)
            return "cannot write " + temporary;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "cannot rename " + temporary + " to " + path;
    }
    return {};
}

} // namespace linewright
