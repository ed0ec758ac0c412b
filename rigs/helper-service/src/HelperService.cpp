/*
 * Answers the requests of a privileged helper: its version, installing a package, copying an item
 * and running a script. handle wraps answer, which checks the system root, the command, the
 * sender's right and the number of arguments, in that order, before any work starts. Paths then go
 * through inSandbox, and programs run through runTool, which blocks until they end. Refusals carry
 * HelperService::errorDomain, while a program that failed is reported under commandErrorDomain
 * with its exit status as the code.
 */
#include "HelperService.h"

#include <platform/system/ZULHelperCommon.h>

#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>
#include <platform/system/Authorization.h>
#include <platform/system/DistributedNotificationCenter.h>
#include <platform/system/PrivilegedHelperConnection.h>
#include <platform/system/ServiceManagement.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

using platform::Error;
using platform::Value;

namespace {

// The codes tell the kinds apart: 1 for the system root, 2 for an unknown command or wrong
// arguments, 3 for a refusal, 4 for a path outside the root, 5 for a failed copy.
Value failure(std::int64_t code, const std::string& message)
{
    return platform::PrivilegedHelperConnection::errorReply(Error(HelperService::errorDomain, code, message));
}

// Where a path the assistant sent lies in the sandbox; nothing for one that climbs out.
std::optional<std::filesystem::path> inSandbox(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    return platform::SystemRoot::tryResolve(path);
}

bool rightGranted(const std::string& right, pid_t process)
{
    // When the variable is set, its comma-separated list decides alone and the authority is not
    // asked. Entries must match exactly, spaces included, and a variable set to nothing grants
    // nothing.
    if (const char* granted = std::getenv(HelperService::grantedRightsVariable)) {
        std::stringstream list(granted);
        std::string entry;
        while (std::getline(list, entry, ',')) {
            if (entry == right)
                return true;
        }
        return false;
    }
    return platform::Authorization::authority()->authorize(right, process, true) == platform::Authorization::Status::Success;
}

struct ToolFailure {
    std::string message;
    int status = 0; // the exit status, -1 for a signal, 127 when it could not start
};

// Runs a program to its end; each piece of its output goes to `output`. Fails unless it exits with 0.
std::optional<ToolFailure> runTool(const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::function<void(std::string_view)>& output)
{
    platform::Task task;
    task.setExecutablePath(program.string());
    task.setArguments(arguments);
    task.setStandardInput(platform::Task::Stream::Null);
    task.setStandardOutput(platform::Task::Stream::Pipe);
    task.setStandardError(platform::Task::Stream::Null);
    // The callback may be empty, as executeScript passes nullptr, and calling an empty
    // std::function would throw. The captured reference stays valid because this function does not
    // return before the program has ended.
    task.setOutputHandler([&](std::string_view chunk) {
        if (output)
            output(chunk);
    });
    // 127 is the status a shell gives for a command it cannot find, so a failed start reads like
    // one.
    if (auto launched = task.launch(platform::RunLoop::current()); !launched)
        return ToolFailure { launched.error().message(), 127 };
    task.waitUntilExit();
    // Asked before the exit status, since a program ended by a signal has no exit status of its
    // own.
    if (task.terminatedBySignal())
        return ToolFailure { program.filename().string() + " was ended by signal " + std::to_string(task.terminationSignal()), -1 };
    if (task.exitStatus() != 0)
        return ToolFailure { program.filename().string() + " ended with exit status " + std::to_string(task.exitStatus()), task.exitStatus() };
    return std::nullopt;
}

// A command that ran and failed, told as the assistant tells its own: the code is the exit status.
Value commandFailed(const ToolFailure& failed)
{
    // The separate domain keeps an exit status of 3, say, from being taken for the refusal with
    // code 3.
    return platform::PrivilegedHelperConnection::errorReply(Error(HelperService::commandErrorDomain, failed.status, failed.message));
}

} // namespace

bool HelperService::isRemoved() const
{
    // The launch file is looked up on each call, so a removal while the service runs is noticed.
    std::error_code error;
    return !std::filesystem::exists(platform::SystemRoot::resolve(platform::ServiceManagement::launchFilePath(m_label)), error);
}

Value HelperService::endingReply() { return failure(3, "the helper service is ending"); }

