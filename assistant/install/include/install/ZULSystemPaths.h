// The one mapping of the install code from the system paths it names to the host paths it touches.
#pragma once

#include <platform/core/SystemRoot.h>

#include <string>

// The host path under the system root; a path that would climb out of the root stays as it is (and
// is refused by whatever checks it next).
inline std::string ZULHostPath(const std::string& systemPath)
{
    auto resolved = platform::SystemRoot::tryResolve(systemPath);
    return resolved ? resolved->string() : systemPath;
}
