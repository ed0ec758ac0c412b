// Everything the assistant does as root: install a package, copy an item, run a script, pre-flight and
// remove the helper service, over one of two roads.
//
// The helper-service road (OS 10.11 on, unless test mode's useLegacyAuthentication) sends each command
// with the authorization's external form to the service "com.norvo.Torvane.helper" over its privileged
// connection; the legacy road starts Rootrunner with administrator rights once per command and reads its
// output from the distributed notifications it posts. Legacy commands run strictly one at a time.
// installPackageAtPath and copyItemAtPath block the calling thread until the outcome is known, so they
// are called from a worker queue while the main loop runs: progress notifications and the delegate's
// didReceiveProgress arrive on the main loop. Installed as the shell's shared manager by install().
#pragma once

#include <torvane/ZULAuthorizationManager.h>

#include <platform/core/NotificationCenter.h>
#include <platform/system/Authorization.h>
#include <platform/system/PrivilegedHelperConnection.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZULAuthorizationManagerDelegate {
public:
    virtual ~ZULAuthorizationManagerDelegate() = default;
    // Percent 0 to 100 of a package install, on the main loop.
    virtual void didReceiveProgress(double) { }
};

class ZULPrivilegedAuthorizationManager : public ZULAuthorizationManager,
                                          public std::enable_shared_from_this<ZULPrivilegedAuthorizationManager> {
public:
    static constexpr const char* helperServiceName = "com.norvo.Torvane.helper";
    static constexpr const char* rightsErrorDomain = "authorizationRightsError";
    static constexpr int rootrunnerStartFailed = 10;
    static constexpr const char* dataAvailableNotification = "ZULFileHandleDataAvailableNotification";
    static constexpr const char* commandDidFinishNotification = "ZULCommandDidFinishNotification";

    ZULPrivilegedAuthorizationManager();
    ~ZULPrivilegedAuthorizationManager() override;

    // Makes one and installs it as the shell's shared manager.
    static std::shared_ptr<ZULPrivilegedAuthorizationManager> install();
    // The installed manager when it is one of these, else nullptr.
    static std::shared_ptr<ZULPrivilegedAuthorizationManager> sharedPrivilegedManager();

    void setDelegate(std::weak_ptr<ZULAuthorizationManagerDelegate> delegate);
    std::vector<std::uint8_t> authorization() const;

    // The shell's operations.
    void installHelperTool(Reply reply) override;
    void preflight(Reply reply) override;
    void getVersion(VersionReply reply) override;
    // Asks for "system.privilege.admin"; synchronous. Denied or cancelled gives "authorizationRightsError" -1.
    void authorizationRights(Reply reply) override;
    // Helper-service road only; on the legacy road the reply is never called.
    void uninstallHelperTool(Reply reply) override;

    void installPackageAtPath(const std::string& packagePath, Reply reply);
    // Copies `source` into the folder `destination`, making that folder (one level) when it is missing.
    void copyItemAtPath(const std::string& source, const std::string& destination, Reply reply);
    // The helper-service road replies later on the connection's queue; the legacy road before returning.
    void runScriptAtPath(const std::string& scriptPath, Reply reply);

    bool usesHelperService() const;

    // Legacy commands; each its own Rootrunner run.
    void commandHelperInstallPackageAtPath(const std::string& packagePath, Reply reply);
    void commandHelperCopyItemAtPath(const std::string& source, const std::string& destination, Reply reply);
    void commandExecuteScriptAtPath(const std::string& scriptPath, Reply reply);
    // Runs Rootrunner with the program's path and arguments; fails only when it cannot be started.
    std::optional<platform::Error> authorizationProcessWithArguments(const std::vector<std::string>& arguments);

    // The progress a chunk of installer output tells: the number between the first "%" and the next line
    // feed, when it is at most 100.
    static std::optional<double> progressFromOutput(std::string_view chunk);

    // Where Rootrunner lies: the main bundle's Contents/MacOS/Rootrunner unless set (tests).
    void setRootrunnerPath(std::optional<std::filesystem::path> path);
    std::filesystem::path rootrunnerPath() const;

private:
    // Runs `send` with the connection, or fails the command with the connection's error.
    void withHelperConnection(const std::function<void(const std::shared_ptr<platform::PrivilegedHelperConnection>&)>& send);
    void sendToHelper(const std::string& command, std::vector<std::string> arguments, Reply reply);
    void blockingCommand(bool observeProgress, const std::function<void(Reply)>& run, const Reply& reply);
    void receivedOutput(const platform::Notification& notification);
    std::optional<std::filesystem::path> resourceScript(const std::string& name) const;

    std::weak_ptr<ZULAuthorizationManagerDelegate> m_delegate;
    std::shared_ptr<platform::Authorization> m_authRef;
    mutable std::mutex m_mutex;
    std::vector<std::uint8_t> m_authorization;
    std::shared_ptr<platform::PrivilegedHelperConnection> m_helperToolConnection;
    std::mutex m_controlLock;
    std::optional<std::filesystem::path> m_rootrunnerPath;
};
