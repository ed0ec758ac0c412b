// Whole documents rewritten by the library: inherited page attributes, every page turn with a box off
// the origin, and the whole-page 180-degree turn, read back and drawn.
#include "LumisiftJob.h"
#include "../../../../platform/graphics/tests/PdfFixture.h"
#include "../RenderedPage.h"

#include <platform/graphics/ColorProfile.h>
#include <platform/graphics/PdfObject.h>
#include <platform/graphics/PdfPage.h>

#include <gtest/gtest.h>

using namespace lumisift_test;

namespace {

namespace pg = platform::graphics;

// Four pages under one page-tree node that alone holds the media box [100 100 300 200] and the
// resources; the pages turn by 0, 90, 180 and 270 degrees (the last one inherits its turn from a node
// of its own). Each draws a red square in the box's top-left corner through a form of the resources.
std::vector<std::uint8_t> inheritedAndTurned()
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 9 0 R] /Count 4 /MediaBox [100 100 300 200] "
                   "/Resources << /XObject << /Corner 7 0 R >> >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>");
    fixture.set(4, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Rotate 90 >>");
    fixture.set(5, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Rotate -180 >>");
    fixture.set(6, PdfFixture::stream("/Corner Do"));
    fixture.set(7, PdfFixture::stream("1 0 0 rg 100 180 20 20 re f",
                       "/Type /XObject /Subtype /Form /BBox [0 0 400 400]"));
    fixture.set(8, "<< /Type /Page /Parent 9 0 R /Contents 6 0 R >>");
    fixture.set(9, "<< /Type /Pages /Parent 2 0 R /Kids [8 0 R] /Count 1 /Rotate 270 >>");
    return fixture.bytes();
}

platform::Value redEyeOnly()
{
    platform::Value settings = photoSettings();
    settings.set("ColorManagement", 0);
    return settings;
}

} // namespace

TEST(Rewrite, InheritedBoxesResourcesAndEveryTurnLandOnThePage)
{
    LumisiftJob job;
    Conversion result = job.convert(inheritedAndTurned(), redEyeOnly());
    ASSERT_EQ(result.initialized, 0);
    ASSERT_EQ(result.converted, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageCount(), 4u);
    struct Expected {
        int turn;
        float width, height;
        std::uint32_t x, y; // where the square's middle shows, from the top-left of the shown page
    } const pages[] = {
        {0, 200, 100, 10, 10},
        {90, 100, 200, 90, 10},
        {180, 200, 100, 190, 90},
        {270, 100, 200, 10, 190},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(pages[i].turn);
        auto page = document->page(i + 1);
        pg::Rect box = page->box(pg::PdfBox::Media);
        EXPECT_EQ(box.width, pages[i].width);
        EXPECT_EQ(box.height, pages[i].height);
        EXPECT_EQ(page->rotation(), 0);
        RenderedPage drawn = RenderedPage::of(*page);
        EXPECT_TRUE(drawn.redAt(pages[i].x, pages[i].y));
        // The opposite corner stays white.
        RenderedPage::Rgb far = drawn.at(drawn.width - 1 - pages[i].x, drawn.height - 1 - pages[i].y);
        EXPECT_EQ(far.g, 255);
    }
}

TEST(Rewrite, TurnsEveryPageBy180DegreesWithABoxOffTheOrigin)
{
    LumisiftJob job;
    platform::Value settings = redEyeOnly();
    settings.set("NVRotate180", 1);
    Conversion result = job.convert(inheritedAndTurned(), settings);
    ASSERT_EQ(result.converted, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    RenderedPage first = RenderedPage::of(*document->page(1));
    EXPECT_TRUE(first.redAt(190, 90));
    EXPECT_FALSE(first.redAt(10, 10));
    RenderedPage second = RenderedPage::of(*document->page(2));
    EXPECT_TRUE(second.redAt(10, 190));
}

TEST(Rewrite, TheNewDocumentKeepsTheFirstOutputIntent)
{
    const std::vector<std::uint8_t> rgb = platform::graphics::ColorProfile::sRGB()->data();
    PdfFixture fixture;
    fixture.setCatalog("<< /Type /Catalog /Pages 2 0 R /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX "
                       "/OutputConditionIdentifier (sRGB) /OutputCondition (screen) /Info (test) /DestOutputProfile 5 0 R >>] >>");
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 50 50] /Resources << >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    fixture.set(4, PdfFixture::stream("1 0 0 rg 0 0 10 10 re f"));
    fixture.set(5, PdfFixture::stream(std::string(rgb.begin(), rgb.end()), "/N 3"));
    LumisiftJob job;
    Conversion result = job.convert(fixture.bytes(), redEyeOnly());
    ASSERT_EQ(result.converted, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    const pg::PdfObject* intents = document->catalog()->get("OutputIntents");
    ASSERT_TRUE(intents && intents->count() == 1);
    const pg::PdfObject* intent = intents->at(0);
    EXPECT_EQ(intent->get("S")->nameValue(), "GTS_PDFX");
    EXPECT_EQ(intent->get("OutputConditionIdentifier")->stringValue(), "sRGB");
    EXPECT_EQ(intent->get("Info")->stringValue(), "test");
    ASSERT_NE(intent->get("DestOutputProfile"), nullptr);
    EXPECT_EQ(*intent->get("DestOutputProfile")->streamData(), rgb);
    EXPECT_TRUE(RenderedPage::of(*document->page(1)).redAt(5, 45));
}
