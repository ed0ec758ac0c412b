// Pages interpreted into a device through the input document: rotation for devices that do not rotate,
// the fatal text result and the page counter.
#include "GfxPageRun.h"

#include "pdf/PageController.h"

#include <gtest/gtest.h>

namespace {

class BoxDevice : public RecordingDevice {
public:
    bool isSupportRotate() override { return rotates; }
    void startPage(int page, GfxState* state) override
    {
        log("startPage " + std::to_string(page) + " box " + numbers({state->getX2(), state->getY2()}) + " ctm "
            + numbers({state->getCTM()[0], state->getCTM()[1]}));
    }
    int drawString(GfxState*, GString*) override { return ++strings == failOn ? PDFOut::kFatalTextError : 0; }

    bool rotates = false;
    int strings = 0;
    int failOn = 0;
};

// Pages 3, 4, 5 with their contents; the font F1 is a standard font.
PdfFixture document(const std::vector<std::string>& contents)
{
    PdfFixture fixture;
    std::string kids;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        int page = int(i) + 3, content = int(i) + 10;
        kids += std::to_string(page) + " 0 R ";
        fixture.set(page, "<< /Type /Page /MediaBox [0 0 612 792] /Contents " + std::to_string(content)
            + " 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>");
        fixture.set(content, PdfFixture::stream(contents[i]));
    }
    fixture.set(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>");
    return fixture;
}

} // namespace

TEST(PageProcessing, TurnedPageForADeviceThatDoesNotRotate)
{
    auto pdf = document({"0 0 m 1 1 l S"}).open();
    ASSERT_TRUE(pdf);
    PDFReference reference(nullptr, pdf.get());
    PDFPage* page = reference.GetCatalog()->GetPage(1);
    struct Case {
        bool rotates;
        const char* start;
    };
    const Case cases[] = {
        {false, "startPage 1 box 792 612 ctm 1 0"},
        {true, "startPage 1 box 612 792 ctm 0 -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotates);
        page->SetRotate(90);
        BoxDevice device;
        device.rotates = c.rotates;
        EXPECT_EQ(reference.ProcessingPage(&device, 1), 0);
        EXPECT_EQ(device.lines.front(), c.start);
        EXPECT_EQ(page->GetRotate(), 90);
        EXPECT_EQ(page->GetMediaBox()->x2, 612);
        EXPECT_EQ(page->GetMediaBox()->y2, 792);
    }
}

TEST(PageProcessing, ErrorsPassThroughAndThePageIsPutBack)
{
    auto pdf = document({"0 0 m zz"}).open();
    ASSERT_TRUE(pdf);
    PDFReference reference(nullptr, pdf.get());
    PDFPage* page = reference.GetCatalog()->GetPage(1);
    page->SetRotate(270);
    BoxDevice device;
    EXPECT_EQ(prefilterErrorOf([&] { reference.ProcessingPage(&device, 1); }),
        prefilterText(-8, "Gfx:Unknown operator 'zz'."));
    EXPECT_EQ(device.lines.back(), "endPage");
    EXPECT_EQ(page->GetRotate(), 270);
    EXPECT_EQ(page->GetMediaBox()->x2, 612);
}

TEST(PageProcessing, PagesResultIsTheLastPages)
{
    auto pdf = document({"BT /F1 10 Tf (a) Tj ET", "BT /F1 10 Tf (b) Tj ET", "BT /F1 10 Tf (c) Tj ET"}).open();
    ASSERT_TRUE(pdf);
    PDFReference reference(nullptr, pdf.get());
    BoxDevice device;
    EXPECT_EQ(reference.ProcessingPages(&device), 0);

    PageController three(3);
    reference.SetPageController(&three);
    device.failOn = 2;
    EXPECT_EQ(reference.ProcessingPages(&device), 0);
    EXPECT_EQ(device.strings, 3);
    EXPECT_EQ(device.count("startPage"), 3);

    PageController two(2);
    reference.SetPageController(&two);
    device.strings = 0;
    EXPECT_EQ(reference.ProcessingPages(&device), PDFOut::kFatalTextError);
    // The counter is used up: no page, result 0.
    EXPECT_EQ(reference.ProcessingPages(&device), 0);
}
