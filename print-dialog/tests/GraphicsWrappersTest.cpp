// The graphics wrappers over the platform's graphics layer: bitmap layouts, sizes and their limits, the
// lifetime of pixel memory behind images, PNG data from outside, and the ARGB picture wrapper.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2CGBitmapImage.h>
#include <calderin/CDRXV2CGColorSpace.h>
#include <calderin/CDRXV2CGDataProvider.h>
#include <calderin/CDRXV2Image.h>

#include <platform/core/File.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Image.h>

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace calderin_test;

namespace {

// Built on the source directory, so the tests find their data whatever the working directory is.
std::string fixture(const std::string& name) { return std::string(SUITE_SOURCE_DIR) + "/print-dialog/tests/data/" + name; }

TEST(GraphicsWrappers, BitmapRowsAreRoundedToSixteenBytesExceptGrey)
{
    enum Kind { ARGB, Gray, Mask };
    struct Case {
        Kind kind;
        std::uint32_t width;
        std::uint32_t rowBytes;
    };
    // ARGB takes 4 bytes a pixel: 10 pixels are 40 bytes, rounded up to 48, while 12 pixels are
    // exactly 48 and gain nothing. A mask takes one byte a pixel, so 17 becomes 32 and 16 stays.
    // Grey keeps its 17 bytes.
    for (auto c : { Case { ARGB, 10, 48 }, Case { ARGB, 12, 48 }, Case { ARGB, 4, 16 }, Case { Mask, 17, 32 },
             Case { Mask, 16, 16 }, Case { Gray, 17, 17 } }) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.width);
        auto bitmap = platform::makeRef<CDRXV2CGBitmapContext>();
        // Only the creation for the case's kind is called. The mask takes no alpha argument, since
        // it always reports alpha only.
        ASSERT_EQ(c.kind == ARGB ? bitmap->createARGBWithWidth(c.width, 3, kCGImageAlphaPremultipliedFirst)
                : c.kind == Gray ? bitmap->createGrayWithWidth(c.width, 3, kCGImageAlphaNone)
                                 : bitmap->createMaskWithWidth(c.width, 3),
            0);
        EXPECT_EQ(bitmap->getBytesPerRow(), c.rowBytes);
        EXPECT_EQ(bitmap->getSize(), std::uint64_t(c.rowBytes) * 3);
        EXPECT_EQ(bitmap->getAlphaInfo(),
            c.kind == Mask ? kCGImageAlphaOnly : c.kind == Gray ? kCGImageAlphaNone : kCGImageAlphaPremultipliedFirst);
        const std::uint8_t* data = bitmap->getData();
        // The size counts whole rows, so the padding at the end of each row is checked for zero as
        // well.
        EXPECT_TRUE(std::all_of(data, data + bitmap->getSize(), [](std::uint8_t b) { return b == 0; }))
            << "a new bitmap is all zero";
    }
}

TEST(GraphicsWrappers, SizesBeyondTheGraphicsLayersLimitsAreRefusedBeforeAllocating)
{
    // 40000 x 40000 x 4 bytes wraps in 32 bits to a short buffer; nothing this large is allocated.
    struct Case {
        std::uint32_t width, height;
    };
    // Each row reaches a limit in its own way. 65536 x 65536 x 4 is 2^34, which wraps to 0 in 32
    // bits. 70000 x 2 needs only 560000 bytes, so a single side has a limit too, whatever the
    // total. A width of 0 is refused like one that is too large.
    for (auto c : { Case { 40000, 40000 }, Case { 70000, 2 }, Case { 2, 70000 }, Case { 65536, 65536 }, Case { 0, 5 } }) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        auto bitmap = platform::makeRef<CDRXV2CGBitmapImage>();
        EXPECT_EQ(bitmap->createARGBImageWithWidth(c.width, c.height, kCGImageAlphaNoneSkipFirst, false, nullptr, true, 0), -50);
        EXPECT_FALSE(bitmap->isValid());
        // A refusal leaves no buffer behind, so a caller who ignores the status finds null and not
        // a short block of memory.
        EXPECT_EQ(bitmap->getData(), nullptr);
    }
    CDRXV2Image picture;
    // Neither 1e12 nor -5 fits an unsigned 32-bit side, and C++ leaves the conversion of such a
    // floating-point value undefined. The size therefore has to be refused before it is converted.
    CGSize huge { 1e12f, 1e12f };
    EXPECT_EQ(picture.createImageWithCGSize(&huge, kCGImageAlphaNoneSkipFirst), -50);
    CGSize negative { -5, 10 };
    EXPECT_EQ(picture.createImageWithCGSize(&negative, kCGImageAlphaNoneSkipFirst), -50);
}

