// Nozzle classes, mask triples and completion flags of a prepared pass.
#include "FbInstanceFixture.h"
#include "PassPreparation.h"
#include "PhaseRecords.h"
#include "RasterBuffer.h"

#include <gtest/gtest.h>

namespace linewright {
namespace {

// A weave phase with every raster 0 to 15 buffered and a head on raster 0.
struct Prepared : FbInstanceFixture {
    // The head has a + b + c nozzles and nozzle n sits on raster n, so the sum must stay at or
    // below 16 for every nozzle to find a buffered raster.
    Prepared(int32_t a, int32_t b, int32_t c, int32_t passes, uint16_t printed)
    {
        fb->init.nozzlePitch = 1;
        fb->init.planeCount = 1;
        fb->init.rowLength = 8;
        // The two masks are exact complements: 0xAAAA | 0x5555 = 0xFFFF, so one pass with each
        // fills all sixteen dot positions.
        fb->mask = 0xAAAA;
        fb->maskComplement = 0x5555;
        for (int32_t& cursor : fb->searchCursor)
            cursor = -1;
        FB_DATA_REC& data = fb->passData[FB_PHASE_WEAVE];
        data.a = a;
        data.b = b;
        data.c = c;
        data.passesPerRaster = passes;
        data.passesGiven = -1;
        fb->phases[FB_PHASE_WEAVE].nextPhase = FB_PHASE_WEAVE;
        fb->phases[FB_PHASE_WEAVE].bottomLimit = 1000;
        fb->phases[FB_PHASE_WEAVE].mask.number = -1;
        fb->phases[FB_PHASE_WEAVE].feedKind = -1;
        fb->phaseIndex = FB_PHASE_WEAVE;
        EXPECT_EQ(FB_BuffInit(fb, 16, 8), 1);
        for (int32_t r = 0; r < 16; ++r) {
            RASTERIDX_REC* entry = FB_SpaceSearch(fb, r);
            entry->raster = r;
            entry->isFree = 0;
            // Every raster starts with the same dots already printed; 0 means untouched, 0x5555
            // means that an earlier pass has laid down half of them.
            entry->printedMask = printed;
        }
        fb->lastRasterStored = 15;
        head = FBHeadMalloc(a + b + c);
        for (int32_t n = 0; n < head->nozzleCount; ++n)
            head->nozzles[n].raster = n;
        fb->head = head;
    }
    // The head is freed first and its pointer cleared, so fb->head does not dangle while the
    // buffers and then the base fixture are torn down.
    ~Prepared()
    {
        FBHeadMfree(head);
        fb->head = nullptr;
        FbFreeRasterBuffers(fb);
    }
    HEAD_REC* head = nullptr;
};

TEST(LinewrightPrepare, NozzleRegionsOfAnOverlappingWeave)
{
    // With 8 + 4 + 2 = 14 nozzles, the expected regions are 0 to 1 blank, 2 to 5 class 0, 6 to 9
    // class 1 and 10 to 13 class 2.
    Prepared p(8, 4, 2, 1, 0);
    p.fb->passNumber = 0;
    ASSERT_EQ(FbTSetNozzleBlockPtrs(p.fb, p.head), 1);
    const uint16_t triple[3] = {0x5555, 0xFFFF, 0x5555};
    for (int32_t n = 0; n < 14; ++n) {
        SCOPED_TRACE(n);
        const uint32_t flags = p.head->nozzles[n].flags;
        if (n < 2) {
            EXPECT_TRUE(flags & FB_NOZZLE_BLANK);
            continue;
        }
        const int32_t cls = n < 6 ? 0 : (n < 10 ? 1 : 2);
        uint8_t blank = 0;
        EXPECT_EQ(CalcOLsEnum(p.fb, &p.head->nozzles[n], triple, n, &blank), cls);
        EXPECT_FALSE(flags & FB_NOZZLE_BLANK);
        EXPECT_EQ(flags & 0xFFFF, triple[cls]);
        // Nothing is printed beforehand, so only the class 1 code 0xFFFF fills a raster in this
        // single pass; 0x5555 leaves half the dots open.
        EXPECT_EQ((flags & FB_NOZZLE_COMPLETES) != 0, cls == 1);
    }
    // The second header phase has no upper overlap: those nozzles print the ordinary code.
    p.fb->phaseIndex = FB_PHASE_HEADER;
    // The header phase gets the same numbers as the weave, so the phase index alone turns nozzle 3
    // from class 0 into class 1.
    p.fb->passData[FB_PHASE_HEADER] = p.fb->passData[FB_PHASE_WEAVE];
    uint8_t blank = 0;
    EXPECT_EQ(CalcOLsEnum(p.fb, &p.head->nozzles[3], triple, 3, &blank), 1);
}

TEST(LinewrightPrepare, WithoutOverlapEveryCodeIsEveryDot)
{
    Prepared p(16, 0, 0, 1, 0);
    // The start values 1, 2 and 3 differ from the expected result, so an element left unwritten
    // would be noticed.
    uint16_t triple[3] = {1, 2, 3};
    ASSERT_EQ(FbTSetMaskArray(p.fb, p.head, triple), 1);
    EXPECT_EQ(triple[0], 0xFFFF);
    EXPECT_EQ(triple[1], 0xFFFF);
    EXPECT_EQ(triple[2], 0xFFFF);
}

TEST(LinewrightPrepare, SecondPassCompletesWhatTheFirstLeft)
{
    Prepared p(8, 8, 0, 2, 0x5555);
    p.fb->passNumber = 1;
    ASSERT_EQ(FbTSetNozzleBlockPtrs(p.fb, p.head), 1);
    for (int32_t n = 0; n < 16; ++n) {
        SCOPED_TRACE(n);
        // The rasters already hold 0x5555 and pass 1 adds 0xAAAA, which together make 0xFFFF;
        // hence each nozzle carries the completion flag.
        EXPECT_EQ(p.head->nozzles[n].flags, 0xAAAAu | FB_NOZZLE_COMPLETES);
    }
    EXPECT_EQ(p.head->maskCode, 0xAAAAu);
}

TEST(LinewrightPrepare, DotsPrintedTwiceAreAConflict)
{
    Prepared p(8, 8, 0, 2, 0x5555);
    // A raster that already has the odd dots cannot take them again.
    RASTERIDX_REC* entry = FB_IndexSearch(p.fb, 5);
    ASSERT_NE(entry, nullptr);
    // All three codes repeat the printed 0x5555, so the conflict arises whichever class the nozzle
    // falls into. The result 3 lies outside the classes 0 to 2.
    const uint16_t triple[3] = {0x5555, 0x5555, 0x5555};
    uint8_t blank = 0;
    NOZZLE_REC nozzle = p.head->nozzles[5];
    nozzle.entry = entry;
    EXPECT_EQ(CalcOLsEnum(p.fb, &nozzle, triple, 5, &blank), 3);
}

} // namespace
} // namespace linewright
