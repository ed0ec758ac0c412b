// ICC profiles the tests build with lcms2: a wide-gamut RGB profile, a grey one and a CMYK one, saved
// with the description given.
#pragma once

#include <lcms2.h>

#include <algorithm>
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

namespace detail {

// CMYK of plain subtractive inks to Lab: cyan takes red away, magenta green, yellow blue, black all.
inline cmsInt32Number inksToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab)
{
    const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
    const double rgb[3] = {(1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k)};
    cmsCIELab lab;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(toLab), rgb, &lab, 1);
    cmsFloat2LabEncodedV2(out, &lab);
    return 1;
}

inline cmsInt32Number labToInks(const cmsUInt16Number in[], cmsUInt16Number out[], void* toRGB)
{
    cmsCIELab lab;
    cmsLabEncoded2FloatV2(&lab, in);
    double rgb[3];
    cmsDoTransform(static_cast<cmsHTRANSFORM>(toRGB), &lab, rgb, 1);
    for (int i = 0; i < 3; ++i)
        out[i] = cmsUInt16Number(65535 * (1 - std::min(1.0, std::max(0.0, rgb[i]))));
    out[3] = 0;
    return 1;
}

} // namespace detail

// A CMYK output profile of plain subtractive inks (through sRGB), both directions as 5-point tables.
inline cmsHPROFILE cmykProfile()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), lab = cmsCreateLab2Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
    cmsHTRANSFORM toRGB = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_PERCEPTUAL, 0);
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.1);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipeline* forward = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* inks = cmsStageAllocCLut16bit(nullptr, 5, 4, 3, nullptr);
    cmsStageSampleCLut16bit(inks, detail::inksToLab, toLab, 0);
    cmsPipelineInsertStage(forward, cmsAT_END, inks);
    cmsWriteTag(profile, cmsSigAToB0Tag, forward);
    cmsPipeline* backward = cmsPipelineAlloc(nullptr, 3, 4);
    cmsStage* colours = cmsStageAllocCLut16bit(nullptr, 5, 3, 4, nullptr);
    cmsStageSampleCLut16bit(colours, detail::labToInks, toRGB, 0);
    cmsPipelineInsertStage(backward, cmsAT_END, colours);
    cmsWriteTag(profile, cmsSigBToA0Tag, backward);
    cmsPipelineFree(forward);
    cmsPipelineFree(backward);
    cmsDeleteTransform(toLab);
    cmsDeleteTransform(toRGB);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return profile;
}

} // namespace icc_test
