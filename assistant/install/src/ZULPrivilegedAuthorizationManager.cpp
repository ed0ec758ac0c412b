#include <install/ZULPrivilegedAuthorizationManager.h>

#include <platform/system/ZULHelperCommon.h>
#include <install/ZULSystemPaths.h>

#include <torvane/QBDebugObjectExtension.h>

#include <hostprobe/QBSystemPreferenceManager.h>
#include <tessel/QBLog.h>

#include <platform/core/Bundle.h>
#include <platform/core/Dispatch.h>
#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>
#include <platform/system/DistributedNotificationCenter.h>
#include <platform/system/PrivateFolder.h>
#include <platform/system/ServiceManagement.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>

#include <unistd.h>

using platform::Error;

namespace {

void log(std::string_view format, const std::string& text)
{
    QBLog::sharedObject()->writeLog(format, text);
}

// How long the end notification of a command may trail the command's own end (its exit, the helper's
// reply); it was posted before either, so only a bus in trouble takes this long.
constexpr auto finishGrace = std::chrono::seconds(10);

std::string programName(const std::string& path)
{
    auto name = std::filesystem::path(path).filename().string();
    return name.empty() ? path : name;
}

Error commandFailure(const std::string& program, int status)
{
    return Error(ZULPrivilegedAuthorizationManager::commandErrorDomain, status,
        status < 0 ? programName(program) + " was ended by a signal" : programName(program) + " ended with exit status " + std::to_string(status));
}

} // namespace

// Who may be believed, what waits for its poster, and the ends seen per poster. Notifications arrive on
// the main loop; waits happen on the commands' threads.
struct ZULPrivilegedAuthorizationManager::Notifications {
    static constexpr std::size_t pendingLimit = 512;

    std::mutex mutex;
    std::condition_variable_any changed;
    std::set<std::string> believed;
    std::deque<std::pair<platform::Notification, std::string>> pending;
    std::map<std::string, std::uint64_t> finishes;
    // The exit status each poster's last end told.
    std::map<std::string, int> exitStatuses;
    std::atomic<std::uint64_t> cancelGeneration = 0;
    int installsRunning = 0;
    std::vector<std::weak_ptr<platform::RunLoop>> legacyLoops;
    std::weak_ptr<ZULPrivilegedAuthorizationManager> owner;

    // Main loop.
    void received(const platform::Notification& notification, const std::string& sender)
    {
        if (notification.name != dataAvailableNotification && notification.name != commandDidFinishNotification)
            return;
        bool known;
        {
            std::lock_guard lock(mutex);
            known = believed.count(sender) > 0;
            // Kept in order with what already waits, so that a poster's reports are never reordered.
            pending.emplace_back(notification, sender);
            if (pending.size() > pendingLimit)
                pending.pop_front();
        }
        if (known)
            flush(sender);
    }

    // Any thread.
    void believe(const std::string& sender)
    {
        if (sender.empty())
            return;
        {
            std::lock_guard lock(mutex);
            if (!believed.insert(sender).second)
                return;
        }
        std::weak_ptr<ZULPrivilegedAuthorizationManager> weak = currentOwner();
        platform::RunLoop::main().post([weak, sender] {
            if (auto self = weak.lock())
                self->m_notifications->flush(sender);
        });
    }

    std::shared_ptr<ZULPrivilegedAuthorizationManager> currentOwner()
    {
        std::lock_guard lock(mutex);
        return owner.lock();
    }

    std::uint64_t finishCount(const std::string& sender)
    {
        std::lock_guard lock(mutex);
        auto found = finishes.find(sender);
        return found == finishes.end() ? 0 : found->second;
    }

