#include <calderin/UDRXV2File.h>

#include <platform/core/SystemRoot.h>

#include <filesystem>

bool UDRXV2File::isExist(std::string_view systemPath)
{
    if (systemPath.empty())
        return false;
    auto path = platform::SystemRoot::tryResolve(systemPath);
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}
