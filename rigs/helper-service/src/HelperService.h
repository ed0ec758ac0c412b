// The stand-in helper service: answers the helper protocol's commands inside the sandbox system root.
#pragma once

#include <platform/core/Value.h>
#include <platform/system/PrivilegedHelperListener.h>

#include <string>

class HelperService {
public:
    static constexpr const char* version = "1.0.0";
    static constexpr const char* errorDomain = "com.norvo.Torvane.helper";
    static constexpr const char* grantedRightsVariable = "HELPER_SERVICE_GRANTED_RIGHTS";
    static constexpr const char* commandErrorDomain = "com.norvo.Torvane.command";
    static constexpr const char* notificationSenderKey = "notificationSender";

    explicit HelperService(std::string label) : m_label(std::move(label)) { }

    platform::Value handle(const platform::PrivilegedHelperListener::Request& request);
    // The launch property list is gone: the service was removed.
    bool isRemoved() const;
    // The answer to a request that arrives after the one that found the service removed.
    static platform::Value endingReply();

private:
    platform::Value answer(const platform::PrivilegedHelperListener::Request& request);
    platform::Value installPackage(const std::string& package);
    platform::Value copyItem(const std::string& source, const std::string& destination);
    platform::Value executeScript(const std::string& script);

    std::string m_label;
};
