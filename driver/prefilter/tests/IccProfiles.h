// ICC profiles the tests build with lcms2: a wide-gamut RGB profile and a grey one, saved with the
// description given.
#pragma once

#include <lcms2.h>

#include <string>

namespace icc_test {

inline std::string saved(cmsHPROFILE profile, const std::string& description)
{
    // Version 2 profiles carry their description as a textDescription tag.
    cmsSetProfileVersion(profile, 2.1);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description.c_str());
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// A wide-gamut RGB profile (primaries well outside sRGB, gamma 1.8).
inline cmsHPROFILE wideProfile()
{
    const cmsCIExyY white = {0.3457, 0.3585, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return profile;
}

inline cmsHPROFILE greyProfile()
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.0);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    return profile;
}

} // namespace icc_test
