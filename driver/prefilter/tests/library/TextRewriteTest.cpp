// Text rewritten as glyph outlines from the embedded programs, read back and drawn: each font route
// fills its glyphs where the text stands, and rendering mode 7 clips to them.
#include "LumisiftJob.h"
#include <testing/PdfFixture.h>
#include "../RenderedPage.h"

#include <platform/graphics/PdfPage.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

using namespace lumisift_test;

namespace {

// Reads the whole fixture in binary mode, since a font program holds arbitrary bytes, zeros
// included, which the string carries by its length. A name that cannot be opened gives an empty
// string.
std::string fontFixture(const std::string& name)
{
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/platform/graphics/tests/data/fonts/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The settings every conversion in these tests uses: the photo settings with ColorManagement set
// to 0.
platform::Value redEyeOnly()
{
    platform::Value settings = photoSettings();
    settings.set("ColorManagement", 0);
    return settings;
}

// One 200 x 100 page per content, each with the font resource F1 (object 3, its program object 4) given;
// objects 5 to 9 are free for the font's other parts.
std::vector<std::uint8_t> textPages(const std::string& font, const std::string& program, const std::vector<std::string>& contents,
    const std::map<int, std::string>& parts = {})
{
    // The extra parts go in first and should keep to objects 5 to 9: 2 is the page tree, 3 and 4
    // the font and its program, and everything from 10 up belongs to the pages.
    PdfFixture fixture;
    for (const auto& [number, body] : parts)
        fixture.set(number, body);
    std::string kids;
    const int first = 10;
    // Page i is object 10 + 2i and its content stream the object after it, so two contents give
    // pages 10 and 12 with streams 11 and 13. The loop below that writes them must use the same
    // numbering as these Kids references.
    for (std::size_t i = 0; i < contents.size(); ++i)
        kids += std::to_string(first + 2 * int(i)) + " 0 R ";
    // The media box and the font resource stand on the page-tree node alone, so the pages written
    // below reach both by inheritance.
    fixture.set(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size())
            + " /MediaBox [0 0 200 100] /Resources << /Font << /F1 3 0 R >> >> >>");
    fixture.set(3, font);
    fixture.set(4, program);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        fixture.set(first + 2 * int(i), "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(first + 2 * int(i) + 1) + " 0 R >>");
        fixture.set(first + 2 * int(i) + 1, PdfFixture::stream(contents[i]));
    }
    return fixture.bytes();
}

// The two thresholds leave a wide gap between them, so a pixel on a blended glyph edge may be
// neither. Pure red is neither as well, which is why the clip test asks redAt() for it.
bool dark(RenderedPage::Rgb c) { return c.r < 100 && c.g < 100 && c.b < 100; }
bool white(RenderedPage::Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }

// The tiny fonts' A is the square 100..300 x 0..700 of the em and B 100..400 x 0..700, both 600 wide; at
// size 100 from (10, 20) they cover x 20..40 and 80..110, y 20..90 (10..80 from the page top).
void expectTinyGlyphs(const RenderedPage& page)
{
    // Probes the middle of A and of B, then three places that must stay blank: the gap between the
    // glyphs, a spot under A below the baseline (80 from the page top), and the space right of the
    // text. B is in place only if A's advance was applied: 10 + 0.6 * 100 + 0.1 * 100 = 80 is its
    // left edge.
    EXPECT_TRUE(dark(page.at(30, 45)));
    EXPECT_TRUE(dark(page.at(95, 45)));
    EXPECT_TRUE(white(page.at(60, 45)));
    EXPECT_TRUE(white(page.at(30, 95)));
    EXPECT_TRUE(white(page.at(150, 45)));
}

const std::string kShowAB = "BT /F1 100 Tf 10 20 Td (AB) Tj ET";
// Mode 7 adds the glyph of A to the clip; the red fill then shows only inside it.
const std::string kClipToA = "BT 7 Tr /F1 100 Tf 10 20 Td (A) Tj ET 1 0 0 rg 0 0 200 100 re f";

} // namespace

