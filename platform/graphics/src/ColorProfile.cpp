/*
 * Wraps an lcms2 profile handle, whether read from a file or memory, built in, or handed over by
 * other code. Each way of making one ends in an object that owns its handle and closes it when
 * destroyed. The readers then query that handle and return copies, so their results may outlive
 * the profile.
 */
#include <platform/graphics/ColorProfile.h>

#include <platform/core/File.h>

#include <lcms2.h>

namespace platform::graphics {

namespace {

Error profileError(std::string message) { return Error(std::string(ColorProfile::errorDomain), 1, std::move(message)); }

} // namespace

// A read failure is passed on as it came, while bytes that do not parse give an error naming the
// path.
Expected<Ref<ColorProfile>> ColorProfile::openFile(const std::filesystem::path& path)
{
    auto bytes = File::read(path, maxProfileSize);
    if (!bytes)
        return bytes.error();
    auto profile = openData({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (!profile)
        return profileError(path.string() + " is not an ICC profile");
    return profile;
}

Expected<Ref<ColorProfile>> ColorProfile::openData(std::span<const std::uint8_t> bytes)
{
    // An ICC header alone is 128 bytes; lcms2 copies the block, so the caller's bytes may go.
    if (bytes.size() < 128 || bytes.size() > maxProfileSize)
        return profileError("not an ICC profile");
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    if (!profile)
        return profileError("not an ICC profile");
    return Ref<ColorProfile>::adopt(new ColorProfile(profile));
}

// Takes over the handle, which the caller must not close afterwards. Null gives null, so the
// result of an lcms2 call can be passed in unchecked.
Ref<ColorProfile> ColorProfile::adoptHandle(void* profile)
{
    return profile ? Ref<ColorProfile>::adopt(new ColorProfile(profile)) : nullptr;
}

Ref<ColorProfile> ColorProfile::sRGB()
{
    return Ref<ColorProfile>::adopt(new ColorProfile(cmsCreate_sRGBProfile()));
}

Ref<ColorProfile> ColorProfile::adobeRGB1998()
{
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.6400, 0.3300, 1.0}, {0.2100, 0.7100, 1.0}, {0.1500, 0.0600, 1.0}};
    // The exponent is exactly 2.19921875. One curve serves all three channels; lcms2 copies it
    // into the profile, so it is freed once, whether or not the profile was made.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    if (!gamma)
        return nullptr;
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    if (!profile)
        return nullptr;
    // The name is optional: without memory for the text the profile is still returned. Writing the
    // tag copies the text, which is why it can be freed here.
    if (cmsMLU* text = cmsMLUalloc(nullptr, 1)) {
        cmsMLUsetASCII(text, "en", "US", "Adobe RGB (1998)");
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
        cmsMLUfree(text);
    }
    return Ref<ColorProfile>::adopt(new ColorProfile(profile));
}

ColorProfile::~ColorProfile() { cmsCloseProfile(m_profile); }

// Gives the tag's bytes as stored, not decoded. The first read, without a buffer, only asks for
// the size; a tag that is absent, empty, oversized or not read in full gives nothing.
std::optional<std::vector<std::uint8_t>> ColorProfile::tag(std::uint32_t signature) const
{
    auto sig = static_cast<cmsTagSignature>(signature);
    if (!cmsIsTag(m_profile, sig))
        return std::nullopt;
    cmsUInt32Number size = cmsReadRawTag(m_profile, sig, nullptr, 0);
    if (size == 0 || size > maxProfileSize)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    if (cmsReadRawTag(m_profile, sig, bytes.data(), size) != size)
        return std::nullopt;
    return bytes;
}

std::uint32_t ColorProfile::colorSpaceSignature() const { return cmsGetColorSpace(m_profile); }

std::string ColorProfile::description() const
{
    // A longer description is cut to fit, leaving room for the terminating zero.
    char text[512] = {};
    cmsUInt32Number n = cmsGetProfileInfoASCII(m_profile, cmsInfoDescription, "en", "US", text, sizeof text);
    return n ? std::string(text) : std::string();
}

std::vector<std::uint8_t> ColorProfile::data() const
{
    // The first call, without a buffer, only reports the size needed; the second writes the
    // profile. A failure of either gives an empty vector.
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(m_profile, nullptr, &size) || size == 0)
        return {};
    std::vector<std::uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(m_profile, bytes.data(), &size))
        return {};
    bytes.resize(size);
    return bytes;
}

} // namespace platform::graphics
