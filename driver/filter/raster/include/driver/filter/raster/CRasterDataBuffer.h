// The job's band buffer: 8-bit RGBA rows appended by the raster thread and read by the main thread.
//
// The buffer does no locking of its own; its users hold the raster thread object's mutex around every
// call. Unread data stays below the full limit because the producer waits; consumed bytes are removed
// only once a read passes the compaction limit, so most reads move no memory.
#pragma once

#include <driver/utility/CCFMutableData.h>

#include <cstdint>

class CRasterDataBuffer : public CCFMutableData {
public:
    static constexpr std::uint64_t kFullLimit = 67108864;       // 64 MiB of unread rows
    static constexpr std::uint32_t kCompactionLimit = 50331647; // compact once the position passes it

    ~CRasterDataBuffer() override { Release(); }

    // An empty buffer, read position 0.
    DriverStatus OnInitialize(std::uint32_t rowBytes);
    std::uint32_t GetUsableLength() const;
    bool IsBufferFull(std::uint64_t bytes) const { return GetUsableLength() + bytes > kFullLimit; }
    bool HasRaster(std::uint64_t bytes) const { return GetUsableLength() >= bytes; }
    // -50 unless that many bytes are unread; copies them out and advances, compacting past the limit.
    DriverStatus Read(std::uint32_t bytes, void* destination);
    // Drops the next `bytes` unread bytes (at most what is unread).
    DriverStatus Discard(std::uint32_t bytes);
    DriverStatus DeleteWithDeletedBytesChunk();
    std::uint32_t GetReadPosition() const { return m_position; }
    std::uint32_t GetRowBytes() const { return m_rowBytes; }

private:
    std::uint32_t m_rowBytes = 0;
    std::uint32_t m_position = 0;
};