// Both programs hold the same two shapes, so one set of probes serves a TrueType program
// (FontFile2) and a compact one (FontFile3).
TEST(TextRewrite, GlyphsOfEachEmbeddedRouteAreFilledWhereTheTextStands)
{
    struct Case {
        const char* name;
        std::string font, program;
    } const cases[] = {
        {"TrueType",
            "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Tiny /FirstChar 65 /LastChar 66 /Widths [600 600] "
            "/FontDescriptor << /Type /FontDescriptor /FontName /ABCDEF+Tiny /Flags 32 /FontFile2 4 0 R >> >>",
            PdfFixture::stream(fontFixture("tiny.ttf"))},
        {"Type 1C",
            "<< /Type /Font /Subtype /Type1 /BaseFont /TinyCFF /FirstChar 65 /LastChar 66 /Widths [600 600] "
            "/FontDescriptor << /Type /FontDescriptor /FontName /TinyCFF /Flags 32 /FontFile3 4 0 R >> >>",
            PdfFixture::stream(fontFixture("tiny.cff"), "/Subtype /Type1C")},
    };
    for (const Case& c : cases) {
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the trace names
        // the case it stopped in.
        SCOPED_TRACE(c.name);
        LumisiftJob job;
        // The two contents become two pages sharing one font: page 1 fills the glyphs, page 2
        // clips to A.
        Conversion result = job.convert(textPages(c.font, c.program, {kShowAB, kClipToA}), redEyeOnly());
        ASSERT_EQ(result.converted, 0);
        auto document = result.document();
        ASSERT_TRUE(document);
        ASSERT_EQ(document->pageCount(), 2u);
        expectTinyGlyphs(RenderedPage::of(*document->page(1)));
        RenderedPage clipped = RenderedPage::of(*document->page(2));
        // The red rectangle covers the full page, so the white probes beside A hold only if the
        // clip took effect. PDF applies a text clip at ET, which is why the fill comes after it.
        EXPECT_TRUE(clipped.redAt(30, 45));
        EXPECT_TRUE(white(clipped.at(60, 45)));
        EXPECT_TRUE(white(clipped.at(150, 45)));
    }
}

