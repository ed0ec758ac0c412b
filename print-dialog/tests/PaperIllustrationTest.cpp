// The paper illustration, read back from its pixels: shadow, sample pictures, page order, the dashed
// printable area, mirror and 180-degree printing, the arrows of an expanded page, and the sheets that
// have no layout to draw.
#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2IllustrationPictures.h>
#include <calderin/CDRXV2PaperIllustrationPreview.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/GraphicsContext.h>
#include <platform/ui/Image.h>

#include "CalderinTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>

using namespace calderin_test;
using platform::ui::Color;
using platform::ui::Rect;

namespace {

// Draws the illustration into a square bitmap of this many pixels a side and judges it by the
// colour of single pixels. Most drawing tests take the geometry from letter(), change some fields
// and pass it to draw(), which lays the sheet out and then paints it with pictures looked up by
// name. The samples are plain strong colours, so the colour at a point tells which picture landed
// there. draw() works on the caller's geometry, so the frames it computed say where to look. The
// last tests cover the nib view with its control, and the names and caching of picture files.
constexpr std::uint32_t kSide = 140;

// A picture of one colour, or of two colours side by side (left half, right half).
platform::ui::ImageRef picture(Color left, std::optional<Color> right = {})
{
    auto rep = platform::ui::BitmapImageRep::create(8, 8);
    EXPECT_TRUE(rep.hasValue());
    // Columns 0 to 3 take the left colour and 4 to 7 the right one; without a right colour the
    // whole picture is the left one. Two halves are needed to see mirroring, which a flat picture
    // would hide.
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 8; ++x)
            (*rep)->setColor(x < 4 || !right ? left : *right, x, y);
    return platform::ui::Image::withRepresentations({ 8, 8 }, { *rep });
}

// Any two of these differ by a full 1 in at least one channel, far more than the tolerance of
// near().
const Color kRed = Color::rgb(1, 0, 0), kGreen = Color::rgb(0, 1, 0), kBlue = Color::rgb(0, 0, 1),
            kYellow = Color::rgb(1, 1, 0), kMagenta = Color::rgb(1, 0, 1), kCyan = Color::rgb(0, 1, 1);

// Returned by value, so a test can replace or erase pictures in its own copy.
std::map<std::string, platform::ui::ImageRef> standardPictures()
{
    return { { "A_Color.png", picture(kRed) }, { "A_Mono.png", picture(Color::black()) },
        { "A_Duotone.png", picture(kBlue) }, { "Nup_1_Color.png", picture(kRed) }, { "Nup_2.png", picture(kGreen) },
        { "Nup_3.png", picture(kBlue) }, { "Nup_4.png", picture(kYellow) }, { "Expand_W.png", picture(kMagenta) },
        { "Expand_H.png", picture(kCyan) } };
}

// A letter sheet (612 x 792 points) with a quarter-inch printable margin, one page, colour.
CDRXV2PaperIllustrationGeometry letter()
{
    // The margin is 18 on all four sides: 18 + 576 + 18 = 612 and 18 + 756 + 18 = 792.
    CDRXV2PaperIllustrationGeometry g;
    g.mOriginalPaperFrame = { 0, 0, 612, 792 };
    g.mOriginalPageFrame = { 18, 18, 576, 756 };
    g.mNupRows = 1;
    g.mNupColumns = 1;
    g.mNupLayoutDirection = 1;
    return g;
}

// What a test keeps of a drawing: the bitmap, which lives on after the graphics context is gone,
// and the status, a failure until the layout has run.
struct Drawn {
    std::shared_ptr<platform::ui::BitmapImageRep> rep;
    OSStatus status = kDRXParamErr;
    // The pixel under the view point, y up.
    Color at(double x, double y) const
    {
        // Bitmap rows count from the top and view points from the bottom, so y = 20.5 reads row
        // 140 - 1 - 20 = 119. Both coordinates must lie from 0 to just under kSide, since they are
        // cast to unsigned numbers.
        return rep->colorAt(static_cast<std::uint32_t>(std::floor(x)), kSide - 1 - static_cast<std::uint32_t>(std::floor(y)));
    }
};

