// Size and free space of the start-up volume.
#include <hostprobe/QBFileSystemManager.h>

#include <hostprobe/QBHostSystem.h>

#include <platform/core/SystemRoot.h>

std::shared_ptr<QBFileSystemManager> QBFileSystemManager::sharedManager()
{
    static const auto manager = std::make_shared<QBFileSystemManager>();
    return manager;
}

std::optional<platform::Value> QBFileSystemManager::fileSystemAttributes() const
{
    auto stats = QBHostSystem::current()->fileSystemStatistics(platform::SystemRoot::resolve("/"));
    if (!stats)
        return std::nullopt;
    return platform::Value::dictionary({
        {sizeKey, stats->totalBytes},
        {freeSizeKey, stats->freeBytes},
        {nodesKey, stats->totalNodes},
        {freeNodesKey, stats->freeNodes},
        {numberKey, stats->fileSystemNumber},
    });
}

uint64_t QBFileSystemManager::attribute(const char* key) const
{
    auto attributes = fileSystemAttributes();
    return attributes ? attributes->get(key).toUnsigned(0) : 0;
}

uint64_t QBFileSystemManager::freeFileSystemSizeInBytes() const
{
    return attribute(freeSizeKey);
}

uint64_t QBFileSystemManager::fileSystemSizeInBytes() const
{
    return attribute(sizeKey);
}
