// Walking the entries of a folder.
#pragma once

#include <filesystem>
#include <functional>

class QBFileManager {
public:
    // Called with the full path of an entry; setting `stop` ends the walk.
    using EntryBlock = std::function<void(const std::filesystem::path& entry, bool& stop)>;

    // Calls `block` for each entry directly inside `path` (no descent into sub-folders), in byte order of
    // the names, "." and ".." left out. Returns false, without calling the block, when `path` is not a
    // readable folder.
    static bool enumerateContentsOfDirectoryAtPath(const std::filesystem::path& path, const EntryBlock& block);
};
