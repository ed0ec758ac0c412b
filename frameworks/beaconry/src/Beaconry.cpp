#include <beaconry/Beaconry.h>

#include <hostprobe/QBSystemPreferenceManager.h>
#include <qburlconnection/QBURLConnectionCore.h>
#include <tessel/QBDebugObject.h>
#include <tessel/QBLog.h>
#include <tessel/QBString.h>

#include <platform/core/UserDefaults.h>

#include <chrono>

using platform::Value;

namespace {

std::optional<platform::URL> endpoint(const char* path)
{
    return platform::URL::parse(Beaconry::serverBase() + path);
}

std::optional<std::string> countryCode()
{
    auto manager = QBSystemPreferenceManager::sharedManager();
    auto code = manager ? manager->countryCode() : std::nullopt;
    if (code && code->empty())
        return std::nullopt;
    return code;
}

// The request of one POST; nothing when the parameters cannot be written as JSON.
std::optional<QBURLRequest> makeRequest(const Value& parameters, const platform::URL& url)
{
    std::string json = QBString::jsonString(parameters);
    if (json.empty())
        return std::nullopt;
    QBLog::sharedObject()->writeLog("Beaconry postJSONString : %@", Beaconry::loggableJSON(parameters));
    QBURLRequest request(url);
    request.setHTTPMethod("POST");
    request.setHTTPBody(json);
    request.setValue("application/json", "Content-Type");
    request.setTimeoutInterval(std::chrono::seconds(10));
    return request;
}

bool answerOf(const QBURLResponse& response)
{
    auto text = response.responseString();
    QBLog::sharedObject()->writeLog("Beaconry responseJSONString : %@", text.value_or("(null)"));
    return text && Beaconry::parseResponseData(*text);
}

} // namespace

bool Beaconry::isDCStagingAccess()
{
    auto settings = QBDebugObject::sharedObject();
    return settings && settings->isDebugMode() && settings->objectForKey("DCStagingAccess").toBoolean(false);
}

