// Whole documents rewritten by the library: inherited page attributes, every page turn with a box off
// the origin, and the whole-page 180-degree turn, read back and drawn.
#include "LumisiftJob.h"
#include <testing/PdfFixture.h>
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
// With `standardFont`, each page also sets a dot in Helvetica (not embedded) in the box's middle, which
// the rewrite cannot draw: every page is then printed as it stands.
std::vector<std::uint8_t> inheritedAndTurned(bool standardFont = false)
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 9 0 R] /Count 4 /MediaBox [100 100 300 200] "
                   "/Resources << /XObject << /Corner 7 0 R >> /Font << /F1 10 0 R >> >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>");
    fixture.set(4, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Rotate 90 >>");
    fixture.set(5, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Rotate -180 >>");
    fixture.set(6, PdfFixture::stream(standardFont ? "/Corner Do BT /F1 4 Tf 200 150 Td (.) Tj ET" : "/Corner Do"));
    fixture.set(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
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
    // Rewritten, and printed as they stand: each page lands where the rewrite puts it.
    for (bool standardFont : {false, true}) {
        SCOPED_TRACE(standardFont ? "printed as they stand" : "rewritten");
        LumisiftJob job;
        Conversion result = job.convert(inheritedAndTurned(standardFont), redEyeOnly());
        ASSERT_EQ(result.initialized, 0);
        ASSERT_EQ(result.converted, 0);
        auto document = result.document();
        ASSERT_TRUE(document);
        EXPECT_EQ(result.keepsFonts(), standardFont);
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
}

TEST(Rewrite, ACropBoxOffTheMediaOriginKeepsThePageInPlace)
{
    // A 200 x 100 media box cropped to x 50..200; red squares at x 60..80 and x 10..30 (outside the crop),
    // both in the top 20 points. Rewritten or printed as it stands (a Helvetica dot), the page is the
    // media box with the crop's clip.
    for (bool standardFont : {false, true}) {
        SCOPED_TRACE(standardFont ? "printed as it stands" : "rewritten");
        PdfFixture fixture;
        fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /CropBox [50 0 200 100] /Contents 4 0 R "
                       "/Resources << /Font << /F1 5 0 R >> >> >>");
        fixture.set(4, PdfFixture::stream(std::string("1 0 0 rg 60 80 20 20 re f 10 80 20 20 re f")
            + (standardFont ? " BT /F1 4 Tf 150 50 Td (.) Tj ET" : "")));
        fixture.set(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        LumisiftJob job;
        Conversion result = job.convert(fixture.bytes(), redEyeOnly());
        ASSERT_EQ(result.converted, 0);
        auto document = result.document();
        ASSERT_TRUE(document);
        EXPECT_EQ(result.keepsFonts(), standardFont);
        RenderedPage page = RenderedPage::of(*document->page(1));
        EXPECT_TRUE(page.redAt(70, 10));
        EXPECT_FALSE(page.redAt(20, 10));
        EXPECT_FALSE(page.redAt(120, 10));
    }
}

TEST(Rewrite, AnErrorInsideATransparencyGroupLosesOnlyItsPage)
{
    // Page 1 draws a form with a transparency group whose content fails inside a q (an inline image
    // the rewrite refuses); page 2 is plain. Page 1 prints as it stands, page 2 is rewritten.
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 100 100] "
                   "/Resources << /XObject << /G 7 0 R >> >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>");
    fixture.set(4, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>");
    fixture.set(5, PdfFixture::stream("/G Do"));
    fixture.set(6, PdfFixture::stream("1 0 0 rg 10 70 20 20 re f"));
    fixture.set(7, PdfFixture::stream("q 1 0 0 rg 10 70 20 20 re f q q 20 0 0 20 60 10 cm "
                                      "BI /W 2 /H 2 /CS /G /BPC 8 ID \x10\x20\x30\x40 EI Q Q Q",
        "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency >>"));
    LumisiftJob job;
    Conversion result = job.convert(fixture.bytes(), redEyeOnly());
    ASSERT_EQ(result.converted, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageCount(), 2u);
    for (std::size_t number : {1u, 2u}) {
        SCOPED_TRACE(number);
        RenderedPage page = RenderedPage::of(*document->page(number));
        EXPECT_TRUE(page.redAt(20, 20));
        EXPECT_FALSE(page.redAt(80, 80));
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
