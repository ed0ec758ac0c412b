#include <platform/system/ServiceManagement.h>

#include <platform/core/PropertyList.h>
#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>

#include <chrono>
#include <memory>

namespace platform {

namespace {

Error failure(ServiceManagement::ErrorCode code, const std::string& message)
{
    return Error(std::string(ServiceManagement::errorDomain), code, message);
}

} // namespace

std::string ServiceManagement::helperProgramPath(std::string_view label)
{
    return "/Library/PrivilegedHelperTools/" + std::string(label);
}

std::string ServiceManagement::launchFilePath(std::string_view label)
{
    return "/Library/LaunchDaemons/" + std::string(label) + ".plist";
}

Expected<void> ServiceManagement::blessJob(const std::string& label, const std::filesystem::path& bundlePath, Authorization& authorization)
{
    if (label.empty() || label.find('/') != std::string::npos || label.find("..") != std::string::npos)
        return failure(NoHelper, "not a helper label: " + label);
    auto granted = authorization.copyRights("system.privilege.admin",
        Authorization::InteractionAllowed | Authorization::ExtendRights | Authorization::PreAuthorize);
    if (granted != Authorization::Status::Success)
        return failure(NotAuthorized, "the administrator right was not granted");
    auto source = bundlePath / "Contents/Library/LaunchServices" / label;
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error))
        return failure(NoHelper, "no helper at " + source.string());

    auto program = SystemRoot::resolve(helperProgramPath(label));
    std::filesystem::create_directories(program.parent_path(), error);
    auto staged = program;
    staged += ".new";
    std::filesystem::copy_file(source, staged, std::filesystem::copy_options::overwrite_existing, error);
    if (!error)
        std::filesystem::permissions(staged, std::filesystem::perms(0755), error);
    if (!error)
        std::filesystem::rename(staged, program, error);
    if (error)
        return failure(InstallFailed, "cannot install " + program.string() + ": " + error.message());

    auto launchFile = SystemRoot::resolve(launchFilePath(label));
    std::filesystem::create_directories(launchFile.parent_path(), error);
    Value launch = Value::dictionary({ { "Label", label }, { "Program", helperProgramPath(label) },
        { "MachServices", Value::dictionary({ { label, true } }) } });
    if (auto written = PropertyList::writeFile(launch, launchFile); !written)
        return failure(InstallFailed, written.error().describe());

    // Shared with the handler, which stays set for as long as the helper keeps its output open.
    auto printed = std::make_shared<std::string>();
    Task helper;
    helper.setExecutablePath(program.string());
    helper.setArguments({ "--service", label });
    helper.setStandardInput(Task::Stream::Null);
    helper.setStandardOutput(Task::Stream::Pipe);
    helper.setOutputHandler([printed](std::string_view chunk) { printed->append(chunk); });
    if (auto launched = helper.launch(RunLoop::current()); !launched)
        return failure(StartFailed, launched.error().message());
    // The limit only guards against a helper that hangs before it serves.
    RunLoop::current().runUntil(
        [&] { return printed->find('\n') != std::string::npos || helper.hasTerminated(); }, std::chrono::seconds(60));
    if (printed->find('\n') == std::string::npos)
        return failure(StartFailed, "the helper ended before it served");
    return {};
}

} // namespace platform
