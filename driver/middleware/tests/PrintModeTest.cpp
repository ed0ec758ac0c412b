// Print-mode selection: key tables of both layouts, quality mapping and the pass parameters.
#include "PrintMode.h"

#include <FbInstanceFixture.h>

#include <gtest/gtest.h>

using linewright::analyze;
using linewright::Instance;
using linewright::LocalArea;
using linewright::ModeKeyRow;
using linewright::ModeKeyRow1;
using linewright::ModeParamRow;
using linewright::QualityEntry;
using linewright::RequiredModeLine;
using linewright::ResourceSetBuilder;
using linewright::ResourceValues;

namespace {

ResourceSetBuilder withKeyRow(const ModeKeyRow& row)
{
    return ResourceSetBuilder::withKeyRow(row);
}

// A key row at 360 x 360 without weave flags that selects `index` with the given second value.
ModeKeyRow selecting(int16_t index, int16_t second = -1)
{
    ModeKeyRow row;
    row.modeIndex = index;
    row.second = second;
    row.pitchDivisor = 360;
    return row;
}

// Parameter rows 0 to `count` - 1, all copies of `row`.
ResourceValues modeRows(const ModeParamRow& row, int count)
{
    return ResourceSetBuilder::widthRows(std::vector<ResourceValues>(static_cast<size_t>(count), row.values()));
}

// Four nozzles, no header, no footer feed.
ModeParamRow fourNozzles()
{
    ModeParamRow row;
    row.a = 4;
    return row;
}

} // namespace

// In these cases -1 matches whatever the other two inputs are. Keys 0 and 1 want both inputs clear
// or both set, while -4 and -8 follow two-header mode. Of the combined keys, 5 needs two-header
// off with the flag set, and 9 needs both set. Keys 2, -2 and 7 match nothing.
TEST(LinewrightPrintMode, PageKeyCodes)
{
    struct Case {
        int32_t key;
        uint8_t twoHeader;
        uint16_t flag;
        int32_t matches;
    };
    const Case cases[] = {
        {-1, 0, 0, 1}, {-1, 1, 1, 1},
        {-4, 0, 0, 1}, {-4, 1, 0, 0}, {-8, 1, 1, 1}, {-8, 0, 1, 0},
        {0, 0, 0, 1}, {0, 0, 1, 0}, {1, 1, 1, 1}, {1, 0, 0, 0},
        {4, 0, 0, 1}, {5, 0, 1, 1}, {5, 0, 0, 0}, {5, 1, 1, 0},
        {8, 1, 0, 1}, {9, 1, 1, 1}, {9, 0, 1, 0},
        {2, 0, 0, 0}, {-2, 0, 0, 0}, {7, 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FbPageKeyMatches(c.key, c.twoHeader, c.flag), c.matches)
            << "key " << c.key << " two-header " << int(c.twoHeader) << " flag " << c.flag;
}

TEST(LinewrightPrintMode, FirstMatchingRowWins)
{
    // Each of the first four rows spoils exactly one key and selects index 1, while the wanted row
    // selects 2. A key that was not compared would therefore show up as index 1. The last row
    // would match as well, but the search has to stop before it.
    ModeKeyRow other = selecting(1);
    other.hResolution = 720;
    ModeKeyRow paper2 = selecting(1);
    paper2.paper = 2;
    ModeKeyRow twoBits = selecting(1);
    twoBits.bitsKey = 2;
    ModeKeyRow flagged = selecting(1);
    flagged.flagsKey = 1;
    ModeKeyRow wanted = selecting(2);
    wanted.dotSize = 0x22;
    wanted.modeByte = 0x105;  // only the low byte is the command byte
    wanted.extMono = 3;
    ModeKeyRow later = selecting(1);
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    set.set(1001, ResourceSetBuilder::countedRows({other.values(), paper2.values(), twoBits.values(),
                      flagged.values(), wanted.values(), later.values()}));
    Instance fb = analyze(set);
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->passData[FB_PHASE_WEAVE].printModeIndex, 2);
    EXPECT_EQ(fb->init.weaveSelection, 1u);  // a mode index switches weaving on
    EXPECT_EQ(fb->init.nozzlePitch, 1);     // 360 / 360
    EXPECT_EQ(fb->init.dotSize, 0x22);
    EXPECT_EQ(fb->init.modeCommandLength, 1);
    EXPECT_EQ(fb->init.modeCommand[0], 0x05);
    EXPECT_EQ(fb->setting.extMonoMode, 3);

    // With the paper key ignored, the second row matches first.
    set.config().initFlags |= 1u << 12;
    // Type 7 is not the 2 that the second row asks for, so that row can win only because its paper
    // key is skipped.
    set.config().paperType = 7;
    Instance ignoring = analyze(set);
    ASSERT_TRUE(ignoring);
    EXPECT_EQ(ignoring->passData[FB_PHASE_WEAVE].printModeIndex, 1);
}

