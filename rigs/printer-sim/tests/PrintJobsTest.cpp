/*
 * Drives PrintJobs through whole jobs: begin gives a number, append adds data in pieces, and end
 * returns a JobSummary. The tests compare that summary, its printed line, the kept job files and
 * the replayed PNG pictures, and also the status shown while a job is open. Helpers build small
 * ESC command streams byte by byte, so sizes and picture dimensions can be worked out by hand.
 * Folders and the replay window are set before begin.
 */
#include "PrintJobs.h"

#include <platform/core/Json.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using printersim::JobSummary;
using printersim::PrintJobs;
using printersim::StatusFields;

namespace {

PrintJobs jobsOf(const char* json)
{
    auto jobs = PrintJobs::fromFixture(platform::Json::parse(json).value());
    EXPECT_TRUE(jobs) << (jobs ? "" : jobs.error().describe());
    return std::move(jobs.value());
}

std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A temporary folder that lives as long as its scope. Tests declare it before their PrintJobs, and
// locals are destroyed in reverse order, so the folder is removed last.
class Folder {
public:
    Folder()
    {
        char pattern[] = "/tmp/printer-sim-jobs-XXXXXX";
        // If no folder could be made, the path stays empty and the destructor's remove_all finds
        // nothing to delete.
        if (mkdtemp(pattern))
            m_path = pattern;
    }
    ~Folder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// One cyan raster block of two rows at 360 dpi, then a form feed.
std::string cyanPage()
{
    std::string stream("\x1b(D\x04\x00", 5);
    // 0x3840 is 14400, low byte first, and 14400 / 0x28 (40) = 360.
    stream += std::string("\x40\x38\x28\x28", 4);   // base 14400, 360 dpi both ways
    stream += "\x1br\x02";
    // Uncompressed, 2 rows of 0x0010 = 16 dots: two bytes per row, which is why exactly four data
    // bytes follow. The zeros inside make the explicit length necessary.
    stream += std::string("\x1b.\x00\x0a\x0a\x02\x10\x00", 8);
    stream += std::string("\xff\xff\x00\x0f", 4);
    stream += "\x0c";
    return stream;
}

// ESC ( S: the paper a job names, in 1/360 inch.
std::string paperCommand(std::uint32_t width, std::uint32_t length)
{
    std::string command("\x1b(S\x08\x00", 5);
    // Each side goes out as four bytes, low byte first: 1440 is 0x05A0, so A0 05 00 00. The two
    // sides fill the 8 bytes announced in the command's header.
    for (std::uint32_t side : {width, length})
        for (int shift = 0; shift < 32; shift += 8)
            command += char(side >> shift & 0xFF);
    return command;
}

// The width and height a PNG file's header gives.
std::pair<std::uint32_t, std::uint32_t> pictureSize(const std::filesystem::path& path)
{
    const std::string bytes = contentsOf(path);
    // PNG numbers are stored high byte first. A file that is too short or missing gives 0 instead
    // of a read past the end.
    auto at = [&](std::size_t offset) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i)
            value = value << 8 | std::uint8_t(bytes[offset + i]);
        return value;
    };
    // The 8-byte signature and the first chunk's length and type, 4 bytes each, come before the
    // width at 16; the height follows at 20.
    return {at(16), at(20)};
}

} // namespace

TEST(PrintJobs, StatusIsBusyWhilePrintingThenTakesTheConditionsThenIdle)
{
    PrintJobs jobs = jobsOf(R"({"printing": {"code": 3, "after": 4, "conditions": ["paper-out", "cover-open", "ready"]}})");
    EXPECT_EQ(jobs.statusWhilePrinting(), std::nullopt);
    const int job = jobs.begin();
    // Three bytes are below the "after" limit of 4, so only the busy code shows and no condition
    // is used up yet.
    jobs.append(job, "JOB");
    EXPECT_EQ(jobs.statusWhilePrinting(), (StatusFields{3, 0}));
    jobs.append(job, "\nPAGE 1\n");
    // The job now has 11 bytes, and each query takes the next condition: paper-out shows as error
    // 6, cover-open as 2, and ready as plain busy. Once the list is used up, the status stays busy
    // until the job ends.
    const StatusFields expected[] = {{0, 6}, {0, 2}, {3, 0}, {3, 0}};
    for (const StatusFields& fields : expected)
        EXPECT_EQ(jobs.statusWhilePrinting(), fields);
    jobs.end(job);
    EXPECT_EQ(jobs.statusWhilePrinting(), std::nullopt);
}

