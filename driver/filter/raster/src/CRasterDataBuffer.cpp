/*
 * Queues raster bytes as blocks and hands them out in order of arrival. A block either owns a copy
 * of its bytes (Append) or points at memory lent by the caller (Lend), whose giveBack runs when
 * the block leaves the queue. Read and Discard both advance through Take, and m_unread has to
 * match the untaken bytes of all blocks together. Keep turns lent blocks into owned copies, so
 * that lenders get their memory back early.
 */
#include <driver/filter/raster/CRasterDataBuffer.h>

#include <algorithm>
#include <cstring>
#include <new>

DriverStatus CRasterDataBuffer::OnInitialize(std::uint32_t rowBytes)
{
    Clear();
    m_rowBytes = rowBytes;
    return kDriverNoErr;
}

void CRasterDataBuffer::Clear()
{
    // Blocks go one at a time because DropFront is what runs giveBack for a lent block.
    while (!m_blocks.empty())
        DropFront();
    m_unread = 0;
}

DriverStatus CRasterDataBuffer::Append(const void* bytes, std::int32_t length)
{
    if (!bytes)
        return kDriverParamErr;
    if (length <= 0)
        return kDriverNoErr;
    try {
        Block block;
        block.own.assign(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + length);
        // The pointer refers to the vector's heap storage, which moves along with the vector, so
        // it still holds once the block is in the queue.
        block.bytes = block.own.data();
        block.length = std::uint32_t(length);
        m_blocks.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
        return kDriverMemFullErr;
    }
    m_unread += std::uint32_t(length);
    return kDriverNoErr;
}

DriverStatus CRasterDataBuffer::Lend(const std::uint8_t* bytes, std::uint32_t length, GiveBack giveBack)
{
    if (!bytes || length == 0)
        return kDriverParamErr;
    try {
        Block block;
        block.bytes = bytes;
        block.length = length;
        block.giveBack = std::move(giveBack);
        m_blocks.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
        return kDriverMemFullErr;
    }
    m_unread += length;
    return kDriverNoErr;
}

DriverStatus CRasterDataBuffer::Keep()
{
    for (Block& block : m_blocks) {
        if (!block.giveBack)
            continue;
        try {
            // Only the unread rest is copied: a lent block of 8 bytes with 6 taken becomes an
            // owned block of 2. The unread total therefore does not change.
            block.own.assign(block.bytes + block.taken, block.bytes + block.length);
        } catch (const std::bad_alloc&) {
            return kDriverMemFullErr;
        }
        block.bytes = block.own.data();
        block.length -= block.taken;
        block.taken = 0;
        GiveBack giveBack = std::move(block.giveBack);
        block.giveBack = nullptr;
        giveBack();
    }
    return kDriverNoErr;
}

void CRasterDataBuffer::DropFront()
{
    // The callback is moved out first and called last, so the block has already left the queue
    // when the lender hears of it.
    GiveBack giveBack = std::move(m_blocks.front().giveBack);
    m_blocks.pop_front();
    if (giveBack)
        giveBack();
}

void CRasterDataBuffer::Take(std::uint32_t bytes, std::uint8_t* destination)
{
    while (bytes > 0 && !m_blocks.empty()) {
        Block& block = m_blocks.front();
        // A request may span blocks: 12 bytes from two blocks of 8 take all of the first, which is
        // dropped, then 4 of the second.
        const std::uint32_t part = std::min(bytes, block.length - block.taken);
        if (destination) {
            std::memcpy(destination, block.bytes + block.taken, part);
            destination += part;
        }
        block.taken += part;
        bytes -= part;
        m_unread -= part;
        if (block.taken == block.length)
            DropFront();
    }
}

DriverStatus CRasterDataBuffer::Read(std::uint32_t bytes, void* destination)
{
    // Checked before anything is taken, so a refused read leaves the queue as it was.
    if (!HasRaster(bytes) || (bytes > 0 && !destination))
        return kDriverParamErr;
    Take(bytes, static_cast<std::uint8_t*>(destination));
    return kDriverNoErr;
}

DriverStatus CRasterDataBuffer::Discard(std::uint32_t bytes)
{
    // Asking for more than is unread is no error: 100 with 8 left drops 8. The result never
    // exceeds the 32-bit request, so the narrowing loses nothing.
    Take(std::uint32_t(std::min<std::uint64_t>(bytes, m_unread)), nullptr);
    return kDriverNoErr;
}
