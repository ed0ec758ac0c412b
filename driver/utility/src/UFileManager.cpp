/*
 * Looks up, creates, changes and deletes files and folders for callers that hold URLs and item
 * names. A path has two forms here: the system path, which goes back out in URLs, and the host
 * path under the system root, which is what the operating system calls receive. childPath checks
 * and joins a name, and host_path maps the result to the host form. Failures in these steps come
 * back as kDriverParamErr, without the errno.
 */
#include <driver/utility/UFileManager.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>

#include "HostPath.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {


std::optional<std::string> childPath(const CCFURL& folder, const DictionaryKey& name)
{
    // The name must be a single path component, so the result stays directly inside the folder;
    // "a/b" and ".." are refused.
    if (!name.IsValid() || name.Text().empty() || name.Text().find('/') != std::string::npos || name.Text() == ".."
        || name.Text() == ".")
        return std::nullopt;
    char path[1025];
    if (folder.GetFileSystemRepresentation(path, sizeof path, 1) != kDriverNoErr)
        return std::nullopt;
    // A folder of "/" already ends in the separator, so "tmp" gives "/tmp" and not "//tmp".
    std::string joined = std::string(path) + (std::string(path) == "/" ? "" : "/") + name.Text();
    if (joined.size() > 1024)
        return std::nullopt;
    return joined;
}

// The system path of the named item in the folder and its host path.
struct Child {
    std::string path;
    std::string host;
};

std::optional<Child> hostChild(const CCFURL& folder, const DictionaryKey& name)
{
    auto path = childPath(folder, name);
    if (!path)
        return std::nullopt;
    auto host = host_path::resolve(*path);
    if (!host)
        return std::nullopt;
    return Child{*path, *host};
}

// Gives an item made under the process's file-creation mask the mode the call asked for. The mask is
// never changed: it is one for the whole process, and other threads create files meanwhile.
bool setExactMode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode & 07777) == 0;
}

} // namespace

DriverStatus UFileManager::GetState(const char* path, struct stat* state)
{
    if (!path || !state)
        return kDriverParamErr;
    // stat follows links, so a link whose target is missing counts as not existing.
    auto host = host_path::resolve(path);
    return host && ::stat(host->c_str(), state) == 0 ? kDriverNoErr : kDriverParamErr;
}

DriverStatus UFileManager::GetState(const CCFURL& url, struct stat* state)
{
    char path[1025];
    if (url.GetFileSystemRepresentation(path, sizeof path, 1) != kDriverNoErr)
        return kDriverParamErr;
    return GetState(path, state);
}

unsigned char UFileManager::IsExist(const CCFURL& url)
{
    struct stat st {};
    return GetState(url, &st) == kDriverNoErr;
}

unsigned char UFileManager::IsExist(const CCFURL& folder, const DictionaryKey& name)
{
    auto path = childPath(folder, name);
    struct stat st {};
    return path && GetState(path->c_str(), &st) == kDriverNoErr;
}

DriverStatus UFileManager::GetSubFile(const CCFURL& folder, const DictionaryKey& name, CCFURL* item, unsigned char isFolder)
{
    auto path = childPath(folder, name);
    struct stat st {};
    if (!item || !path || GetState(path->c_str(), &st) != kDriverNoErr)
        return kDriverParamErr;
    return item->CreateFromFileSystem(path->c_str(), nullptr, isFolder, kPathStylePOSIX);
}

DriverStatus UFileManager::GetSubFile(CCFURL* folderThenItem, const DictionaryKey& name, unsigned char isFolder)
{
    if (!folderThenItem)
        return kDriverParamErr;
    // The item is built in a local, so a failure leaves the caller's folder as it was, and the
    // folder can still be read while its child is looked up.
    CCFURL item;
    DriverStatus status = GetSubFile(*folderThenItem, name, &item, isFolder);
    if (status != kDriverNoErr)
        return status;
    folderThenItem->Attach(item.Detach(), 0);
    return kDriverNoErr;
}

DriverStatus UFileManager::PathToURL(const char* path, CCFURL* url, unsigned char mustExist)
{
    if (!path || !url)
        return kDriverParamErr;
    struct stat st {};
    // Without mustExist the path isn't looked at on disk, and a URL for a missing item is a normal
    // result.
    if (mustExist && GetState(path, &st) != kDriverNoErr)
        return kDriverParamErr;
    return url->CreateFromFileSystem(path, nullptr, 0, kPathStylePOSIX);
}

DriverStatus UFileManager::SetPermission(const CCFURL& url, std::int16_t mode)
{
    auto host = host_path::ofURL(url);
    // Going through the unsigned type keeps a negative mode from spreading its sign into the upper
    // bits of mode_t.
    return host && ::chmod(host->c_str(), mode_t(std::uint16_t(mode))) == 0 ? kDriverNoErr : kDriverParamErr;
}

DriverStatus UFileManager::DeleteFile(const CCFURL& url)
{
    auto host = host_path::ofURL(url);
    // remove also deletes a folder, provided it is empty.
    return host && std::remove(host->c_str()) == 0 ? kDriverNoErr : kDriverParamErr;
}

DriverStatus UFileManager::CreateFolderWithMode(const CCFURL& folder, const DictionaryKey& name, CCFURL* created, mode_t mode)
{
    auto child = hostChild(folder, name);
    if (!child)
        return kDriverParamErr;
    // Fails when the name is already taken, so the mode below isn't applied to a folder that was
    // there before.
    if (::mkdir(child->host.c_str(), mode & 07777) != 0)
        return kDriverParamErr;
    // The process's mask may have cut the mode: under 077, 0755 becomes 0700. The folder is opened
    // to set it exactly, and O_NOFOLLOW with O_DIRECTORY makes the open fail if a link or a file
    // now has the name.
    int folderFd = ::open(child->host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    bool exact = folderFd >= 0 && setExactMode(folderFd, mode);
    if (folderFd >= 0)
        ::close(folderFd);
    if (!exact)
        return kDriverParamErr;
    if (created)
        return created->CreateFromFileSystem(child->path.c_str(), nullptr, 1, kPathStylePOSIX);
    return kDriverNoErr;
}

DriverStatus UFileManager::CreateFolder(const CCFURL& folder, const DictionaryKey& name, CCFURL* created)
{
    return CreateFolderWithMode(folder, name, created, 0755);
}

DriverStatus UFileManager::CreateFile(const CCFURL& folder, const DictionaryKey& name, CCFURL* created)
{
    auto child = hostChild(folder, name);
    if (!child)
        return kDriverParamErr;
    // O_EXCL makes the call fail on an existing item, links included, so no file that was already
    // there is opened or changed.
    int fd = ::open(child->host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return kDriverParamErr;
    bool exact = setExactMode(fd, 0644);
    ::close(fd);
    if (!exact)
        return kDriverParamErr;
    if (created)
        return created->CreateFromFileSystem(child->path.c_str(), nullptr, 0, kPathStylePOSIX);
    return kDriverNoErr;
}
