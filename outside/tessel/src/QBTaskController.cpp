#include <tessel/QBTaskController.h>

#include <platform/core/Task.h>

#include <filesystem>

void QBTaskController::unzipFileWithPath(const std::string& path, const Success& success, const Failure& failure)
{
    auto fail = [&](const std::string& message) {
        if (failure)
            failure(message);
    };
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        fail("no archive at " + path);
        return;
    }
    auto folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    auto result = platform::Task::run(unzipPath, { "-o", "-q", path, "-d", folder.string() });
    if (!result) {
        fail(result.error().message());
        return;
    }
    if (result->terminatedBySignal || result->exitStatus != 0) {
        fail("unzip failed: " + result->standardError);
        return;
    }
    if (success)
        success();
}
