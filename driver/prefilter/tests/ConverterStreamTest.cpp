// The converter in stream mode, as a stand-alone CUPS filter: the job's file read by argument, the result
// written to standard output (here a file); the throw pass turns every page by 180 degrees when asked.
#include <testing/driver/TestSupport.h>
#include <testing/PdfFixture.h>
#include "RenderedPage.h"

#include "interface/CNVPDFtoPDF.h"

#include <driver/utility/UPlatformRef.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace pg = platform::graphics;

// One job in its own sandbox. The PPD setting is kept as a member because the environment passed
// to the converter points into its characters.
struct StreamJob {
    test_support::Sandbox sandbox;
    std::string ppd;
    StreamJob()
    {
        sandbox.writeFile("/queue.ppd", "*PPD-Adobe: \"4.3\"\n");
        ppd = "PPD=" + sandbox.host("/queue.ppd").string();
    }
    // Runs the converter over the file; what it wrote to its output, and the two statuses.
    struct Result {
        // Both start at -1, so a printed status of -1 after a failed initialization shows that
        // PrintOut was not called.
        int initialized = -1, printed = -1;
        std::vector<std::uint8_t> out;
    };
    // Builds the seven arguments of a CUPS filter: queue, job number, user, title, copies, options
    // and file. The first two reappear in the name of the duplicate spool file.
    Result run(const std::string& file, const platform::Value& settings)
    {
        std::vector<std::string> args = {"Model_7", "12", "user", "title", "1", "", file};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must therefore stay unchanged until
        // the converter is done.
        for (auto& a : args)
            argv.push_back(a.data());
        // The closing null follows the C convention for argv and is not counted in the 7 passed
        // below.
        argv.push_back(nullptr);
        char* envp[] = {ppd.data(), nullptr};
        const std::string outPath = sandbox.host("/out.pdf").string();
        // Truncating gives each run an empty output file, so a run that writes nothing yields an
        // empty result.
        int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        Result result;
        {
            // The inner scope destroys the converter before its descriptor is closed and the file
            // is read back.
            CNVPDFtoPDF converter;
            converter.SetOutputDescriptor(fd);
            result.initialized = converter.OnInitialize(7, argv.data(), envp, nullptr, UPlatformRef::Borrow(settings), 0, nullptr);
            if (result.initialized == 0)
                result.printed = converter.PrintOut();
        }
        ::close(fd);
        std::string text = test_support::readFile(outPath);
        result.out.assign(text.begin(), text.end());
        return result;
    }
};

// Two pages of 200 x 100 with a red square in the top-left corner.
std::vector<std::uint8_t> cornerPages()
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 100] /Resources << >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>");
    fixture.set(4, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>");
    // PDF measures y upwards, so a square from y 80 to 100 touches the top edge of the 100-unit
    // page.
    fixture.set(5, PdfFixture::stream("1 0 0 rg 0 80 20 20 re f"));
    return fixture.bytes();
}

} // namespace

