// Tests of the graphics layer: bitmap layouts and byte order, PDF writing and reading, page drawing,
// images, layers and colour profiles.
#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/ColorProfile.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/DataConsumer.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Image.h>
#include <platform/graphics/Layer.h>
#include <platform/graphics/PdfContext.h>
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfPage.h>

#include <platform/core/TestHook.h>

#include <testing/PdfFixture.h>
#include "QpdfRewrite.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <jpeglib.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;
using namespace platform::graphics;

namespace {

// Makes bitmaps, PDFs, PNGs and JPEGs in memory, sends them through the graphics layer and checks
// single bytes or pixels of what comes out. PDFs are mostly written with PdfContext or PdfFixture,
// reopened from their bytes and drawn on a bitmap, so one test often covers writer, reader and
// renderer together. User space has y going up, while bitmap memory starts with the top row; many
// expected positions follow from that flip. The helpers report a failure and give back a null
// reference, or just the null reference, so a test asserts on it before going on. Tests share no
// state: each builds its own documents, bitmaps and temporary folders.
struct Pixels {
    std::vector<std::uint8_t> bytes;
    Ref<BitmapContext> context;
};

// The memory is cleared to zero first, so what nobody paints reads as transparent black. When the
// layout is refused the context stays null. The context keeps the address of the vector's buffer;
// handing the result back by move leaves that buffer in place, but resizing or reassigning the
// bytes later would cut the two apart.
Pixels makeBitmap(std::uint32_t width, std::uint32_t height, std::uint32_t bpc, std::uint32_t rowBytes,
    Ref<ColorSpace> space, std::uint32_t info)
{
    Pixels p;
    p.bytes.assign(std::size_t(rowBytes) * height, 0);
    auto context = BitmapContext::create(p.bytes.data(), width, height, bpc, rowBytes, std::move(space), info);
    if (context)
        p.context = *context;
    return p;
}

// A two-page PDF: page 1 is 200 x 100 points with a red square at (10, 10)-(50, 50); page 2 is
// 300 x 400 points with a blue band along its top.
std::vector<std::uint8_t> twoPagePdf()
{
    std::vector<std::uint8_t> out;
    // Returning n tells the writer that the whole piece was taken; a consumer that returns 0 makes
    // close() fail, as a test further down shows.
    auto consumer = DataConsumer::create([&](const std::uint8_t* b, std::size_t n) {
        out.insert(out.end(), b, b + n);
        return n;
    });
    auto pdf = PdfContext::create(consumer, Rect{0, 0, 200, 100}, PdfInfo{"Fixture", "", "", "", "tests", std::nullopt});
    EXPECT_TRUE(pdf);
    (*pdf)->beginPage();
    (*pdf)->setFillColor(1, 0, 0, 1);
    (*pdf)->fillRect({10, 10, 40, 40});
    (*pdf)->endPage();
    (*pdf)->beginPage(Rect{0, 0, 300, 400});
    (*pdf)->setFillColor(0, 0, 1, 1);
    (*pdf)->fillRect({0, 380, 300, 20});
    (*pdf)->endPage();
    // The document is complete in the vector only after this call.
    EXPECT_TRUE((*pdf)->close());
    return out;
}

// Reports why the bytes could not be opened and then gives null, so that a caller can stop with
// its own assertion. The provider gets a copy, and the caller's vector may go away while the
// document is in use.
Ref<PdfDocument> open(const std::vector<std::uint8_t>& bytes)
{
    auto doc = PdfDocument::create(DataProvider::withCopy(bytes));
    EXPECT_TRUE(doc) << (doc ? "" : doc.error().describe());
    return doc ? *doc : nullptr;
}

// RGBA of pixel (x, y) counted from the top left of an 8-bit premultiplied-last bitmap.
const std::uint8_t* rgbaAt(const Pixels& p, std::uint32_t x, std::uint32_t y)
{
    // The row length is asked of the context, so the bitmap must have been made successfully. No
    // flip is needed, since y counts from the top here as the rows in memory do.
    return &p.bytes[std::size_t(y) * p.context->bytesPerRow() + x * 4];
}

// A folder of its own for one test, removed with everything in it when the object goes out of
// scope. Files opened in it should be closed by then.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "graphics-test-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, which is why it is given a
        // modifiable string and not the temporary path itself.
        m_path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(m_path); }
    fs::path path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

