#include <calderin/CDRXV2GarbageCollectorDisabler.h>

#include <mutex>

namespace {

std::mutex collectorMutex;
std::shared_ptr<CDRXV2GarbageCollector> defaultCollector;

} // namespace

void CDRXV2GarbageCollectorDisabler::setDefaultCollector(std::shared_ptr<CDRXV2GarbageCollector> collector)
{
    std::lock_guard lock(collectorMutex);
    defaultCollector = std::move(collector);
}

std::shared_ptr<CDRXV2GarbageCollector> CDRXV2GarbageCollectorDisabler::getNSGarbageCollector()
{
    std::lock_guard lock(collectorMutex);
    return defaultCollector;
}

bool CDRXV2GarbageCollectorDisabler::isCurrentGarbageCollectorStateEnable() const
{
    auto collector = getNSGarbageCollector();
    return collector && collector->isEnabled();
}

OSStatus CDRXV2GarbageCollectorDisabler::disableGarbageCollectorPointer(const void* object)
{
    return drxStatus([&] {
        if (auto collector = getNSGarbageCollector())
            collector->disableCollectorForPointer(object);
    });
}

OSStatus CDRXV2GarbageCollectorDisabler::enableGarbageCollectorPointer(const void* object)
{
    return drxStatus([&] {
        if (auto collector = getNSGarbageCollector())
            collector->enableCollectorForPointer(object);
    });
}

OSStatus CDRXV2GarbageCollectorDisabler::collectGarbageCollector()
{
    return drxStatus([&] {
        auto collector = getNSGarbageCollector();
        if (collector && collector->isEnabled())
            collector->collectExhaustively();
    });
}
