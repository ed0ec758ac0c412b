/*
 * Wraps one C stream with status codes in place of errno. The Open overloads turn their source
 * into a path and meet in the one that takes a C string, which resolves it to a host path and
 * calls fopen. Reads and writes share the stream's position, and the stream is held until Close or
 * the destructor.
 */
#include <driver/utility/CFILE.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/UFileManager.h>

#include "HostPath.h"

#include <vector>

CFILE::~CFILE() { Close(); }

DriverStatus CFILE::Open(const char* path, std::int32_t mode)
{
    // The first file stays open; a caller asking for another one must not believe it has it.
    if (m_file)
        return kDriverParamErr;
    // The mode is an index into this table, so 0 opens for reading and 3 for reading and writing;
    // the range check below must match its size.
    static const char* const texts[] = {"r", "w", "a", "r+", "w+", "a+"};
    if (!path || mode < 0 || mode > 5)
        return kDriverParamErr;
    auto host = host_path::resolve(path);
    if (!host)
        return kDriverParamErr;
    m_file = std::fopen(host->c_str(), texts[mode]);
    return m_file ? kDriverNoErr : kDriverParamErr;
}

DriverStatus CFILE::Open(const CCFString& path, std::int32_t mode)
{
    char full[1025];
    DriverStatus status = path.GetFullPath(full);
    return status != kDriverNoErr ? status : Open(full, mode);
}

DriverStatus CFILE::Open(const CCFURL& url, std::int32_t mode)
{
    char full[1025];
    if (url.GetFileSystemRepresentation(full, sizeof full, 1) != kDriverNoErr)
        return kDriverParamErr;
    return Open(full, mode);
}

DriverStatus CFILE::Open(const CCFURL& folder, const DictionaryKey& name, std::int32_t mode)
{
    if (!name.IsValid())
        return kDriverParamErr;
    CCFURL item;
    char base[1025];
    if (folder.GetFileSystemRepresentation(base, sizeof base, 1) != kDriverNoErr)
        return kDriverParamErr;
    // A folder "/tmp" and the name "a.txt" give "/tmp/a.txt".
    std::string path = std::string(base) + "/" + name.Text();
    if (item.CreateFromFileSystem(path.c_str(), nullptr, 0, kPathStylePOSIX) != kDriverNoErr)
        return kDriverParamErr;
    return Open(item, mode);
}

void CFILE::Close()
{
    if (m_file)
        std::fclose(m_file);
    // Clearing the pointer lets Close run again, as the destructor does, and lets Open accept a
    // new file.
    m_file = nullptr;
}

DriverStatus CFILE::WriteData(const void* bytes, std::uint32_t length, std::uint32_t* count)
{
    // A null buffer is allowed when length is 0, as nothing is then written.
    if (!m_file || (!bytes && length))
        return kDriverParamErr;
    // A stream that cannot report a position, such as a pipe, is refused before any byte goes out.
    if (std::ftell(m_file) < 0)
        return kDriverParamErr;
    if (length && std::fwrite(bytes, 1, length, m_file) != length)
        return kDriverParamErr;
    if (count)
        *count = length;
    return kDriverNoErr;
}

DriverStatus CFILE::ReadData(void* buffer, std::uint32_t length, std::uint32_t* count)
{
    if (!m_file || (!buffer && length))
        return kDriverParamErr;
    // The start position is needed to work out the size of a short read.
    long before = std::ftell(m_file);
    if (before < 0)
        return kDriverParamErr;
    std::size_t got = length ? std::fread(buffer, 1, length, m_file) : 0;
    if (got == length) {
        if (count)
            *count = length;
        return kDriverNoErr;
    }
    // Without a count the caller takes the whole block as read, so a short read of any kind is a failure.
    if (!count)
        return kDriverParamErr;
    // Reaching the end is a success with a smaller count: asking for 16 bytes at position 90 of a
    // 100-byte file gives 100 - 90 = 10. A short read without the end mark is an error.
    if (std::feof(m_file)) {
        long after = std::ftell(m_file);
        *count = std::uint32_t(after - before);
        return kDriverNoErr;
    }
    return kDriverParamErr;
}

DriverStatus CFILE::ReadData(CCFData* data, std::uint32_t length, std::uint32_t* count)
{
    if (!data)
        return kDriverMemFullErr;
    // Length 0 asks for as much as the whole file holds, but reading starts at the current
    // position: at 40 in a 100-byte file, 100 bytes are requested and 60 arrive.
    if (length == 0) {
        std::int64_t size = 0;
        DriverStatus status = GetSize(&size);
        if (status != kDriverNoErr)
            return status;
        // The data object takes a signed 32-bit length, so a larger file is refused.
        if (size > INT32_MAX)
            return kDriverParamErr;
        length = std::uint32_t(size);
    }
    // At least one byte is allocated, so an empty file still has a real buffer to pass on.
    std::vector<unsigned char> block(length ? length : 1, 0);
    std::uint32_t got = 0;
    DriverStatus status = ReadData(block.data(), length, &got);
    if (status != kDriverNoErr)
        return status;
    if (count)
        *count = got;
    return data->CreateData(block.data(), std::int32_t(got));
}

DriverStatus CFILE::SetPosition(std::int64_t offset, std::int32_t origin)
{
    // The origin goes straight to fseeko, so it must be SEEK_SET, SEEK_CUR or SEEK_END.
    if (!m_file || fseeko(m_file, off_t(offset), origin) != 0)
        return kDriverParamErr;
    return kDriverNoErr;
}

DriverStatus CFILE::GetPosition(std::int64_t* position) const
{
    if (!m_file || !position)
        return kDriverParamErr;
    off_t at = ftello(m_file);
    if (at < 0)
        return kDriverParamErr;
    *position = at;
    return kDriverNoErr;
}

DriverStatus CFILE::GetSize(std::int64_t* size) const
{
    if (!m_file || !size)
        return kDriverParamErr;
    // The size is found by seeking to the end, so the old position is saved here and put back
    // before end is checked; even a failed ftello then leaves the caller's place restored.
    off_t at = ftello(m_file);
    if (at < 0 || fseeko(m_file, 0, SEEK_END) != 0)
        return kDriverParamErr;
    off_t end = ftello(m_file);
    fseeko(m_file, at, SEEK_SET);
    if (end < 0)
        return kDriverParamErr;
    *size = end;
    return kDriverNoErr;
}