TEST(GraphicsWrappers, AnImageKeepsItsPixelsWhenTheBitmapIsMadeAgain)
{
    auto bitmap = platform::makeRef<CDRXV2CGBitmapImage>();
    ASSERT_EQ(bitmap->createARGBImageWithWidth(4, 4, kCGImageAlphaNoneSkipFirst, false, nullptr, true, 0), 0);
    ASSERT_EQ(bitmap->fillRect(CGRect { 0, 0, 4, 4 }, 1, 0, 0, 1), 0);
    // The image is made by this update and not by the creation or the fill, so it must come before
    // the image is asked for.
    ASSERT_EQ(bitmap->updateCGImage(), 0);
    // Takes a reference of the test's own. The bitmap drops its image when it is made again, and
    // the image has to outlive that.
    auto image = platform::Ref<platform::graphics::Image>::retained(bitmap->getCGImageRef());
    ASSERT_TRUE(image);
    // Kept only to compare addresses. The old pixels are still held by the image, so the new
    // buffer cannot be placed at the same address by chance.
    const std::uint8_t* oldBuffer = bitmap->getData();

    ASSERT_EQ(bitmap->createARGBImageWithWidth(9, 2, kCGImageAlphaNoneSkipFirst, false, nullptr, true, 0), 0);
    EXPECT_EQ(bitmap->getWidth(), 9u);
    EXPECT_NE(bitmap->getData(), oldBuffer);
    EXPECT_EQ(bitmap->getCGImageRef(), nullptr) << "a new, empty image wrapper";
    // Gives up the new buffer as well, so the pixels read next can come only from what the image
    // itself holds.
    bitmap->releaseBuffer();
    // The image made before still reads its own (old) pixels: red, x R G B in memory.
    auto rgba = image->toPremultipliedRGBA();
    // 4 bytes a pixel for 4 x 4 pixels, 64 in all, in the order red, green, blue, alpha and
    // without row padding.
    ASSERT_EQ(rgba.size(), 4u * 4 * 4);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(rgba[2], 0);
}

TEST(GraphicsWrappers, ASnapshotKeepsItsPixelsWhereAnImageOverTheBitmapFollowsThem)
{
    auto bitmap = platform::makeRef<CDRXV2CGBitmapImage>();
    ASSERT_EQ(bitmap->createARGBImageWithWidth(2, 2, kCGImageAlphaNoneSkipFirst, false, nullptr, true, 0), 0);
    ASSERT_EQ(bitmap->fillRect(bitmap->getBounds(), 0, 0, 1, 1), 0);
    CDRXV2CGImage snapshot;
    // Made from the context, this image has pixels of its own. The one below is made from the
    // bitmap and reads the bitmap's memory.
    ASSERT_EQ(snapshot.createWithBitmapContext(bitmap->getCGContext()), 0);
    CDRXV2CGImage over;
    ASSERT_EQ(over.createWithBitmapContext(bitmap.get(), false, nullptr, true, 0), 0);
    // Painted after both images exist; only a later change can tell a copy from a shared buffer.
    ASSERT_EQ(bitmap->fillRect(bitmap->getBounds(), 0, 1, 0, 1), 0);
    // The decoded bytes run red, green, blue, alpha, so index 2 is the blue of the first pixel and
    // index 1 its green.
    EXPECT_EQ(snapshot.getCGImage()->toPremultipliedRGBA()[2], 255) << "still blue";
    EXPECT_EQ(over.getCGImage()->toPremultipliedRGBA()[1], 255) << "now green";
    CGSize size {};
    EXPECT_EQ(over.getSize(&size), 0);
    EXPECT_EQ(size.width, 2);
    platform::Ref<CDRXV2CGColorSpace> space;
    EXPECT_EQ(over.getColorSpace(space), 0);
    EXPECT_EQ(space->getNumberOfComponents(), 3u);
    {
        ScopedOSVersion old("10.3");
        // The snapshot was valid until now. On the older system the creation is refused, and it
        // also lets go of the image held before.
        EXPECT_EQ(snapshot.createWithBitmapContext(bitmap->getCGContext()), -50);
        EXPECT_FALSE(snapshot.isValid());
    }

    CDRXV2CGContext context;
    ASSERT_EQ(context.onInitializeWithContext(bitmap->getCGContext(), true), 0);
    // This count already includes the reference that the second wrapper took. From here it goes to
    // shared + 1 on the retain, back to shared on the release by hand, and to shared - 1 when the
    // wrapper gives up its own.
    const auto shared = context.getRetainCount();
    EXPECT_EQ(context.retainContext(), 0);
    EXPECT_EQ(context.getRetainCount(), shared + 1);
    // Balances the retainContext() above. Without it the context would keep one reference too many
    // and the last count would be off by one.
    context.getCGContext()->release();
    EXPECT_EQ(context.releaseContext(), 0);
    EXPECT_FALSE(context.isValid());
    EXPECT_EQ(bitmap->getRetainCount(), shared - 1) << "the bitmap keeps its own reference";
}