TEST(BitmapContextTest, ByteOrderOfEachLayout)
{
    struct Case {
        const char* name;
        std::uint32_t bpc;
        bool gray;
        std::uint32_t info;
        // The length of this list also sets the bytes per pixel for the case: 4, 8, 1 or 2.
        std::vector<std::uint8_t> red; // bytes of one opaque red pixel in memory order
    };
    const std::uint32_t first = std::uint32_t(AlphaInfo::PremultipliedFirst);
    const std::uint32_t last = std::uint32_t(AlphaInfo::PremultipliedLast);
    // A little-endian 32-bit word is stored lowest byte first: opaque red as ARGB is the word
    // FFFF0000, in memory 00 00 FF FF. As RGBA it is FF0000FF, which reads the same from both
    // ends. Grey is the luminance of red, 0.299 * 255 = 76 rounded, and the 16-bit form repeats
    // that byte.
    const Case cases[] = {
        {"ARGB, default order", 8, false, first, {255, 255, 0, 0}},
        {"RGBA, default order", 8, false, last, {255, 0, 0, 255}},
        {"ARGB, 32-bit little (cairo's own)", 8, false, first | ByteOrder::Little32, {0, 0, 255, 255}},
        {"RGBA, 32-bit little", 8, false, last | ByteOrder::Little32, {255, 0, 0, 255}},
        {"XRGB", 8, false, std::uint32_t(AlphaInfo::NoneSkipFirst), {255, 255, 0, 0}},
        {"RGBX", 8, false, std::uint32_t(AlphaInfo::NoneSkipLast), {255, 0, 0, 255}},
        {"ARGB 16-bit", 16, false, first, {255, 255, 255, 255, 0, 0, 0, 0}},
        {"grey 8-bit", 8, true, 0, {76}},
        {"grey 16-bit", 16, true, 0, {76, 76}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t bytesPerPixel = std::uint32_t(c.red.size());
        auto p = makeBitmap(3, 2, c.bpc, 3 * bytesPerPixel, c.gray ? ColorSpace::deviceGray() : ColorSpace::deviceRGB(),
            c.info);
        ASSERT_TRUE(p.context);
        p.context->setFillColor(1, 0, 0, 1);
        p.context->fillRect({0, 0, 1, 1}); // bottom left pixel: first pixel of the last row
        // The bitmap has two rows of three pixels, so the last row starts after 3 pixels' worth of
        // bytes.
        std::vector<std::uint8_t> got(p.bytes.begin() + 3 * bytesPerPixel, p.bytes.begin() + 4 * bytesPerPixel);
        EXPECT_EQ(got, c.red);
        std::vector<std::uint8_t> untouched(p.bytes.begin(), p.bytes.begin() + bytesPerPixel);
        // The clear pixel is compared only for layouts with an alpha channel, where transparent
        // black means all bytes zero. The grey and the skipped-alpha layouts are left out.
        if (!c.gray && c.info != std::uint32_t(AlphaInfo::NoneSkipFirst) && c.info != std::uint32_t(AlphaInfo::NoneSkipLast)) {
            EXPECT_EQ(untouched, std::vector<std::uint8_t>(bytesPerPixel, 0)) << "the top row stays clear";
        }
    }
}

TEST(BitmapContextTest, RefusesWhatItCannotDraw)
{
    std::vector<std::uint8_t> memory(1024);
    auto rgb = ColorSpace::deviceRGB();
    // The calls share one set of arguments, and each changes a single one of them, so a refusal
    // can be put down to that argument.
    EXPECT_FALSE(BitmapContext::create(nullptr, 2, 2, 8, 8, rgb, 2));
    EXPECT_FALSE(BitmapContext::create(memory.data(), 0, 2, 8, 8, rgb, 2));
    // Two pixels of 4 bytes need 8 bytes a row; 7 is one short.
    EXPECT_FALSE(BitmapContext::create(memory.data(), 2, 2, 8, 7, rgb, 2)) << "rows too short";
    // Alpha that is not premultiplied is refused for drawing, though images may carry it: the PNG
    // test below decodes to this very layout.
    EXPECT_FALSE(BitmapContext::create(memory.data(), 2, 2, 8, 8, rgb, std::uint32_t(AlphaInfo::Last)));
    EXPECT_FALSE(BitmapContext::create(memory.data(), 2, 2, 5, 8, rgb, 2));
    // The alpha setting that goes with RGB above is refused with a grey space; the grey layouts in
    // the previous test pass 0.
    EXPECT_FALSE(BitmapContext::create(memory.data(), 2, 2, 8, 8, ColorSpace::deviceGray(), 2));
    EXPECT_FALSE(BitmapContext::create(memory.data(), 2, 2, 8, 8, nullptr, 2));
}

TEST(BitmapContextTest, DrawsOverWhatTheCallerWrote)
{
    auto p = makeBitmap(4, 4, 8, 16, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
    ASSERT_TRUE(p.context);
    // Writing after the context was made checks that it works on the caller's memory itself and
    // keeps no earlier copy of the pixels.
    std::fill(p.bytes.begin(), p.bytes.end(), 0xFF); // white paper, written straight into memory
    p.context->setFillColor(0, 0, 0, 1);
    p.context->fillRect({3, 3, 1, 1}); // top right pixel
    const std::uint8_t black[] = {0, 0, 0, 255}, white[] = {255, 255, 255, 255};
    EXPECT_TRUE(std::equal(black, black + 4, rgbaAt(p, 3, 0)));
    EXPECT_TRUE(std::equal(white, white + 4, rgbaAt(p, 0, 3)));
    p.context->clearRect({0, 0, 4, 4});
    // Clearing makes the pixels transparent, not white: 4 * 4 pixels * 4 bytes = 64 zeros.
    EXPECT_EQ(std::count(p.bytes.begin(), p.bytes.end(), 0), 64);
}

TEST(BitmapContextTest, TransformsAndUnmatchedRestore)
{
    auto p = makeBitmap(10, 10, 8, 40, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
    ASSERT_TRUE(p.context);
    p.context->restoreGState(); // ignored, and the context keeps working
    p.context->saveGState();
    // Translating before scaling matters: the scale then applies around (5, 5), and the unit
    // square becomes 5..7. In the other order the shift would be doubled to 10, off the bitmap.
    p.context->translateCTM(5, 5);
    p.context->scaleCTM(2, 2);
    p.context->setFillColor(0, 1, 0, 1);
    p.context->fillRect({0, 0, 1, 1}); // covers x 5..7, y 5..7 in user space: rows 3..4 from the top
    p.context->restoreGState();
    EXPECT_EQ(rgbaAt(p, 5, 3)[1], 255);
    EXPECT_EQ(rgbaAt(p, 6, 4)[1], 255);
    // One pixel left of the square and, in the next check, one row below it.
    EXPECT_EQ(rgbaAt(p, 4, 4)[1], 0);
    EXPECT_EQ(rgbaAt(p, 5, 5)[1], 0);
    AffineTransform ctm = p.context->ctm();
    // After the restore the matrix is the starting one, which already holds the flip to top-first
    // rows: y becomes 10 - y, so user y 7 lands on 3.
    EXPECT_EQ(ctm, (AffineTransform{1, 0, 0, -1, 0, 10}));
}

TEST(PdfTest, TwoPageDocumentReopensWithItsBoxes)
{
    auto bytes = twoPagePdf();
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
    auto doc = open(bytes);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageCount(), 2u);
    // Pages are numbered from 1; the number 0 and the one past the last page give null.
    EXPECT_FALSE(doc->page(0));
    EXPECT_FALSE(doc->page(3));
    auto first = doc->page(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), doc->page(1).get()) << "the same page object each time";
    EXPECT_EQ(first->box(PdfBox::Media), (Rect{0, 0, 200, 100}));
    // The writer was given just a page rectangle, and the trim box reads as that same rectangle.
    EXPECT_EQ(first->box(PdfBox::Trim), (Rect{0, 0, 200, 100}));
    EXPECT_EQ(doc->page(2)->box(PdfBox::Media), (Rect{0, 0, 300, 400}));
    const PdfObject* catalog = doc->catalog();
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->get("Type")->nameValue(), "Catalog");
    const PdfObject* pages = catalog->get("Pages");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->get("Count")->integerValue(), 2);
    EXPECT_EQ(pages->get("Kids")->count(), 2u);
    EXPECT_EQ(pages->get("Kids")->at(0)->get("Type")->nameValue(), "Page");
    // An index past the end of an array and a key the dictionary lacks give null, so optional
    // entries can be looked up without asking first.
    EXPECT_FALSE(pages->get("Kids")->at(2));
    EXPECT_FALSE(catalog->get("NoSuchKey"));
    // Starts as a value the stream does not have, so the check for Raw also proves that
    // streamData() filled it in.
    PdfDataFormat format = PdfDataFormat::JPEG2000;
    auto contents = first->dictionary()->get("Contents");
    ASSERT_TRUE(contents);
    auto data = contents->streamData(&format);
    ASSERT_TRUE(data);
    EXPECT_EQ(format, PdfDataFormat::Raw);
    std::string text(data->begin(), data->end());
    // The rectangle operator can be read in the text, which shows that the data comes back with
    // its compression undone.
    EXPECT_NE(text.find(" re"), std::string::npos) << text;
}

