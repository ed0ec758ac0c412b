// Bitmap and PDF contexts, PDF documents and pages, images, geometry and colour profiles through the
// driver's wrappers.
#include <driver/utility/CCFData.h>
#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFMutableData.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGColorSpace.h>
#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGImage.h>
#include <driver/utility/CCGLayer.h>
#include <driver/utility/CCGPDFContext.h>
#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/CCGPDFObjects.h>
#include <driver/utility/CCGPDFPage.h>
#include <driver/utility/CCGRect.h>
#include <driver/utility/CColorSyncProfile.h>
#include <driver/utility/CMarginRect.h>

#include <platform/graphics/ColorProfile.h>

#include <testing/driver/TestSupport.h>

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>

using platform::graphics::AlphaInfo;
using platform::graphics::PdfBox;
using platform::graphics::Rect;
namespace fs = std::filesystem;
using test_support::Sandbox;

namespace {

// With alpha last, a pixel's four bytes lie in the order red, green, blue, alpha. The tests that
// create a bitmap with this value depend on that order when they pick single bytes out of the
// buffer.
constexpr std::uint32_t kRGBA = std::uint32_t(AlphaInfo::PremultipliedLast);

// Writes a two-page PDF through the PDF context wrapper: page 1 (200 x 100) with a red square, page 2
// (300 x 400) empty. Returns the document's bytes.
std::vector<std::uint8_t> writeTwoPages()
{
    // The checks in this function are EXPECT rather than ASSERT because an ASSERT can only return
    // from a function of type void, and this one has to hand back a vector.
    CCGPDFContext pdf;
    EXPECT_EQ(pdf.Create(Rect{0, 0, 200, 100}, nullptr), kDriverNoErr);
    // With no page dictionary the page takes the rectangle given to Create, so it reads back as
    // 200 x 100.
    pdf.PDFBeginPage(nullptr);
    auto* context = static_cast<platform::graphics::Context*>(pdf);
    context->setFillColor(1, 0, 0, 1);
    context->fillRect({10, 10, 40, 40});
    pdf.PDFEndPage();
    // A PDF MediaBox lists two corners, not an origin and a size. Because the first corner is 0,
    // 0, the second one equals the width and height, and the page reads back as 300 x 400.
    platform::Value pageInfo = platform::Value::dictionary({{"MediaBox", platform::Value::array({0, 0, 300, 400})}});
    CCFDictionary info(UPlatformRef::Borrow(pageInfo), 1);
    pdf.PDFBeginPage(&info);
    pdf.PDFEndPage();
    EXPECT_EQ(pdf.Close(), kDriverNoErr);
    // The Value keeps the bytes in reach while the context goes away at the end of the function.
    // If the context gave no data, the vector comes back empty, which the PDF drawing test checks
    // before it goes on.
    platform::Value bytes = UPlatformRef::ValueOf(pdf.GetData());
    EXPECT_TRUE(bytes.isData());
    return bytes.isData() ? bytes.asData() : std::vector<std::uint8_t>();
}

} // namespace

