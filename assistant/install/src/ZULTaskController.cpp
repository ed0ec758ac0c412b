#include <install/ZULTaskController.h>

#include <install/ZULSystemPaths.h>

#include <hostprobe/QBSystemPreferenceManager.h>
#include <tessel/QBLog.h>
#include <tessel/QBTask.h>

#include <platform/core/Bundle.h>
#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/URL.h>
#include <platform/core/Utf8ChunkDecoder.h>
#include <platform/system/DistributedNotificationCenter.h>
#include <platform/system/PrivateFolder.h>
#include <platform/ui/Workspace.h>

#include <filesystem>

namespace fs = std::filesystem;
using platform::Value;

namespace {

bool run(const char* tool, const std::vector<std::string>& arguments)
{
    return QBTask::taskWithLaunchPath(tool, arguments, nullptr, nullptr) == 1;
}

platform::Error emptyError()
{
    return platform::Error();
}

} // namespace

ZULTaskController::ZULTaskController(std::string commandPath, std::vector<std::string> arguments)
    : m_commandPath(std::move(commandPath))
    , m_arguments(std::move(arguments))
{
}

ZULTaskController::~ZULTaskController()
{
    std::lock_guard lock(m_mutex);
    if (!m_observers.empty())
        QBLog::sharedObject()->writeLog("remove observer");
    for (auto& token : m_observers)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
}

ZULTaskController::TerminationReason ZULTaskController::execute()
{
    platform::Task task;
    if (!m_commandPath.empty())
        task.setExecutablePath(ZULHostPath(m_commandPath));
    task.setArguments(m_arguments);
    task.setStandardOutput(platform::Task::Stream::Pipe);
    task.setStandardError(platform::Task::Stream::Pipe);
    platform::Utf8ChunkDecoder output;
    std::string errors;
    auto delegate = m_delegate;
    task.setOutputHandler([&](std::string_view chunk) {
        auto text = output.decode(chunk);
        if (!text || text->empty())
            return;
        if (delegate)
            delegate->availableDataDidReceive(*text);
        (void)platform::DistributedNotificationCenter::defaultCenter().post(dataAvailableNotification, Value(*text));
    });
    task.setErrorHandler([&](std::string_view chunk) { errors.append(chunk); });
    if (auto launched = task.launch(platform::RunLoop::current()); !launched) {
        QBLog::sharedObject()->writeLog("cannot start %@: %@", m_commandPath, launched.error().message());
        return NotStarted;
    }
    task.waitUntilExit();
    // Every piece has been delivered by now; what remains is a character cut at the very end.
    auto rest = output.finish();
    if (delegate && rest)
        delegate->taskDidEndWithStandardOut(*rest);
    if (delegate && platform::Utf8ChunkDecoder::isWellFormed(errors))
        delegate->taskDidEndWithStandardError(errors);
    return task.terminatedBySignal() ? UncaughtSignal : Exit;
}

void ZULTaskController::observe(const char* notification, const std::string& identifier, Block completion, const char* logFormat)
{
    std::lock_guard lock(m_mutex);
    m_identifier = identifier;
    m_observers.push_back(platform::NotificationCenter::defaultCenter().addObserver(notification, {}, platform::RunLoop::main(),
        [identifier, completion = std::move(completion), logFormat](const platform::Notification& n) {
            QBLog::sharedObject()->writeLog(logFormat, n.userInfo);
            if (n.userInfo.get(bundleIdentifierKey) == Value(identifier) && completion)
                completion();
        }));
}

