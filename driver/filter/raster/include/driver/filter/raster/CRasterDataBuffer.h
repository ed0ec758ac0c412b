// The job's band buffer: 8-bit RGBA rows appended by the raster thread and read by the main thread.
//
// The buffer does no locking of its own; its users hold the raster thread object's mutex around every
// call. Unread data stays below the full limit because the producer waits. Rows are kept as the blocks
// they were appended in, a band each: a block of the buffer's own copy, or the producer's own bytes lent
// as they are (a band's rows made in its layer), given back once they have been read or dropped. So the
// buffer holds what is unread and the rest of the block being read, never a consumed prefix of bands and
// never a copy grown by doubling.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class CRasterDataBuffer {
public:
    static constexpr std::uint64_t kFullLimit = 67108864; // 64 MiB of unread rows
    // Runs once a lent block's bytes have all been read or dropped, or when the buffer goes.
    using GiveBack = std::function<void()>;

    CRasterDataBuffer() = default;
    ~CRasterDataBuffer() { Clear(); }
    CRasterDataBuffer(const CRasterDataBuffer&) = delete;
    CRasterDataBuffer& operator=(const CRasterDataBuffer&) = delete;

    // An empty buffer.
    DriverStatus OnInitialize(std::uint32_t rowBytes);
    std::uint32_t GetUsableLength() const { return std::uint32_t(m_unread); }
    bool IsBufferFull(std::uint64_t bytes) const { return m_unread + bytes > kFullLimit; }
    bool HasRaster(std::uint64_t bytes) const { return m_unread >= bytes; }
    // Copies the bytes into a block of the buffer's own; -50 for none, -108 without memory. A length of 0
    // or less appends nothing.
    DriverStatus Append(const void* bytes, std::int32_t length);
    // Takes the caller's bytes without a copy; `giveBack` runs once they are read or dropped. -50 for none.
    DriverStatus Lend(const std::uint8_t* bytes, std::uint32_t length, GiveBack giveBack);
    // Copies what is unread of every lent block into the buffer's own memory and gives the lenders their
    // bytes back: for a reader that waits for more rows than the lenders have bytes to lend.
    DriverStatus Keep();
    // -50 unless that many bytes are unread; copies them out and advances.
    DriverStatus Read(std::uint32_t bytes, void* destination);
    // Drops the next `bytes` unread bytes (at most what is unread); what was read before stays read.
    DriverStatus Discard(std::uint32_t bytes);
    // Bytes already read of the oldest block the buffer holds.
    std::uint32_t GetReadPosition() const { return m_blocks.empty() ? 0 : m_blocks.front().taken; }
    // Blocks held, the one being read among them.
    std::size_t GetBlockCount() const { return m_blocks.size(); }
    std::uint32_t GetRowBytes() const { return m_rowBytes; }
    // Drops every block.
    void Clear();

private:
    struct Block {
        const std::uint8_t* bytes = nullptr;
        std::uint32_t length = 0;
        std::uint32_t taken = 0;
        std::vector<std::uint8_t> own;
        GiveBack giveBack;
    };
    // Takes up to `bytes` from the oldest blocks, copying them to `destination` unless it is null; every
    // block taken whole goes.
    void Take(std::uint32_t bytes, std::uint8_t* destination);
    void DropFront();

    std::uint32_t m_rowBytes = 0;
    std::uint64_t m_unread = 0;
    std::deque<Block> m_blocks;
};
