// A PDF printed on a queue of a private CUPS scheduler comes out of the simulated printer as that PDF,
// halftoned, page by page: the scheduler runs the filter, the filter the prefilter and the printer-command
// stage, which halftones the bands and weaves them into the command stream that reaches the printer
// through the I/O plug-in. The printer keeps the stream of each job; the test replays it with the
// middleware's replayer and compares it with poppler's rendering of the PDF at the print resolution.
#include <testing/PdfFixture.h>
#include "PrintRoad.h"

#include <linewright/replay/EclDecoder.h>
#include <linewright/replay/EclReplayer.h>
#include <linewright/replay/ReplayImage.h>
#include <demo/SampleDocument.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <csignal>
#include <fstream>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>

using namespace print_road;

namespace {

// Rows per compared band: a third of an inch.
constexpr int kBand = 240;

// A PDF of 4 x 6 in pages whose text is set in an embedded compact (Type 1C) subset font program with the
// Mac Roman encoding, the program taken from the system's copy of an outline font; empty when it is
// missing. Each page shows its lines, accented letters of the encoding's upper half among them.
std::string compactFontDocument(const std::vector<std::vector<std::string>>& pages = {{"Hello Type", "One C text"}})
{
    const std::string font = contentsOf("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
    auto word = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes && at + i < font.size(); ++i)
            value = value << 8 | std::uint8_t(font[at + i]);
        return value;
    };
    std::string program;
    for (std::uint32_t table = 0; font.size() > 12 && table < word(4, 2); ++table) {
        const std::size_t entry = 12 + 16 * std::size_t(table);
        if (font.compare(entry, 4, "CFF ") == 0 && word(entry + 8, 4) + word(entry + 12, 4) <= font.size())
            program = font.substr(word(entry + 8, 4), word(entry + 12, 4));
    }
    if (program.empty())
        return {};
    std::string widths;
    for (int code = 32; code <= 255; ++code)
        widths += "556 ";
    PdfFixture fixture;
    fixture.set(3, "<< /Type /Font /Subtype /Type1 /BaseFont /QXRTVA+NimbusSans-Regular /FirstChar 32 /LastChar 255"
                   " /Widths [" + widths + "] /Encoding /MacRomanEncoding /FontDescriptor 4 0 R >>");
    fixture.set(4, "<< /Type /FontDescriptor /FontName /QXRTVA+NimbusSans-Regular /Flags 32 /FontBBox [-210 -300 1100 950]"
                   " /ItalicAngle 0 /Ascent 950 /Descent -300 /CapHeight 730 /StemV 90 /FontFile3 5 0 R >>");
    fixture.set(5, PdfFixture::stream(program, "/Subtype /Type1C"));
    std::string kids;
    for (const auto& lines : pages) {
        std::string text = "BT /F1 40 Tf 20 330 Td";
        for (const std::string& line : lines)
            text += " (" + line + ") Tj 0 -60 Td";
        const int contents = fixture.add(PdfFixture::stream(text + " ET"));
        const int page = fixture.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 288 432] /Contents "
            + std::to_string(contents) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        kids += std::to_string(page) + " 0 R ";
    }
    fixture.set(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    const auto bytes = fixture.bytes();
    return std::string(bytes.begin(), bytes.end());
}

// Darkness (0 white, 1 black) summed over the rows from `top` up to `bottom` of a grey picture kWidth wide.
double darkness(const std::vector<std::uint8_t>& grey, int top, int bottom)
{
    double sum = 0;
    for (std::size_t i = std::size_t(top) * kWidth; i < std::size_t(bottom) * kWidth && i < grey.size(); ++i)
        sum += 1.0 - grey[i] / 255.0;
    return sum;
}

// Darkness (0 white, 1 black) of each band of rows of a grey picture of kWidth x kHeight.
std::vector<double> bandDarkness(const std::vector<std::uint8_t>& grey)
{
    std::vector<double> bands;
    for (int top = 0; top < kHeight; top += kBand) {
        double sum = 0;
        for (int y = top; y < top + kBand; ++y)
            for (int x = 0; x < kWidth; ++x)
                sum += 1.0 - grey[static_cast<std::size_t>(y) * kWidth + x] / 255.0;
        bands.push_back(sum / (double(kBand) * kWidth));
    }
    return bands;
}

