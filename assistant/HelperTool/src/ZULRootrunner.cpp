// Runs the command, forwards its output, reports its end.
#include <rootrunner/ZULRootrunner.h>

#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>
#include <platform/system/DistributedNotificationCenter.h>

#include <cstdio>

using platform::Value;

ZULRootrunner::ZULRootrunner()
    : ZULRootrunner([](const std::string& name, const Value& object, const Value& userInfo) {
        return platform::DistributedNotificationCenter::defaultCenter().post(name, object, userInfo);
    })
{
}

ZULRootrunner::ZULRootrunner(Poster poster)
    : m_poster(std::move(poster))
{
}

void ZULRootrunner::parseArguments(const std::vector<std::string>& argv, std::optional<std::string>& launchPath, std::vector<std::string>& arguments)
{
    for (std::size_t index = 1; index < argv.size(); ++index) {
        if (index == 1)
            launchPath = argv[index];
        else
            arguments.push_back(argv[index]);
    }
}

ZULRootrunner::TerminationReason ZULRootrunner::execute(const std::vector<std::string>& argv)
{
    std::optional<std::string> launchPath;
    std::vector<std::string> arguments;
    parseArguments(argv, launchPath, arguments);
    m_exitStatus = notStartedStatus;
    if (!launchPath) {
        sendCommandDidFinishNotification(std::string(), std::string("Rootrunner: no program to run\n"), m_exitStatus);
        return TerminationReasonNotStarted;
    }

    m_output = {};
    std::string errorBytes;
    platform::Task task;
    task.setExecutablePath(*launchPath);
    task.setArguments(std::move(arguments));
    task.setStandardInput(platform::Task::Stream::Inherit);
    task.setStandardOutput(platform::Task::Stream::Pipe);
    task.setStandardError(platform::Task::Stream::Pipe);
    task.setOutputHandler([this](std::string_view chunk) { recivedNotification(chunk); });
    task.setErrorHandler([&errorBytes](std::string_view chunk) { errorBytes.append(chunk); });
    if (auto launched = task.launch(platform::RunLoop::current()); !launched) {
        sendCommandDidFinishNotification(std::string(), "Rootrunner: cannot start " + *launchPath + ": " + launched.error().message() + "\n", m_exitStatus);
        return TerminationReasonNotStarted;
    }
    // The end is reported once the program has ended and both pipes are at end of file, so every piece
    // of output has been forwarded by then.
    task.waitUntilExit();

    std::optional<std::string> errorText;
    if (platform::Utf8ChunkDecoder::isWellFormed(errorBytes))
        errorText = std::move(errorBytes);
    m_exitStatus = task.terminatedBySignal() ? -1 : task.exitStatus();
    sendCommandDidFinishNotification(m_output.finish(), errorText, m_exitStatus);
    return task.terminatedBySignal() ? TerminationReasonUncaughtSignal : TerminationReasonExit;
}

void ZULRootrunner::recivedNotification(std::string_view data)
{
    if (data.empty())
        return;
    auto text = m_output.decode(data);
    // Only the start of a character that the next piece completes: nothing to forward yet.
    if (text && text->empty())
        return;
    post(dataAvailableNotification, text ? Value(std::move(*text)) : Value(), {});
}

void ZULRootrunner::sendCommandDidFinishNotification(const std::optional<std::string>& output, const std::optional<std::string>& error,
    std::optional<int> exitStatus)
{
    auto userInfo = Value::dictionary();
    if (output)
        userInfo.set("stdOut", Value(*output));
    if (error)
        userInfo.set("stdError", Value(*error));
    if (exitStatus)
        userInfo.set(exitStatusKey, Value(std::to_string(*exitStatus)));
    post(commandDidFinishNotification, {}, userInfo);
}

void ZULRootrunner::post(const std::string& name, const Value& object, const Value& userInfo)
{
    // The reason names the notification and the bus, never the command's output.
    if (auto posted = m_poster(name, object, userInfo); !posted)
        std::fprintf(stderr, "Rootrunner: %s\n", posted.error().describe().c_str());
}
