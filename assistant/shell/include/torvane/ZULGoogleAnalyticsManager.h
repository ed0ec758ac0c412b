// The usage-analytics sender, one per process: each event becomes one hit of the measurement protocol
// (version 1), POSTed in the background to the endpoint the settings name, only while sending is on
// (it is off until the user opts in or the test-mode setting turns it on) and a network is usable.
// Failures are logged and dropped.
//
// Settings (user defaults domain settingsDomain): "AnalyticsServer", the https scheme, host and port of
// the endpoint (its path is "/collect"), and "AnalyticsTrackingID". No server is built in: until the setting
// names one, nothing is sent, so no run (and no test) reaches a host it was not pointed at.
#pragma once

#include <torvane/ZULGAEventModel.h>

#include <platform/core/URL.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ZULGoogleAnalyticsManager {
public:
    static constexpr const char* settingsDomain = "com.norvo.Torvane";
    static constexpr const char* defaultTrackingID = "UA-00000000-1";

    virtual ~ZULGoogleAnalyticsManager() = default;

    // The sender put in the sequencer's services; without one, the process's own.
    static std::shared_ptr<ZULGoogleAnalyticsManager> sharedManager();

    bool isGAEnabled() const;
    virtual void setIsGAEnabled(bool enabled);
    // The value-less forms send the value 1.
    virtual void sendLog(std::uint64_t category, std::uint64_t action, std::uint64_t label) { sendLog(category, action, label, 1); }
    virtual void sendLog(std::uint64_t category, std::uint64_t action, std::uint64_t label, std::int64_t value);
    virtual void sendLog(std::uint64_t category, std::uint64_t action, const std::string& labelString)
    {
        sendLog(category, action, labelString, 1);
    }
    virtual void sendLog(std::uint64_t category, std::uint64_t action, const std::string& labelString, std::int64_t value);
    virtual void sendLogWithModel(const ZULGAEventModel& model);

    // The form body of one hit, every inserted value form-encoded.
    std::string paramDataWithModel(const ZULGAEventModel& model);
    // A new UUID on first use, kept for the life of the process.
    std::string uuid();
    static std::string trackingID();
    // Nothing when the setting is no https address.
    static std::optional<platform::URL> endpoint();

private:
    mutable std::mutex m_mutex;
    bool m_enabled = false;
    std::string m_uuid;
};