// Poppler's rendering of each page at the print resolution, in grey.
std::vector<std::vector<std::uint8_t>> renderedPages(const fs::path& pdf, const fs::path& folder)
{
    const std::string command = "pdftoppm -r " + std::to_string(kResolution) + " -gray " + pdf.string() + " "
        + (folder / "rendered").string();
    std::vector<std::vector<std::uint8_t>> pages;
    if (std::system(command.c_str()) != 0)
        return pages;
    for (int page = 1;; ++page) {
        const fs::path file = folder / ("rendered-" + std::to_string(page) + ".pgm");
        if (!fs::exists(file))
            break;
        std::istringstream in(contentsOf(file));
        std::string magic;
        int width = 0, height = 0, maximum = 0;
        in >> magic >> width >> height >> maximum;
        in.get();
        std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * height);
        in.read(reinterpret_cast<char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        if (width != kWidth || height != kHeight)
            return {};
        pages.push_back(std::move(grey));
    }
    return pages;
}

// Ink amounts of a page in percent of the page, in the order cyan, magenta, yellow, black.
using InkCoverage = std::array<double, 4>;

// Ghostscript's ink amounts of each page of a PDF rendered at the print resolution.
std::vector<InkCoverage> ghostscriptCoverage(const fs::path& pdf, const fs::path& folder)
{
    const fs::path report = folder / "ink-coverage.txt";
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ink_cov -r" + std::to_string(kResolution)
        + " -o " + report.string() + " " + pdf.string();
    std::vector<InkCoverage> pages;
    if (std::system(command.c_str()) != 0)
        return pages;
    std::istringstream lines(contentsOf(report));
    InkCoverage page{};
    while (lines >> page[0] >> page[1] >> page[2] >> page[3]) {
        pages.push_back(page);
        lines.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return pages;
}

struct ReplayedPage {
    std::vector<std::uint8_t> grey;
    InkCoverage coverage{};
};

// The replay of a job's stream, each page as the grey a viewer would see of its inks and the ink each
// plane carries (a large dot a whole pixel's ink, a medium two thirds, a small one third).
std::vector<ReplayedPage> replayedPages(const fs::path& stream, int bitsPerPixel, std::vector<std::string>& errors)
{
    const std::string bytes = contentsOf(stream);
    const auto decoded = linewright::EclDecoder::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    linewright::ReplaySettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hResolution = settings.vResolution = kResolution;
    settings.bitsPerPixel = bitsPerPixel;
    const auto replay = linewright::EclReplayer::replay(decoded, settings);
    errors = replay.errors;
    std::vector<ReplayedPage> pages;
    for (const auto& page : replay.pages) {
        if (page.empty())
            continue;
        ReplayedPage replayed;
        const auto image = linewright::replayImage(page, kWidth, kHeight, 1, bitsPerPixel);
        replayed.grey.resize(static_cast<std::size_t>(kWidth) * kHeight);
        for (std::size_t i = 0; i < replayed.grey.size(); ++i) {
            const std::uint8_t* p = &image.pixels[i * 3];
            replayed.grey[i] = static_cast<std::uint8_t>(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
        }
        // The middleware's colour codes: 2 cyan, 1 magenta, 4 yellow, 0 black.
        const std::pair<int32_t, std::size_t> inks[] = {{2, 0}, {1, 1}, {4, 2}, {0, 3}};
        for (const auto& [code, at] : inks) {
            const auto plane = page.find(code);
            if (plane == page.end())
                continue;
            double ink = 0;
            for (int32_t y = 0; y < plane->second.height; ++y)
                for (int32_t x = 0; x < plane->second.width; ++x)
                    ink += linewright::inkOf(plane->second, x, y, bitsPerPixel);
            replayed.coverage[at] = 100.0 * ink / (double(kWidth) * kHeight);
        }
        pages.push_back(std::move(replayed));
    }
    return pages;
}

} // namespace

class PrintRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* program : {"/usr/sbin/cupsd", "/usr/bin/pdftoppm", "/usr/bin/cancel"})
            ASSERT_TRUE(fs::exists(program)) << program << " is installed by the set-up script";
        ASSERT_TRUE(fs::exists(PRINT_ROAD_QUEUE_PPD)) << "the print queue is built with the whole tree";
    }
};

