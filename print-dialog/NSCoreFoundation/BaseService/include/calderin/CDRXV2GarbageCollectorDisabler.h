// Pins long-lived objects against a host's automatic garbage collector. Hosts here count references and
// collect nothing, so there is never a collector: every operation does nothing and succeeds.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

class CDRXV2GarbageCollectorDisabler : public platform::Object {
public:
    // MemberAccessorMethod
    bool isRunningOnGarbageCollection() const { return false; }
    bool isCurrentGarbageCollectorStateEnable() const { return false; }

    // GarbageCollectorManageMethod
    OSStatus disableGarbageCollectorPointer(const platform::Object*) { return kDRXNoErr; }
    OSStatus enableGarbageCollectorPointer(const platform::Object*) { return kDRXNoErr; }
    OSStatus collectGarbageCollector() { return kDRXNoErr; }
};
