/*
 * Opens the machine bundle through the inherited initializer, using the path number
 * kDRXPathMachineBundle.
 */
#include <calderin/CDRXV2MachineBundle.h>

#include <calderin/CDRXV2SystemPath.h>

OSStatus CDRXV2MachineBundle::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return onInitializeWithPathNumber(system, kDRXPathMachineBundle);
}