TEST_F(PrintRoadTest, ThreePagesComeOutAsThePdfRenderedAtThePrintResolutionInEachPrintMode)
{
    struct Case {
        const char* quality;  // the queue's print quality, which chooses the stage's print mode
        const char* mode;
        int bitsPerPixel;
    } cases[] = {{"Draft", "Draft (dither, one bit a dot)", 1}, {"Normal", "Standard (dither)", 2},
        {"High", "Fine (error diffusion)", 2}};
    PrintRoad road(kTwoWayPrinter);
    ASSERT_TRUE(road.isReady());
    const fs::path pdf = road.folder() / "sample.pdf";
    std::ofstream(pdf, std::ios::binary) << suite_demo::sampleDocument();
    const auto rendered = renderedPages(pdf, road.folder());
    ASSERT_EQ(rendered.size(), 3u);
    const auto inks = ghostscriptCoverage(pdf, road.folder());
    ASSERT_EQ(inks.size(), 3u) << "Ghostscript is installed by the set-up script";
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const int job = road.print(pdf, std::string("PageSize=4x6 cupsPrintQuality=") + c.quality);
        ASSERT_GT(job, 0) << cupsLastErrorString();
        const JobState done = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_CANCELED; });
        EXPECT_EQ(done.state, IPP_JSTATE_COMPLETED) << done.reasons << " " << done.printerMessage;
        const std::string line = road.jobLine();
        ++number;
        EXPECT_EQ(line.rfind("printer-sim job " + std::to_string(number) + " end=clean ", 0), 0u) << line;
        EXPECT_NE(line.find(" pages=3"), std::string::npos) << line;

        std::vector<std::string> errors;
        const auto replayed = replayedPages(road.jobFile(number), c.bitsPerPixel, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        ASSERT_EQ(replayed.size(), rendered.size());
        // The demo model's colour tables are synthetic: saturated blues of the picture come out up to a
        // tenth darker than they are drawn, while text, greys and the colour ramp stay within 5 percent.
        const double tolerance[] = {0.05, 0.05, 0.12};
        for (std::size_t page = 0; page < rendered.size(); ++page) {
            // Each ink's amount is within two percent of the page of what a general-purpose renderer puts down.
            for (std::size_t ink = 0; ink < 4; ++ink) {
                SCOPED_TRACE("page " + std::to_string(page + 1) + ", ink " + "CMYK"[ink]);
                EXPECT_NEAR(replayed[page].coverage[ink], inks[page][ink], 2.0);
            }
            const auto want = bandDarkness(rendered[page]);
            const auto got = bandDarkness(replayed[page].grey);
            for (std::size_t band = 0; band < want.size(); ++band) {
                SCOPED_TRACE("page " + std::to_string(page + 1) + ", band " + std::to_string(band));
                if (want[band] == 0.0)
                    EXPECT_EQ(got[band], 0.0) << "white stays empty";
                else
                    EXPECT_NEAR(got[band], want[band], tolerance[page]);
            }
        }
    }
}

namespace {

// A mark of the geometry document, in points from the page's top-left corner.
struct Mark {
    double x, y, width, height;
    bool red;  // else black
};

// Five marks on a page of `width` x `height` points: one near each corner, inside the printer's margins,
// and a red bar across the middle.
std::vector<Mark> marksOf(double width, double height)
{
    return {{20, 20, 40, 30, false}, {width - 60, 20, 40, 30, false}, {20, height - 50, 40, 30, false},
        {width - 60, height - 50, 40, 30, false}, {width / 2 - 60, height / 2 - 12, 120, 24, true}};
}

std::string geometryDocument(double width, double height)
{
    std::string content;
    for (const Mark& mark : marksOf(width, height))
        content += std::string(mark.red ? "1 0 0 rg " : "0 g ") + std::to_string(mark.x) + " "
            + std::to_string(height - mark.y - mark.height) + " " + std::to_string(mark.width) + " "
            + std::to_string(mark.height) + " re f ";
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " "
                       + std::to_string(height) + "] /Contents 4 0 R >>");
    fixture.set(4, PdfFixture::stream(content));
    const auto bytes = fixture.bytes();
    return std::string(bytes.begin(), bytes.end());
}

