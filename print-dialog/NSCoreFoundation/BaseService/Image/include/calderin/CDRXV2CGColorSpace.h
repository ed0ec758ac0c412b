// A colour space held by reference. Every creation releases the held space first and answers -50 when
// none is made. Main thread only.
#pragma once

#include <calderin/CDRXV2CGTypes.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

#include <cstddef>
#include <string_view>

class CDRXV2CGDataProvider;

class CDRXV2CGColorSpace : public platform::Object {
public:
    CDRXV2CGColorSpace() = default;
    ~CDRXV2CGColorSpace() override { releaseColorSpace(); }

    OSStatus createDeviceRGB();
    OSStatus createDeviceGray();
    OSStatus createDeviceCMYK();
    // Calibrated grey and RGB spaces are made as ICC profiles of their numbers (white point XYZ with Y 1,
    // black point, gamma, the primaries' XYZ as the matrix's columns); numbers the system would refuse give
    // -50 and no space. The black point does not change what is drawn.
    OSStatus createCalibratedGrayWithWhitePoint(const double whitePoint[3], const double blackPoint[3], double gamma);
    OSStatus createCalibratedRGBWithWhitePoint(
        const double whitePoint[3], const double blackPoint[3], const double gamma[3], const double matrix[9]);
    // L*, a* and b* relative to the white point (XYZ with Y 1), a* and b* over `range` (least and most of
    // each; none: -100 to 100); a white or black point the system refuses, or a range that runs backwards,
    // gives -50 and no space.
    OSStatus createLabWithWhitePoint(const double whitePoint[3], const double blackPoint[3], const double range[4]);
    // `count` colours (1 to 256) of the base space, each its components as bytes in `table`, which holds
    // count times the base's components; an indexed or missing base gives -50 and no space.
    OSStatus createIndexedWithColorSpace(CGColorSpaceRef base, std::size_t count, const unsigned char* table);
    // A space of the profile the provider holds; its component count must match the profile's.
    OSStatus createICCBasedWithColorComponents(
        std::size_t components, const double* range, CDRXV2CGDataProvider* profile, CGColorSpaceRef alternate);
    // Pattern spaces paint with their base's colours here, so the base space itself is held.
    OSStatus createPatternWithColorSpace(CGColorSpaceRef base);
    OSStatus createWithName(std::string_view name);

    std::size_t getNumberOfComponents() const { return mCGColorSpaceRef ? std::size_t(mCGColorSpaceRef->components()) : 0; }
    CGColorSpaceRef getCGColorSpace() const { return mCGColorSpaceRef; }
    bool isValid() const { return mCGColorSpaceRef != nullptr; }
    OSStatus retainColorSpace();
    OSStatus releaseColorSpace();
    std::size_t getRetainCount() const { return mCGColorSpaceRef ? mCGColorSpaceRef->retainCount() : 0; }

private:
    // Holds the space (taking a reference of its own); null: -50.
    OSStatus hold(const platform::Ref<platform::graphics::ColorSpace>& space);

    CGColorSpaceRef mCGColorSpaceRef = nullptr;
};