void ZULTaskController::openApplication(const std::string& applicationPath, const std::vector<std::string>& arguments,
    const std::string& identifier, Block completion)
{
    observe(didTerminateApplicationNotification, identifier, std::move(completion), "terminated %@\n");
    std::string path = ZULHostPath(applicationPath);
    if (arguments.empty()) {
        platform::ui::Workspace::shared().openURL(platform::URL::fileURL(path, true));
        return;
    }
    auto bundle = platform::Bundle::withPath(path);
    auto program = bundle ? bundle->executablePath() : std::nullopt;
    if (!program) {
        QBLog::sharedObject()->writeLog("cannot launch %@", applicationPath);
        return;
    }
    Value info = Value::dictionary({ { bundleIdentifierKey, bundle->identifier() }, { "NSApplicationPath", applicationPath } });
    auto task = std::make_unique<platform::Task>();
    task->setExecutablePath(program->string());
    task->setArguments(arguments);
    task->setStandardInput(platform::Task::Stream::Null);
    // The workspace tells of the end on the main loop, as of every application's.
    task->setTerminationHandler([info](const platform::Task&) {
        platform::NotificationCenter::defaultCenter().post(didTerminateApplicationNotification, {}, info);
    });
    if (auto launched = task->launch(platform::RunLoop::main()); !launched) {
        QBLog::sharedObject()->writeLog("cannot launch %@: %@", applicationPath, launched.error().message());
        return;
    }
    platform::NotificationCenter::defaultCenter().post(didLaunchApplicationNotification, {}, info);
    std::lock_guard lock(m_mutex);
    m_applications.push_back(std::move(task));
}

void ZULTaskController::observingApplicationLaunched(const std::string& identifier, Block completion)
{
    observe(didLaunchApplicationNotification, identifier, std::move(completion), "launched %@\n");
}

void ZULTaskController::mountDiskImageWithPath(const std::string& imagePath, const Block& success, const Block& failure)
{
    createMountPath();
    // Volumes are installed from as root: a mount root others could change is not used.
    bool started = false;
    if (auto trusted = platform::PrivateFolder::checkTrusted(ZULHostPath(mountRoot)); !trusted)
        QBLog::sharedObject()->writeLog("refused the mount root: %@", trusted.error().describe());
    else
        started = QBTask::taskWithLaunchPath("/usr/bin/hdiutil",
                      { "mount", ZULHostPath(imagePath), "-mountroot", ZULHostPath(mountRoot), "-nobrowse" }, nullptr, nullptr, false)
            == 1;
    if (started && success)
        success();
    else if (!started && failure)
        failure();
}

void ZULTaskController::unmountDiskImageAtPath(const std::string& volumePath, const Block& success, const ErrorBlock& failure)
{
    if (run("/usr/bin/hdiutil", { "eject", ZULHostPath(volumePath) })) {
        if (success)
            success();
    } else if (failure) {
        failure(emptyError());
    }
}

void ZULTaskController::createMountPath()
{
    fs::path root = ZULHostPath(mountRoot);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(root, error))) {
        // Volumes under it are installed from as root: the folders are the user's alone.
        if (auto made = platform::PrivateFolder::makeFolders(root); !made)
            QBLog::sharedObject()->writeLog("cannot make the mount root: %@", made.error().describe());
        return;
    }
    for (auto& entry : fs::directory_iterator(root, error))
        unmountDiskImageAtPath(entry.path().string(), [] { }, [](const platform::Error&) { });
}

void ZULTaskController::unzipFileWithPath(const std::string& archivePath, const std::string& outputPath, const Block& success, const ErrorBlock& failure)
{
    if (run("/usr/bin/unzip", { "-o", "-d", ZULHostPath(outputPath), ZULHostPath(archivePath) })) {
        if (success)
            success();
    } else if (failure) {
        failure(emptyError());
    }
}

void ZULTaskController::unzipFileWithPath(const std::string& archivePath, const Block& success, const ErrorBlock& failure)
{
    unzipFileWithPath(archivePath, fs::path(ZULHostPath(archivePath)).parent_path().string(), success, failure);
}

void ZULTaskController::printTestPageWithQueueName(const std::string& queueName, const std::string& printerInfoName)
{
    run("/usr/bin/lpr", { "-P", queueName, ZULHostPath("/usr/share/cups/data/testprint"), "-o", "Duplex=None" });
    auto system = QBSystemPreferenceManager::sharedManager();
    auto user = system ? system->loginUserName() : std::nullopt;
    auto safeName = [](const std::string& name) {
        return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
    };
    if (!user || !safeName(*user) || !safeName(printerInfoName))
        return;
    auto utility = platform::SystemRoot::tryResolve("/Users/" + *user + "/Library/Printers/" + printerInfoName + ".app");
    std::error_code error;
    if (utility && fs::exists(*utility, error))
        platform::ui::Workspace::shared().openURL(platform::URL::fileURL(*utility, true));
}

void ZULTaskController::killProcessWithName(const std::string& processName)
{
    run("/usr/bin/killall", { processName });
}
