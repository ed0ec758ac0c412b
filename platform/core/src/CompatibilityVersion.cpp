// The compatibility operating-system version setting.
#include <platform/core/CompatibilityVersion.h>

#include <platform/core/TestHook.h>

#include <cstdlib>

namespace platform {

// Takes the first version available: an active test hook, then a non-empty environment variable,
// then the default. An empty variable counts as unset.
std::string compatibilityOSVersion()
{
    if (const auto test = TestHook<CompatibilityOSVersionSetting>::current())
        return test->version;
    const char* setting = std::getenv(compatibilityOSVersionVariable);
    return setting && *setting ? setting : defaultCompatibilityOSVersion;
}

} // namespace platform
