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
//
// Anyone on the bus may post the two notification names, so only the poster that the command's own
// private channel named is believed: Rootrunner's first output line on the legacy road, the helper's
// replies ("notificationSender") on the other. Notifications that come before their poster is known wait
// for it (a bounded number). A command's outcome is its exit status: a command that ran and failed ends
// with an error of commandErrorDomain whose code is that status. Every wait is bounded on the clock and
// ends early on cancelCommands(); content that a root step would take from a folder other users could
// change, or through a link, is refused before anything runs.
#pragma once

#include <torvane/ZULAuthorizationManager.h>

#include <platform/core/Clock.h>
#include <platform/core/NotificationCenter.h>
#include <platform/system/Authorization.h>
#include <platform/system/PrivilegedHelperConnection.h>

#include <chrono>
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
    // Error codes of errorDomain beside rootrunnerStartFailed.
    static constexpr int commandTimedOut = 11;
    static constexpr int commandCancelled = 12;
    static constexpr int untrustedPath = 13;
    // A command that ran and failed: the code is its exit status (-1: ended by a signal).
    static constexpr const char* commandErrorDomain = "com.norvo.Torvane.command";
    static constexpr const char* exitStatusKey = "exitStatus";
    static constexpr const char* senderLinePrefix = "ZULNotificationSender ";
    static constexpr const char* notificationSenderKey = "notificationSender";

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
    // Helper-service road; on the legacy road there is no helper to remove and the reply gets none.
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
    // Runs Rootrunner with the program's path and arguments; fails when it cannot be started and when
    // the command fails (commandErrorDomain, its exit status).
    std::optional<platform::Error> authorizationProcessWithArguments(const std::vector<std::string>& arguments);

    // How long one command may take before its caller is released with commandTimedOut (30 minutes).
    void setCommandTimeout(platform::Clock::Duration timeout);
    // Releases every command waiting now with commandCancelled; a legacy command's tool is ended.
    void cancelCommands();

    // The progress a chunk of installer output tells: the number between the first "%" and the next line
    // feed, when it is at most 100.
    static std::optional<double> progressFromOutput(std::string_view chunk);
    // Every line's progress in a chunk: a busy installer's lines arrive several to a chunk, and the last
    // of them (100 %) must not be lost.
    static std::vector<double> progressesFromOutput(std::string_view chunk);

    // Where Rootrunner lies: the main bundle's Contents/MacOS/Rootrunner unless set (tests).
    void setRootrunnerPath(std::optional<std::filesystem::path> path);
    std::filesystem::path rootrunnerPath() const;

    struct Notifications;
    struct Pending;

private:
    // The helper's reply: its error, and who posted the command's notifications.
    using HelperReply = std::function<void(std::optional<platform::Error> error, std::string sender)>;

    // Runs `send` with the connection, or fails the command with the connection's error.
    void withHelperConnection(const std::function<void(const std::shared_ptr<platform::PrivilegedHelperConnection>&)>& send);
    void sendToHelper(const std::string& command, std::vector<std::string> arguments, HelperReply reply);
    void sendToHelper(const std::string& command, std::vector<std::string> arguments, Reply reply);
    // Runs `start` and waits (bounded, cancellable) until it completed its Pending; an install also
    // waits for the end notification of its poster, so that every progress report has come in.
    void blockingCommand(bool install, const std::function<void(const std::shared_ptr<Pending>&)>& start, const Reply& reply);
    void receivedOutput(const platform::Notification& notification);
    std::optional<std::filesystem::path> resourceScript(const std::string& name) const;
    // Starts believing notifications from the process's bus once, on the main loop.
    void observeNotifications();
    std::optional<platform::Error> checkTrusted(const std::string& systemPath) const;

    std::weak_ptr<ZULAuthorizationManagerDelegate> m_delegate;
    std::shared_ptr<platform::Authorization> m_authRef;
    mutable std::mutex m_mutex;
    std::vector<std::uint8_t> m_authorization;
    std::shared_ptr<platform::PrivilegedHelperConnection> m_helperToolConnection;
    std::mutex m_controlLock;
    std::optional<std::filesystem::path> m_rootrunnerPath;
    std::shared_ptr<Notifications> m_notifications;
    platform::ObserverToken m_observer;
    std::string m_helperSender;
    platform::Clock::Duration m_commandTimeout = std::chrono::minutes(30);
};
