// The usage-analytics event sender as the shell uses it: one per process, off until switched on.
//
// The finishing steps of the assistant build the sender itself on this interface; this base keeps the
// switch and counts the events it was asked for while on, sending nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ZULGoogleAnalyticsManager {
public:
    virtual ~ZULGoogleAnalyticsManager() = default;

    static std::shared_ptr<ZULGoogleAnalyticsManager> sharedManager();
    static void setSharedManager(std::shared_ptr<ZULGoogleAnalyticsManager> manager);

    bool isGAEnabled() const { return m_enabled; }
    virtual void setIsGAEnabled(bool enabled) { m_enabled = enabled; }
    // One event with the value 1, only while sending is on.
    virtual void sendLog(std::uint64_t category, std::uint64_t action, std::uint64_t label);
    virtual void sendLog(std::uint64_t category, std::uint64_t action, const std::string& labelString);

    std::size_t eventsAsked() const { return m_events; }

private:
    bool m_enabled = false;
    std::size_t m_events = 0;
};
