#include <driver/utility/CCFWriteStream.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/UFileManager.h>
#include <driver/utility/UPlatformRef.h>

#include "FileStream.h"
#include "HostPath.h"

#include <cerrno>
#include <fcntl.h>

CCFWriteStream::~CCFWriteStream()
{
    Close();
    Release();
}

DriverStatus CCFWriteStream::CreateWithFile(const CCFURL& url, unsigned char deleteFirst, unsigned char append)
{
    Release();
    auto path = host_path::ofURL(url);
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
