// Fuzz target: a string table of the medium (given as ASCII text, stored as UTF-16) whose every key is
// looked up with its placeholders expanded. Expansion must end, whatever the labels refer to.
#include <torvane/ZULCDResourceManager.h>

#include <tessel/QBLog.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path mediumCopy()
{
    static const fs::path copy = [] {
        fs::path target = fs::temp_directory_path() / ("shell-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(target);
        fs::create_directories(target);
        for (const char* part : { "_cdres", "_model", "Manual" })
            fs::copy(fs::path(SHELL_SAMPLE_MEDIUM) / part, target / part, fs::copy_options::recursive);
        // The manager's log lines stay inside the copy.
        QBLog::sharedObject()->setLogFilePath(target / "fuzz.log");
        std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("shell-fuzz-" + std::to_string(::getpid()))); });
        return target;
    }();
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    std::string table = "\xFF\xFE";
    for (size_t i = 0; i < size; ++i) {
        table += data[i] < 0x80 ? static_cast<char>(data[i]) : '?';
        table += '\0';
    }
    auto root = mediumCopy();
    std::ofstream(root / "_cdres/_style/Language/string.ENG", std::ios::binary | std::ios::trunc) << table;

    auto manager = ZULCDResourceManager::initWithRootPath(root, "EN");
    if (!manager)
        std::abort(); // the rest of the tree is complete, and a string table always reads
    std::string section;
    for (const auto& entry : manager->localizeManager()->stringINI()->entries()) {
        if (entry->type() == QBINIEntryTypeSection)
            section = entry->section().value_or("");
        else if (entry->type() == QBINIEntryTypeKeyValue)
            manager->localizedStringForKey(entry->key().value_or(""), section);
    }
    return 0;
}
