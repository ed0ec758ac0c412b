// The client of the maker's data-collection server: JSON POSTs to four endpoints, answered by "result".
//
// Every answer counts as YES exactly when it is a JSON object whose "result" is true; anything else is NO
// through the success handler. A request that cannot be built (no parameters, no URL, a missing device ID,
// serial number or country code) calls the failure handler without an error and sends nothing. The
// serial number is never written to the log. Handlers run on the connection framework's thread.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/URL.h>
#include <platform/core/Value.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class Beaconry {
public:
    using Success = std::function<void(bool answer)>;
    using Failure = std::function<void(const std::optional<platform::Error>& error)>;
    static constexpr const char* settingsDomain = "com.norvo.Beaconry";

    Beaconry() = default;
    virtual ~Beaconry() = default;

    // "https://" hosts of the settings "ServerURL" and "StagingServerURL" (scheme and port included); the
    // staging one with the test-mode setting "DCStagingAccess".
    static std::string serverBase();
    static std::optional<platform::URL> getInviteURL();
    static std::optional<platform::URL> getRegistURL();
    static std::optional<platform::URL> getStatusURL();
    static std::optional<platform::URL> getCollectionURL();
    static bool isDCStagingAccess();

    // {"device_id", "country_id", "agent_type": 5}; a null Value when an input is missing or empty.
    static platform::Value getDCTrialParametersWithDeviceID(std::string_view deviceID);
    // {"device_id", "serial_id", "country_id", "agent_type": 5}; a null Value when an input is missing or empty.
    static platform::Value getDCParametersWithSerialID(std::string_view serialID, std::string_view deviceID);

    void accessInviteWithParameters(const platform::Value& parameters, Success success, Failure failure);
    void accessRegistWithParameters(const platform::Value& parameters, Success success, Failure failure);
    void accessStatusWithParameters(const platform::Value& parameters, Success success, Failure failure);
    void accessCollectionWithParameters(const platform::Value& parameters, Success success, Failure failure);
    void accessInviteTrialWithDeviceID(std::string_view deviceID, Success success, Failure failure);
    void accessInviteWithSerialID(std::string_view serialID, std::string_view deviceID, Success success, Failure failure);
    void accessRegistWithSerialID(std::string_view serialID, std::string_view deviceID, Success success, Failure failure);
    void accessStatusWithSerialID(std::string_view serialID, std::string_view deviceID, Success success, Failure failure);

    bool synchronousAccessInviteWithParameters(const platform::Value& parameters);
    bool synchronousAccessRegistWithParameters(const platform::Value& parameters);
    bool synchronousAccessStatusWithParameters(const platform::Value& parameters);
    bool synchronousAccessCollectionWithParameters(const platform::Value& parameters);
    bool synchronousAccessInviteTrialWithDeviceID(std::string_view deviceID);
    bool synchronousAccessInviteWithSerialID(std::string_view serialID, std::string_view deviceID);
    bool synchronousAccessRegistWithSerialID(std::string_view serialID, std::string_view deviceID);
    bool synchronousAccessStatusWithSerialID(std::string_view serialID, std::string_view deviceID);

    void accessWithParameters(const platform::Value& parameters, const std::optional<platform::URL>& url,
        Success success, Failure failure);
    bool synchronousAccessWithParameters(const platform::Value& parameters, const std::optional<platform::URL>& url);

    // YES exactly for a JSON object whose "result" is true.
    static bool parseResponseData(std::string_view body);
    // The parameters as logged: the serial number replaced by "<hidden>".
    static std::string loggableJSON(const platform::Value& parameters);
};