TEST(PdfTest, RefusesWhatIsNotAPdf)
{
    // From nothing at all, through a bare header and plain text, to a file cut off inside its
    // first object.
    for (std::string text : {"", "%PDF-1.4\n", "hello world", "%PDF-1.7\n1 0 obj << /Type /Catalog"}) {
        SCOPED_TRACE(text);
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_FALSE(PdfDocument::create(DataProvider::withCopy(bytes)));
    }
    EXPECT_FALSE(PdfDocument::create(nullptr));
}

TEST(PdfTest, PageDrawnIntoAnRgbaBitmap)
{
    auto doc = open(twoPagePdf());
    ASSERT_TRUE(doc);
    auto p = makeBitmap(200, 100, 8, 800, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
    ASSERT_TRUE(p.context);
    // Drawing a page paints no paper of its own. The white expected beside the square is what this
    // line puts there; without it those pixels would stay transparent.
    std::fill(p.bytes.begin(), p.bytes.end(), 0xFF);
    ASSERT_TRUE(p.context->drawPdfPage(*doc->page(1)));
    // The square spans user y 10..50: rows 50..89 from the top.
    const std::uint8_t red[] = {255, 0, 0, 255}, white[] = {255, 255, 255, 255};
    // Row 70 is user y 29, inside the square's 10..50; row 20 is above it, and x 100 is to its
    // right.
    EXPECT_TRUE(std::equal(red, red + 4, rgbaAt(p, 30, 70)));
    EXPECT_TRUE(std::equal(white, white + 4, rgbaAt(p, 30, 20)));
    EXPECT_TRUE(std::equal(white, white + 4, rgbaAt(p, 100, 70)));
}

TEST(PdfTest, AnImageOfMoreThanSixteenBitsAComponentIsNotDrawn)
{
    // The renderer ends the process on some of these; no valid document holds one.
    const std::string pixels = "\x40\xc0\x40\xc0\x40\xc0\x40\xc0";
    struct Case {
        const char* name;
        int bits;
        bool inlineImage;
        // The inline dictionary up to its bit depth. One case runs a stray character into the next
        // key, and the depth after it must still be found.
        const char* beforeBits = "/W 2 /H 1 /CS /G";
    };
    const Case cases[] = {{"inline 8", 8, true}, {"inline 30", 30, true}, {"inline 17", 17, true},
        {"inline 30 after a stray word", 30, true, "/W 2 /H 1!/CS /G"}, {"object 8", 8, false},
        {"object 28", 28, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bits = std::to_string(c.bits);
        PdfFixture fixture;
        fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        // An inline image keeps its depth in the page's content, an image object in its own
        // dictionary. The limit has to hold in both places, so each is built here.
        if (c.inlineImage) {
            fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 50] /Contents 4 0 R >>");
            fixture.set(4, PdfFixture::stream("q 40 0 0 40 5 5 cm BI " + std::string(c.beforeBits) + " /BPC " + bits
                + " ID " + pixels + " EI Q"));
        } else {
            fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 50] /Contents 4 0 R"
                           " /Resources << /XObject << /Im 5 0 R >> >> >>");
            fixture.set(4, PdfFixture::stream("q 40 0 0 40 5 5 cm /Im Do Q"));
            fixture.set(5, PdfFixture::stream(pixels, "/Type /XObject /Subtype /Image /Width 2 /Height 1"
                " /ColorSpace /DeviceGray /BitsPerComponent " + bits));
        }
        auto doc = fixture.open();
        ASSERT_TRUE(doc);
        auto p = makeBitmap(50, 50, 8, 200, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
        ASSERT_TRUE(p.context);
        // The 8-bit cases expect true, which shows that the refusals come from the depth and not
        // from the way the pages are built.
        EXPECT_EQ(p.context->drawPdfPage(*doc->page(1)), c.bits <= 16);
    }
}

