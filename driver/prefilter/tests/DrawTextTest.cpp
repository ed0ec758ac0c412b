// Text drawn glyph by glyph: the route each character takes, its position, font set-up failures and
// glyph outlines added to the interpreter's path.
#include "RecordingDevice.h"

#include "devices/DrawTextCG.h"
#include "fonts/GfxFont.h"
#include "graphics/GfxState.h"
#include "pdf/GString.h"
#include "pdf/PDFRectangle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KindFont : public GfxFont {
public:
    KindFont(GfxFontType type, bool cid, const char* name = "Test", int wMode = 0)
        : GfxFont("F1", new GString(name), type, nullptr), m_cid(cid), m_wMode(wMode)
    {
    }
    bool isCIDFont() const override { return m_cid; }
    int getWMode() const override { return m_wMode; }
    // Takes one byte per character, uses it as both code and Unicode value, and advances by 0.5
    // across and nothing down. The last two outputs are left unwritten. The cast keeps bytes from
    // 0x80 up from turning into negative codes.
    int getNextChar(const char* s, int, unsigned* code, unsigned* u, int, int* uLen, double* dx, double* dy,
        double*, double*) override
    {
        *code = u[0] = static_cast<unsigned char>(*s);
        *uLen = 1;
        *dx = 0.5;
        *dy = 0;
        return 1;
    }

private:
    bool m_cid;
    int m_wMode;
};

// Records the route and code of each drawn character.
class RouteRecorder : public DrawTextBase {
public:
    RouteRecorder(GfxState* state, GfxFont* font, GString* text, bool embedded)
        : DrawTextBase(state, font, text, nullptr, nullptr, text->getLength(), 1)
    {
        // The flag is set directly, so a route for an embedded font can be tested without any font
        // program.
        m_embedded = embedded;
    }
    // No font is selected and no context is touched, which is why null pointers are enough in the
    // constructor.
    void SetupFontAndCG() override {}
    void Draw(int, int route, unsigned code) override { routes.push_back({route, code}); }
    void setBearing(double value) { m_leftSideBearing = value; }
    void setStart(double x, double y)
    {
        m_startX = x;
        m_startY = y;
    }

    std::vector<std::pair<int, unsigned>> routes;
};

// unicodeCount is the number of Unicode values handed to SetData, and codeBytes the bytes the
// drawer is expected to have built for the character.
struct RouteCase {
    const char* name;
    GfxFontType type;
    bool cid;
    bool embedded;
    int wMode;
    int unicodeCount;
    std::vector<std::pair<int, unsigned>> expected;
    std::string codeBytes;
};

TEST(DrawText, RouteOfEachFontKind)
{
    using R = DrawTextBase;
    // Only simple fonts without a program, Type 1 or TrueType, go by the byte's Unicode value and
    // keep one byte. The others go by code with two bytes, high byte first, so A becomes 00 41.
    // Those strings need an explicit length because they begin with a zero byte.
    const RouteCase cases[] = {
        {"Type 1 without program", fontTypeType1, false, false, 0, 1, {{R::kRouteByteUnicode, 'A'}}, "A"},
        {"Type 1 with program, no unit", fontTypeType1, false, true, 0, 1, {{R::kRouteCode, 'A'}}, std::string("\0A", 2)},
        {"Type 1C", fontTypeType1C, false, false, 0, 1, {{R::kRouteCode, 'A'}}, std::string("\0A", 2)},
        {"TrueType with program", fontTypeTrueType, false, true, 0, 1, {{R::kRouteCode, 'A'}}, std::string("\0A", 2)},
        {"TrueType without program", fontTypeTrueType, false, false, 0, 1, {{R::kRouteByteUnicode, 'A'}}, "A"},
        {"CID Type 0", fontTypeCIDType0, true, true, 0, 1, {{R::kRouteCode, 'A'}}, std::string("\0A", 2)},
        {"CID TrueType", fontTypeCIDType2, true, true, 0, 1, {{R::kRouteCode, 'A'}}, std::string("\0A", 2)},
        {"CID without Unicode", fontTypeCIDType0, true, true, 0, 0, {{R::kRouteCode, 'A'}}, std::string("\0A", 2)},
        {"CID written vertically", fontTypeCIDType0, true, true, 1, 1, {}, std::string("\0A", 2)},
    };
    PDFRectangle box{0, 0, 200, 100};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GfxState state(&box, 0, false);
        KindFont font(c.type, c.cid, "Test", c.wMode);
        GString text("A");
        RouteRecorder text1(&state, &font, &text, c.embedded);
        unsigned unicode[] = {'A'};
        text1.SetData('A', unicode, c.unicodeCount, text.getCString(), 0, 0);
        // This call reaches Draw. For vertical CID text it does not, so the list of routes stays
        // empty although the code bytes are still built.
        text1.MakeFontData(0);
        EXPECT_EQ(text1.routes, c.expected);
        EXPECT_EQ(text1.GetCodeBytes(), c.codeBytes);
    }
}

