#include <driver/utility/CCFURL.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CException.h>
#include <driver/utility/UFSRef.h>
#include <driver/utility/UPlatformRef.h>

#include "FileURL.h"
#include "HostPath.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

std::string posixOf(const std::string& path, EPathStyle style)
{
    if (style != kPathStyleHFS)
        return path;
    // "Volume:folder:file" names the same item as "/folder/file" on the start-up volume.
    std::string out = path;
    std::replace(out.begin(), out.end(), ':', '/');
    auto slash = out.find('/');
    return slash == std::string::npos ? "/" : out.substr(slash);
}

void attachString(CCFString* out, const std::string& text)
{
    out->Attach(UPlatformRef::Create(platform::Value(text)), 0);
}

} // namespace

DriverStatus CCFURL::CreateFromFileSystem(const CCFString& path, const CCFURL* base, unsigned char isFolder, EPathStyle style)
{
    if (!path.IsValid()) {
        Release();
        return kDriverParamErr;
    }
    return CreateFromFileSystem(path.GetUTF8().c_str(), base, isFolder, style);
}

DriverStatus CCFURL::CreateFromFileSystem(const char* path, const CCFURL* base, unsigned char isFolder, EPathStyle style)
{
    try {
        // Copied first: the base may be this wrapper itself.
        platform::Ref<FileURL> baseURL;
        if (base && base->IsValid())
            baseURL = platform::Ref<FileURL>::retained(FileURL::of(base->GetTypeRef()));
        Release();
        if (!path || (base && !baseURL))
            CException::Throw(kDriverParamErr);
        std::string text = posixOf(path, style);
        if (text.empty() && !baseURL)
            CException::Throw(kDriverParamErr);
        platform::Ref<FileURL> url;
        if (baseURL) {
            std::string joined = baseURL->absolutePath() + "/" + text;
            url = platform::makeRef<FileURL>(joined, isFolder != 0, nullptr);
        } else {
            url = platform::makeRef<FileURL>(text, isFolder != 0, nullptr);
        }
        return AdoptCreated(url.leak());
    } catch (const CException& e) {
        Release();
        return e.GetErrorCode();
    }
}

DriverStatus CCFURL::Create(const FileReference& ref)
{
    std::size_t length = strnlen(ref.path, sizeof ref.path);
    if (length == 0 || length >= sizeof ref.path) {
        Release();
        return kDriverParamErr;
    }
    struct stat st {};
    bool folder = false;
    if (auto host = host_path::resolve(ref.path); host && ::stat(host->c_str(), &st) == 0)
        folder = S_ISDIR(st.st_mode);
    return CreateFromFileSystem(ref.path, nullptr, folder, kPathStylePOSIX);
}

DriverStatus CCFURL::GetFSRef(FileReference* ref) const
{
    FileURL* url = FileURL::of(m_ref);
    if (!ref || !url)
        return kDriverParamErr;
    std::string path = url->absolutePath();
    auto host = host_path::resolve(path);
    struct stat st {};
    if (!host || ::stat(host->c_str(), &st) != 0)
        return kDriverParamErr;
    std::memset(ref->path, 0, sizeof ref->path);
    std::memcpy(ref->path, path.data(), path.size());
    return kDriverNoErr;
}

DriverStatus CCFURL::CreateAbsoluteURL(const CCFURL& other)
{
    FileURL* url = FileURL::of(other.GetTypeRef());
    if (!url) {
        Release();
        return kDriverParamErr;
    }
    std::string path = url->absolutePath();
    bool folder = url->isFolder();
    return CreateFromFileSystem(path.c_str(), nullptr, folder, kPathStylePOSIX);
}

DriverStatus CCFURL::RelativeToAbsoluteURL()
{
    FileURL* url = FileURL::of(m_ref);
    if (!url) {
        Release();
        return kDriverParamErr;
    }
    std::string path = url->absolutePath();
    return CreateFromFileSystem(path.c_str(), nullptr, url->isFolder(), kPathStylePOSIX);
}

DriverStatus CCFURL::CopyPath(CCFString* path) const
{
    FileURL* url = FileURL::of(m_ref);
    if (!url || !path)
        return kDriverParamErr;
    std::string text = url->path();
    if (url->isFolder() && (text.empty() || text.back() != '/'))
        text += '/';
    attachString(path, text);
    return kDriverNoErr;
}

DriverStatus CCFURL::CopyFileSystemPath(CCFString* path, unsigned char absoluteFirst, EPathStyle)
{
    if (absoluteFirst) {
        DriverStatus status = RelativeToAbsoluteURL();
        if (status != kDriverNoErr)
            return status;
    }
    FileURL* url = FileURL::of(m_ref);
    if (!url || !path)
        return kDriverParamErr;
    attachString(path, url->absolutePath());
    return kDriverNoErr;
}

DriverStatus CCFURL::GetFileSystemRepresentation(char* destination, std::int32_t size, unsigned char) const
{
    FileURL* url = FileURL::of(m_ref);
    if (!url || !destination || size <= 0)
        return kDriverParamErr;
    std::string path = url->absolutePath();
    if (path.size() > host_path::kMaxPathLength || path.size() + 1 > std::size_t(size))
        return kDriverParamErr;
    std::memcpy(destination, path.c_str(), path.size() + 1);
    return kDriverNoErr;
}

unsigned char CCFURL::IsFolder() const
{
    FileURL* url = FileURL::of(m_ref);
    return url && url->isFolder();
}

DriverStatus UFSRef::GetFullPath(const FileReference& ref, CCFString* path)
{
    if (!path)
        return kDriverMemFullErr;
    CCFURL url;
    DriverStatus status = url.Create(ref);
    if (status == kDriverNoErr)
        status = url.CopyFileSystemPath(path, 1, kPathStylePOSIX);
    if (status != kDriverNoErr)
        path->Release();
    return status;
}