TEST(GraphicsWrappers, AMaskBitmapGivesAMaskImage)
{
    auto mask = platform::makeRef<CDRXV2CGBitmapImage>();
    // Runs from 1 to 0, the reverse of the usual direction, so the check at the end can tell that
    // the array was passed on and not replaced by a default.
    const double decode[2] = { 1, 0 };
    ASSERT_EQ(mask->createMaskImageWithWidth(17, 2, decode, false), 0);
    EXPECT_EQ(mask->getAlphaInfo(), kCGImageAlphaOnly);
    EXPECT_EQ(mask->getBytesPerRow(), 32u);
    EXPECT_EQ(mask->getCGImageRef(), nullptr) << "made on the first update";
    ASSERT_EQ(mask->updateCGImage(), 0);
    ASSERT_NE(mask->getCGImageRef(), nullptr);
    EXPECT_TRUE(mask->getCGImageRef()->isMask());
    EXPECT_EQ(mask->getCGImageRef()->width(), 17u);
    // The image has to use the rounded row length of 32. With the bare 17 bytes the second row
    // would be read from the first row's padding.
    EXPECT_EQ(mask->getCGImageRef()->bytesPerRow(), 32u);
    EXPECT_EQ(mask->getCGImageRef()->decode(), (std::vector<float> { 1, 0 }));
}

TEST(GraphicsWrappers, DataProvidersOfDataURLsAndFiles)
{
    // One wrapper is used for each creation in turn, so each success replaces the provider before
    // it and each failure has to leave none.
    CDRXV2CGDataProvider provider;
    const std::string png = *platform::File::read(fixture("palette.png"), 4096);
    EXPECT_EQ(provider.createWithCFData(platform::Value::data(std::span<const std::uint8_t>(
                  reinterpret_cast<const std::uint8_t*>(png.data()), png.size()))),
        0);
    EXPECT_EQ(provider.getDataProvider()->bytes().size(), png.size());
    // A value that holds text is not taken as bytes; only a data value will do.
    EXPECT_EQ(provider.createWithCFData(platform::Value("text")), -50);
    EXPECT_EQ(provider.createWithURL("file://" + fixture("palette.png")), 0);
    EXPECT_EQ(provider.createWithURL("http://127.0.0.1/palette.png"), -50);
    // The file URL just before had succeeded, so this shows that the refused URL also dropped the
    // provider already held.
    EXPECT_FALSE(provider.isValid());
    EXPECT_EQ(provider.createWithFilePath(fixture("no_such.png")), -50);
    // A null pointer with a length of 4 must be refused before anything is read from it.
    EXPECT_EQ(provider.createWithData(nullptr, 4), -50);
}

TEST(GraphicsWrappers, SkipFirstBitmapsHoldRedGreenBlueAfterThePaddingByte)
{
    CDRXV2Image picture;
    CGSize size { 2, 1 };
    ASSERT_EQ(picture.createImageWithCGSize(&size, kCGImageAlphaNoneSkipFirst), 0);
    // Covers the first of the two pixels only. Its bytes are p[0] to p[3], with the padding in
    // p[0], and the second pixel begins at p[4].
    ASSERT_EQ(picture.getCGBitmapContext()->fillRect(CGRect { 0, 0, 1, 1 }, 1, 0.5, 0, 1), 0);
    const std::uint8_t* p = picture.getPixelData();
    EXPECT_EQ(p[1], 255);
    // 0.5 x 255 is 127.5, which may be rounded either way, so one step of difference is allowed.
    EXPECT_NEAR(p[2], 128, 1);
    EXPECT_EQ(p[3], 0);
    // The second pixel lies outside the rectangle and must still hold the zeros of a new bitmap.
    EXPECT_EQ(p[5] | p[6] | p[7], 0);
}