// The mean colour of a square of 2 x 2 points centred at (x, y) points of a replayed page.
std::array<double, 3> colourAround(const suite_demo::RgbPicture& page, double perPoint, double x, double y)
{
    std::array<double, 3> sum {};
    int count = 0;
    for (int yy = int((y - 1) * perPoint); yy < int((y + 1) * perPoint); ++yy)
        for (int xx = int((x - 1) * perPoint); xx < int((x + 1) * perPoint); ++xx) {
            if (xx < 0 || yy < 0 || xx >= page.width || yy >= page.height)
                continue;
            for (std::size_t c = 0; c < 3; ++c)
                sum[c] += page.pixels[(std::size_t(yy) * std::size_t(page.width) + std::size_t(xx)) * 3 + c];
            ++count;
        }
    for (double& c : sum)
        c = count ? c / count : 255;
    return sum;
}

} // namespace

TEST_F(PrintRoadTest, EveryPrintModeOnEveryPaperPutsTheMarksWhereTheDocumentHasThem)
{
    // The demo model's papers, each printed with a document of its own size, in each print mode: the
    // printer's replayed sheet is the paper's size, and each mark stands where the document has it,
    // solid inside and clean just beyond each of its sides.
    struct Paper {
        const char* name;
        double width, height;
    } const papers[] = {{"4x6", 288, 432}, {"4x6.Fullbleed", 288, 432}, {"A6", 298, 420}, {"A6.Fullbleed", 298, 420}};
    const char* const qualities[] = {"Draft", "Normal", "High"};
    PrintRoad road(kTwoWayPrinter);
    ASSERT_TRUE(road.isReady());
    int number = 0;
    for (const Paper& paper : papers) {
        const fs::path pdf = road.folder() / (std::string(paper.name) + ".pdf");
        std::ofstream(pdf, std::ios::binary) << geometryDocument(paper.width, paper.height);
        for (const char* quality : qualities) {
            SCOPED_TRACE(std::string(paper.name) + ", " + quality);
            const int job = road.print(pdf, std::string("PageSize=") + paper.name + " cupsPrintQuality=" + quality);
            ASSERT_GT(job, 0) << cupsLastErrorString();
            const JobState done = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_CANCELED; });
            EXPECT_EQ(done.state, IPP_JSTATE_COMPLETED) << done.reasons << " " << done.printerMessage;
            const std::string line = road.jobLine();
            ++number;
            EXPECT_EQ(line.find("replay-errors="), std::string::npos) << line;
            const auto pages = road.replayedPictures(number);
            ASSERT_EQ(pages.size(), 1u) << line;
            const suite_demo::RgbPicture& page = pages.front();
            // The printer's replay shows a quarter of the print resolution.
            const double perPoint = kResolution / 4 / 72.0;
            EXPECT_NEAR(page.width, paper.width * perPoint, 2);
            EXPECT_NEAR(page.height, paper.height * perPoint, 2);
            for (const Mark& mark : marksOf(paper.width, paper.height)) {
                SCOPED_TRACE("the mark at " + std::to_string(int(mark.x)) + ", " + std::to_string(int(mark.y)) + " pt");
                const auto inside = colourAround(page, perPoint, mark.x + mark.width / 2, mark.y + mark.height / 2);
                if (mark.red)
                    EXPECT_TRUE(inside[0] > 150 && inside[1] < 100 && inside[2] < 100) << inside[0] << " " << inside[1] << " " << inside[2];
                else
                    EXPECT_TRUE(inside[0] < 80 && inside[1] < 80 && inside[2] < 80) << inside[0] << " " << inside[1] << " " << inside[2];
                // Solid to its edges, 3 points in, and white 3 points beyond them.
                const double cx = mark.x + mark.width / 2, cy = mark.y + mark.height / 2;
                const std::pair<double, double> in[] = {{mark.x + 3, cy}, {mark.x + mark.width - 3, cy}, {cx, mark.y + 3},
                    {cx, mark.y + mark.height - 3}};
                const std::pair<double, double> out[] = {{mark.x - 3, cy}, {mark.x + mark.width + 3, cy}, {cx, mark.y - 3},
                    {cx, mark.y + mark.height + 3}};
                for (auto [x, y] : in)
                    EXPECT_LT(colourAround(page, perPoint, x, y)[1], 100) << "inside at " << x << ", " << y;
                for (auto [x, y] : out) {
                    const auto c = colourAround(page, perPoint, x, y);
                    EXPECT_TRUE(c[0] > 240 && c[1] > 240 && c[2] > 240) << "beyond at " << x << ", " << y << ": " << c[1];
                }
            }
        }
    }
}