Value HelperService::handle(const platform::PrivilegedHelperListener::Request& request)
{
    // The sender name is added here, after answer has returned, so that refusals carry it as well
    // as successes.
    auto reply = answer(request);
    // Who posts this service's notifications, so that the assistant believes only those.
    if (auto sender = platform::DistributedNotificationCenter::defaultCenter().senderName())
        reply.set(notificationSenderKey, Value(*sender));
    return reply;
}

Value HelperService::answer(const platform::PrivilegedHelperListener::Request& request)
{
    // Answered before every check, so the version can be asked for without a right and outside a
    // sandbox.
    if (request.command == ZULHelperCommon::getVersionCommand)
        return Value::dictionary({ { "version", version } });
    // With "/" as the root, resolved paths would be those of the real system, so everything that
    // changes files stops here.
    if (platform::SystemRoot::root() == "/")
        return failure(1, "the stand-in helper works inside a sandbox system root only");
    auto right = ZULHelperCommon::authorizationRightForCommand(request.command);
    if (right.empty())
        return failure(2, "unknown command " + request.command);
    // The size is compared first: a form of the wrong length is refused even if the right would be
    // granted.
    if (request.authorization.size() != platform::Authorization::externalFormSize || !rightGranted(right, request.process))
        return failure(3, "the sender does not hold " + right);
    auto& arguments = request.arguments;
    // Each command is matched together with its argument count; a known command with the wrong
    // count falls through to the last failure.
    if (request.command == ZULHelperCommon::installPackageCommand && arguments.size() == 1)
        return installPackage(arguments[0]);
    if (request.command == ZULHelperCommon::copyItemCommand && arguments.size() == 2)
        return copyItem(arguments[0], arguments[1]);
    if (request.command == ZULHelperCommon::executeScriptCommand && arguments.size() == 1)
        return executeScript(arguments[0]);
    return failure(2, "wrong arguments for " + request.command);
}

Value HelperService::installPackage(const std::string& package)
{
    auto path = inSandbox(package);
    if (!path)
        return failure(4, "the package lies outside the system root");
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    // Output is passed on piece by piece while the installer runs. The results of posting are
    // ignored, so a lost notification does not fail the installation.
    auto failed = runTool(platform::SystemRoot::resolve("/usr/sbin/installer"),
        { "-pkg", path->string(), "-target", platform::SystemRoot::root().string(), "-verboseR" },
        [&](std::string_view chunk) { (void)center.post("ZULFileHandleDataAvailableNotification", Value(std::string(chunk))); });
    // The end comes after every piece, as the command helper's does.
    (void)center.post("ZULCommandDidFinishNotification", {},
        Value::dictionary({ { "exitStatus", std::to_string(failed ? failed->status : 0) } }));
    // The finishing notification has gone out by now for failures too, with 127 if the installer
    // could not start. Only a package refused for its path ends without one.
    return failed ? commandFailed(*failed) : Value::dictionary();
}

Value HelperService::copyItem(const std::string& source, const std::string& destination)
{
    auto from = inSandbox(source);
    auto folder = inSandbox(destination);
    if (!from || !folder)
        return failure(4, "the item or its destination lies outside the system root");
    // One error code serves all the steps: if the folder cannot be made, the copy is skipped and
    // that error is reported.
    std::error_code error;
    if (!std::filesystem::exists(*folder, error))
        std::filesystem::create_directories(*folder, error);
    // The item keeps its name inside the destination: "/a/Tool.app" copied to "/Apps" becomes
    // "/Apps/Tool.app". An existing folder there is merged into, so files that the source lacks
    // remain. Symbolic links are copied as links.
    if (!error)
        std::filesystem::copy(*from, *folder / from->filename(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks
                | std::filesystem::copy_options::overwrite_existing, error);
    // Names the source as the sender gave it, not the resolved path.
    return error ? failure(5, "cannot copy " + source + ": " + error.message()) : Value::dictionary();
}

Value HelperService::executeScript(const std::string& script)
{
    auto path = inSandbox(script);
    if (!path)
        return failure(4, "the script lies outside the system root");
    // The script is an argument to the shell, so it needs no execute permission. The shell itself
    // is taken from the system root. Its output is dropped and no notifications are posted, unlike
    // for a package.
    auto failed = runTool(platform::SystemRoot::resolve("/bin/sh"), { path->string() }, nullptr);
    return failed ? commandFailed(*failed) : Value::dictionary();
}
