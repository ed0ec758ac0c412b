// N-up composition and orientation of the print PDF.
#include "PipelineTestSupport.h"

#include <driver/filter/pipeline/CPDFDocumentConvertNUp.h>
#include <driver/filter/pipeline/CPDFDocumentConvertOrientation.h>

#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGPDFPage.h>

#include <testing/PdfFixture.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

using pipeline_test::Document;
using pipeline_test::SpoolJob;
using platform::Value;

namespace {

constexpr const char* kRows = "com.apple.print.PrintSettings.PMLayoutRows";
constexpr const char* kColumns = "com.apple.print.PrintSettings.PMLayoutColumns";

// The print PDF of the job after one converter, as a copy of the spool file converted in place.
template <class Converter>
DriverStatus convert(SpoolJob& job, CCGPDFDocument* document)
{
    // The converter takes its settings from the job data first; if that fails, Get is not called
    // and the document stays as it was.
    Converter converter;
    DriverStatus status = converter.OnInitialize(&job.data());
    return status == kDriverNoErr ? converter.Get(document) : status;
}

// Pages count from 1, so the first sheet is page 1.
platform::graphics::Rect mediaBox(CCGPDFDocument* document, int page)
{
    CCGPDFPage p;
    document->GetPDFPage(page, &p);
    platform::graphics::Rect box;
    p.GetMediaBoxRect(&box);
    return box;
}

} // namespace

