/*
 * Looks the colour space up by name; a null target returns kDriverMemFullErr.
 */
#include "AdobeRGBSpace.h"

#include <driver/utility/CCGColorSpace.h>

DriverStatus CreateAdobeRGBColorSpace(CCGColorSpace* space)
{
    if (!space)
        return kDriverMemFullErr;
    return space->CreateWithName("AdobeRGB1998");
}
