// Resolution of the system's paths under the system root.
#include <platform/core/SystemRoot.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "SplitText.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Translates system paths into host paths below a configurable root, and back.
// SystemRoot::tryResolve() folds the path into components, drops the "/private" alias, swaps a
// mapped folder and joins the rest to the root; systemPathOf() strips the root and swaps the
// folder back. The root is looked up on each call, from a test setting or the environment, while
// the installed folder map is read once per root and cached under a lock. The home, config, log
// and temporary folders are built on resolve().
std::vector<std::string> splitComponents(std::string_view path) { return detail::splitNonEmpty(path, '/'); }

// Folds "." and ".."; nullopt when ".." climbs above the first component.
std::optional<std::vector<std::string>> foldComponents(std::string_view path)
{
    // Works on the text alone, so symbolic links are not followed. "/a/./b/../c" gives "a", "c";
    // "/a/../../b" gives nullopt, as the second ".." finds nothing left to remove.
    std::vector<std::string> folded;
    for (auto& part : splitComponents(path)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (folded.empty())
                return std::nullopt;
            folded.pop_back();
            continue;
        }
        folded.push_back(std::move(part));
    }
    return folded;
}

// The parts must hold no slash: appending an absolute path to an fs::path would replace `base`
// instead of extending it.
fs::path joinUnder(const fs::path& base, const std::vector<std::string>& parts, size_t first = 0)
{
    fs::path result = base;
    for (size_t i = first; i < parts.size(); ++i)
        result /= parts[i];
    return result;
}

// Gives an absolute path without dots or trailing slash, so "/srv/sys/" and "/srv/sys" are one
// root. An empty, unresolvable or climbing candidate falls back to "/".
fs::path normalizedRoot(const fs::path& candidate)
{
    if (candidate.empty())
        return "/";
    std::error_code ec;
    fs::path absolute = candidate.is_absolute() ? candidate : fs::absolute(candidate, ec);
    if (ec)
        return "/";
    auto folded = foldComponents(absolute.string());
    if (!folded)
        return "/";
    return joinUnder("/", *folded);
}

// True when `parts` begins with all components of `rootParts`.
bool startsWith(const std::vector<std::string>& parts, const std::vector<std::string>& rootParts)
{
    // Whole components are compared, so "/srv/system" is not below "/srv/sys". An empty
    // `rootParts`, the root "/", matches every path.
    if (parts.size() < rootParts.size())
        return false;
    for (size_t i = 0; i < rootParts.size(); ++i) {
        if (parts[i] != rootParts[i])
            return false;
    }
    return true;
}

bool isPrivateAlias(const std::vector<std::string>& parts)
{
    return parts.size() >= 2 && parts[0] == "private" && (parts[1] == "tmp" || parts[1] == "var" || parts[1] == "etc");
}

// HOME counts only when absolute; otherwise the user database is asked, and "/" is the last
// resort. pw_dir points into `buffer`, so it must be copied into the returned string before the
// buffer goes.
std::string systemHome()
{
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/";
}

// A relative or empty value is treated like an unset variable.
std::optional<std::string> absoluteEnvironmentPath(const char* name)
{
    const char* value = std::getenv(name);
    if (value && *value == '/')
        return std::string(value);
    return std::nullopt;
}

// The installation's map under `root`: its "system-folders" file at the installation's own path (read
// once per root); empty without one.
SystemFolderMap installedFolderMap(const fs::path& root)
{
    // The lock covers the reading too, so a root is parsed once even when threads race. Later
    // changes to the file are not noticed, and a missing file is remembered as an empty map.
    static std::mutex lock;
    static std::map<fs::path, SystemFolderMap> read;
    std::lock_guard<std::mutex> held(lock);
    auto found = read.find(root);
    if (found == read.end()) {
        std::ifstream file(joinUnder(root, splitComponents(SUITE_SYSTEM_FOLDER_MAP)));
        found = read.emplace(root, SystemFolderMap::parse(std::string(std::istreambuf_iterator<char>(file), {}))).first;
    }
    return found->second;
}

SystemFolderMap folderMap(const fs::path& root)
{
    if (const auto test = TestHook<SystemFolderMap>::current())
        return *test;
    return installedFolderMap(root);
}

// `parts` with a mapped folder of the map under `root` at its front replaced by the folder it stands
// for (toHost) or by the system path it stands for (the other way).
void mapFolder(std::vector<std::string>& parts, const fs::path& root, bool toHost)
{
    for (const auto& [system, kept] : folderMap(root).folders) {
        const auto from = splitComponents(toHost ? system : kept);
        // An entry without components would match every path.
        if (from.empty() || !startsWith(parts, from))
            continue;
        auto mapped = splitComponents(toHost ? kept : system);
        // Keeps what follows the mapped folder: with "/Data" kept at "/srv/data", Data, x becomes
        // srv, data, x.
        mapped.insert(mapped.end(), parts.begin() + std::ptrdiff_t(from.size()), parts.end());
        // The first matching entry decides and the result is not mapped again, so the order of the
        // map's lines matters.
        parts = std::move(mapped);
        return;
    }
}

} // namespace