TEST(LinewrightPrintMode, PageKeyFiveNeedsInitFlagZeroOutsideTwoHeaderMode)
{
    // This is the only key row, so when its page key does not match there is no other row to fall
    // back on and the analysis fails.
    ModeKeyRow row = selecting(0);
    row.pageKey = 5;
    ResourceSetBuilder set = withKeyRow(row);
    EXPECT_FALSE(analyze(set));
    // Bit 0 of the last argument supplies the flag that key 5 needs, the same combination as {5,
    // 0, 1, 1} in the key cases.
    EXPECT_TRUE(analyze(set, nullptr, 0, 1u << 0));
}

TEST(LinewrightPrintMode, ANozzlePitchOfZeroIsRefused)
{
    ModeKeyRow row = selecting(1);
    row.pitchDivisor = 0;
    EXPECT_FALSE(analyze(withKeyRow(row)));
    // The pitch is a whole-number quotient, so 360 / 720 gives 0 and is refused just like the
    // divisor of 0.
    row.pitchDivisor = 720;  // above the vertical resolution of 360
    EXPECT_FALSE(analyze(withKeyRow(row)));
}

// The quality is turned into a one-based position in the entry's values. The entry's kind and
// whether value 4 is 1 choose the formula. With kind 3, quality 6 gives 6 mod 3 = 0, taken as 3,
// when value 4 is not 1, but 6 AND 3 = 2 when it is. A position of 0 or one beyond the values ends
// up at a valid one, while an unknown kind fails.
TEST(LinewrightPrintMode, QualityMapping)
{
    struct Case {
        const char* name;
        int16_t value4;
        int16_t kind;
        int16_t quality;
        int32_t expectedIndex;  // -1: the mapping fails
        int16_t expectedQuality;
    };
    const Case cases[] = {
        {"kind 3, value 4 not 1: 6 mod 3 taken as 3", 2, 3, 6, 30, 3},
        {"kind 3, value 4 not 1: 4 mod 3", 2, 3, 4, 10, 1},
        {"kind 12, value 4 not 1: 7 / 3 + 1", 2, 12, 7, 30, 3},
        {"kind -1, value 4 not 1", 2, -1, 2, 20, 2},
        {"no quality, value 4 not 1, becomes 1", 2, -1, -1, 10, 1},
        {"kind 3, value 4 is 1: 6 AND 3", 1, 3, 6, 20, 2},
        {"kind 12, value 4 is 1: (13 AND 12) / 4", 1, 12, 13, 30, 3},
        {"kind -1, value 4 is 1", 1, -1, 3, 30, 3},
        {"no quality, value 4 is 1, becomes 5, beyond the values", 1, -1, -1, 10, 1},
        {"zero picks value 1", 1, 3, 4, 10, 1},
        {"unknown kind", 1, 4, 1, -1, 0},
        {"unknown kind, value 4 not 1", 2, 5, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceSetBuilder set;
        // The entry for 999 comes first and has a different number of values, so the search must
        // use each entry's own length to reach 1200.
        set.set(1015, ResourceSetBuilder::qualityTable({{999, -1, {1}}, {1200, c.kind, {10, 20, 30}}}));
        LocalArea area(set);
        INIT_REC init{};
        init.value4 = static_cast<uint16_t>(c.value4);
        int32_t index = 1200;
        int16_t quality = c.quality;
        // Index and quality are passed in and out: the index enters as the key 1200 and leaves as
        // the chosen value, and the quality leaves as the position used. For quality 7 of kind 12,
        // 7 / 3 + 1 = 3, so the results are 30 and 3.
        const int32_t ok = ResetModeIndex(area.local, 1015, &index, &quality, &init);
        if (c.expectedIndex < 0) {
            // On failure only the return value is checked; the test promises nothing about the
            // index and quality afterwards.
            EXPECT_EQ(ok, 0);
            continue;
        }
        ASSERT_EQ(ok, 1);
        EXPECT_EQ(index, c.expectedIndex);
        EXPECT_EQ(quality, c.expectedQuality);
    }
}

TEST(LinewrightPrintMode, QualityTableErrors)
{
    struct Case {
        const char* name;
        ResourceValues table;
    };
    // The last two tables are written out by hand because their counts must disagree with their
    // data. One announces three entries but holds one, so looking for 1200 runs off the end. The
    // other finds 1200, but that entry announces nine values and has one.
    const Case cases[] = {
        {"no entry for the key", ResourceSetBuilder::qualityTable({{1300, -1, {1}}})},
        {"entry without values", ResourceSetBuilder::qualityTable({{1200, -1, {}}})},
        {"entry count beyond the data", ResourceValues{3, 1300, -1, 1, 5}},
        {"value count beyond the data", ResourceValues{1, 1200, -1, 9, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceSetBuilder set;
        set.set(1015, c.table);
        LocalArea area(set);
        INIT_REC init{};
        init.value4 = 1;
        int32_t index = 1200;
        int16_t quality = 1;
        EXPECT_EQ(ResetModeIndex(area.local, 1015, &index, &quality, &init), 0);
    }
    // Here the table resource is absent altogether, which must fail in the same way as a malformed
    // one.
    ResourceSetBuilder none;
    LocalArea area(none);
    INIT_REC init{};
    int32_t index = 1200;
    int16_t quality = 1;
    EXPECT_EQ(ResetModeIndex(area.local, 1015, &index, &quality, &init), 0);
}

TEST(LinewrightPrintMode, IndicesFrom1000AreMappedByQuality)
{
    // The two indices serve as keys into separate tables: 1000 is looked up in resource 1015 and
    // the second value 1001 in resource 1016.
    ResourceSetBuilder set = withKeyRow(selecting(1000, 1001));
    set.set(1015, ResourceSetBuilder::qualityTable({{1000, 3, {0, 2, 1}}}));
    set.set(1016, ResourceSetBuilder::qualityTable({{1001, 3, {-1, 7, -1}}}));
    // The record repeats the configured page length, so only its quality of 6 adds something new
    // to this analysis.
    FB_INIT_DETAIL detail{set.config().pageLength, 6, 0, nullptr};
    const FB_INIT_REC record{0, 0, &detail};
    // Quality 6: 6 AND 3 = 2, so both tables give their second value.
    Instance fb = analyze(set, &record);
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->passData[FB_PHASE_WEAVE].printModeIndex, 2);
    // The stored quality is the mapped position 2, not the 6 that came in with the record.
    EXPECT_EQ(static_cast<int16_t>(fb->init.qualityIndex), 2);

    // The first index could still be mapped, but a second value that cannot be mapped is enough to
    // make the whole analysis fail.
    set.remove(1016);
    EXPECT_FALSE(analyze(set, &record));
}

TEST(LinewrightPrintMode, IndexTwoThousandIsUsedAsIs)
{
    // Two-header mode with layout 0 reads the six-phase blocks by the index itself.
    ResourceSetBuilder set = withKeyRow(selecting(2000, 1500));
    // With both quality tables gone a mapping attempt would fail, so success shows that neither
    // 2000 nor 1500 is looked up there.
    set.remove(1015).remove(1016);
    const std::vector<ResourceValues> phases(6, ResourceValues{4, 0, 0, 0, 0, -1, -1, -1, -1, -1, 100, -1});
    // The block carries the key 2000 itself, so the search goes by key and not by position in the
    // resource.
    set.set(1017, ResourceSetBuilder::sixPhaseBlocks({{2000, phases}}));
    Instance fb = analyze(set, nullptr, 0, 1u << 10);
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->passData[FB_PHASE_WEAVE].printModeIndex, 2000);
}

TEST(LinewrightPrintMode, ModeEightBecomesHundredWithSettingFlags)
{
    ResourceSetBuilder set = withKeyRow(selecting(8));
    ModeParamRow row;
    row.a = 4;
    // The table needs 101 rows because the replaced index 100 is read as a row number too; the
    // rows are equal, so only the index tells the two runs apart.
    set.set(1010, modeRows(row, 101));
    Instance plain = analyze(set);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->passData[FB_PHASE_WEAVE].printModeIndex, 8);
    // Bit 8 of the last argument is the only difference from the plain run, and it alone turns
    // index 8 into 100.
    Instance flagged = analyze(set, nullptr, 0, 1u << 8);
    ASSERT_TRUE(flagged);
    EXPECT_EQ(flagged->passData[FB_PHASE_WEAVE].printModeIndex, 100);
}

