// The job's PDF read from a stream or a file, the prefilter step through a loaded library, the thread.
#include "FilterSandbox.h"

#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGPDFPage.h>

#include <thread>

#include <sys/socket.h>
#include <unistd.h>

using pipeline_test::SpoolJob;
using platform::Value;

namespace {


// The number becomes "TestPrefilterResult", which the test library's Convert obeys: 0 makes it
// append its comments to the PDF, any other value comes back as its status with no converted data.
Value prefilterSettings(int result)
{
    return pipeline_test::with(pipeline_test::portraitSettings(), {{"NVIJDriverBasePath", pipeline_test::kBase}, {"TestPrefilterResult", result}});
}

std::string tailOf(const CCFData& data, std::size_t n)
{
    const auto* bytes = reinterpret_cast<const char*>(data.GetBytePtr());
    std::size_t length = std::size_t(data.GetLength());
    // The count is clamped to the data's length, so a buffer shorter than n comes back whole
    // instead of the pointer stepping before its start. Callers comparing with "%converted\n" pass
    // 11, its length in bytes.
    return std::string(bytes + length - std::min(n, length), bytes + length);
}

// Binding the library needs the driver's folder, laid out once per process.
class PrefilterTest : public testing::Test {
public:
    static void SetUpTestSuite() { pipeline_test::sharedFilterSandbox(); }
};

} // namespace

TEST(SpoolFileTest, StreamIsReadToItsEndEvenInShortPieces)
{
    // Each read of a packet socket returns one packet, shorter than a block.
    int fds[2];
    // A packet socket keeps the bounds of each write, so the 2048 bytes arrive as four reads of
    // 512; a reader that took a short read for the end would stop at 512.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
    std::string bytes(2048, 'x');
    for (std::size_t at = 0; at < bytes.size(); at += 512)
        ASSERT_EQ(write(fds[1], bytes.data() + at, 512), 512);
    // Closing the writing end is what ends the stream; left open, the read after the last packet
    // would block, since this same thread holds both ends.
    close(fds[1]);
    CPTESpoolFileManager spool;
    EXPECT_EQ(spool.ReadPDFFileFromStream(fds[0]), kDriverNoErr);
    close(fds[0]);
    EXPECT_EQ(spool.GetPDFData()->GetLength(), 2048);
}

TEST(SpoolFileTest, EmptyStreamOrMissingFileIsRefused)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // With the writer gone and nothing written, the first read reports the end at once.
    close(fds[1]);
    CPTESpoolFileManager spool;
    EXPECT_EQ(spool.ReadPDFFileFromStream(fds[0]), kDriverParamErr);
    close(fds[0]);
    EXPECT_EQ(spool.ReadPDFFileFromPath("/nonexistent/job.pdf"), kDriverParamErr);
}

TEST(SpoolFileTest, FileArgumentThatIsNoPDFFailsInitialisation)
{
    test_support::TempDir dir;
    std::string path = (dir.path() / "job.pdf").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the spool manager reads it.
    std::ofstream(path) << "not a PDF";
    std::string queue = "Q", job = "1", user = "u", title = "t", copies = "1", options;
    // The array points into the strings' own buffers, so they have to outlive it. The count passed
    // below is 7, with the path as the seventh argument; the closing null is not counted.
    std::vector<char*> argv{queue.data(), job.data(), user.data(), title.data(), copies.data(), options.data(), path.data(), nullptr};
    char* envp[1] = {nullptr};
    CPTEDataManager data;
    ASSERT_EQ(data.InitializeJobArguments(7, argv.data(), envp), kDriverNoErr);
    CPTECancelManager cancel;
    CPTESpoolFileManager spool;
    EXPECT_EQ(spool.OnInitialize(&data, &cancel), kDriverParamErr);
}

// PreFiltering reports success in each case, and a failing library leaves the received PDF in
// place. The appended comments add no page, so the count stays 3 either way and the tail tells the
// two apart.
TEST_F(PrefilterTest, PrefilterResultDecidesWhichPDFIsPrinted)
{
    struct Case {
        int result;
        bool converted;
        int openResult = 0;
    } cases[] = {{0, true}, {-50, false}, {-1, false}, {0, false, -108}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "convert " << c.result << ", open " << c.openResult);
        Value settings = prefilterSettings(c.result);
        // Set only when non-zero: the library returns any number it finds here straight from
        // Initialize, so a 0 would report success without creating a handle.
        if (c.openResult != 0)
            settings.set("TestPrefilterOpenResult", c.openResult);
        SpoolJob job(pipeline_test::blankPdf(3), settings);
        ASSERT_EQ(job.status(), kDriverNoErr);
        ASSERT_EQ(job.spool().PreFiltering(), kDriverNoErr);
        EXPECT_EQ(tailOf(*job.spool().GetPDFData(), 11) == "%converted\n", c.converted);
        EXPECT_EQ(pipeline_test::pagesOf(job.spool().GetPrintPDF()), 3);
    }
}

