// Size and free space of the start-up volume (the file system holding the system root).
#pragma once

#include <platform/core/Value.h>

#include <cstdint>
#include <memory>
#include <optional>

class QBFileSystemManager {
public:
    // Keys of fileSystemAttributes(); all values are unsigned integers.
    static constexpr const char* sizeKey = "FileSystemSize";
    static constexpr const char* freeSizeKey = "FileSystemFreeSize";
    static constexpr const char* nodesKey = "FileSystemNodes";
    static constexpr const char* freeNodesKey = "FileSystemFreeNodes";
    static constexpr const char* numberKey = "FileSystemNumber";

    static std::shared_ptr<QBFileSystemManager> sharedManager();

    // The attributes of the file system holding "/" under the system root; nothing on error.
    std::optional<platform::Value> fileSystemAttributes() const;
    // Free (available to the user) and total bytes; 0 when the attributes cannot be read.
    uint64_t freeFileSystemSizeInBytes() const;
    uint64_t fileSystemSizeInBytes() const;

    // Bytes divided, remainder dropped, by 10^6, 10^9, 2^20 or 2^30.
    uint64_t systemFreeSizeInMB() const { return freeFileSystemSizeInBytes() / 1'000'000; }
    uint64_t systemFreeSizeInGB() const { return freeFileSystemSizeInBytes() / 1'000'000'000; }
    uint64_t systemFreeSizeInMiB() const { return freeFileSystemSizeInBytes() / 1'048'576; }
    uint64_t systemFreeSizeInGiB() const { return freeFileSystemSizeInBytes() / 1'073'741'824; }
    uint64_t systemSizeInMB() const { return fileSystemSizeInBytes() / 1'000'000; }
    uint64_t systemSizeInGB() const { return fileSystemSizeInBytes() / 1'000'000'000; }
    uint64_t systemSizeInMiB() const { return fileSystemSizeInBytes() / 1'048'576; }
    uint64_t systemSizeInGiB() const { return fileSystemSizeInBytes() / 1'073'741'824; }
    uint64_t systemFreeSize() const { return systemFreeSizeInMiB(); }
    uint64_t systemSize() const { return systemSizeInMiB(); }

private:
    uint64_t attribute(const char* key) const;
};