TEST(CCGBitmapContextTest, RowBytes)
{
    struct Case {
        bool gray;
        std::uint32_t width, bpc, rowBytes;
    };
    // The expected row lengths include padding that depends on the depth. Ten pixels at 8 bits
    // need 10 * 4 = 40 bytes and get 48, while five pixels at 16 bits also need 40 bytes and get
    // 64. Grey rows have one component and no padding here, so ten pixels take 10 bytes.
    const Case cases[] = {{false, 10, 8, 48}, {false, 12, 8, 48}, {false, 10, 16, 80}, {false, 5, 16, 64}, {true, 10, 8, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.gray ? "grey " : "ARGB ") << c.width << " px, " << c.bpc << " bits");
        CCGBitmapContext bitmap;
        DriverStatus status = c.gray ? bitmap.CreateGlay(c.width, 3, 0, c.bpc)
                                     : bitmap.CreateARGB(c.width, 3, std::uint32_t(AlphaInfo::PremultipliedFirst), c.bpc, nullptr);
        ASSERT_EQ(status, kDriverNoErr);
        EXPECT_EQ(bitmap.GetBytesPerRow(), c.rowBytes);
        // The size counts padding as well, so the first case gives 48 * 3 = 144 bytes and not 120.
        // Code that walks the buffer by pixel must step from row to row with GetBytesPerRow.
        EXPECT_EQ(bitmap.GetSize(), c.rowBytes * 3);
    }
    // Two failures with different codes: a height of zero is reported as a memory error, an alpha
    // layout that isn't supported as a parameter error. Either way the wrapper stays empty.
    CCGBitmapContext empty;
    EXPECT_EQ(empty.CreateARGB(10, 0, kRGBA, 8, nullptr), kDriverMemFullErr);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.CreateARGB(10, 10, std::uint32_t(AlphaInfo::Last), 8, nullptr), kDriverParamErr) << "layout refused";
    EXPECT_FALSE(empty.IsValid());
}

TEST(CCGBitmapContextTest, BackgroundsFillTheWholeBuffer)
{
    CCGBitmapContext bitmap;
    ASSERT_EQ(bitmap.CreateARGB(2, 2, std::uint32_t(AlphaInfo::PremultipliedFirst), 8, nullptr), kDriverNoErr);
    // Two pixels need 8 bytes, the row is padded to 16, and two rows make the 32 bytes that the
    // checks below run over, padding included.
    EXPECT_EQ(bitmap.GetSize(), 32u) << "rows of 16 bytes";
    EXPECT_TRUE(std::all_of(bitmap.GetData(), bitmap.GetData() + 32, [](std::uint8_t b) { return b == 0; })) << "cleared";
    bitmap.DrawWhiteBackground();
    EXPECT_TRUE(std::all_of(bitmap.GetData(), bitmap.GetData() + 32, [](std::uint8_t b) { return b == 0xFF; }));
    // Black means zero in every byte, alpha too, so the result is the same as a freshly created
    // bitmap. White sets alpha to 0xFF along with the colours.
    bitmap.DrawBlackBackground();
    EXPECT_TRUE(std::all_of(bitmap.GetData(), bitmap.GetData() + 32, [](std::uint8_t b) { return b == 0; }));
    Rect bounds;
    bitmap.GetBounds(&bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 2, 2}));
}