TEST(TextRewrite, Type1ProgramTextIsDrawn)
{
    const char* path = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
    std::ifstream in(path, std::ios::binary);
    // The font belongs to the system and not to the fixtures, so a machine without it skips the
    // test instead of failing.
    if (!in)
        GTEST_SKIP() << "no Type 1 font installed (" << path << ")";
    std::string program {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LumisiftJob job;
    // A bold stroke of "l" glyphs: a column of ink at the start of the text.
    Conversion result = job.convert(textPages("<< /Type /Font /Subtype /Type1 /BaseFont /NimbusSans-Regular "
                                              "/FontDescriptor << /FontName /NimbusSans-Regular /FontFile 4 0 R >> >>",
                                        PdfFixture::stream(program, "/Length1 0 /Length2 0 /Length3 0"),
                                        {"BT /F1 100 Tf 10 20 Td (l) Tj ET"}),
        redEyeOnly());
    // The stream dictionary gives 0 for all three section lengths, so they do not tell where the
    // program's clear and encrypted parts begin. The font has no Widths either; with a single
    // glyph shown, the advance does not affect the probes.
    ASSERT_EQ(result.converted, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    RenderedPage page = RenderedPage::of(*document->page(1));
    // Row 50 lies 30 points above the baseline, so it crosses the stem of the l. Counting dark
    // pixels over x 10..39 avoids tying the test to the stem's exact position or width in the
    // installed font.
    int ink = 0;
    for (std::uint32_t x = 10; x < 40; ++x)
        ink += dark(page.at(x, 50)) ? 1 : 0;
    EXPECT_GT(ink, 3);
    EXPECT_TRUE(white(page.at(150, 50)));
}

namespace {

// A Type 0 font over the descendant in object 5, with the encoding and, when given, a ToUnicode stream
// (object 6) mapping the two codes shown to "A" and "B".
std::string type0Font(const std::string& encoding, bool toUnicode)
{
    // The flag decides only whether the font refers to object 6. The object itself may be in the
    // file either way, as it is in the cases below.
    return "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+Tiny /Encoding /" + encoding
        + " /DescendantFonts [5 0 R]" + (toUnicode ? " /ToUnicode 6 0 R" : "") + " >>";
}

// DW gives every CID a width of 600, the same advance as in the simple fonts, so
// expectTinyGlyphs() holds here too. The fontFile argument is the descriptor key under which
// object 4 is embedded, and extra takes further entries such as CIDToGIDMap.
std::string descendant(const std::string& subtype, const std::string& fontFile, const std::string& extra = "")
{
    return "<< /Type /Font /Subtype /" + subtype + " /BaseFont /ABCDEF+Tiny /CIDSystemInfo << /Registry (Adobe) "
           "/Ordering (Identity) /Supplement 0 >> /DW 600 " + extra + " /FontDescriptor << /Type /FontDescriptor "
           "/FontName /ABCDEF+Tiny /Flags 4 /" + fontFile + " 4 0 R >> >>";
}

// Both codes are hex and need four digits, because the codespace range declares two-byte codes.
std::string toUnicode(const std::string& first, const std::string& second)
{
    return PdfFixture::stream("/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /T def "
                              "1 begincodespacerange <0000> <FFFF> endcodespacerange 2 beginbfchar <" + first + "> <0041> <"
        + second + "> <0042> endbfchar endcmap CMapName currentdict /CMap defineresource pop end end");
}

// The CID-to-glyph map of a CIDFontType2 font: glyph 1 for CID 100, glyph 2 for CID 200.
std::string widths(int first, int last)
{
    // Writes one entry per code with both ends included, as the Widths array must match FirstChar
    // and LastChar: widths(65, 231) gives 167 entries of 600.
    std::string out = "/FirstChar " + std::to_string(first) + " /LastChar " + std::to_string(last) + " /Widths [";
    for (int code = first; code <= last; ++code)
        out += " 600";
    return out + " ]";
}

std::string cidToGlyphStream()
{
    // Two bytes per CID, high byte first, for CIDs 0 to 200: 402 bytes. The low byte of CID 100 is
    // at offset 201 and that of CID 200 at 401, the last one. All other CIDs stay at glyph 0.
    std::string map(2 * 201, '\0');
    map[2 * 100 + 1] = 1;
    map[2 * 200 + 1] = 2;
    return PdfFixture::stream(map);
}

} // namespace

TEST(TextRewrite, CIDGlyphsAreFoundByTheirCodeWithAndWithoutToUnicode)
{
    // The shown member holds the hex digits of two two-byte codes. Under Identity-H a code is its
    // CID, so 006400C8 shows CIDs 100 and 200.
    struct Case {
        const char* name;
        std::string descendant, program, shown;
        bool toUnicode;
    };
    const std::string compact = PdfFixture::stream(fontFixture("cid.cff"), "/Subtype /CIDFontType0C");
    const std::string trueType = PdfFixture::stream(fontFixture("tiny.ttf"));
    // With the identity map a CID is the glyph index itself, so 0001 and 0002 pick glyphs 1 and 2
    // directly; with the stream in object 7, CIDs 100 and 200 lead to the same two. The pairs with
    // and without ToUnicode expect the same drawing, so finding a glyph must not depend on that
    // map.
    const Case cases[] = {
        {"CID compact, ToUnicode", descendant("CIDFontType0", "FontFile3"), compact, "006400C8", true},
        {"CID compact, no ToUnicode", descendant("CIDFontType0", "FontFile3"), compact, "006400C8", false},
        {"CID TrueType, identity, ToUnicode", descendant("CIDFontType2", "FontFile2", "/CIDToGIDMap /Identity"), trueType,
            "00010002", true},
        {"CID TrueType, identity, no ToUnicode", descendant("CIDFontType2", "FontFile2", "/CIDToGIDMap /Identity"), trueType,
            "00010002", false},
        {"CID TrueType, glyph map", descendant("CIDFontType2", "FontFile2", "/CIDToGIDMap 7 0 R"), trueType, "006400C8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LumisiftJob job;
        // Objects 6 and 7 are written for every case, but count only where the font or its
        // descendant refers to them.
        const std::map<int, std::string> parts = {{5, c.descendant},
            {6, toUnicode(c.shown.substr(0, 4), c.shown.substr(4))}, {7, cidToGlyphStream()}};
        Conversion result = job.convert(textPages(type0Font("Identity-H", c.toUnicode), c.program,
                                            {"BT /F1 100 Tf 10 20 Td <" + c.shown + "> Tj ET"}, parts),
            redEyeOnly());
        ASSERT_EQ(result.converted, 0);
        auto document = result.document();
        ASSERT_TRUE(document);
        // A page printed as it stands would show the same glyphs through its own font, so the
        // drawing alone does not prove the rewrite. This check does: the result must hold no
        // fonts.
        EXPECT_FALSE(result.keepsFonts());
        expectTinyGlyphs(RenderedPage::of(*document->page(1)));
    }
}

TEST(TextRewrite, ACodeWithoutItsGlyphPrintsThePageAsItStands)
{
    // CID 150 has no glyph in the program: the page is printed from the job's own PDF, with its font.
    LumisiftJob job;
    // The font has no ToUnicode here, and the string pairs code 0064 (CID 100, the A) with 0096
    // (CID 150).
    const std::map<int, std::string> parts = {{5, descendant("CIDFontType0", "FontFile3")}};
    Conversion result = job.convert(textPages(type0Font("Identity-H", false),
                                        PdfFixture::stream(fontFixture("cid.cff"), "/Subtype /CIDFontType0C"),
                                        {"BT /F1 100 Tf 10 20 Td <00640096> Tj ET"}, parts),
        redEyeOnly());
    // Falling back to the page's own content still counts as a successful conversion; keepsFonts()
    // is what tells the two outcomes apart.
    ASSERT_EQ(result.converted, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    EXPECT_TRUE(result.keepsFonts());
    RenderedPage page = RenderedPage::of(*document->page(1));
    // A must still be drawn even though its neighbour has no glyph. Nothing is probed at x
    // 70..130, where the second code stands, so its appearance is left open.
    EXPECT_TRUE(dark(page.at(30, 45)));
    EXPECT_TRUE(white(page.at(150, 45)));
}

TEST(TextRewrite, MacRomanCodesFindTheirGlyphsLigaturesAndAccentsIncluded)
{
    // A and the ligature fi (0xDE) at size 100 from (10, 20): A x 20..40, fi x 80..120.
    const std::string shown = "BT /F1 100 Tf 10 20 Td (A\\336) Tj ET";
    struct Case {
        const char* name;
        std::string font, program;
    } const cases[] = {
        {"TrueType with a Macintosh cmap only",
            "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+MacTiny " + widths(65, 231) + " /Encoding "
            "/MacRomanEncoding /FontDescriptor << /Type /FontDescriptor /FontName /ABCDEF+MacTiny /Flags 32 /FontFile2 4 0 R >> >>",
            PdfFixture::stream(fontFixture("macroman.ttf"))},
        {"Type 1C",
            "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+TinyAccents " + widths(65, 231)
                + " /Encoding /MacRomanEncoding /FontDescriptor << /Type /FontDescriptor /FontName /ABCDEF+TinyAccents /Flags 32 /FontFile3 4 0 R >> >>",
            PdfFixture::stream(fontFixture("ligature-and-accent.cff"), "/Subtype /Type1C")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LumisiftJob job;
        Conversion result = job.convert(textPages(c.font, c.program, {shown}), redEyeOnly());
        ASSERT_EQ(result.converted, 0);
        auto document = result.document();
        ASSERT_TRUE(document);
        EXPECT_FALSE(result.keepsFonts());
        RenderedPage page = RenderedPage::of(*document->page(1));
        EXPECT_TRUE(dark(page.at(30, 45)));
        // The ligature's left edge at 80 again includes A's advance of 60, so this probe at its
        // middle checks the code's glyph and its position together.
        EXPECT_TRUE(dark(page.at(100, 45)));
        EXPECT_TRUE(white(page.at(150, 45)));
    }
}

TEST(TextRewrite, AnAccentedCompositeOfACompactFontDrawsBaseAndAccent)
{
    // Aacute (MacRoman 0xE7) at size 50 from (10, 20): the A x 15..25, y 45..80 from the page top; the
    // accent x 17.5..22.5, y 35..40.
    LumisiftJob job;
    Conversion result = job.convert(
        textPages("<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+TinyAccents " + widths(65, 231)
                + " /Encoding /MacRomanEncoding /FontDescriptor << /Type /FontDescriptor /FontName /ABCDEF+TinyAccents /Flags 32 /FontFile3 4 0 R >> >>",
            PdfFixture::stream(fontFixture("ligature-and-accent.cff"), "/Subtype /Type1C"),
            {"BT /F1 50 Tf 10 20 Td (\\347) Tj ET"}),
        redEyeOnly());
    ASSERT_EQ(result.converted, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    EXPECT_FALSE(result.keepsFonts());
    RenderedPage page = RenderedPage::of(*document->page(1));
    // One probe in the base and one in the accent, then one in the gap between them (y 40..45),
    // which stays white only if the accent sits at its own height above the A.
    EXPECT_TRUE(dark(page.at(20, 60)));
    EXPECT_TRUE(dark(page.at(20, 37)));
    EXPECT_TRUE(white(page.at(20, 42)));
}

