// Simple and composite font objects built from font dictionaries, and the font dictionary itself.
#include "FontTestSupport.h"
#include "GfxObjectFixture.h"

#include "fonts/GfxCIDFont.h"
#include "fonts/Gfx8BitFont.h"
#include "fonts/GfxFontDict.h"
#include "pdf/GString.h"
#include "pdf/GfxResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A font built from a dictionary body (and extra objects 4, 5, ...), with the built-in configuration.
class BuiltFont {
public:
    // Objects passed in extra are numbered from 4, so a body refers to the first one as "4 0 R".
    // Without a configuration from the caller the font gets one of its own; a configuration passed
    // in must outlive this object.
    BuiltFont(const std::string& body, const std::vector<std::string>& extra = {}, AttachedFonts* fonts = nullptr)
        : m_object(body, extra)
    {
        if (!fonts) {
            m_ownFonts = std::make_unique<AttachedFonts>();
            fonts = m_ownFonts.get();
        }
        // A body that isn't a dictionary leaves the font null, and operator-> must not be used
        // then.
        if (m_object.get()->isDict())
            m_font.reset(GfxFont::makeFont("F1", m_object.get()->getDict(), fonts->parameters()));
    }
    GfxFont* operator->() { return m_font.get(); }
    GfxFont* get() { return m_font.get(); }
    // Gives null when the font is composite, as composite() does for a simple one, so the caller
    // has to know which kind the dictionary makes.
    Gfx8BitFont* simple() { return dynamic_cast<Gfx8BitFont*>(m_font.get()); }
    GfxCIDFont* composite() { return dynamic_cast<GfxCIDFont*>(m_font.get()); }

    struct Char {
        int used;
        unsigned int code;
        std::vector<unsigned int> u;
        double dx, dy, ox, oy;
    };
    // Decodes one character from the front of the bytes. The string carries its length, so codes
    // with zero bytes work if the caller builds it with an explicit size.
    Char next(const std::string& bytes)
    {
        Char c{};
        unsigned int u[8];
        // Starts at zero so that a character without a Unicode value gives an empty list.
        int uLen = 0;
        c.used = m_font->getNextChar(bytes.data(), int(bytes.size()), &c.code, u, 8, &uLen, &c.dx, &c.dy, &c.ox, &c.oy);
        c.u.assign(u, u + uLen);
        return c;
    }

private:
    // The order of the members matters: they are destroyed from last to first, so the font goes
    // before the object and the configuration it was built from.
    std::unique_ptr<AttachedFonts> m_ownFonts;
    GfxObjectFixture m_object;
    std::unique_ptr<GfxFont> m_font;
};

using U = std::vector<unsigned int>;

// The descendant is placed inside the array brackets, so callers pass a bare reference such as "4
// 0 R" and supply the object as the first extra one.
std::string type0(const std::string& encoding, const std::string& descendant, const std::string& more = "")
{
    return "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding " + encoding + " /DescendantFonts [" + descendant
        + "] " + more + " >>";
}

// The ordering comes last, so a test that sets it must also pass the extra entries, if only as an
// empty string.
std::string cidFont(const std::string& subtype, const std::string& more = "",
    const std::string& ordering = "Identity")
{
    return "<< /Type /Font /Subtype /" + subtype + " /CIDSystemInfo << /Registry (Adobe) /Ordering (" + ordering
        + ") /Supplement 0 >> " + more + " >>";
}

} // namespace

