// The rewrite driver over a job: every page started, drawn and ended in turn until the pages run out,
// the run stopped by a page that cannot start, and the codes of the errors its callbacks catch.
#include <testing/driver/TestSupport.h>
#include <testing/PdfFixture.h>

#include "interface/CPDFConverter.h"
#include "interface/CPDFDataManager.h"
#include "interface/CPreFilterDataManager.h"
#include "interface/PrintParameter.h"

#include <driver/utility/CCFMutableData.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

namespace pg = platform::graphics;

// A job's data and print parameters over the PDF, as the converter makes them.
class DriverJob {
public:
    DriverJob(const std::vector<std::uint8_t>& pdf, const platform::Value& settings) : m_pdf(pdf), m_settings(settings)
    {
        // The photo stand-in where the queue's PPD names it, for the jobs that ask for a photo pass.
        const std::string framework = "/Library/Printers/NORVO/Dropline2/Glint/Imagelift.framework/Contents";
        m_sandbox.writeFile(framework + "/Info.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                                       "<key>CFBundleExecutable</key><string>Imagelift.so</string></dict></plist>");
        m_sandbox.makeFolder(framework + "/MacOS");
        std::filesystem::copy_file(LUMISIFT_IMAGELIFT_CODE, m_sandbox.host(framework + "/MacOS/Imagelift.so"));
        m_sandbox.writeFile("/queue.ppd", "*PPD-Adobe: \"4.3\"\n*NVIJGlintFrameworkName: \"Imagelift.framework\"\n"
                                          "*NVIJGlintVersion: \"14\"\n");
        m_ppd = "PPD=" + m_sandbox.host("/queue.ppd").string();
        std::vector<char*> argv;
        for (auto& a : m_arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        char* envp[] = {m_ppd.data(), nullptr};
        EXPECT_EQ(m_data.OnInitialize(6, argv.data(), envp, nullptr, UPlatformRef::Borrow(m_settings), m_pdf.size(), m_pdf.data()),
            kDriverNoErr);
        EXPECT_EQ(m_parameters.OnInitialize(&m_data), kDriverNoErr);
    }

    int run()
    {
        CPDFConverter converter;
        return converter.DoProcess(&m_parameters);
    }
    // The reconstructed PDF as far as it was written.
    platform::Ref<pg::PdfDocument> rewritten()
    {
        CCFMutableData* data = m_data.GetPDFDataManager()->GetReconstructPDFData();
        const auto* bytes = static_cast<const std::uint8_t*>(data->GetBytePtr());
        if (!bytes || data->GetLength() <= 0)
            return {};
        auto document = pg::PdfDocument::create(
            pg::DataProvider::withCopy(std::vector<std::uint8_t>(bytes, bytes + data->GetLength())));
        return document ? *document : platform::Ref<pg::PdfDocument>();
    }

private:
    test_support::Sandbox m_sandbox;
    std::vector<std::uint8_t> m_pdf;
    platform::Value m_settings;
    std::string m_ppd;
    std::vector<std::string> m_arguments = {"Model_7", "12", "user", "title", "1", ""};
    CPreFilterDataManager m_data;
    PrintParameter m_parameters;
};

// Object distinction alone makes a rewrite without the photo passes.
const platform::Value kRewrite = platform::Value::dictionary({{"ColorManagement", 0}, {"FixRedEye", 0}, {"ObjectDistinction", 1}});

// Three 50 x 50 pages, each filling a square at its own place (x 0, 20 and 40 on pages 1 to 3); the page
// `broken` also draws a 4-bit image, which stops the photo passes and every page start after it.
std::vector<std::uint8_t> threePages(int broken = 0)
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 50 50] "
                   "/Resources << /XObject << /Im 9 0 R >> >> >>");
    for (int page = 0; page < 3; ++page) {
        fixture.set(3 + page, "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(6 + page) + " 0 R >>");
        std::string content = "0 0 1 rg " + std::to_string(20 * page) + " 0 10 10 re f";
        if (page + 1 == broken)
            content += " q 40 0 0 40 5 5 cm /Im Do Q";
        fixture.set(6 + page, PdfFixture::stream(content));
    }
    fixture.set(9, PdfFixture::stream(std::string(8, '\x5A'),
        "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 4"));
    return fixture.bytes();
}

} // namespace

TEST(RewriteDriver, NothingToRewriteTouchesNoPage)
{
    DriverJob job(threePages(), platform::Value::dictionary({{"ColorManagement", 0}, {"FixRedEye", 0}}));
    EXPECT_EQ(job.run(), 1);
    EXPECT_FALSE(job.rewritten());
}

TEST(RewriteDriver, EveryPageIsStartedDrawnAndEndedInTurn)
{
    DriverJob job(threePages(), kRewrite);
    EXPECT_EQ(job.run(), 0);
    auto rewritten = job.rewritten();
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->pageCount(), 3u);
}

TEST(RewriteDriver, APageThatCannotStartEndsTheRun)
{
    // With red-eye correction, page 2's 4-bit image stops the photo passes: its start fails, it is never
    // drawn, page 3 never starts, and the job is ended (the new document is complete with page 1).
    DriverJob job(threePages(2), platform::Value::dictionary({{"ColorManagement", 0}, {"FixRedEye", 1}}));
    EXPECT_EQ(job.run(), -33);
    auto rewritten = job.rewritten();
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->pageCount(), 1u);
}

TEST(RewriteDriver, ErrorHandlingReadsTheCodeOfTheMessage)
{
    struct Case {
        const char* message;
        int code;
    } const cases[] = {
        {"-0000033 , Gfx:Fatal text error.\n", -33},
        {"00000007 , seven\n", 7},
        {"-0000108", -108},
        {"no code at all", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorHandling(false, "PDFConverterDrawPage", c.message), c.code);
    }
    EXPECT_EQ(ErrorHandling(false, "PDFConverterDrawPage", nullptr), 0);
    // With print, the function's name and the message go to the error stream.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ErrorHandling(true, "PDFConverterStartPage", "-0000050 , Bad page.\n"), -50);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "PDFConverterStartPage:-0000050 , Bad page.\n");
}
