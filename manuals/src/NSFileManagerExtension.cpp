// File operations of the launcher over std::filesystem.
#include <booklamp/NSFileManagerExtension.h>

#include <booklamp/UUtilityClass.h>

#include <algorithm>
#include <filesystem>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool fail(platform::Error* error, const std::string& what)
{
    if (error)
        *error = platform::Error(std::string(NSFileManagerExtension::FME_ErrorDomainName),
            NSFileManagerExtension::FME_ErrorCode, what);
    return false;
}

bool pathExists(const fs::path& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

std::optional<uid_t> userNamed(const std::string& name)
{
    passwd entry {};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwnam_r(name.c_str(), &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return std::nullopt;
    return found->pw_uid;
}

std::optional<gid_t> groupNamed(const std::string& name)
{
    group entry {};
    group* found = nullptr;
    char buffer[4096];
    if (getgrnam_r(name.c_str(), &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return std::nullopt;
    return found->gr_gid;
}

// One folder level with the given attributes.
bool makeFolder(const fs::path& path, const platform::Value& attributes)
{
    platform::Value permissions = attributes.get(NSFileManagerExtension::posixPermissionsKey);
    auto mode = static_cast<mode_t>(permissions.isNull() ? 0777 : permissions.toInteger(0777) & 07777);
    if (mkdir(path.c_str(), mode) != 0)
        return false;
    if (!permissions.isNull() && chmod(path.c_str(), mode) != 0)
        return false;
    platform::Value owner = attributes.get(NSFileManagerExtension::ownerAccountNameKey);
    platform::Value group = attributes.get(NSFileManagerExtension::groupOwnerAccountNameKey);
    if (owner.isNull() && group.isNull())
        return true;
    uid_t uid = static_cast<uid_t>(-1);
    gid_t gid = static_cast<gid_t>(-1);
    if (!owner.isNull()) {
        auto found = userNamed(owner.toString());
        if (!found)
            return false;
        uid = *found;
    }
    if (!group.isNull()) {
        auto found = groupNamed(group.toString());
        if (!found)
            return false;
        gid = *found;
    }
    return lchown(path.c_str(), uid, gid) == 0;
}

// The folders missing on the way to `path`, the topmost first.
std::vector<fs::path> missingLevels(const fs::path& path)
{
    std::vector<fs::path> missing;
    for (fs::path level = path.lexically_normal(); !level.empty() && !pathExists(level); level = level.parent_path()) {
        missing.push_back(level);
        if (level == level.parent_path())
            break;
    }
    std::reverse(missing.begin(), missing.end());
    return missing;
}

} // namespace

bool NSFileManagerExtension::isLeopardOrLater()
{
    auto major = UUtilityClass::osMajorVersion();
    auto minor = UUtilityClass::osMinorVersion();
    return (major > 9 && minor > 4) || major > 10;
}

bool NSFileManagerExtension::isSnowLeopardOrLater()
{
    auto major = UUtilityClass::osMajorVersion();
    auto minor = UUtilityClass::osMinorVersion();
    return (major > 9 && minor > 5) || major > 10;
}

std::optional<std::vector<std::string>> NSFileManagerExtension::contentsOfDirectoryAtPath(const std::string& path,
    const platform::Value&, platform::Error* error)
{
    std::vector<std::string> names;
    std::error_code code;
    for (fs::directory_iterator it(path, code), end; !code && it != end; it.increment(code))
        names.push_back(it->path().filename().string());
    if (code) {
        fail(error, "cannot list " + path + ": " + code.message());
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool NSFileManagerExtension::copyItemAtPath(const std::string& source, const std::string& destination,
    const platform::Value&, platform::Error* error)
{
    std::error_code code;
    if (pathExists(destination))
        return fail(error, destination + " exists");
    fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks, code);
    if (code)
        return fail(error, "cannot copy " + source + ": " + code.message());
    // The newer call is trusted only as far as its result shows on disk.
    return isSnowLeopardOrLater() ? pathExists(destination) : true;
}

bool NSFileManagerExtension::moveItemAtPath(const std::string& source, const std::string& destination,
    const platform::Value&, platform::Error* error)
{
    std::error_code code;
    if (pathExists(destination))
        return fail(error, destination + " exists");
    fs::rename(source, destination, code);
    if (code)
        return fail(error, "cannot move " + source + ": " + code.message());
    return isLeopardOrLater() ? pathExists(destination) : true;
}

bool NSFileManagerExtension::removeItemAtPath(const std::string& path, const platform::Value&, platform::Error* error)
{
    std::error_code code;
    if (!pathExists(path))
        return fail(error, path + " does not exist");
    fs::remove_all(path, code);
    if (code)
        return fail(error, "cannot remove " + path + ": " + code.message());
    return isLeopardOrLater() ? !pathExists(path) : true;
}

bool NSFileManagerExtension::createDirectoryAtPath(const std::string& path, const platform::Value& option,
    platform::Error* error)
{
    platform::Value attributes = option.get(attributesKey);
    auto levels = missingLevels(path);
    if (isLeopardOrLater()) {
        bool intermediate = option.get(intermediateDirectoriesKey).toBoolean(false);
        if (levels.empty()) {
            std::error_code code;
            if (intermediate && fs::is_directory(path, code))
                return true;
            return fail(error, path + " exists");
        }
        if (!intermediate && levels.size() > 1)
            return fail(error, "the folder holding " + path + " does not exist");
        for (const auto& level : levels)
            if (!makeFolder(level, attributes))
                return fail(error, "cannot create " + level.string());
        return pathExists(path);
    }
    // The older road: level after level, going on past a failure unless the caller wants to hear of it.
    bool created = false;
    for (const auto& level : levels) {
        created = makeFolder(level, attributes);
        if (!created && error)
            return fail(error, "cannot create " + level.string());
    }
    return created;
}
