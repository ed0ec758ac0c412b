// The page, copy and collation loop, with the printer-command library replaced by a recorder.
#include "PipelineTestSupport.h"

#include <driver/filter/pipeline/CPTEPrintOutManager.h>
#include <driver/filter/pipeline/CPTEProxyManager.h>
#include <driver/filter/raster/CPTEZIDIRuz.h>
#include <driver/filter/raster/CPTERasterManager.h>

#include <driver/utility/CBuffer.h>

#include <sstream>

using pipeline_test::SpoolJob;
using platform::Value;

namespace {

// Used both as the page size in points and as the raster size in pixels, so a fully covered page
// gives 16 * 16 = 256 dark pixels.
constexpr std::uint32_t kSide = 16;

// Records the messages; drains each page's rows as the real binding does.
class RecordingZIDIRuz : public CPTEZIDIRuz {
public:
    DriverStatus InitializeJob() override { return note("job"); }
    DriverStatus StartPage() override { return note("page"); }
    // Adds no entry to `calls`, which is why "page" is followed directly by "end" in the expected
    // lists. The evidence of the raster is in `rowsRead` and `darkPixels` instead.
    DriverStatus WriteRasterData(CPTERasterManager* raster) override
    {
        CBuffer rows;
        DriverStatus status = raster->ReadRaster(raster->GetRasterHeight(), rows);
        // Runs even if the read failed, so that no rows of this page are left waiting.
        raster->SkipRestRaster();
        if (status == kDriverNoErr) {
            rowsRead += raster->GetRasterHeight();
            std::size_t dark = 0;
            // Steps through the pixels four bytes at a time and judges each by its first byte,
            // dark being below 128. The `i + 3` bound leaves out an incomplete pixel at the end.
            for (std::uint32_t i = 0; i + 3 < rows.GetSize(); i += 4)
                dark += rows.GetBuffer()[i] < 128 ? 1 : 0;
            darkPixels.push_back(dark);
        }
        return status;
    }
    DriverStatus EndPage() override
    {
        // The hook runs before "end" is noted, so a test can cancel while the page is still
        // ending.
        if (onEndPage)
            onEndPage();
        return note("end");
    }
    DriverStatus TerminateJob() override { return note("endjob"); }
    DriverStatus CancelJob() override { return note("cancel"); }

    std::vector<std::string> calls;
    std::uint32_t rowsRead = 0;
    std::vector<std::size_t> darkPixels;
    std::function<void()> onEndPage;

private:
    DriverStatus note(const char* call)
    {
        calls.emplace_back(call);
        return kDriverNoErr;
    }
};

// The page loop with page images recorded instead of printed.
class RecordingPrintOut : public CPTEPrintOutManager {
public:
    std::vector<unsigned long> images;
    std::function<void()> onImage;

protected:
    // Replaces the printing of a page, so the command library sees only the start and end of the
    // job. The page is stored before the hook runs, so the hook's count includes the current
    // image.
    DriverStatus Printing(unsigned long page) override
    {
        images.push_back(page);
        if (onImage)
            onImage();
        return kDriverNoErr;
    }
};

Value loopSettings(int pages, int copies, int collate, int reverse, int duplex, int copyMode = 1)
{
    // The copy keeps the changes below away from the settings that were handed out.
    Value settings = raster_test::baseSettings(kSide, kSide).deepCopy();
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, Value>>{{"Collate", collate},
             {"ReverseOrder", reverse}, {"DuplexPrint", duplex}, {"CopyMode", copyMode}, {"CopyNumber", copies},
             {"PageNumber", pages}, {"HDDPrintMode", 0}, {"HDDPrintSendingFinished", 0}})
        settings.set(key, value);
    return settings;
}

// The print-out manager is given pointers to the job and the library, so both are declared before
// it and are destroyed after it.
struct Loop {
    Loop(int pages, Value settings) : job(pipeline_test::blankPdf(pages, kSide, kSide), std::move(settings), Value::dictionary(), kSide, kSide)
    {
        EXPECT_EQ(job.status(), kDriverNoErr);
        EXPECT_EQ(job.openPrintPDF(), kDriverNoErr);
        EXPECT_EQ(printOut.OnInitialize(&job.data(), nullptr, &library, &job.cancel(), &job.spool()), kDriverNoErr);
    }
    DriverStatus run()
    {
        // The progress and error lines go to stderr; capturing them lets a test inspect them and
        // keeps them out of the test output.
        testing::internal::CaptureStderr();
        DriverStatus status = printOut.PrintOut(&proxy);
        progress = testing::internal::GetCapturedStderr();
        return status;
    }
    SpoolJob job;
    RecordingZIDIRuz library;
    RecordingPrintOut printOut;
    CPTEProxyManager proxy;
    std::string progress;
};

