// The owning holder of one colour transform between ICC profiles, over the platform's colour matching.
// Pass one uses it to bring images with a profile of their own into the working space the photo
// framework expects.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <platform/graphics/ColorTransform.h>

#include <cstddef>
#include <optional>
#include <vector>

class CColorSyncProfile;

enum ColorSyncDataDepth { kColorSync8BitInteger = 1 };
// The default layout: 8-bit samples in the order of the profile's colour space, three per pixel for
// RGB; a grey image comes as three equal samples, of which the first is read.
constexpr unsigned kColorSyncDefaultLayout = 0;

// The framework's constants as this platform names them: the two working spaces are the platform's
// named spaces, the rest stand for themselves.
inline constexpr const char* kColorSyncSRGBProfile = "sRGB";
inline constexpr const char* kColorSyncAdobeRGB1998Profile = "AdobeRGB1998";
inline constexpr const char* kColorSyncProfile = "profile";
inline constexpr const char* kColorSyncRenderingIntent = "renderingIntent";
inline constexpr const char* kColorSyncRenderingIntentPerceptual = "perceptual";
inline constexpr const char* kColorSyncTransformTag = "transformTag";
inline constexpr const char* kColorSyncTransformDeviceToPCS = "deviceToPCS";
inline constexpr const char* kColorSyncTransformPCSToDevice = "PCSToDevice";

// One step of a transform's profile sequence: the profile, its rendering intent and which side of the
// connection space it stands on (the constant names the framework lookup gives).
struct ColorSyncTransformStep {
    const CColorSyncProfile* profile = nullptr;
    const char* renderingIntent = nullptr;
    const char* transformTag = nullptr;
};

class CColorSyncTransform {
public:
    CColorSyncTransform() = default;
    virtual ~CColorSyncTransform() { Release(); }
    CColorSyncTransform(const CColorSyncTransform&) = delete;
    CColorSyncTransform& operator=(const CColorSyncTransform&) = delete;

    // A device-to-connection-space step followed by a connection-space-to-device step; -50 for any other
    // sequence, a profile the platform cannot match, or when no transform results (nothing then held).
    DriverStatus CreateTransform(const std::vector<ColorSyncTransformStep>& sequence, const void* options);
    // Converts width x height pixels; false without a transform or for a depth, layout or row length
    // other than 8-bit three-sample rows.
    bool Convert(const unsigned char* source, unsigned width, unsigned height, unsigned sourceRowBytes,
        ColorSyncDataDepth sourceDepth, unsigned sourceLayout, unsigned char* destination, unsigned destinationRowBytes,
        ColorSyncDataDepth destinationDepth, unsigned destinationLayout, const void* options) const;
    std::size_t GetRetainCount() const { return m_transform ? 1 : 0; }
    DriverStatus Release();

private:
    std::optional<platform::graphics::ColorTransform> m_transform;
};