    // Main loop: delivers, in order, what `sender` posted so far.
    void flush(const std::string& sender)
    {
        std::vector<platform::Notification> ready;
        {
            std::lock_guard lock(mutex);
            for (auto it = pending.begin(); it != pending.end();) {
                if (it->second == sender) {
                    ready.push_back(std::move(it->first));
                    it = pending.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto& notification : ready)
            deliver(notification, sender);
    }

    void deliver(const platform::Notification& notification, const std::string& sender)
    {
        if (notification.name == dataAvailableNotification) {
            std::shared_ptr<ZULPrivilegedAuthorizationManager> self;
            {
                std::lock_guard lock(mutex);
                if (installsRunning > 0)
                    self = owner.lock();
            }
            if (self)
                self->receivedOutput(notification);
            return;
        }
        auto output = notification.userInfo.get("stdOut");
        if (output.isString())
            log("Command Output : %@", output.asString());
        auto error = notification.userInfo.get("stdError");
        if (error.isString())
            log("Command Error : %@", error.asString());
        auto status = notification.userInfo.get(exitStatusKey);
        std::lock_guard lock(mutex);
        if (status.isString()) {
            try {
                exitStatuses[sender] = std::stoi(status.asString());
            } catch (const std::exception&) {
                exitStatuses.erase(sender);
            }
        }
        ++finishes[sender];
        changed.notify_all();
    }

    bool cancelled(std::uint64_t generation) const { return cancelGeneration.load() != generation; }

    // Waits until `done` holds, `deadline` passes or the generation is cancelled; with `mutex` held. On
    // the main loop's own thread the loop runs meanwhile, since it is what delivers the notifications.
    bool waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done, platform::Clock::TimePoint deadline,
        std::uint64_t generation)
    {
        auto clock = platform::Clock::currentShared();
        if (platform::RunLoop::main().isCurrent()) {
            lock.unlock();
            auto now = clock->now();
            platform::RunLoop::main().runUntil([&] {
                std::lock_guard relock(mutex);
                return done() || cancelled(generation);
            }, deadline > now ? deadline - now : platform::Clock::Duration::zero());
            lock.lock();
            return done();
        }
        while (!done() && !cancelled(generation)) {
            if (!clock->waitUntil(changed, lock, deadline))
                break;
        }
        return done();
    }
};

// One command's completion, written once by whichever road carried it out.
struct ZULPrivilegedAuthorizationManager::Pending {
    bool done = false;
    std::optional<Error> error;
    // The poster of the command's notifications and how many ends it had posted before this command.
    std::string finishSender;
    std::uint64_t finishesBefore = 0;
};

ZULPrivilegedAuthorizationManager::ZULPrivilegedAuthorizationManager()
    : m_authRef(platform::Authorization::create())
    , m_notifications(std::make_shared<Notifications>())
{
    auto& form = m_authRef->externalForm();
    m_authorization.assign(form.begin(), form.end());
    ZULHelperCommon::setupAuthorizationRights(*m_authRef);
}

ZULPrivilegedAuthorizationManager::~ZULPrivilegedAuthorizationManager()
{
    if (m_helperToolConnection)
        m_helperToolConnection->setInvalidationHandler(nullptr);
    platform::DistributedNotificationCenter::defaultCenter().removeObserver(m_observer);
}

void ZULPrivilegedAuthorizationManager::observeNotifications()
{
    // Only the first caller goes on. No lock of ours is held while the centre takes its own: its
    // deliveries take ours in the other order.
    {
        std::lock_guard notificationsLock(m_notifications->mutex);
        if (!m_notifications->owner.expired())
            return;
        m_notifications->owner = weak_from_this();
    }
    std::weak_ptr<Notifications> weak = m_notifications;
    auto added = platform::DistributedNotificationCenter::defaultCenter().addObserver("", platform::RunLoop::main(),
        platform::DistributedNotificationCenter::SenderHandler([weak](const platform::Notification& n, const std::string& sender) {
            if (auto notifications = weak.lock())
                notifications->received(n, sender);
        }));
    if (!added) {
        QBLog::sharedObject()->writeLog("cannot observe the commands' notifications: %@", added.error().describe());
        return;
    }
    std::lock_guard lock(m_mutex);
    m_observer = added.value();
}

void ZULPrivilegedAuthorizationManager::setCommandTimeout(platform::Clock::Duration timeout)
{
    std::lock_guard lock(m_mutex);
    m_commandTimeout = timeout;
}

void ZULPrivilegedAuthorizationManager::cancelCommands()
{
    std::vector<std::weak_ptr<platform::RunLoop>> loops;
    {
        std::lock_guard lock(m_notifications->mutex);
        ++m_notifications->cancelGeneration;
        loops = m_notifications->legacyLoops;
        m_notifications->changed.notify_all();
    }
    loops.push_back(platform::RunLoop::main().shared());
    for (auto& weak : loops)
        if (auto loop = weak.lock())
            loop->post([] { });
}

std::optional<Error> ZULPrivilegedAuthorizationManager::checkTrusted(const std::string& systemPath) const
{
    auto checked = platform::PrivateFolder::checkTrustedTree(ZULHostPath(systemPath));
    if (checked)
        return std::nullopt;
    QBLog::sharedObject()->writeLog("refused %@: %@", systemPath, checked.error().describe());
    return Error(errorDomain, untrustedPath, checked.error().message());
}

std::shared_ptr<ZULPrivilegedAuthorizationManager> ZULPrivilegedAuthorizationManager::install()
{
    auto manager = std::make_shared<ZULPrivilegedAuthorizationManager>();
    setSharedManager(manager);
    return manager;
}

std::shared_ptr<ZULPrivilegedAuthorizationManager> ZULPrivilegedAuthorizationManager::sharedPrivilegedManager()
{
    return std::dynamic_pointer_cast<ZULPrivilegedAuthorizationManager>(sharedManager());
}

void ZULPrivilegedAuthorizationManager::setDelegate(std::weak_ptr<ZULAuthorizationManagerDelegate> delegate)
{
    std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

std::vector<std::uint8_t> ZULPrivilegedAuthorizationManager::authorization() const
{
    std::lock_guard lock(m_mutex);
    return m_authorization;
}

void ZULPrivilegedAuthorizationManager::setRootrunnerPath(std::optional<std::filesystem::path> path)
{
    std::lock_guard lock(m_mutex);
    m_rootrunnerPath = std::move(path);
}

std::filesystem::path ZULPrivilegedAuthorizationManager::rootrunnerPath() const
{
    {
        std::lock_guard lock(m_mutex);
        if (m_rootrunnerPath)
            return *m_rootrunnerPath;
    }
    auto bundle = platform::Bundle::main();
    return (bundle ? bundle->contentsPath() : std::filesystem::path()) / "MacOS/Rootrunner";
}

bool ZULPrivilegedAuthorizationManager::usesHelperService() const
{
    auto system = QBSystemPreferenceManager::sharedManager();
    auto settings = QBDebugObjectExtension::shared();
    bool older = system && system->compareOSVersionWithName(11) == -1;
    return !older && !(settings.isDebugMode() && settings.useLegacyAuthentication());
}

void ZULPrivilegedAuthorizationManager::installHelperTool(Reply reply)
{
    auto bundle = platform::Bundle::main();
    auto blessed = platform::ServiceManagement::blessJob(helperServiceName, bundle ? bundle->path() : std::filesystem::path(), *m_authRef);
    if (reply)
        reply(blessed ? std::nullopt : std::optional<Error>(blessed.error()));
}

void ZULPrivilegedAuthorizationManager::authorizationRights(Reply reply)
{
    auto status = m_authRef->copyRights("system.privilege.admin", platform::Authorization::InteractionAllowed
            | platform::Authorization::ExtendRights | platform::Authorization::PreAuthorize);
    // Only a granted right counts: an authority that could not be asked has granted nothing.
    std::optional<Error> error;
    if (status == platform::Authorization::Status::Failed)
        error = Error(rightsErrorDomain, -1, "the authority could not be asked for the administrator right");
    else if (status != platform::Authorization::Status::Success)
        error = Error(rightsErrorDomain, -1, "the administrator right was not granted");
    if (reply)
        reply(error);
}

void ZULPrivilegedAuthorizationManager::withHelperConnection(
    const std::function<void(const std::shared_ptr<platform::PrivilegedHelperConnection>&)>& send)
{
    std::shared_ptr<platform::PrivilegedHelperConnection> connection;
    {
        std::lock_guard lock(m_mutex);
        if (!m_helperToolConnection) {
            m_helperToolConnection = platform::PrivilegedHelperConnection::create(helperServiceName);
            std::weak_ptr<ZULPrivilegedAuthorizationManager> weak = weak_from_this();
            std::weak_ptr<platform::PrivilegedHelperConnection> invalidated = m_helperToolConnection;
            m_helperToolConnection->setInvalidationHandler([weak, invalidated] {
                platform::DispatchQueue::main()->async([weak, invalidated] {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    {
                        std::lock_guard lock(self->m_mutex);
                        if (self->m_helperToolConnection == invalidated.lock())
                            self->m_helperToolConnection.reset();
                    }
                    QBLog::sharedObject()->writeLog("connection invalidated");
                });
            });
        }
        connection = m_helperToolConnection;
    }
    send(connection);
}

void ZULPrivilegedAuthorizationManager::sendToHelper(const std::string& command, std::vector<std::string> arguments, HelperReply reply)
{
    auto authorization = this->authorization();
    std::weak_ptr<ZULPrivilegedAuthorizationManager> weak = weak_from_this();
    withHelperConnection([&](const std::shared_ptr<platform::PrivilegedHelperConnection>& connection) {
        connection->send(command, std::move(arguments), authorization, [weak, reply](platform::Expected<platform::Value> answer) {
            std::optional<Error> error;
            std::string sender;
            if (!answer) {
                error = answer.error();
                QBLog::sharedObject()->writeLog("error %@ / %@\n", error->domain(), error->code());
            } else {
                error = platform::PrivilegedHelperConnection::replyError(answer.value());
                sender = answer->get(notificationSenderKey).toString();
            }
            if (auto self = weak.lock(); self && !sender.empty()) {
                self->m_notifications->believe(sender);
                std::lock_guard lock(self->m_mutex);
                self->m_helperSender = sender;
            }
            if (reply)
                reply(error, sender);
        });
    });
}

void ZULPrivilegedAuthorizationManager::sendToHelper(const std::string& command, std::vector<std::string> arguments, Reply reply)
{
    sendToHelper(command, std::move(arguments), HelperReply([reply](std::optional<Error> error, std::string) {
        if (reply)
            reply(error);
    }));
}

void ZULPrivilegedAuthorizationManager::getVersion(VersionReply reply)
{
    observeNotifications();
    auto authorization = this->authorization();
    std::weak_ptr<ZULPrivilegedAuthorizationManager> weak = weak_from_this();
    withHelperConnection([&](const std::shared_ptr<platform::PrivilegedHelperConnection>& connection) {
        connection->send(ZULHelperCommon::getVersionCommand, {}, authorization, [weak, reply](platform::Expected<platform::Value> answer) {
            // The helper names the poster of its notifications with its version, so that the first
            // install's progress is believed as it comes.
            if (auto self = weak.lock(); self && answer) {
                auto sender = answer->get(notificationSenderKey).toString();
                if (!sender.empty()) {
                    self->m_notifications->believe(sender);
                    std::lock_guard lock(self->m_mutex);
                    self->m_helperSender = sender;
                }
            }
            if (!reply)
                return;
            if (!answer) {
                QBLog::sharedObject()->writeLog("error %@ / %@\n", answer.error().domain(), answer.error().code());
                return reply(std::nullopt, answer.error());
            }
            if (auto error = platform::PrivilegedHelperConnection::replyError(answer.value()))
                return reply(std::nullopt, error);
            auto version = answer->get("version");
            if (!version.isString())
                return reply(std::nullopt, Error(errorDomain, -1, "the helper told no version"));
            reply(version.asString(), std::nullopt);
        });
    });
}

std::optional<std::filesystem::path> ZULPrivilegedAuthorizationManager::resourceScript(const std::string& name) const
{
    auto bundle = platform::Bundle::main();
    return bundle ? bundle->pathForResource(name, "sh") : std::nullopt;
}

void ZULPrivilegedAuthorizationManager::preflight(Reply reply)
{
    auto script = resourceScript("preflight");
    if (!script) {
        if (reply)
            reply(Error(errorDomain, -1, "the application carries no preflight script"));
        return;
    }
    runScriptAtPath(script->string(), std::move(reply));
}

void ZULPrivilegedAuthorizationManager::uninstallHelperTool(Reply reply)
{
    // The legacy road uses no helper; one left by an earlier run goes through Rootrunner.
    if (!usesHelperService() && !isHelperToolExist()) {
        if (reply)
            reply(std::nullopt);
        return;
    }
    auto script = resourceScript("UninstallHelperTool");
    if (!script) {
        if (reply)
            reply(Error(errorDomain, -1, "the application carries no UninstallHelperTool script"));
        return;
    }
    if (usesHelperService())
        sendToHelper(ZULHelperCommon::executeScriptCommand, { script->string() }, std::move(reply));
    else
        commandExecuteScriptAtPath(script->string(), std::move(reply));
}

void ZULPrivilegedAuthorizationManager::runScriptAtPath(const std::string& scriptPath, Reply reply)
{
    if (auto refused = checkTrusted(scriptPath)) {
        if (reply)
            reply(refused);
        return;
    }
    if (usesHelperService())
        sendToHelper(ZULHelperCommon::executeScriptCommand, { scriptPath }, std::move(reply));
    else
        commandExecuteScriptAtPath(scriptPath, std::move(reply));
}

void ZULPrivilegedAuthorizationManager::blockingCommand(bool install, const std::function<void(const std::shared_ptr<Pending>&)>& start,
    const Reply& reply)
{
    observeNotifications();
    auto notifications = m_notifications;
    auto pending = std::make_shared<Pending>();
    std::uint64_t generation;
    platform::Clock::Duration timeout;
    {
        std::lock_guard lock(m_mutex);
        timeout = m_commandTimeout;
    }
    {
        std::lock_guard lock(notifications->mutex);
        generation = notifications->cancelGeneration.load();
        if (install)
            ++notifications->installsRunning;
    }
    start(pending);
    auto clock = platform::Clock::currentShared();
    std::optional<Error> result;
    {
        std::unique_lock lock(notifications->mutex);
        bool done = notifications->waitUntil(lock, [&] { return pending->done; }, clock->deadlineAfter(timeout), generation);
        if (done) {
            result = pending->error;
            // Every report of the install was posted before its end: once the end is in, so are they.
            if (install && !pending->finishSender.empty()) {
                auto& sender = pending->finishSender;
                notifications->waitUntil(lock, [&] {
                    auto found = notifications->finishes.find(sender);
                    return found != notifications->finishes.end() && found->second > pending->finishesBefore;
                }, clock->deadlineAfter(finishGrace), generation);
            }
        } else if (notifications->cancelled(generation)) {
            result = Error(errorDomain, commandCancelled, "the command was cancelled");
        } else {
            result = Error(errorDomain, commandTimedOut, "the command did not end in time");
        }
        if (install)
            --notifications->installsRunning;
    }
    if (reply)
        reply(result);
}

namespace {
// Completes `pending` once, waking whoever waits for it.
void complete(const std::shared_ptr<ZULPrivilegedAuthorizationManager::Notifications>& notifications,
    const std::shared_ptr<ZULPrivilegedAuthorizationManager::Pending>& pending, std::optional<Error> error, std::string sender = {},
    std::uint64_t before = 0);
}

void ZULPrivilegedAuthorizationManager::installPackageAtPath(const std::string& packagePath, Reply reply)
{
    if (auto refused = checkTrusted(packagePath)) {
        if (reply)
            reply(refused);
        return;
    }
    auto notifications = m_notifications;
    blockingCommand(true, [&](const std::shared_ptr<Pending>& pending) {
        if (!usesHelperService()) {
            commandHelperInstallPackageAtPath(packagePath, [&](std::optional<Error> error) { complete(notifications, pending, error); });
            return;
        }
        std::string known;
        {
            std::lock_guard lock(m_mutex);
            known = m_helperSender;
        }
        auto before = notifications->finishCount(known);
        sendToHelper(ZULHelperCommon::installPackageCommand, { packagePath },
            HelperReply([notifications, pending, known, before](std::optional<Error> error, std::string sender) {
                complete(notifications, pending, error, sender, sender == known ? before : 0);
            }));
    }, reply);
}

void ZULPrivilegedAuthorizationManager::copyItemAtPath(const std::string& source, const std::string& destination, Reply reply)
{
    if (auto refused = checkTrusted(source)) {
        if (reply)
            reply(refused);
        return;
    }
    auto notifications = m_notifications;
    blockingCommand(false, [&](const std::shared_ptr<Pending>& pending) {
        auto done = [notifications, pending](std::optional<Error> error) { complete(notifications, pending, error); };
        if (usesHelperService())
            sendToHelper(ZULHelperCommon::copyItemCommand, { source, destination }, Reply(done));
        else
            commandHelperCopyItemAtPath(source, destination, done);
    }, reply);
}

std::optional<double> ZULPrivilegedAuthorizationManager::progressFromOutput(std::string_view chunk)
{
    auto percent = chunk.find('%');
    if (percent == std::string_view::npos)
        return std::nullopt;
    auto lineFeed = chunk.find('\n', percent);
    if (lineFeed == std::string_view::npos)
        return std::nullopt;
    std::string number(chunk.substr(percent + 1, lineFeed - percent - 1));
    // Read as a leading number; text without one reads as 0.
    double value = std::strtod(number.c_str(), nullptr);
    if (!(value <= 100))
        return std::nullopt;
    return value;
}

std::vector<double> ZULPrivilegedAuthorizationManager::progressesFromOutput(std::string_view chunk)
{
    std::vector<double> progresses;
    while (!chunk.empty()) {
        auto lineEnd = chunk.find('\n');
        std::string_view line = chunk.substr(0, lineEnd == std::string_view::npos ? chunk.size() : lineEnd + 1);
        if (auto progress = progressFromOutput(line))
            progresses.push_back(*progress);
        chunk.remove_prefix(line.size());
    }
    return progresses;
}

void ZULPrivilegedAuthorizationManager::receivedOutput(const platform::Notification& notification)
{
    if (!notification.object.isString())
        return;
    std::shared_ptr<ZULAuthorizationManagerDelegate> delegate;
    {
        std::lock_guard lock(m_mutex);
        delegate = m_delegate.lock();
    }
    if (!delegate)
        return;
    for (double progress : progressesFromOutput(notification.object.asString()))
        delegate->didReceiveProgress(progress);
}

void ZULPrivilegedAuthorizationManager::commandHelperInstallPackageAtPath(const std::string& packagePath, Reply reply)
{
    authorizationRights([&](std::optional<Error> error) {
        if (!error)
            error = authorizationProcessWithArguments({ ZULHostPath("/usr/sbin/installer"), "-pkg", ZULHostPath(packagePath),
                "-target", platform::SystemRoot::root().string(), "-verboseR" });
        if (reply)
            reply(error);
    });
}

void ZULPrivilegedAuthorizationManager::commandHelperCopyItemAtPath(const std::string& source, const std::string& destination, Reply reply)
{
    authorizationRights([&](std::optional<Error> error) {
        std::string folder = ZULHostPath(destination);
        std::error_code missing;
        if (!error && !std::filesystem::exists(folder, missing))
            // With the folders above it: a first install finds none of the maker's folders there.
            error = authorizationProcessWithArguments({ ZULHostPath("/bin/mkdir"), "-p", folder });
        if (!error)
            error = authorizationProcessWithArguments({ ZULHostPath("/bin/cp"), "-a", ZULHostPath(source), folder });
        if (reply)
            reply(error);
    });
}

void ZULPrivilegedAuthorizationManager::commandExecuteScriptAtPath(const std::string& scriptPath, Reply reply)
{
    authorizationRights([&](std::optional<Error> error) {
        if (!error)
            error = authorizationProcessWithArguments({ ZULHostPath("/bin/sh"), ZULHostPath(scriptPath) });
        if (reply)
            reply(error);
    });
}

namespace {
void complete(const std::shared_ptr<ZULPrivilegedAuthorizationManager::Notifications>& notifications,
    const std::shared_ptr<ZULPrivilegedAuthorizationManager::Pending>& pending, std::optional<Error> error, std::string sender,
    std::uint64_t before)
{
    std::lock_guard lock(notifications->mutex);
    if (pending->done)
        return;
    pending->done = true;
    pending->error = std::move(error);
    // Only a command that ran posts an end.
    if (!pending->error || pending->error->domain() == ZULPrivilegedAuthorizationManager::commandErrorDomain)
        pending->finishSender = std::move(sender);
    pending->finishesBefore = before;
    notifications->changed.notify_all();
}
}

std::optional<Error> ZULPrivilegedAuthorizationManager::authorizationProcessWithArguments(const std::vector<std::string>& arguments)
{
    std::lock_guard control(m_controlLock);
    observeNotifications();
    auto notifications = m_notifications;
    auto generation = notifications->cancelGeneration.load();
    platform::Clock::Duration timeout;
    {
        std::lock_guard lock(m_mutex);
        timeout = m_commandTimeout;
    }

    // Administrator rights: as root the tool starts as it is, otherwise polkit's pkexec starts it (and
    // passes its exit status on).
    platform::Task tool;
    std::vector<std::string> toolArguments = arguments;
    if (::geteuid() == 0) {
        tool.setExecutablePath(rootrunnerPath().string());
    } else {
        tool.setExecutablePath("/usr/bin/pkexec");
        toolArguments.insert(toolArguments.begin(), rootrunnerPath().string());
    }
    tool.setArguments(std::move(toolArguments));
    tool.setStandardInput(platform::Task::Stream::Null);
    tool.setStandardOutput(platform::Task::Stream::Pipe);
    // The tool's own output reaches only us: its first line names the poster of its notifications.
    std::string output;
    std::string sender;
    tool.setOutputHandler([&](std::string_view chunk) {
        if (!sender.empty() || output.size() > 4096)
            return;
        output.append(chunk);
        auto lineEnd = output.find('\n');
        if (lineEnd == std::string::npos || output.rfind(senderLinePrefix, 0) != 0)
            return;
        sender = output.substr(std::string_view(senderLinePrefix).size(), lineEnd - std::string_view(senderLinePrefix).size());
        notifications->believe(sender);
    });
    auto& loop = platform::RunLoop::current();
    if (auto launched = tool.launch(loop); !launched)
        return Error(errorDomain, rootrunnerStartFailed, "");
    {
        std::lock_guard lock(notifications->mutex);
        notifications->legacyLoops.push_back(loop.shared());
    }
    loop.runUntil([&] { return tool.hasTerminated() || notifications->cancelled(generation); }, timeout);
    {
        std::lock_guard lock(notifications->mutex);
        std::erase_if(notifications->legacyLoops, [&](const std::weak_ptr<platform::RunLoop>& entry) {
            auto held = entry.lock();
            return !held || held.get() == &loop;
        });
    }
    if (!tool.hasTerminated()) {
        tool.terminate();
        bool cancelled = notifications->cancelled(generation);
        return Error(errorDomain, cancelled ? commandCancelled : commandTimedOut,
            cancelled ? "the command was cancelled" : "the command did not end in time");
    }
    // Its end notification logs what the command wrote; it was posted before the tool ended. It tells
    // the command's status apart from the tool's own 255 for a signal.
    int status = tool.terminatedBySignal() ? -1 : tool.exitStatus();
    if (!sender.empty()) {
        std::unique_lock lock(notifications->mutex);
        if (notifications->waitUntil(lock, [&] { return notifications->finishes.count(sender) > 0; },
                platform::Clock::current().deadlineAfter(finishGrace), generation)) {
            auto told = notifications->exitStatuses.find(sender);
            if (told != notifications->exitStatuses.end())
                status = told->second;
        }
    }
    if (status != 0)
        return commandFailure(arguments.empty() ? std::string() : arguments.front(), status);
    return std::nullopt;
}
