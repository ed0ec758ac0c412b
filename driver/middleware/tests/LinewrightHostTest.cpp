// The exported entry points, driven through the stand-in host that loads the library.
#include <TestHost.h>

#include <gtest/gtest.h>

using linewright::ModeKeyRow;
using linewright::ResourceSetBuilder;
using linewright::TestHost;

namespace {

// Fills the caller's detail and returns a record that points at it, so the detail must outlive
// each use of the record.
FB_INIT_REC initRecord(FB_INIT_DETAIL& detail, uint32_t kind, int32_t pageBottom, int16_t quality = -1,
    const char* shiftText = nullptr)
{
    detail = FB_INIT_DETAIL{pageBottom, quality, 0, shiftText};
    return FB_INIT_REC{kind, 0, &detail};
}

} // namespace

TEST(LinewrightHost, LoadsTheLibraryWithItsEightExports)
{
    TestHost host(ResourceSetBuilder::bandPrinting());
    // Comparing the text instead of a flag makes a failing run print the loader's message.
    EXPECT_EQ(host.loadError(), "");
}

TEST(LinewrightHost, EveryPresetOpensAnInstance)
{
    for (const auto& [name, set] : {std::pair{"band", ResourceSetBuilder::bandPrinting()},
             std::pair{"interleaved", ResourceSetBuilder::interleaved()},
             std::pair{"two-pass", ResourceSetBuilder::twoPassMasked()}}) {
        SCOPED_TRACE(name);
        TestHost host(set);
        // Stops the whole test at the first preset that does not open, since the checks below need
        // its handle.
        ASSERT_EQ(host.init(), 1);
        EXPECT_NE(host.handle(), nullptr);
        // Opening an instance sends nothing.
        EXPECT_TRUE(host.commands().empty());
    }
}

TEST(LinewrightHost, FbInitIsFbInit2WithoutARecord)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    TestHost host(set);
    FB_HANDLE handle = nullptr;
    const auto& c = set.config();
    // Called through the export table and not through host.init(), so the handle belongs to this
    // test, which has to close it with FbEnd at the end.
    ASSERT_EQ(host.api().FbInit(&handle, c.colorDef, c.hResolution, c.vResolution, c.paperType, c.initFlags, 0,
                  c.bytesPerRaster, c.pageLength, host.hostRecord()),
        1);
    int32_t pageLength = 0;
    // Reading the page length back shows that the arguments reached the instance in the right
    // order, beyond the call merely succeeding.
    EXPECT_EQ(host.api().FB_GetValue(handle, 2, &pageLength, sizeof pageLength), 1);
    EXPECT_EQ(pageLength, c.pageLength);
    EXPECT_EQ(host.api().FbEnd(handle), 1);
}

// One departure from the band preset. The function edits the resources or the configuration, while
// the two numbers go into the init record that accompanies each call.
struct InitCase {
    const char* name;
    std::function<void(ResourceSetBuilder&)> change;
    uint32_t kind = 0;
    // Added to the configured page length to give the record's page bottom: 0 puts both at the
    // same raster, -1 ends the page one raster early and 50 extends it.
    int32_t pageBottomDelta = 0;
};

