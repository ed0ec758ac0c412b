// Unprivileged command-line programs of the installation and finishing steps: one program with its
// output reported piece by piece, one-shot runs of the disk-image, unzip, print and kill tools, and an
// application launched while its launch or end is watched.
//
// Program paths are system paths, resolved under the system root. The class operations block the calling
// thread until the program has ended (the mount only until the tool has started), so callers use a worker
// queue. Launch and end of applications are the workspace notifications below, posted on the process's
// notification centre; applications this class launches with arguments are reported there by it.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/NotificationCenter.h>
#include <platform/core/Task.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ZULTaskControllerDelegate {
public:
    virtual ~ZULTaskControllerDelegate() = default;
    virtual void availableDataDidReceive(const std::string&) { }
    virtual void taskDidEndWithStandardOut(const std::string&) { }
    virtual void taskDidEndWithStandardError(const std::string&) { }
};

class ZULTaskController : public std::enable_shared_from_this<ZULTaskController> {
public:
    using Block = std::function<void()>;
    using ErrorBlock = std::function<void(const platform::Error&)>;

    static constexpr const char* mountRoot = "/private/tmp/Norvo/ZUL/Mount";
    static constexpr const char* dataAvailableNotification = "ZULFileHandleDataAvailableNotification";
    static constexpr const char* didLaunchApplicationNotification = "NSWorkspaceDidLaunchApplicationNotification";
    static constexpr const char* didTerminateApplicationNotification = "NSWorkspaceDidTerminateApplicationNotification";
    static constexpr const char* bundleIdentifierKey = "NSApplicationBundleIdentifier";

    enum TerminationReason : int { NotStarted = 0, Exit = 1, UncaughtSignal = 2 };

    ZULTaskController() = default;
    ZULTaskController(std::string commandPath, std::vector<std::string> arguments);
    ~ZULTaskController();

    void setDelegate(std::shared_ptr<ZULTaskControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    // Runs the program to its end on the calling thread's run loop: each piece of standard output goes to
    // the delegate and out as a distributed "ZULFileHandleDataAvailableNotification"; the rest of the output
    // and all of standard error go to the delegate at the end. NotStarted when the program cannot start.
    TerminationReason execute();

    // With arguments the application's program is started with them; without, it is opened as a
    // double-click would. `completion` runs each time an application with `identifier` ends.
    void openApplication(const std::string& applicationPath, const std::vector<std::string>& arguments,
        const std::string& identifier, Block completion);
    // `completion` runs each time an application with `identifier` starts.
    void observingApplicationLaunched(const std::string& identifier, Block completion);

    // Success means only that the disk-image tool started.
    static void mountDiskImageWithPath(const std::string& imagePath, const Block& success, const Block& failure);
    static void unmountDiskImageAtPath(const std::string& volumePath, const Block& success, const ErrorBlock& failure);
    // Ejects what an earlier run left under the mount root, or makes the mount root.
    static void createMountPath();
    static void unzipFileWithPath(const std::string& archivePath, const std::string& outputPath, const Block& success, const ErrorBlock& failure);
    static void unzipFileWithPath(const std::string& archivePath, const Block& success, const ErrorBlock& failure);
    // Prints CUPS's test page single-sided, then opens the printer's utility application if the console
    // user has one. A printer info name that would climb out of the user's printer folder is not opened.
    static void printTestPageWithQueueName(const std::string& queueName, const std::string& printerInfoName);
    static void killProcessWithName(const std::string& processName);

private:
    void observe(const char* notification, const std::string& identifier, Block completion, const char* logFormat);

    std::string m_commandPath;
    std::vector<std::string> m_arguments;
    std::shared_ptr<ZULTaskControllerDelegate> m_delegate;
    std::string m_identifier;
    std::mutex m_mutex;
    std::vector<platform::ObserverToken> m_observers;
    std::vector<std::unique_ptr<platform::Task>> m_applications;
};
