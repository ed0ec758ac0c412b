// The job's PDF read from a stream or a file, the prefilter step through a loaded library, the thread.
#include "FilterSandbox.h"

#include <thread>

#include <sys/socket.h>
#include <unistd.h>

using pipeline_test::SpoolJob;
using platform::Value;

namespace {


Value prefilterSettings(int result)
{
    return pipeline_test::with(pipeline_test::portraitSettings(), {{"NVIJDriverBasePath", pipeline_test::kBase}, {"TestPrefilterResult", result}});
}

std::string tailOf(const CCFData& data, std::size_t n)
{
    const auto* bytes = reinterpret_cast<const char*>(data.GetBytePtr());
    std::size_t length = std::size_t(data.GetLength());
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
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
    std::string bytes(2048, 'x');
    for (std::size_t at = 0; at < bytes.size(); at += 512)
        ASSERT_EQ(write(fds[1], bytes.data() + at, 512), 512);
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
    std::ofstream(path) << "not a PDF";
    std::string queue = "Q", job = "1", user = "u", title = "t", copies = "1", options;
    std::vector<char*> argv{queue.data(), job.data(), user.data(), title.data(), copies.data(), options.data(), path.data(), nullptr};
    char* envp[1] = {nullptr};
    CPTEDataManager data;
    ASSERT_EQ(data.InitializeJobArguments(7, argv.data(), envp), kDriverNoErr);
    CPTECancelManager cancel;
    CPTESpoolFileManager spool;
    EXPECT_EQ(spool.OnInitialize(&data, &cancel), kDriverParamErr);
}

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
    EXPECT_EQ(pipeline_test::pagesOf(job.spool().GetPrintPDF()), 0);
    EXPECT_NE(tailOf(*job.spool().GetPDFData(), 11), "%converted\n");
}
