// Configuration analysis: init flags, the init record, resources 1000, 1014 and 1018, and the
// record set-up.
#include "ConfigAnalysis.h"

#include "HostServices.h"

#include <FbInstanceFixture.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using linewright::ResourceSetBuilder;
using linewright::ResourceValues;
using linewright::TestHost;

using linewright::analyze;
using linewright::Instance;
using linewright::LocalArea;

// Pins down how the configuration step turns host flags, the init record and resource tables into
// the init, setting and command records. The earlier tests call single analysis functions on
// zeroed or deliberately dirtied records, so that a field left unwritten can show up. From
// RecordSetUpPadsRows on, the whole set-up runs through analyze, and the tests look at row length,
// padding, masks and compression, which depend on several inputs together. A resource has to be
// replaced in the builder before a LocalArea or analyze is given the set.
TEST(LinewrightConfig, InitFlags)
{
    struct Case {
        uint32_t flags;
        uint16_t settingFlags;
        uint8_t formFeed;
        uint8_t restart;
        uint32_t weave;
        uint32_t bits;
    };
    // Form feed and restart are both 1 unless bit 3, 8, 9 or 13 is set. Bits 9 and 13 differ only
    // in the setting flags, 0 against 3, so the row with both set shows that bit 9 decides before
    // bit 13.
    const Case cases[] = {
        {0, 0, 1, 1, 0, 1},
        {1u << 3, 3, 1, 0, 0, 1},
        {1u << 8, 3, 0, 0, 0, 1},
        {1u << 9, 0, 0, 1, 0, 1},
        {1u << 13, 3, 0, 1, 0, 1},
        {(1u << 3) | (1u << 9), 3, 1, 0, 0, 1},  // bit 3 decides before bit 9
        {(1u << 9) | (1u << 13), 0, 0, 1, 0, 1},
        {1u << 4, 0, 1, 1, 1, 1},
        {(1u << 4) | (1u << 5), 0, 1, 1, 2, 1},
        {1u << 7, 0, 1, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        INIT_REC init{};
        SETTING_REC setting{};
        // Starts at a value the function would not produce, so the check for 0 below proves that
        // the byte is written even when bit 6 is clear.
        uint8_t force = 9;
        CheckInitParam(c.flags, &init, &setting, &force);
        EXPECT_EQ(setting.settingFlags, c.settingFlags);
        EXPECT_EQ(setting.formFeedAtEnd, c.formFeed);
        EXPECT_EQ(setting.restartAfterFlush, c.restart);
        EXPECT_EQ(init.weaveSelection, c.weave);
        EXPECT_EQ(init.bitsPerPixel, c.bits);
        EXPECT_EQ(force, 0);
    }
    INIT_REC init{};
    SETTING_REC setting{};
    uint8_t force = 0;
    // None of these bits competes with another for a field, so one call can check them together.
    CheckInitParam((1u << 0) | (1u << 2) | (1u << 6) | (1u << 10) | (1u << 11) | (1u << 12) | (1u << 16), &init,
        &setting, &force);
    EXPECT_EQ(init.flagCopy, 1);
    EXPECT_EQ(setting.mirror, 1);
    EXPECT_EQ(force, 1);
    EXPECT_EQ(init.twoHeaderMode, 1);
    EXPECT_EQ(setting.noBuffer, 1);
    EXPECT_EQ(setting.ignorePaperKey, 1);
    EXPECT_EQ(init.flagCopy16, 1);
}

TEST(LinewrightConfig, ShiftText)
{
    struct Case {
        const char* text;
        int32_t planes;
        std::vector<int32_t> shifts;
        uint8_t present;
    };
    // After the first three characters, each pair of hex digits is one signed byte: 0A is 10, FE
    // is -2 and 80 is -128. In the first text the literal is split because the escape \x03 would
    // otherwise swallow the hex digits that follow it. In 1g the g counts as 0, which gives 16.
    const Case cases[] = {
        {"\x01\x02\x03" "0AFE", 2, {10, -2}, 1},   // the first three characters are never read
        {"abc7F80", 2, {127, -128}, 1},
        {"abcZZ1g", 2, {0, 16}, 1},                // other characters count as digit 0
        {"abc0A", 3, {10, 0, 0}, 1},               // a short text leaves the rest at 0
        {"abc0A0", 2, {10, 0}, 1},                 // half a pair is absent
        {nullptr, 2, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        int32_t shifts[FB_MAX_PLANES];
        // A leftover value that the null text has to reset to 0; present is preset to 7 for the
        // same reason.
        shifts[0] = 99;
        uint8_t present = 7;
        EXPECT_EQ(SetUpHShiftBits(c.text, shifts, FB_MAX_PLANES, c.planes, &present), 1);
        EXPECT_EQ(present, c.present);
        EXPECT_EQ(std::vector<int32_t>(shifts, shifts + c.planes), c.shifts);
    }
}

TEST(LinewrightConfig, ShiftsAreMultipliedByTheBitsPerPixel)
{
    INIT_REC init{};
    SETTING_REC setting{};
    init.planeCount = 2;
    init.bitsPerPixel = 2;
    init.pageLength = 100;
    // The first member equals the page length set above, so this record does not extend the page.
    // The text holds 10 and -2, which become 20 and -4 at 2 bits per pixel.
    FB_INIT_DETAIL detail{100, 3, 0, "xyz0AFE"};
    const FB_INIT_REC record{1, 0, &detail};
    ASSERT_EQ(AnalyzeFBInitRec(&record, &init, &setting), 1);
    EXPECT_EQ(init.planeShift[0], 20);
    EXPECT_EQ(init.planeShift[1], -4);
    EXPECT_EQ(setting.shiftTextPresent, 1);
    EXPECT_EQ(static_cast<int16_t>(init.qualityIndex), 3);
    EXPECT_EQ(init.initRecKind, 1u);

    // Kind 0 never reads the text.
    INIT_REC plain{};
    plain.planeCount = 2;
    plain.pageLength = 100;
    const FB_INIT_REC kindZero{0, 0, &detail};
    ASSERT_EQ(AnalyzeFBInitRec(&kindZero, &plain, &setting), 1);
    // The setting record is reused from the call above, where this byte became 1, so 0 here shows
    // that it is cleared and not merely left alone.
    EXPECT_EQ(setting.shiftTextPresent, 0);
    EXPECT_EQ(plain.planeShift[0], 0);
}

TEST(LinewrightConfig, InitRecordPageBottomAndExtension)
{
    INIT_REC init{};
    SETTING_REC setting{};
    init.pageLength = 100;
    ASSERT_EQ(AnalyzeFBInitRec(nullptr, &init, &setting), 1);
    EXPECT_EQ(init.pageBottom, 100);
    // Without a record the quality index is -1, compared through a signed 16-bit cast.
    EXPECT_EQ(static_cast<int16_t>(init.qualityIndex), -1);
    EXPECT_EQ(setting.pageExtended, 0);

    // A length of 150 against a page length of 100 marks the page as extended, and the 150 itself
    // becomes the extension step.
    FB_INIT_DETAIL detail{150, -1, 0, nullptr};
    const FB_INIT_REC extended{0, 0, &detail};
    ASSERT_EQ(AnalyzeFBInitRec(&extended, &init, &setting), 1);
    EXPECT_EQ(setting.pageExtended, 1);
    EXPECT_EQ(init.pageExtensionStep, 150);

    // The same record that was accepted above is refused once the setting flags are 3.
    setting.settingFlags = 3;
    EXPECT_EQ(AnalyzeFBInitRec(&extended, &init, &setting), 0);
}

TEST(LinewrightConfig, ColourDefinitionPlanes)
{
    const std::pair<uint32_t, int32_t> cases[] = {{0, 1}, {1, 4}, {2, 3}, {3, 6}, {7, 7}, {12, 20}, {17, 24}};
    for (const auto& [def, planes] : cases) {
        ASSERT_NE(FbColorDefRow(def), nullptr);
        EXPECT_EQ(FbColorDefRow(def)->planes, planes);
    }
    // Covers the gap in the numbering from 4 to 6, the first number after 17, and the largest
    // unsigned value, which is what a -1 turns into.
    for (uint32_t def : {4u, 5u, 6u, 18u, 0xFFFFFFFFu})
        EXPECT_EQ(FbColorDefRow(def), nullptr);
    EXPECT_EQ(FbColorDefRow(0)->layout0Table, 1002);
    EXPECT_EQ(FbColorDefRow(0)->layout1Table, 1005);
    EXPECT_EQ(FbColorDefRow(2)->layout0Table, 1001);
    EXPECT_EQ(FbColorDefRow(9)->layout0Table, 1003);
}

TEST(LinewrightConfig, CommandSettings)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    set.set(1014, ResourceSetBuilder::counted({12, 1, 7}));
    LocalArea area(set);
    CMD_SETTING_REC command{};
    // Filling the record with ones makes the zero checks below meaningful: entries that the
    // resource does not give must be written as 0, not skipped.
    std::memset(&command, 0xFF, sizeof command);
    SETTING_REC setting{};
    ASSERT_EQ(GetCmdRes(area.local, &command, &setting), 1);
    EXPECT_EQ(command.colorCommandForm, 1u);
    EXPECT_EQ(command.carriageReturn, 1);
    EXPECT_EQ(command.positionByDotSize, 1);
    EXPECT_EQ(setting.leftSplit, 0);
    // The ten entries not given are 0.
    EXPECT_EQ(command.twoHead, 0);
    EXPECT_EQ(command.ackMode, 0);
    EXPECT_EQ(command.twoHeadVariant, 0u);
    EXPECT_EQ(command.compressedSize, 0);
    EXPECT_EQ(command.rasterWidthLimit, 0u);

    // Three given and ten absent entries make 13, so 14 is the first count too many, even with
    // every value 0.
    set.set(1014, ResourceSetBuilder::counted(ResourceValues(14, 0)));
    LocalArea tooMany(set);
    EXPECT_EQ(GetCmdRes(tooMany.local, &command, &setting), 0);
    // A count beyond the data is refused as well.
    set.set(1014, ResourceValues{5, 0, 0});
    LocalArea cut(set);
    EXPECT_EQ(GetCmdRes(cut.local, &command, &setting), 0);
    EXPECT_EQ(AnalyzeFBCmd(&command, &setting, 13, 0), 0);
}

TEST(LinewrightConfig, MarginConversion)
{
    // The expected values fit a ratio to 360 taken in whole numbers. At 180 the ratio is 2 and 36
    // becomes 18; at 300 it is 360 / 300 = 1, so 100 stays 100 instead of becoming 83; at 120 it
    // is 3 and 10 becomes 3.
    const struct {
        int16_t value;
        uint16_t v;
        uint16_t rasters;
    } cases[] = {{36, 180, 18}, {36, 360, 36}, {36, 720, 72}, {36, 1440, 144}, {100, 300, 100}, {10, 120, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(FbConvertMargin(c.value, c.v), c.rasters) << c.value << " at " << c.v;
}

TEST(LinewrightConfig, DriverDependentValues)
{
    INIT_REC init{};
    SETTING_REC setting{};
    init.vResolution = 720;
    init.hResolution = 1440;
    init.bitsPerPixel = 2;
    setting.settingFlags = 3;
    setting.shiftTextPresent = 1;
    setting.pageExtended = 1;
    init.twoHeaderMode = 1;
    // Entries count from 0. At 720 per inch the margins double: entry 3 gives 30 x 2 = 60, entry 5
    // gives 80 and entry 6 gives 100. Entry 12 is multiplied by the 2 bits per pixel, so 6 becomes
    // 12.
    const ResourceValues entries = {0x1F7, 10, 20, 30, 2, 40, 50, 1, 3, 0x11, 8, 2880, 6, 99};
    ResourceSetBuilder set;
    set.set(1000, ResourceSetBuilder::driverValues(entries));
    LocalArea area(set);
    ASSERT_EQ(GetDrvDepRes(area.local, &init, &setting), 1);
    EXPECT_EQ(setting.packBitsThreshold, -9);   // low byte of 0x1F7
    EXPECT_EQ(init.bottomMargin, 60);          // the extended page's value, converted
    EXPECT_EQ(init.value4, 2);
    EXPECT_EQ(init.topMargin, 80);             // the two-header value replaces entry 1
    EXPECT_EQ(init.firstPrintableOffset, 100);
    EXPECT_EQ(init.modeTableLayout, 1);
    EXPECT_EQ(init.headColorRow, 3);
    EXPECT_EQ(setting.settingFlags, 0x11);
    EXPECT_EQ(init.alignmentUnit, 8u);
    EXPECT_EQ(init.value11, 2880);
    EXPECT_EQ(init.baseShift, 12);

    // Absent entries take their defaults; two-header entries are ignored outside that mode.
    INIT_REC plain{};
    SETTING_REC plainSetting{};
    plain.vResolution = 360;
    plain.hResolution = 720;
    // Preset so that the check for 5 shows the margin being replaced by entry 1.
    plain.topMargin = 7;
    set.set(1000, ResourceSetBuilder::driverValues({-3, 5, 6, 0, 1, 40, 50}));
    LocalArea second(set);
    ASSERT_EQ(GetDrvDepRes(second.local, &plain, &plainSetting), 1);
    EXPECT_EQ(plain.topMargin, 5);
    // This page is not extended, so the bottom margin comes from entry 2 and the 0 in entry 3 is
    // not used.
    EXPECT_EQ(plain.bottomMargin, 6);
    EXPECT_EQ(plain.firstPrintableOffset, 0);
    EXPECT_EQ(plain.headColorRow, 0xFFFF);
    // With entry 11 absent the horizontal resolution stands in for it.
    EXPECT_EQ(plain.value11, 720);
    EXPECT_EQ(plain.baseShift, 0);
    EXPECT_EQ(plainSetting.settingFlags, 0);

    set.remove(1000);
    LocalArea missing(set);
    EXPECT_EQ(GetDrvDepRes(missing.local, &plain, &plainSetting), 0);
}

TEST(LinewrightConfig, HeadColourOffsetsAndPlaneOrder)
{
    ResourceSetBuilder set;
    // Row 1: unit 360, value 1 unused, offsets of planes 0 to 3.
    set.set(1018, ResourceSetBuilder::widthRows({{360, 0, 1, 1, 1, 1}, {360, 0, 0, 4, 4, 2}}));
    LocalArea area(set);
    INIT_REC init{};
    init.planeCount = 4;
    init.vResolution = 720;
    ASSERT_EQ(SetUpHeadColorArray(area.local, &init, 1), 1);
    // The row is in 360ths and the page at 720 per inch, so the offsets 0, 4, 4 and 2 double.
    EXPECT_EQ(std::vector<int32_t>(init.planeOffset, init.planeOffset + 4), (std::vector<int32_t>{0, 8, 8, 4}));
    // Planes are ordered by falling offset, and equal offsets keep their plane order: planes 1 and
    // 2 with 8, then plane 3 with 4, then plane 0.
    EXPECT_EQ(std::vector<uint32_t>(init.planeOrder, init.planeOrder + 4), (std::vector<uint32_t>{1, 2, 3, 0}));

    EXPECT_EQ(SetUpHeadColorArray(area.local, &init, 2), 0);  // no such row
    INIT_REC none{};
    none.planeCount = 4;
    // Row -1 is accepted without reading offsets from a table: they stay 0 and the planes keep
    // their natural order.
    ASSERT_EQ(SetUpHeadColorArray(area.local, &none, -1), 1);
    EXPECT_EQ(none.planeOffset[1], 0);
    EXPECT_EQ(none.planeOrder[3], 3u);

    set.set(1018, ResourceSetBuilder::widthRows({{360, 0, 1, 1}}));  // too narrow for four planes
    LocalArea narrow(set);
    EXPECT_EQ(SetUpHeadColorArray(narrow.local, &init, 0), 0);
}

TEST(LinewrightConfig, HeadColourOffsetsAtACoarserResolution)
{
    ResourceSetBuilder set;
    set.set(1018, ResourceSetBuilder::widthRows({{720, 0, 0, 8, 16, 4}}));
    LocalArea area(set);
    INIT_REC init{};
    init.planeCount = 4;
    init.vResolution = 360;
    ASSERT_EQ(SetUpHeadColorArray(area.local, &init, 0), 1);
    // 8/720 inch is 4 rasters at 360 per inch.
    EXPECT_EQ(std::vector<int32_t>(init.planeOffset, init.planeOffset + 4), (std::vector<int32_t>{0, 4, 8, 2}));
}

TEST(LinewrightConfig, LeftOffsetSplit)
{
    struct Case {
        const char* name;
        uint32_t offset;
        uint16_t h, v;
        uint32_t bits;
        int32_t interleave;
        uint8_t dots, split;
        uint32_t position, shift;
    };
    // In the split cases the shift is the offset modulo 8, so 100 leaves 4 and 50 leaves 2. The
    // rest is scaled by horizontal over vertical resolution, with the horizontal one capped at
    // 720: 96 x 360 / 720 = 48, and 48 x 720 / 360 = 96. Without a split the whole offset goes
    // into the shift, times the bits per pixel.
    const Case cases[] = {
        {"split at 1440 capped to 720", 100, 1440, 720, 1, 2, 0, 1, 96, 4},
        {"no split", 100, 1440, 720, 1, 2, 0, 0, 0, 100},
        {"no split, 2 bits", 100, 720, 720, 2, 1, 0, 0, 0, 200},
        {"split, finer vertical units", 100, 360, 720, 1, 1, 0, 1, 48, 4},
        {"split in dots", 100, 1440, 720, 1, 2, 1, 1, 96, 4},
        {"split, coarser vertical units", 50, 720, 360, 1, 1, 0, 1, 96, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        INIT_REC init{};
        init.hResolution = c.h;
        init.vResolution = c.v;
        init.bitsPerPixel = c.bits;
        ASSERT_EQ(FbSetupLeftOffset(c.offset, &init, c.interleave, c.dots, c.split), 1);
        EXPECT_EQ(init.leftOffset, c.position);
        EXPECT_EQ(init.leftShift, c.shift);
    }
    INIT_REC init{};
    init.hResolution = 720;
    init.vResolution = 720;
    // Zero bits per pixel has to make the call fail.
    init.bitsPerPixel = 0;
    EXPECT_EQ(FbSetupLeftOffset(1, &init, 1, 0, 1), 0);
}

TEST(LinewrightConfig, RecordSetUpPadsRows)
{
    // Band set: 4 planes of 64 bytes, interleave 1, 1 bit per pixel; left offset 100 at 360 dpi.
    Instance fb = analyze(ResourceSetBuilder::bandPrinting(), nullptr, 100);
    ASSERT_TRUE(fb);
    const INIT_REC& init = fb->init;
    EXPECT_EQ(init.leftOffset, 96u);
    EXPECT_EQ(init.leftShift, 4u);
    EXPECT_EQ(init.alignmentUnit, 2u);
    EXPECT_EQ(init.rowLength, 66u);     // head room max(1, 1) byte, rounded up to 2
    EXPECT_EQ(init.rowGrowth, 2u);
    EXPECT_EQ(init.leftPadding, 1u);    // growth 2, less one for the partial shift byte
    // Four rows of 66 bytes take 264, so 248 bytes of padding bring them to 512.
    EXPECT_EQ(init.rowPadding, 512u - 4 * 66u);
    EXPECT_EQ(fb->mask, 0xAAAA);
    EXPECT_EQ(fb->maskComplement, 0x5555);
    EXPECT_EQ(fb->setting.lastPhase, FB_PHASE_FOOTER);
    EXPECT_EQ(fb->setting.compression, 1);
}

TEST(LinewrightConfig, RecordSetUpWithTwoBitsAndAnInterleave)
{
    Instance fb = analyze(ResourceSetBuilder::twoPassMasked(), nullptr, 0, 1u << 7);
    ASSERT_TRUE(fb);
    // Head room 2 x 2 x 2 = 8 bytes on 64, rounded up to 4.
    EXPECT_EQ(fb->init.rowLength, 72u);
    EXPECT_EQ(fb->init.alignmentUnit, 4u);
    // At 2 bits per pixel the mask alternates in pairs of bits, so the bits of one pixel are never
    // separated; at 1 bit per pixel it is 0xAAAA.
    EXPECT_EQ(fb->mask, 0xCCCC);
    EXPECT_EQ(fb->maskComplement, 0x3333);
}

TEST(LinewrightConfig, ThresholdForcedByInitFlag)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    // A positive threshold leaves compression off. Init flag bit 6 then overrides the same
    // resource with -3, which turns it on.
    set.set(1000, ResourceSetBuilder::driverValues({5}));
    Instance positive = analyze(set);
    ASSERT_TRUE(positive);
    EXPECT_EQ(positive->setting.packBitsThreshold, 5);
    EXPECT_EQ(positive->setting.compression, 0);
    Instance forced = analyze(set, nullptr, 0, 1u << 6);
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->setting.packBitsThreshold, -3);
    EXPECT_EQ(forced->setting.compression, 1);
}

TEST(LinewrightConfig, ShiftsBeyondTheBaseShiftFailTheSetUp)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    // The last entry is the base shift, 4 bits at 1 bit per pixel. The shifts in the text are 4,
    // -4, 1 and 2, so the largest just reaches the limit in both directions.
    set.set(1000, ResourceSetBuilder::driverValues({-3, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 360, 4}));
    FB_INIT_DETAIL detail{set.config().pageLength, -1, 0, "xyz04FC0102"};
    const FB_INIT_REC record{1, 0, &detail};
    Instance fits = analyze(set, &record);
    ASSERT_TRUE(fits);
    // Base shift 4 bits: one extra byte, doubled, on top of the head room.
    EXPECT_EQ(fits->init.rowLength, 68u);
    EXPECT_EQ(fits->setting.shiftTextPresent, 1);

    // The first shift is 5, one more than the base shift allows, and the set-up yields no
    // instance.
    FB_INIT_DETAIL wide{set.config().pageLength, -1, 0, "xyz05000000"};
    const FB_INIT_REC tooWide{1, 0, &wide};
    EXPECT_FALSE(analyze(set, &tooWide));
}

TEST(LinewrightConfig, ExtraShiftBytesWithAFinerShiftResolution)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    // A shift resolution twice the dot resolution halves the extra bytes; a coarser one counts as equal.
    for (const auto& [value11, rowLength] : {std::pair{360, 70u}, std::pair{720, 68u}, std::pair{1440, 66u}, std::pair{180, 70u}}) {
        SCOPED_TRACE(value11);
        set.set(1000, ResourceSetBuilder::driverValues({-3, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0,
                          static_cast<int16_t>(value11), 16}));
        // The shifts in the text are 0, so the growth of the row comes from the base shift alone.
        FB_INIT_DETAIL detail{set.config().pageLength, -1, 0, "xyz0000"};
        const FB_INIT_REC record{1, 0, &detail};
        // Fixes the dot resolution that the loop values are compared with, and has to come before
        // analyze reads the set.
        set.config().hResolution = 360;
        Instance fb = analyze(set, &record);
        ASSERT_TRUE(fb);
        EXPECT_EQ(fb->init.rowLength, rowLength);
    }
}