TEST(PdfTest, RotationIsNotAppliedAndTheCropBoxClips)
{
    auto plain = twoPagePdf();
    struct Case {
        int rotate;
        const char* crop;
        bool squareInside;
    };
    // The square spans x 10..50. A crop box starting at x 60 leaves it out entirely, while one
    // from 0 to 100 keeps it whole even on a turned page.
    const Case cases[] = {{90, nullptr, true}, {180, nullptr, true}, {270, nullptr, true}, {0, "[60 0 200 100]", false},
        {90, "[0 0 100 100]", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotate " << c.rotate << " crop " << (c.crop ? c.crop : "none"));
        auto doc = open(rewritten(plain, c.rotate, c.crop));
        ASSERT_TRUE(doc);
        auto page = doc->page(1);
        // Confirms that the rewritten file really carries the rotation; otherwise the unmoved
        // square below would prove nothing.
        EXPECT_EQ(page->rotation(), c.rotate);
        auto p = makeBitmap(200, 100, 8, 800, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
        // The bitmap keeps the 200 x 100 of the unturned page in each case, and starts as zeros,
        // so a red of 0 means that nothing was painted there.
        ASSERT_TRUE(p.context->drawPdfPage(*page));
        // The square stays where the page's user space puts it, whatever the page's rotation.
        EXPECT_EQ(rgbaAt(p, 30, 70)[0], c.squareInside ? 255 : 0);
        EXPECT_EQ(rgbaAt(p, 15, 55)[0], c.squareInside ? 255 : 0);
        EXPECT_EQ(rgbaAt(p, 55, 70)[0], 0);
    }
}

TEST(PdfTest, APageCopiedIntoADocumentOfItsOwnDrawsThroughTheTransformClippedToItsCropBox)
{
    struct Case {
        const char* name;
        const char* crop;
        Rect paper;
        AffineTransform transform;
        std::uint32_t x, y; // where the square's middle lands, from the top left
        bool drawn;
    } cases[] = {
        {"as it is", nullptr, {0, 0, 200, 100}, AffineTransform::identity(), 30, 70, true},
        {"turned a quarter", nullptr, {0, 0, 100, 200}, {0, -1, 1, 0, 0, 200}, 30, 30, true},
        {"outside the crop box", "[60 0 200 100]", {0, 0, 200, 100}, AffineTransform::identity(), 30, 70, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = open(rewritten(twoPagePdf(), 0, c.crop));
        ASSERT_TRUE(source);
        auto copy = open(source->page(1)->asOnePageDocument(c.paper, c.transform));
        ASSERT_TRUE(copy);
        ASSERT_EQ(copy->pageCount(), 1u);
        // The copy's media box is the paper asked for, not the box of the source page.
        EXPECT_EQ(copy->page(1)->box(PdfBox::Media), c.paper);
        const auto w = std::uint32_t(c.paper.width), h = std::uint32_t(c.paper.height);
        auto p = makeBitmap(w, h, 8, w * 4, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
        std::fill(p.bytes.begin(), p.bytes.end(), 0xFF);
        ASSERT_TRUE(p.context->drawPdfPage(*copy->page(1)));
        const std::uint8_t* at = rgbaAt(p, c.x, c.y);
        // Green tells red ink from white paper: red has 0 there, white has 255. In the cropped
        // case the paper must stay white.
        EXPECT_EQ(at[1], c.drawn ? 0 : 255) << "green of the square's middle";
    }
}

TEST(PdfTest, APageCopiedIntoADocumentOfItsOwnKeepsItsFontProgramAsItIs)
{
    // These bytes are no real font program. A copy that tried to parse or rebuild the font could
    // not give them back unchanged.
    const std::string program = "compact font program bytes";
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 50] /Contents 4 0 R"
                   " /Resources << /Font << /F1 5 0 R >> >> >>");
    fixture.set(4, PdfFixture::stream("BT /F1 12 Tf 5 5 Td (Hi) Tj ET"));
    fixture.set(5, "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Sample /Encoding /MacRomanEncoding"
                   " /FontDescriptor 6 0 R >>");
    fixture.set(6, "<< /Type /FontDescriptor /FontName /ABCDEF+Sample /Flags 32 /FontFile3 7 0 R >>");
    fixture.set(7, PdfFixture::stream(program, "/Subtype /Type1C"));
    auto source = fixture.open();
    ASSERT_TRUE(source);
    auto copy = open(source->page(1)->asOnePageDocument({0, 0, 50, 50}, AffineTransform::identity()));
    ASSERT_TRUE(copy);
    // The copied page's content sits in a form object named Fx0, and the page's fonts are found in
    // that form's resources, not directly in those of the new page.
    const PdfObject* form = copy->page(1)->dictionary()->get("Resources")->get("XObject")->get("Fx0");
    ASSERT_NE(form, nullptr);
    const PdfObject* font = form->get("Resources")->get("Font")->get("F1");
    ASSERT_NE(font, nullptr);
    // The encoding is checked with the program, because together they decide which glyph a
    // character code shows.
    EXPECT_EQ(font->get("Encoding")->nameValue(), "MacRomanEncoding");
    auto data = font->get("FontDescriptor")->get("FontFile3")->streamData();
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), program);
}

TEST(PdfTest, PagesOfADocumentAreReplacedByPagesCopiedAsTheyStand)
{
    // A blank page for page 2 of a two-page document, copied with its own box: the document keeps its
    // page count, page 1 and the order of its pages.
    auto source = open(rewritten(twoPagePdf(), 0, nullptr));
    ASSERT_TRUE(source);
    PdfFixture blank;
    blank.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    blank.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 80 60] /Contents 4 0 R >>");
    blank.set(4, PdfFixture::stream("0 0 1 rg 0 0 80 60 re f"));
    // Paper of the page's own size and the identity transform leave the replacement's content
    // where it stood.
    auto replacement = blank.open()->page(1)->asOnePageDocument({0, 0, 80, 60}, AffineTransform::identity());
    const std::vector<std::uint8_t> document = rewritten(twoPagePdf(), 0, nullptr);
    // Replacements are keyed by page number, counted from 1 as in page(). The result is the bytes
    // of a new document, which has to be opened before its pages can be looked at.
    auto replaced = PdfDocument::replacingPages(document, {{2, replacement}});
    ASSERT_TRUE(replaced);
    auto result = open(*replaced);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->pageCount(), 2u);
    EXPECT_EQ(result->page(1)->box(PdfBox::Media), source->page(1)->box(PdfBox::Media));
    EXPECT_EQ(result->page(2)->box(PdfBox::Media), (Rect{0, 0, 80, 60}));
    auto p = makeBitmap(80, 60, 8, 320, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
    ASSERT_TRUE(p.context->drawPdfPage(*result->page(2)));
    // The replacement paints its whole 80 x 60 paper blue, so the middle pixel is enough to tell
    // that its content came along with its box.
    EXPECT_EQ(rgbaAt(p, 40, 30)[2], 255);
    EXPECT_EQ(rgbaAt(p, 40, 30)[0], 0);
    // A page the document does not have, or a replacement that is no PDF, gives nothing.
    EXPECT_FALSE(PdfDocument::replacingPages(document, {{3, replacement}}));
    // Page 1 exists here, so it is the replacement's bytes that are turned down; in the check
    // before, the replacement is good and the page number is not.
    EXPECT_FALSE(PdfDocument::replacingPages(document, {{1, {'n', 'o'}}}));
}