std::string Beaconry::serverBase()
{
    platform::UserDefaults defaults(settingsDomain);
    bool staging = isDCStagingAccess();
    std::string base = defaults.string(staging ? "StagingServerURL" : "ServerURL");
    if (base.empty())
        base = staging ? "https://dc-stg.norvo.com" : "https://dc.norvo.com";
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

std::optional<platform::URL> Beaconry::getInviteURL() { return endpoint("/s/invite"); }
std::optional<platform::URL> Beaconry::getRegistURL() { return endpoint("/s/regist"); }
std::optional<platform::URL> Beaconry::getStatusURL() { return endpoint("/s/status"); }
std::optional<platform::URL> Beaconry::getCollectionURL() { return endpoint("/s/devices/statuses"); }

Value Beaconry::getDCTrialParametersWithDeviceID(std::string_view deviceID)
{
    auto country = countryCode();
    if (deviceID.empty() || !country)
        return {};
    return Value::dictionary({ { "device_id", deviceID }, { "country_id", *country }, { "agent_type", 5 } });
}

Value Beaconry::getDCParametersWithSerialID(std::string_view serialID, std::string_view deviceID)
{
    auto country = countryCode();
    if (deviceID.empty() || serialID.empty() || !country)
        return {};
    return Value::dictionary(
        { { "device_id", deviceID }, { "serial_id", serialID }, { "country_id", *country }, { "agent_type", 5 } });
}

std::string Beaconry::loggableJSON(const Value& parameters)
{
    if (!parameters.isDictionary() || !parameters.contains("serial_id"))
        return QBString::jsonString(parameters);
    auto copy = parameters.deepCopy();
    copy.set("serial_id", "<hidden>");
    return QBString::jsonString(copy);
}

bool Beaconry::parseResponseData(std::string_view body)
{
    auto object = QBString::jsonDictionary(body);
    auto result = object.get("result");
    return result.isBoolean() && result.asBoolean();
}

void Beaconry::accessWithParameters(const Value& parameters, const std::optional<platform::URL>& url,
    Success success, Failure failure)
{
    std::optional<QBURLRequest> request;
    if (parameters.isDictionary() && url)
        request = makeRequest(parameters, *url);
    if (!request) {
        QBURLConnectionCore::runInBackground([failure] {
            if (failure)
                failure(std::nullopt);
        });
        return;
    }
    QBURLConnectionCore().connectionWithRequest(*request,
        [success](std::shared_ptr<QBURLResponse> response) {
            bool answer = answerOf(*response);
            if (success)
                success(answer);
        },
        [failure](std::shared_ptr<QBURLResponse> response) {
            if (failure)
                failure(response->error());
        });
}

bool Beaconry::synchronousAccessWithParameters(const Value& parameters, const std::optional<platform::URL>& url)
{
    if (!parameters.isDictionary() || !url)
        return false;
    auto request = makeRequest(parameters, *url);
    if (!request)
        return false;
    auto response = QBURLConnectionCore().synchronousConnectionWithRequest(*request);
    if (!response->succeeded())
        return false;
    return answerOf(*response);
}

void Beaconry::accessInviteWithParameters(const Value& p, Success s, Failure f) { accessWithParameters(p, getInviteURL(), std::move(s), std::move(f)); }
void Beaconry::accessRegistWithParameters(const Value& p, Success s, Failure f) { accessWithParameters(p, getRegistURL(), std::move(s), std::move(f)); }
void Beaconry::accessStatusWithParameters(const Value& p, Success s, Failure f) { accessWithParameters(p, getStatusURL(), std::move(s), std::move(f)); }
void Beaconry::accessCollectionWithParameters(const Value& p, Success s, Failure f) { accessWithParameters(p, getCollectionURL(), std::move(s), std::move(f)); }

void Beaconry::accessInviteTrialWithDeviceID(std::string_view deviceID, Success s, Failure f)
{
    accessWithParameters(getDCTrialParametersWithDeviceID(deviceID), getInviteURL(), std::move(s), std::move(f));
}
void Beaconry::accessInviteWithSerialID(std::string_view serialID, std::string_view deviceID, Success s, Failure f)
{
    accessWithParameters(getDCParametersWithSerialID(serialID, deviceID), getInviteURL(), std::move(s), std::move(f));
}
void Beaconry::accessRegistWithSerialID(std::string_view serialID, std::string_view deviceID, Success s, Failure f)
{
    accessWithParameters(getDCParametersWithSerialID(serialID, deviceID), getRegistURL(), std::move(s), std::move(f));
}
void Beaconry::accessStatusWithSerialID(std::string_view serialID, std::string_view deviceID, Success s, Failure f)
{
    accessWithParameters(getDCParametersWithSerialID(serialID, deviceID), getStatusURL(), std::move(s), std::move(f));
}

bool Beaconry::synchronousAccessInviteWithParameters(const Value& p) { return synchronousAccessWithParameters(p, getInviteURL()); }
bool Beaconry::synchronousAccessRegistWithParameters(const Value& p) { return synchronousAccessWithParameters(p, getRegistURL()); }
bool Beaconry::synchronousAccessStatusWithParameters(const Value& p) { return synchronousAccessWithParameters(p, getStatusURL()); }
bool Beaconry::synchronousAccessCollectionWithParameters(const Value& p) { return synchronousAccessWithParameters(p, getCollectionURL()); }
bool Beaconry::synchronousAccessInviteTrialWithDeviceID(std::string_view d) { return synchronousAccessWithParameters(getDCTrialParametersWithDeviceID(d), getInviteURL()); }
bool Beaconry::synchronousAccessInviteWithSerialID(std::string_view s, std::string_view d) { return synchronousAccessWithParameters(getDCParametersWithSerialID(s, d), getInviteURL()); }
bool Beaconry::synchronousAccessRegistWithSerialID(std::string_view s, std::string_view d) { return synchronousAccessWithParameters(getDCParametersWithSerialID(s, d), getRegistURL()); }
bool Beaconry::synchronousAccessStatusWithSerialID(std::string_view s, std::string_view d) { return synchronousAccessWithParameters(getDCParametersWithSerialID(s, d), getStatusURL()); }