// Starts each case from a fresh band preset, which opens when unchanged, so a refusal can be put
// down to the single change that the case makes.
TEST(LinewrightHost, FbInit2FailsOnEachRefusedConfiguration)
{
    const InitCase cases[] = {
        {"colour definition 4", [](ResourceSetBuilder& s) { s.config().colorDef = 4; }},
        {"colour definition 5", [](ResourceSetBuilder& s) { s.config().colorDef = 5; }},
        {"colour definition 6", [](ResourceSetBuilder& s) { s.config().colorDef = 6; }},
        {"colour definition 18", [](ResourceSetBuilder& s) { s.config().colorDef = 18; }},
        {"page bottom below the page length", [](ResourceSetBuilder&) { }, 0, -1},
        {"init record kind 2", [](ResourceSetBuilder&) { }, 2},
        {"extended page with setting flags", [](ResourceSetBuilder& s) { s.config().initFlags |= 1u << 3; }, 0, 50},
        {"no resource 1000", [](ResourceSetBuilder& s) { s.remove(1000); }},
        {"no resource 1014", [](ResourceSetBuilder& s) { s.remove(1014); }},
        {"resource 1014 with 14 values",
            [](ResourceSetBuilder& s) { s.set(1014, ResourceSetBuilder::counted(linewright::ResourceValues(14, 0))); }},
        {"no resource 1010", [](ResourceSetBuilder& s) { s.remove(1010); }},
        {"no key table", [](ResourceSetBuilder& s) { s.remove(1001); }},
        {"no matching key row", [](ResourceSetBuilder& s) { s.config().hResolution = 300; }},
        {"head colour row without 1018",
            [](ResourceSetBuilder& s) {
                // Replaces 1000 and 1001 together with the removal of 1018. Removing 1018 alone
                // does no harm, as the next test shows, because the preset's own rows do not ask
                // for it.
                s.set(1000, ResourceSetBuilder::driverValues({-3, 0, 0, 0, 1, 0, 0, 0, 0})).remove(1018);
                ModeKeyRow row;
                row.modeIndex = 1;
                row.pitchDivisor = 180;
                // The table holds this one row, so a key match cannot land on a row that does
                // without 1018.
                s.set(1001, ResourceSetBuilder::countedRows({row.values()}));
            }},
        {"table layout 2", [](ResourceSetBuilder& s) { s.set(1000, ResourceSetBuilder::driverValues({-3, 0, 0, 0, 1, 0, 0, 2})); }},
        {"vertical resolution 0", [](ResourceSetBuilder& s) { s.config().vResolution = 0; }},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
        c.change(set);
        TestHost host(set);
        FB_INIT_DETAIL detail;
        const FB_INIT_REC record = initRecord(detail, c.kind, set.config().pageLength + c.pageBottomDelta);
        // Starts as a non-null pointer that is never used as a handle. The check for null after
        // the call therefore proves that a failed FbInit2 clears the caller's handle and does not
        // just leave it alone.
        FB_HANDLE handle = reinterpret_cast<FB_HANDLE>(&detail);
        const auto& k = set.config();
        EXPECT_EQ(host.api().FbInit2(&handle, k.colorDef, k.hResolution, k.vResolution, k.paperType, k.initFlags, 0,
                      k.bytesPerRaster, k.pageLength, host.hostRecord(), &record),
            0);
        EXPECT_EQ(handle, nullptr);
    }
}

// Counterpart of the refused case above: with the preset's key rows the absent resource is not
// needed and the instance opens.
TEST(LinewrightHost, MissingHeadColourResourceMattersOnlyWhenARowIsAsked)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    set.remove(1018);
    TestHost host(set);
    EXPECT_EQ(host.init(), 1);
}

TEST(LinewrightHost, NullInitRecordDetailCountsAsKindZero)
{
    TestHost host(ResourceSetBuilder::bandPrinting());
    // Kind 2 is refused when a detail comes with it. Here the detail pointer is null, so the kind
    // is disregarded and initialisation goes on.
    const FB_INIT_REC record{2, 0, nullptr};
    EXPECT_EQ(host.init(&record), 1);
}

