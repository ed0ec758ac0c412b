#include <torvane/ZULGoogleAnalyticsManager.h>

#include <mutex>

namespace {

std::mutex sharedMutex;
std::shared_ptr<ZULGoogleAnalyticsManager> sharedSender;

} // namespace

std::shared_ptr<ZULGoogleAnalyticsManager> ZULGoogleAnalyticsManager::sharedManager()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedSender)
        sharedSender = std::make_shared<ZULGoogleAnalyticsManager>();
    return sharedSender;
}

void ZULGoogleAnalyticsManager::setSharedManager(std::shared_ptr<ZULGoogleAnalyticsManager> manager)
{
    std::lock_guard lock(sharedMutex);
    sharedSender = std::move(manager);
}

void ZULGoogleAnalyticsManager::sendLog(std::uint64_t, std::uint64_t, std::uint64_t)
{
    if (m_enabled)
        ++m_events;
}

void ZULGoogleAnalyticsManager::sendLog(std::uint64_t, std::uint64_t, const std::string&)
{
    if (m_enabled)
        ++m_events;
}
