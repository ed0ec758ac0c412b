#include <driver/filter/raster/CRasterDataBuffer.h>

#include <cstring>

DriverStatus CRasterDataBuffer::OnInitialize(std::uint32_t rowBytes)
{
    m_rowBytes = rowBytes;
    m_position = 0;
    return CreateMutableData(0);
}

std::uint32_t CRasterDataBuffer::GetUsableLength() const
{
    std::uint32_t length = std::uint32_t(GetLength());
    return length > m_position ? length - m_position : 0;
}

DriverStatus CRasterDataBuffer::Read(std::uint32_t bytes, void* destination)
{
    if (!HasRaster(bytes) || (bytes > 0 && !destination))
        return kDriverParamErr;
    if (bytes > 0)
        std::memcpy(destination, GetBytePtr() + m_position, bytes);
    m_position += bytes;
    if (m_position > kCompactionLimit)
        return DeleteWithDeletedBytesChunk();
    return kDriverNoErr;
}

DriverStatus CRasterDataBuffer::Discard(std::uint32_t bytes)
{
    // Deleting from the front drops the next unread bytes: what lay before them stays consumed.
    if (bytes > GetUsableLength())
        bytes = GetUsableLength();
    if (bytes == 0)
        return kDriverNoErr;
    return Delete(MakeTextRange(0, std::int32_t(bytes)));
}

DriverStatus CRasterDataBuffer::DeleteWithDeletedBytesChunk()
{
    DriverStatus status = Delete(MakeTextRange(0, std::int32_t(m_position)));
    if (status == kDriverNoErr)
        m_position = 0;
    return status;
}