TEST(GraphicsWrappers, UnofferedCreationsAnswerFailureAndHoldNothing)
{
    auto context = platform::makeRef<CDRXV2CGBitmapContext>();
    // Something valid is created first, here and for the provider below, so the later check shows
    // that a refused creation lets go of it.
    ASSERT_EQ(context->createARGBWithWidth(2, 2, kCGImageAlphaPremultipliedFirst), 0);
    EXPECT_EQ(context->createCGContext(nullptr), -50);
    EXPECT_FALSE(context->isValid());
    EXPECT_EQ(context->syncOrigin(nullptr), -50);

    auto provider = platform::makeRef<CDRXV2CGDataProvider>();
    ASSERT_EQ(provider->createWithFilePath(fixture("palette.png")), 0);
    CDRXV2CGImage image;
    // The provider holds a readable PNG, so the refusal is due to the data kind 2 and not to the
    // data.
    EXPECT_EQ(image.createWithDataProvider(2, provider.get(), nullptr, true, 0), -50);
    EXPECT_FALSE(image.isValid());

    {
        // The same file is refused on 10.9 and accepted on 10.8. This version ends with the inner
        // block, before the older one is set, so the two never overlap.
        ScopedOSVersion modern("10.9");
        EXPECT_EQ(provider->createWithFSRef(fixture("palette.png")), -50);
        EXPECT_FALSE(provider->isValid());
    }
    ScopedOSVersion older("10.8");
    EXPECT_EQ(provider->createWithFSRef(fixture("palette.png")), 0);
    EXPECT_TRUE(provider->isValid());
}

TEST(GraphicsWrappers, HostilePNGDataGivesNoImage)
{
    struct Case {
        const char* file;
        OSStatus expected;
    };
    // The damaged files fail for different reasons: the checksum, the signature, the sizes in the
    // header, too little data, a missing palette. The last two files are sound and show that
    // sixteen-bit and palette images are not refused as such.
    for (auto c : { Case { "bad_checksum.png", -50 }, Case { "not_png.png", -50 }, Case { "zero_size.png", -50 },
             Case { "huge_header.png", -50 },
             Case { "header_larger_than_its_data.png", -50 }, Case { "sixteen_bit_truncated.png", -50 },
             Case { "palette_without_plte.png", -50 }, Case { "sixteen_bit.png", 0 }, Case { "palette.png", 0 } }) {
        SCOPED_TRACE(c.file);
        auto provider = platform::makeRef<CDRXV2CGDataProvider>();
        // Opening succeeds for each file, because the provider only hands on bytes. The content is
        // judged when the image is made from them.
        ASSERT_EQ(provider->createWithFilePath(fixture(c.file)), 0);
        CDRXV2CGImage image;
        EXPECT_EQ(image.createWithDataProvider(CDRXV2CGImage::kPNGData, provider.get(), nullptr, true, 0), c.expected);
        EXPECT_EQ(image.isValid(), c.expected == 0);
        if (c.expected == 0) {
            EXPECT_EQ(image.getWidth(), 4u);
        }
    }
}

