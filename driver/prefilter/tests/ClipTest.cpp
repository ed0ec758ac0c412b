// Stroke outlines: caps, joins, simplification, rings and curve flattening.
#include "interpreter/Clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

_PolyStorage* listOf(const Points& points)
{
    _PolyStorage* list = Clip::newPolyStorage(static_cast<long long>(points.size()));
    for (const auto& [x, y] : points)
        Clip::addPoint(list, x, y);
    return list;
}

Points pointsOf(const _PolyStorage* list)
{
    Points out;
    for (long long i = 0; i < list->count; ++i)
        out.emplace_back(std::round(list->points[i][0] * 1e6) / 1e6 + 0.0, std::round(list->points[i][1] * 1e6) / 1e6 + 0.0);
    return out;
}

Points outline(const Points& input, double width, double miterLimit, int join, int cap, int closed = 0)
{
    Clip clip;
    _PolyStorage* in = listOf(input);
    _PolyStorage* out = clip.StrokePattern(in, width, miterLimit, join, cap, closed);
    Points result = pointsOf(out);
    Clip::freePolyStorage(out);
    Clip::freePolyStorage(in);
    return result;
}

} // namespace

TEST(Clip, StraightSegmentWithEachCap)
{
    const Points segment = {{0, 0}, {10, 0}};
    EXPECT_EQ(outline(segment, 2, 10, 0, 0), (Points{{0, 1}, {10, 1}, {10, -1}, {0, -1}, {0, 1}}));
    EXPECT_EQ(outline(segment, 2, 10, 0, 2), (Points{{-1, 1}, {11, 1}, {11, -1}, {-1, -1}, {-1, 1}}));

    Points round = outline(segment, 2, 10, 0, 1);
    // Two corners and 44 arc points at each end, plus the closing point.
    ASSERT_EQ(round.size(), 2u + 44 + 2 + 44 + 1);
    EXPECT_EQ(round.front(), round.back());
    double forward = 0, backward = 0;
    for (const auto& [x, y] : round) {
        forward = std::max(forward, x);
        backward = std::min(backward, x);
        EXPECT_LE(std::hypot(x < 5 ? x : x - 10, y), 1 + 1e-5);
    }
    EXPECT_NEAR(forward, 11, 1e-3);
    EXPECT_NEAR(backward, -1, 1e-3);
}

TEST(Clip, Joins)
{
    // Up the y axis, then right: a right turn whose outer corner is on the left.
    const Points corner = {{0, 0}, {0, 10}, {10, 10}};
    // The inner side keeps both segment corners; only the outer side gets the miter point.
    Points miter = outline(corner, 2, 10, 0, 0);
    EXPECT_EQ(miter.size(), 8u);
    EXPECT_EQ(miter[1], (std::pair<double, double>{-1, 11}));
    Points bevelled = outline(corner, 2, 1.4, 0, 0);
    EXPECT_EQ(bevelled.size(), 9u);
    EXPECT_EQ(bevelled[1], (std::pair<double, double>{-1, 10}));
    EXPECT_EQ(bevelled[2], (std::pair<double, double>{0, 11}));
    EXPECT_EQ(outline(corner, 2, 100, 2, 0), bevelled);
    Points round = outline(corner, 2, 10, 1, 0);
    EXPECT_GT(round.size(), bevelled.size());
    int arc = 0;
    for (const auto& [x, y] : round)
        if (x < 0 && y > 10 && std::fabs(std::hypot(x, y - 10) - 1) < 1e-5)
            ++arc;
    // A quarter turn in steps of 4 degrees.
    EXPECT_EQ(arc, 22);
}

TEST(Clip, SimplificationDropsRepeatsAndStraightPoints)
{
    struct Case {
        Points input;
        std::size_t count;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 1}, {3, 3}}, 2},
        // After a removal the next index is taken, so the repeat that moved up is not compared.
        {{{0, 0}, {5, -2}, {10, -4}, {10, -4}}, 3},
        {{{0, 0}, {5, -2}, {10, -4}, {10, -4}, {12, 0}}, 3},
        {{{0, 0}, {0, 0}, {4, 0}}, 2},
        {{{0, 0}, {4, 0}, {0, 0}}, 2},
        {{{0, 0}, {4, 0}, {4, 4}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.size());
        _PolyStorage* list = listOf(c.input);
        Clip::simplification(list);
        EXPECT_EQ(std::size_t(list->count), c.count);
        Clip::freePolyStorage(list);
    }
}

TEST(Clip, ClosedSquareIsCutInTheMiddleOfItsLastEdge)
{
    const Points square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    Points result = outline(square, 2, 10, 0, 0, 1);
    // Outer and inner rings with miter corners at all four corners, cut open at (0, 5).
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result.front(), (std::pair<double, double>{1, 5}));
    int outerCorners = 0;
    for (const auto& p : result)
        if (std::fabs(std::fabs(p.first - 5) - 6) < 1e-9 && std::fabs(std::fabs(p.second - 5) - 6) < 1e-9)
            ++outerCorners;
    EXPECT_EQ(outerCorners, 4);
}

TEST(Clip, DegenerateInputGivesNoOutline)
{
    EXPECT_TRUE(outline({}, 2, 10, 0, 0).empty());
    EXPECT_TRUE(outline({{3, 3}}, 2, 10, 0, 0).empty());
    EXPECT_TRUE(outline({{3, 3}, {3, 3}}, 2, 10, 0, 0).empty());
    EXPECT_TRUE(outline({{3, 3}, {3, 3}, {3, 3}}, 2, 10, 1, 1).empty());
}

TEST(Clip, CurvesFlattenToIntegerPoints)
{
    Clip clip;
    _PolyStorage* out = Clip::newPolyStorage(4);
    clip.doCurve(out, 0, 0, 0, 50, 100, 50, 100, 0);
    ASSERT_GT(out->count, 8);
    EXPECT_LE(out->count, Clip::maxCurveSplits);
    for (long long i = 0; i < out->count; ++i) {
        EXPECT_EQ(out->points[i][0], std::trunc(out->points[i][0]));
        EXPECT_EQ(out->points[i][1], std::trunc(out->points[i][1]));
    }
    EXPECT_EQ(out->points[out->count - 1][0], 100);
    EXPECT_EQ(out->points[out->count - 1][1], 0);
    EXPECT_NEAR(out->points[out->count / 2][1], 37.5, 1.5);
    Clip::freePolyStorage(out);
}

TEST(Clip, ArcPointCountStaysFinite)
{
    _PolyStorage* out = Clip::newPolyStorage(4);
    // Rounding can push the cosine ratio past 1: the arc still has at least one point.
    _CoordinatePoint arc{0, 0, 1.0000001, 0, 1, 0};
    Clip::getRoundpoint(&arc, 0, out, 2);
    EXPECT_GE(out->count, 1);
    EXPECT_LE(out->count, 45);
    Clip::freePolyStorage(out);
    EXPECT_EQ(Clip::makePointNum(0, 0.0698), 1);
    EXPECT_EQ(Clip::makePointNum(M_PI, 0.06981317007977318), 45);
}

TEST(Clip, ZeroWidthStaysFinite)
{
    // Arcs of radius 0 have no angle: one point each, and the outline has no area.
    Points round = outline({{0, 0}, {10, 0}, {10, 10}}, 0, 10, 1, 1);
    for (const auto& [x, y] : round) {
        EXPECT_TRUE(std::isfinite(x));
        EXPECT_TRUE(std::isfinite(y));
    }
    EXPECT_LE(round.size(), 8u);
}
