// The Adobe RGB (1998) colour space, which the graphics layer does not name.
#pragma once

#include <driver/utility/DriverStatus.h>

class CCGColorSpace;

// The named space when the graphics layer knows one, else a space of an ICC profile made from the
// published primaries, white point and gamma.
DriverStatus CreateAdobeRGBColorSpace(CCGColorSpace* space);