TEST(SimpleFont, WithoutSubtypeIsUnknownWithStandardEncodingAndTimesWidths)
{
    // With neither Widths nor a descriptor, the widths come from a substitute font and are given
    // as fractions of the font size: 722 thousandths become 0.722.
    BuiltFont font("<< /Type /Font /BaseFont /NoSuchFont >>");
    ASSERT_TRUE(font->isOk());
    EXPECT_EQ(font->getType(), fontTypeUnknown);
    EXPECT_STREQ(font.simple()->getEncoding()['A'], "A");
    // Code 0x27 tells the encodings apart: it is quoteright in the standard encoding and
    // quotesingle in WinAnsi.
    EXPECT_STREQ(font.simple()->getEncoding()[0x27], "quoteright");
    EXPECT_DOUBLE_EQ(font.simple()->getWidth('A'), 0.722);
    EXPECT_DOUBLE_EQ(font.simple()->getWidth(' '), 0.25);
    EXPECT_DOUBLE_EQ(font->getAscent(), 0.95);
    BuiltFont::Char c = font.next("A");
    EXPECT_EQ(c.used, 1);
    EXPECT_EQ(c.code, 0x41u);
    EXPECT_EQ(c.u, (U{0x41}));
    EXPECT_DOUBLE_EQ(c.dx, 0.722);
}

// A known alias changes the name and picks the metrics that go with it. In the last row #20 is
// read as a space, and the resulting name matches no alias. Its width 0.722 is also that of
// Helvetica-Bold, so it is the unchanged name that shows no alias was applied.
TEST(SimpleFont, AliasesOfTheStandardFonts)
{
    struct Case {
        const char* baseFont;
        const char* name;
        double widthOfA;
    } cases[] = {
        {"Arial,BoldItalic", "Helvetica-BoldOblique", 0.722},
        {"Courier,BoldItalic", "Courier-BoldOblique", 0.6},
        {"Helvetica", "Helvetica", 0.667},
        {"Arial#20Bold", "Arial Bold", 0.722}, // matches nothing: substitute by flags (Times-Roman)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseFont);
        BuiltFont font(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + c.baseFont + " >>");
        ASSERT_TRUE(font->isOk());
        EXPECT_STREQ(font->getName()->getCString(), c.name);
        EXPECT_DOUBLE_EQ(font.simple()->getWidth('A'), c.widthOfA);
    }
    BuiltFont alias("<< /Type /Font /Subtype /Type1 /BaseFont /Arial,BoldItalic >>");
    // The name from the dictionary is kept beside the replaced one.
    EXPECT_STREQ(alias->getOrigName()->getCString(), "Arial,BoldItalic");
    EXPECT_NEAR(alias->getAscent(), 0.729, 1e-9);
    EXPECT_FALSE(alias->isCIDFont());
}

TEST(SimpleFont, WidthsArraysAndTheFixedPitchBit)
{
    // A standard font with a Widths array uses the array; missing entries keep MissingWidth.
    BuiltFont font("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar 70 "
                   "/Widths [500 500] /FontDescriptor << /Flags 32 /MissingWidth 250 >> >>");
    // FirstChar 65 maps the two array entries to A and B. LastChar 70 promises more than the array
    // holds, so C gets the MissingWidth of 250, that is 0.25.
    EXPECT_DOUBLE_EQ(font.simple()->getWidth('A'), 0.5);
    EXPECT_DOUBLE_EQ(font.simple()->getWidth('B'), 0.5);
    EXPECT_DOUBLE_EQ(font.simple()->getWidth('C'), 0.25);
    // Flags 32 doesn't have the fixed-pitch bit, but the widths listed are equal and the font
    // counts as fixed. Below, the bit is set and the widths 500 and 600 clear it again: the array
    // decides over the flag.
    EXPECT_TRUE(font->isFixedWidth());

    BuiltFont differing("<< /Type /Font /Subtype /Type1 /BaseFont /Foo /FirstChar 65 /Widths [500 600] "
                        "/FontDescriptor << /Flags 1 >> >>");
    EXPECT_FALSE(differing->isFixedWidth());

    // Out-of-range FirstChar falls back to 0.
    BuiltFont outOfRange("<< /Type /Font /Subtype /Type1 /BaseFont /Foo /FirstChar 300 /Widths [700] >>");
    EXPECT_DOUBLE_EQ(outOfRange.simple()->getWidth(0), 0.7);

    // Code 32 keeps the width of "space" when its name has none.
    BuiltFont space("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman "
                    "/Encoding << /Differences [32 /nosuchglyph] >> >>");
    EXPECT_DOUBLE_EQ(space.simple()->getWidth(32), 0.25);
}

