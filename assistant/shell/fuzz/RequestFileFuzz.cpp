// The external caller's request file, from any bytes, in a private folder of a sandbox system root: the
// reading, the first page it chooses, and writing the return code back.
#include <torvane/ZULAppManager.h>

#include <tessel/QBLog.h>

#include <platform/core/File.h>
#include <platform/core/SystemRoot.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {
std::optional<platform::ScopedSystemRoot> sandboxRoot;
const std::filesystem::path sandbox = [] {
    auto path = std::filesystem::temp_directory_path() / ("request-file-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    sandboxRoot.emplace(path);
    QBLog::sharedObject()->setLogFilePath("/dev/null");
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("request-file-fuzz-" + std::to_string(::getpid())), error);
    });
    return path;
}();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)sandbox;
    if (!ZULAppManager::createNorvoTempEIFolder())
        return 0;
    auto file = platform::SystemRoot::resolve(ZULAppManager::norvoTempEIPlistPath());
    if (!platform::File::writeAtomically(file, std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    auto application = ZULAppManager::sharedManager();
    (void)application->isHalvernMode();
    (void)application->dictionaryOfHalvern();
    (void)application->firstSequenceOfHalvernMode();
    (void)application->cablelessHelpPath();
    (void)application->writeReturnCodeToHalvernFile(-3001);
    return 0;
}
