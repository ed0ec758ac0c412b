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
        // Nothing written is a failure, never a success.
        DRX_REQUIRE(path && std::filesystem::is_directory(path->parent_path(), error)
                && !std::filesystem::is_directory(*path, error),
            kDRXParamErr);
        std::string content;
        if (!isSuperscribe && std::filesystem::exists(*path, error)) {
            auto existing = platform::File::read(*path, appendLimit);
            DRX_REQUIRE(existing, kDRXParamErr);
            content = std::move(*existing);
        }
        content.append(data);
        DRX_REQUIRE(platform::File::writeAtomically(*path, content).hasValue(), kDRXParamErr);
    });
}