TEST(GraphicsWrappers, ThePictureWrapperHandsOutItsParts)
{
    CDRXV2Image picture;
    // The fields run top, left, bottom, right: the width is 220 - 20 = 200 and the height 110 - 10
    // = 100. The row of 200 x 4 = 800 bytes is already a multiple of 16 and gets no padding.
    DRXShortRect rect { 10, 20, 110, 220 };
    ASSERT_EQ(picture.createImageWithRect(&rect, kCGImageAlphaNoneSkipFirst), 0);
    EXPECT_EQ(picture.getWidth(), 200.0);
    EXPECT_EQ(picture.getHeight(), 100.0);
    EXPECT_EQ(picture.getBitsPerPixel(), 32u);
    EXPECT_EQ(picture.getBytesPerRow(), 800u);
    void* out = nullptr;
    // An unknown kind of part is a failure, unlike a known part that is not there, which gives
    // success and null further down.
    EXPECT_EQ(picture.getImage(1, &out), -50);
    EXPECT_EQ(picture.getImage(CDRXV2Image::kBitmapImage, &out), 0);
    EXPECT_EQ(out, picture.getCGBitmapContext());
    EXPECT_EQ(picture.getImage(CDRXV2Image::kCGContextRef, &out), 0);
    EXPECT_EQ(out, picture.getCGContextRef());
    EXPECT_EQ(picture.getImage(CDRXV2Image::kCGImage, &out), 0);
    EXPECT_EQ(out, nullptr) << "the plain ARGB bitmap has no image wrapper";
    EXPECT_EQ(picture.getImage(CDRXV2Image::kCGImageRef, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(GraphicsWrappers, ColourSpacesAndRetainCounts)
{
    CDRXV2CGColorSpace space;
    ASSERT_EQ(space.createWithName("GenericGray"), 0);
    EXPECT_EQ(space.getNumberOfComponents(), 1u);
    // The grey space made above is dropped by the failed creation, so the wrapper is empty
    // afterwards and does not go on with an old space.
    EXPECT_EQ(space.createWithName("NoSuchSpace"), -50);
    EXPECT_FALSE(space.isValid());
    ASSERT_EQ(space.createDeviceCMYK(), 0);
    EXPECT_EQ(space.getNumberOfComponents(), 4u);
    // The count is compared with its own earlier value and not with a fixed number, since others
    // may hold the device space too.
    const auto held = space.getRetainCount();
    EXPECT_EQ(space.retainColorSpace(), 0);
    EXPECT_EQ(space.getRetainCount(), held + 1);
    // Gives back the extra reference from retainColorSpace(); the wrapper's own one stays.
    space.getCGColorSpace()->release();

    CDRXV2CGContext context;
    EXPECT_EQ(context.onInitializeWithContext(nullptr, true), -50);
}

// The XYZ of one colour of a profiled space, relative to the space's own white: what its profile gives in
// the profile connection space (D50), adapted back to that white.
std::array<double, 3> xyzOf(const CDRXV2CGColorSpace& space, std::vector<double> components, const double white[3])
{
    std::array<double, 3> answer {};
    const auto& profile = space.getCGColorSpace()->profile();
    // A function that returns a value cannot use the fatal assertions, so it records the failure
    // and returns zeros, which then fail the comparison as well.
    EXPECT_NE(profile, nullptr);
    if (!profile)
        return answer;
    cmsHPROFILE xyz = cmsCreateXYZProfile();
    // One component is read as grey and any other number as RGB. The relative intent maps the
    // space's white to the D50 white of the connection space, so the result still has to be
    // adapted.
    cmsHTRANSFORM transform = cmsCreateTransform(profile->handle(),
        components.size() == 1 ? TYPE_GRAY_DBL : TYPE_RGB_DBL, xyz, TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    EXPECT_NE(transform, nullptr);
    if (transform) {
        double pcs[3] = {};
        cmsDoTransform(transform, components.data(), pcs, 1);
        cmsDeleteTransform(transform);
        const cmsCIEXYZ d50 { pcs[0], pcs[1], pcs[2] }, own { white[0], white[1], white[2] };
        cmsCIEXYZ adapted;
        // Moves the colour from D50 to the space's own white. Without this step, white would come
        // out near 0.964, 1, 0.825 and not as the 0.9505, 1, 1.089 the space was made with.
        cmsAdaptToIlluminant(&adapted, cmsD50_XYZ(), &own, &d50);
        answer = { adapted.X, adapted.Y, adapted.Z };
    }
    // Reached whether or not the transform could be made, so the profile is closed in both cases.
    cmsCloseProfile(xyz);
    return answer;
}

void expectXYZ(const std::array<double, 3>& actual, const std::array<double, 3>& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.002) << "component " << i;
}

// The RGB a one-pixel image of 8-bit samples in the space decodes to.
std::array<int, 3> decoded(
    const CDRXV2CGColorSpace& space, std::vector<std::uint8_t> samples, std::uint32_t bitsPerPixel)
{
    // With a single pixel the row is just one pixel long: 24 bits give 3 bytes for Lab, 8 bits
    // give 1 byte for an index.
    auto image = platform::graphics::Image::create({ 1, 1, 8, bitsPerPixel, bitsPerPixel / 8, 0 },
        platform::Ref<platform::graphics::ColorSpace>::retained(space.getCGColorSpace()),
        platform::graphics::DataProvider::withCopy(samples));
    EXPECT_TRUE(image);
    if (!image)
        return {};
    auto rgba = (*image)->toPremultipliedRGBA();
    return { rgba[0], rgba[1], rgba[2] };
}

// Calibrated spaces are made from their numbers: a colour of known numbers (the white, a primary, a grey
// of the gamma) converts to the XYZ they give.
TEST(GraphicsWrappers, CalibratedSpacesConvertTheirWhitePrimariesAndGamma)
{
    const double d65[3] = { 0.9505, 1, 1.089 };
    const double black[3] = { 0, 0, 0 };
    const double gammas[3] = { 1.8, 1.8, 1.8 };
    // sRGB's primaries (the matrix's columns are the red, green and blue XYZ).
    const double primaries[9] = { 0.4124, 0.2126, 0.0193, 0.3576, 0.7152, 0.1192, 0.1805, 0.0722, 0.9505 };
    CDRXV2CGColorSpace grey;
    ASSERT_EQ(grey.createCalibratedGrayWithWhitePoint(d65, black, 2.2), 0);
    EXPECT_EQ(grey.getNumberOfComponents(), 1u);
    expectXYZ(xyzOf(grey, { 1.0 }, d65), { 0.9505, 1, 1.089 });
    // A grey keeps the proportions of the white and is scaled by the gamma curve: 0.5 to the power
    // 2.2 is about 0.218, and this factor applies to X, Y and Z alike.
    const double y = std::pow(0.5, 2.2);
    expectXYZ(xyzOf(grey, { 0.5 }, d65), { 0.9505 * y, y, 1.089 * y });

    CDRXV2CGColorSpace rgb;
    ASSERT_EQ(rgb.createCalibratedRGBWithWhitePoint(d65, black, gammas, primaries), 0);
    EXPECT_EQ(rgb.getNumberOfComponents(), 3u);
    expectXYZ(xyzOf(rgb, { 1, 1, 1 }, d65), { 0.9505, 1, 1.089 });
    // Full red alone gives the first three numbers of the matrix and full blue the last three.
    // Read by rows instead of columns, red would give 0.4124, 0.3576, 0.1805. The three columns
    // add up to the white point, which is why 1, 1, 1 gives white above.
    expectXYZ(xyzOf(rgb, { 1, 0, 0 }, d65), { 0.4124, 0.2126, 0.0193 });
    expectXYZ(xyzOf(rgb, { 0, 0, 1 }, d65), { 0.1805, 0.0722, 0.9505 });
    // About 0.287, from a gamma other than the grey space's 2.2, so a fixed gamma in the code
    // would fail one of the two.
    const double mid = std::pow(0.5, 1.8);
    expectXYZ(xyzOf(rgb, { 0.5, 0.5, 0.5 }, d65), { 0.9505 * mid, mid, 1.089 * mid });
}

// A Lab space reads its samples as L* 0 to 100 and a*, b* over its range relative to its white point; an
// indexed space looks its samples up in its table of the base's colours.
TEST(GraphicsWrappers, LabAndIndexedSpacesAreMadeAndDecodeTheirColours)
{
    const double d65[3] = { 0.9505, 1, 1.089 };
    const double black[3] = { 0, 0, 0 };
    const double range[4] = { -128, 127, -128, 127 };
    CDRXV2CGColorSpace lab;
    ASSERT_EQ(lab.createLabWithWhitePoint(d65, black, range), 0);
    EXPECT_EQ(lab.getNumberOfComponents(), 3u);
    // sRGB's red (L* 53.24, a* 80.09, b* 67.20 under D65) and white.
    auto red = decoded(lab, { 136, 208, 195 }, 24);
    // The samples come from L* 53.24 / 100 x 255 = 135.8, so 136, and from a* and b* moved up by
    // 128: 208.09 and 195.20 give 208 and 195. Rounding to whole samples is the reason for the
    // tolerance of 2.
    EXPECT_NEAR(red[0], 255, 2);
    EXPECT_NEAR(red[1], 0, 2);
    EXPECT_NEAR(red[2], 0, 2);
    // With this range sample 128 is exactly 0, so a* and b* vanish and the white can be compared
    // without a tolerance.
    EXPECT_EQ(decoded(lab, { 255, 128, 128 }, 24), (std::array<int, 3> { 255, 255, 255 }));
    // Without a range, a* and b* span -100 to 100: sample 128 is about 0.4, a neutral grey still.
    ASSERT_EQ(lab.createLabWithWhitePoint(d65, black, nullptr), 0);
    auto grey = decoded(lab, { 255, 127, 127 }, 24);
    // Sample 127 is -100 + 200 x 127 / 255, about -0.39, so the colour is almost but not quite
    // neutral. Red and blue are therefore compared with each other, within 2.
    EXPECT_NEAR(grey[0], grey[2], 2);

    CDRXV2CGColorSpace base;
    ASSERT_EQ(base.createDeviceRGB(), 0);
    // Two colours of three bytes each, in the base's order. Index 1 starts at byte 3 and gives
    // 255, 128, 0.
    const unsigned char table[6] = { 0, 0, 0, 255, 128, 0 };
    CDRXV2CGColorSpace indexed;
    ASSERT_EQ(indexed.createIndexedWithColorSpace(base.getCGColorSpace(), 2, table), 0);
    // The index is the only component, however many the base has.
    EXPECT_EQ(indexed.getNumberOfComponents(), 1u);
    EXPECT_EQ(decoded(indexed, { 1 }, 8), (std::array<int, 3> { 255, 128, 0 }));
    EXPECT_EQ(decoded(indexed, { 0 }, 8), (std::array<int, 3> { 0, 0, 0 }));
}

// Numbers the system refuses give -50 and leave no space held.
TEST(GraphicsWrappers, SpacesOfNumbersTheSystemRefusesAreNotMade)
{
    const double d65[3] = { 0.9505, 1, 1.089 };
    const double black[3] = { 0, 0, 0 };
    const double gammas[3] = { 1.8, 1.8, 1.8 };
    // Y is 0.9 here, where a white point must have exactly 1.
    const double notWhite[3] = { 0.95, 0.9, 1.08 };
    const double negative[3] = { -0.1, 0, 0 };
    // Only the a* pair runs from high to low; the b* pair is in order, so one bad pair is enough
    // for the refusal.
    const double backwards[4] = { 100, -100, -100, 100 };
    // Holds 6 bytes, enough for two colours. The count of 257 has to be refused before the table
    // is read, since that many colours would need 771 bytes. An 8-bit index reaches no further
    // than 256 entries.
    const unsigned char table[6] = { 0, 0, 0, 255, 255, 255 };
    CDRXV2CGColorSpace rgb;
    ASSERT_EQ(rgb.createDeviceRGB(), 0);
    CDRXV2CGColorSpace indexed;
    // A valid indexed space, so that the case built on it is refused for being indexed and not for
    // being empty.
    ASSERT_EQ(indexed.createIndexedWithColorSpace(rgb.getCGColorSpace(), 2, table), 0);
    CDRXV2CGColorSpace space;
    // The creations run while this array is filled, in the order of the rows and all on the same
    // wrapper. The loop below only compares the statuses already stored.
    const struct {
        const char* what;
        OSStatus status;
    } refused[] = {
        { "grey with Y of the white point not 1", space.createCalibratedGrayWithWhitePoint(notWhite, black, 2.2) },
        { "grey with a negative black point", space.createCalibratedGrayWithWhitePoint(d65, negative, 2.2) },
        { "grey with gamma 0", space.createCalibratedGrayWithWhitePoint(d65, black, 0) },
        { "RGB without a matrix", space.createCalibratedRGBWithWhitePoint(d65, black, gammas, nullptr) },
        { "Lab with Y of the white point not 1", space.createLabWithWhitePoint(notWhite, black, nullptr) },
        { "Lab with a range that runs backwards", space.createLabWithWhitePoint(d65, black, backwards) },
        { "indexed without a base", space.createIndexedWithColorSpace(nullptr, 2, table) },
        { "indexed over an indexed space", space.createIndexedWithColorSpace(indexed.getCGColorSpace(), 2, table) },
        { "indexed without colours", space.createIndexedWithColorSpace(rgb.getCGColorSpace(), 0, table) },
        { "indexed of 257 colours", space.createIndexedWithColorSpace(rgb.getCGColorSpace(), 257, table) },
        { "indexed without a table", space.createIndexedWithColorSpace(rgb.getCGColorSpace(), 2, nullptr) },
    };
    for (const auto& entry : refused) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(entry.status, -50);
    }
    EXPECT_FALSE(space.isValid()) << "a refused creation holds nothing";
}

} // namespace
