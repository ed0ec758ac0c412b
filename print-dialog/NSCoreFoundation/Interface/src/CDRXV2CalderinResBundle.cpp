#include <calderin/CDRXV2CalderinResBundle.h>

#include <calderin/CDRXV2SystemPath.h>

OSStatus CDRXV2CalderinResBundle::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return onInitializeWithPathNumber(system, kDRXPathCalderinResBundle);
}
