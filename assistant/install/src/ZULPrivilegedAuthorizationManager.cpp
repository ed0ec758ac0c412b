#include <install/ZULPrivilegedAuthorizationManager.h>

#include <install/ZULHelperCommon.h>

#include <torvane/QBDebugObjectExtension.h>

#include <hostprobe/QBSystemPreferenceManager.h>
#include <tessel/QBLog.h>

#include <platform/core/Bundle.h>
#include <platform/core/Dispatch.h>
#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>
#include <platform/system/DistributedNotificationCenter.h>
#include <platform/system/ServiceManagement.h>

#include <cstdlib>

#include <unistd.h>

using platform::Error;

namespace {

void log(std::string_view format, const std::string& text)
{
    QBLog::sharedObject()->writeLog(format, text);
}

std::string hostPath(const std::string& path)
{
    auto resolved = platform::SystemRoot::tryResolve(path);
    return resolved ? resolved->string() : path;
}

} // namespace

ZULPrivilegedAuthorizationManager::ZULPrivilegedAuthorizationManager()
    : m_authRef(platform::Authorization::create())
{
    auto& form = m_authRef->externalForm();
    m_authorization.assign(form.begin(), form.end());
    ZULHelperCommon::setupAuthorizationRights(*m_authRef);
}

ZULPrivilegedAuthorizationManager::~ZULPrivilegedAuthorizationManager()
{
    if (m_helperToolConnection)
        m_helperToolConnection->setInvalidationHandler(nullptr);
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
    std::optional<Error> error;
    if (status == platform::Authorization::Status::Denied || status == platform::Authorization::Status::Canceled)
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

void ZULPrivilegedAuthorizationManager::sendToHelper(const std::string& command, std::vector<std::string> arguments, Reply reply)
{
    auto authorization = this->authorization();
    withHelperConnection([&](const std::shared_ptr<platform::PrivilegedHelperConnection>& connection) {
        connection->send(command, std::move(arguments), authorization, [reply](platform::Expected<platform::Value> answer) {
            std::optional<Error> error;
            if (!answer) {
                error = answer.error();
                QBLog::sharedObject()->writeLog("error %@ / %@\n", error->domain(), error->code());
            } else {
                error = platform::PrivilegedHelperConnection::replyError(answer.value());
            }
            if (reply)
                reply(error);
        });
    });
}

void ZULPrivilegedAuthorizationManager::getVersion(VersionReply reply)
{
    auto authorization = this->authorization();
    withHelperConnection([&](const std::shared_ptr<platform::PrivilegedHelperConnection>& connection) {
        connection->send(ZULHelperCommon::getVersionCommand, {}, authorization, [reply](platform::Expected<platform::Value> answer) {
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
    if (!usesHelperService())
        return;
    auto script = resourceScript("UninstallHelperTool");
    if (!script) {
        if (reply)
            reply(Error(errorDomain, -1, "the application carries no UninstallHelperTool script"));
        return;
    }
    sendToHelper(ZULHelperCommon::executeScriptCommand, { script->string() }, std::move(reply));
}

void ZULPrivilegedAuthorizationManager::runScriptAtPath(const std::string& scriptPath, Reply reply)
{
    if (usesHelperService())
        sendToHelper(ZULHelperCommon::executeScriptCommand, { scriptPath }, std::move(reply));
    else
        commandExecuteScriptAtPath(scriptPath, std::move(reply));
}

void ZULPrivilegedAuthorizationManager::blockingCommand(bool observeProgress, const std::function<void(Reply)>& run, const Reply& reply)
{
    struct Outcome {
        platform::DispatchSemaphore semaphore { 0 };
        std::optional<Error> error;
    };
    auto outcome = std::make_shared<Outcome>();
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    platform::ObserverToken token;
    if (observeProgress) {
        std::weak_ptr<ZULPrivilegedAuthorizationManager> weak = weak_from_this();
        auto added = center.addObserver(dataAvailableNotification, platform::RunLoop::main(), [weak](const platform::Notification& n) {
            if (auto self = weak.lock())
                self->receivedOutput(n);
        });
        if (added)
            token = added.value();
    }
    run([outcome](std::optional<Error> error) {
        outcome->error = std::move(error);
        outcome->semaphore.signal();
    });
    outcome->semaphore.wait();
    if (token)
        center.removeObserver(token);
    if (reply)
        reply(outcome->error);
}

void ZULPrivilegedAuthorizationManager::installPackageAtPath(const std::string& packagePath, Reply reply)
{
    blockingCommand(true, [&](Reply done) {
        if (usesHelperService())
            sendToHelper(ZULHelperCommon::installPackageCommand, { packagePath }, std::move(done));
        else
            commandHelperInstallPackageAtPath(packagePath, std::move(done));
    }, reply);
}

void ZULPrivilegedAuthorizationManager::copyItemAtPath(const std::string& source, const std::string& destination, Reply reply)
{
    blockingCommand(false, [&](Reply done) {
        if (usesHelperService())
            sendToHelper(ZULHelperCommon::copyItemCommand, { source, destination }, std::move(done));
        else
            commandHelperCopyItemAtPath(source, destination, std::move(done));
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

void ZULPrivilegedAuthorizationManager::receivedOutput(const platform::Notification& notification)
{
    if (!notification.object.isString())
        return;
    auto progress = progressFromOutput(notification.object.asString());
    if (!progress)
        return;
    std::shared_ptr<ZULAuthorizationManagerDelegate> delegate;
    {
        std::lock_guard lock(m_mutex);
        delegate = m_delegate.lock();
    }
    if (delegate)
        delegate->didReceiveProgress(*progress);
}

void ZULPrivilegedAuthorizationManager::commandHelperInstallPackageAtPath(const std::string& packagePath, Reply reply)
{
    authorizationRights([&](std::optional<Error> error) {
        if (!error)
            error = authorizationProcessWithArguments({ hostPath("/usr/sbin/installer"), "-pkg", hostPath(packagePath),
                "-target", platform::SystemRoot::root().string(), "-verboseR" });
        if (reply)
            reply(error);
    });
}

void ZULPrivilegedAuthorizationManager::commandHelperCopyItemAtPath(const std::string& source, const std::string& destination, Reply reply)
{
    authorizationRights([&](std::optional<Error> error) {
        std::string folder = hostPath(destination);
        std::error_code missing;
        if (!error && !std::filesystem::exists(folder, missing))
            error = authorizationProcessWithArguments({ hostPath("/bin/mkdir"), folder });
        if (!error)
            error = authorizationProcessWithArguments({ hostPath("/bin/cp"), "-a", hostPath(source), folder });
        if (reply)
            reply(error);
    });
}

void ZULPrivilegedAuthorizationManager::commandExecuteScriptAtPath(const std::string& scriptPath, Reply reply)
{
    authorizationRights([&](std::optional<Error> error) {
        if (!error)
            error = authorizationProcessWithArguments({ hostPath("/bin/sh"), hostPath(scriptPath) });
        if (reply)
            reply(error);
    });
}

std::optional<Error> ZULPrivilegedAuthorizationManager::authorizationProcessWithArguments(const std::vector<std::string>& arguments)
{
    std::lock_guard control(m_controlLock);
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    auto finished = center.addObserver(commandDidFinishNotification, platform::RunLoop::main(), [](const platform::Notification& n) {
        auto output = n.userInfo.get("stdOut");
        if (output.isString())
            log("Command Output : %@", output.asString());
        auto error = n.userInfo.get("stdError");
        if (error.isString())
            log("Command Error : %@", error.asString());
    });

    // Administrator rights: as root the tool starts as it is, otherwise polkit's pkexec starts it.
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
    tool.setOutputHandler([](std::string_view) { });
    std::optional<Error> result;
    if (auto launched = tool.launch(); !launched) {
        result = Error(errorDomain, rootrunnerStartFailed, "");
    } else {
        // Reading the tool's output to its end waits until it has ended; the command's status is not known here.
        tool.waitUntilExit();
    }
    if (finished)
        center.removeObserver(finished.value());
    return result;
}
