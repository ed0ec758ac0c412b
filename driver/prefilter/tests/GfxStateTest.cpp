// The graphics state: initial matrix, matrix clamping, paths, save and restore, the clip box and blend
// modes.
#include "GfxObjectFixture.h"

#include "graphics/GfxColorSpace.h"
#include "graphics/GfxPath.h"
#include "graphics/GfxState.h"
#include "graphics/GfxSubpath.h"
#include "pdf/PDFRectangle.h"
#include "pdf/gmem.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The corner sits at (10, 20) instead of the origin, so a lost translation shows up in the
// expected matrices and boxes. The page measures 612 by 792.
const PDFRectangle letterBox = {10, 20, 622, 812};

// Copies the entries into an array so that a single EXPECT_EQ compares the whole matrix.
std::array<double, 6> ctmOf(const GfxState& state)
{
    const double* m = state.getCTM();
    return {m[0], m[1], m[2], m[3], m[4], m[5]};
}

using Box = std::array<double, 4>;

Box box(double a, double b, double c, double d) { return {a, b, c, d}; }

Box clipBox(const GfxState& state)
{
    Box b;
    state.getClipBBox(&b[0], &b[1], &b[2], &b[3]);
    return b;
}

// Unlike clipBox, this gives the box of the latest clip path alone, before it is cut by the clip
// already in force.
Box lastClipBox(const GfxState& state)
{
    Box b;
    state.getLastClipBBox(&b[0], &b[1], &b[2], &b[3]);
    return b;
}

} // namespace

TEST(GfxState, InitialMatrixByRotation)
{
    struct Case {
        int rotate;
        int upsideDown;
        std::array<double, 6> ctm;
        double width, height;
    };
    // The entries are whole numbers, so exact comparison works. For 90 degrees upright, the corner
    // (10, 20) goes to x = 20 - 20 = 0 and y = -10 + 622 = 612, and width and height change
    // places. The last row shows that -90 is not taken as 270: it gives the unrotated matrix.
    const Case cases[] = {
        {0, 0, {1, 0, 0, 1, -10, -20}, 612, 792},
        {0, 1, {1, 0, 0, -1, -10, 812}, 612, 792},
        {90, 0, {0, -1, 1, 0, -20, 622}, 792, 612},
        {90, 1, {0, 1, 1, 0, -20, -10}, 792, 612},
        {180, 0, {-1, 0, 0, -1, 622, 812}, 612, 792},
        {180, 1, {-1, 0, 0, 1, 622, -20}, 612, 792},
        {270, 0, {0, 1, -1, 0, 812, -10}, 792, 612},
        {270, 1, {0, -1, -1, 0, 812, 622}, 792, 612},
        {360, 0, {1, 0, 0, 1, -10, -20}, 612, 792},
        {-90, 0, {1, 0, 0, 1, -10, -20}, 612, 792},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotate " << c.rotate << " upsideDown " << c.upsideDown);
        GfxState state(&letterBox, c.rotate, c.upsideDown);
        EXPECT_EQ(ctmOf(state), c.ctm);
        EXPECT_EQ(state.getPageWidth(), c.width);
        EXPECT_EQ(state.getPageHeight(), c.height);
        EXPECT_EQ(clipBox(state), box(0, 0, c.width, c.height));
        // The box, off the origin, lands exactly on the device page whatever the turn.
        double xMin = 1e9, yMin = 1e9, xMax = -1e9, yMax = -1e9;
        // Naming the first pair gives the braced list its element type, so the other corners can
        // be bare braces.
        for (auto [px, py] : {std::pair{10.0, 20.0}, {622.0, 20.0}, {10.0, 812.0}, {622.0, 812.0}}) {
            double x, y;
            state.transform(px, py, &x, &y);
            xMin = std::min(xMin, x), xMax = std::max(xMax, x), yMin = std::min(yMin, y), yMax = std::max(yMax, y);
        }
        EXPECT_EQ(box(xMin, yMin, xMax, yMax), box(0, 0, c.width, c.height));
    }
}