TEST(CompositionTest, SheetsOfTheGridAndPageSets)
{
    // Sheets are the pages divided by the cells, rounded up, then filtered by PageSet. Five pages
    // on four cells need 2 sheets. Six pages on two cells make 3: set 1 keeps the first and third,
    // so 2, and set 2 keeps the second, so 1. A 1 x 1 grid leaves all 3 pages.
    struct Case {
        const char* name;
        int pages, rows, columns, pageSet, sheets;
    } cases[] = {
        {"five pages on 2 x 2", 5, 2, 2, 0, 2},
        {"2-up odd sheets", 6, 2, 1, 1, 2},
        {"2-up even sheets", 6, 2, 1, 2, 1},
        {"no grid", 3, 1, 1, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpoolJob job(pipeline_test::blankPdf(c.pages),
            pipeline_test::with(pipeline_test::portraitSettings(), {{"PageSet", c.pageSet}}),
            Value::dictionary({{kRows, c.rows}, {kColumns, c.columns}}));
        // Stops here if the job could not be set up, as the converter would then have no document
        // to work on.
        ASSERT_EQ(job.status(), kDriverNoErr);
        CCGPDFDocument* document = job.spool().GetSpoolFile();
        ASSERT_EQ(convert<CPDFDocumentConvertNUp>(job, document), kDriverNoErr);
        EXPECT_EQ(pipeline_test::pagesOf(document), c.sheets);
        // The sheet keeps the paper's width of 595 pt whatever the grid; the pages are scaled into
        // it.
        EXPECT_FLOAT_EQ(mediaBox(document, 1).width, 595);
    }
}

TEST(CompositionTest, CellOrderFollowsTheDirection)
{
    SpoolJob job(pipeline_test::blankPdf(2), pipeline_test::portraitSettings(),
        Value::dictionary({{kRows, 2}, {kColumns, 2}, {"com.apple.print.PrintSettings.PMLayoutDirection", 5}}));
    CPDFDocumentConvertNUp nup;
    // The direction comes from the job's options, so the layout can be asked for only after
    // OnInitialize.
    ASSERT_EQ(nup.OnInitialize(&job.data()), kDriverNoErr);
    std::vector<platform::graphics::Rect> cells;
    ASSERT_EQ(nup.GetNupLayoutRect(2, 2, &cells), kDriverNoErr);
    ASSERT_EQ(cells.size(), 4u);
    // Direction 5: down the left column first, then the right one.
    EXPECT_LT(cells[0].x, cells[2].x);
    // PDF coordinates grow upwards: the larger y is the upper cell, so the second page lies below
    // the first, in the same column.
    EXPECT_GT(cells[0].y, cells[1].y);
    EXPECT_FLOAT_EQ(cells[0].x, cells[1].x);
}

// The option asks for 2 rows and 1 column, and the layout is queried as 1 and 2, which puts the
// two cells side by side.
TEST(CompositionTest, TwoAcrossPutsTheFirstPageLeft)
{
    SpoolJob job(pipeline_test::blankPdf(2), pipeline_test::portraitSettings(), Value::dictionary({{kRows, 2}, {kColumns, 1}}));
    CPDFDocumentConvertNUp nup;
    ASSERT_EQ(nup.OnInitialize(&job.data()), kDriverNoErr);
    std::vector<platform::graphics::Rect> cells;
    ASSERT_EQ(nup.GetNupLayoutRect(1, 2, &cells), kDriverNoErr);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_LT(cells[0].x, cells[1].x);
    // The cell is tall and narrow: the page keeps the cell's width and its own shape, centred upright.
    float width = (595 - 2 * 8.503937f) / 2 - 2 * 3.543307f;
    // The width is what limits the page: (595 - 17.01) / 2 - 7.09 is about 281.91 pt. At 842 to
    // 595 the height becomes about 398.94 pt, far less than the roughly 817.91 pt between the
    // margins and insets.
    EXPECT_FLOAT_EQ(cells[0].width, width);
    EXPECT_NEAR(cells[0].height, 842 * width / 595, 0.01);
    // Equal space above and below puts the middle of the cell at 421 pt, half the sheet's height.
    EXPECT_NEAR(cells[0].y + cells[0].height / 2, 842 / 2.0, 0.01);
}

TEST(CompositionTest, AutomaticRotationMapsTheDirection)
{
    // Landscape without NupedLandscape and the reverse map the same direction differently: 1
    // becomes 7 in the first case and 6 in the second. With both flags 0 the direction passes
    // through, so 3 stays 3.
    struct Case {
        int landscape, nuped, direction;
        long expected;
    } cases[] = {{1, 0, 1, 7}, {1, 0, 5, 2}, {0, 1, 1, 6}, {0, 1, 8, 2}, {0, 0, 3, 3}};
    for (const auto& c : cases) {
        // The numbers run together in the trace: 105 is landscape 1, nuped 0, direction 5.
        SCOPED_TRACE(testing::Message() << c.landscape << c.nuped << c.direction);
        SpoolJob job(pipeline_test::blankPdf(1),
            pipeline_test::with(pipeline_test::portraitSettings(), {{"Landscape", c.landscape}, {"NupedLandscape", c.nuped}}),
            Value::dictionary({{"com.apple.print.PrintSettings.PMLayoutDirection", c.direction}}));
        CPDFDocumentConvertNUp nup;
        ASSERT_EQ(nup.OnInitialize(&job.data()), kDriverNoErr);
        long direction = 0;
        ASSERT_EQ(nup.SelectAutoRotateNUpLayout(&direction), kDriverNoErr);
        EXPECT_EQ(direction, c.expected);
    }
}

TEST(CompositionTest, DirectionOutsideTheTableIsRefusedUnderRotation)
{
    // The two flags differ, so the direction has to be looked up for rotation, and 9 lies beyond
    // the directions that can be mapped.
    SpoolJob job(pipeline_test::blankPdf(1),
        pipeline_test::with(pipeline_test::portraitSettings(), {{"Landscape", 1}, {"NupedLandscape", 0}}),
        Value::dictionary({{"com.apple.print.PrintSettings.PMLayoutDirection", 9}}));
    CPDFDocumentConvertNUp nup;
    // Initialization accepts the 9; the error appears only when the rotated layout is selected.
    ASSERT_EQ(nup.OnInitialize(&job.data()), kDriverNoErr);
    long direction = 0;
    EXPECT_EQ(nup.SelectAutoRotateNUpLayout(&direction), kDriverParamErr);
}

TEST(CompositionTest, OrientationTurnsLandscapeSheetsOntoPortraitPaper)
{
    // The source pages are 842 x 595. With Landscape 1 the sides are swapped to 595 x 842 whether
    // or not Rotate180 is set; with Landscape 0 the page keeps its size.
    struct Case {
        int landscape, rotate180;
        float width, height;
    } cases[] = {{1, 1, 595, 842}, {1, 0, 595, 842}, {0, 0, 842, 595}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.landscape << c.rotate180);
        SpoolJob job(pipeline_test::blankPdf(2, 842, 595),
            pipeline_test::with(pipeline_test::portraitSettings(), {{"Landscape", c.landscape}, {"Rotate180", c.rotate180}}));
        CCGPDFDocument* document = job.spool().GetSpoolFile();
        ASSERT_EQ(convert<CPDFDocumentConvertOrientation>(job, document), kDriverNoErr);
        // Turning works page by page, so the count must not change.
        EXPECT_EQ(pipeline_test::pagesOf(document), 2);
        EXPECT_FLOAT_EQ(mediaBox(document, 1).width, c.width);
        EXPECT_FLOAT_EQ(mediaBox(document, 1).height, c.height);
    }
}