TEST(LinewrightPrintMode, PassParametersOfTheWeaveSet)
{
    // Nearly every field gets its own value, so that a value read from the wrong column is likely
    // to show up in the checks below.
    ModeParamRow row;
    row.a = 4;
    row.b = 9;
    row.c = 1;
    row.d = 2;
    row.e = 3;
    row.headerFeed = 0;
    row.headerMask = 5;
    row.weaveFeed = 1;
    row.weaveMask = 6;
    row.footerFeed = -7;
    row.footerMask = 8;
    row.footerRule = 102;
    row.weaveRule = -400;
    row.headerPasses = -1;
    ResourceSetBuilder set = withKeyRow(selecting(1));
    // Index 1 needs rows 0 and 1, which makes it the last row of this table.
    set.set(1010, modeRows(row, 2));
    Instance fb = analyze(set);
    ASSERT_TRUE(fb);
    const FB_DATA_REC& weave = fb->passData[FB_PHASE_WEAVE];
    EXPECT_EQ(weave.a, 4);
    EXPECT_EQ(weave.b, 9);
    EXPECT_EQ(weave.e, 3);
    EXPECT_EQ(weave.passesPerRaster, 3);  // 9 / 4 + 1
    EXPECT_EQ(weave.interleave, 3);
    EXPECT_EQ(weave.nozzlePitch, 1);
    const FBTPROC_REC* p = fb->phases;
    // A feed value of 0 or more is a table number: the kind becomes -5 and the number is kept. A
    // negative one is the kind itself and leaves the number at -1. So the header's 0 gives -5 with
    // number 0, and the footer's -7 gives -7 with number -1.
    EXPECT_EQ(p[FB_PHASE_HEADER].feedKind, -5);
    EXPECT_EQ(p[FB_PHASE_HEADER].feed.number, 0);
    EXPECT_EQ(p[FB_PHASE_HEADER].mask.number, 5);
    // The header pass value of -1 is turned into the marker for a computed count, whereas the
    // weave runs without a limit.
    EXPECT_EQ(p[FB_PHASE_HEADER].passCount, FB_PASSES_COMPUTED);
    EXPECT_EQ(p[FB_PHASE_HEADER].footerRule, 100);
    EXPECT_EQ(p[FB_PHASE_WEAVE].feedKind, -5);
    EXPECT_EQ(p[FB_PHASE_WEAVE].feed.number, 1);
    EXPECT_EQ(p[FB_PHASE_WEAVE].passCount, FB_PASSES_UNLIMITED);
    EXPECT_EQ(p[FB_PHASE_WEAVE].footerRule, -400);
    EXPECT_EQ(p[FB_PHASE_FOOTER].feedKind, -7);
    EXPECT_EQ(p[FB_PHASE_FOOTER].feed.number, -1);
    EXPECT_EQ(p[FB_PHASE_FOOTER].mask.number, 8);
    EXPECT_EQ(p[FB_PHASE_FOOTER].footerRule, 102);
    // Footer and header pass data are copies of the weave's; no extension.
    EXPECT_EQ(fb->passData[FB_PHASE_FOOTER].b, 9);
    EXPECT_EQ(fb->passData[FB_PHASE_HEADER].passesPerRaster, 3);
    // A pass count of 0 and a mode index of -1 are how an extended weave that is not in use looks.
    EXPECT_EQ(p[FB_PHASE_EXT_WEAVE].passCount, 0);
    EXPECT_EQ(fb->passData[FB_PHASE_EXT_WEAVE].printModeIndex, -1);
}

