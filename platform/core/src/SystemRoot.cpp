// Resolution of the system's paths under the system root.
#include <platform/core/SystemRoot.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "SplitText.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> splitComponents(std::string_view path) { return detail::splitNonEmpty(path, '/'); }

// Folds "." and ".."; nullopt when ".." climbs above the first component.
std::optional<std::vector<std::string>> foldComponents(std::string_view path)
{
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

fs::path joinUnder(const fs::path& base, const std::vector<std::string>& parts, size_t first = 0)
{
    fs::path result = base;
    for (size_t i = first; i < parts.size(); ++i)
        result /= parts[i];
    return result;
}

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

std::optional<std::string> absoluteEnvironmentPath(const char* name)
{
    const char* value = std::getenv(name);
    if (value && *value == '/')
        return std::string(value);
    return std::nullopt;
}

} // namespace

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
    if (path == "~" || path.starts_with("~/"))
        path = systemHome() + "/" + path.substr(1);

    auto parts = foldComponents(path);
    if (!parts)
        return std::nullopt;

    // The system's "/private/tmp" is "/tmp" here (and the same for "/private/var" and "/private/etc").
    size_t first = isPrivateAlias(*parts) ? 1 : 0;
    fs::path base = root();
    if (base != "/" && !path.empty() && path[0] == '/' && startsWith(*parts, splitComponents(base.string())))
        return joinUnder("/", *parts);
    return joinUnder(base, *parts, first);
}

fs::path SystemRoot::resolve(std::string_view systemPath)
{
    auto resolved = tryResolve(systemPath);
    if (!resolved)
        throw SystemPathError("path leaves the system root: " + std::string(systemPath));
    return *resolved;
}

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
    std::string result;
    for (size_t i = rootParts.size(); i < parts->size(); ++i)
        result += "/" + (*parts)[i];
    return result.empty() ? "/" : result;
}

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

ScopedSystemRoot::ScopedSystemRoot(const fs::path& root)
    : m_scope(std::make_shared<SystemRootSetting>(normalizedRoot(root)))
{
}

} // namespace platform
