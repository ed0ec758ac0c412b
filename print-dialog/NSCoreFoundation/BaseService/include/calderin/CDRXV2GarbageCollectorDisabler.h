// Pins long-lived objects against a host's automatic garbage collector.
//
// Hosts here count references, so by default there is no collector and every operation does nothing and
// succeeds. A host (or a test) that collects garbage installs its collector with setDefaultCollector().
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

#include <memory>

// The host's collector, as the guard uses it.
class CDRXV2GarbageCollector {
public:
    virtual ~CDRXV2GarbageCollector() = default;
    virtual bool isEnabled() const = 0;
    // Exempts the object from collection until enableCollectorForPointer().
    virtual void disableCollectorForPointer(const void* pointer) = 0;
    virtual void enableCollectorForPointer(const void* pointer) = 0;
    virtual void collectExhaustively() = 0;
};

class CDRXV2GarbageCollectorDisabler : public platform::Object {
public:
    // The process's collector; none (the default) in a reference-counted process.
    static void setDefaultCollector(std::shared_ptr<CDRXV2GarbageCollector> collector);

    // MemberAccessorMethod
    static std::shared_ptr<CDRXV2GarbageCollector> getNSGarbageCollector();
    bool isRunningOnGarbageCollection() const { return getNSGarbageCollector() != nullptr; }
    bool isCurrentGarbageCollectorStateEnable() const;

    // GarbageCollectorManageMethod: without a collector each does nothing and answers 0.
    OSStatus disableGarbageCollectorPointer(const void* object);
    OSStatus enableGarbageCollectorPointer(const void* object);
    // Only a collector that is switched on collects.
    OSStatus collectGarbageCollector();
};
