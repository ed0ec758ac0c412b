// Fonts made from program bytes: TrueType and bare CFF programs, and bytes that are no font.
#include <platform/graphics/Font.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::graphics;

namespace {

std::vector<std::uint8_t> fixture(const std::string& name)
{
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/platform/graphics/tests/data/fonts/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Font, ProgramsGiveGlyphCountsAndNames)
{
    for (const char* name : {"tiny.ttf", "tiny.cff"}) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> bytes = fixture(name);
        ASSERT_FALSE(bytes.empty());
        Ref<Font> font = Font::withDataProvider(DataProvider::withCopy(bytes));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->glyphCount(), 3u);
        EXPECT_EQ(font->glyphName(1).value_or(""), "A");
        EXPECT_EQ(font->glyphName(2).value_or(""), "B");
        EXPECT_FALSE(font->glyphName(3).has_value());
    }
}

TEST(Font, BytesOwnedByTheCallerAreReleasedWithTheFont)
{
    std::vector<std::uint8_t> bytes = fixture("tiny.ttf");
    int released = 0;
    {
        Ref<Font> font = Font::withDataProvider(DataProvider::withBytes(bytes.data(), bytes.size(),
            [&](const std::uint8_t*, std::size_t) { ++released; }));
        ASSERT_TRUE(font);
        EXPECT_EQ(released, 0);
    }
    EXPECT_EQ(released, 1);
}

TEST(Font, BytesThatAreNoFontGiveNull)
{
    std::vector<std::uint8_t> junk(64, 0x5a);
    EXPECT_FALSE(Font::withDataProvider(DataProvider::withCopy(junk)));
    EXPECT_FALSE(Font::withDataProvider(DataProvider::withCopy({})));
    std::vector<std::uint8_t> truncated = fixture("tiny.ttf");
    truncated.resize(20);
    EXPECT_FALSE(Font::withDataProvider(DataProvider::withCopy(truncated)));
}

TEST(Font, GlyphOutlinesInEmUnits)
{
    // A CID-keyed program's glyphs are asked for by index too.
    for (const char* name : {"tiny.ttf", "tiny.cff", "cid.cff"}) {
        SCOPED_TRACE(name);
        Ref<Font> font = Font::withDataProvider(DataProvider::withCopy(fixture(name)));
        ASSERT_TRUE(font);
        // Glyph 1 is the square (100, 0) - (300, 700) of a 1000-unit em.
        std::vector<GlyphPathElement> path = font->glyphOutline(1);
        ASSERT_GE(path.size(), 5u);
        EXPECT_EQ(path.front().kind, GlyphPathElement::Kind::MoveTo);
        EXPECT_EQ(path.back().kind, GlyphPathElement::Kind::Close);
        float minX = 1, maxX = 0, minY = 1, maxY = 0;
        for (const GlyphPathElement& e : path) {
            if (e.kind != GlyphPathElement::Kind::MoveTo && e.kind != GlyphPathElement::Kind::LineTo)
                continue;
            minX = std::min(minX, e.points[0].x);
            maxX = std::max(maxX, e.points[0].x);
            minY = std::min(minY, e.points[0].y);
            maxY = std::max(maxY, e.points[0].y);
        }
        EXPECT_FLOAT_EQ(minX, 0.1f);
        EXPECT_FLOAT_EQ(maxX, 0.3f);
        EXPECT_FLOAT_EQ(minY, 0.0f);
        EXPECT_FLOAT_EQ(maxY, 0.7f);
        EXPECT_TRUE(font->glyphOutline(3).empty());
    }
}
