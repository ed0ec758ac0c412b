/*
 * Sends usage events to an analytics server as POST bodies. Both sendLog overloads build an event
 * model and hand it to sendLogWithModel, which drops the event unless reporting is enabled, the
 * network is available and endpoint yields a usable address. The outcome of the request is only
 * logged; this class neither queues nor retries. m_mutex guards the enabled flag and the client
 * identifier.
 */
#include <torvane/ZULGoogleAnalyticsManager.h>

#include <torvane/ZULAppManager.h>
#include <torvane/ZULSequenceManager.h>
#include <torvane/ZULSharedInstance.h>

#include <qburlconnection/QBURLConnectionCore.h>

#include <hostprobe/QBSystemNetworkEnvironment.h>
#include <hostprobe/QBSystemPreferenceManager.h>

#include <tessel/QBLog.h>

#include <platform/core/UUID.h>
#include <platform/core/UserDefaults.h>

std::shared_ptr<ZULGoogleAnalyticsManager> ZULGoogleAnalyticsManager::sharedManager()
{
    // An instance registered with the sequence manager's services wins over the shared one.
    if (auto injected = ZULSequenceManager::sharedManager()->services().get<ZULGoogleAnalyticsManager>())
        return injected;
    return ZULSharedInstance<ZULGoogleAnalyticsManager>::get();
}

bool ZULGoogleAnalyticsManager::isGAEnabled() const
{
    std::lock_guard lock(m_mutex);
    return m_enabled;
}

void ZULGoogleAnalyticsManager::setIsGAEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    m_enabled = enabled;
}

void ZULGoogleAnalyticsManager::sendLog(std::uint64_t category, std::uint64_t action, std::uint64_t label, std::int64_t value)
{
    sendLogWithModel(ZULGAEventModel::initWithCategory(category, action, label, value));
}

void ZULGoogleAnalyticsManager::sendLog(std::uint64_t category, std::uint64_t action, const std::string& labelString, std::int64_t value)
{
    sendLogWithModel(ZULGAEventModel::initWithCategory(category, action, labelString, value));
}

std::string ZULGoogleAnalyticsManager::uuid()
{
    std::lock_guard lock(m_mutex);
    // Generated on first use and then kept, so later events carry the same cid. Check and
    // assignment share one lock, so two threads cannot each make their own.
    if (m_uuid.empty())
        m_uuid = platform::UUID::generate().toString();
    return m_uuid;
}

std::string ZULGoogleAnalyticsManager::trackingID()
{
    return platform::UserDefaults(settingsDomain).string("AnalyticsTrackingID", defaultTrackingID);
}

std::optional<platform::URL> ZULGoogleAnalyticsManager::endpoint()
{
    auto server = platform::UserDefaults(settingsDomain).string("AnalyticsServer");
    while (!server.empty() && server.back() == '/')
        server.pop_back();
    auto url = platform::URL::parse(server + "/collect");
    // The hits name the computer's language, country and system: they travel encrypted or not at all.
    if (!url || url->scheme() != "https" || !url->host())
        return std::nullopt;
    return url;
}

std::string ZULGoogleAnalyticsManager::paramDataWithModel(const ZULGAEventModel& model)
{
    // Each value set here is encoded, because an & or = inside an application name would otherwise
    // start a new field. The model's own fields arrive encoded and are appended as they are.
    auto encode = ZULGAEventModel::formEncode;
    auto app = ZULAppManager::sharedManager();
    auto system = QBSystemPreferenceManager::sharedManager();
    std::string body = "v=1&t=event";
    body += "&cid=" + encode(uuid());
    body += "&tid=" + encode(trackingID());
    body += "&an=" + encode(app ? app->applicationName() : "");
    body += "&av=" + encode(app ? app->applicationVersion() : "");
    body += "&geoid=" + encode(system ? system->countryCode().value_or("") : "");
    body += "&ds=app";
    body += "&ul=" + encode(system ? system->languageCode().value_or("") : "");
    body += "&ua=" + encode("macOS " + (system ? system->osVersion() : std::string()));
    return body + model.urlParam();
}

void ZULGoogleAnalyticsManager::sendLogWithModel(const ZULGAEventModel& model)
{
    // Tested before the body is built, so a disabled manager generates no identifier for the
    // event.
    if (!isGAEnabled() || !QBSystemNetworkEnvironment::isNetworkAvailable())
        return;
    auto url = endpoint();
    if (!url)
        return;
    auto body = paramDataWithModel(model);
    // Must come before the call below, which moves the body away.
    QBLog::sharedObject()->writeLog("I: Send GA with Param = %@", body);
    // The callbacks capture nothing, so they do not depend on this manager still existing when the
    // reply arrives.
    QBURLConnectionCore().connectionWithPost(*url, std::move(body),
        [](std::shared_ptr<QBURLResponse>) { QBLog::sharedObject()->writeLog("success"); },
        [](std::shared_ptr<QBURLResponse>) { QBLog::sharedObject()->writeLog("failure"); });
}
