// Private folders: mkdtemp, folders of mode 0700, and the owner and mode walk before root takes content.
#include <platform/system/PrivateFolder.h>

#include <platform/core/SystemRoot.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

Error folderError(PrivateFolder::ErrorCode code, const fs::path& path, const std::string& why)
{
    return Error(std::string(PrivateFolder::errorDomain), code, path.string() + " " + why);
}

bool trustedOwner(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

// The components of `path` below the system root, as host paths, top first. A path outside the root
// is walked from "/".
std::vector<fs::path> componentsBelowRoot(const fs::path& path)
{
    fs::path absolute = path.lexically_normal();
    fs::path root = SystemRoot::root();
    fs::path start = "/";
    auto relative = absolute.lexically_relative(root);
    if (!relative.empty() && *relative.begin() != "..")
        start = root;
    else
        relative = absolute.lexically_relative("/");
    std::vector<fs::path> components;
    fs::path current = start;
    for (auto& part : relative) {
        if (part.empty() || part == ".")
            continue;
        current /= part;
        components.push_back(current);
    }
    return components;
}

} // namespace

Expected<void> PrivateFolder::checkTrusted(const fs::path& path)
{
    if (!path.is_absolute())
        return folderError(NotAFolder, path, "is not an absolute path");
    auto components = componentsBelowRoot(path);
    // The folder above the first component: the root, given. Others may write into it only when sticky.
    struct stat above {};
    fs::path start = components.empty() ? path : components.front().parent_path();
    if (::lstat(start.c_str(), &above) != 0)
        return Error::posix(errno, start.string());
    for (std::size_t i = 0; i < components.size(); ++i) {
        const auto& component = components[i];
        bool last = i + 1 == components.size();
        struct stat info {};
        if (::lstat(component.c_str(), &info) != 0) {
            if (errno == ENOENT && last)
                return {};
            return Error::posix(errno, component.string());
        }
        if (S_ISLNK(info.st_mode))
            return folderError(IsLink, component, "is a symbolic link");
        if (!trustedOwner(info.st_uid))
            return folderError(ForeignOwner, component, "belongs to user " + std::to_string(info.st_uid));
        bool openAbove = (above.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !(above.st_mode & S_ISVTX);
        if (openAbove)
            return folderError(OpenToOthers, component.parent_path(), "may be written by others");
        if (!last && !S_ISDIR(info.st_mode))
            return folderError(NotAFolder, component, "is not a folder");
        if (last && !S_ISDIR(info.st_mode) && (info.st_mode & (S_IWGRP | S_IWOTH)))
            return folderError(OpenToOthers, component, "may be written by others");
        above = info;
    }
    if (!components.empty() && S_ISDIR(above.st_mode) && (above.st_mode & (S_IWGRP | S_IWOTH)) && !(above.st_mode & S_ISVTX))
        return folderError(OpenToOthers, components.back(), "may be written by others");
    return {};
}

Expected<void> PrivateFolder::checkTrustedTree(const fs::path& path)
{
    if (auto checked = checkTrusted(path); !checked)
        return checked;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return {};
    for (auto it = fs::recursive_directory_iterator(path, error); !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0)
            return Error::posix(errno, it->path().string());
        if (S_ISLNK(info.st_mode))
            return folderError(IsLink, it->path(), "is a symbolic link");
        if (!trustedOwner(info.st_uid))
            return folderError(ForeignOwner, it->path(), "belongs to user " + std::to_string(info.st_uid));
        if (info.st_mode & (S_IWGRP | S_IWOTH))
            return folderError(OpenToOthers, it->path(), "may be written by others");
    }
    if (error)
        return Error::posix(error.value(), path.string());
    return {};
}

Expected<void> PrivateFolder::makeFolders(const fs::path& path)
{
    // Each level is checked before the next is made in it, so a planted link is never followed.
    for (auto& component : componentsBelowRoot(path)) {
        if (::mkdir(component.c_str(), 0700) != 0 && errno != EEXIST)
            return folderError(CreateFailed, component, std::string("cannot be made: ") + std::strerror(errno));
        if (auto checked = checkTrusted(component); !checked)
            return checked;
    }
    return checkTrusted(path);
}

Expected<fs::path> PrivateFolder::create(const fs::path& parent, std::string_view prefix)
{
    if (auto made = makeFolders(parent); !made)
        return made.error();
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return folderError(CreateFailed, pattern, std::string("cannot be made: ") + std::strerror(errno));
    return fs::path(pattern);
}

} // namespace platform