TEST_F(PrintRoadTest, ACancelDuringPageTwoEndsTheJobCancelledWithThePrintersStreamWhole)
{
    PrintRoad road(kTwoWayPrinter);
    ASSERT_TRUE(road.isReady());
    const fs::path pdf = road.folder() / "sample.pdf";
    std::ofstream(pdf, std::ios::binary) << suite_demo::sampleDocument();
    const int job = road.print(pdf, "PageSize=4x6");
    ASSERT_GT(job, 0) << cupsLastErrorString();
    const JobState printing = road.waitFor(job, [](const JobState& s) {
        return s.printerMessage.find("page 2") != std::string::npos || s.state >= IPP_JSTATE_CANCELED;
    });
    ASSERT_EQ(printing.state, IPP_JSTATE_PROCESSING) << printing.printerMessage;
    EXPECT_EQ(std::system(("cancel " + std::to_string(job)).c_str()), 0);

    const JobState ended = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_CANCELED; });
    EXPECT_EQ(ended.state, IPP_JSTATE_CANCELED) << ended.reasons;
    const std::string line = road.jobLine();
    EXPECT_EQ(line.rfind("printer-sim job 1 end=clean ", 0), 0u) << line;
    EXPECT_EQ(line.find(" pages=3"), std::string::npos) << line;
}

TEST_F(PrintRoadTest, APrinterOutOfPaperShowsItsMessageInTheJobsState)
{
    PrintRoad road(R"({"name": "NV-Demo 300", "kind": "network", "twoWay": true,
        "deviceID": "MFG:NORVO;CMD:D4;MDL:NV-Demo 300;CLS:PRINTER;", "status": {"codes": [4]},
        "printing": {"after": 20000, "conditions": ["paper-out"]}})");
    ASSERT_TRUE(road.isReady());
    const fs::path pdf = road.folder() / "sample.pdf";
    std::ofstream(pdf, std::ios::binary) << suite_demo::sampleDocument();
    const int job = road.print(pdf, "PageSize=4x6");
    ASSERT_GT(job, 0) << cupsLastErrorString();

    const JobState waiting = road.waitFor(job, [](const JobState& s) {
        return s.printerMessage.find("out of paper") != std::string::npos || s.state >= IPP_JSTATE_CANCELED;
    });
    EXPECT_EQ(waiting.state, IPP_JSTATE_PROCESSING);
    EXPECT_NE(waiting.printerMessage.find("The printer is out of paper. Load paper"), std::string::npos)
        << waiting.printerMessage;
    EXPECT_NE(PrintRoad::printerAttributes()["printer-state-reasons"].find("media-empty-error"), std::string::npos);
    // The job waits for paper until it is cancelled; the condition ends with it.
    EXPECT_EQ(std::system(("cancel " + std::to_string(job)).c_str()), 0);
    const JobState ended = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_CANCELED; });
    EXPECT_EQ(ended.state, IPP_JSTATE_CANCELED);
    // The scheduler calls the job cancelled at once; the filter removes the reason as it ends.
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    std::string reasons = PrintRoad::printerAttributes()["printer-state-reasons"];
    while (reasons.find("media-empty-error") != std::string::npos && std::chrono::steady_clock::now() < deadline) {
        road.printer().nextLine(std::chrono::milliseconds(100));
        reasons = PrintRoad::printerAttributes()["printer-state-reasons"];
    }
    EXPECT_EQ(reasons.find("media-empty-error"), std::string::npos) << reasons;
}