// The geometry comes by reference because the layout writes its frames into it; after the call the
// test reads them to find its points. A second call with the same geometry overwrites them.
Drawn draw(CDRXV2PaperIllustrationGeometry& g, std::map<std::string, platform::ui::ImageRef> pictures = standardPictures())
{
    Drawn drawn;
    drawn.rep = *platform::ui::BitmapImageRep::create(kSide, kSide);
    platform::ui::GraphicsContext::setCurrent(platform::ui::GraphicsContext::withBitmapImageRep(drawn.rep));
    // The layout has to come first, as the drawing uses its frames. If it fails nothing is
    // painted, and its status is the one returned.
    drawn.status = g.prepareImageRect({ 0, 0, kSide, kSide });
    if (drawn.status == kDRXNoErr)
        drawn.status = g.drawPreviewImage([&](const std::string& name) {
            // An unknown name gives a null picture, which is how a test makes a sample go missing.
            auto found = pictures.find(name);
            return found == pictures.end() ? nullptr : found->second;
        });
    // The current context is global, so it is reset before the next drawing sets its own.
    platform::ui::GraphicsContext::setCurrent(nullptr);
    return drawn;
}

// Alpha is compared too, which keeps an untouched clear pixel apart from a black or white one. The
// 0.05 leaves room for rounding to 8 bits, about 12 steps of 255.
bool near(const Color& a, const Color& b)
{
    return std::abs(a.red - b.red) < 0.05 && std::abs(a.green - b.green) < 0.05 && std::abs(a.blue - b.blue) < 0.05
        && std::abs(a.alpha - b.alpha) < 0.05;
}

::testing::AssertionResult sameColour(const Color& a, const Color& e)
{
    // Returns an AssertionResult, so a failed check prints both colours and not just "false".
    if (near(a, e))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << a.red << "," << a.green << "," << a.blue << "," << a.alpha
                                         << " want " << e.red << "," << e.green << "," << e.blue << "," << e.alpha;
}

// A small square about the middle of r. Its x and y are the lower left corner, half a side short
// of the middle: { 10, 20, 40, 40 } gives { 29, 39, 2, 2 }.
Rect centre(const Rect& r, double side = 2) { return { r.x + r.width / 2 - side / 2, r.y + r.height / 2 - side / 2, side, side }; }

} // namespace

