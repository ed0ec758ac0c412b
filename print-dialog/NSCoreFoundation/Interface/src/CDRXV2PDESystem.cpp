/*
 * Adds the 0x400 bit to the type the base class sets.
 */
#include <calderin/CDRXV2PDESystem.h>

OSStatus CDRXV2PDESystem::setupSystemType()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2System::setupSystemType());
        mSystemType |= 0x400;
    });
}
