#include <tessel/QBFileManager.h>

#include <algorithm>
#include <vector>

bool QBFileManager::enumerateContentsOfDirectoryAtPath(const std::filesystem::path& path, const EntryBlock& block)
{
    std::error_code error;
    std::filesystem::directory_iterator it(path, error);
    if (error)
        return false;
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : it)
        entries.push_back(entry.path());
    // Directory order differs between file systems; sorting makes every run see the same order.
    std::sort(entries.begin(), entries.end(),
        [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    bool stop = false;
    for (const auto& entry : entries) {
        if (block)
            block(entry, stop);
        if (stop)
            break;
    }
    return true;
}
