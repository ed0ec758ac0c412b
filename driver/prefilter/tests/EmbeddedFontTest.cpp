// The document's embedded font units: which fonts get one, by tag and page, and their glyph look-ups.
#include "FontTestSupport.h"
#include "Type1ProgramBuilder.h"
#include <testing/PdfFixture.h>

#include "fonts/EmbeddedFont.h"
#include "fonts/EmbeddedFontUnitCIDType2.h"
#include "fonts/EmbeddedFontUnitType1C.h"
#include "pdf/GString.h"
#include "pdf/PDFReference.h"

#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Font.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Builds PDFs around small font programs and checks which fonts receive an embedded unit and what
// the units answer. A PDFReference is made from the opened document, an EmbeddedFont collection is
// made from the reference, and units are then looked up by resource tag and page number. The units
// map character codes to glyph indices and, for Type 1 accented composites, describe the parts.
// The parameters come from an AttachedFonts object, declared before the reference and the
// collection that take them, so it outlives both.
std::string fontFixture(const std::string& name)
{
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/platform/graphics/tests/data/fonts/" + name, std::ios::binary);
    // A file that cannot be opened gives an empty string and no error, so a wrong path shows up
    // only in later checks.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pages 3 and 4. Page 3 has F1 (embedded TrueType) and a form whose own F1 (compact) is shadowed
// and whose F2 (compact) is not; page 4 has the same F1, F3 (Type 3, no unit), F4 (no embedded
// program) and F5 (another font object of F1's program).
PdfFixture document()
{
    PdfFixture f;
    f.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    f.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 12 0 R /Resources << /Font << /F1 5 0 R >> "
             "/XObject << /X1 8 0 R >> >> >>");
    f.set(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 12 0 R /Resources << /Font << /F1 5 0 R /F3 10 0 R "
             "/F4 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> /F5 13 0 R >> >> >>");
    f.set(5, "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Tiny /FontDescriptor 6 0 R >>");
    f.set(6, "<< /Type /FontDescriptor /FontName /ABCDEF+Tiny /Flags 32 /FontFile2 7 0 R >>");
    f.set(7, PdfFixture::stream(fontFixture("tiny.ttf")));
    // Both tags of the form name object 9, so the font can be reached through F2 even though F1 is
    // taken by the page.
    f.set(8, PdfFixture::stream("", "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /Font << /F1 9 0 R "
                                    "/F2 9 0 R >> >>"));
    f.set(9, "<< /Type /Font /Subtype /Type1 /BaseFont /TinyCFF /FontDescriptor << /FontName /XY+Z+TinyCFF "
             "/FontFile3 11 0 R >> >>");
    // The descriptor carries a FontFile on purpose of the look-up below: a Type 3 font gets no
    // unit even when a program is attached.
    f.set(10, "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << >> "
              "/Encoding << /Differences [65 /A] >> /FontDescriptor << /FontFile 7 0 R >> >>");
    f.set(11, PdfFixture::stream(fontFixture("tiny.cff"), "/Subtype /Type1C"));
    f.set(12, PdfFixture::stream(""));
    // Shares descriptor 6, and through it program 7, with object 5, but is a font object of its
    // own.
    f.set(13, "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Tiny /FontDescriptor 6 0 R >>");
    return f;
}

} // namespace

TEST(EmbeddedFontCollection, OneUnitPerFontObjectFoundByTagAndPagePageFontsFirst)
{
    AttachedFonts fonts;
    auto pdf = document().open();
    ASSERT_TRUE(pdf);
    PDFReference reference(fonts.parameters(), pdf.get());
    EmbeddedFont collection(&reference, fonts.parameters());
    // Object 5 is F1 on both pages; the form's F1 and F2 are object 9, its F1 shadowed by the page's.
    EXPECT_EQ(collection.getNumUnits(), 3);

    // Tags are looked up as GString objects, and page numbers count from 1, so page 1 is object 3
    // and page 2 is object 4.
    GString f1("F1"), f2("F2"), f3("F3"), f4("F4"), f5("F5");
    EmbeddedFontUnit* page1 = collection.lookupEmbeddedFont(&f1, 1);
    EmbeddedFontUnit* page2 = collection.lookupEmbeddedFont(&f1, 2);
    ASSERT_NE(page1, nullptr);
    // Both pages name object 5, so the same unit must come back and not an equal copy.
    EXPECT_EQ(page1, page2);
    EmbeddedFontUnit* other = collection.lookupEmbeddedFont(&f5, 2);
    ASSERT_NE(other, nullptr);
    // Units go by font object and not by program: object 13 gets its own although it uses the same
    // font file as object 5.
    EXPECT_NE(other, page1);
    EXPECT_EQ(page1->getFontType(), fontTypeTrueType);
    // The subset prefix ABCDEF+ is gone from the unit's name.
    EXPECT_STREQ(page1->getPostScriptName()->getCString(), "Tiny");

    // F2 is defined only inside the form, yet it is found under the number of the page that uses
    // the form.
    EmbeddedFontUnit* form = collection.lookupEmbeddedFont(&f2, 1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getFontType(), fontTypeType1C);
    EXPECT_STREQ(form->getPostScriptName()->getCString(), "TinyCFF");
    // Page 2 does not use the form, so the tag is unknown there. The two look-ups after it fail
    // for other reasons: F3 is a Type 3 font and F4 has no embedded program.
    EXPECT_EQ(collection.lookupEmbeddedFont(&f2, 2), nullptr);
    EXPECT_EQ(collection.lookupEmbeddedFont(&f3, 2), nullptr);
    EXPECT_EQ(collection.lookupEmbeddedFont(&f4, 2), nullptr);
}

