// Input blocks: the short form and page extension.
#include "RasterInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// calloc leaves every field at 0, so a test sets only the fields its case depends on and all the
// others read as 0.
struct Instance {
    Instance() { fb = static_cast<UNI_FB_GLOBAL*>(std::calloc(1, sizeof(UNI_FB_GLOBAL))); }
    ~Instance() { std::free(fb); }
    UNI_FB_GLOBAL* fb;
};

INPUT_RASTER_2 block(uint32_t first, uint32_t count)
{
    INPUT_RASTER_2 b{};
    b.firstRaster = first;
    b.rasterCount = count;
    return b;
}

} // namespace

TEST(LinewrightInput, ShortFormBecomesAFullBlock)
{
    uint8_t planes[6][1];
    INPUT_RASTER shortForm{};
    for (int i = 0; i < 6; ++i)
        shortForm.planes[i] = planes[i];
    shortForm.leftBlankBytes = 1;
    shortForm.dataBytes = 2;
    shortForm.firstRaster = 3;
    shortForm.rasterCount = 4;
    INPUT_RASTER_2 full;
    // Filling the target with 0xAB first makes planes 6 to 127 non-null, so the null checks below
    // prove that the conversion clears them itself.
    std::memset(&full, 0xAB, sizeof full);
    FbConvertShortForm(&shortForm, &full);
    EXPECT_EQ(full.planes[5], planes[5]);
    EXPECT_EQ(full.planes[6], nullptr);
    EXPECT_EQ(full.planes[127], nullptr);
    EXPECT_EQ(full.leftBlankBytes, 1u);
    EXPECT_EQ(full.dataBytes, 2u);
    EXPECT_EQ(full.firstRaster, 3u);
    EXPECT_EQ(full.rasterCount, 4u);
}

TEST(LinewrightInput, PageGrowsByWholeStepsWithItsPhaseLimits)
{
    Instance i;
    i.fb->init.pageLength = 100;
    i.fb->init.pageBottom = 150;
    i.fb->init.pageExtensionStep = 150;
    i.fb->phases[FB_PHASE_FOOTER].startRaster = 90;
    i.fb->phases[FB_PHASE_EXT_WEAVE].topLimit = 140;
    i.fb->phases[FB_PHASE_WEAVE].bottomLimit = 100;

    // Rasters 140 to 149 end at 150, exactly pageBottom. An end equal to the bottom still fits, so
    // nothing grows.
    const INPUT_RASTER_2 inside = block(140, 10);
    ASSERT_EQ(FbExtendPage(i.fb, &inside), 1);
    EXPECT_EQ(i.fb->init.pageBottom, 150);

    // The block ends at 401. One step gives 150 + 150 = 300, which is too short, and two give 450.
    // The same 300 is added to the page length (100 to 400) and to the phase limits, such as 90 to
    // 390, so that they keep their distance from the page end.
    const INPUT_RASTER_2 below = block(400, 1);  // needs two steps
    ASSERT_EQ(FbExtendPage(i.fb, &below), 1);
    EXPECT_EQ(i.fb->init.pageBottom, 450);
    EXPECT_EQ(i.fb->init.pageLength, 400);
    EXPECT_EQ(i.fb->phases[FB_PHASE_FOOTER].startRaster, 390);
    EXPECT_EQ(i.fb->phases[FB_PHASE_EXT_WEAVE].topLimit, 440);
    EXPECT_EQ(i.fb->phases[FB_PHASE_WEAVE].bottomLimit, 400);
}

TEST(LinewrightInput, PageThatCannotGrowRefusesTheBlock)
{
    Instance i;
    const INPUT_RASTER_2 any = block(0, 1);
    ASSERT_EQ(FbExtendPage(i.fb, &any), 0);  // page length 0 gives a step of 0

    i.fb->init.pageBottom = 100;
    i.fb->init.pageExtensionStep = 100;
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 16, which would seem to lie inside a page of 100
    // rasters. The refusal shows that the wrapped end is not used.
    const INPUT_RASTER_2 far = block(0xFFFFFFF0u, 0x20);  // the unsigned end is beyond any page
    EXPECT_EQ(FbExtendPage(i.fb, &far), 0);
    EXPECT_EQ(i.fb->init.pageBottom, 100);
}
