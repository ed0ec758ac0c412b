#include <tessel/QBTask.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>

int QBTask::taskWithLaunchPath(const std::string& launchPath, const std::vector<std::string>& arguments,
    std::string* standardOutput, std::string* standardError)
{
    return taskWithLaunchPath(launchPath, arguments, standardOutput, standardError, true);
}

int QBTask::taskWithLaunchPath(const std::string& launchPath, const std::vector<std::string>& arguments,
    std::string* standardOutput, std::string* standardError, bool waitUntilExit)
{
    if (standardOutput)
        standardOutput->clear();
    if (standardError)
        standardError->clear();
    auto path = platform::SystemRoot::tryResolve(launchPath);
    if (!path)
        return 0;
    if (!waitUntilExit) {
        platform::Task task;
        task.setExecutablePath(path->string());
        task.setArguments(arguments);
        task.setStandardOutput(platform::Task::Stream::Null);
        task.setStandardError(platform::Task::Stream::Null);
        return task.launch() ? 1 : 0;
    }
    auto result = platform::Task::run(path->string(), arguments);
    if (!result)
        return 0;
    if (standardOutput)
        *standardOutput = result->standardOutput;
    if (standardError)
        *standardError = result->standardError;
    return !result->terminatedBySignal && result->exitStatus == 0 ? 1 : 0;
}