TEST(SpoolFileTest, NoLibraryAndNoBasePathPrintsTheJobAsReceived)
{
    test_support::Sandbox sandbox;
    SpoolJob job(pipeline_test::blankPdf(2), pipeline_test::portraitSettings());
    EXPECT_EQ(job.spool().PreFiltering(), kDriverNoErr);
    EXPECT_EQ(pipeline_test::pagesOf(job.spool().GetPrintPDF()), 2);
}

TEST_F(PrefilterTest, ThreadRunsBothStepsAndMarksItselfFinished)
{
    SpoolJob job(pipeline_test::blankPdf(2), prefilterSettings(0));
    ASSERT_EQ(job.spool().ProcessPDF(), kDriverNoErr);
    // The steps run on after ProcessPDF returns, so the print PDF is looked at only once IsRunning
    // turns false.
    while (job.spool().IsRunning())
        std::this_thread::yield();
    EXPECT_EQ(pipeline_test::pagesOf(job.spool().GetPrintPDF()), 2);
}

TEST_F(PrefilterTest, CancelledJobSkipsBothSteps)
{
    SpoolJob job(pipeline_test::blankPdf(2), prefilterSettings(0));
    job.cancel().CancelJob();
    ASSERT_EQ(job.spool().ProcessPDF(), kDriverNoErr);
    while (job.spool().IsRunning())
        std::this_thread::yield();
    // PreFiltering alone would already give a print PDF of 2 pages, so 0 pages shows that not even
    // the first step ran.
    EXPECT_EQ(pipeline_test::pagesOf(job.spool().GetPrintPDF()), 0);
    EXPECT_NE(tailOf(*job.spool().GetPDFData(), 11), "%converted\n");
}

namespace {

// Whether the first page of the print PDF is dark near (x, y) in points from its top-left corner.
bool darkAt(CCGPDFDocument* document, int x, int y)
{
    CCGPDFPage page;
    // A page that cannot be fetched counts as light at both corners, and so fails one of the
    // caller's two opposite checks.
    if (document->GetPDFPage(1, &page) != kDriverNoErr)
        return false;
    CCGBitmapContext bitmap;
    EXPECT_EQ(bitmap.CreateGlay(40, 40, 0, 8), kDriverNoErr);
    bitmap.DrawWhiteBackground();
    EXPECT_EQ(bitmap.DrawImage(page), kDriverNoErr);
    // The 40 x 40 bitmap has one byte per pixel and one pixel per point, so x is a byte offset;
    // rows are stepped by the bitmap's own row length, which may include padding.
    return bitmap.GetData()[std::size_t(y) * bitmap.GetBytesPerRow() + std::size_t(x)] < 128;
}

} // namespace

TEST_F(PrefilterTest, ThePrefilterIsAskedForTheTurnAndTheTurnHappensOnce)
{
    // A 40 x 40 page with a square in its top-left corner. The prefilter is handed "NVRotate180" and
    // "Nup"; when its rewrite turned the pages (this test prefilter only says it did), the filter's own
    // orientation step leaves the half turn out.
    struct Case {
        const char* name;
        int rotate180, result, rows;
        const char* words;
        bool turnedHere;
    } const cases[] = {
        {"no turn", 0, 0, 1, "%NVRotate180 0 Nup 0", false},
        {"turned by the rewrite", 1, 0, 1, "%NVRotate180 1 Nup 0", false},
        {"no rewrite: turned by the filter", 1, -50, 1, nullptr, true},
        {"n-up: the filter turns the sheets", 1, 0, 2, "%NVRotate180 1 Nup 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value settings = pipeline_test::with(prefilterSettings(c.result), {{"Rotate180", c.rotate180}});
        // PDF y runs upwards, so a square at y 30 to 40 lies at the top: (5, 5) from the top-left
        // is dark, and a half turn moves the dark spot to (35, 35).
        SpoolJob job(pipeline_test::makePdf(40, 40, {{{{0, 30, 10, 10}, 0, 0, 0}}}), settings,
            Value::dictionary({{"com.apple.print.PrintSettings.PMLayoutRows", c.rows}}));
        ASSERT_EQ(job.status(), kDriverNoErr);
        ASSERT_EQ(job.spool().PreFiltering(), kDriverNoErr);
        if (c.words) {
            // The longest text looked for is 32 bytes, 20 of words and 12 of line break and
            // marker, so a tail of 40 holds it.
            const std::string tail = tailOf(*job.spool().GetPDFData(), 40);
            EXPECT_NE(tail.find(std::string(c.words) + "\n%converted\n"), std::string::npos) << tail;
        }
        // The two-row case ends with the words handed to the library; ConvertPDF and the corner
        // checks run for single-page layouts.
        if (c.rows > 1)
            continue;
        ASSERT_EQ(job.spool().ConvertPDF(), kDriverNoErr);
        EXPECT_EQ(darkAt(job.spool().GetPrintPDF(), 35, 35), c.turnedHere);
        EXPECT_EQ(darkAt(job.spool().GetPrintPDF(), 5, 5), !c.turnedHere);
    }
}