// All cases have 8 / 8 + 1 = 2 passes per raster, and the interleave normally equals that. It
// drops to 1 only for paper type 1 with index 107; the same paper with index 108 keeps 2. An
// override other than -1 wins over both, as the last case shows with 4.
TEST(LinewrightPrintMode, InterleaveOfTwoPassModes)
{
    struct Case {
        const char* name;
        int16_t index;
        uint32_t paper;
        int16_t override;
        int32_t interleave;
    };
    const Case cases[] = {
        {"plain paper in an older mode", 107, 1, -1, 1},
        {"other paper", 107, 0, -1, 2},
        {"a newer mode", 108, 1, -1, 2},
        {"override", 107, 1, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeParamRow row;
        row.a = 8;
        row.b = 8;
        row.interleaveOverride = c.override;
        ResourceSetBuilder set = withKeyRow(selecting(c.index));
        // Index 108 is the highest used, so 109 rows are needed.
        set.set(1010, modeRows(row, 109));
        set.config().paperType = c.paper;
        Instance fb = analyze(set);
        ASSERT_TRUE(fb);
        EXPECT_EQ(fb->passData[FB_PHASE_WEAVE].passesPerRaster, 2);
        EXPECT_EQ(fb->passData[FB_PHASE_WEAVE].interleave, c.interleave);
    }
}

TEST(LinewrightPrintMode, AppendedValues)
{
    // The row is handled as plain values because five extra ones follow the regular columns. In
    // order they start with the setting flags, the top tracking mode and the vertical target
    // override, and they end with the footer reserve.
    ResourceValues row = ModeParamRow{}.values();
    row[0] = 4;
    for (int16_t v : {0x19, 1, 30, -1, 0})
        row.push_back(v);
    ResourceSetBuilder set = withKeyRow(selecting(1));
    // Both rows carry the extra values, which keeps the table's rows equally long.
    set.set(1010, ResourceSetBuilder::widthRows({row, row}));
    // The appended 0x19 is taken over only when bit 8 is passed; the second run below uses the
    // same row without that bit.
    Instance flagged = analyze(set, nullptr, 0, 1u << 8);
    ASSERT_TRUE(flagged);
    EXPECT_EQ(flagged->setting.settingFlags, 0x19);
    EXPECT_EQ(flagged->setting.topTrackingMode, 1u);
    EXPECT_EQ(flagged->init.verticalTargetOverride, 30);
    EXPECT_EQ(flagged->init.footerReserve, 0);
    // A zero setting flags word stays zero.
    Instance plain = analyze(set);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->setting.settingFlags, 0);
}

