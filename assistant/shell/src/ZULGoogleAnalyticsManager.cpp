#include <torvane/ZULGoogleAnalyticsManager.h>

#include <torvane/ZULSharedInstance.h>

std::shared_ptr<ZULGoogleAnalyticsManager> ZULGoogleAnalyticsManager::sharedManager()
{
    return ZULSharedInstance<ZULGoogleAnalyticsManager>::get();
}

void ZULGoogleAnalyticsManager::setSharedManager(std::shared_ptr<ZULGoogleAnalyticsManager> manager)
{
    ZULSharedInstance<ZULGoogleAnalyticsManager>::set(std::move(manager));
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
