#include <torvane/ZULMovieFile.h>

#include <fstream>
#include <string>

namespace {

// A source of bytes at offsets: a file or a block of memory.
class Source {
public:
    virtual ~Source() = default;
    virtual std::uint64_t size() const = 0;
    // Exactly `length` bytes at `offset`, or nothing.
    virtual std::optional<std::string> read(std::uint64_t offset, std::size_t length) = 0;
};

class MemorySource final : public Source {
public:
    explicit MemorySource(std::string_view bytes)
        : m_bytes(bytes)
    {
    }
    std::uint64_t size() const override { return m_bytes.size(); }
    std::optional<std::string> read(std::uint64_t offset, std::size_t length) override
    {
        if (offset > m_bytes.size() || length > m_bytes.size() - offset)
            return std::nullopt;
        return std::string(m_bytes.substr(offset, length));
    }

private:
    std::string_view m_bytes;
};

class FileSource final : public Source {
public:
    explicit FileSource(const std::filesystem::path& path)
        : m_stream(path, std::ios::binary)
    {
        std::error_code error;
        auto size = std::filesystem::file_size(path, error);
        m_size = error ? 0 : size;
    }
    bool isOpen() const { return m_stream.is_open(); }
    std::uint64_t size() const override { return m_size; }
    std::optional<std::string> read(std::uint64_t offset, std::size_t length) override
    {
        if (offset > m_size || length > m_size - offset)
            return std::nullopt;
        std::string bytes(length, '\0');
        m_stream.clear();
        m_stream.seekg(static_cast<std::streamoff>(offset));
        if (!m_stream.read(bytes.data(), static_cast<std::streamsize>(length)))
            return std::nullopt;
        return bytes;
    }

private:
    std::ifstream m_stream;
    std::uint64_t m_size = 0;
};

std::uint64_t bigEndian(std::string_view bytes, std::size_t offset, std::size_t length)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < length; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

struct Box {
    std::string type;
    std::uint64_t bodyOffset = 0;
    std::uint64_t end = 0;
};

// The box at `offset`, which must end by `limit`.
std::optional<Box> boxAt(Source& source, std::uint64_t offset, std::uint64_t limit)
{
    auto header = source.read(offset, 8);
    if (!header)
        return std::nullopt;
    std::uint64_t size = bigEndian(*header, 0, 4);
    std::uint64_t headerSize = 8;
    if (size == 1) {
        auto large = source.read(offset + 8, 8);
        if (!large)
            return std::nullopt;
        size = bigEndian(*large, 0, 8);
        headerSize = 16;
    } else if (size == 0) {
        size = limit - offset;
    }
    if (size < headerSize || size > limit - offset)
        return std::nullopt;
    return Box { header->substr(4, 4), offset + headerSize, offset + size };
}

// The first box of `type` among the boxes in [begin, end).
std::optional<Box> findBox(
    Source& source, std::uint64_t begin, std::uint64_t end, std::string_view type, std::size_t& budget)
{
    std::uint64_t offset = begin;
    while (offset < end && budget > 0) {
        --budget;
        auto box = boxAt(source, offset, end);
        if (!box)
            return std::nullopt;
        if (box->type == type)
            return box;
        offset = box->end;
    }
    return std::nullopt;
}

std::optional<std::chrono::milliseconds> durationIn(Source& source)
{
    std::size_t budget = ZULMovieFile::maximumBoxes;
    auto movie = findBox(source, 0, source.size(), "moov", budget);
    if (!movie)
        return std::nullopt;
    auto header = findBox(source, movie->bodyOffset, movie->end, "mvhd", budget);
    if (!header)
        return std::nullopt;
    auto version = source.read(header->bodyOffset, 1);
    if (!version)
        return std::nullopt;
    bool wide = (*version)[0] == 1;
    std::size_t length = wide ? 4 + 8 + 8 + 4 + 8 : 4 + 4 + 4 + 4 + 4;
    if (header->end - header->bodyOffset < length)
        return std::nullopt;
    auto body = source.read(header->bodyOffset, length);
    if (!body)
        return std::nullopt;
    std::uint64_t scale = wide ? bigEndian(*body, 20, 4) : bigEndian(*body, 12, 4);
    std::uint64_t units = wide ? bigEndian(*body, 24, 8) : bigEndian(*body, 16, 4);
    if (scale == 0)
        return std::nullopt;
    // Whole seconds and the rest apart, and no more than a few thousand years, so nothing overflows.
    constexpr std::uint64_t longestSeconds = std::uint64_t(1) << 40;
    if (units / scale > longestSeconds)
        return std::nullopt;
    std::uint64_t milliseconds = units / scale * 1000 + units % scale * 1000 / scale;
    return std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds));
}

} // namespace

std::optional<std::chrono::milliseconds> ZULMovieFile::durationOfFile(const std::filesystem::path& path)
{
    FileSource source(path);
    if (!source.isOpen())
        return std::nullopt;
    return durationIn(source);
}

std::optional<std::chrono::milliseconds> ZULMovieFile::durationOfBytes(std::string_view bytes)
{
    MemorySource source(bytes);
    return durationIn(source);
}
