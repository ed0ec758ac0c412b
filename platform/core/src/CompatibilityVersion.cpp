// The compatibility operating-system version setting.
#include <platform/core/CompatibilityVersion.h>

#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;
std::optional<std::string> g_override;

} // namespace

std::string compatibilityOSVersion()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_override)
            return *g_override;
    }
    const char* setting = std::getenv(compatibilityOSVersionVariable);
    return setting && *setting ? setting : defaultCompatibilityOSVersion;
}

void setCompatibilityOSVersion(std::optional<std::string> version)
{
    std::lock_guard lock(g_mutex);
    g_override = std::move(version);
}

} // namespace platform