// /Foo is no standard font and has no Widths, so the width of A shows which substitute was chosen.
// The flags are written into the dictionary in decimal; 32 | 0x40000 appears as 262176.
TEST(SimpleFont, SubstituteWidthsFollowTheFlags)
{
    struct Case {
        int flags;
        double widthOfA;
    } cases[] = {
        {1, 0.6}, // fixed pitch: Courier
        {32, 0.667}, // neither fixed nor serif: Helvetica
        {32 | 0x40000, 0.722}, // force bold: Helvetica-Bold
        {2 | 0x40, 0.611}, // serif italic: Times-Italic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        BuiltFont font("<< /Type /Font /Subtype /Type1 /BaseFont /Foo /FontDescriptor << /Flags "
            + std::to_string(c.flags) + " >> >>");
        EXPECT_DOUBLE_EQ(font.simple()->getWidth('A'), c.widthOfA);
    }
}

TEST(SimpleFont, DifferencesAndBaseEncodings)
{
    // A number in Differences sets the code for the names after it. 300 puts /b and /c beyond the
    // last code, 255, so they are dropped, and 66 brings the position back into range for /Euro.
    BuiltFont font("<< /Type /Font /Subtype /Type1 /BaseFont /Foo "
                   "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [0 /a 300 /b /c 66 /Euro] >> >>");
    const char* const* enc = font.simple()->getEncoding();
    EXPECT_STREQ(enc[0], "a");
    EXPECT_STREQ(enc[66], "Euro");
    EXPECT_STREQ(enc[0x80], "Euro");
    EXPECT_STREQ(enc[0x27], "quotesingle");
    EXPECT_TRUE(font.simple()->getHasEncoding());
    EXPECT_EQ(font.next("B").u, (U{0x20AC}));

    BuiltFont mac("<< /Type /Font /Subtype /TrueType /BaseFont /Foo /Encoding /MacRomanEncoding >>");
    EXPECT_TRUE(mac.simple()->getUsesMacRomanEnc());
    // Code 0x80 separates the two base encodings: Adieresis in MacRoman, Euro in WinAnsi.
    EXPECT_STREQ(mac.simple()->getEncoding()[0x80], "Adieresis");
    // TrueType without a named base encoding falls back to WinAnsi.
    BuiltFont tt("<< /Type /Font /Subtype /TrueType /BaseFont /Foo >>");
    EXPECT_STREQ(tt.simple()->getEncoding()[0x80], "Euro");
    // The fallback fills the table but doesn't count as an encoding given by the dictionary.
    EXPECT_FALSE(tt.simple()->getHasEncoding());
}

TEST(SimpleFont, NumericGlyphNames)
{
    BuiltFont font("<< /Type /Font /Subtype /TrueType /BaseFont /Foo "
                   "/Encoding << /Differences [1 /g65 /c1234 /ab12] >> >>");
    // The letters in front are skipped and the digits are read as decimal: /g65 gives 65, /c1234
    // gives 1234 and /ab12 gives 12.
    EXPECT_EQ(font.next("\x01").u, (U{65}));
    EXPECT_EQ(font.next("\x02").u, (U{1234}));
    EXPECT_EQ(font.next("\x03").u, (U{12}));

    // Once one name is hexadecimal, letter-digit-digit names are read as hexadecimal too.
    BuiltFont hex("<< /Type /Font /Subtype /TrueType /BaseFont /Foo "
                  "/Encoding << /Differences [1 /Cab /3F /g65] >> >>");
    EXPECT_EQ(hex.next("\x01").u, (U{0xAB}));
    EXPECT_EQ(hex.next("\x02").u, (U{0x3F}));
    // The same name /g65 gave 65 in the font above and gives 0x65, or 101, here. The other names
    // in the font decide the base, so a name can't be converted on its own.
    EXPECT_EQ(hex.next("\x03").u, (U{0x65}));
    // A simple TrueType font whose differences are numeric names reports itself as a CID font. One
    // name of another kind, or a standard font name such as Arial, prevents this, as the two fonts
    // below show.
    EXPECT_TRUE(font->isCIDFont());

    BuiltFont notNumeric("<< /Type /Font /Subtype /TrueType /BaseFont /Foo "
                         "/Encoding << /Differences [1 /g65 /whatever] >> >>");
    EXPECT_FALSE(notNumeric->isCIDFont());

    BuiltFont standard("<< /Type /Font /Subtype /TrueType /BaseFont /Arial "
                       "/Encoding << /Differences [1 /g65] >> >>");
    EXPECT_FALSE(standard->isCIDFont());

    // Declared before the font that uses it, so that it is destroyed after it.
    AttachedFonts off;
    off.fonts()->setMapNumericCharNames(0);
    BuiltFont unmapped("<< /Type /Font /Subtype /TrueType /BaseFont /Foo "
                       "/Encoding << /Differences [1 /g65] >> >>", {}, &off);
    // With the mapping switched off, a numeric name gives no Unicode value at all.
    EXPECT_EQ(unmapped.next("\x01").u, U{});
}