TEST(CCGPDFTest, PageOneOfAPdfDrawnIntoAnRgbaBitmap)
{
    // The vector is declared before the provider, document and page, so it is destroyed after them
    // and the bytes stay valid for as long as they may be read.
    std::vector<std::uint8_t> pdf = writeTwoPages();
    ASSERT_FALSE(pdf.empty());
    CCGDataProvider provider;
    ASSERT_EQ(provider.CreateWithData(pdf.data(), pdf.size()), kDriverNoErr);
    CCGPDFDocument document;
    ASSERT_EQ(document.Create(provider), kDriverNoErr);
    ASSERT_EQ(document.GetNumberOfPages(), 2);
    CCGPDFPage page;
    // Page numbers start at 1. Page 0 still returns success, so a caller has to look at IsValid
    // and can't rely on the status alone. A null output pointer, by contrast, is an error.
    EXPECT_EQ(document.GetPDFPage(0, &page), kDriverNoErr);
    EXPECT_FALSE(page.IsValid()) << "page 0 leaves the wrapper empty";
    EXPECT_EQ(document.GetPDFPage(1, nullptr), kDriverMemFullErr);
    ASSERT_EQ(document.GetPDFPage(1, &page), kDriverNoErr);
    Rect media;
    page.GetMediaBoxRect(&media);
    EXPECT_EQ(media, (Rect{0, 0, 200, 100}));
    CCGPDFPage second;
    document.GetPDFPage(2, &second);
    second.GetMediaBoxRect(&media);
    EXPECT_EQ(media, (Rect{0, 0, 300, 400}));

    CCGBitmapContext bitmap;
    ASSERT_EQ(bitmap.CreateARGB(200, 100, kRGBA, 8, nullptr), kDriverNoErr);
    bitmap.DrawWhiteBackground();
    ASSERT_EQ(bitmap.DrawImage(page), kDriverNoErr);
    EXPECT_EQ(bitmap.GetWidth(), 200u);
    EXPECT_EQ(bitmap.GetHeight(), 100u);
    std::size_t nonWhite = 0;
    // Green is the byte to look at: red is 255 in both the white background and the red square,
    // while green falls from 255 to 0 inside the square. The tolerance of 200 leaves room for the
    // edges of the 1600 pixels.
    for (std::uint32_t i = 0; i < bitmap.GetSize(); i += 4)
        nonWhite += bitmap.GetData()[i + 1] != 0xFF;
    EXPECT_NEAR(double(nonWhite), 40.0 * 40.0, 200.0) << "the red square and nothing else";
    // PDF coordinates grow upwards, but the first row in memory is the top one. The square spans y
    // 10 to 50, which is rows 50 to 89 of 100, so row 70 and column 30 fall in its middle.
    const std::uint8_t* pixel = bitmap.GetData() + 70 * bitmap.GetBytesPerRow() + 30 * 4;
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], 255);

    // Walks the raw object tree from the catalog through Pages and Kids to the content stream of
    // the first page. Array indexes start at 0 here, unlike the page numbers of GetPDFPage.
    CCGPDFDictionary catalog, pages;
    CCGPDFArray kids;
    ASSERT_EQ(document.GetPDFDocumentCatalog(&catalog), kDriverNoErr);
    ASSERT_EQ(catalog.GetValue("Pages", &pages), kDriverNoErr);
    ASSERT_EQ(pages.GetValue("Kids", &kids), kDriverNoErr);
    EXPECT_EQ(kids.GetCount(), 2);
    CCGPDFDictionary firstPage;
    ASSERT_EQ(kids.GetValue(0, &firstPage), kDriverNoErr);
    CCGPDFStream contents;
    ASSERT_EQ(firstPage.GetValue("Contents", &contents), kDriverNoErr);
    CCFData data;
    std::int32_t format = -1;
    EXPECT_EQ(contents.GetData(&data, &format), kDriverNoErr);
    EXPECT_GT(data.GetLength(), 0);
    EXPECT_EQ(format, CCGPDFStream::kFormatRaw);
    // The key exists, as it was read as a dictionary above, so the error comes from asking for the
    // wrong type of object.
    EXPECT_EQ(catalog.GetValue("Pages", &contents), kDriverParamErr) << "not a stream";
}

TEST(CCGPDFTest, OnePagePdfWrittenToAFileReopens)
{
    Sandbox sandbox;
    sandbox.makeFolder("/out");
    CCFURL url;
    url.CreateFromFileSystem("/out/page.pdf", nullptr, 0, kPathStylePOSIX);
    {
        // The inner scope destroys the context before the file is read, so the check covers what
        // is left on disk afterwards. The wrapper is given the sandbox path, while reading the
        // file back needs the host path from sandbox.host.
        CCGPDFContext pdf;
        ASSERT_EQ(pdf.Create(url, Rect{0, 0, 100, 50}, nullptr), kDriverNoErr);
        pdf.PDFBeginPage(nullptr);
        pdf.PDFEndPage();
        EXPECT_EQ(pdf.Close(), kDriverNoErr);
    }
    std::string bytes = test_support::readFile(sandbox.host("/out/page.pdf"));
    CCGDataProvider provider;
    provider.CreateWithData(bytes.data(), bytes.size());
    CCGPDFDocument document;
    ASSERT_EQ(document.Create(provider), kDriverNoErr);
    EXPECT_EQ(document.GetNumberOfPages(), 1);
    CCGDataProvider garbage;
    garbage.CreateWithData("nope", 4);
    // The document still holds the good PDF at this point. A failed Create drops it and leaves the
    // wrapper empty instead of keeping the old content.
    EXPECT_EQ(document.Create(garbage), kDriverParamErr);
    EXPECT_FALSE(document.IsValid());
}