TEST(EmbeddedFontCollection, GlyphLookupsThroughThePlatformFonts)
{
    AttachedFonts fonts;
    auto pdf = document().open();
    PDFReference reference(fonts.parameters(), pdf.get());
    EmbeddedFont collection(&reference, fonts.parameters());
    GString f1("F1"), f2("F2");

    EmbeddedFontUnit* trueType = collection.lookupEmbeddedFont(&f1, 1);
    ASSERT_NE(trueType, nullptr);
    EXPECT_TRUE(trueType->usePlatformFont());
    EXPECT_FALSE(trueType->isFailed());
    ASSERT_NE(trueType->getPlatformFont(), nullptr);
    // The glyphs are number 0 for anything missing, 1 for A and 2 for B, so C falls back to 0
    // below.
    EXPECT_EQ(trueType->getPlatformFont()->glyphCount(), 3u);
    EXPECT_EQ(trueType->GetIndex('A', nullptr), 1);
    EXPECT_EQ(trueType->GetIndex('B', nullptr), 2);
    EXPECT_EQ(trueType->GetIndex('C', nullptr), 0);

    EmbeddedFontUnit* compact = collection.lookupEmbeddedFont(&f2, 1);
    ASSERT_NE(compact, nullptr);
    EXPECT_FALSE(compact->isFailed());
    EXPECT_EQ(compact->GetIndex('A', nullptr), 1);
    EXPECT_EQ(compact->GetIndex('B', nullptr), 2);
    // Lower case is not folded to upper case: a has no glyph of its own and gives 0.
    EXPECT_EQ(compact->GetIndex('a', nullptr), 0);
}