namespace {

// The middle row of the composed first page drawn 4 pixels to the point in grey.
std::vector<std::uint8_t> middleRowOfBorderedPage(int borderType)
{
    // No grid is given, so the one page fills a sheet of its own size, 100 x 100 pt, which makes
    // the border's place easy to work out.
    SpoolJob job(pipeline_test::blankPdf(1, 100, 100), pipeline_test::portraitSettings(),
        Value::dictionary({{"com.apple.print.PrintSettings.PMBorder", true},
            {"com.apple.print.PrintSettings.PMBorderType", borderType}}));
    CCGPDFDocument* document = job.spool().GetSpoolFile();
    EXPECT_EQ(convert<CPDFDocumentConvertNUp>(job, document), kDriverNoErr);
    CCGPDFPage page;
    document->GetPDFPage(1, &page);
    CCGBitmapContext bitmap;
    EXPECT_EQ(bitmap.CreateGlay(400, 400, 0, 8), kDriverNoErr);
    // The bitmap is whitened before drawing, so only what the page draws can fall below the
    // threshold of darkNear.
    bitmap.DrawWhiteBackground();
    // 100 pt at 4 pixels to the point fill the 400 x 400 bitmap exactly.
    bitmap.ScaleCTM(4, 4);
    EXPECT_EQ(bitmap.DrawImage(page), kDriverNoErr);
    // Row 200 crosses the left and right border lines at right angles and stays clear of the top
    // and bottom ones. The offset uses the bitmap's own row length, which may be more than 400.
    const std::uint8_t* row = bitmap.GetData() + std::size_t(200) * bitmap.GetBytesPerRow();
    return std::vector<std::uint8_t>(row, row + 400);
}

// Looks at five pixels around the place, to allow for rounding and line width. At 12.05 pt, x is
// 48 and pixels 46 to 50 are read. The place must lie at least two pixels from either end of the
// row.
bool darkNear(const std::vector<std::uint8_t>& row, double points)
{
    int x = int(points * 4);
    return *std::min_element(row.begin() + x - 2, row.begin() + x + 3) < 128;
}

} // namespace

TEST(CompositionTest, BorderTypesDrawOneOrTwoOutlines)
{
    // The border lies inside the 3 mm sheet margin and the 1.25 mm cell inset; the double one 0.75 mm outside it.
    const double inner = 8.503937 + 3.543307, outer = inner - 2.1259842;
    // Types 1 and 3 draw the single outline, 2 and 4 the double one.
    struct Case {
        int type;
        bool outerLine;
    } cases[] = {{3, false}, {4, true}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<std::uint8_t> row = middleRowOfBorderedPage(c.type);
        EXPECT_TRUE(darkNear(row, inner));
        EXPECT_TRUE(darkNear(row, 100 - inner));
        EXPECT_EQ(darkNear(row, outer), c.outerLine);
        // The page is blank, so a dark middle would mean that something other than the border was
        // drawn.
        EXPECT_FALSE(darkNear(row, 50));
    }
}

