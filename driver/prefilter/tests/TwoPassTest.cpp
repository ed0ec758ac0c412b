// The two-pass image groups: which placed pieces form one photograph, and which groups may be sampled
// as a whole.
#include "photo/TwoPass.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A piece of w x h pixels placed 1:1 at (x, y) of the output (downward y).
PMSampInfoRecord piece(double x, double y, int w, int h, double scale = 1)
{
    PMSampInfoRecord record {};
    record.bitmap.width = w;
    record.bitmap.height = h;
    record.deviceBox = FRect{x, y, x + w * scale, y + h * scale};
    record.unrotatedRect = record.deviceBox;
    // The origin reduces to x / scale, y / scale, in the piece's own pixels. For piece(300, 0,
    // 150, 300, 2) the device box spans x 300 to 600, while the source spans 150 to 300.
    record.sourceRect = FRect{w * x / (w * scale), h * y / (h * scale), w * x / (w * scale) + w, h * y / (h * scale) + h};
    record.pixels = static_cast<std::uint8_t*>(std::calloc(std::size_t(w) * std::size_t(h), 3));
    record.colorSpace = 1;
    return record;
}

struct Group {
    std::int64_t pieces;
    bool sampling;
    float width, height;
};

// Runs the grouping in the order the state needs: each record is counted and then pre-sampled, the
// groups are restructured, and their source rectangles are recalculated before being read. The
// results are copied into plain values because the state ends with this function.
std::vector<Group> groupsOf(std::vector<PMSampInfoRecord> records)
{
    TwoPass state(nullptr);
    for (auto& record : records) {
        state.CountImage();
        state.ProcessGlintPreSampling(&record);
    }
    state.PMRestructImageGroup();
    state.RecalcSrcRect();
    std::vector<Group> groups;
    for (pm_image_param* g = state.GetFirstGroup(); g; g = g->next)
        groups.push_back({g->pieceCount, g->sampling != 0, GetFRectWidth(&g->sourceRect), GetFRectHeight(&g->sourceRect)});
    return groups;
}

} // namespace

TEST(TwoPass, PiecesOfOnePhotographFormOneGroup)
{
    struct Case {
        const char* name;
        std::vector<PMSampInfoRecord> records;
        std::vector<Group> groups;
    };
    std::vector<Case> cases;
    // Four heights of 60 add up to 240, which is still enough for sampling.
    cases.push_back({"four touching strips", {piece(0, 0, 300, 60), piece(0, 60, 300, 60), piece(0, 120, 300, 60), piece(0, 180, 300, 60)},
        {{4, true, 300, 240}}});
    cases.push_back({"two photographs far apart", {piece(0, 0, 300, 300), piece(400, 400, 300, 300)},
        {{1, true, 300, 300}, {1, true, 300, 300}}});
    // They share the edge x = 300 on the output, yet the differing scale keeps them in separate
    // groups.
    cases.push_back({"touching pieces of different scale", {piece(0, 0, 300, 300), piece(300, 0, 150, 300, 2)},
        {{1, true, 300, 300}, {1, false, 150, 300}}}); // the second is narrower than 240
    cases.push_back({"a group 239 pixels wide is not sampled", {piece(0, 0, 239, 400)}, {{1, false, 239, 400}}});
    // The bottom-right piece comes first, so the group's rectangle must grow up and left to reach
    // 600 x 600.
    cases.push_back({"a 2 x 2 grid given out of order", {piece(300, 300, 300, 300), piece(0, 0, 300, 300), piece(300, 0, 300, 300),
        piece(0, 300, 300, 300)}, {{4, true, 600, 600}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto groups = groupsOf(c.records);
        // Must be fatal, since the loop indexes both lists by the same i; groups are therefore
        // also expected in the order listed.
        ASSERT_EQ(groups.size(), c.groups.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].pieces, c.groups[i].pieces);
            EXPECT_EQ(groups[i].sampling, c.groups[i].sampling);
            // Exact float comparison works here because the sizes are whole numbers.
            EXPECT_EQ(groups[i].width, c.groups[i].width);
            EXPECT_EQ(groups[i].height, c.groups[i].height);
        }
    }
}

TEST(TwoPass, OnlyEightAndSixteenBitImagesAreCollected)
{
    TwoPass state(nullptr);
    EXPECT_FALSE(state.isGlintDataCheck(4, 4, nullptr, nullptr, nullptr, nullptr, 0, 0, 0));
    // A refused image does more than return false: it leaves the whole state stopped.
    EXPECT_TRUE(state.IsStopped());
}
