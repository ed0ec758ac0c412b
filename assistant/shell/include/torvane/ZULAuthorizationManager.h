// The privileged operations as the shell's start-up and termination use them: bless the helper service,
// pre-flight it, ask its version, obtain the administrator right on the older road, and remove the
// helper at the end.
//
// The software-installation part of the assistant builds the real operations on this interface. Until
// it does, this base reports every operation as not available (an error, or no version), so a run that
// needs the helper stops at launch instead of pretending it was installed; isHelperToolExist() reads the
// helper's launch file for real. Replies may come on any thread. Tests install a double.
#pragma once

#include <platform/core/Error.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZULAuthorizationManager {
public:
    using Reply = std::function<void(std::optional<platform::Error> error)>;
    using VersionReply = std::function<void(std::optional<std::string> version, std::optional<platform::Error> error)>;

    static constexpr const char* helperLaunchFile = "/Library/LaunchDaemons/com.norvo.Torvane.helper.plist";
    static constexpr const char* errorDomain = "com.norvo.Torvane.error";

    virtual ~ZULAuthorizationManager() = default;

    static std::shared_ptr<ZULAuthorizationManager> sharedManager();
    static void setSharedManager(std::shared_ptr<ZULAuthorizationManager> manager);

    // The helper's launch file can be read, names a "Program", and that file exists (under the system root).
    virtual bool isHelperToolExist();
    virtual void installHelperTool(Reply reply);
    virtual void preflight(Reply reply);
    virtual void getVersion(VersionReply reply);
    virtual void authorizationRights(Reply reply);
    virtual void uninstallHelperTool(Reply reply);

protected:
    static platform::Error notAvailable();
    // Replies with notAvailable().
    static void refuse(const Reply& reply);
};
