#include <driver/utility/CCFReadStream.h>
#include <driver/utility/CCFWriteStream.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/UFileManager.h>
#include <driver/utility/UPlatformRef.h>

#include "FileStream.h"
#include "HostPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

FileStream* FileStream::of(void const* ref) { return dynamic_cast<FileStream*>(UPlatformRef::ObjectOf(ref)); }

namespace {

std::optional<std::string> hostPathOf(const CCFURL& url)
{
    char path[1025];
    if (url.GetFileSystemRepresentation(path, sizeof path, 1) != kDriverNoErr)
        return std::nullopt;
    return host_path::resolve(path);
}

} // namespace

CCFReadStream::~CCFReadStream()
{
    Close();
    Release();
}

DriverStatus CCFReadStream::CreateWithFile(const CCFURL& url)
{
    Release();
    auto path = hostPathOf(url);
    if (!path)
        return kDriverParamErr;
    SetTypeRef(new FileStream(*path, false));
    DriverStatus status = Open();
    if (status != kDriverNoErr)
        Release();
    return status;
}

DriverStatus CCFReadStream::Open()
{
    FileStream* stream = FileStream::of(m_ref);
    if (!stream)
        return kDriverParamErr;
    if (stream->fd >= 0)
        return kDriverNoErr;
    stream->fd = ::open(stream->path().c_str(), O_RDONLY | O_CLOEXEC);
    return stream->fd >= 0 ? kDriverNoErr : kDriverParamErr;
}

void CCFReadStream::Close()
{
    if (FileStream* stream = FileStream::of(m_ref))
        stream->close();
}

DriverStatus CCFReadStream::ReadAll(std::string* contents, std::size_t limit)
{
    FileStream* stream = FileStream::of(m_ref);
    if (!stream || stream->fd < 0 || !contents)
        return kDriverParamErr;
    contents->clear();
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(stream->fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return kDriverParamErr;
        if (got == 0)
            return kDriverNoErr;
        if (contents->size() + std::size_t(got) > limit)
            return kDriverParamErr;
        contents->append(buffer, std::size_t(got));
    }
}

CCFWriteStream::~CCFWriteStream()
{
    Close();
    Release();
}

DriverStatus CCFWriteStream::CreateWithFile(const CCFURL& url, unsigned char deleteFirst, unsigned char append)
{
    Release();
    auto path = hostPathOf(url);
    if (!path)
        return kDriverParamErr;
    if (deleteFirst && UFileManager::IsExist(url)) {
        DriverStatus status = UFileManager::DeleteFile(url);
        if (status != kDriverNoErr)
            return status;
    }
    SetTypeRef(new FileStream(*path, append != 0));
    return Open(nullptr);
}

DriverStatus CCFWriteStream::Open(unsigned char* opened)
{
    FileStream* stream = FileStream::of(m_ref);
    if (!stream) {
        if (opened)
            *opened = 0;
        return kDriverNoErr;
    }
    if (stream->fd < 0) {
        int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (stream->append() ? O_APPEND : O_TRUNC);
        stream->fd = ::open(stream->path().c_str(), flags, 0644);
    }
    if (opened)
        *opened = stream->fd >= 0;
    return kDriverNoErr;
}

DriverStatus CCFWriteStream::Write(const void* bytes, std::int32_t length)
{
    FileStream* stream = FileStream::of(m_ref);
    if (!stream || stream->fd < 0 || !bytes || length <= 0)
        return kDriverParamErr;
    ssize_t put;
    do {
        put = ::write(stream->fd, bytes, std::size_t(length));
    } while (put < 0 && errno == EINTR);
    return put == length ? kDriverNoErr : kDriverParamErr;
}

DriverStatus CCFWriteStream::Write(const CCFData& data) { return Write(data.GetBytePtr(), data.GetLength()); }

void CCFWriteStream::Close()
{
    if (FileStream* stream = FileStream::of(m_ref))
        stream->close();
}