// The requested page of 300 is longer than the 200 the setup works with, and the key row's second
// value decides what happens. The values -1001 and -1002 cancel the extension and print the whole
// 300 as one page. Values from 0 name an extended weave row, and -1 means that there is none.
// Other negative values and rows outside the table make the analysis fail.
TEST(LinewrightPrintMode, ExtendedPages)
{
    struct Case {
        const char* name;
        int16_t second;
        bool ok;
        uint8_t extended;
        int32_t pageLength;
        int32_t footerFeedKind;
        int32_t extPassCount;
    };
    const Case cases[] = {
        {"cancelled", -1001, true, 0, 300, -9, 0},
        {"cancelled with the weave's feed", -1002, true, 0, 300, -4, 0},
        {"extended weave row 0", 0, true, 1, 200, -9, FB_PASSES_UNLIMITED},
        {"no extended row", -1, true, 0, 200, -9, 0},
        {"negative row", -5, false, 0, 0, 0, 0},
        {"row beyond the table", 3, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceSetBuilder set = withKeyRow(selecting(1, c.second));
        set.set(1010, modeRows(fourNozzles(), 2));
        FB_INIT_DETAIL detail{300, -1, 0, nullptr};
        const FB_INIT_REC record{0, 0, &detail};
        Instance fb = analyze(set, &record);
        ASSERT_EQ(static_cast<bool>(fb), c.ok);
        // A refused analysis leaves no instance to look into, so the checks below apply to the
        // successful cases only.
        if (!fb)
            continue;
        EXPECT_EQ(fb->setting.pageExtended, c.extended);
        EXPECT_EQ(fb->init.pageLength, c.pageLength);
        // The bottom edge is the requested 300 in every successful case, even where the page
        // length stays at 200 and the rest belongs to the extension.
        EXPECT_EQ(fb->init.pageBottom, 300);
        // Code -1002 differs from -1001 only here: the footer takes over the weave's feed kind, -4
        // instead of -9.
        EXPECT_EQ(fb->phases[FB_PHASE_FOOTER].feedKind, c.footerFeedKind);
        EXPECT_EQ(fb->phases[FB_PHASE_EXT_WEAVE].passCount, c.extPassCount);
        // The extended weave becomes the last phase only if the page is extended; otherwise the
        // sequence ends with the footer.
        EXPECT_EQ(fb->setting.lastPhase, c.extended ? FB_PHASE_EXT_WEAVE : FB_PHASE_FOOTER);
    }
}

TEST(LinewrightPrintMode, ExtendedWeaveRow)
{
    ResourceSetBuilder set = withKeyRow(selecting(1, 1));
    // Row 1 is wanted and row 0 is a decoy with other numbers. The columns of row 1 go to a, b, c,
    // d, feed, mask and footer rule in that order, and the pass count follows as 12 / 6 + 1 = 3.
    set.set(1013, ResourceSetBuilder::widthRows({{1, 1, 1, 1, -1, -1, 0, -1}, {6, 12, 2, 3, 4, 5, -3, -1}}));
    FB_INIT_DETAIL detail{300, -1, 0, nullptr};
    const FB_INIT_REC record{0, 0, &detail};
    Instance fb = analyze(set, &record);
    ASSERT_TRUE(fb);
    const FB_DATA_REC& ext = fb->passData[FB_PHASE_EXT_WEAVE];
    EXPECT_EQ(ext.a, 6);
    EXPECT_EQ(ext.b, 12);
    EXPECT_EQ(ext.c, 2);
    EXPECT_EQ(ext.d, 3);
    EXPECT_EQ(ext.passesPerRaster, 3);
    EXPECT_EQ(ext.printModeIndex, 1);
    EXPECT_EQ(fb->phases[FB_PHASE_EXT_WEAVE].feed.number, 4);
    EXPECT_EQ(fb->phases[FB_PHASE_EXT_WEAVE].mask.number, 5);
    EXPECT_EQ(fb->phases[FB_PHASE_EXT_WEAVE].footerRule, -3);
    // A row was asked for, so a missing table is an error and does not fall back to a page without
    // extension.
    set.remove(1013);
    EXPECT_FALSE(analyze(set, &record));
}

TEST(LinewrightPrintMode, ModeZeroClearsMarginsAndHeadColours)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    // The driver values ask for margins of 36 and head colour row 0, so the zeros and 0xFFFF
    // checked below can only come from the mode clearing them.
    set.set(1000, ResourceSetBuilder::driverValues({-3, 36, 36, 0, 1, 0, 0, 0, 0}));
    Instance fb = analyze(set);
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->init.topMargin, 0);
    EXPECT_EQ(fb->init.bottomMargin, 0);
    EXPECT_EQ(fb->init.headColorRow, 0xFFFF);

    // A mode without a header does the same.
    ResourceSetBuilder noHeader = withKeyRow(selecting(1));
    // These rows leave the header feed at its default, which yields feed kind -9, the sign of a
    // mode without a header.
    noHeader.set(1010, modeRows(fourNozzles(), 2));
    noHeader.set(1000, ResourceSetBuilder::driverValues({-3, 36, 36, 0, 1, 0, 0, 0, 0}));
    Instance header = analyze(noHeader);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->phases[FB_PHASE_HEADER].feedKind, -9);
    EXPECT_EQ(header->init.topMargin, 0);

    // The copy keeps the driver values and changes the parameter rows only, so the header feed of
    // -1 is what preserves the margins and the colour row.
    ResourceSetBuilder withHeader = noHeader;
    withHeader.set(1010, modeRows([] {
        ModeParamRow row;
        row.a = 4;
        row.headerFeed = -1;
        return row;
    }(), 2));
    Instance kept = analyze(withHeader);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->init.topMargin, 36);
    EXPECT_EQ(kept->init.headColorRow, 0);
}