// A document may hold the provider longer than the wrapper lives; letting go of it must not reach the
// deleted wrapper.
TEST(CCGDataProviderTest, WrapperDeletedBeforeTheDocumentIsNotCalledBack)
{
    // Counts how often bytes are handed back. The counter lives outside the object and is reached
    // through a pointer, because it has to be read after the wrapper has been destroyed.
    struct CountingProvider : CCGDataProvider {
        int* releases;
        explicit CountingProvider(int* count) : releases(count) {}
        DriverStatus OnReleaseData(const void*, std::size_t) override
        {
            ++*releases;
            return kDriverNoErr;
        }
    };
    std::vector<std::uint8_t> pdf = writeTwoPages();
    int releases = 0;
    {
        CountingProvider provider(&releases);
        ASSERT_EQ(provider.CreateWithData(pdf.data(), pdf.size()), kDriverNoErr);
        // Creating again on the same wrapper replaces the first provider while the wrapper is
        // alive, so its callback runs once. The second provider is still held when the scope ends,
        // and destroying the wrapper then adds no further call.
        ASSERT_EQ(provider.CreateWithData(pdf.data(), pdf.size()), kDriverNoErr);
        EXPECT_EQ(releases, 1) << "the replaced provider's bytes are handed back";
    }

    std::vector<std::uint8_t> pixels(4 * 4 * 4, 0x80);
    CCGColorSpace rgb;
    ASSERT_EQ(rgb.CreateDeviceRGB(), kDriverNoErr);
    CCGImage image;
    // Held by pointer so that the wrapper can be deleted at a chosen moment, while the image still
    // uses the provider. The 64 bytes match the image layout: 16 bytes per row times 4 rows.
    auto provider = std::make_unique<CountingProvider>(&releases);
    ASSERT_EQ(provider->CreateWithData(pixels.data(), pixels.size()), kDriverNoErr);
    ASSERT_EQ(image.Create(4, 4, 8, 32, 16, &rgb, kRGBA, *provider, 0, nullptr, 0, 0), kDriverNoErr);
    provider.reset();
    EXPECT_EQ(image.GetWidth(), 4u);
    image.Release();
    // The count is still the 1 from the replaced provider above: neither deleting the wrapper nor
    // releasing the image, which lets go of the underlying provider, called OnReleaseData.
    EXPECT_EQ(releases, 1);
}

TEST(CCGPDFTest, DataIsGoneWithTheContext)
{
    CCGPDFContext pdf;
    ASSERT_EQ(pdf.Create(Rect{0, 0, 10, 10}, nullptr), kDriverNoErr);
    pdf.PDFBeginPage(nullptr);
    pdf.PDFEndPage();
    pdf.Close();
    // This must be taken before Release, since GetData returns null afterwards. The Value holds
    // the data on its own, so the PDF header can still be read once the context is gone.
    platform::Value kept = UPlatformRef::ValueOf(pdf.GetData()); // the caller retains the data
    EXPECT_GT(kept.size(), 100u);
    pdf.Release();
    EXPECT_EQ(pdf.GetData(), nullptr);
    EXPECT_EQ(std::string(kept.asData().begin(), kept.asData().begin() + 5), "%PDF-");
}

