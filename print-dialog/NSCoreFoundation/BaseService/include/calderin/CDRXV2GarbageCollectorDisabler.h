// Pins long-lived objects against a host's automatic garbage collector.
//
// Hosts here count references, so there is no collector and every operation does nothing and succeeds.
// The guards are made inside the plug-in, so a test that plays a collecting host puts its collector in
// platform::TestHook.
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
    // MemberAccessorMethod: none in a reference-counted process.
    static std::shared_ptr<CDRXV2GarbageCollector> getNSGarbageCollector();
    bool isRunningOnGarbageCollection() const { return getNSGarbageCollector() != nullptr; }
    bool isCurrentGarbageCollectorStateEnable() const;

    // GarbageCollectorManageMethod: without a collector each does nothing and answers 0.
    OSStatus disableGarbageCollectorPointer(const void* object);
    OSStatus enableGarbageCollectorPointer(const void* object);
    // Only a collector that is switched on collects.
    OSStatus collectGarbageCollector();
};
