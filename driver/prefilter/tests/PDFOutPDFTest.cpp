// The PDF writer device: documents rewritten through it, read back and drawn through the platform.
#include <testing/PdfFixture.h>
#include "RenderedPage.h"

#include "devices/PDFOutPDF.h"
#include "pdf/PDFReference.h"

#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/ColorProfile.h>
#include <platform/graphics/PdfPage.h>

#include <gtest/gtest.h>

namespace {

namespace pg = platform::graphics;

// Two pages, the second larger; each has its left quarter red.
platform::Ref<pg::PdfDocument> twoPages()
{
    PdfFixture fixture;
    // No catalog is set here, so the fixture's own has to lead to object 2. The two pages differ
    // in size, so a page written with the other's box is noticed.
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    fixture.set(3, "<< /Type /Page /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << >> >>");
    fixture.set(4, PdfFixture::stream("1 0 0 rg 0 0 50 100 re f"));
    fixture.set(5, "<< /Type /Page /MediaBox [0 0 300 150] /Contents 6 0 R /Resources << >> >>");
    fixture.set(6, PdfFixture::stream("1 0 0 rg 0 0 75 150 re f"));
    return fixture.open();
}

// Rewrites every page in the rewrite's call order; the written document's bytes.
std::vector<std::uint8_t> rewrite(const pg::PdfDocument* input, bool rotate)
{
    std::vector<std::uint8_t> output;
    PDFReference reference(nullptr, input);
    {
        // The block ends the device before output is returned, so anything written as it closes is
        // in the bytes too.
        PDFOutPDF device(&reference, nullptr, nullptr, nullptr, &output);
        // The size is already known before any page has been started.
        EXPECT_EQ(device.GetFirstPageWidth(), 200.f);
        EXPECT_EQ(device.GetFirstPageHeight(), 100.f);
        device.SetRotate180(rotate);
        // Pages count from 1. For each, the box is fetched first because physicalStartPage takes
        // it, and the content is processed between the page's start and end. A 0 from
        // ProcessingPage means nothing failed.
        for (short page = 1; page <= reference.GetNumPages(); ++page) {
            CCGRect box;
            reference.GetMediaBox(page, &box);
            device.PreProcess();
            device.SetNextClip();
            device.physicalStartPage(page, &box);
            EXPECT_EQ(reference.ProcessingPage(&device, page), 0);
            device.physicalEndPage();
            device.PostProcess();
        }
    }
    return output;
}

using Drawn = RenderedPage;
Drawn draw(const pg::PdfPage& page) { return RenderedPage::of(page); }

TEST(PDFOutPDF, WritesEveryPageWithItsOwnMediaBox)
{
    auto input = twoPages();
    auto bytes = rewrite(input.get(), false);
    // The file is opened again from its bytes, so the checks below see what was written and not
    // the device's own state.
    auto output = pg::PdfDocument::create(pg::DataProvider::withCopy(bytes));
    ASSERT_TRUE(output.hasValue());
    ASSERT_EQ((*output)->pageCount(), 2u);
    for (std::size_t number : {1u, 2u}) {
        SCOPED_TRACE(number);
        auto page = (*output)->page(number);
        pg::Rect box = page->box(pg::PdfBox::Media);
        EXPECT_EQ(box.width, number == 1 ? 200.f : 300.f);
        EXPECT_EQ(box.height, number == 1 ? 100.f : 150.f);
        Drawn drawn = draw(*page);
        // Red covers a quarter of the width over the full height, so only x matters: near the left
        // edge it is red, near the right it is not.
        EXPECT_TRUE(drawn.redAt(10, 10));
        EXPECT_FALSE(drawn.redAt(drawn.width - 10, 10));
    }
}

TEST(PDFOutPDF, TurnsPagesBy180Degrees)
{
    auto input = twoPages();
    auto bytes = rewrite(input.get(), true);
    auto output = pg::PdfDocument::create(pg::DataProvider::withCopy(bytes));
    ASSERT_TRUE(output.hasValue());
    ASSERT_EQ((*output)->pageCount(), 2u);
    for (std::size_t number : {1u, 2u}) {
        SCOPED_TRACE(number);
        Drawn drawn = draw(*(*output)->page(number));
        // A half turn takes the first page's strip at x 0 to 50 to 150 to 200, so the two answers
        // of the unturned page change places.
        EXPECT_FALSE(drawn.redAt(10, 10));
        EXPECT_TRUE(drawn.redAt(drawn.width - 10, 10));
    }
}

TEST(PDFOutPDF, WithoutAnOutputBufferNothingIsDrawn)
{
    auto input = twoPages();
    PDFReference reference(nullptr, input.get());
    // The cast gives the null its type, which picks the constructor that takes a vector.
    PDFOutPDF device(&reference, nullptr, nullptr, nullptr, static_cast<std::vector<std::uint8_t>*>(nullptr));
    EXPECT_EQ(device.GetContext(), nullptr);
    CCGRect box;
    reference.GetMediaBox(1, &box);
    // The page calls still run in order and report success without a context.
    device.PreProcess();
    device.physicalStartPage(1, &box);
    EXPECT_EQ(reference.ProcessingPage(&device, 1), 0);
    device.physicalEndPage();
    device.PostProcess();
}

// A document whose catalog's first output intent has the entries; object 5 is the ICC profile.
platform::Ref<pg::PdfDocument> withIntent(const std::string& entries, const std::vector<std::uint8_t>& profile)
{
    PdfFixture fixture;
    fixture.setCatalog("<< /Type /Catalog /Pages 2 0 R /OutputIntents [<< /Type /OutputIntent " + entries + " >>] >>");
    // The string is built from the whole range, so zero bytes in the profile are kept.
    fixture.set(5, PdfFixture::stream(std::string(profile.begin(), profile.end()), "/N 3"));
    return fixture.open();
}

TEST(PDFOutPDF, OutputIntentEntriesStopAtTheFirstAbsentOne)
{
    auto rgb = pg::ColorProfile::sRGB()->data();
    // OutputCondition is left out here. The profile is in the document, but its entry is read
    // after that one and so still comes back empty.
    auto document = withIntent("/S /GTS_PDFX /OutputConditionIdentifier (CGATS TR 001) /DestOutputProfile 5 0 R", rgb);
    auto intent = PDFOutPDF::ReadOutputIntent(document.get());
    EXPECT_TRUE(intent.present);
    EXPECT_EQ(intent.subtype, "GTS_PDFX");
    EXPECT_EQ(intent.identifier, "CGATS TR 001");
    EXPECT_FALSE(intent.condition);
    EXPECT_FALSE(intent.profile) << "read only up to the absent OutputCondition";

    auto whole = withIntent("/S /GTS_PDFX /OutputConditionIdentifier (A) /OutputCondition (B) /Info (C) "
                            "/DestOutputProfile 5 0 R",
        rgb);
    auto full = PDFOutPDF::ReadOutputIntent(whole.get());
    EXPECT_EQ(full.info, "C");
    ASSERT_TRUE(full.profile);
    EXPECT_EQ(full.profile->components(), 3);
}

TEST(PDFOutPDF, FourComponentProfileIsDropped)
{
    // The sRGB profile with its data colour space signature turned to CMYK.
    auto cmyk = pg::ColorProfile::sRGB()->data();
    // An ICC header holds this signature in bytes 16 to 19, so the copy needs 20 bytes to be
    // there.
    ASSERT_GT(cmyk.size(), 20u);
    std::copy_n("CMYK", 4, cmyk.begin() + 16);
    auto document = withIntent("/S /GTS_PDFX /OutputConditionIdentifier (A) /OutputCondition (B) /Info (C) "
                               "/DestOutputProfile 5 0 R",
        cmyk);
    auto intent = PDFOutPDF::ReadOutputIntent(document.get());
    EXPECT_EQ(intent.info, "C");
    // The stream's /N still says 3, so it is the profile's own header that gets it dropped; the
    // entries read before it stay.
    EXPECT_FALSE(intent.profile);
}

TEST(PDFOutPDF, NoOutputIntentWithoutADictionaryFirst)
{
    PdfFixture fixture;
    fixture.setCatalog("<< /Type /Catalog /Pages 2 0 R /OutputIntents [/NotADictionary] >>");
    auto document = fixture.open();
    EXPECT_FALSE(PDFOutPDF::ReadOutputIntent(document.get()).present);
    // The temporary document lives until the end of this statement, so the pointer holds during
    // the call. It sets no output intent at all.
    EXPECT_FALSE(PDFOutPDF::ReadOutputIntent(twoPages().get()).present);
}

} // namespace
