// The filter program as CUPS starts it, in a sandbox system root with the driver's folder, the queue's
// PPD and the stand-ins of the convert manager, the prefilter and the printer-command library.
#include "FilterSandbox.h"

using namespace pipeline_test;

namespace {

const std::string kTwoPageStream = "JOB\nPAGE 1\nENDPAGE 1 rows=40 ink=400\nPAGE 2\nENDPAGE 2 rows=40 ink=0\nENDJOB\n";

// The two pages' command stream: two sheets, the red square on the first, nothing on the second.
void ExpectTwoPrintedPages(const std::string& stream)
{
    const PrintedStream printed = printedStream(stream, 40, 40);
    EXPECT_TRUE(printed.whole);
    ASSERT_EQ(printed.dotsPerSheet.size(), 2u);
    EXPECT_GT(printed.dotsPerSheet[0], 0);
    EXPECT_EQ(printed.dotsPerSheet[1], 0);
}

} // namespace

TEST(QuillrunProcessTest, PrintsAFileJobWithProgress)
{
    FilterSandbox sandbox;
    fs::path pdf = sandbox.writePdf(twoPages());
    FilterRun run = sandbox.run({"42", "user", "title", "1", "", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.trace, kTwoPageStream);
    ExpectTwoPrintedPages(run.out);
    EXPECT_EQ(run.err, "INFO:Printing page 1 of 2\nPAGE: 1 1\nINFO:Printing page 2 of 2\nPAGE: 2 1\n");
}

TEST(QuillrunProcessTest, TheJobsQualityOptionChoosesTheModelsPrintMode)
{
    // The convert manager turns the option into the print setting the printer-command stage reads:
    // Draft sends one bit a dot, Fine two, so the two streams differ (left to the default mode, they
    // would be the same).
    const std::pair<const char*, int> modes[] = {{"Draft", 1}, {"Fine", 2}};
    std::string draft;
    for (const auto& [quality, bits] : modes) {
        SCOPED_TRACE(quality);
        FilterSandbox sandbox;
        std::string plist = test_support::readFile(kData / "Morphane.plist");
        plist.replace(plist.find("<dict>"), 6, "<dict><key>OptionSettings</key><dict><key>NVIJQuality</key><string>PrintQuality</string></dict>");
        sandbox.setConvertManagerFixture(plist);
        FilterRun run = sandbox.run({"42", "user", "title", "1", std::string("NVIJQuality=") + quality, sandbox.writePdf(twoPages()).string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        if (bits == 1)
            draft = run.out;
        else
            EXPECT_NE(run.out, draft);
        EXPECT_EQ(run.trace, kTwoPageStream);
        const PrintedStream printed = printedStream(run.out, 40, 40, bits);
        EXPECT_TRUE(printed.whole);
        ASSERT_EQ(printed.dotsPerSheet.size(), 2u);
        EXPECT_GT(printed.dotsPerSheet[0], 0);
    }
}

TEST(QuillrunProcessTest, RowsAboveTheLibrarysHalftoneAreaAreNotSent)
{
    FilterSandbox sandbox;
    fs::path pdf = sandbox.writePdf(twoPages());
    // The library's halftone area begins 10 rows below the raster's top and takes 8 rows per write.
    ::setenv("ZIDIRUZ_PAGE_AREA", "0,40,10,1000,8,0", 1);
    FilterRun run = sandbox.run({"42", "user", "title", "1", "", pdf.string()});
    ::unsetenv("ZIDIRUZ_PAGE_AREA");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.trace.find("ENDPAGE 1 rows=30 "), std::string::npos) << run.trace;
    EXPECT_NE(run.trace.find("ENDPAGE 2 rows=30 "), std::string::npos) << run.trace;
}

TEST(QuillrunProcessTest, PrintsOverATwoWayConnectionThroughTheStatusMonitor)
{
    FilterSandbox sandbox;
    fs::path pdf = sandbox.writePdf(twoPages());
    ::setenv("QEL_ADDRESS_TYPE", "3", 1);
    FilterRun run = sandbox.run({"42", "user", "title", "1", "", pdf.string()});
    ::unsetenv("QEL_ADDRESS_TYPE");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.trace, kTwoPageStream);
    ExpectTwoPrintedPages(run.out);
}

TEST(QuillrunProcessTest, WithObjectDistinctionABlankPageSendsNoRows)
{
    FilterSandbox sandbox;
    std::string plist = test_support::readFile(kData / "Morphane.plist");
    const std::string settings = "<key>FilterParameter</key>\n\t<dict>";
    plist.replace(plist.find(settings), settings.size(), settings + "<key>ObjectDistinction</key><integer>1</integer>");
    sandbox.setConvertManagerFixture(plist);
    fs::path pdf = sandbox.writePdf(twoPages());
    FilterRun run = sandbox.run({"42", "user", "title", "1", "", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.trace, "JOB\nPAGE 1\nENDPAGE 1 rows=40 ink=400\nPAGE 2\nENDPAGE 2 rows=0 ink=0\nENDJOB\n");
    // The blank page is still a sheet of its own.
    ExpectTwoPrintedPages(run.out);
}

TEST(QuillrunProcessTest, ReadsThePDFFromStandardInputWithoutAFileArgument)
{
    FilterSandbox sandbox;
    fs::path pdf = sandbox.writePdf(twoPages());
    FilterRun run = sandbox.run({"42", "user", "title", "1", ""}, pdf);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.trace, kTwoPageStream);
    ExpectTwoPrintedPages(run.out);
}

TEST(QuillrunProcessTest, ComposesTwoPagesOnOneSheet)
{
    FilterSandbox sandbox;
    fs::path pdf = sandbox.writePdf(twoPages());
    FilterRun run = sandbox.run({"42", "user", "title", "1",
        "com.apple.print.PrintSettings.PMLayoutRows=2 com.apple.print.PrintSettings.PMLayoutColumns=1", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.trace.find("PAGE 1\n"), std::string::npos);
    EXPECT_EQ(run.trace.find("PAGE 2\n"), std::string::npos);
    EXPECT_EQ(printedStream(run.out, 40, 40).dotsPerSheet.size(), 1u);
    EXPECT_EQ(run.err, "INFO:Printing page 1 of 1\nPAGE: 1 1\n");
}

TEST(QuillrunProcessTest, AFailedJobSaysWhyAndLeavesTheBackendItsCode)
{
    // A document that cannot be read ends the job through the backend (its cancel code, 5, left for it),
    // so the filter itself ends well; any other failure of the filter's own exits with 206, no message and
    // nothing left. (A printer that does not answer: the printer test.)
    const std::string unreadable = "ERROR:The document cannot be read: it is damaged or is no PDF.\n";
    std::vector<std::uint8_t> damaged = twoPages();
    damaged.resize(damaged.size() / 2);
    std::vector<std::uint8_t> noise(3000);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = std::uint8_t(i * 7919 % 251);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::string fixtureChange;
        int exitCode;
        std::string err, outcome;
    } cases[] = {
        {"one byte", {'x'}, "", 0, unreadable, "5\n"},
        {"cut short", damaged, "", 0, unreadable, "5\n"},
        {"random bytes", noise, "", 0, unreadable, "5\n"},
        {"convert manager refuses the job", twoPages(),
            "<key>FailMessage</key><integer>3004</integer><key>FailStatus</key><integer>-1</integer>", 206, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilterSandbox sandbox;
        if (!c.fixtureChange.empty()) {
            std::string plist = test_support::readFile(kData / "Morphane.plist");
            plist.replace(plist.find("<dict>"), 6, "<dict>" + c.fixtureChange);
            sandbox.setConvertManagerFixture(plist);
        }
        fs::path file = sandbox.writePdf(c.file);
        FilterRun run = sandbox.run({"42", "user", "title", "1", "", file.string()});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.trace.find("PAGE"), std::string::npos);
        EXPECT_EQ(run.out, "");
        // Left in the job's temporary folder for the queue's backend.
        const fs::path outcome = sandbox.root() / "42.vekp-outcome";
        EXPECT_EQ(fs::exists(outcome) ? test_support::readFile(outcome) : "", c.outcome);
    }
}

TEST(QuillrunProcessTest, ASignalWhileSpoolingEndsTheJobWithoutPagesAsItsSenderMeansIt)
{
    // The scheduler, the filter's parent, cancels with SIGTERM: the job ends at once with status 0 and
    // nothing for the backend. From anyone else SIGTERM only stops the filter: the job is held for another
    // try. A filter killed outright leaves the job unfinished, which the backend holds for another try too.
    struct Case {
        const char* name;
        int signal;
        bool fromParent;
        int exitCode;
        std::string err, outcome;
    } cases[] = {
        {"cancelled by the scheduler", SIGTERM, true, 0, "", ""},
        {"stopped from outside", SIGTERM, false, 0, "ERROR:The printing was stopped before the job was finished\n", "6\n"},
        {"killed", SIGKILL, true, -1, "", "unfinished\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilterSandbox sandbox;
        fs::path ready = sandbox.root() / "ready", go = sandbox.root() / "go";
        ASSERT_EQ(mkfifo(ready.c_str(), 0600), 0);
        ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
        std::string plist = test_support::readFile(kData / "Morphane.plist");
        std::string keys = "<key>TestPrefilterReady</key><string>" + ready.string() + "</string><key>TestPrefilterGo</key><string>"
            + go.string() + "</string>";
        std::size_t settings = plist.find("<key>FilterParameter</key>");
        plist.insert(plist.find("<dict>", settings) + 6, keys);
        sandbox.setConvertManagerFixture(plist);
        fs::path pdf = sandbox.writePdf(twoPages());
        FilterRun run = sandbox.run({"42", "user", "title", "1", "", pdf.string()}, "/dev/null", [&](pid_t pid) {
            // The prefilter says that it converts; the filter gets the signal; the conversion then ends.
            char byte = 0;
            int in = open(ready.c_str(), O_RDONLY);
            ASSERT_GE(in, 0);
            EXPECT_EQ(read(in, &byte, 1), 1);
            close(in);
            if (c.fromParent) {
                kill(pid, c.signal);
            } else {
                pid_t sender = fork();
                if (sender == 0) {
                    kill(pid, c.signal);
                    _exit(0);
                }
                int status = 0;
                waitpid(sender, &status, 0);
            }
            if (c.signal == SIGKILL)
                return;
            int out = open(go.c_str(), O_WRONLY);
            ASSERT_GE(out, 0);
            EXPECT_EQ(write(out, &byte, 1), 1);
            close(out);
        });
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.trace, "");
        EXPECT_EQ(run.err, c.err);
        const fs::path outcome = sandbox.root() / "42.vekp-outcome";
        EXPECT_EQ(fs::exists(outcome) ? test_support::readFile(outcome) : "", c.outcome);
    }
}

TEST(QuillrunProcessTest, ProgressNamesThePrintedCopyAndPageWhenTheCopyModeCollates)
{
    // Delivered uncollated; copy modes 2 and 3 collate a job of several pages and copies, and the
    // filter prints copies itself only in mode 2.
    struct Case {
        int copyMode;
        std::string inks, progress;
    } cases[] = {
        {2, "400 0 400 0 ", "1 1 1 2 2 1 2 2 "},
        {3, "400 0 ", "1 1 1 2 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copyMode);
        FilterSandbox sandbox;
        std::string plist = test_support::readFile(kData / "Morphane.plist");
        for (auto [from, to] : {std::pair<std::string, std::string>{"<key>CopyMode</key><integer>1", "<key>CopyMode</key><integer>" + std::to_string(c.copyMode)},
                 {"<key>CopyNumber</key><integer>1", "<key>CopyNumber</key><integer>2"},
                 {"<key>Collate</key><integer>1", "<key>Collate</key><integer>0"}})
            plist.replace(plist.find(from), from.size(), to);
        sandbox.setConvertManagerFixture(plist);
        fs::path pdf = sandbox.writePdf(twoPages());
        FilterRun run = sandbox.run({"42", "user", "title", "2", "", pdf.string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Page 1 carries ink, page 2 none.
        std::string inks;
        for (std::size_t at = run.trace.find("ink="); at != std::string::npos; at = run.trace.find("ink=", at + 1))
            inks += run.trace.substr(at + 4, run.trace.find('\n', at) - at - 4) + " ";
        EXPECT_EQ(inks, c.inks) << run.trace;
        // A sheet for each page printed.
        EXPECT_EQ(printedStream(run.out, 40, 40).dotsPerSheet.size(), std::size_t(std::count(c.inks.begin(), c.inks.end(), ' ')));
        // "Printing copy C of 2, page P of 2 ...": the copy and page of each line.
        std::string progress;
        for (std::size_t at = run.err.find("copy "); at != std::string::npos; at = run.err.find("copy ", at + 1))
            progress += std::string(1, run.err[at + 5]) + " " + run.err[run.err.find("page ", at) + 5] + " ";
        EXPECT_EQ(progress, c.progress) << run.err;
    }
}