TEST(SimpleFont, ToUnicodeStreamOverridesNames)
{
    BuiltFont font("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 4 0 R >>",
        {PdfFixture::stream("beginbfchar <41> <00660069> endbfchar")});
    // One code can map to several values: <00660069> is the pair 0x66, 0x69. B isn't in the map
    // and falls back to its glyph name.
    EXPECT_EQ(font.next("A").u, (U{0x66, 0x69}));
    EXPECT_EQ(font.next("B").u, (U{0x42}));
}

TEST(SimpleFont, Type3MatrixWidthsAndGlyphProcedures)
{
    BuiltFont font("<< /Type /Font /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 0 100 100] "
                   "/FirstChar 65 /LastChar 65 /Widths [500] /Encoding << /Differences [65 /square] >> "
                   "/CharProcs << /square 4 0 R >> /Resources << >> >>",
        {PdfFixture::stream("0 0 100 100 re f")});
    ASSERT_EQ(font->getType(), fontTypeType3);
    // Type 3 widths are scaled by the font matrix and not by a thousandth: 500 times 0.01 is 5.0,
    // where another font type would give 0.5.
    EXPECT_DOUBLE_EQ(font.simple()->getWidth('A'), 5.0);
    EXPECT_DOUBLE_EQ(font->getFontMatrix()[0], 0.01);
    EXPECT_DOUBLE_EQ(font->getFontBBox()[2], 100);
    Object proc;
    EXPECT_TRUE(font->getCharProc('A', &proc)->isStream());
    proc.free();
    // Code 0 has no glyph name, so there is no procedure and the object comes back null. The same
    // object is reused, so it is freed after each fetch.
    EXPECT_TRUE(font->getCharProc(0, &proc)->isNull());
    proc.free();
    EXPECT_NE(font->getResources(), nullptr);
}

TEST(SimpleFont, EmbeddedProgramsGiveNameAndBuiltInEncoding)
{
    // The "for" line sets the whole encoding to .notdef; the entries that count are the two lines
    // starting with "dup".
    std::string type1 = "%!PS-AdobeFont-1.0: Embedded\n/FontName /ABCDEF+Embedded def\n/Encoding 256 array\n"
                        "0 1 255 {1 index exch /.notdef put} for\ndup 65 /alpha put\ndup 66 /beta put\n"
                        "readonly def\ncurrentfile eexec\n";
    // A Type1C stream that is really a Type 1 program is read as one.
    BuiltFont font("<< /Type /Font /Subtype /Type1 /BaseFont /Foo /FontDescriptor << /FontName /Foo "
                   "/FontFile3 4 0 R >> >>",
        {PdfFixture::stream(type1, "/Subtype /Type1C")});
    ASSERT_TRUE(font->hasEmbeddedFont());
    EXPECT_EQ(font->getType(), fontTypeType1);
    EXPECT_STREQ(font->getEmbeddedFontName()->getCString(), "ABCDEF+Embedded");
    // The dictionary has no Encoding, so the names come from the font program, and alpha leads on
    // to U+03B1.
    EXPECT_STREQ(font.simple()->getEncoding()[65], "alpha");
    EXPECT_EQ(font.next("A").u, (U{0x3B1}));

    // A program of the wrong kind is not taken.
    BuiltFont wrong("<< /Type /Font /Subtype /TrueType /BaseFont /Foo /FontDescriptor << /FontFile 4 0 R >> >>",
        {PdfFixture::stream(type1)});
    // /FontFile holds a Type 1 program, which doesn't fit the TrueType subtype.
    EXPECT_FALSE(wrong->hasEmbeddedFont());
}

