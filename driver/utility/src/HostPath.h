// Where a system path named by the driver lies on this machine (under the system root).
#pragma once

#include <driver/utility/CCFURL.h>

#include <platform/core/SystemRoot.h>

#include <optional>
#include <string>

namespace host_path {

// The longest system path the driver handles, in bytes.
constexpr std::size_t kMaxPathLength = 1024;

// The host path of a system path; nothing for a path longer than the driver handles or one that would climb
// above the root.
inline std::optional<std::string> resolve(const std::string& systemPath)
{
    if (systemPath.size() > kMaxPathLength)
        return std::nullopt;
    auto resolved = platform::SystemRoot::tryResolve(systemPath);
    if (!resolved)
        return std::nullopt;
    return resolved->string();
}

// The host path of a file URL's path.
inline std::optional<std::string> ofURL(const CCFURL& url)
{
    char path[1025];
    if (url.GetFileSystemRepresentation(path, sizeof path, 1) != kDriverNoErr)
        return std::nullopt;
    return resolve(path);
}

} // namespace host_path
