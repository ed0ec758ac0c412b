#include <driver/utility/CCFReadStream.h>

#include <driver/utility/CCFURL.h>
#include <driver/utility/UPlatformRef.h>

#include "FileStream.h"
#include "HostPath.h"

#include <cerrno>
#include <fcntl.h>

FileStream* FileStream::of(void const* ref) { return dynamic_cast<FileStream*>(UPlatformRef::ObjectOf(ref)); }

CCFReadStream::~CCFReadStream()
{
    Close();
    Release();
}

DriverStatus CCFReadStream::CreateWithFile(const CCFURL& url)
{
    Release();
    auto path = host_path::ofURL(url);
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