TEST(GfxState, PageCornersInDeviceSpace)
{
    double x, y;
    GfxState upright(&letterBox, 0, 0);
    upright.transform(10, 20, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    GfxState flipped(&letterBox, 0, 1);
    flipped.transform(10, 812, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // With the flip, y runs down from the top edge: -700 + 812 = 112.
    flipped.transform(10, 700, &x, &y);
    EXPECT_EQ(y, 112);
}

TEST(GfxState, InitialValues)
{
    GfxState state(&letterBox, 0, 0);
    EXPECT_EQ(state.getFillColorSpace()->getMode(), csDeviceGray);
    EXPECT_EQ(state.getStrokeColorSpace()->getMode(), csDeviceGray);
    EXPECT_EQ(state.getFillColor()->c[0], 0);
    EXPECT_EQ(state.getFillPattern(), nullptr);
    EXPECT_EQ(state.getLineWidth(), 1);
    EXPECT_EQ(state.getMiterLimit(), 10);
    EXPECT_EQ(state.getFlatness(), 1);
    EXPECT_EQ(state.getHorizScaling(), 1);
    EXPECT_EQ(state.getFillOpacity(), 1);
    EXPECT_EQ(state.getBlendMode(), gfxBlendNormal);
    double* dash;
    int length;
    double start;
    state.getLineDash(&dash, &length, &start);
    EXPECT_EQ(dash, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(state.getPath()->isCurPt());
}

TEST(GfxState, MatrixEntriesAreClampedToTenBillion)
{
    GfxState state(&letterBox, 0, 0);
    // The identity replaces the page matrix, whose -10 and -20 would otherwise be added to the
    // offsets 5 and 6.
    state.setCTM(1, 0, 0, 1, 0, 0);
    // The product is clamped entry by entry: 3e10 and -3e10 stop at the limit with their signs
    // kept, while 5 and 6 pass unchanged.
    state.concatCTM(3e10, 0, 0, -3e10, 5, 6);
    EXPECT_EQ(ctmOf(state), (std::array<double, 6>{1e10, 0, 0, -1e10, 5, 6}));
    // setCTM clamps its own arguments too, with no concatenation involved.
    state.setCTM(2e10, -2e10, 1, 1, 0, 0);
    EXPECT_EQ(ctmOf(state), (std::array<double, 6>{1e10, -1e10, 1, 1, 0, 0}));
}

TEST(GfxState, ConcatMultipliesArgumentBeforeCurrent)
{
    GfxState state(&letterBox, 0, 0);
    state.setCTM(2, 0, 0, 3, 100, 200);
    state.concatCTM(0, 1, -1, 0, 10, 20);
    // The offsets reveal the order: x = 10 * 2 + 100 = 120 and y = 20 * 3 + 200 = 260. The
    // opposite order would give -190 and 120.
    EXPECT_EQ(ctmOf(state), (std::array<double, 6>{0, 3, -2, 0, 120, 260}));
}

TEST(GfxPath, SecondMoveToReplacesThePendingPoint)
{
    GfxPath path;
    path.moveTo(1, 1);
    path.moveTo(5, 6);
    // moveTo only remembers a point. The subpath is made by the first segment, so repeated moves
    // leave no stray one-point subpaths.
    EXPECT_EQ(path.getNumSubpaths(), 0);
    EXPECT_TRUE(path.isCurPt());
    path.lineTo(7, 8);
    ASSERT_EQ(path.getNumSubpaths(), 1);
    GfxSubpath* subpath = path.getSubpath(0);
    ASSERT_EQ(subpath->getNumPoints(), 2);
    EXPECT_EQ(subpath->getX(0), 5);
    EXPECT_EQ(subpath->getY(0), 6);
}

TEST(GfxPath, CloseAddsTheFirstPointOnlyWhenNeeded)
{
    struct Case {
        const char* name;
        double lastX, lastY;
        int points;
    };
    // Three points go in before close(). If the last coincides with the first, the count stays 3;
    // otherwise a copy of the first makes it 4. NaN is unequal to every number, so that row also
    // gets the extra point.
    const Case cases[] = {
        {"last equals first", 0, 0, 3},
        {"differs in y only", 0, 1, 4},
        {"NaN counts as different", std::numeric_limits<double>::quiet_NaN(), 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GfxPath path;
        path.moveTo(0, 0);
        path.lineTo(10, 0);
        path.lineTo(c.lastX, c.lastY);
        path.close();
        GfxSubpath* subpath = path.getSubpath(0);
        EXPECT_EQ(subpath->getNumPoints(), c.points);
        EXPECT_TRUE(subpath->isClosed());
        EXPECT_EQ(subpath->getLastX(), 0);
        EXPECT_EQ(subpath->getLastY(), 0);
    }
}

TEST(GfxPath, SegmentsWithoutACurrentPointAreIgnored)
{
    GfxPath path;
    path.lineTo(1, 1);
    path.curveTo(1, 1, 2, 2, 3, 3);
    path.close();
    EXPECT_EQ(path.getNumSubpaths(), 0);
    EXPECT_FALSE(path.isCurPt());
}

TEST(GfxPath, MoveToThenCloseMakesOneClosedPoint)
{
    GfxPath path;
    path.moveTo(3, 4);
    // close() turns the pending point into a subpath. Its first and last point are the same one,
    // so no second is added.
    path.close();
    ASSERT_EQ(path.getNumSubpaths(), 1);
    EXPECT_EQ(path.getSubpath(0)->getNumPoints(), 1);
    EXPECT_TRUE(path.getSubpath(0)->isClosed());
}

TEST(GfxPath, SegmentsAfterCloseContinueTheClosedSubpath)
{
    GfxPath path;
    path.moveTo(0, 0);
    path.lineTo(1, 0);
    path.close();
    path.lineTo(2, 2);
    path.curveTo(3, 3, 4, 4, 5, 5);
    ASSERT_EQ(path.getNumSubpaths(), 1);
    GfxSubpath* subpath = path.getSubpath(0);
    // Closing leaves three points, (0, 0), (1, 0) and (0, 0); the line adds one and the curve
    // three.
    EXPECT_EQ(subpath->getNumPoints(), 7);
    EXPECT_TRUE(subpath->isClosed());
    // The flag marks the curve's two control points, at 4 and 5. Its end point, at 6, is an
    // ordinary point.
    EXPECT_EQ(subpath->getCurve(4), 1);
    EXPECT_EQ(subpath->getCurve(5), 1);
    EXPECT_EQ(subpath->getCurve(6), 0);
}

TEST(GfxPath, ArraysGrowInStepsOfSixteen)
{
    GfxPath path;
    path.moveTo(0, 0);
    // The starting point and 15 lines make exactly 16, which fills the array without growing it.
    for (int i = 1; i <= 15; ++i)
        path.lineTo(i, 0);
    EXPECT_EQ(path.getSubpath(0)->getSize(), 16);
    path.lineTo(16, 0);
    path.lineTo(17, 0);
    EXPECT_EQ(path.getSubpath(0)->getNumPoints(), 18);
    EXPECT_EQ(path.getSubpath(0)->getSize(), 32);

    // A curve needs three free slots: 14 points leave two, so it grows.
    GfxSubpath curve(0, 0);
    // The constructor already stored one point, so thirteen lines bring the count to 14.
    for (int i = 1; i < 14; ++i)
        curve.lineTo(i, 0);
    curve.curveTo(1, 1, 2, 2, 3, 3);
    EXPECT_EQ(curve.getNumPoints(), 17);
    EXPECT_EQ(curve.getSize(), 32);

    GfxPath many;
    for (int i = 0; i < 17; ++i) {
        many.moveTo(i, 0);
        many.lineTo(i, 1);
    }
    EXPECT_EQ(many.getNumSubpaths(), 17);
    EXPECT_EQ(many.getSize(), 32);
    // copy() returns a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<GfxPath> copy(many.copy());
    EXPECT_EQ(copy->getNumSubpaths(), 17);
    EXPECT_EQ(copy->getSubpath(16)->getY(1), 1);
}

TEST(GfxState, RestoreBringsBackThePathButKeepsTheCurrentPoint)
{
    auto* state = new GfxState(&letterBox, 0, 0);
    state->moveTo(1, 1);
    state->lineTo(2, 2);
    // save() returns the new top state and restore() the one beneath it, so the pointer has to be
    // reassigned at each call.
    state = state->save();
    state->setLineWidth(5);
    state->clearPath();
    state->moveTo(50, 60);
    state->lineTo(70, 80);
    // This sets the start of the text line; the current point stays at (70, 80).
    state->textSetPos(3, 4);
    state = state->restore();
    EXPECT_FALSE(state->hasSaves());
    EXPECT_EQ(state->getLineWidth(), 1);
    ASSERT_EQ(state->getPath()->getNumSubpaths(), 1);
    EXPECT_EQ(state->getPath()->getSubpath(0)->getX(1), 2);
    // Positions carry over from the popped state: the current point is (70, 80) although the
    // restored path ends at (2, 2), and the line start is the 3 set after save().
    EXPECT_EQ(state->getCurX(), 70);
    EXPECT_EQ(state->getCurY(), 80);
    EXPECT_EQ(state->getLineX(), 3);
    // With nothing saved, restore() returns the same state and must not delete it, since the test
    // still does.
    EXPECT_EQ(state->restore(), state);
    delete state;
}

TEST(GfxState, CopiesOwnTheirDashArray)
{
    auto* state = new GfxState(&letterBox, 0, 0);
    auto* dash = static_cast<double*>(gmallocn(2, sizeof(double)));
    dash[0] = 3;
    dash[1] = 1;
    state->setLineDash(dash, 2, 0.5);
    state = state->save();
    double* copied;
    int length;
    double start;
    state->getLineDash(&copied, &length, &start);
    EXPECT_NE(copied, dash);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(copied[1], 1);
    EXPECT_EQ(start, 0.5);
    // Only the top state's copy is replaced; the saved state still holds the first array. If both
    // shared one array, the deletion below would release it twice.
    state->setLineDash(nullptr, 0, 0);
    // Deleting the top state deletes the chain below it as well.
    delete state;
}

TEST(GfxState, DeepSaveChainsAreReleased)
{
    auto* state = new GfxState(&letterBox, 0, 0);
    // Nothing is asserted: the test passes if the whole chain can be deleted without a crash. A
    // destructor that called itself once per level would nest 20000 deep here.
    for (int i = 0; i < 20000; ++i)
        state = state->save();
    delete state;
}

TEST(GfxState, ClipNarrowsTheBoxAndRecordsThePathBox)
{
    GfxState state(&letterBox, 0, 0);
    state.moveTo(110, 120);
    state.lineTo(1000, 220);
    state.lineTo(60, 320);
    state.clip();
    // In device space the points are (100, 100), (990, 200) and (50, 300). The page ends at 612,
    // so the clip stops there while the last clip box keeps 990.
    EXPECT_EQ(clipBox(state), box(50, 100, 612, 300));
    EXPECT_EQ(lastClipBox(state), box(50, 100, 990, 300));
    double xMin, yMin, xMax, yMax;
    state.getUserClipBBox(&xMin, &yMin, &xMax, &yMax);
    // The narrowed clip mapped back to user space: 10 is added to x and 20 to y.
    EXPECT_EQ(box(xMin, yMin, xMax, yMax), box(60, 120, 622, 320));
}

TEST(GfxState, ClipOfAnEmptyPathShrinksToTheOrigin)
{
    GfxState state(&letterBox, 0, 0);
    state.clip();
    EXPECT_EQ(clipBox(state), box(0, 0, 0, 0));
    EXPECT_EQ(lastClipBox(state), box(0, 0, 0, 0));
}

TEST(GfxState, ClosePathMovesToTheSubpathStart)
{
    GfxState state(&letterBox, 0, 0);
    state.moveTo(5, 5);
    state.lineTo(9, 5);
    state.lineTo(9, 9);
    state.closePath();
    EXPECT_EQ(state.getCurX(), 5);
    EXPECT_EQ(state.getCurY(), 5);
}

TEST(GfxState, FontMatrixAndTextShift)
{
    GfxState state(&letterBox, 0, 0);
    state.setCTM(2, 0, 0, 2, 0, 0);
    state.setTextMat(1, 0, 0.5, 1, 0, 0);
    state.setFont(nullptr, 10);
    double m11, m12, m21, m22;
    state.getFontTransMat(&m11, &m12, &m21, &m22);
    // The text matrix is multiplied by the font size 10 and the CTM scale 2, so 1 becomes 20 and
    // the skew of 0.5 becomes 10.
    EXPECT_EQ(box(m11, m12, m21, m22), box(20, 0, 10, 20));
    state.setCurPos(1, 1);
    // The shift goes through the text matrix but not the CTM: x = 1 + 2 * 1 + 4 * 0.5 = 5 and y =
    // 1 + 4 * 1 = 5.
    state.textShift(2, 4);
    EXPECT_EQ(state.getCurX(), 5);
    EXPECT_EQ(state.getCurY(), 5);
}

TEST(GfxState, BlendModes)
{
    struct Case {
        const char* body;
        int result;
        GfxBlendMode mode;
    };
    // In an array the first known name wins and unknown names are passed over; if none is known
    // the result is Normal. A single unknown name fails instead, and so does a non-name met before
    // a known mode.
    const Case cases[] = {
        {"/Multiply", 1, gfxBlendMultiply},
        {"/Compatible", 1, gfxBlendNormal},
        {"/Luminosity", 1, gfxBlendLuminosity},
        {"/multiply", 0, gfxBlendHue},
        {"[/Foo /Screen /Darken]", 1, gfxBlendScreen},
        {"[/Foo /Bar]", 1, gfxBlendNormal},
        {"[]", 1, gfxBlendNormal},
        {"[3 /Screen]", 0, gfxBlendHue},
        {"[/Foo 3 /Screen]", 0, gfxBlendHue},
        {"12", 0, gfxBlendHue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        GfxObjectFixture object(c.body);
        // Hue is a marker that no successful row expects, so finding it afterwards proves that a
        // failed parse left the output untouched.
        GfxBlendMode mode = gfxBlendHue;
        EXPECT_EQ(GfxState::parseBlendMode(object.get(), &mode), c.result);
        EXPECT_EQ(mode, c.mode);
    }
}