TEST(CCGImageTest, KindsAndBitmapImages)
{
    CCGDataProvider provider;
    provider.CreateWithData("xx", 2);
    CCGImage image;
    // Neither a kind of 2 nor the PNG kind gets an image out of these two bytes, and both calls
    // return the same parameter error.
    EXPECT_EQ(image.CreateWithDataProvider(2, provider, nullptr, 0, 0), kDriverParamErr);
    EXPECT_EQ(image.CreateWithDataProvider(CCGImage::kImagePNG, provider, nullptr, 0, 0), kDriverParamErr);

    CCGBitmapContext bitmap;
    ASSERT_EQ(bitmap.CreateARGB(4, 4, kRGBA, 8, nullptr), kDriverNoErr);
    bitmap.DrawWhiteBackground();
    // The two images differ in what they own: live reads the bitmap's own pixels, copy takes them
    // as they are at creation. After the bitmap is painted black, live therefore shows 0 and copy
    // still shows 255.
    CCGImage live, copy;
    ASSERT_EQ(live.Create(bitmap, 0, nullptr, 0, 0), kDriverNoErr);
    ASSERT_EQ(copy.CreateWithBitmapContext(bitmap), kDriverNoErr);
    EXPECT_EQ(live.GetWidth(), 4u);
    bitmap.DrawBlackBackground();
    auto* liveImage = static_cast<platform::graphics::Image*>(live);
    auto* copiedImage = static_cast<platform::graphics::Image*>(copy);
    EXPECT_EQ(liveImage->toPremultipliedRGBA()[0], 0) << "reads the bitmap's pixels";
    EXPECT_EQ(copiedImage->toPremultipliedRGBA()[0], 255) << "a copy";
    // Releasing the bitmap wrapper must not free pixels that live still reads, so the buffer has
    // to be kept by the image as well.
    bitmap.Release();
    EXPECT_EQ(liveImage->toPremultipliedRGBA()[0], 0) << "the pixels live as long as the image";
}

TEST(CCGLayerTest, DrawsIntoTheBitmap)
{
    CCGBitmapContext bitmap;
    ASSERT_EQ(bitmap.CreateARGB(4, 4, kRGBA, 8, nullptr), kDriverNoErr);
    CCGLayer layer;
    ASSERT_EQ(layer.Create(bitmap, 2, 2, nullptr), kDriverNoErr);
    CCGContext layerContext;
    ASSERT_EQ(layer.GetContext(&layerContext), kDriverNoErr);
    static_cast<platform::graphics::Context*>(layerContext)->setFillColor(0, 0, 1, 1);
    static_cast<platform::graphics::Context*>(layerContext)->fillRect({0, 0, 2, 2});
    EXPECT_EQ(layer.DrawLayer(bitmap, {0, 0}), kDriverNoErr);
    // The layer is drawn at the origin, which is the bottom left corner, so its pixels land in the
    // last rows of memory. Row 3 is the lowest of four, and byte 2 of an RGBA pixel is blue.
    EXPECT_EQ(bitmap.GetData()[3 * bitmap.GetBytesPerRow() + 2], 255) << "bottom left is blue";
    EXPECT_EQ(layer.GetContext(static_cast<CCGContext*>(nullptr)), kDriverMemFullErr);
}

TEST(GeometryTest, RectanglesAndMargins)
{
    CPMRect rect;
    // SetRect takes left, top, right, bottom, and RatioRect takes the horizontal factor first.
    // Left becomes 20 * 2 = 40 and top 10 * 0.5 = 5. Edges are scaled, not sizes, so the height
    // follows as 55 - 5 = 50.
    rect.SetRect(20, 10, 220, 110);
    rect.RatioRect(2, 0.5);
    EXPECT_EQ(rect.top, 5);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.bottom, 55);
    EXPECT_EQ(rect.right, 440);
    EXPECT_EQ(rect.Height(), 50);
    CMarginRect margin;
    // PMRect is filled in the order top, left, bottom, right. With a last argument of 0 every
    // margin is a minus b, for example top 0 - 5 = -5 and bottom 100 - 90 = 10. With 1, top and
    // left change sign and become positive.
    PMRect a{0, 0, 100, 80}, b{5, 3, 90, 77};
    margin.SetMarginWithDifferenceRect(a, b, 0);
    EXPECT_EQ(margin.top, -5);
    EXPECT_EQ(margin.left, -3);
    EXPECT_EQ(margin.bottom, 10);
    EXPECT_EQ(margin.right, 3);
    margin.SetMarginWithDifferenceRect(a, b, 1);
    EXPECT_EQ(margin.top, 5);
    EXPECT_EQ(margin.left, 3);
    CCGRect cg(1, 2, 3, 4);
    cg.RatioRect(2, 3);
    EXPECT_EQ(cg, (Rect{2, 6, 6, 12}));
}