TEST(LinewrightPrintMode, LayoutOneRequiredModeLines)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    // The eighth driver value is 1 here and 0 in the tests above; it switches the analysis to the
    // second key layout with tables 1004, 1006 and 1007.
    set.set(1000, ResourceSetBuilder::driverValues({-3, 0, 0, 0, 1, 0, 0, 1}));
    ModeKeyRow1 skipped;
    skipped.flag16Key = 1;
    skipped.requiredLine = 0;
    ModeKeyRow1 wanted;
    wanted.requiredLine = 1;
    set.set(1004, ResourceSetBuilder::countedRows({skipped.values(), wanted.values()}));
    RequiredModeLine unused;
    RequiredModeLine line;
    // One line holds an index for each situation: 1 is the ordinary one, and 2 replaces it when
    // bit 8 is passed, as the second run shows.
    line.modeIndex = 1;
    line.modeIndexWithFlags = 2;
    line.modeIndexTwoHeader = 0;
    line.pitchDivisor = 180;
    line.commandSetRow = 2;
    line.dotSizeRow = 1;
    line.extMono = 4;
    set.set(1006, ResourceSetBuilder::widthRows({unused.values(), line.values()}));
    // Command sets and dot sizes share this table. Row 2 starts with the length 3, followed by the
    // command bytes, of which 0x101 keeps only its low byte 1. Row 1 supplies the dot size 0x33
    // from its second column.
    set.set(1007, ResourceSetBuilder::widthRows({{0}, {0, 0x33}, {3, 0x101, 2, 3}}));
    Instance fb = analyze(set);
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->passData[FB_PHASE_WEAVE].printModeIndex, 1);
    EXPECT_EQ(fb->init.weaveSelection, 1u);
    // The pitch is 360 / 180 = 2.
    EXPECT_EQ(fb->init.nozzlePitch, 2);
    EXPECT_EQ(fb->init.modeCommandLength, 3);
    EXPECT_EQ(fb->init.modeCommand[0], 1);
    EXPECT_EQ(fb->init.modeCommand[2], 3);
    EXPECT_EQ(fb->init.dotSize, 0x33);
    EXPECT_EQ(fb->setting.extMonoMode, 4);

    Instance flagged = analyze(set, nullptr, 0, 1u << 8);
    ASSERT_TRUE(flagged);
    EXPECT_EQ(flagged->passData[FB_PHASE_WEAVE].printModeIndex, 2);
}

