#include <updraft/QBCenServerSettings.h>

#include <platform/core/UserDefaults.h>

std::string QBCenServerSettings::setting(const char* key, const char* fallback)
{
    platform::UserDefaults defaults(domain);
    std::string value = defaults.string(key);
    while (!value.empty() && value.back() == '/')
        value.pop_back();
    return value.empty() ? std::string(fallback) : value;
}

std::string QBCenServerSettings::updateServer() { return setting("UpdateServer", "https://update.norvo.com"); }
std::string QBCenServerSettings::testUpdateServer() { return setting("TestUpdateServer", "http://updtest.norvo.com:90"); }
std::string QBCenServerSettings::updatePathToken() { return setting("UpdatePathToken", "mqpl4vbnrd2kzfxa"); }
std::string QBCenServerSettings::redirectServer() { return setting("RedirectServer", "https://go.norvo.com"); }
std::string QBCenServerSettings::webDomain() { return setting("WebDomain", "norvo.com"); }