TEST(CompositionTest, DebugCopyOnlyIntoAnExistingLogFolder)
{
    test_support::Sandbox sandbox;
    const std::string folder = "/Library/Caches/Norvo/IJPrinter/TamskLog";
    // Each call builds a new job, because the converter changes the spool document in place.
    auto compose = [] {
        SpoolJob job(pipeline_test::blankPdf(3), pipeline_test::portraitSettings(),
            Value::dictionary({{kRows, 2}, {kColumns, 1}}));
        EXPECT_EQ(convert<CPDFDocumentConvertNUp>(job, job.spool().GetSpoolFile()), kDriverNoErr);
    };
    // The first run has no log folder: the conversion must still succeed, and must not create the
    // folder itself.
    compose();
    EXPECT_FALSE(std::filesystem::exists(sandbox.host(folder)));
    sandbox.makeFolder(folder);
    for (const char* path : {"/Library/Caches/Norvo", "/Library/Caches/Norvo/IJPrinter", folder.c_str()})
        std::filesystem::permissions(sandbox.host(path), std::filesystem::perms::owner_all);
    compose();
    std::string copy = test_support::readFile(sandbox.host(folder + "/Debug_NUpCreatePDFDocument.pdf"));
    Document document(std::vector<std::uint8_t>(copy.begin(), copy.end()));
    // Three pages at two to a sheet give 2, which shows that the copy is the composed document and
    // not the three-page source.
    EXPECT_EQ(pipeline_test::pagesOf(document.get()), 2);
}

namespace {

// A sheet as the scheduler lays out a landscape job, or two pages to a sheet, on 4 x 6 in paper: a
// landscape media box turned a quarter by /Rotate, with a 30 pt black square where the sheet shows its
// top left corner.
std::vector<std::uint8_t> quarterTurnedSheet(int rotate, const std::string& square)
{
    PdfFixture pdf;
    pdf.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // 432 x 288 pt is 6 x 4 in; with a quarter turn the sheet shows as 4 x 6 in upright.
    pdf.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 432 288] /Rotate " + std::to_string(rotate)
            + " /Contents 4 0 R >>");
    pdf.set(4, PdfFixture::stream("0 g " + square + " re f"));
    return pdf.bytes();
}

// The first page of the converted document drawn one pixel to the point; true where it is dark.
template <class Converter>
std::function<bool(int, int)> convertedFirstPage(SpoolJob& job)
{
    CCGPDFDocument* document = job.spool().GetSpoolFile();
    EXPECT_EQ(convert<Converter>(job, document), kDriverNoErr);
    // The turn must now be part of the page itself: the media box is upright, 288 x 432.
    EXPECT_FLOAT_EQ(mediaBox(document, 1).width, 288);
    EXPECT_FLOAT_EQ(mediaBox(document, 1).height, 432);
    CCGPDFPage page;
    document->GetPDFPage(1, &page);
    // The returned function outlives this call and has to be copyable, so it shares ownership of
    // the bitmap and keeps the pixels alive.
    auto bitmap = std::make_shared<CCGBitmapContext>();
    EXPECT_EQ(bitmap->CreateGlay(288, 432, 0, 8), kDriverNoErr);
    bitmap->DrawWhiteBackground();
    EXPECT_EQ(bitmap->DrawImage(page), kDriverNoErr);
    // Rows are counted from the top of the sheet, unlike PDF coordinates.
    return [bitmap](int x, int top) { return bitmap->GetData()[std::size_t(top) * bitmap->GetBytesPerRow() + std::size_t(x)] < 128; };
}

} // namespace