TEST(PaperIllustration, APortraitLetterSheetHasItsShadowPictureAndDashedPrintableArea)
{
    auto g = letter();
    const auto drawn = draw(g);
    ASSERT_EQ(drawn.status, 0);
    const auto& paper = g.mPaperImageFrame;
    // The longer side is scaled to 100 points, so the factor is 100 / 792. The width becomes about
    // 77.27, and the sheet is centred with 20 points above and below it.
    EXPECT_DOUBLE_EQ(paper.height, 100);
    EXPECT_NEAR(paper.width, 100 * 612.0 / 792.0, 1e-9);
    EXPECT_NEAR(paper.x, (kSide - paper.width) / 2, 1e-9);
    EXPECT_NEAR(paper.y, (kSide - 100) / 2.0, 1e-9);

    // The shadow lies 3 points right and 3 down: grey below the bottom edge and right of the right
    // edge, nothing left of its start or above its top.
    EXPECT_TRUE(sameColour(drawn.at(paper.x + 20, paper.y - 1.5), Color::grey(0.5)));
    EXPECT_TRUE(sameColour(drawn.at(paper.maxX() + 1.5, paper.y + 50), Color::grey(0.5)));
    EXPECT_TRUE(sameColour(drawn.at(paper.x + 1.5, paper.y - 1.5), Color::clear()));
    EXPECT_TRUE(sameColour(drawn.at(paper.maxX() + 1.5, paper.maxY() - 1.5), Color::clear()));
    EXPECT_TRUE(sameColour(drawn.at(paper.x + 1.5, paper.maxY() - 1), Color::white()));

    // "A_Color.png" fills the largest square centred in the page cell.
    const auto& square = g.mPrintCharactorImageFrame;
    EXPECT_DOUBLE_EQ(square.width, square.height);
    EXPECT_NEAR(square.width, std::min(g.mNUpPageImageFrame.width, g.mNUpPageImageFrame.height), 1e-9);
    EXPECT_TRUE(sameColour(drawn.at(square.x + square.width / 2, square.y + square.height / 2), kRed));
    // White just above the square shows that the picture is not stretched to the height of the
    // cell.
    EXPECT_TRUE(sameColour(drawn.at(square.x + square.width / 2, square.maxY() + 2), Color::white()));

    // The printable area's left edge is dashed: black runs of about 2 points between white ones.
    const auto& page = g.mPageImageFrame;
    // The printable margin shrinks with the sheet: 18 points become about 2.27.
    EXPECT_NEAR(page.x - paper.x, 18 * 100.0 / 792, 1e-9);
    int black = 0, white = 0, longestRun = 0, run = 0;
    // The scan follows the left edge and stops below the sample picture, so it meets only dashes
    // and bare paper.
    for (double y = page.y + 2; y < square.y - 1; y += 1) {
        const auto pixel = drawn.at(page.x, y);
        // Black lengthens the current run and white ends it. A blended pixel in between does
        // neither, so black, black, white, black counts 3 black with a longest run of 2.
        if (near(pixel, Color::black()))
            ++black, longestRun = std::max(longestRun, ++run);
        else if (near(pixel, Color::white()))
            ++white, run = 0;
    }
    EXPECT_GT(black, 2);
    EXPECT_GT(white, 2);
    EXPECT_LE(longestRun, 3) << "dashed, not solid";
}

TEST(PaperIllustration, TheColourModeNamesTheFirstPicture)
{
    // Ink 1 and 6 give the colour picture, 0 and 3 the mono one and 5 the duotone one. More than
    // one row changes the name from "A_" to "Nup_1_".
    struct Case {
        std::int64_t ink, rows;
        const char* name;
    } cases[] = { { 1, 1, "A_Color.png" }, { 6, 1, "A_Color.png" }, { 0, 1, "A_Mono.png" }, { 3, 1, "A_Mono.png" },
        { 5, 1, "A_Duotone.png" }, { 1, 2, "Nup_1_Color.png" }, { 0, 2, "Nup_1_Mono.png" },
        { 5, 2, "Nup_1_Duotone.png" } };
    for (const auto& c : cases) {
        auto g = letter();
        g.mColor = c.ink;
        g.mNupRows = c.rows;
        EXPECT_EQ(g.getPrintCharactorImageName(1), c.name) << c.ink << " " << c.rows;
        // Only the first page's name depends on the ink. Page 3 has the same name in every row of
        // the table, even with a single page on the sheet.
        EXPECT_EQ(g.getPrintCharactorImageName(3), "Nup_3.png");
    }
}

