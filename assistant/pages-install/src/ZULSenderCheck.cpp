#include <pagesinstall/ZULSenderCheck.h>

#include <torvane/ZULSequenceManager.h>

#include <platform/core/SystemRoot.h>
#include <platform/system/DistributedNotificationCenter.h>

#include <filesystem>

std::optional<int> ZULSenderCheck::senderProcess(const std::string& sender)
{
    if (auto processes = ZULSequenceManager::sharedManager()->services().get<ZULSenderProcesses>())
        return processes->processOf(sender);
    auto pid = platform::DistributedNotificationCenter::defaultCenter().processIDOfSender(sender);
    return pid ? std::optional<int>(static_cast<int>(*pid)) : std::nullopt;
}

bool ZULSenderCheck::isProcessInsideBundle(int pid, const std::string& bundleSystemPath)
{
    if (pid <= 0)
        return false;
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error)
        return false;
    auto bundle = std::filesystem::weakly_canonical(platform::SystemRoot::resolve(bundleSystemPath), error);
    if (error)
        return false;
    auto relative = executable.lexically_relative(bundle);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

bool ZULSenderCheck::isSenderInsideBundle(const std::string& sender, const std::string& bundleSystemPath)
{
    auto pid = senderProcess(sender);
    return pid && isProcessInsideBundle(*pid, bundleSystemPath);
}