TEST(PdfTest, DrawingTransformFitsTheBox)
{
    auto doc = open(rewritten(twoPagePdf(), 90, nullptr));
    ASSERT_TRUE(doc);
    auto page = doc->page(1); // 200 x 100, turned to 100 x 200
    // Unlike drawPdfPage(), this transform does take the page's own rotation into account. For
    // this page it maps (x, y) to (y, 200 - x), which sends (0, 0) to (0, 200) and (200, 100) to
    // (100, 0).
    AffineTransform t = page->drawingTransform(PdfBox::Media, Rect{0, 0, 100, 200}, 0, true);
    Point bottomLeft = t.apply({0, 0}), topRight = t.apply({200, 100});
    // A clockwise quarter turn puts the page's bottom left at the top left of the rectangle.
    EXPECT_FLOAT_EQ(bottomLeft.x, 0);
    EXPECT_FLOAT_EQ(bottomLeft.y, 200);
    EXPECT_FLOAT_EQ(topRight.x, 100);
    EXPECT_FLOAT_EQ(topRight.y, 0);
    // Never scaled up: a big rectangle centres the box at its own size.
    AffineTransform big = doc->page(2)->drawingTransform(PdfBox::Media, Rect{0, 0, 600, 800}, 0, true);
    // The spare room is halved on both axes: (600 - 300) / 2 = 150 and (800 - 400) / 2 = 200.
    EXPECT_EQ(big, (AffineTransform{1, 0, 0, 1, 150, 200}));
    AffineTransform half = doc->page(2)->drawingTransform(PdfBox::Media, Rect{0, 0, 150, 400}, 0, true);
    // The width allows 150 / 300 = 0.5 and the height 400 / 400 = 1. The smaller factor is used
    // for both axes, which keeps the page's proportions.
    EXPECT_FLOAT_EQ(half.a, 0.5f);
    EXPECT_FLOAT_EQ(half.d, 0.5f);
}

TEST(PdfContextTest, WritingAFileAppearsOnlyWhenFinished)
{
    TempDir dir;
    fs::path target = dir.path() / "out.pdf";
    {
        // The stream is a temporary that closes at the end of the statement, so the old contents
        // are on disk before the PDF is begun.
        std::ofstream(target) << "old contents";
        auto pdf = PdfContext::createWithFile(target, Rect{0, 0, 100, 100});
        ASSERT_TRUE(pdf);
        (*pdf)->beginPage();
        (*pdf)->fillRect({0, 0, 10, 10});
        (*pdf)->endPage();
        std::ifstream before(target);
        std::string old((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
        // A page has already been drawn and ended, yet a reader of the target still gets the old
        // file; the new one takes its place at close().
        EXPECT_EQ(old, "old contents");
        EXPECT_TRUE((*pdf)->close());
        EXPECT_EQ((*pdf)->pageCount(), 1);
    }
    std::ifstream in(target, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto doc = open(bytes);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageCount(), 1u);
    // The target is the one entry in the folder, so whatever the writer used on the way is gone as
    // well.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no temporary left";
    // Places and sizes that cannot work are refused when the context is made, not at the close: a
    // missing folder, no consumer, a page without width.
    EXPECT_FALSE(PdfContext::createWithFile(dir.path() / "missing" / "out.pdf", Rect{0, 0, 100, 100}));
    EXPECT_FALSE(PdfContext::create(nullptr, Rect{0, 0, 100, 100}));
    EXPECT_FALSE(PdfContext::create(DataConsumer::create({}), Rect{0, 0, 0, 100}));
}

TEST(PdfContextTest, AnImageDrawnAgainIsWrittenOnce)
{
    // The same pixels on two pages and twice on one page make one image object; other pixels another.
    std::vector<std::uint8_t> photo(32 * 32 * 3), other(32 * 32 * 3, 0x80);
    for (std::size_t i = 0; i < photo.size(); ++i)
        photo[i] = std::uint8_t(i * 7);
    std::vector<std::uint8_t> bytes;
    auto pdf = PdfContext::create(DataConsumer::appendingTo(bytes), Rect{0, 0, 100, 100});
    ASSERT_TRUE(pdf);
    for (int page = 0; page < 2; ++page) {
        (*pdf)->beginPage();
        for (const auto* samples : {&photo, &photo, &other}) {
            // A new image over a new copy of the bytes is made for each drawing, so the writer can
            // recognise a repeat only by its content, not by the object. A row is 32 * 3 = 96
            // bytes.
            auto image = Image::create({32, 32, 8, 24, 96, 0}, ColorSpace::deviceRGB(), DataProvider::withCopy(*samples));
            ASSERT_TRUE(image);
            EXPECT_TRUE((*pdf)->drawImage({10, 10, 32, 32}, **image));
        }
        (*pdf)->endPage();
    }
    ASSERT_TRUE((*pdf)->close());
    const std::string text(bytes.begin(), bytes.end());
    std::size_t images = 0;
    for (std::size_t at = text.find("/Subtype /Image"); at != std::string::npos; at = text.find("/Subtype /Image", at + 1))
        ++images;
    // Six drawings, three on each of two pages, leave two image objects. The images have no alpha;
    // a soft mask would be an image object of its own and would be counted as well.
    EXPECT_EQ(images, 2u);
    EXPECT_TRUE(open(bytes));
}

TEST(PdfContextTest, RefusingConsumerFailsTheClose)
{
    // The consumer takes no bytes at all. Making the context and a page still goes through, and
    // the refusal is reported by close(), whose result therefore has to be checked.
    auto pdf = PdfContext::create(DataConsumer::create([](const std::uint8_t*, std::size_t) { return std::size_t(0); }),
        Rect{0, 0, 100, 100});
    ASSERT_TRUE(pdf);
    (*pdf)->beginPage();
    (*pdf)->endPage();
    EXPECT_FALSE((*pdf)->close());
}

namespace {

// Encodes a blue picture with a red top row through cairo, which counts y downwards, so row 0 is
// the top. The ARGB32 surface gives a PNG with alpha and the RGB24 one a PNG without. With alpha,
// the bottom right pixel is made fully transparent, so the sides need at least two pixels for the
// marks to stay apart.
std::vector<std::uint8_t> pngOf(int width, int height, bool alpha)
{
    cairo_surface_t* s = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 0, 0, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, width, 1); // top row red
    cairo_fill(cr);
    if (alpha) {
        // Painting with a transparent colour in the usual way would leave the blue as it is; the
        // clear operator removes it.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, width - 1, height - 1, 1, 1); // bottom right transparent
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::vector<std::uint8_t> out;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(closure);
            v->insert(v->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

// Encodes a plain green picture with libjpeg into memory. The library's standard error handler
// ends the process on a fatal error, so there is no failure to hand back.
std::vector<std::uint8_t> jpegOf(int width, int height)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer lets libjpeg allocate and grow it. The pointer and the size are
    // final only after jpeg_finish_compress().
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality comes
    // afterwards, because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    for (int x = 0; x < width; ++x)
        row[3 * x + 1] = 255; // green
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        // The call advances next_scanline itself, which ends the loop. The same green row is used
        // each time.
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    // The buffer came from libjpeg's malloc and belongs to the caller, so it is freed here, after
    // the copy.
    free(buffer);
    return out;
}

} // namespace

TEST(ImageTest, DecodesPngAndJpeg)
{
    auto png = Image::decodePNG(DataProvider::withCopy(pngOf(5, 3, true)));
    ASSERT_TRUE(png) << png.error().describe();
    EXPECT_EQ((*png)->width(), 5u);
    EXPECT_EQ((*png)->height(), 3u);
    // Decoding keeps the PNG's alpha unmultiplied; toPremultipliedRGBA() does the multiplying
    // below.
    EXPECT_EQ((*png)->alphaInfo(), AlphaInfo::Last);
    auto rgba = (*png)->toPremultipliedRGBA();
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[2], 0);
    // Row 2 starts at byte 5 * 4 * 2 = 40, and its blue is 2 further on. The next index, 59, is
    // the last byte of the 60 and so the alpha of the last pixel.
    EXPECT_EQ(rgba[5 * 4 * 2 + 2], 255) << "last row blue";
    EXPECT_EQ(rgba[5 * 4 * 3 - 1], 0) << "last pixel transparent";

    auto opaque = Image::decodePNG(DataProvider::withCopy(pngOf(4, 4, false)));
    ASSERT_TRUE(opaque);
    EXPECT_EQ((*opaque)->alphaInfo(), AlphaInfo::None);
    // Without alpha a pixel takes three bytes, with no unused fourth one.
    EXPECT_EQ((*opaque)->bitsPerPixel(), 24u);

    auto jpeg = Image::decodeJPEG(DataProvider::withCopy(jpegOf(8, 8)));
    ASSERT_TRUE(jpeg) << jpeg.error().describe();
    EXPECT_EQ((*jpeg)->width(), 8u);
    EXPECT_EQ((*jpeg)->colorSpace()->model(), ColorModel::RGB);
    // JPEG is lossy, so the green is only required to be close to 255.
    EXPECT_GT((*jpeg)->toPremultipliedRGBA()[1], 240);
}

TEST(ImageTest, RefusesBrokenImageData)
{
    auto png = pngOf(5, 3, true);
    auto jpeg = jpegOf(8, 8);
    // Empty data, a few stray bytes, a PNG cut in half and a JPEG cut after 20 bytes; each of them
    // goes to both decoders.
    std::vector<std::vector<std::uint8_t>> broken = {
        {}, {1, 2, 3}, std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2),
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20)};
    for (const auto& bytes : broken) {
        EXPECT_FALSE(Image::decodePNG(DataProvider::withCopy(bytes)));
        EXPECT_FALSE(Image::decodeJPEG(DataProvider::withCopy(bytes)));
    }
    // A sound file of the other format is refused too: a decoder does not pass the data on to its
    // neighbour.
    EXPECT_FALSE(Image::decodeJPEG(DataProvider::withCopy(png)));
    EXPECT_FALSE(Image::decodePNG(DataProvider::withCopy(jpeg)));
}

