// The installed host system.
#include <hostprobe/QBHostSystem.h>

#include <hostprobe/QBLinuxHostSystem.h>

#include <atomic>
#include <mutex>

namespace {

std::mutex installMutex;
std::shared_ptr<QBHostSystem> installed;
std::atomic<uint64_t> changes { 0 };

} // namespace

std::shared_ptr<QBHostSystem> QBHostSystem::current()
{
    std::lock_guard lock(installMutex);
    if (!installed)
        installed = std::make_shared<QBLinuxHostSystem>();
    return installed;
}

void QBHostSystem::install(std::shared_ptr<QBHostSystem> system)
{
    {
        std::lock_guard lock(installMutex);
        installed = std::move(system);
    }
    settingsChanged();
}

uint64_t QBHostSystem::generation()
{
    return changes.load();
}

void QBHostSystem::settingsChanged()
{
    ++changes;
}

QBScopedHostSystem::QBScopedHostSystem(std::shared_ptr<QBHostSystem> system)
    : m_previous(QBHostSystem::current())
{
    QBHostSystem::install(std::move(system));
}

QBScopedHostSystem::~QBScopedHostSystem()
{
    QBHostSystem::install(std::move(m_previous));
}
