#include <calderin/CDRXV2CFBundle.h>

OSStatus CDRXV2CFBundle::getFunction(const char* name, void*& outFunction)
{
    return drxStatus([&] {
        DRX_REQUIRE(getBundle() && name, kDRXMemFullErr);
        outFunction = getBundle()->symbol(name);
    });
}

OSStatus CDRXV2CFBundle::getData(const char* name, void*& outData)
{
    // Functions and data are both symbols of the loaded code.
    return getFunction(name, outData);
}

OSStatus CDRXV2CFBundle::getBundleURL(platform::URL& outURL) const
{
    return drxStatus([&] {
        DRX_REQUIRE(getBundle(), kDRXMemFullErr);
        outURL = platform::URL::fileURL(getBundle()->path(), true);
    });
}