TEST(CColorSyncProfileTest, OpensFromFileAndData)
{
    Sandbox sandbox;
    auto bytes = platform::graphics::ColorProfile::sRGB()->data();
    // The file has to exist before the profile is opened by name further down: "sRGB Test" is this
    // file's name without folder and extension.
    sandbox.writeFile("/Library/ColorSync/Profiles/sRGB Test.icc", std::string(bytes.begin(), bytes.end()));
    CCFURL url;
    url.CreateFromFileSystem("/Library/ColorSync/Profiles/sRGB Test.icc", nullptr, 0, kPathStylePOSIX);
    CColorSyncProfile fromFile;
    ASSERT_EQ(fromFile.OpenProfile(url), kDriverNoErr);
    CCFData icc;
    icc.CreateData(bytes.data(), std::int32_t(bytes.size()));
    CColorSyncProfile fromData;
    ASSERT_EQ(fromData.OpenProfile(icc), kDriverNoErr);
    CColorSyncProfile byName;
    ASSERT_EQ(byName.OpenProfile("sRGB Test"), kDriverNoErr);
    for (CColorSyncProfile* profile : {&fromFile, &fromData, &byName}) {
        CCFData tag;
        EXPECT_EQ(profile->GetProfileTag(0x64657363, &tag), kDriverNoErr); // 'desc'
        EXPECT_GT(tag.GetLength(), 8);
        EXPECT_EQ(profile->GetProfileTag(0x64657363, nullptr), kDriverMemFullErr);
        // Reading a tag, or failing to, must leave the count as it was, with the wrapper as the
        // only holder.
        EXPECT_EQ(profile->GetRetainCount(), 1u);
    }
    CCGColorSpace space;
    EXPECT_EQ(space.CreateWithPlatformColorSpace(fromFile), kDriverNoErr);

    // Attaching the held profile again without retain adopts the caller's count.
    void* held = fromData;
    // Gives the test a count of its own, which Attach then takes over while the wrapper's earlier
    // count is dropped: 1, 2, then 1 again. Without this step the wrapper would drop the only
    // count of the profile it is attaching.
    UPlatformRef::Retain(held);
    EXPECT_EQ(fromData.GetRetainCount(), 2u);
    fromData.Attach(held, 0);
    EXPECT_EQ(fromData.GetRetainCount(), 1u);

    CCFData garbage;
    garbage.CreateData("not a profile, not at all, no", 29);
    CColorSyncProfile bad;
    // Bytes that are no profile, a name containing a path and a missing file all end in the same
    // status, so a caller can't tell them apart. The wrapper stays empty and reports a count of 0.
    EXPECT_EQ(bad.OpenProfile(garbage), kDriverParamErr);
    EXPECT_EQ(bad.OpenProfile("../escape"), kDriverParamErr);
    CCFURL missing;
    missing.CreateFromFileSystem("/none.icc", nullptr, 0, kPathStylePOSIX);
    EXPECT_EQ(bad.OpenProfile(missing), kDriverParamErr);
    EXPECT_EQ(bad.GetRetainCount(), 0u);
}

