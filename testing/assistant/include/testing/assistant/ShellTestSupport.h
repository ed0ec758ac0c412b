// Temporary installation media for the shell's tests: copies of the sample medium and small media
// written from INI texts.
#pragma once

#include <tessel/QBLog.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace shelltest {

inline const std::filesystem::path sampleMedium = SHELL_SAMPLE_MEDIUM;

// What the managers log goes to a file of this test process, never into the user's log folder.
inline std::filesystem::path testLogPath()
{
    return std::filesystem::temp_directory_path() / ("shell-tests-" + std::to_string(::getpid()) + ".log");
}
inline const bool logRedirected = [] {
    QBLog::sharedObject()->setLogFilePath(testLogPath());
    std::atexit([] { std::filesystem::remove(testLogPath()); });
    return true;
}();

// A fresh folder, removed again when the object goes.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view name)
    {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path()
            / ("shell-" + std::string(name) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// `text` (ASCII) as UTF-16 little-endian with a byte-order mark, as the medium stores model.ini.
inline std::string utf16(std::string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Replaces the first `from` in the file at `path` by `to`.
inline void editFile(const std::filesystem::path& path, std::string_view from, std::string_view to)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    writeFile(path, text);
}

// The sample medium copied to `target` (the copy's own folders, not links into the source tree).
inline void copySampleMedium(const std::filesystem::path& target)
{
    std::filesystem::create_directories(target);
    for (const char* part : { "_cdres", "_model", "Manual" })
        std::filesystem::copy(sampleMedium / part, target / part, std::filesystem::copy_options::recursive);
}

// Removes the files of `folder` (in a medium copy) whose names begin with `prefix`, for the tests of a
// medium that lacks them.
inline void removeFiles(const std::filesystem::path& folder, std::string_view prefix)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            std::filesystem::remove(entry.path(), error);
}

} // namespace shelltest