TEST(ImageTest, DrawnWithItsFirstRowOnTop)
{
    // 1 x 2 RGB image: top row red, bottom row blue.
    std::vector<std::uint8_t> pixels = {255, 0, 0, 0, 0, 255};
    auto image = Image::create({1, 2, 8, 24, 3, 0}, ColorSpace::deviceRGB(), DataProvider::withCopy(pixels));
    ASSERT_TRUE(image);
    auto p = makeBitmap(2, 2, 8, 8, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
    // The single column is stretched over two pixels, so both corners read below have the colour
    // of their row.
    ASSERT_TRUE(p.context->drawImage({0, 0, 2, 2}, **image));
    EXPECT_EQ(rgbaAt(p, 0, 0)[0], 255);
    EXPECT_EQ(rgbaAt(p, 1, 1)[2], 255);
    EXPECT_EQ(rgbaAt(p, 1, 1)[0], 0);

    // The rectangle counts from the image's top, unlike those for drawing: y 1 is the second row,
    // the blue one.
    auto part = Image::withImageInRect(*image, {0, 1, 1, 1});
    ASSERT_TRUE(part);
    EXPECT_EQ((*part)->height(), 1u);
    EXPECT_EQ((*part)->toPremultipliedRGBA()[2], 255);
    EXPECT_FALSE(Image::withImageInRect(*image, {5, 5, 1, 1}));
    // Three-component pixels cannot be read in a one-component space, so the exchange is refused.
    EXPECT_FALSE(Image::withColorSpace(*image, ColorSpace::deviceGray()));
    // Three rows of 3 bytes need 9 bytes, and the provider has 6.
    EXPECT_FALSE(Image::create({1, 3, 8, 24, 3, 0}, ColorSpace::deviceRGB(), DataProvider::withCopy(pixels)))
        << "too few bytes for three rows";
}

TEST(ImageTest, ThirtyTwoBitRGBReadsAsSampleBySample)
{
    // Every 32-bit layout of 8-bit RGB, premultiplied or not, in both byte orders: the whole-row road
    // gives the values of the general one.
    std::vector<std::uint8_t> pixels(64 * 4);
    // From pixel to pixel each sample moves by 4 * 97 + 31 = 419, or 163 modulo 256; as that is
    // odd, the 64 pixels have 64 different alphas. The first pixel is 0, 97, 194, 35: some colours
    // exceed their alpha, and both roads must agree on those too.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t((i * 97 + i / 4 * 31) & 0xFF);
    for (AlphaInfo alpha : {AlphaInfo::PremultipliedLast, AlphaInfo::PremultipliedFirst, AlphaInfo::Last, AlphaInfo::First,
             AlphaInfo::NoneSkipLast, AlphaInfo::NoneSkipFirst})
        for (std::uint32_t order : {ByteOrder::Default, ByteOrder::Little32}) {
            SCOPED_TRACE(testing::Message() << "alpha " << int(alpha) << ", order " << order);
            auto image = Image::create({64, 1, 8, 32, 256, std::uint32_t(alpha) | order}, ColorSpace::deviceRGB(),
                DataProvider::withCopy(pixels));
            ASSERT_TRUE(image);
            // The hook is in force only while the scoped object lives. Doing this conversion
            // inside a lambda ends it before the second conversion, which then takes the whole-row
            // road.
            const auto general = [&] {
                platform::TestHook<BitmapContext::SampleBySample>::Scoped sampleBySample(
                    std::make_shared<BitmapContext::SampleBySample>());
                return (*image)->toPremultipliedRGBA();
            }();
            EXPECT_EQ((*image)->toPremultipliedRGBA(), general);
        }
}

TEST(ImageTest, MasksAndMaskingColours)
{
    std::vector<std::uint8_t> pixels = {255, 0, 0, 0, 0, 255}; // 2 x 1: red, blue
    auto image = *Image::create({2, 1, 8, 24, 6, 0}, ColorSpace::deviceRGB(), DataProvider::withCopy(pixels));
    // The numbers are a lowest and a highest value per component. Red (255, 0, 0) lies within
    // 200..255, 0..10 and 0..10 and disappears; blue fails already on its red of 0 and stays.
    auto masked = Image::withMaskingColor(image, {200, 255, 0, 10, 0, 10}); // red is not painted
    ASSERT_TRUE(masked);
    auto rgba = (*masked)->toPremultipliedRGBA();
    EXPECT_EQ(rgba[3], 0);
    EXPECT_EQ(rgba[7], 255);
    // The highest bit belongs to the first pixel: 0x40 is 01 followed by zeros. In a stencil 0
    // paints and 1 does not, so red stays here and blue goes, the reverse of the masking colour.
    std::vector<std::uint8_t> stencilBits = {0x40}; // 2 x 1 at 1 bit: paint, don't paint
    auto stencil = Image::createMask(2, 1, 1, 1, DataProvider::withCopy(stencilBits));
    ASSERT_TRUE(stencil);
    auto withMask = Image::withMask(image, *stencil);
    ASSERT_TRUE(withMask);
    rgba = (*withMask)->toPremultipliedRGBA();
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[7], 0);
    // Three components need six numbers, so two are refused.
    EXPECT_FALSE(Image::withMaskingColor(image, {1, 2}));
}