TEST(ConverterStream, ThrowPassTurnsEveryPageWhenAsked)
{
    struct Case {
        const char* name;
        int rotate, nup;
        // Turning needs the rotate setting and no N-up: with Nup at 2 the request has no effect.
        bool turned;
    } const cases[] = {{"turned", 1, 0, true}, {"N-up: as it came", 1, 2, false}, {"not asked", 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new job for each case gives it a sandbox of its own, so no output carries over.
        StreamJob job;
        const auto input = cornerPages();
        job.sandbox.writeFile("/job.pdf", std::string(input.begin(), input.end()));
        auto result = job.run(job.sandbox.host("/job.pdf").string(),
            platform::Value::dictionary({{"ColorManagement", 0}, {"FixRedEye", 0}, {"NVRotate180", c.rotate}, {"Nup", c.nup}}));
        ASSERT_EQ(result.initialized, 0);
        EXPECT_EQ(result.printed, 0);
        if (!c.turned) {
            // Without a turn the result must equal the input byte for byte, not merely look the
            // same.
            EXPECT_EQ(result.out, input);
            continue;
        }
        auto output = pg::PdfDocument::create(pg::DataProvider::withCopy(result.out));
        ASSERT_TRUE(output.hasValue());
        ASSERT_EQ((*output)->pageCount(), 2u);
        for (std::size_t number : {1u, 2u}) {
            RenderedPage page = RenderedPage::of(*(*output)->page(number));
            // A half turn maps (x, y) to (200 - x, 100 - y). The square's centre (10, 90) goes to
            // (190, 10), which is 90 down from the top, the way redAt counts.
            EXPECT_TRUE(page.redAt(190, 90));
            EXPECT_FALSE(page.redAt(10, 10));
        }
    }
}

// Both inputs must already fail in OnInitialize, with the same status, whether the file is absent
// or has no bytes.
TEST(ConverterStream, AMissingOrEmptyInputFailsAtTheDocument)
{
    StreamJob job;
    job.sandbox.writeFile("/empty.pdf", "");
    const platform::Value settings = platform::Value::dictionary({{"ColorManagement", 0}, {"FixRedEye", 0}});
    EXPECT_EQ(job.run(job.sandbox.host("/missing.pdf").string(), settings).initialized, -108);
    EXPECT_EQ(job.run(job.sandbox.host("/empty.pdf").string(), settings).initialized, -108);
}

// The page is again 200 x 100, but its box starts at (100, 100), so the turn has to go round the
// centre of the box, (200, 150). The square's centre (110, 190) then lands on (290, 110), which is
// (190, 10) within the box. A turn that ignored the origin would send it to (90, -90), outside the
// page.
TEST(ConverterStream, ThrowPassTurnsABoxOffTheOriginOntoItsPage)
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [100 100 300 200] /Resources << >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    fixture.set(4, PdfFixture::stream("1 0 0 rg 100 180 20 20 re f"));
    const auto input = fixture.bytes();
    StreamJob job;
    job.sandbox.writeFile("/job.pdf", std::string(input.begin(), input.end()));
    auto result = job.run(job.sandbox.host("/job.pdf").string(),
        platform::Value::dictionary({{"ColorManagement", 0}, {"FixRedEye", 0}, {"NVRotate180", 1}, {"Nup", 0}}));
    // Stops here on a failure of either step, since printed stays at -1 when initialization fails.
    ASSERT_EQ(result.printed, 0);
    auto output = pg::PdfDocument::create(pg::DataProvider::withCopy(result.out));
    ASSERT_TRUE(output.hasValue());
    RenderedPage page = RenderedPage::of(*(*output)->page(1));
    EXPECT_TRUE(page.redAt(190, 90));
    EXPECT_FALSE(page.redAt(10, 10));
}

TEST(ConverterStream, ObjectDistinctionKeepsTheRewriteInTheDuplicateSpoolFileUnderTheSystemRoot)
{
    const auto input = cornerPages();
    StreamJob job;
    job.sandbox.writeFile("/job.pdf", std::string(input.begin(), input.end()));
    // The system's caches folder; the driver makes its own folders inside.
    job.sandbox.makeFolder("/Library/Caches");
    auto result = job.run(job.sandbox.host("/job.pdf").string(),
        platform::Value::dictionary({{"ColorManagement", 0}, {"FixRedEye", 0}, {"ObjectDistinction", 1}}));
    ASSERT_EQ(result.printed, 0);
    // Standard output receives the job as it came; the rewrite lies in the print cache of the root.
    EXPECT_EQ(result.out, input);
    const std::string duplicate =
        test_support::readFile(job.sandbox.host("/Library/Caches/Norvo/IJPrinter/PrintCache/Model_7_12"));
    // Checked before parsing, so that a duplicate without content is reported as such and not as a
    // broken PDF.
    ASSERT_FALSE(duplicate.empty());
    auto rewritten = pg::PdfDocument::create(pg::DataProvider::withCopy(std::vector<std::uint8_t>(duplicate.begin(), duplicate.end())));
    ASSERT_TRUE(rewritten.hasValue());
    ASSERT_EQ((*rewritten)->pageCount(), 2u);
    // No rotation was requested, so the red square is still in the top-left corner of the
    // rewritten page.
    EXPECT_TRUE(RenderedPage::of(*(*rewritten)->page(1)).redAt(10, 10));
}
