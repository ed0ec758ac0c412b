#include <calderin/CDRXV2GarbageCollectorDisabler.h>

#include <platform/core/TestHook.h>

std::shared_ptr<CDRXV2GarbageCollector> CDRXV2GarbageCollectorDisabler::getNSGarbageCollector()
{
    return platform::TestHook<CDRXV2GarbageCollector>::current();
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