TEST_F(PrintRoadTest, ADocumentThatCannotBeReadAndASwitchedOffPrinterEachSayWhy)
{
    PrintRoad road(kTwoWayPrinter);
    ASSERT_TRUE(road.isReady());
    // Nothing listens on port 1 of the loopback interface.
    ASSERT_TRUE(road.addQueue("Switched_Off", "vekp://127.0.0.1:1"));
    std::string noise(4000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = char(i * 7919 % 251);
    const std::string pages = barPages(2);
    struct Case {
        const char* name;
        std::string file;
        const char* queue;
        int state;
        std::string message;
    } cases[] = {
        // The job ends; the queue goes on with the next.
        {"damaged", "%PDF-1.4\nThis is no PDF: no objects, no cross-reference table.\n", PrintRoad::kQueue,
            IPP_JSTATE_CANCELED, "The document cannot be read: it is damaged or is no PDF."},
        {"cut short", pages.substr(0, pages.size() / 2), PrintRoad::kQueue, IPP_JSTATE_CANCELED,
            "The document cannot be read: it is damaged or is no PDF."},
        {"random bytes", noise, PrintRoad::kQueue, IPP_JSTATE_CANCELED,
            "The document cannot be read: it is damaged or is no PDF."},
        // Held until the scheduler tries it again.
        {"switched-off printer", pages, "Switched_Off", IPP_JSTATE_HELD, "The printer does not answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = road.folder() / "document.pdf";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.file;
        const int job = road.print(file, "document-format=application/pdf", c.queue);
        ASSERT_GT(job, 0) << cupsLastErrorString();
        const JobState ended = road.waitFor(job, [&](const JobState& s) {
            return s.state == c.state || s.state >= IPP_JSTATE_STOPPED;
        });
        EXPECT_EQ(ended.state, c.state) << ended.reasons << " " << ended.printerMessage;
        EXPECT_EQ(ended.printerMessage, c.message);
        auto queue = PrintRoad::printerAttributes(c.queue);
        EXPECT_EQ(queue["printer-is-accepting-jobs"], "true");
        EXPECT_NE(queue["printer-state"], "stopped") << queue["printer-state-message"];
        // A job that ended takes its message with it; a held one leaves it on the queue it waits on.
        if (c.state == IPP_JSTATE_CANCELED) {
            EXPECT_EQ(queue["printer-state-message"].find(c.message), std::string::npos) << queue["printer-state-message"];
        }
        if (c.state == IPP_JSTATE_HELD) {
            EXPECT_EQ(std::system(("cancel " + std::to_string(job)).c_str()), 0);
        }
    }
    // The queue still prints.
    const fs::path file = road.folder() / "two.pdf";
    std::ofstream(file, std::ios::binary) << pages;
    const int job = road.print(file, "");
    const JobState done = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_CANCELED; });
    EXPECT_EQ(done.state, IPP_JSTATE_COMPLETED) << done.reasons << " " << done.printerMessage;
}

TEST_F(PrintRoadTest, ADocumentCutShortEndsWithTheDriversMessageEveryTime)
{
    // The check refuses it at once while the scheduler's own PDF filter and the driver's filter still
    // run; whichever program ends first, the job reads the driver's words, never that a filter failed.
    PrintRoad road(kTwoWayPrinter);
    ASSERT_TRUE(road.isReady());
    const std::string pages = barPages(2);
    const fs::path file = road.folder() / "cut.pdf";
    std::ofstream(file, std::ios::binary) << pages.substr(0, pages.size() / 2);
    for (int run = 1; run <= 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int job = road.print(file, "document-format=application/pdf");
        ASSERT_GT(job, 0) << cupsLastErrorString();
        const JobState ended = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_STOPPED; });
        EXPECT_EQ(ended.state, IPP_JSTATE_CANCELED) << ended.reasons;
        EXPECT_EQ(ended.printerMessage, "The document cannot be read: it is damaged or is no PDF.");
    }
}