// Each line holds two absolute paths, the system's folder and the one it stands for, separated by
// space; "#" starts a comment. Lines of another shape are skipped without an error, and so are
// those where either side folds to "/" or climbs above it.
SystemFolderMap SystemFolderMap::parse(std::string_view text)
{
    SystemFolderMap map;
    std::istringstream lines {std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string from, to, more;
        // A third word rejects the line, so folder names with spaces cannot be written.
        if (!(words >> from >> to) || (words >> more) || from[0] != '/' || to[0] != '/')
            continue;
        auto folded = foldComponents(from), target = foldComponents(to);
        if (folded && target && !folded->empty() && !target->empty())
            map.folders.emplace_back(joinUnder("/", *folded).string(), joinUnder("/", *target).string());
    }
    return map;
}

fs::path SystemRoot::root()
{
    if (const auto test = TestHook<SystemRootSetting>::current())
        return test->root;
    const char* fromEnvironment = std::getenv(environmentVariable);
    return normalizedRoot(fromEnvironment ? fs::path(fromEnvironment) : fs::path());
}

std::optional<fs::path> SystemRoot::tryResolve(std::string_view systemPath)
{
    std::string path(systemPath);
    // Only "~" itself and "~/..." are expanded; "~name" stays an ordinary component. The doubled
    // slash this can leave vanishes when the path is split.
    if (path == "~" || path.starts_with("~/"))
        path = systemHome() + "/" + path.substr(1);

    auto parts = foldComponents(path);
    if (!parts)
        return std::nullopt;

    fs::path base = root();
    // A path already below the root is taken as a host path: with the root "/srv/sys",
    // "/srv/sys/etc" is not prefixed again. The root "/" is excluded because every path would
    // match and skip the alias and the map.
    if (base != "/" && !path.empty() && path[0] == '/' && startsWith(*parts, splitComponents(base.string())))
        return joinUnder("/", *parts);
    // The system's "/private/tmp" is "/tmp" here (and the same for "/private/var" and "/private/etc").
    if (isPrivateAlias(*parts))
        parts->erase(parts->begin());
    // Comes after the alias is removed, so an entry for "/var/x" also serves "/private/var/x".
    mapFolder(*parts, base, true);
    return joinUnder(base, *parts);
}

// For callers that treat a climbing path as an error: throws where tryResolve() gives nullopt.
fs::path SystemRoot::resolve(std::string_view systemPath)
{
    auto resolved = tryResolve(systemPath);
    if (!resolved)
        throw SystemPathError("path leaves the system root: " + std::string(systemPath));
    return *resolved;
}

// Gives nullopt for a relative path, one that climbs above "/" and one outside the root. With the
// root "/srv/sys", "/srv/sys/etc/a" gives "/etc/a" and the root itself gives "/".
std::optional<std::string> SystemRoot::systemPathOf(const fs::path& hostPath)
{
    if (!hostPath.is_absolute())
        return std::nullopt;
    auto parts = foldComponents(hostPath.string());
    if (!parts)
        return std::nullopt;
    auto rootParts = splitComponents(root().string());
    if (!startsWith(*parts, rootParts))
        return std::nullopt;
    std::vector<std::string> system(parts->begin() + std::ptrdiff_t(rootParts.size()), parts->end());
    mapFolder(system, root(), false);
    std::string result;
    for (const auto& part : system)
        result += "/" + part;
    return result.empty() ? "/" : result;
}

std::string SystemRoot::folderMapFile() { return SUITE_SYSTEM_FOLDER_MAP; }

// The home is a system path as well, so it lands below the root unless it lies there already.
fs::path SystemRoot::homeFolder() { return resolve(systemHome()); }

fs::path SystemRoot::configFolder()
{
    if (auto config = absoluteEnvironmentPath("XDG_CONFIG_HOME"))
        return resolve(*config);
    return homeFolder() / ".config";
}

fs::path SystemRoot::logFolder()
{
    if (auto state = absoluteEnvironmentPath("XDG_STATE_HOME"))
        return resolve(*state) / "log";
    return homeFolder() / ".local" / "state" / "log";
}

fs::path SystemRoot::temporaryFolder()
{
    if (auto temporary = absoluteEnvironmentPath("TMPDIR"))
        return resolve(*temporary);
    return resolve("/tmp");
}

ScopedSystemFolderMap::ScopedSystemFolderMap(SystemFolderMap map)
    : m_scope(std::make_shared<SystemFolderMap>(std::move(map)))
{
}

// Normalized here because SystemRoot::root() returns a test's root as it is.
ScopedSystemRoot::ScopedSystemRoot(const fs::path& root)
    : m_scope(std::make_shared<SystemRootSetting>(normalizedRoot(root)))
{
}

} // namespace platform