TEST(DrawText, PositionsThroughTheTextMatrixWithTheLeftSideBearing)
{
    PDFRectangle box{0, 0, 200, 100};
    GfxState state(&box, 0, false);
    state.setTextMat(2, 0, 1, 3, 0, 0);
    KindFont font(fontTypeType1, false);
    GString text("A");
    RouteRecorder drawer(&state, &font, &text, true);
    drawer.setStart(10, 20);
    // x is 2*1 + 1*2 plus the start 10, which gives 14; y is 0*1 + 3*2 plus the start 20, which
    // gives 26.
    EXPECT_EQ(drawer.GetXPositionFromTextMatrix(1, 2), 14.f);
    EXPECT_EQ(drawer.GetYPosition(1, 2), 26.f);
    // A bearing of 50 (in 1/7200 of the text unit times 72) moves the glyph by 0.5.
    drawer.setBearing(50 * 72.0 / 7200.0);
    // The bearing is added after the matrix: 14 + 0.5, not 14 plus twice the bearing.
    EXPECT_EQ(drawer.GetXPosition(1, 2), 14.5f);
}

TEST(DrawText, JapaneseNamesGivenAsTrueTypeAreNotDrawnAndDoNotFail)
{
    PDFRectangle box{0, 0, 200, 100};
    GfxState state(&box, 0, false);
    KindFont font(fontTypeTrueType, false, "ABCDEF+Ryumin-Light-83pv-RKSJ-H");
    GString text("A");
    DrawTextCG drawer(&state, &font, &text, nullptr, nullptr, nullptr, 1, 1);
    // Not ready and not fatal together mean that the text is skipped while the page goes on.
    EXPECT_FALSE(drawer.IsReady());
    EXPECT_FALSE(drawer.IsFatal());

    // Same type and same kind of subset prefix, so only the rest of the name can make the
    // difference.
    KindFont other(fontTypeTrueType, false, "ABCDEF+Helvetica");
    DrawTextCG plain(&state, &other, &text, nullptr, nullptr, nullptr, 1, 1);
    EXPECT_TRUE(plain.IsReady());
}

TEST(DrawText, OutlineElementsJoinThePathFromTheCurrentPointWithYNegated)
{
    PDFRectangle box{0, 0, 200, 100};
    GfxState state(&box, 0, false);
    state.setCurPos(10, 20);
    using E = DrawTextCG::PathElement;
    // Each element lists its x values first and then its y values, so the Quad has its control
    // point at (4, 5) and its end at (6, 7).
    std::vector<E> outline = {
        {E::Move, {1}, {2}}, {E::Line, {3}, {2}}, {E::Quad, {4, 6}, {5, 7}}, {E::Close},
        {E::Move, {0}, {0}}, {E::Cubic, {1, 2, 3}, {1, 2, 3}},
    };
    DrawTextCG::MyCGPathApplierFunc(&state, outline);
    GfxPath* path = state.getPath();
    ASSERT_EQ(path->getNumSubpaths(), 2);
    GfxSubpath* first = path->getSubpath(0);
    std::vector<std::string> points;
    // Each point is written as x, y and a flag that is 1 for a control point of a curve.
    for (int i = 0; i < first->getNumPoints(); ++i)
        points.push_back(numbers({first->getX(i), first->getY(i), double(first->getCurve(i))}));
    // From the current point (10, 20), the move to (1, 2) lands on 11 and 20 - 2 = 18. The Quad's
    // control point (14, 15) appears twice because it serves as both control points of a cubic,
    // and the close adds the starting point again.
    const std::vector<std::string> expected = {"11 18 0", "13 18 0", "14 15 1", "14 15 1", "16 13 0", "11 18 0"};
    EXPECT_EQ(points, expected);
    EXPECT_TRUE(first->isClosed());
    // After the close the next contour starts from the origin again.
    GfxSubpath* second = path->getSubpath(1);
    EXPECT_EQ(numbers({second->getX(0), second->getY(0)}), "10 20");
    // The state's current point follows the outline to the end of the cubic: 10 + 3 and 20 - 3.
    EXPECT_EQ(numbers({state.getCurX(), state.getCurY()}), "13 17");
}

} // namespace