TEST(PrintJobs, AFixtureWithAnUnknownConditionOrBadPaperIsRefused)
{
    // In order: an unknown condition, a paper with one side, a zero resolution, a section that is
    // not an object, sizes not grouped in pairs, and a negative side.
    for (const char* json : {R"({"printing": {"conditions": ["jammed"]}})", R"({"replay": {"paper": [8.5]}})",
             R"({"replay": {"resolution": [0, 720]}})", R"({"printing": 3})", R"({"replay": {"papers": [4, 6]}})",
             R"({"replay": {"papers": [[4, -6]]}})"}) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(PrintJobs::fromFixture(platform::Json::parse(json).value()));
    }
}

// Pages are counted when they start: the second case has two PAGE lines but one ENDPAGE, and still
// reports 2. The data is kept unchanged even when the job does not end clean.
TEST(PrintJobs, TextJobsAreKeptAndEndCleanOnlyWithTheirEndLine)
{
    struct Case {
        const char* data;
        bool clean;
        int pages;
    } cases[] = {
        {"JOB\nPAGE 1\nENDPAGE 1 rows=4 ink=0\nPAGE 2\nENDPAGE 2 rows=4 ink=0\nENDJOB\n", true, 2},
        {"JOB\nPAGE 1\nENDPAGE 1 rows=4 ink=0\nPAGE 2\n", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        Folder folder;
        PrintJobs jobs = jobsOf("{}");
        jobs.setJobFolder(folder.path());
        std::string announced;
        jobs.setAnnouncer([&](const std::string& line) { announced = line; });
        const int job = jobs.begin();
        jobs.append(job, c.data);
        const JobSummary summary = jobs.end(job);
        EXPECT_EQ(summary.clean, c.clean);
        EXPECT_EQ(summary.pages, c.pages);
        EXPECT_EQ(contentsOf(folder.path() / ("job-" + std::to_string(job) + ".prn")), c.data);
        EXPECT_EQ(announced, summary.line());
    }
}

TEST(PrintJobs, ACommandStreamIsReplayedIntoOnePicturePerPage)
{
    Folder folder;
    PrintJobs jobs = jobsOf(R"({"replay": {"paper": [0.1, 0.1], "shrink": 1}})");
    jobs.setReplayFolder(folder.path());
    const int job = jobs.begin();
    jobs.append(job, cyanPage());
    jobs.append(job, cyanPage());
    const JobSummary summary = jobs.end(job);

    EXPECT_TRUE(summary.clean) << summary.ending;
    EXPECT_EQ(summary.pages, 2);
    EXPECT_EQ(summary.replayErrors, 0u);
    ASSERT_EQ(summary.pictures.size(), 2u);
    EXPECT_EQ(summary.pictures[1], folder.path() / "job-1-page-2.png");
    // The first byte of a PNG signature is not a letter; the name follows at offset 1.
    EXPECT_EQ(contentsOf(summary.pictures[0]).substr(1, 3), "PNG");
    // One page is 5 + 4 + 3 + 8 + 4 + 1 = 25 bytes, so the line reports bytes=50.
    EXPECT_EQ(summary.line(), "printer-sim job 1 end=clean bytes=" + std::to_string(2 * cyanPage().size())
            + " pages=2 replay=" + summary.pictures[0].string() + "," + summary.pictures[1].string());
}

TEST(PrintJobs, AJobIsReplayedOnThePaperItNamesWhenThePrinterTakesIt)
{
    // Sides are in 1/360 inch, so 1440 reads as 4.00 in and the picture at 360 dpi has the same
    // numbers in pixels. The A6 job's 2100 is not exactly the listed 5.83 in (2098.8), so the
    // match allows a small difference, and the picture takes the job's own size. The last case
    // checks that a huge side is refused even without a list.
    struct Case {
        const char* paper;
        std::string command;
        bool listed;         // the fixture lists the sizes the printer takes
        const char* token;
        std::uint32_t width, height; // of the picture, at 360 dpi; 0 when refused
    } cases[] = {
        {"4 x 6 in", paperCommand(1440, 2160), true, " paper=4.00x6.00in ", 1440, 2160},
        {"A6", paperCommand(1490, 2100), true, " paper=4.14x5.83in ", 1490, 2100},
        {"A4, which the printer does not take", paperCommand(2976, 4209), true, " paper-refused=8.27x11.69in", 0, 0},
        {"none: the loaded paper", "", true, " pages=1 replay=", 1440, 2160},
        {"5 x 7 in where the fixture lists none", paperCommand(1800, 2520), false, " paper=5.00x7.00in ", 1800, 2520},
        {"larger than any sheet", paperCommand(0xFFFFFFFF, 2160), false, " paper-refused=11930464.71x6.00in", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        Folder folder;
        PrintJobs jobs = jobsOf(c.listed ? R"({"replay": {"paper": [4, 6], "papers": [[4, 6], [4.14, 5.83]], "shrink": 1}})"
                                         : R"({"replay": {"paper": [4, 6], "shrink": 1}})");
        jobs.setReplayFolder(folder.path());
        const int job = jobs.begin();
        jobs.append(job, "\x1b@" + c.command + cyanPage());
        const JobSummary summary = jobs.end(job);
        EXPECT_TRUE(summary.clean) << summary.ending;
        EXPECT_EQ(summary.pages, 1);
        EXPECT_EQ(summary.replayErrors, 0u);
        EXPECT_NE(summary.line().find(c.token), std::string::npos) << summary.line();
        // A refused paper leaves no picture to measure, yet the job still counts as clean, with
        // one page and no replay errors.
        if (!c.width) {
            EXPECT_TRUE(summary.pictures.empty());
            continue;
        }
        ASSERT_EQ(summary.pictures.size(), 1u);
        EXPECT_EQ(pictureSize(summary.pictures[0]), std::make_pair(c.width, c.height));
    }
}

TEST(PrintJobs, ALongJobIsReplayedAWindowOfPagesAtATime)
{
    // Windows smaller than a page, so that they grow to hold one; each later page draws in the colour the
    // first one selected.
    const std::string first = cyanPage();
    // Starting at the raster command drops the first 12 bytes, the unit and colour settings, so a
    // later page depends on state carried over from earlier windows.
    const std::string later = first.substr(first.find("\x1b."));
    Folder folder;
    PrintJobs jobs = jobsOf(R"({"replay": {"paper": [0.1, 0.1], "shrink": 1}})");
    jobs.setReplayFolder(folder.path());
    jobs.setReplayWindow(8);
    const int job = jobs.begin();
    jobs.append(job, first);
    for (int page = 2; page <= 40; ++page)
        jobs.append(job, later);
    const JobSummary summary = jobs.end(job);

    EXPECT_TRUE(summary.clean) << summary.ending;
    EXPECT_EQ(summary.pages, 40);
    EXPECT_EQ(summary.replayErrors, 0u);
    ASSERT_EQ(summary.pictures.size(), 40u);
    EXPECT_EQ(summary.pictures[39], folder.path() / "job-1-page-40.png");
    // Identical files show that the carried state survived every window change up to the last
    // page.
    EXPECT_EQ(contentsOf(summary.pictures[39]), contentsOf(summary.pictures[0]));
}

TEST(PrintJobs, AStreamCutInARasterBlockEndsCut)
{
    PrintJobs jobs = jobsOf("{}");
    const int job = jobs.begin();
    const std::string page = cyanPage();
    // Cutting 3 of the 25 bytes removes the form feed and the second raster row, leaving two of
    // the four announced data bytes.
    jobs.append(job, page.substr(0, page.size() - 3));
    const JobSummary summary = jobs.end(job);
    EXPECT_FALSE(summary.clean);
    EXPECT_NE(summary.ending.find("cut short"), std::string::npos) << summary.ending;
}