TEST(LinewrightPrintMode, LayoutOneErrors)
{
    struct Case {
        const char* name;
        std::function<void(ResourceSetBuilder&)> change;
    };
    const Case cases[] = {
        {"no key table", [](ResourceSetBuilder& s) { s.remove(1004); }},
        {"no required-mode lines", [](ResourceSetBuilder& s) { s.remove(1006); }},
        {"no command sets", [](ResourceSetBuilder& s) { s.remove(1007); }},
        {"line beyond the table", [](ResourceSetBuilder& s) {
             ModeKeyRow1 row;
             row.requiredLine = 4;
             s.set(1004, ResourceSetBuilder::countedRows({row.values()}));
         }},
        {"negative mode index", [](ResourceSetBuilder& s) {
             RequiredModeLine line;
             line.modeIndex = -2;
             s.set(1006, ResourceSetBuilder::widthRows({line.values()}));
         }},
        {"command bytes beyond the row", [](ResourceSetBuilder& s) {
             // Row 0 announces five command bytes but has only one, while row 1 stays usable for
             // the dot size; the command length is therefore what fails.
             s.set(1007, ResourceSetBuilder::widthRows({{5, 1}, {0, 0x10}}));
         }},
        {"flag-16 key not met", [](ResourceSetBuilder& s) {
             ModeKeyRow1 row;
             // With this as the only row and its key not met, the search ends without a match.
             row.flag16Key = 1;
             s.set(1004, ResourceSetBuilder::countedRows({row.values()}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
        set.set(1000, ResourceSetBuilder::driverValues({-3, 0, 0, 0, 1, 0, 0, 1}));
        // The unchanged set has to succeed first, otherwise the failure below could not be put
        // down to the change under test.
        ASSERT_TRUE(analyze(set));
        c.change(set);
        EXPECT_FALSE(analyze(set));
    }
}

TEST(LinewrightPrintMode, LayoutOneCommandLongerThanTheRecordKeepsZeroBytes)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    set.set(1000, ResourceSetBuilder::driverValues({-3, 0, 0, 0, 1, 0, 0, 1}));
    // A length of 17 is too long for the record, so it is cut to FB_MODE_BYTES and no bytes are
    // copied: byte 0 is 0 and not the 1 from the table. This differs from a shorter length that
    // overruns its row, such as the 5 in the error cases, which fails.
    set.set(1007, ResourceSetBuilder::widthRows({{17, 1, 2}, {0, 0x10}}));
    Instance fb = analyze(set);
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->init.modeCommandLength, FB_MODE_BYTES);
    EXPECT_EQ(fb->init.modeCommand[0], 0);
}

TEST(LinewrightPrintMode, SixPhaseBlocks)
{
    ResourceSetBuilder set = withKeyRow(selecting(3));
    std::vector<ResourceValues> phases;
    // Each phase differs in its first value, its mask and its last value, so the checks can tell
    // which phase a number came from. Phase 1 alone has a feed table, and phase 2 alone has the
    // pass value -2.
    for (int16_t k = 0; k < 6; ++k)
        phases.push_back({static_cast<int16_t>(2 + k), 4, 1, 0, 0, -1, static_cast<int16_t>(k == 1 ? 2 : -4),
            static_cast<int16_t>(k), -1, static_cast<int16_t>(k == 2 ? -2 : -1), 100, static_cast<int16_t>(10 + k)});
    // The block for index 1 stands first, so the search has to step over a whole block to reach 3.
    set.set(1017, ResourceSetBuilder::sixPhaseBlocks({{1, phases}, {3, phases}}));
    Instance fb = analyze(set, nullptr, 0, 1u << 10);
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->passData[FB_PHASE_FIRST_HEADER].a, 2);
    EXPECT_EQ(fb->passData[FB_PHASE_FIRST_HEADER].passesPerRaster, 3);  // 4 / 2 + 1
    EXPECT_EQ(fb->passData[FB_PHASE_FINAL_WEAVE].a, 7);
    // The last phase has a = 7 and b = 4, so 4 / 7 + 1 gives a single pass.
    EXPECT_EQ(fb->passData[FB_PHASE_FINAL_WEAVE].passesPerRaster, 1);
    EXPECT_EQ(fb->phases[FB_PHASE_HEADER].feedKind, -5);
    EXPECT_EQ(fb->phases[FB_PHASE_HEADER].feed.number, 2);
    // The pass value of -2 in phase 2 means unlimited, while the -1 of phase 3 means computed.
    EXPECT_EQ(fb->phases[FB_PHASE_WEAVE].passCount, FB_PASSES_UNLIMITED);
    EXPECT_EQ(fb->phases[FB_PHASE_FOOTER].passCount, FB_PASSES_COMPUTED);
    EXPECT_EQ(fb->phases[FB_PHASE_FOOTER].mask.number, 3);
    // The phases carry 10 to 15 and each overwrites the one before, which leaves 15.
    EXPECT_EQ(fb->init.verticalTargetOverride, 15);  // the last phase's value stays
    EXPECT_EQ(fb->setting.lastPhase, FB_PHASE_FINAL_WEAVE);

    // Only the block for index 1 remains, so the search for 3 comes up empty.
    set.set(1017, ResourceSetBuilder::sixPhaseBlocks({{1, phases}}));
    EXPECT_FALSE(analyze(set, nullptr, 0, 1u << 10));
    // A block claiming more values than the resource holds ends the search with a failure.
    set.set(1017, ResourceValues{3, 6, 15, 1, 2});
    EXPECT_FALSE(analyze(set, nullptr, 0, 1u << 10));
}