TEST(PaperIllustration, TwoPagesPerSheetOnALandscapeSheetSitSideBySide)
{
    auto portrait = letter();
    portrait.setNUpData(2, 1, 1, false);
    EXPECT_EQ(portrait.mNupRows, 2);
    EXPECT_EQ(portrait.mNupColumns, 1);

    auto g = letter();
    // The sheet is turned before the grid is set, and the 1 x 2 grid must stay as given. The
    // portrait case above keeps its 2 x 1 in the same way.
    g.mIsLandscape = true;
    g.setNUpData(1, 2, 1, true);
    ASSERT_EQ(g.mNupRows, 1);
    ASSERT_EQ(g.mNupColumns, 2);
    EXPECT_TRUE(g.mIsEmphasizeNupFrame);
    const auto drawn = draw(g);
    ASSERT_EQ(drawn.status, 0);
    const auto& paper = g.mPaperImageFrame;
    // On a turned sheet the width is the longer side, so it is the one scaled to 100.
    EXPECT_DOUBLE_EQ(paper.width, 100) << "the sheet is turned";
    EXPECT_LT(paper.height, 100);
    const auto first = centre(g.mPrintCharactorImageFrame);
    EXPECT_LT(first.x, paper.x + paper.width / 2);
    EXPECT_TRUE(sameColour(drawn.at(first.x, first.y), kRed));
    // The second page lies one column offset to the right of the first, so the same point in both
    // cells must show the first and the second sample.
    EXPECT_TRUE(sameColour(drawn.at(first.x + g.mNUpOffsetWidth, first.y), kGreen));
    // The two columns share the width left after an inset of 8.4 points on each side, scaled like
    // the sheet: 100 less 16.8 times the magnification, halved for one offset.
    EXPECT_NEAR(g.mNUpOffsetWidth * 2, paper.width - 2 * 8.4 * g.mMagnification, 1e-9);
}