TEST(LayerTest, DrawnIntoAnotherContext)
{
    auto p = makeBitmap(4, 4, 8, 16, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
    auto layer = Layer::create(*p.context, {2, 2});
    ASSERT_TRUE(layer);
    layer->context()->setFillColor(0, 0, 1, 1);
    layer->context()->fillRect({0, 0, 1, 1}); // the layer's bottom left pixel
    // The layer's bottom left corner goes to (2, 2) of user space, and its blue pixel to the row 4
    // - 1 - 2 = 1 from the top.
    layer->drawAt(*p.context, {2, 2});
    EXPECT_EQ(rgbaAt(p, 2, 1)[2], 255);
    EXPECT_EQ(rgbaAt(p, 3, 0)[2], 0);
    EXPECT_FALSE(Layer::create(*p.context, {0, 2}));
}

TEST(LayerTest, PixelsAreTopRowFirstAndWritableBeforeTheNextDrawing)
{
    auto p = makeBitmap(2, 2, 8, 8, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
    auto layer = Layer::create(*p.context, {2, 2});
    ASSERT_TRUE(layer);
    layer->context()->setFillColor(0, 0, 1, 1);
    layer->context()->fillRect({0, 0, 1, 1}); // bottom left
    Layer::Pixels pixels = layer->pixels();
    ASSERT_NE(pixels.data, nullptr);
    EXPECT_EQ(pixels.width, 2);
    EXPECT_EQ(pixels.height, 2);
    const auto at = [&](int x, int y) -> std::uint32_t& {
        // The stride is in bytes, so the row is found through a byte pointer before the column is
        // counted in 32-bit pixels.
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels.data) + std::size_t(y) * pixels.stride)[x];
    };
    // A pixel is one word with alpha in the top byte, then red, green and blue: FF0000FF is opaque
    // blue. The fill at the bottom left is found in row 1, the last.
    EXPECT_EQ(at(0, 1), 0xFF0000FFu);
    EXPECT_EQ(at(0, 0), 0u);
    // A half-transparent red written by hand reaches the next drawing.
    at(1, 0) = 0x80800000u;
    // Has to follow writing by hand and come before the next drawing, so that the drawing library
    // does not go on using what it knew of the pixels.
    layer->didChangePixels();
    layer->drawAt(*p.context, {0, 0});
    // Colours are premultiplied, so half-transparent red has 0x80 in both red and alpha, and it
    // arrives unchanged on a transparent target.
    EXPECT_EQ(rgbaAt(p, 1, 0)[0], 0x80);
    EXPECT_EQ(rgbaAt(p, 1, 0)[3], 0x80);
    // A recording layer keeps drawing commands and has no pixels to hand out, hence the null
    // pointer.
    EXPECT_EQ(Layer::createRecording({4, 4})->pixels().data, nullptr);
}