TEST(LinewrightHost, GetValueReportsMarginsPageLengthModeByteAndDotSize)
{
    ResourceSetBuilder set = ResourceSetBuilder::interleaved();
    // Top margin 36/360 inch and bottom margin 72/360 inch at 720 rasters per inch.
    set.set(1000, ResourceSetBuilder::driverValues({-3, 36, 72, 0, 1}));
    TestHost host(set);
    ASSERT_EQ(host.init(), 1);
    // Reads a 16-bit value. The filler 0xEEEE makes a call that returns 1 without writing anything
    // show up in the comparisons below.
    const auto get16 = [&](uint32_t selector) {
        uint16_t value = 0xEEEE;
        EXPECT_EQ(host.api().FB_GetValue(host.handle(), selector, &value, sizeof value), 1);
        return value;
    };
    // 36/360 inch at 720 rasters per inch is 36 x 720 / 360 = 72 rasters; the bottom margin of
    // 72/360 inch gives 144 in the same way.
    EXPECT_EQ(get16(0), 72);
    EXPECT_EQ(get16(1), 144);
    EXPECT_EQ(get16(3), 1);
    EXPECT_EQ(get16(4), 0x11);
    int32_t pageLength = 0;
    // Selector 2 is the 32-bit one, so it cannot go through the 16-bit helper.
    EXPECT_EQ(host.api().FB_GetValue(host.handle(), 2, &pageLength, sizeof pageLength), 1);
    EXPECT_EQ(pageLength, set.config().pageLength);
}

TEST(LinewrightHost, GetValueRefusesBadArguments)
{
    TestHost host(ResourceSetBuilder::bandPrinting());
    ASSERT_EQ(host.init(), 1);
    uint32_t out = 0;
    // Selectors 0 to 4 are answered in the test above; 5 is the first one past them.
    EXPECT_EQ(host.api().FB_GetValue(host.handle(), 5, &out, sizeof out), 0);
    EXPECT_EQ(host.api().FB_GetValue(nullptr, 0, &out, sizeof out), 0);
    EXPECT_EQ(host.api().FB_GetValue(host.handle(), 0, nullptr, 2), 0);
    EXPECT_EQ(host.api().FB_GetValue(host.handle(), 0, &out, 0), 0);
    EXPECT_EQ(host.api().FB_GetValue(host.handle(), 2, &out, 2), 0);  // a 32-bit value in 2 bytes
    // One byte is too small for a 16-bit value, just as two are for the 32-bit one.
    EXPECT_EQ(host.api().FB_GetValue(host.handle(), 0, &out, 1), 0);
}

TEST(LinewrightHost, MemSizeFollowsTheConfiguration)
{
    // Band set: 4 planes of 64 input bytes padded to 66 (head room 1 byte, even alignment),
    // 16 nozzles at pitch 1, interleave 1.
    const ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    TestHost host(set);
    const auto& c = set.config();
    uint32_t sizes[4] = {};
    ASSERT_EQ(host.api().FB_MemSize(c.colorDef, c.hResolution, c.vResolution, c.paperType, c.initFlags,
                  c.bytesPerRaster, host.hostRecord(), nullptr, sizes),
        1);
    const int64_t rowLength = 66;
    // Four rows of 66 bytes make 264, and the bracket adds the 248 that are missing to 512, so r
    // is 512 and w below is 256.
    const int64_t r = 4 * rowLength + (512 - 4 * rowLength);
    const int64_t w = (r / 4) * 2;
    const int64_t n = 16;
    const int64_t base = r + 16564 + r / 8 + w + w / 8 + 16 * n + n * 1296 + 1536;
    // With r = 512, w = 256 and n = 16 the base is 39956. The first size adds 16 x 512 = 8192 and
    // comes to 48148; the second adds another 16 x 1296 = 20736 and comes to 68884.
    EXPECT_EQ(sizes[0], base + n * r);
    EXPECT_EQ(sizes[1], base + n * 1296 + n * r);
    EXPECT_EQ(sizes[2], base);
    // Phases with passes: header (computed), weave and footer, each 16 nozzles x 66 bytes.
    EXPECT_EQ(sizes[3], 65536u);
}

TEST(LinewrightHost, MemSizeFailsWhereInitialisationWould)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    // Resource 1014 is among those whose absence makes FbInit2 fail, and the size query has to
    // refuse the same set.
    set.remove(1014);
    TestHost host(set);
    uint32_t sizes[4] = {1, 2, 3, 4};
    const auto& c = set.config();
    EXPECT_EQ(host.api().FB_MemSize(c.colorDef, c.hResolution, c.vResolution, c.paperType, c.initFlags,
                  c.bytesPerRaster, host.hostRecord(), nullptr, sizes),
        0);
    EXPECT_EQ(host.api().FB_MemSize(c.colorDef, c.hResolution, c.vResolution, c.paperType, c.initFlags,
                  c.bytesPerRaster, host.hostRecord(), nullptr, nullptr),
        0);
}