TEST(EmbeddedFontCollection, TrueTypeUnitsWithoutCmapAndUnreadablePrograms)
{
    struct Case {
        const char* name;
        GfxFontType type;
        int code;
        unsigned int unicode;
        unsigned short glyph;
    } cases[] = {
        {"simple without code map: the Unicode value", fontTypeTrueType, 65, 0x1234, 0x1234},
        {"CID-keyed: the code itself", fontTypeCIDType2, 7, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The null program leaves the unit without a platform font, so GetIndex has no code map to
        // consult and must fall back on its inputs.
        EmbeddedFontUnitCIDType2 unit(c.type, nullptr, 1);
        EXPECT_FALSE(unit.usePlatformFont());
        unsigned int u = c.unicode;
        // A simple font takes the Unicode value 0x1234 and ignores the code 65; a CID-keyed one
        // takes the code 7 and ignores the Unicode value 0.
        EXPECT_EQ(unit.GetIndex(c.code, &u), c.glyph);
    }
    GString name("ABCDEF+GHIJKL+Foo"), out;
    // Everything up to the last plus sign is dropped, so two prefixes in a row disappear together.
    EmbeddedFontUnit::GetTrueName(&name, &out);
    EXPECT_STREQ(out.getCString(), "Foo");
}

TEST(EmbeddedFontCollection, Type1GlyphsPastTheFirst256AreFound)
{
    // A distribution's Type 1 font with several hundred glyphs; the check needs one of them.
    const char* path = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
    std::ifstream in(path, std::ios::binary);
    // The font belongs to the system and not to the test data, so its absence skips the test and
    // does not fail it.
    if (!in)
        GTEST_SKIP() << "no Type 1 font with many glyphs installed (" << path << ")";
    std::string program {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto font = platform::graphics::Font::withDataProvider(
        platform::graphics::DataProvider::withCopy(std::vector<std::uint8_t>(program.begin(), program.end())));
    ASSERT_TRUE(font);
    // Guarantees that glyph 300 exists before its name is asked for.
    ASSERT_GT(font->glyphCount(), 300u);
    const std::string late = font->glyphName(300).value_or("");
    ASSERT_FALSE(late.empty());

    PdfFixture f;
    f.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    f.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 6 0 R /Resources << /Font << /F1 4 0 R >> >> >>");
    // The Differences array gives code 65 the name of glyph 300 and code 66 the name A, so the
    // code for A deliberately leads to a different glyph.
    f.set(4, "<< /Type /Font /Subtype /Type1 /BaseFont /NimbusSans-Regular /Encoding << /Differences [65 /" + late
            + " 66 /A] >> /FontDescriptor << /FontName /NimbusSans-Regular /FontFile 5 0 R >> >>");
    // The three section lengths are given as 0, so the program has to load without any help from
    // them.
    f.set(5, PdfFixture::stream(program, "/Length1 0 /Length2 0 /Length3 0"));
    f.set(6, PdfFixture::stream(""));
    AttachedFonts fonts;
    auto pdf = f.open();
    ASSERT_TRUE(pdf);
    PDFReference reference(fonts.parameters(), pdf.get());
    EmbeddedFont collection(&reference, fonts.parameters());
    GString f1("F1");
    EmbeddedFontUnit* unit = collection.lookupEmbeddedFont(&f1, 1);
    ASSERT_NE(unit, nullptr);
    ASSERT_FALSE(unit->isFailed());
    // 300 does not fit in eight bits, so an index cut down to a byte would come out as 44, and a
    // search that stopped after 256 glyphs would find nothing.
    EXPECT_EQ(unit->GetIndex('A', nullptr), 300);
    EXPECT_NE(unit->GetIndex('B', nullptr), 0);
}

TEST(EmbeddedFontCollection, AType1AccentedCompositeGivesItsBaseItsAccentAndTheAccentsOffset)
{
    // Aacute is the seac of A (65) and acute (194), the accent's origin 300 - 200 units from the base's.
    using namespace type1;
    // The seac operands are the accent's side bearing 200, its offset 300 and 10, then the codes
    // of base and accent. The composite's own side bearing is 0, so it adds nothing to the offset.
    const std::string program = type1::program("TinySeac", {{".notdef", num(0) + num(500) + hsbw + endchar},
        {"A", box(600, 100, 0, 500, 600)}, {"acute", box(600, 200, 700, 400, 900)},
        {"Aacute", num(0) + num(600) + hsbw + num(200) + num(300) + num(10) + num(65) + num(194) + seac}});
    PdfFixture f;
    f.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    f.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 6 0 R /Resources << /Font << /F1 4 0 R >> >> >>");
    f.set(4, "<< /Type /Font /Subtype /Type1 /BaseFont /TinySeac /Encoding /WinAnsiEncoding"
             " /FontDescriptor << /FontName /TinySeac /FontFile 5 0 R >> >>");
    f.set(5, PdfFixture::stream(program, "/Length1 0 /Length2 0 /Length3 0"));
    f.set(6, PdfFixture::stream(""));
    AttachedFonts fonts;
    auto pdf = f.open();
    ASSERT_TRUE(pdf);
    PDFReference reference(fonts.parameters(), pdf.get());
    EmbeddedFont collection(&reference, fonts.parameters());
    GString f1("F1");
    EmbeddedFontUnit* unit = collection.lookupEmbeddedFont(&f1, 1);
    ASSERT_NE(unit, nullptr);
    ASSERT_FALSE(unit->isFailed());
    // In WinAnsiEncoding 0xC1 is Aacute, the composite glyph.
    const int composite = unit->GetIndex(0xC1, nullptr), base = unit->GetIndex('A', nullptr);
    ASSERT_NE(composite, 0);
    EXPECT_FALSE(unit->isSeacOp(base));
    ASSERT_TRUE(unit->isSeacOp(composite));
    // The record is read as an array of shorts: x offset, y offset, base code and accent code in
    // entries 1 to 4.
    const auto* record = static_cast<const short*>(unit->GetSeacTable(composite));
    ASSERT_NE(record, nullptr);
    // The horizontal offset is 300 - 200 = 100, while the vertical 10 is taken over unchanged.
    EXPECT_EQ(record[1], 100);
    EXPECT_EQ(record[2], 10);
    EXPECT_EQ(record[3], 65);
    EXPECT_EQ(record[4], 194);
    // The codes in a seac are positions in StandardEncoding, whatever encoding the font uses in
    // the PDF. There 194 is acute, while in WinAnsiEncoding it is another letter, so the parts
    // need GetSeacIndex and not GetIndex.
    EXPECT_EQ(unit->GetSeacIndex(65), base);
    EXPECT_NE(unit->GetSeacIndex(194), 0);
    // A glyph that is not a composite has no record, so callers ask isSeacOp or test for null
    // before reading one.
    EXPECT_EQ(unit->GetSeacTable(base), nullptr);
}
