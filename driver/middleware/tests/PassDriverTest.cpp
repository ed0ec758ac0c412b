// Feeds, phase records, head simulation, phase starts and the page restart.
#include "FbInstanceFixture.h"
#include "PassDriver.h"
#include "PhaseRecords.h"
#include "PhaseStart.h"

#include <gtest/gtest.h>

#include <vector>

namespace linewright {
namespace {

// An analysed instance whose host (and so its resource dictionary) lives as long as it does.
struct Analyzed {
    explicit Analyzed(const ResourceSetBuilder& set)
        : host(set)
    {
        // Runs after the host member has been built, since the arguments take its host record.
        // When the analysis fails fb stays null, so a test has to check it before use.
        const auto& c = set.config();
        const FB_INIT_ARGS args{c.colorDef, c.hResolution, c.vResolution, c.paperType, c.initFlags, 0,
            c.bytesPerRaster, c.pageLength, host.hostRecord(), nullptr};
        fb = Instance(AnalyzeFbInit(&args));
    }
    // Must stay declared before fb. Members are destroyed in reverse order, so the instance is
    // released while the host and its dictionary still exist.
    TestHost host;
    Instance fb;
};

// Collects the feed of each of the first passes. A failed call is reported with its pass number
// and the loop goes on, so the result has one entry per pass even then; -1 in it means that the
// call wrote nothing.
std::vector<int32_t> feeds(UNI_FB_GLOBAL* fb, int32_t phase, int32_t passes)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < passes; ++i) {
        int32_t feed = -1;
        EXPECT_EQ(FbTGet1Move(fb, i, phase, &feed), 1) << i;
        out.push_back(feed);
    }
    return out;
}