TEST(CompositionTest, AQuarterTurnedSheetPrintsUprightOnItsPaperAtFullSize)
{
    // /Rotate turns clockwise. By 90 the media box's lower left corner, 0 0, comes to the top
    // left. By 270 it is the upper right one, where a 30 pt square starts at 432 - 30 = 402 and
    // 288 - 30 = 258.
    struct Case {
        int rotate;
        const char* square;
    } cases[] = {{270, "402 258 30 30"}, {90, "0 0 30 30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotate);
        for (bool nup : {false, true}) {
            SCOPED_TRACE(nup ? "n-up" : "orientation");
            // A fresh job for each converter, since the one before has already replaced the turned
            // page.
            SpoolJob job(quarterTurnedSheet(c.rotate, c.square), pipeline_test::portraitSettings());
            auto dark = nup ? convertedFirstPage<CPDFDocumentConvertNUp>(job)
                            : convertedFirstPage<CPDFDocumentConvertOrientation>(job);
            // The square, whole, in the paper's top left corner; the other corners are blank.
            EXPECT_TRUE(dark(2, 2));
            // The square covers pixels 0 to 29 each way. Dark at 27 and light at 33 rule out
            // shrinking and enlarging, and dark at 2 rules out the 8.5 pt sheet margin that a
            // composed n-up page gets.
            EXPECT_TRUE(dark(27, 27));
            EXPECT_FALSE(dark(33, 33));
            EXPECT_FALSE(dark(285, 2));
            EXPECT_FALSE(dark(2, 429));
            EXPECT_FALSE(dark(285, 429));
        }
    }
}

TEST(CompositionTest, PagesKeepTheirFontProgramsAsTheyAreTwoPerSheetAndTurned)
{
    // Text in a compact (Type 1C) subset font with the Mac Roman encoding, on two pages: two pages per
    // sheet, then turned half round, the sheet still shows the document's own font, its program byte for
    // byte and its encoding, once for both pages.
    const std::string program = "compact font program of the subset";
    PdfFixture fixture;
    // The page size and the font resources sit on the parent node and are inherited, so both pages
    // refer to the same font object.
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 595 842]"
                   " /Resources << /Font << /F1 6 0 R >> >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>");
    fixture.set(4, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>");
    fixture.set(5, PdfFixture::stream("BT /F1 40 Tf 50 700 Td (Hello) Tj ET"));
    fixture.set(6, "<< /Type /Font /Subtype /Type1 /BaseFont /QXRTVA+Sample /Encoding /MacRomanEncoding"
                   " /FontDescriptor 7 0 R >>");
    fixture.set(7, "<< /Type /FontDescriptor /FontName /QXRTVA+Sample /Flags 32 /FontFile3 8 0 R >>");
    // These bytes are not a real font program. They only have to come through unchanged, which a
    // conversion that rewrote the font could not achieve.
    fixture.set(8, PdfFixture::stream(program, "/Subtype /Type1C"));
    SpoolJob job(fixture.bytes(), pipeline_test::with(pipeline_test::portraitSettings(), {{"Rotate180", 1}}),
        Value::dictionary({{kRows, 2}, {kColumns, 1}}));
    ASSERT_EQ(job.status(), kDriverNoErr);
    CCGPDFDocument* document = job.spool().GetSpoolFile();
    ASSERT_EQ(convert<CPDFDocumentConvertNUp>(job, document), kDriverNoErr);
    // Works on the result of the n-up step, so the font has to survive two conversions in a row.
    ASSERT_EQ(convert<CPDFDocumentConvertOrientation>(job, document), kDriverNoErr);
    ASSERT_EQ(pipeline_test::pagesOf(document), 1);

    // The fonts the sheet's forms use, however deep the placements nest.
    std::set<std::uint64_t> programs;
    // A std::function held by reference lets the lambda call itself. It returns void, as the
    // ASSERT macros inside require; a failed one leaves only the current level.
    std::function<void(const platform::graphics::PdfObject*, int)> walk = [&](const platform::graphics::PdfObject* resources, int depth) {
        // The page's resources are depth 0 and each nested form adds one. The limit also ends the
        // walk should forms refer to each other in a circle.
        if (!resources || depth > 4)
            return;
        if (const auto* fonts = resources->get("Font")) {
            for (const std::string& name : fonts->keys()) {
                const auto* font = fonts->get(name);
                EXPECT_EQ(font->get("Encoding")->nameValue(), "MacRomanEncoding");
                EXPECT_EQ(font->get("BaseFont")->nameValue(), "QXRTVA+Sample");
                const auto* file = font->get("FontDescriptor")->get("FontFile3");
                ASSERT_NE(file, nullptr);
                auto bytes = file->streamData();
                ASSERT_TRUE(bytes);
                EXPECT_EQ(std::string(bytes->begin(), bytes->end()), program);
                // The set holds the identity of the stream object, not its content, so two equal
                // copies of the program would count as two.
                programs.insert(file->identity());
            }
        }
        if (const auto* forms = resources->get("XObject"))
            for (const std::string& name : forms->keys())
                walk(forms->get(name)->get("Resources"), depth + 1);
    };
    CCGPDFPage sheet;
    ASSERT_EQ(document->GetPDFPage(1, &sheet), kDriverNoErr);
    const platform::graphics::PdfPage* page = sheet;
    walk(page->dictionary()->get("Resources"), 0);
    // None would mean that the walk found no embedded font, and two that each page brought its own
    // copy.
    EXPECT_EQ(programs.size(), 1u);
}