// Runs the loop with real rasterisation on the virtual clock; the progress lines are dropped.
DriverStatus printWithRaster(SpoolJob& job, RecordingZIDIRuz& library, std::string* progress = nullptr)
{
    EXPECT_EQ(job.openPrintPDF(), kDriverNoErr);
    CPTEPrintOutManager printOut;
    EXPECT_EQ(printOut.OnInitialize(&job.data(), nullptr, &library, &job.cancel(), &job.spool()), kDriverNoErr);
    CPTEProxyManager proxy;
    platform::ScopedVirtualClock clock;
    testing::internal::CaptureStderr();
    DriverStatus status = raster_test::runPumped(clock.clock(), [&] { return printOut.PrintOut(&proxy); });
    // The capture has to be ended whether or not the caller wants the lines.
    std::string lines = testing::internal::GetCapturedStderr();
    if (progress)
        *progress = lines;
    return status;
}

} // namespace

TEST(PrintOutTest, OrderOfPageImages)
{
    using Pages = std::vector<unsigned long>;
    // Duplex turns 3 pages into 4 images, the last being an empty back. With copy mode 3, five
    // copies still give each page once, as the loop leaves the copying to someone else.
    struct Case {
        const char* name;
        int pages, copies, collate, reverse, duplex, copyMode;
        Pages expected;
    } cases[] = {
        {"uncollated", 3, 2, 0, 0, 0, 1, Pages{1, 1, 2, 2, 3, 3}},
        {"collated reverse", 3, 2, 1, 1, 0, 1, Pages{3, 2, 1, 3, 2, 1}},
        {"duplex adds a back page", 3, 1, 1, 0, 1, 1, Pages{1, 2, 3, 4}},
        {"copies made elsewhere", 2, 5, 0, 0, 0, 3, Pages{1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loop loop(c.pages, loopSettings(c.pages, c.copies, c.collate, c.reverse, c.duplex, c.copyMode));
        EXPECT_EQ(loop.run(), kDriverNoErr);
        EXPECT_EQ(loop.printOut.images, c.expected);
        EXPECT_EQ(loop.library.calls, (std::vector<std::string>{"job", "endjob"}));
    }
}

TEST(PrintOutTest, ThumbnailSettingPrintsTheFirstPassTwice)
{
    Value settings = loopSettings(2, 2, 1, 0, 0);
    // An empty dictionary is enough, so the key's presence decides. Two collated copies of two
    // pages would otherwise give 1, 2, 1, 2; here the first pass doubles each page and the second
    // doesn't.
    settings.set("ThumbnailPrintSetting", Value::dictionary());
    Loop loop(2, settings);
    EXPECT_EQ(loop.run(), kDriverNoErr);
    EXPECT_EQ(loop.printOut.images, (std::vector<unsigned long>{1, 1, 2, 2, 1, 2}));
}

TEST(PrintOutTest, AbortStopsStartingImagesButEndsTheJob)
{
    Loop loop(3, loopSettings(3, 1, 1, 0, 0));
    // The cancel arrives during the second image, so that image is still recorded and page 3 is
    // not started. The run nevertheless reports success.
    loop.printOut.onImage = [&] {
        if (loop.printOut.images.size() == 2)
            loop.job.cancel().CancelJob();
    };
    EXPECT_EQ(loop.run(), kDriverNoErr);
    EXPECT_EQ(loop.printOut.images, (std::vector<unsigned long>{1, 2}));
    EXPECT_EQ(loop.library.calls.back(), "endjob");
}

TEST(PrintOutTest, MissingCollateFailsWithoutEndingTheJob)
{
    Value settings = loopSettings(1, 1, 1, 0, 0);
    settings.remove("Collate");
    Loop loop(1, settings);
    EXPECT_EQ(loop.run(), kDriverParamErr);
    // The setting is checked before the library is told of the job, so there is no job to end.
    EXPECT_TRUE(loop.library.calls.empty());
}

TEST(PrintOutTest, PrintPDFWithoutPagesFailsTheJobWithAnError)
{
    Loop loop(1, loopSettings(1, 1, 1, 0, 0));
    // Undoes the opening done by the Loop constructor, leaving a print PDF without pages while the
    // settings still say 1.
    loop.job.spool().GetPrintPDF()->Release();
    EXPECT_EQ(loop.run(), kDriverParamErr);
    EXPECT_TRUE(loop.printOut.images.empty());
    EXPECT_TRUE(loop.library.calls.empty()) << "no job is started in the command library";
    // One error line; its text comes from the string table of whichever main bundle the process has.
    EXPECT_EQ(loop.progress.rfind("ERROR:", 0), 0u) << loop.progress;
    EXPECT_EQ(std::count(loop.progress.begin(), loop.progress.end(), '\n'), 1) << loop.progress;
}

TEST(PrintOutTest, EachPageIsRasterisedStartedReportedAndEnded)
{
    SpoolJob job(pipeline_test::blankPdf(2, kSide, kSide), loopSettings(2, 1, 1, 0, 0), Value::dictionary(), kSide, kSide);
    RecordingZIDIRuz library;
    std::string progress;
    EXPECT_EQ(printWithRaster(job, library, &progress), kDriverNoErr);
    EXPECT_EQ(library.calls, (std::vector<std::string>{"job", "page", "end", "page", "end", "endjob"}));
    // Two pages of 16 rows each, 32 in all.
    EXPECT_EQ(library.rowsRead, 2 * kSide);
    // A progress line before each page and a page-log line once it has ended.
    std::istringstream lines(progress);
    std::vector<std::string> kinds;
    // Keeps only the prefix up to the colon, plus the full text for page-log lines, so the wording
    // of the progress lines isn't tested. A line without a colon becomes an empty entry and fails
    // the comparison.
    for (std::string line; std::getline(lines, line);)
        kinds.push_back(line.substr(0, line.find(':') + 1) + (line.starts_with("PAGE:") ? line.substr(5) : ""));
    EXPECT_EQ(kinds, (std::vector<std::string>{"INFO:", "PAGE: 1 1", "INFO:", "PAGE: 2 1"})) << progress;
}

TEST(PrintOutTest, APageCutShortByACancelIsNotCounted)
{
    // The cancel comes while page 2 ends: the printer got page 1 whole, page 2 cut short.
    SpoolJob job(pipeline_test::blankPdf(3, kSide, kSide), loopSettings(3, 1, 1, 0, 0), Value::dictionary(), kSide, kSide);
    RecordingZIDIRuz library;
    int ends = 0;
    library.onEndPage = [&] {
        // The second end belongs to page 2. Its "end" is still noted after the cancel, but page 3
        // is not started.
        if (++ends == 2)
            job.cancel().CancelJob();
    };
    std::string progress;
    EXPECT_EQ(printWithRaster(job, library, &progress), kDriverNoErr);
    EXPECT_EQ(library.calls, (std::vector<std::string>{"job", "page", "end", "page", "end", "endjob"}));
    const std::size_t counted = progress.find("PAGE: ");
    // Ten characters cover the whole first entry with its line break, so a longer number can't
    // pass. The search after it makes sure that page 2 left no entry.
    EXPECT_EQ(progress.substr(counted, 10), "PAGE: 1 1\n") << progress;
    EXPECT_EQ(progress.find("PAGE: ", counted + 1), std::string::npos) << progress;
}

TEST(PrintOutTest, BackPageBeyondTheDocumentIsRasterisedBlank)
{
    // One page filled with black, printed in duplex. The missing back must come out with 0 dark
    // pixels after the 256 of the front, so rows left over from the front would be noticed.
    SpoolJob job(raster_test::makePdf(kSide, kSide, {{{{0, 0, kSide, kSide}, 0, 0, 0}}}), loopSettings(1, 1, 1, 0, 1),
        Value::dictionary(), kSide, kSide);
    RecordingZIDIRuz library;
    EXPECT_EQ(printWithRaster(job, library), kDriverNoErr);
    EXPECT_EQ(library.calls, (std::vector<std::string>{"job", "page", "end", "page", "end", "endjob"}));
    EXPECT_EQ(library.darkPixels, (std::vector<std::size_t>{kSide * kSide, 0}));
}