TEST_F(PrintRoadTest, TheStandardJobOptionsArePrintedOnceEachAndCountedInThePageLog)
{
    struct Case {
        int pages;
        const char* options;
        int sheets;
    } cases[] = {
        {2, "copies=2", 4},
        {2, "page-ranges=2", 1},
        {3, "number-up=2", 2},
        {3, "copies=2 page-ranges=2-3 number-up=2", 2},
        {3, "page-set=odd", 2},
        {2, "number-up=2 com.apple.print.PrintSettings.PMLayoutRows=2 com.apple.print.PrintSettings.PMLayoutColumns=1", 1},
    };
    PrintRoad road(kTwoWayPrinter);
    ASSERT_TRUE(road.isReady());
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const fs::path file = road.folder() / "bars.pdf";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << barPages(c.pages);
        const int job = road.print(file, c.options);
        ASSERT_GT(job, 0) << cupsLastErrorString();
        const JobState done = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_CANCELED; });
        EXPECT_EQ(done.state, IPP_JSTATE_COMPLETED) << done.reasons << " " << done.printerMessage;
        const std::string line = road.jobLine();
        ++number;
        EXPECT_EQ(line.rfind("printer-sim job " + std::to_string(number) + " end=clean ", 0), 0u) << line;
        EXPECT_NE(line.find(" pages=" + std::to_string(c.sheets)), std::string::npos) << line;
        EXPECT_EQ(done.impressions, c.sheets);
        // The page log's count of the job: "QUEUE USER JOB [DATE] total SHEETS ...".
        std::istringstream log(road.pageLog());
        int logged = -1;
        for (std::string entry; std::getline(log, entry);)
            if (auto at = entry.find(" " + std::to_string(job) + " ["); at != std::string::npos && entry.find("] total ", at) != std::string::npos)
                logged = std::atoi(entry.c_str() + entry.find("] total ", at) + 8);
        EXPECT_EQ(logged, c.sheets) << road.pageLog();
    }
}

TEST_F(PrintRoadTest, TheQueueShowsThePrintersInksAndFollowsTheirChange)
{
    const std::string printer = R"({"name": "NV-Demo 300", "kind": "network", "twoWay": true,
        "deviceID": "MFG:NORVO;CMD:D4;MDL:NV-Demo 300;CLS:PRINTER;", "status": {"codes": [4], "ink": "INK"}})";
    auto withInk = [&](const char* ink) {
        std::string fixture = printer;
        fixture.replace(fixture.find("INK"), 3, ink);
        return fixture;
    };
    PrintRoad road(withInk("03400250400530010360"));
    ASSERT_TRUE(road.isReady());
    const fs::path file = road.folder() / "one.pdf";
    std::ofstream(file, std::ios::binary) << barPages(1);
    struct Case {
        const char* ink;
        const char* levels;
    } cases[] = {{"03400250400530010360", "96,48"}, {"03400250400510010320", "32,16"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ink);
        // The printer reads its fixture again when it changed.
        std::ofstream(road.folder() / "printer.json", std::ios::trunc) << withInk(c.ink);
        const int job = road.print(file, "");
        ASSERT_GT(job, 0) << cupsLastErrorString();
        const JobState done = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_CANCELED; });
        EXPECT_EQ(done.state, IPP_JSTATE_COMPLETED) << done.reasons;
        auto queue = PrintRoad::printerAttributes();
        EXPECT_EQ(queue["marker-names"], "Black,Colour");
        EXPECT_EQ(queue["marker-colors"], "#000000,#FF00FF#FF80FF");
        EXPECT_EQ(queue["marker-levels"], c.levels);
        EXPECT_EQ(queue["marker-types"], "ink-cartridge,ink-cartridge");
    }
}

TEST_F(PrintRoadTest, AJobCancelledAtThePrintersPanelEndsBeforeItsLastPageWithTheStreamWhole)
{
    PrintRoad road(R"({"name": "NV-Demo 300", "kind": "network", "twoWay": true,
        "deviceID": "MFG:NORVO;CMD:D4;MDL:NV-Demo 300;CLS:PRINTER;", "status": {"codes": [4]},
        "printing": {"after": 20000, "conditions": ["cancelled"]}})");
    ASSERT_TRUE(road.isReady());
    const fs::path pdf = road.folder() / "sample.pdf";
    std::ofstream(pdf, std::ios::binary) << suite_demo::sampleDocument();
    const int job = road.print(pdf, "PageSize=4x6");
    ASSERT_GT(job, 0) << cupsLastErrorString();

    // The status monitor cancels the job through the filter, which ends as it ends a cancelled job: with
    // success, before the last page, the printer's stream whole.
    const JobState ended = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_STOPPED; });
    EXPECT_EQ(ended.state, IPP_JSTATE_COMPLETED) << ended.reasons;
    const std::string line = road.jobLine();
    EXPECT_EQ(line.rfind("printer-sim job 1 end=clean ", 0), 0u) << line;
    EXPECT_EQ(line.find(" pages=3"), std::string::npos) << line;
}

