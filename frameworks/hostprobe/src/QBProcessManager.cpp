// Whether another copy of this program runs already.
#include <hostprobe/QBProcessManager.h>

#include <hostprobe/QBHostSystem.h>

#include <filesystem>

namespace {

// Executables are compared as the absolute URLs of their files would be: the same file by its path.
std::filesystem::path normalized(const std::filesystem::path& path)
{
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

} // namespace

bool QBProcessManager::isAppRunning()
{
    auto system = QBHostSystem::current();
    const QBRunningApplication self = system->currentApplication();
    const auto selfExecutable = self.executablePath ? std::optional(normalized(*self.executablePath)) : std::nullopt;
    const auto selfRoot = self.systemRoot ? std::optional(normalized(*self.systemRoot)) : std::nullopt;
    for (const auto& application : system->runningApplications()) {
        if (application.processIdentifier == self.processIdentifier)
            continue;
        // A copy that works in another system root (another sandbox) is another installation's, not ours.
        if (selfRoot && application.systemRoot && normalized(*application.systemRoot) != *selfRoot)
            continue;
        // One copy per login session: the same user's copy in another session is that session's own.
        if (self.loginSession && application.loginSession && *application.loginSession != *self.loginSession)
            continue;
        if (selfExecutable && application.executablePath && normalized(*application.executablePath) == *selfExecutable)
            return true;
        if (self.bundleIdentifier && application.bundleIdentifier == self.bundleIdentifier)
            return true;
    }
    return false;
}