TEST(LayerTest, ClearedLayerTakesARecordingAsANewOneDoes)
{
    auto p = makeBitmap(4, 4, 8, 16, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
    auto recording = Layer::createRecording({4, 4});
    ASSERT_TRUE(recording);
    recording->context()->setShouldAntialias(false);
    // Half-transparent, so that anything left beneath it would show through and spoil the
    // comparison.
    recording->context()->setFillColor(1, 0, 0, 0.5);
    recording->context()->fillRect({1, 1, 2, 2});
    auto fresh = Layer::create(*p.context, {4, 4});
    auto reused = Layer::create(*p.context, {4, 4});
    ASSERT_TRUE(fresh && reused);
    recording->drawAt(*fresh->context(), {0, 0});
    // Drawn into once, then its pixels written by hand without a word to the drawing library (as a
    // band's rows are), then cleared: nothing of either stays.
    reused->context()->setFillColor(0, 1, 0, 1);
    reused->context()->fillRect({0, 0, 4, 4});
    reused->clear();
    Layer::Pixels pixels = reused->pixels();
    ASSERT_NE(pixels.data, nullptr);
    // The top left corner lies outside the recorded square, so nothing but the clear that follows
    // can remove this white.
    pixels.data[0] = 0xFFFFFFFFu;
    reused->clear();
    recording->drawAt(*reused->context(), {0, 0});
    const Layer::Pixels expected = fresh->pixels();
    pixels = reused->pixels();
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(std::memcmp(reinterpret_cast<const std::uint8_t*>(pixels.data) + std::size_t(y) * pixels.stride,
                      reinterpret_cast<const std::uint8_t*>(expected.data) + std::size_t(y) * expected.stride, 16),
            0)
            << "row " << y;
}

TEST(LayerTest, RecordingLayerReplaysWhatReachesEachTarget)
{
    // A layer as tall as four targets, drawn into each at its own height: each target gets its quarter.
    auto layer = Layer::createRecording({4, 16});
    ASSERT_TRUE(layer);
    layer->context()->setShouldAntialias(false);
    layer->context()->setFillColor(0, 0, 1, 1);
    layer->context()->fillRect({0, 5, 2, 6}); // rows 5 to 10 from the bottom
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(quarter);
        auto p = makeBitmap(4, 4, 8, 16, ColorSpace::deviceRGB(), std::uint32_t(AlphaInfo::PremultipliedLast));
        // Moving the layer down by 4 for each quarter brings rows 4 * quarter to 4 * quarter + 3
        // onto the target; what falls outside it is cut off.
        layer->drawAt(*p.context, {0, -4.0f * float(quarter)});
        for (int y = 0; y < 4; ++y) {
            // In quarter 1 the target's top row is 4 + 3 = 7 from the layer's bottom, which is
            // blue, and its lowest row is 4, which is not. Quarters 0 and 3 miss the rectangle
            // altogether.
            const int fromBottom = 4 * quarter + (3 - y);
            EXPECT_EQ(rgbaAt(p, 0, std::uint32_t(y))[2], fromBottom >= 5 && fromBottom <= 10 ? 255 : 0) << "row " << y;
            // The rectangle is two pixels wide, so column 3 stays empty at whatever height.
            EXPECT_EQ(rgbaAt(p, 3, std::uint32_t(y))[2], 0);
        }
    }
    EXPECT_FALSE(Layer::createRecording({4, 0}));
}

TEST(ColorProfileTest, OpensFromFileAndData)
{
    TempDir dir;
    auto srgb = ColorProfile::sRGB();
    auto bytes = srgb->data();
    // An ICC header alone takes 128 bytes; a usable profile has its tags after it.
    ASSERT_GT(bytes.size(), 128u);
    fs::path file = dir.path() / "sRGB.icc";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is opened below.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    auto fromFile = ColorProfile::openFile(file);
    ASSERT_TRUE(fromFile) << fromFile.error().describe();
    auto fromData = ColorProfile::openData(bytes);
    ASSERT_TRUE(fromData);
    for (const auto& profile : {*fromFile, *fromData}) {
        EXPECT_EQ(profile->colorSpaceSignature(), 0x52474220u); // 'RGB '
        auto desc = profile->tag(0x64657363);                   // 'desc'
        ASSERT_TRUE(desc);
        // A tag's data begins with 8 bytes of type and reserved space, so a description with any
        // content is longer than that.
        EXPECT_GT(desc->size(), 8u);
        EXPECT_FALSE(profile->tag(0x7a7a7a7a));
        EXPECT_EQ(ColorSpace::withProfile(profile)->model(), ColorModel::RGB);
    }
    // Longer than the 128-byte header, so it has to be refused for its content and not for its
    // length.
    std::vector<std::uint8_t> garbage(300, 7);
    EXPECT_FALSE(ColorProfile::openData(garbage));
    EXPECT_FALSE(ColorProfile::openData({}));
    EXPECT_FALSE(ColorProfile::openFile(dir.path() / "missing.icc"));
    EXPECT_TRUE(ColorSpace::named("sRGB"));
    EXPECT_FALSE(ColorSpace::named("NoSuchSpace"));
}

TEST(PdfContextTest, WritesTheOutputIntentIntoTheCatalog)
{
    std::vector<std::uint8_t> written;
    auto consumer = DataConsumer::create([&](const std::uint8_t* bytes, std::size_t count) {
        written.insert(written.end(), bytes, bytes + count);
        return count;
    });
    PdfInfo info;
    PdfOutputIntent intent;
    intent.subtype = "GTS_PDFX";
    intent.identifier = "CGATS TR 001";
    // The writer is handed the bytes of an RGB profile, and the component count of 3 checked below
    // fits it.
    intent.profile = ColorProfile::sRGB()->data();
    info.outputIntent = intent;
    auto pdf = PdfContext::create(consumer, Rect{0, 0, 100, 100}, info);
    ASSERT_TRUE(pdf);
    (*pdf)->beginPage();
    (*pdf)->fillRect({0, 0, 10, 10});
    // The page has not been ended at this point; close() still brings it into the document, as the
    // page count shows.
    ASSERT_TRUE((*pdf)->close());
    auto doc = open(written);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageCount(), 1u);
    const PdfObject* intents = doc->catalog()->get("OutputIntents");
    ASSERT_TRUE(intents && intents->type() == PdfObjectType::Array && intents->count() == 1);
    const PdfObject* entry = intents->at(0);
    EXPECT_EQ(entry->get("S")->nameValue(), "GTS_PDFX");
    EXPECT_EQ(entry->get("OutputConditionIdentifier")->stringValue(), "CGATS TR 001");
    // This field was left unset in the intent, and an unset field leaves its key out instead of
    // writing an empty string.
    EXPECT_EQ(entry->get("OutputCondition"), nullptr);
    const PdfObject* profile = entry->get("DestOutputProfile");
    ASSERT_TRUE(profile && profile->type() == PdfObjectType::Stream);
    EXPECT_EQ(profile->get("N")->integerValue(), 3);
    // The stream has to give back the profile byte for byte, whatever encoding it was stored in.
    EXPECT_EQ(*profile->streamData(), intent.profile);
}