namespace {

// Prints the document, its pages first drawn by poppler into `rendered`, with the options as the road's
// first job, which must come out on one sheet: `sheet` is that sheet replayed in the queue's default
// quality, the standard mode of two bits a dot.
void printOnOneSheet(PrintRoad& road, const std::string& document, const std::string& name, const std::string& options,
    std::size_t pages, std::vector<std::vector<std::uint8_t>>& rendered, ReplayedPage& sheet)
{
    ASSERT_FALSE(document.empty()) << "the outline fonts are installed by the set-up script";
    const fs::path pdf = road.folder() / name;
    std::ofstream(pdf, std::ios::binary) << document;
    rendered = renderedPages(pdf, road.folder());
    ASSERT_EQ(rendered.size(), pages);
    const int job = road.print(pdf, options);
    ASSERT_GT(job, 0) << cupsLastErrorString();
    const JobState done = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_CANCELED; });
    EXPECT_EQ(done.state, IPP_JSTATE_COMPLETED) << done.reasons << " " << done.printerMessage;
    EXPECT_NE(road.jobLine().find(" pages=1"), std::string::npos);
    std::vector<std::string> errors;
    auto replayed = replayedPages(road.jobFile(1), 2, errors);
    ASSERT_EQ(replayed.size(), 1u);
    sheet = std::move(replayed[0]);
}

} // namespace

TEST_F(PrintRoadTest, TextInAnEmbeddedCompactFontPrintsAsItIsDrawn)
{
    PrintRoad road(kTwoWayPrinter);
    ASSERT_TRUE(road.isReady());
    std::vector<std::vector<std::uint8_t>> rendered;
    ReplayedPage sheet;
    ASSERT_NO_FATAL_FAILURE(printOnOneSheet(road, compactFontDocument(), "compact-font.pdf", "PageSize=4x6", 1, rendered, sheet));
    const auto want = bandDarkness(rendered[0]);
    const auto got = bandDarkness(sheet.grey);
    int textBands = 0;
    for (std::size_t band = 0; band < want.size(); ++band) {
        SCOPED_TRACE("band " + std::to_string(band));
        if (want[band] > 0.01)
            ++textBands;
        EXPECT_NEAR(got[band], want[band], 0.05);
    }
    EXPECT_GE(textBands, 2) << "both lines of text are drawn";
}

TEST_F(PrintRoadTest, TextInACompactSubsetFontPrintsTwoPagesPerSheetEachPageTurned)
{
    PrintRoad road(kTwoWayPrinter);
    ASSERT_TRUE(road.isReady());
    // Mac Roman's upper half: 0x8E e acute, 0x96 n tilde, 0x9A o diaeresis.
    const std::string document = compactFontDocument({{"Hello Type", "One C text", "caf\x8e ni\x96o"},
        {"Second page", "sch\x9an gr\x9a\x9a" "e", "of the job"}});
    std::vector<std::vector<std::uint8_t>> rendered;
    ReplayedPage sheet;
    ASSERT_NO_FATAL_FAILURE(printOnOneSheet(road, document, "compact-font-pages.pdf", "PageSize=4x6 number-up=2", 2, rendered, sheet));

    // The sheet holds both pages, each turned a quarter and scaled into its half of the sheet (inset
    // 1.25 mm on every side): each half carries the ink of one of the pages at that scale.
    const double inset = 3.543307, scale = std::min((288 - 2 * inset) / 432, (216 - 2 * inset) / 288);
    std::array<double, 2> halves = {darkness(sheet.grey, 0, kHeight / 2), darkness(sheet.grey, kHeight / 2, kHeight)};
    std::array<double, 2> pages = {scale * scale * darkness(rendered[0], 0, kHeight), scale * scale * darkness(rendered[1], 0, kHeight)};
    std::sort(halves.begin(), halves.end());
    std::sort(pages.begin(), pages.end());
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_GT(pages[i], 0);
        EXPECT_NEAR(halves[i] / pages[i], 1.0, 0.15) << "a page's text is on its half of the sheet";
    }
}