TEST(CCGPDFTest, FixturePageOneIntoAnRgbaBitmap)
{
    std::string bytes = test_support::readFile(fs::path(SUITE_SOURCE_DIR) / "driver/utility/tests/data/two_pages.pdf");
    CCFData data;
    ASSERT_EQ(data.CreateData(bytes.data(), std::int32_t(bytes.size())), kDriverNoErr);
    CCGDataProvider provider;
    // Feeds the document from a data object, where the tests above hand over a pointer and a
    // length.
    ASSERT_EQ(provider.CreateWithCFData(data.GetTypeRef()), kDriverNoErr);
    CCGPDFDocument document;
    ASSERT_EQ(document.Create(provider), kDriverNoErr);
    ASSERT_EQ(document.GetNumberOfPages(), 2);
    CCGPDFPage page;
    document.GetPDFPage(1, &page);
    Rect media;
    page.GetMediaBoxRect(&media);
    CCGBitmapContext bitmap;
    ASSERT_EQ(bitmap.CreateARGB(std::uint32_t(media.width), std::uint32_t(media.height), kRGBA, 8, nullptr), kDriverNoErr);
    bitmap.DrawWhiteBackground();
    ASSERT_EQ(bitmap.DrawImage(page), kDriverNoErr);
    EXPECT_EQ(bitmap.GetWidth(), 200u);
    EXPECT_EQ(bitmap.GetHeight(), 100u);
    // Sorts pixels into pure red, pure white, which is not counted, and the rest. A square of 40 x
    // 40 gives about 1600 red ones, and blended edge pixels fall into the last group.
    std::size_t red = 0, other = 0;
    for (std::uint32_t i = 0; i < bitmap.GetSize(); i += 4) {
        const std::uint8_t* p = bitmap.GetData() + i;
        if (p[0] == 255 && p[1] == 0 && p[2] == 0)
            ++red;
        else if (p[0] != 255 || p[1] != 255 || p[2] != 255)
            ++other;
    }
    EXPECT_NEAR(double(red), 1600.0, 120.0);
    EXPECT_LT(other, 200u) << "only antialiased edges besides the square";

    CCGPDFPage second;
    document.GetPDFPage(2, &second);
    Rect trim;
    second.GetBoxRect(PdfBox::Trim, &trim);
    EXPECT_EQ(trim, (Rect{10, 10, 280, 380}));
    CCGAffineTransform transform;
    // Fitting a media box of 300 x 400 into 150 x 200 needs the factor 0.5 in both directions,
    // which shows up as the horizontal scale a.
    ASSERT_EQ(second.GetDrawingTransform(PdfBox::Media, Rect{0, 0, 150, 200}, 0, 1, &transform), kDriverNoErr);
    EXPECT_FLOAT_EQ(transform.a, 0.5f);
}

TEST(CCGContextTest, StateCallsNeedAContext)
{
    CCGContext none;
    // A context wrapper that was never created answers state calls with an error status instead of
    // crashing.
    EXPECT_EQ(none.TranslateCTM(1, 1), kDriverParamErr);
    EXPECT_EQ(none.SetBlendMode(0), kDriverParamErr);
    CCGBitmapContext bitmap;
    ASSERT_EQ(bitmap.CreateARGB(2, 2, kRGBA, 8, nullptr), kDriverNoErr);
    EXPECT_EQ(bitmap.SetBlendMode(1), kDriverNoErr);
    EXPECT_EQ(bitmap.SetBlendMode(26), kDriverParamErr) << "cairo has no plus-darker";
    EXPECT_EQ(bitmap.SetBlendMode(99), kDriverParamErr);
    CCGColorSpace space;
    EXPECT_EQ(space.CreateWithName("sRGB"), kDriverNoErr);
    // As with documents, a failed create clears the colour space that the call before had set up.
    EXPECT_EQ(space.CreateWithName("NoSuchSpace"), kDriverParamErr);
    EXPECT_FALSE(space.IsValid());
    CCGBitmapContext gray;
    EXPECT_EQ(gray.CreateGlay(4, 4, 0, 8), kDriverNoErr);
    EXPECT_EQ(gray.GetBitsPerPixel(), 8u);
}