TEST(FontDictionary, LooksUpByTagAndDropsFontsThatAreNotOk)
{
    GfxObjectFixture object("<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
                            "/F2 << /Type /Font /Subtype /Type0 /Encoding 4 0 R /DescendantFonts [5 0 R] >> "
                            "/F3 42 >>",
        {PdfFixture::stream("begincodespacerange <00> <ff> endcodespacerange"), cidFont("CIDFontType2")});
    AttachedFonts fonts;
    GfxFontDict dict(object.get()->getDict(), fonts.parameters());
    // The count includes the entries that were dropped. Of the three only F1 can be looked up, so
    // code that goes by the count must expect null fonts.
    EXPECT_EQ(dict.getNumFonts(), 3);
    ASSERT_NE(dict.lookup("F1"), nullptr);
    EXPECT_STREQ(dict.lookup("F1")->getTag()->getCString(), "F1");
    // A CMap given as a stream is not handled: the composite font is dropped.
    EXPECT_EQ(dict.lookup("F2"), nullptr);
    EXPECT_EQ(dict.lookup("F3"), nullptr);
    EXPECT_EQ(dict.lookup("F4"), nullptr);
}

TEST(CompositeFont, IdentityEncodingWithTrueTypeDescendant)
{
    // In the width array /x is skipped and takes no CID, so 500 belongs to CID 1 and 600 to CID 2.
    // "10 20 700" covers both ends of the range; CIDs 3 and 21 lie outside and get the default of
    // 900.
    BuiltFont font(type0("/Identity-H", "4 0 R"),
        {cidFont("CIDFontType2", "/CIDToGIDMap /Identity /W [1 [500 /x 600] 10 20 700] /DW 900")});
    ASSERT_TRUE(font->isOk());
    EXPECT_EQ(font->getType(), fontTypeCIDType2);
    EXPECT_TRUE(font->isCIDFont());
    EXPECT_EQ(font->getWMode(), 0);
    struct Case {
        std::string bytes;
        unsigned int code;
        double dx;
    } cases[] = {
        {std::string("\x00\x01", 2), 1, 0.5},
        {std::string("\x00\x02", 2), 2, 0.6},
        {std::string("\x00\x03", 2), 3, 0.9},
        {std::string("\x00\x0a", 2), 10, 0.7},
        {std::string("\x00\x14", 2), 20, 0.7},
        {std::string("\x00\x15", 2), 21, 0.9},
        {std::string("\x12\x34", 2), 0x1234, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        BuiltFont::Char r = font.next(c.bytes);
        EXPECT_EQ(r.used, 2);
        EXPECT_EQ(r.code, c.code);
        EXPECT_DOUBLE_EQ(r.dx, c.dx);
        // The collection is Adobe-Identity and there is no ToUnicode stream, so nothing supplies a
        // Unicode value.
        EXPECT_TRUE(r.u.empty());
    }
}

// A failed construction still returns a font object, and callers have to ask isOk() rather than
// test for null.
TEST(CompositeFont, ConstructionFailures)
{
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> extra;
    } cases[] = {
        {"no descendants", "<< /Type /Font /Subtype /Type0 /Encoding /Identity-H >>", {}},
        {"unhandled subtype", type0("/Identity-H", "4 0 R"), {cidFont("Type1")}},
        {"no collection", type0("/Identity-H", "4 0 R"), {"<< /Subtype /CIDFontType2 >>"}},
        {"unknown CMap", type0("/NoSuch-H", "4 0 R"), {cidFont("CIDFontType2")}},
        {"encoding stream", type0("5 0 R", "4 0 R"), {cidFont("CIDFontType2"), PdfFixture::stream("x")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltFont font(c.body, c.extra);
        EXPECT_FALSE(font->isOk());
    }
}

TEST(CompositeFont, ResidentJapaneseNames)
{
    struct Case {
        const char* baseFont;
        GfxFontType type;
    } cases[] = {
        {"ABCDEF+Ryumin-Light-83pv-RKSJ-H", fontTypeResidentJapanese},
        {"ABCDEF+GothicBBB-Medium-83pv-RKSJ-H", fontTypeResidentJapanese},
        {"Ryumin-Light-83pv-RKSJ-H", fontTypeCIDType2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseFont);
        // The dictionary is written out because type0() has a fixed BaseFont. The third name lacks
        // the six-letter prefix with its plus sign, so it isn't taken as resident and the type
        // follows the descendant.
        BuiltFont font(std::string("<< /Type /Font /Subtype /Type0 /BaseFont /") + c.baseFont
                + " /Encoding /Identity-H /DescendantFonts [4 0 R] >>",
            {cidFont("CIDFontType2")});
        ASSERT_TRUE(font->isOk());
        EXPECT_EQ(font->getType(), c.type);
    }
}

TEST(CompositeFont, UnicodeFromToUnicodeOrTheConfiguredCollectionFile)
{
    FontScratch scratch;
    // The line number is the CID: the first line stands for CID 0 and the second for CID 1, so in
    // the GB file CID 1 becomes 0x4E00.
    std::string cidFile = scratch.write("japan.cid", "0020\n0041\n");
    std::string gbFile = scratch.write("gb.cid", "0020\n4E00\n");
    AttachedFonts fonts("cidToUnicode Adobe-Japan1 " + cidFile + "\ncidToUnicode Adobe-GB1 " + gbFile + "\n", &scratch);

    BuiltFont japan(type0("/Identity-H", "4 0 R"), {cidFont("CIDFontType0", "", "Japan1")}, &fonts);
    ASSERT_TRUE(japan->isOk());
    // The Japanese collection gets no Unicode map even though a file is configured for it.
    EXPECT_EQ(japan.composite()->getToUnicode(), nullptr);

    BuiltFont gb(type0("/Identity-H", "4 0 R"), {cidFont("CIDFontType0", "", "GB1")}, &fonts);
    ASSERT_TRUE(gb->isOk());
    EXPECT_EQ(gb.next(std::string("\x00\x01", 2)).u, (U{0x4E00}));

    BuiltFont withToUnicode(type0("/Identity-H", "4 0 R", "/ToUnicode 5 0 R"),
        {cidFont("CIDFontType0", "", "GB1"), PdfFixture::stream("beginbfchar <0001> <0042> endbfchar")}, &fonts);
    // The stream wins over the collection file, which would give 0x4E00 for the same code.
    EXPECT_EQ(withToUnicode.next(std::string("\x00\x01", 2)).u, (U{0x42}));
}

TEST(CompositeFont, VerticalMetrics)
{
    // W2 holds ranges as first, last, advance, origin x, origin y, or a starting CID with a list
    // of triples. CID 35 lies in 30 to 40 and gets -600 300 600. CID 25 lies between the ranges
    // and takes DW2, with an origin x of half its width: 1000 / 2 gives 0.5.
    BuiltFont font(type0("/Identity-V", "4 0 R"),
        {cidFont("CIDFontType0", "/DW 1000 /DW2 [800 -900] /W2 [10 20 -500 400 700 30 40 -600 300 600 50 [-100 1 2 -200]]")});
    ASSERT_TRUE(font->isOk());
    EXPECT_EQ(font->getWMode(), 1);
    struct Case {
        unsigned int cid;
        double dy, ox, oy;
    } cases[] = {
        {35, -0.6, 0.3, 0.6},
        {25, -0.9, 0.5, 0.8},
        {10, -0.5, 0.4, 0.7},
        {50, -0.1, 0.001, 0.002},
        {51, -0.9, 0.5, 0.8}, // an incomplete triple adds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cid);
        // The braces make a string of exactly two characters, so a zero high byte is kept.
        std::string bytes{char(c.cid >> 8), char(c.cid & 0xff)};
        BuiltFont::Char r = font.next(bytes);
        EXPECT_DOUBLE_EQ(r.dx, 0);
        EXPECT_DOUBLE_EQ(r.dy, c.dy);
        EXPECT_DOUBLE_EQ(r.ox, c.ox);
        EXPECT_DOUBLE_EQ(r.oy, c.oy);
    }

    // A DW2 of three numbers is ignored as a whole. Had it been taken, the origin y would be 0.001
    // and the advance 0.002; the built-in 880 and -1000 apply instead.
    BuiltFont ignored(type0("/Identity-V", "4 0 R"), {cidFont("CIDFontType0", "/DW 1000.0 /DW2 [1 2 3]")});
    BuiltFont::Char r = ignored.next(std::string("\x00\x01", 2));
    EXPECT_DOUBLE_EQ(r.dy, -1.0);
    EXPECT_DOUBLE_EQ(r.ox, 0.5);
    EXPECT_DOUBLE_EQ(r.oy, 0.88);
}

TEST(CompositeFont, CIDToGIDMapStream)
{
    BuiltFont font(type0("/Identity-H", "4 0 R"),
        {cidFont("CIDFontType2", "/CIDToGIDMap 5 0 R"), hexStream("0007 0009 01", "")});
    ASSERT_TRUE(font->isOk());
    // Five bytes make two entries of two bytes, high byte first, and the odd last byte is dropped.
    EXPECT_EQ(font.composite()->getCIDToGIDLen(), 2);
    EXPECT_EQ(font.next(std::string("\x00\x00", 2)).code, 7u);
    EXPECT_EQ(font.next(std::string("\x00\x01", 2)).code, 9u);
    // Beyond the map the CID stands for itself.
    EXPECT_EQ(font.next(std::string("\x00\x05", 2)).code, 5u);
}

TEST(SimpleFont, NumericNamesFromAProgramWithoutDifferencesStayBelow256)
{
    std::string type1 = "%!FontType1\n/FontName /Prog def\n/Encoding 256 array\ndup 1 /c1234 put\ndup 2 /g65 put\n"
                        "readonly def\n";
    BuiltFont font("<< /Type /Font /Subtype /Type1 /BaseFont /Prog /FontDescriptor << /FontFile 4 0 R >> >>",
        {PdfFixture::stream(type1)});
    // The same name gave 1234 when it came from Differences. From the font program a value of 256
    // or more is refused, while 65 is kept.
    EXPECT_EQ(font.next("\x01").u, U{});
    EXPECT_EQ(font.next("\x02").u, (U{65}));
}

TEST(ResourceFonts, LookupWalksOutwardThroughTheLevels)
{
    GfxObjectFixture outer("<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
                           "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >> >>");
    GfxObjectFixture inner("<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >> >> >>");
    AttachedFonts fonts;
    // The form keeps a pointer to the page's resources, so the page is declared first and
    // destroyed last.
    GfxResources page(outer.get()->getDict(), fonts.parameters(), nullptr);
    GfxResources form(inner.get()->getDict(), fonts.parameters(), &page);
    ASSERT_NE(form.LookupFont("F1"), nullptr);
    // The inner F1 hides the outer one, while F2, which the form lacks, is found one level out.
    EXPECT_STREQ(form.LookupFont("F1")->getName()->getCString(), "Times-Roman");
    ASSERT_NE(form.LookupFont("F2"), nullptr);
    EXPECT_STREQ(form.LookupFont("F2")->getName()->getCString(), "Courier");
    EXPECT_EQ(form.LookupFont("F3"), nullptr);
    // A level with neither a dictionary nor a parent is allowed and finds nothing.
    GfxResources empty(nullptr, fonts.parameters(), nullptr);
    EXPECT_EQ(empty.LookupFont("F1"), nullptr);
}