TEST(LinewrightFeed, FeedKinds)
{
    FbInstanceFixture f;
    UNI_FB_GLOBAL* fb = f.fb;
    fb->passData[FB_PHASE_HEADER].passesPerRaster = 4;
    fb->passData[FB_PHASE_WEAVE].passesPerRaster = 4;
    fb->phases[FB_PHASE_HEADER].feedKind = -6;
    fb->phases[FB_PHASE_WEAVE].feedKind = -6;
    // Kind -6 moves the paper by one raster in every group of four passes. The header does so on
    // the last pass of a group, index 3, and the weave on the first, indexes 0 and 4.
    EXPECT_EQ(feeds(fb, FB_PHASE_HEADER, 7), (std::vector<int32_t>{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(feeds(fb, FB_PHASE_WEAVE, 5), (std::vector<int32_t>{1, 0, 0, 0, 1}));

    int16_t table[] = {7, 9};
    fb->phases[FB_PHASE_WEAVE].feedKind = -5;
    // Two entries for four passes: the table repeats from its start, which gives 7, 9, 7, 9.
    fb->phases[FB_PHASE_WEAVE].feed = {0, 2, table};
    EXPECT_EQ(feeds(fb, FB_PHASE_WEAVE, 4), (std::vector<int32_t>{7, 9, 7, 9}));
    int32_t sum = -1;
    EXPECT_EQ(FbTGetMove(fb, 1, 4, FB_PHASE_WEAVE, &sum), 1);
    // The end pass is excluded: passes 1, 2 and 3 feed 9 + 7 + 9 = 25.
    EXPECT_EQ(sum, 25);

    // -11 takes the first following phase with passes.
    fb->phases[FB_PHASE_WEAVE].feedKind = -11;
    // Without passes the footer is skipped, so the lookup reaches the extension weave, whose kind
    // -3 feeds 5.
    fb->phases[FB_PHASE_FOOTER].passCount = 0;
    fb->phases[FB_PHASE_EXT_WEAVE].passCount = 3;
    fb->phases[FB_PHASE_EXT_WEAVE].feedKind = -3;
    EXPECT_EQ(feeds(fb, FB_PHASE_WEAVE, 1), (std::vector<int32_t>{5}));
    // Takes the local array out of the record again. The row for kind -5 in the cases below relies
    // on this, as it expects that kind to fail when there is no table.
    fb->phases[FB_PHASE_WEAVE].feed = {-1, 0, nullptr};

    struct Case {
        int32_t kind;
        int32_t phase;
        int32_t ok;
        int32_t feed;
    };
    // The 15 comes back as the feed of kinds -8 and -4 in phase 2. Kind -4 in phase 0 fails
    // instead, so the outcome can depend on the phase as well as on the kind.
    fb->passData[FB_PHASE_WEAVE].a = 15;
    const Case cases[] = {{-1, 2, 1, 1}, {-2, 2, 1, 3}, {-3, 2, 1, 5}, {-8, 2, 1, 15}, {-9, 2, 1, 0},
        {-4, 2, 1, 15}, {-4, 0, 0, 0}, {-10, 2, 0, 0}, {-12, 2, 0, 0}, {-5, 2, 0, 0}, {-7, 0, 0, 0}, {-11, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fb->phases[c.phase].feedKind = c.kind;
        // Cleared for each row, otherwise the error left by one refused kind would still be there
        // when the next row is checked.
        fb->status = 0;
        int32_t feed = -1;
        EXPECT_EQ(FbTGet1Move(fb, 0, c.phase, &feed), c.ok);
        // A refused kind writes 0 over the -1, so the output is set on failure too.
        EXPECT_EQ(feed, c.feed);
        EXPECT_EQ(fb->status, c.ok ? 0 : FB_STATUS_FEED);
    }
    // An empty range is 0 whatever the kind.
    fb->phases[FB_PHASE_WEAVE].feedKind = -10;
    // Kind -10 was refused for a single pass above, but with equal start and end no pass is looked
    // up and the sum is a valid 0.
    EXPECT_EQ(FbTGetMove(fb, 5, 5, FB_PHASE_WEAVE, &sum), 1);
    EXPECT_EQ(sum, 0);
}

// The weave takes its feed from the footer and the footer refers back to the weave. The lookup has
// to end with the feed status set instead of following the circle for ever.
TEST(LinewrightFeed, PhasesThatReferToEachOtherFail)
{
    FbInstanceFixture f;
    f.fb->phases[FB_PHASE_WEAVE].feedKind = -11;
    f.fb->phases[FB_PHASE_FOOTER].feedKind = -7;
    // Needed to close the circle, since kind -11 passes over a phase that has no passes.
    f.fb->phases[FB_PHASE_FOOTER].passCount = 2;
    f.fb->phases[FB_PHASE_WEAVE].passCount = 2;
    int32_t feed = -1;
    EXPECT_EQ(FbTGet1Move(f.fb, 0, FB_PHASE_WEAVE, &feed), 0);
    EXPECT_EQ(f.fb->status, FB_STATUS_FEED);
}

TEST(LinewrightFeed, HeadSimulationIsLimitedTo255Positions)
{
    FbInstanceFixture f;
    f.fb->init.nozzlePitch = 16;
    f.fb->passData[FB_PHASE_WEAVE].passesPerRaster = 8;
    f.fb->phases[FB_PHASE_WEAVE].feedKind = -1;
    f.fb->phases[FB_PHASE_WEAVE].nextPhase = FB_PHASE_WEAVE;
    // The count is twice the pitch times the passes per raster: 2 x 16 x 8 = 256 is one more than
    // the limit, so the call is refused.
    EXPECT_EQ(SimulateHead(f.fb, &f.fb->phases[FB_PHASE_WEAVE], FB_PHASE_WEAVE, 0), 0);
    f.fb->init.nozzlePitch = 2;
    f.fb->phases[FB_PHASE_WEAVE].startRaster = 10;
    ASSERT_EQ(SimulateHead(f.fb, &f.fb->phases[FB_PHASE_WEAVE], FB_PHASE_WEAVE, 0), 1);
    // With pitch 2 the count is 2 x 2 x 8 = 32, which fits.
    EXPECT_EQ(f.fb->phases[FB_PHASE_WEAVE].simulatedCount, 32);
    // Kind -1 feeds one raster per pass and the phase follows itself, so the last position is 10 +
    // 31 = 41.
    EXPECT_EQ(f.fb->phases[FB_PHASE_WEAVE].simulated[31], 41);
}

TEST(LinewrightRecords, HeaderPassCountAndWidenedMasks)
{
    ResourceSetBuilder set = ResourceSetBuilder::twoPassMasked();
    set.set(1012, ResourceSetBuilder::patternTable({{1, {0x03, 0x11}}}));
    Analyzed analyzed(set);
    Instance& fb = analyzed.fb;
    ASSERT_TRUE(fb);
    // Changed after the analysis, so the header record is rebuilt below from these values and not
    // from those of the preset.
    fb->init.nozzlePitch = 2;
    fb->passData[FB_PHASE_HEADER].passesPerRaster = 4;
    fb->phases[FB_PHASE_HEADER].passCount = FB_PASSES_COMPUTED;
    ASSERT_EQ(SetHeaderRec(fb.get(), FB_PHASE_HEADER, FB_PHASE_WEAVE, 1), 1);
    // The computed count is pitch times passes per raster, 2 x 4 = 8.
    EXPECT_EQ(fb->phases[FB_PHASE_HEADER].passCount, 8);
    ASSERT_EQ(fb->phases[FB_PHASE_HEADER].mask.count, 2);
    // With four passes per raster the 8-bit code is repeated in the upper byte: 0x03 becomes
    // 0x0303 and 0x11 becomes 0x1111.
    EXPECT_EQ(static_cast<uint16_t>(fb->phases[FB_PHASE_HEADER].mask.entries[0]), 0x0303);
    EXPECT_EQ(static_cast<uint16_t>(fb->phases[FB_PHASE_HEADER].mask.entries[1]), 0x1111);
    fb->passData[FB_PHASE_HEADER].passesPerRaster = 8;
    ASSERT_EQ(GetTableResource(fb->local, 2, &fb->phases[FB_PHASE_HEADER], 8), 1);
    // With eight passes the code is stored as it stands, without the repeat.
    EXPECT_EQ(fb->phases[FB_PHASE_HEADER].mask.entries[0], 0x03);
}

// Checks that the reader believes neither count in a table: one case announces 40 codes with a
// single value left, another announces nine entries where one is present. Number -1 asks for no
// pattern and succeeds even without a table.
TEST(LinewrightRecords, PatternTablesThatCannotBeRead)
{
    struct Case {
        const char* name;
        ResourceValues table;
        int32_t number;
        int32_t ok;
    };
    const Case cases[] = {
        {"found", ResourceSetBuilder::patternTable({{0, {1}}, {3, {4, 5}}}), 3, 1},
        {"none wanted", {}, -1, 1},
        {"not found", ResourceSetBuilder::patternTable({{0, {1}}}), 3, 0},
        {"empty entry", ResourceSetBuilder::patternTable({{3, {}}}), 3, 0},
        {"count past the end", {1, 3, 40, 1}, 3, 0},
        {"more entries than values", {9, 0, 1, 1}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FbResource view{c.table.data(), static_cast<int32_t>(c.table.size())};
        FBTPATTERN_REC pattern{7, 0, nullptr};
        EXPECT_EQ(ReadTable(c.number, c.number == -1 ? nullptr : &view, &pattern), c.ok);
        // Done for the refused tables as well; freeing null is allowed, so the loop needs no
        // distinction.
        FB_MemFree(pattern.entries);
    }
}

TEST(LinewrightRecords, RunStateAfterInitialisationAndRestart)
{
    for (auto set : {ResourceSetBuilder::bandPrinting(), ResourceSetBuilder::interleaved(),
             ResourceSetBuilder::twoPassMasked()}) {
        TestHost host(set);
        ASSERT_EQ(host.init(), 1);
        UNI_FB_GLOBAL* fb = host.handle();
        EXPECT_EQ(fb->passCounter, 0);
        EXPECT_EQ(fb->lastRasterStored, -1);
        EXPECT_EQ(fb->init.blankBelowBound, -1);
        EXPECT_EQ(fb->head->firstRaster, fb->phases[fb->phaseIndex].startRaster);
        // A restart gives back the page limits of the initialisation.
        const int32_t length = fb->init.pageLength;
        // Moves the page end and the footer start by 64 rasters, as a longer page would, to give
        // the restart something to undo.
        fb->init.pageLength += 64;
        fb->init.pageBottom += 64;
        fb->phases[FB_PHASE_FOOTER].startRaster += 64;
        ASSERT_EQ(FbHotContinue(fb), 1);
        EXPECT_EQ(fb->init.pageLength, length);
        // No init record was passed, so the page bottom of the initialisation equals the page
        // length.
        EXPECT_EQ(fb->init.pageBottom, length);
        EXPECT_EQ(fb->phases[FB_PHASE_FOOTER].startRaster, fb->restartPhases[FB_PHASE_FOOTER].startRaster);
    }
}

TEST(LinewrightRecords, RestartCopiesDoNotShareMaskCodes)
{
    TestHost host(ResourceSetBuilder::twoPassMasked());
    ASSERT_EQ(host.init(), 1);
    UNI_FB_GLOBAL* fb = host.handle();
    FBTPROC_REC& weave = fb->phases[FB_PHASE_WEAVE];
    ASSERT_GT(weave.mask.count, 0);
    EXPECT_NE(weave.mask.entries, fb->restartPhases[FB_PHASE_WEAVE].mask.entries);
    // Read before the weave is changed. If both records shared one block, the write below would
    // alter the restart copy too, and the restart would bring back 0x1234.
    const int16_t saved = fb->restartPhases[FB_PHASE_WEAVE].mask.entries[0];
    weave.mask.entries[0] = 0x1234;
    ASSERT_EQ(FbHotContinue(fb), 1);
    EXPECT_EQ(fb->phases[FB_PHASE_WEAVE].mask.entries[0], saved);
}

TEST(LinewrightRecords, PitchAboveTheSearchCursorsIsRefused)
{
    FbInstanceFixture f;
    // One above the number of cursors, the smallest pitch that has to be refused.
    f.fb->init.nozzlePitch = FB_SEARCH_CURSORS + 1;
    f.fb->init.weaveSelection = 1;
    EXPECT_EQ(FbBuildPhaseRecords(f.fb), 0);
}

// A weave of pitch 2, D = 4 and a footer of the given rule, on a bare instance.
struct FooterFixture : FbInstanceFixture {
    // Gives each phase the same data, so a test states only the value in which its case differs.
    // Weave and footer each follow themselves, so a simulated run does not move on to another
    // phase. The footer's 8 passes are pitch 2 times 4 passes per raster.
    explicit FooterFixture(int32_t rule)
    {
        fb->init.nozzlePitch = 2;
        fb->init.pageLength = 400;
        fb->init.pageBottom = 400;
        for (int32_t k = 0; k < FB_PHASE_COUNT; ++k) {
            fb->passData[k].passesPerRaster = 4;
            fb->passData[k].a = 8;
            fb->passData[k].b = 24;
        }
        fb->phases[FB_PHASE_FOOTER].passCount = 8;
        fb->phases[FB_PHASE_FOOTER].footerRule = rule;
        fb->phases[FB_PHASE_FOOTER].feedKind = -8;
        fb->phases[FB_PHASE_FOOTER].nextPhase = FB_PHASE_FOOTER;
        fb->phases[FB_PHASE_WEAVE].feedKind = -8;
        fb->phases[FB_PHASE_WEAVE].nextPhase = FB_PHASE_WEAVE;
        fb->phaseIndex = FB_PHASE_WEAVE;
    }
};

TEST(LinewrightFooter, RuleAndModeIndexCounts)
{
    {
        FooterFixture f(102);
        f.fb->passData[FB_PHASE_FOOTER].a = 4;  // f3 = 4
        // Pass, top and phase are passed by address and overwritten: the footer begins at its pass
        // 0, and 104 is the 100 passed in plus the footer's feed of 4.
        int32_t d = 40, pass = 3, top = 0, phase = 2;
        ASSERT_EQ(FbTResetF(f.fb, &d, 100, 8, &pass, &top, &phase), 1);
        EXPECT_EQ(d, 39);
        EXPECT_EQ(f.fb->phases[FB_PHASE_FOOTER].passCount, 17);
        EXPECT_EQ(phase, FB_PHASE_FOOTER);
        EXPECT_EQ(pass, 0);
        EXPECT_EQ(top, 104);
    }
    {
        FooterFixture f(50);
        f.fb->passData[FB_PHASE_FOOTER].printModeIndex = 30;
        int32_t d = 3, pass = 3, top = 0, phase = 2;
        ASSERT_EQ(FbTResetF(f.fb, &d, 100, 8, &pass, &top, &phase), 1);
        // The count that goes with mode index 30 replaces the 8 set by the fixture.
        EXPECT_EQ(f.fb->phases[FB_PHASE_FOOTER].passCount, 23);
    }
    {
        FooterFixture f(50);
        f.fb->passData[FB_PHASE_FOOTER].printModeIndex = 99;
        int32_t d = 3, pass = 3, top = 0, phase = 2;
        // Index 99 has no count, which is an error with the feed status set and not a fall back to
        // the 8 passes.
        EXPECT_EQ(FbTResetF(f.fb, &d, 100, 8, &pass, &top, &phase), 0);
        EXPECT_EQ(f.fb->status, FB_STATUS_FEED);
    }
}

TEST(LinewrightFooter, SearchThatNeverPassesLeavesTheFooterStart)
{
    FooterFixture f(100);
    // A recognisable start that must still be there afterwards, because a search without a result
    // may not move the footer.
    f.fb->phases[FB_PHASE_FOOTER].startRaster = 100;
    f.fb->passNumber = 0;
    // One-nozzle passes a raster apart never print a raster the four times it needs.
    f.fb->passData[FB_PHASE_WEAVE].a = 1;
    f.fb->passData[FB_PHASE_WEAVE].b = 0;
    f.fb->phases[FB_PHASE_FOOTER].feedKind = -1;
    int32_t s = 0;
    // Finding nothing is no failure: the call returns 1 and still sets s, here to 300 + 10 + 1.
    ASSERT_EQ(FBTCalcHPF0(f.fb, 300, 10, &s), 1);
    EXPECT_EQ(s, 311);
    EXPECT_EQ(f.fb->phases[FB_PHASE_FOOTER].startRaster, 100);
}

TEST(LinewrightFooter, ExtensionRuleTakesAtMostTheFooterDistance)
{
    FooterFixture f(100);
    f.fb->phases[FB_PHASE_EXT_WEAVE].footerRule = -3;
    // The extension follows itself and, with kind -1, feeds one raster per pass.
    f.fb->phases[FB_PHASE_EXT_WEAVE].nextPhase = FB_PHASE_EXT_WEAVE;
    f.fb->phases[FB_PHASE_EXT_WEAVE].feedKind = -1;
    f.fb->passData[FB_PHASE_EXT_WEAVE].passesPerRaster = 1;
    f.fb->init.footerDistance = 2;
    int32_t top = 0;
    ASSERT_EQ(FbTSetExtFB1Pass(f.fb, &top, 50, 0), 1);
    // Starting from raster 50, the footer distance of 2 is added and then 8 more, which gives 60.
    EXPECT_EQ(top, 50 + 2 + 8);
}

TEST(LinewrightCoverage, PassesThatPrintARasterOftenEnough)
{
    FB_DATA_REC data{};
    data.a = 4;
    data.passesPerRaster = 1;
    // Pitch 2, one pass per raster: passes at 0 and 1 cover rasters 0 to 7.
    const int32_t b[] = {0, 1};
    const int32_t covered[] = {6, 7};
    const int32_t missed[] = {8, 7};
    EXPECT_EQ(FBTIsThisHPOK(covered, b, 2, &data), 1);
    // Raster 7 is still covered, but one uncovered raster in the list is enough to fail. The pass
    // at 0 prints 0, 2, 4 and 6 and the pass at 1 prints 1, 3, 5 and 7, so 8 is out of reach.
    EXPECT_EQ(FBTIsThisHPOK(missed, b, 2, &data), 0);
    int32_t pass = -1, nozzle = -1;
    ASSERT_EQ(FBTIsNzlExist(5, b, &pass, &nozzle, 1, 2, &data), 1);
    EXPECT_EQ(pass, 1);
    // Raster 5 is odd and belongs to the pass at 1: (5 - 1) / 2 = 2. Passes and nozzles are
    // counted from 0.
    EXPECT_EQ(nozzle, 2);
}

} // namespace
} // namespace linewright
