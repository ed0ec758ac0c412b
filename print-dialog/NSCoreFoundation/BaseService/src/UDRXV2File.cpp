#include <calderin/UDRXV2File.h>

#include <platform/core/File.h>
#include <platform/core/SystemRoot.h>

#include <filesystem>
#include <string>

namespace {

// Existing content above this is not read back for appending; the dialog's files are a few KB.
constexpr std::size_t appendLimit = 64u << 20;

std::optional<std::filesystem::path> hostPath(std::string_view systemPath)
{
    if (systemPath.empty())
        return std::nullopt;
    return platform::SystemRoot::tryResolve(systemPath);
}

} // namespace

bool UDRXV2File::isExist(std::string_view systemPath)
{
    auto path = hostPath(systemPath);
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}

bool UDRXV2File::isDirectory(std::string_view systemPath)
{
    auto path = hostPath(systemPath);
    std::error_code error;
    return path && std::filesystem::is_directory(*path, error);
}

OSStatus UDRXV2File::writeToFile(std::string_view data, std::string_view systemPath, bool isSuperscribe)
{
    return drxStatus([&] {
        auto path = hostPath(systemPath);
        std::error_code error;
        if (!path || !std::filesystem::is_directory(path->parent_path(), error)
            || std::filesystem::is_directory(*path, error))
            return;
        std::string content;
        if (!isSuperscribe && std::filesystem::exists(*path, error)) {
            auto existing = platform::File::read(*path, appendLimit);
            if (!existing)
                return;
            content = std::move(*existing);
        }
        content.append(data);
        DRX_REQUIRE(platform::File::writeAtomically(*path, content).hasValue(), kDRXParamErr);
    });
}
