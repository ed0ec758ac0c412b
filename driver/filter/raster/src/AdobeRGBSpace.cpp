#include "AdobeRGBSpace.h"

#include <driver/utility/CCFData.h>
#include <driver/utility/CCGColorSpace.h>
#include <driver/utility/CColorSyncProfile.h>

#include <lcms2.h>

#include <vector>

DriverStatus CreateAdobeRGBColorSpace(CCGColorSpace* space)
{
    if (!space)
        return kDriverMemFullErr;
    if (space->CreateWithName("AdobeRGB1998") == kDriverNoErr)
        return kDriverNoErr;
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.6400, 0.3300, 1.0}, {0.2100, 0.7100, 1.0}, {0.1500, 0.0600, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    if (!gamma)
        return kDriverMemFullErr;
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    if (!profile)
        return kDriverMemFullErr;
    cmsUInt32Number size = 0;
    std::vector<std::uint8_t> bytes;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    if (bytes.empty())
        return kDriverParamErr;
    CCFData data;
    CColorSyncProfile icc;
    DriverStatus status = data.CreateData(bytes.data(), std::int32_t(bytes.size()));
    if (status == kDriverNoErr)
        status = icc.OpenProfile(data);
    if (status == kDriverNoErr)
        status = space->CreateWithPlatformColorSpace(static_cast<void*>(icc));
    return status;
}