TEST(PaperIllustration, PageOrderFollowsTheLayoutDirection)
{
    // Four pages on a 2 x 2 grid: which picture is at top left, top right, bottom left, bottom right.
    struct Case {
        // Red, green, blue and yellow are pages 1 to 4. Direction 1 fills rows from the left and 3
        // rows from the right; 5 fills columns downwards from the left and 6 columns downwards
        // from the right. For 6, page 1 is at top right, 2 below it and 3 at top left.
        std::int64_t direction;
        Color topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = { { 1, kRed, kGreen, kBlue, kYellow }, { 3, kGreen, kRed, kYellow, kBlue },
        { 5, kRed, kBlue, kGreen, kYellow }, { 6, kBlue, kRed, kYellow, kGreen } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        auto g = letter();
        g.setNUpData(2, 2, c.direction, false);
        const auto drawn = draw(g);
        ASSERT_EQ(drawn.status, 0);
        const auto& paper = g.mPaperImageFrame;
        // A quarter and three quarters of the sheet fall inside the four cells. View points count
        // upwards, so the top row is the one at three quarters.
        const double left = paper.x + paper.width / 4, right = paper.x + 3 * paper.width / 4;
        const double top = paper.y + 3 * paper.height / 4, bottom = paper.y + paper.height / 4;
        EXPECT_TRUE(sameColour(drawn.at(left, top), c.topLeft));
        EXPECT_TRUE(sameColour(drawn.at(right, top), c.topRight));
        EXPECT_TRUE(sameColour(drawn.at(left, bottom), c.bottomLeft));
        EXPECT_TRUE(sameColour(drawn.at(right, bottom), c.bottomRight));
    }
}

TEST(PaperIllustration, MirrorPrintingDrawsTheFirstPageMirroredInTheOtherColumn)
{
    auto pictures = standardPictures();
    // Page 1 is red on its left and blue on its right, so being moved and being mirrored can be
    // told apart.
    pictures["Nup_1_Color.png"] = picture(kRed, kBlue);
    auto g = letter();
    g.mIsLandscape = true;
    g.setNUpData(1, 2, 1, false);
    g.mIsFlipHorizontal = true;
    const auto drawn = draw(g, pictures);
    ASSERT_EQ(drawn.status, 0);
    // This frame is the left cell's square and mirroring does not move it. Page 1 is therefore
    // looked for one column offset further right.
    const auto& square = g.mPrintCharactorImageFrame;
    const double y = square.y + square.height / 2;
    const double rightColumn = square.x + g.mNUpOffsetWidth;
    EXPECT_TRUE(sameColour(drawn.at(rightColumn + square.width / 4, y), kBlue)) << "mirrored: blue on the left";
    EXPECT_TRUE(sameColour(drawn.at(rightColumn + 3 * square.width / 4, y), kRed));
    EXPECT_TRUE(sameColour(drawn.at(square.x + square.width / 2, y), kGreen)) << "page 2 takes the left column";

    g.mIsFlipHorizontal = false;
    // Drawn again from the same geometry with only the flag cleared. square refers into g, so it
    // already holds the new layout when the points are worked out.
    const auto plain = draw(g, pictures);
    EXPECT_TRUE(sameColour(plain.at(square.x + square.width / 4, y), kRed));
    EXPECT_TRUE(sameColour(plain.at(square.x + 3 * square.width / 4, y), kBlue));
}

TEST(PaperIllustration, APageTurnedBy180DegreesTurnsItsPrintableAreaAndSample)
{
    // A deep bottom margin makes the turn visible: 74 points at the bottom, 18 at the top.
    auto g = letter();
    // The original frame counts y from the top: 18 + 700 = 718, which leaves 792 - 718 = 74 points
    // at the bottom.
    g.mOriginalPageFrame = { 18, 18, 576, 700 };
    const auto upright = draw(g);
    ASSERT_EQ(upright.status, 0);
    // These frames are copied because the second drawing overwrites them in g. turnedSquare below
    // can be a reference, as nothing is drawn after it is taken.
    const Rect square = g.mPrintCharactorImageFrame, cell = g.mNUpPaperImageFrame, paper = g.mPaperImageFrame;
    const Rect page = g.mPageImageFrame;

    g.mIsPageRotate = true;
    const auto turned = draw(g);
    ASSERT_EQ(turned.status, 0);
    const auto& turnedSquare = g.mPrintCharactorImageFrame;
    // Turning by 180 degrees reflects the square about the middle of its cell, so its old top edge
    // becomes the new bottom one. In a cell from 20 to 120 a square whose top is at 100 gets its
    // bottom at 2 * 20 + 100 - 100 = 40.
    EXPECT_NEAR(turnedSquare.y, 2 * cell.y + cell.height - square.maxY(), 1e-9);
    EXPECT_LT(turnedSquare.y, square.y) << "the deep margin moves to the top";
    // A band inside the turned square but below the upright one shows the picture only when turned.
    const double band = (square.y + turnedSquare.y) / 2;
    const double x = turnedSquare.x + turnedSquare.width / 2;
    EXPECT_TRUE(sameColour(turned.at(x, band), kRed));
    EXPECT_TRUE(sameColour(upright.at(x, band), Color::white()));

    // The dashed bottom edge: near the paper's bottom when turned (its top margin moves there).
    const auto dashedRow = [&](const Drawn& drawn, double y) {
        // Counts the black pixels of one row. Four points are left off at each end, so the
        // vertical edges of the printable area are not counted. The left and right margins are
        // equal, so the same range fits the turned sheet.
        int black = 0;
        for (double px = page.x + 4; px < page.maxX() - 4; px += 1)
            black += near(drawn.at(px, y), Color::black()) ? 1 : 0;
        return black;
    };
    // Scaled by 100 / 792 the margins are about 9.34 and 2.27 points, so the two rows lie some 7
    // points apart and a dash on one can't be taken for the other.
    const double uprightBottom = page.y, turnedBottom = paper.y + (paper.maxY() - page.maxY());
    EXPECT_GT(dashedRow(upright, uprightBottom), 5);
    EXPECT_EQ(dashedRow(upright, turnedBottom), 0);
    EXPECT_GT(dashedRow(turned, turnedBottom), 5);
    EXPECT_EQ(dashedRow(turned, uprightBottom), 0);
}

TEST(PaperIllustration, AnExpandedPageHasFourArrowsOnItsEdges)
{
    auto g = letter();
    g.mIsExpandPage = true;
    const auto drawn = draw(g);
    ASSERT_EQ(drawn.status, 0);
    const auto& p = g.mPageImageFrame;
    // Eight points in from the middle of each edge lies inside an arrow. The left and right ones
    // use "Expand_W.png", the top and bottom ones "Expand_H.png".
    EXPECT_TRUE(sameColour(drawn.at(p.x + 8, p.y + p.height / 2), kMagenta));
    EXPECT_TRUE(sameColour(drawn.at(p.maxX() - 8, p.y + p.height / 2), kMagenta));
    EXPECT_TRUE(sameColour(drawn.at(p.x + p.width / 2, p.maxY() - 8), kCyan));
    EXPECT_TRUE(sameColour(drawn.at(p.x + p.width / 2, p.y + 8), kCyan));
    const auto& square = g.mPrintCharactorImageFrame;
    EXPECT_TRUE(sameColour(drawn.at(square.x + 4, square.maxY() - 4), kRed)) << "no arrow off the middles";

    g.mIsExpandPage = false;
    const auto plain = draw(g);
    // Without the flag the same point shows the sample, so the arrows are painted over the
    // picture.
    EXPECT_TRUE(sameColour(plain.at(p.x + 8, p.y + p.height / 2), kRed));
    EXPECT_FALSE(sameColour(plain.at(p.x + p.width / 2, p.maxY() - 8), kCyan));
}

TEST(PaperIllustration, ASheetWithoutSizeOrGridDrawsNoLayout)
{
    // Every comparison with NaN is false, so a test such as "width <= 0" lets it through; the
    // layout has to turn it away in some other way.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row spoils one thing in an otherwise usable sheet, apart from the first, which has no
    // size at all. The huge grid would mean 2 to the power of 40 pages, and direction 2 is not
    // among those that lay pages out. In the row that vanishes, the scale that brings 7e274 to 100
    // leaves about 6e-271 of the 400 points.
    struct Case {
        const char* what;
        Rect paper, page;
        std::int64_t rows, columns, direction;
    } cases[] = {
        { "zero paper", { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, 1, 1, 1 },
        { "zero paper height", { 0, 0, 612, 0 }, { 18, 18, 576, 756 }, 1, 1, 1 },
        { "negative paper", { 0, 0, -612, 792 }, { 18, 18, 576, 756 }, 1, 1, 1 },
        { "zero printable area", { 0, 0, 612, 792 }, { 18, 18, 0, 756 }, 1, 1, 1 },
        { "NaN paper", { 0, 0, nan, 792 }, { 18, 18, 576, 756 }, 1, 1, 1 },
        { "NaN page", { 0, 0, 612, 792 }, { nan, 18, 576, 756 }, 1, 1, 1 },
        { "zero rows", { 0, 0, 612, 792 }, { 18, 18, 576, 756 }, 0, 1, 1 },
        { "zero columns", { 0, 0, 612, 792 }, { 18, 18, 576, 756 }, 1, 0, 1 },
        { "negative rows", { 0, 0, 612, 792 }, { 18, 18, 576, 756 }, -2, 1, 1 },
        { "huge grid", { 0, 0, 612, 792 }, { 18, 18, 576, 756 }, 1 << 20, 1 << 20, 1 },
        { "bad direction", { 0, 0, 612, 792 }, { 18, 18, 576, 756 }, 2, 2, 2 },
        { "printable area far beyond its paper", { 0, 0, 612, 792 }, { 18, 18, 576, 8.7e79 }, 1, 1, 1 },
        { "printable area that vanishes", { 0, 0, 5e244, 7e274 }, { 0, 0, 300, 400 }, 1, 1, 1 },
        { "cell insets leave nothing", { 0, 0, 612, 792 }, { 18, 18, 0.01, 756 }, 2, 2, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDRXV2PaperIllustrationGeometry g;
        g.mOriginalPaperFrame = c.paper;
        g.mOriginalPageFrame = c.page;
        g.mNupRows = c.rows;
        g.mNupColumns = c.columns;
        g.mNupLayoutDirection = c.direction;
        const auto drawn = draw(g);
        EXPECT_EQ(drawn.status, kDRXParamErr);
        // A clear middle shows that the sheet is refused before even its paper is painted, unlike
        // a sheet whose sample picture is missing.
        EXPECT_TRUE(sameColour(drawn.at(kSide / 2.0, kSide / 2.0), Color::clear()));
    }
}

TEST(PaperIllustration, AMissingSamplePictureStopsTheDrawingAfterThePaper)
{
    auto g = letter();
    auto pictures = standardPictures();
    pictures.erase("A_Color.png");
    const auto drawn = draw(g, pictures);
    EXPECT_EQ(drawn.status, kDRXParamErr);
    // The shadow is there although the status is a failure: the pictures are fetched while
    // drawing, so an error can leave part of the sheet painted.
    EXPECT_TRUE(sameColour(drawn.at(g.mPaperImageFrame.x + 20, g.mPaperImageFrame.y - 1.5), Color::grey(0.5)));
    const auto& page = g.mPageImageFrame;
    // In a complete drawing these rows of the left edge cross several dashes, so no black among
    // them means the drawing stopped before the printable area.
    for (double y = page.y + 2; y < page.y + 12; y += 1)
        EXPECT_FALSE(near(drawn.at(page.x, y), Color::black())) << "no printable area after the failure";
}

TEST(PaperIllustration, UserDefinedAndBorderlessSizesMoveThePrintableArea)
{
    // A user-defined size on paper source 5 with no bottom margin loses 39.6 points at the bottom.
    auto custom = letter();
    custom.mIsCustomPaper = true;
    custom.mPaperSource = 5;
    // 18 + 774 = 792, so the printable area reaches the bottom edge. The conversion takes 39.6 off
    // and leaves a height of 734.4.
    custom.mOriginalPageFrame = { 18, 18, 576, 774 };
    ASSERT_EQ(custom.convertBordersFrame(), 0);
    EXPECT_NEAR(custom.mOriginalPageFrame.height, 774 - 39.6, 1e-9);
    EXPECT_NEAR(custom.mOriginalPageFrame.width, 576, 1e-9);

    auto borderless = letter();
    borderless.mPaperSource = 14;
    // The borderless paper sticks out 8.4 points on every side: 612 + 16.8 = 628.8 and 792 + 16.8
    // = 808.8. The conversion moves its origin to 0 and lets the printable area grow by the same
    // 16.8, to 592.8 x 772.8.
    borderless.mOriginalPaperFrame = { -8.4, -8.4, 628.8, 808.8 };
    ASSERT_EQ(borderless.convertBorderlessFrame(), 0);
    EXPECT_EQ(borderless.mOriginalPaperFrame.x, 0);
    EXPECT_EQ(borderless.mOriginalPaperFrame.y, 0);
    EXPECT_NEAR(borderless.mOriginalPageFrame.width, 576 + 16.8, 1e-9);
    EXPECT_NEAR(borderless.mOriginalPageFrame.height, 756 + 16.8, 1e-9);

    auto customBorderless = borderless;
    // With a user-defined size the call still succeeds but must leave the printable area as it is.
    customBorderless.mIsCustomPaper = true;
    const auto before = customBorderless.mOriginalPageFrame;
    ASSERT_EQ(customBorderless.convertBorderlessFrame(), 0);
    EXPECT_EQ(customBorderless.mOriginalPageFrame, before);
}

TEST(PaperIllustration, TheNibViewDrawsWhatItsControlLaysOut)
{
    // Supplies the one sample that a single colour page needs, so no bundle has to be read.
    struct Preview : CDRXV2PaperIllustrationPreview {
        platform::ui::ImageRef getNSImageWithName(const std::string& name) const override
        {
            return name == "A_Color.png" ? picture(kRed) : nullptr;
        }
    };
    auto view = std::make_shared<CDRXV2NibPaperIllustrationPreview>(Rect { 0, 0, kSide, kSide });
    auto control = platform::makeRef<Preview>();
    ASSERT_EQ(control->onInitialize(nullptr, view, {}), 0);
    // Connects the nib view to its control. From then on the view draws from the control's
    // geometry, which can still be changed, as the next line does.
    ASSERT_EQ(control->setupDataSource(), 0);
    control->geometry() = letter();
    auto rep = *platform::ui::BitmapImageRep::create(kSide, kSide);
    view->cacheDisplay(rep);
    EXPECT_TRUE(sameColour(rep->colorAt(kSide / 2, kSide / 2), kRed));

    // The geometry changes without a new set-up, so the empty second picture shows that the layout
    // is worked out at each drawing.
    control->geometry().mOriginalPaperFrame = { 0, 0, 0, 0 };
    auto empty = *platform::ui::BitmapImageRep::create(kSide, kSide);
    view->cacheDisplay(empty);
    EXPECT_TRUE(sameColour(empty->colorAt(kSide / 2, kSide / 2), Color::clear())) << "no layout, nothing drawn";

    auto other = platform::makeRef<CDRXV2PaperIllustrationPreview>();
    ASSERT_EQ(other->onInitialize(nullptr, std::make_shared<platform::ui::View>(), {}), 0);
    // Initialization accepts any view; only this step needs the view to be of the nib preview
    // class.
    EXPECT_EQ(other->setupDataSource(), kDRXMemFullErr) << "a nib view of another class";
}

TEST(IllustrationPictures, OnlyPlainFileNamesNamePictures)
{
    // A space inside the name is allowed.
    for (const char* good : { "A_Color.png", "PrevConnect1.png", "Layer .png" })
        EXPECT_TRUE(CDRXV2CalderinBundle::isResourceBaseName(good)) << good;
    // Refused are the empty name, the two directory names, and anything with a slash or backslash,
    // so a name can't lead out of its folder.
    for (const char* bad : { "", ".", "..", "../A_Color.png", "sub/A_Color.png", "/etc/passwd", "a\\b.png" })
        EXPECT_FALSE(CDRXV2CalderinBundle::isResourceBaseName(bad)) << bad;
    // The length is given because a view made from the bare literal would end at the zero
    // character and see only "a", a valid name.
    EXPECT_FALSE(CDRXV2CalderinBundle::isResourceBaseName(std::string_view("a\0b.png", 7)));
}

TEST(IllustrationPictures, APictureIsReadOnceUntilItsFileChanges)
{
    TemporaryFolder folder;
    const auto path = (folder.path() / "Layer.png").string();
    const auto write = [&](Color colour, std::uint32_t side) {
        auto rep = *platform::ui::BitmapImageRep::create(side, side);
        rep->setColor(colour, 0, 0);
        const auto png = rep->pngData();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before it is read.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    };
    CDRXV2IllustrationPictures::clear();
    write(kRed, 4);
    // The cache and its counter belong to the whole program, so the checks compare with the count
    // at this point and not with zero.
    const auto loads = CDRXV2IllustrationPictures::loadCount();
    const auto first = CDRXV2IllustrationPictures::pictureAtPath(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(CDRXV2IllustrationPictures::pictureAtPath(path), first);
    EXPECT_EQ(CDRXV2IllustrationPictures::loadCount(), loads + 1);

    write(kGreen, 6);
    // Both writes can fall within one tick of the file system's clock. Moving the time on by 5
    // seconds makes the change visible for certain.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    const auto second = CDRXV2IllustrationPictures::pictureAtPath(path);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // The side of 6 instead of 4 shows that the new contents were read, not just a new object made
    // from the old ones.
    EXPECT_EQ(second->size().width, 6);
    EXPECT_EQ(CDRXV2IllustrationPictures::loadCount(), loads + 2);

    std::filesystem::remove(path);
    // The picture is still in the cache at this point, so the file must be looked at on every
    // request.
    EXPECT_FALSE(CDRXV2IllustrationPictures::pictureAtPath(path)) << "a removed file is no picture";
}
