/*
 * Decodes fax data by wrapping it in a small TIFF in memory, because libtiff reaches its fax codec
 * through a TIFF. decodeFax checks the parameters, picks the compression, has MemoryTiff build the
 * header and directory, and reads the single strip back through MemoryTiff's callbacks. Errors are
 * counted by a handler, and one is enough to discard the rows. The handle keeps the address of the
 * MemoryTiff and of the counter, so both must live until it is closed.
 */
#include "FaxDecoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace platform::graphics {

namespace {

// A classic little-endian TIFF in memory: one strip of the fax data, described by its directory.
class MemoryTiff {
public:
    MemoryTiff(const std::uint8_t* data, std::size_t size, const FaxParameters& p, std::uint16_t compression)
    {
        struct Entry {
            std::uint16_t tag, type;
            std::uint32_t value;
        };
        constexpr std::uint16_t kShort = 3, kLong = 4;
        // TIFF wants its tags in ascending order, and the sixth entry, the strip offset, is filled
        // in below by its index. New entries must respect both.
        std::vector<Entry> entries = {{TIFFTAG_IMAGEWIDTH, kLong, std::uint32_t(p.columns)},
            {TIFFTAG_IMAGELENGTH, kLong, std::uint32_t(p.rows)}, {TIFFTAG_BITSPERSAMPLE, kShort, 1},
            {TIFFTAG_COMPRESSION, kShort, compression}, {TIFFTAG_PHOTOMETRIC, kShort, PHOTOMETRIC_MINISWHITE},
            {TIFFTAG_STRIPOFFSETS, kLong, 0}, {TIFFTAG_SAMPLESPERPIXEL, kShort, 1},
            {TIFFTAG_ROWSPERSTRIP, kLong, std::uint32_t(p.rows)}, {TIFFTAG_STRIPBYTECOUNTS, kLong, std::uint32_t(size)}};
        if (compression == COMPRESSION_CCITTFAX3)
            entries.push_back({TIFFTAG_GROUP3OPTIONS, kLong, p.k > 0 ? std::uint32_t(GROUP3OPT_2DENCODING) : 0u});
        // The header takes 8 bytes, the entry count 2, each entry 12 and the link to a next
        // directory 4: nine entries put the data at byte 122, ten at 134.
        const std::uint32_t dataOffset = std::uint32_t(8 + 2 + 12 * entries.size() + 4);
        entries[5].value = dataOffset;
        // Written low byte first this gives 49 49 2A 00, the mark of a little-endian TIFF.
        put(std::uint32_t(0x002A4949));
        put(std::uint32_t(8));
        put(std::uint16_t(entries.size()));
        for (const Entry& e : entries) {
            put(e.tag);
            put(e.type);
            put(std::uint32_t(1));
            if (e.type == kShort) {
                // A short sits in the first two bytes of the four-byte value field; the rest is
                // padding.
                put(std::uint16_t(e.value));
                put(std::uint16_t(0));
            } else {
                put(e.value);
            }
        }
        // Zero ends the chain of directories.
        put(std::uint32_t(0));
        m_bytes.insert(m_bytes.end(), data, data + size);
    }

    TIFF* open(TIFFOpenOptions* options)
    {
        // The m in the mode turns memory mapping off, so no mapping callbacks are needed.
        return TIFFClientOpenExt("fax", "rm", this, &read, &write, &seek, &close, &sizeOf, nullptr, nullptr, options);
    }

private:
    template <typename T> void put(T value)
    {
        // Shifting gives little-endian bytes whatever the host's byte order.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            m_bytes.push_back(std::uint8_t(value >> (8 * i)));
    }
    static MemoryTiff* self(thandle_t handle) { return static_cast<MemoryTiff*>(handle); }
    static tmsize_t read(thandle_t handle, void* buffer, tmsize_t size)
    {
        MemoryTiff* t = self(handle);
        // A seek may have gone past the end; nothing is left to read then.
        const std::size_t left = t->m_position < t->m_bytes.size() ? t->m_bytes.size() - t->m_position : 0;
        const std::size_t count = std::min(left, std::size_t(std::max<tmsize_t>(size, 0)));
        std::memcpy(buffer, t->m_bytes.data() + t->m_position, count);
        t->m_position += count;
        return tmsize_t(count);
    }
    static tmsize_t write(thandle_t, void*, tmsize_t) { return 0; }
    static toff_t seek(thandle_t handle, toff_t offset, int whence)
    {
        MemoryTiff* t = self(handle);
        std::uint64_t base = whence == SEEK_CUR ? t->m_position : whence == SEEK_END ? t->m_bytes.size() : 0;
        // A negative offset arrives as a huge unsigned number and wraps round: position 10 with -4
        // gives 6.
        t->m_position = std::size_t(base + offset);
        return t->m_position;
    }
    static int close(thandle_t) { return 0; }
    static toff_t sizeOf(thandle_t handle) { return self(handle)->m_bytes.size(); }

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

int countError(TIFF*, void* errors, const char*, const char*, va_list)
{
    // Returning 1 tells libtiff the message is dealt with, so its global handler is not called.
    ++*static_cast<int*>(errors);
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

} // namespace

std::optional<std::vector<std::uint8_t>> decodeFax(const std::uint8_t* data, std::size_t size, const FaxParameters& p)
{
    // The limit keeps the result within 8192 bytes by 65536 rows, 512 MiB. The data size has to
    // fit the 32-bit strip length.
    constexpr long kMaxSide = 1 << 16;
    if (p.columns < 1 || p.columns > kMaxSide || p.rows < 1 || p.rows > kMaxSide || size == 0 || size > 0xFFFFFFFFu)
        return std::nullopt;
    // libtiff finds the rows of mixed two-dimensional data only by their end-of-line codes.
    if (p.k > 0 && !p.endOfLine)
        return std::nullopt;
    // A negative k means Group 4 whatever endOfLine says; k of 0 without end-of-line codes takes
    // the plain run-length form.
    std::uint16_t compression = p.k < 0 ? COMPRESSION_CCITTFAX4
        : p.endOfLine                   ? COMPRESSION_CCITTFAX3
                                        : COMPRESSION_CCITTRLE;
    MemoryTiff file(data, size, p, compression);
    int errors = 0;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, &countError, &errors);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &ignoreWarning, nullptr);
    TIFF* tiff = file.open(options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return std::nullopt;
    // Rows of one-dimensional data without end-of-line codes follow each other bit by bit unless aligned.
    if (compression == COMPRESSION_CCITTRLE)
        TIFFSetField(tiff, TIFFTAG_FAXMODE, FAXMODE_NORTC | (p.byteAlign ? FAXMODE_BYTEALIGN : 0));
    else if (p.byteAlign && compression == COMPRESSION_CCITTFAX4)
        TIFFSetField(tiff, TIFFTAG_FAXMODE, FAXMODE_BYTEALIGN);
    // Rounded up to whole bytes: 1728 columns take 216 bytes, 1729 take 217.
    const std::size_t rowBytes = std::size_t(p.columns + 7) / 8;
    std::vector<std::uint8_t> rows(rowBytes * std::size_t(p.rows), 0);
    const tmsize_t read = TIFFReadEncodedStrip(tiff, 0, rows.data(), tmsize_t(rows.size()));
    TIFFClose(tiff);
    // A short strip counts as damage, so no partly decoded picture is returned.
    if (read != tmsize_t(rows.size()) || errors > 0)
        return std::nullopt;
    // The codec sets the bits of black runs.
    if (!p.blackIs1)
        for (std::uint8_t& byte : rows)
            byte = std::uint8_t(~byte);
    return rows;
}

} // namespace platform::graphics
