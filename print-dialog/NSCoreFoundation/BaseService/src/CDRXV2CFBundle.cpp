#include <calderin/CDRXV2CFBundle.h>

OSStatus CDRXV2CFBundle::getFunction(const char* name, void*& outFunction)
{
    return drxStatus([&] {
        DRX_REQUIRE(getBundle() && name, kDRXMemFullErr);
        outFunction = getBundle()->symbol(name);
    });
}