TEST(LinewrightHost, SetOptionTable)
{
    TestHost host(ResourceSetBuilder::bandPrinting());
    ASSERT_EQ(host.init(), 1);
    const auto& api = host.api();
    EXPECT_EQ(api.FB_SetOption(host.handle(), 0, 1), 1);
    EXPECT_EQ(api.FB_SetOption(host.handle(), 1, 100), 1);  // left split is on in the band set
    EXPECT_EQ(api.FB_SetOption(host.handle(), 2, 40), 1);
    // 66 padded bytes per row hold 528 dots at 1 bit per pixel.
    EXPECT_EQ(api.FB_SetOption(host.handle(), 3, 528), 1);
    // The limit is inclusive: 66 x 8 = 528 dots fit and one more does not.
    EXPECT_EQ(api.FB_SetOption(host.handle(), 3, 529), 0);
    // Options 0 to 3 are accepted above; 4 is the first unknown number.
    EXPECT_EQ(api.FB_SetOption(host.handle(), 4, 0), 0);
    EXPECT_EQ(api.FB_SetOption(nullptr, 0, 0), 0);
}

// Option 1 with the value 100 succeeds on the plain band set. Two separate settings turn the left
// split off, and with either of them the same call is refused although the instance itself opens.
TEST(LinewrightHost, SetOptionLeftOffsetNeedsTheLeftSplit)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    set.set(1014, ResourceSetBuilder::counted({0, 0, 1}));  // position sent with the dot size
    TestHost host(set);
    ASSERT_EQ(host.init(), 1);
    EXPECT_EQ(host.api().FB_SetOption(host.handle(), 1, 100), 0);

    ResourceSetBuilder mirrored = ResourceSetBuilder::bandPrinting();
    // Bit 2 of the init flags selects mirroring; the resources stay those of the band set, so the
    // refusal comes from this flag alone.
    mirrored.config().initFlags |= 1u << 2;
    TestHost mirrorHost(mirrored);
    ASSERT_EQ(mirrorHost.init(), 1);
    EXPECT_EQ(mirrorHost.api().FB_SetOption(mirrorHost.handle(), 1, 100), 0);
}

TEST(LinewrightHost, WriteRefusesBadArguments)
{
    ResourceSetBuilder set = ResourceSetBuilder::bandPrinting();
    TestHost host(set);
    ASSERT_EQ(host.init(), 1);
    const auto& api = host.api();
    EXPECT_EQ(api.FbWrite2(nullptr, nullptr, 1, 0, 0), 0);
    EXPECT_EQ(api.FbWrite2(host.handle(), nullptr, 0, 0, 0), 0);
    INPUT_RASTER_2 block{};
    // The block pointer is valid here, so the refusal is about kind 2 and not about a null
    // pointer.
    const FB_WRITE_REC wrongKind{2, 0, &block};
    EXPECT_EQ(api.FbWrite2(host.handle(), &wrongKind, 0, 0, 0), 0);

    set.config().initFlags |= 1u << 11;  // no buffers
    TestHost noBuffer(set);
    // Opening without buffers succeeds; only the later write is refused.
    ASSERT_EQ(noBuffer.init(), 1);
    // Uses kind 1 in place of the refused kind 2, so that the wrong-kind check is not what answers
    // this call.
    const FB_WRITE_REC record{1, 0, &block};
    EXPECT_EQ(noBuffer.api().FbWrite2(noBuffer.handle(), &record, 0, 0, 0), 0);
}

TEST(LinewrightHost, EndAcceptsANullHandle)
{
    TestHost host(ResourceSetBuilder::bandPrinting());
    // A failed initialisation leaves a null handle, so a caller may pass whatever it got to FbEnd
    // without testing it first.
    EXPECT_EQ(host.api().FbEnd(nullptr), 1);
}
