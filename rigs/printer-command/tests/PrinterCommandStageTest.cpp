// The printer-command stage bound from its framework in a sandbox driver folder and sent jobs as the
// filter sends them: its stream, replayed by the middleware's replayer, holds exactly the planes that the
// halftoning host makes of the same image, in the dither and the error-diffusion mode; a cancel from
// another thread ends the stream cleanly.
#include "ModelResources.h"

#include <printer-command/ZIDIRuzMessages.h>

#include <linewright/replay/EclDecoder.h>
#include <linewright/replay/EclReplayer.h>

#include <platform/core/Bundle.h>
#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Value.h>

#include <testing/RecordedOutput.h>
#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kDriverBase = "/Library/Printers/NORVO/Demo";

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // three bytes a pixel
};

// Hues across, lightness down, and a dark square: every ink gets light, mid and full tones.
RgbImage testImage(int width, int height)
{
    RgbImage image{width, height, std::vector<uint8_t>(std::size_t(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.pixels[(std::size_t(y) * width + x) * 3];
            const int light = 255 - 255 * y / height;
            p[0] = uint8_t(light * x / width);
            p[1] = uint8_t(light * (width - x) / width);
            p[2] = uint8_t(light * ((x + y) % 50) / 50);
            if (x > width / 3 && x < width / 2 && y > height / 3 && y < height / 2)
                p[0] = p[1] = p[2] = 20;
        }
    return image;
}

// Pixels with a channel below the middle: what the stage's trace counts as ink.
long darkPixels(const RgbImage& image)
{
    long dark = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 3)
        dark += image.pixels[i] < 128 || image.pixels[i + 1] < 128 || image.pixels[i + 2] < 128;
    return dark;
}

class StageSandbox {
public:
    StageSandbox() : m_root(m_folder.path())
    {
        const fs::path libraries = m_folder.path() / kDriverBase.substr(1) / "Libraries";
        fs::create_directories(libraries);
        for (const char* framework : {"ZIDIRuz.framework", "Stipplex.framework", "Linewright.framework"})
            fs::create_directory_symlink(fs::path(ZIDIRUZ_LIBRARIES_DIR) / framework, libraries / framework);
        const fs::path ppd = m_folder.write("queue.ppd",
            "*PPD-Adobe: \"4.3\"\n*NVIJDriverBasePath: \"" + kDriverBase + "\"\n*NVIJMachineBundleName: \"Model7.bundle\"\n");
        ::setenv("PPD", ppd.c_str(), 1);
        ::setenv("ZIDIRUZ_TRACE", (m_folder.path() / "trace").c_str(), 1);
        auto bundle = platform::Bundle::open(libraries / "ZIDIRuz.framework");
        if (bundle)
            m_entry = (*bundle)->function<SendMessageToZIDIRuzProc>("SendMessageToZIDIRuz");
    }
    ~StageSandbox()
    {
        ::unsetenv("PPD");
        ::unsetenv("ZIDIRUZ_TRACE");
    }
    const fs::path& root() const { return m_folder.path(); }
    SendMessageToZIDIRuzProc entry() const { return m_entry; }
    std::string trace() const
    {
        auto text = platform::File::read(m_folder.path() / "trace", 1 << 20);
        return text ? *text : std::string();
    }
    static fs::path modelFolder() { return fs::path(ZIDIRUZ_LIBRARIES_DIR) / "ZIDIRuz.framework/Contents/Resources/Models/Model7"; }

private:
    platform::testing::TempFolder m_folder;
    platform::ScopedSystemRoot m_root;
    SendMessageToZIDIRuzProc m_entry = nullptr;
};

struct JobResult {
    std::vector<int32_t> statuses;  // of messages 1, 3, 5, every 7, 6, 4, 2 in order
    std::vector<uint8_t> stream;
    std::size_t writableBytes = SIZE_MAX;  // a write that would pass them fails with -36
};

int32_t collect(void* context, const void* bytes, uint32_t* length)
{
    auto* result = static_cast<JobResult*>(context);
    if (result->stream.size() + *length > result->writableBytes)
        return -36;
    result->stream.insert(result->stream.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + *length);
    return 0;
}

// How a job hands its rows over: the rows per chunk, the chunks the filter leaves out as blank, the
// pages (each the image again), the page length the stage expects in rows (0 for the image's own), and
// what runs with the handle before each chunk (numbered over the job).
struct JobShape {
    explicit JobShape(uint32_t lines = 64, int pageCount = 1, std::set<uint32_t> blank = {})
        : linesPerChunk(lines), pages(pageCount), leftOut(std::move(blank))
    {
    }
    uint32_t linesPerChunk;
    int pages;
    std::set<uint32_t> leftOut;  // chunk numbers within each page
    double paperHeight = 0;
    std::size_t writableBytes = SIZE_MAX;
    std::function<void(void*, uint32_t)> beforeChunk;
};

// Pages of the image as RGBA rows in chunks.
JobResult runJob(SendMessageToZIDIRuzProc entry, const RgbImage& image, const platform::Value& quality,
    const JobShape& shape = JobShape())
{
    JobResult result;
    result.writableBytes = shape.writableBytes;
    SZIDIRuzSimple simple{{sizeof simple, kZIDIRuzVersion, nullptr}, 0};
    result.statuses.push_back(entry(kZIDIRuzInitialize, &simple, nullptr));
    void* handle = simple.header.handle;

    platform::Value settings = platform::Value::dictionary();
    if (!quality.isNull())
        settings.set("PrintQuality", quality);
    settings.set("InputResolutionV", 72.0);
    // Top, left, bottom, right, in points: at 72 dpi a point a row.
    settings.set("OriginalPaperRect",
        platform::Value::array({0.0, 0.0, shape.paperHeight > 0 ? shape.paperHeight : double(image.height), double(image.width)}));
    SZIDIRuzInitializeJob job{};
    job.header = {sizeof job, kZIDIRuzVersion1, handle};
    job.printSettings = settings.object();
    job.bitsPerPixel = 32;
    job.bytesPerPixel = 4;
    job.pixelFormat = kZIDIRuzPixelFormatRGBA;
    job.ioProcs.context = &result;
    job.ioProcs.IOWrite = collect;
    result.statuses.push_back(entry(kZIDIRuzInitializeJob, &job, nullptr));

    const uint32_t rowBytes = uint32_t(image.width) * 4 + 8;  // rows padded as the filter may pad them
    std::vector<uint8_t> rows;
    uint32_t index = 0;
    for (int p = 0; p < shape.pages; ++p) {
        SZIDIRuzPageInfo page{};
        SZIDIRuzStartPage start{};
        start.header = {sizeof start, kZIDIRuzVersion1, handle};
        start.pageInfo = &page;
        result.statuses.push_back(entry(kZIDIRuzStartPage, &start, nullptr));
        const uint32_t linesPerChunk = shape.linesPerChunk;
        for (uint32_t first = 0, onPage = 0; first < uint32_t(image.height); first += linesPerChunk, ++index, ++onPage) {
            if (shape.beforeChunk)
                shape.beforeChunk(handle, index);
            if (shape.leftOut.count(onPage))
                continue;
            const uint32_t count = std::min<uint32_t>(linesPerChunk, uint32_t(image.height) - first);
            rows.assign(std::size_t(rowBytes) * count, 0xEE);
            for (uint32_t y = 0; y < count; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const uint8_t* p = &image.pixels[(std::size_t(first + y) * image.width + x) * 3];
                    uint8_t* q = &rows[std::size_t(y) * rowBytes + std::size_t(x) * 4];
                    q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255;
                }
            SZIDIRuzWriteRasterData chunk{};
            chunk.header = {sizeof chunk, kZIDIRuzVersion, handle};
            chunk.rows = rows.data();
            chunk.byteSize = uint32_t(rows.size());
            chunk.lineCount = count;
            chunk.rasterWidth = uint32_t(image.width);
            chunk.rowBytes = rowBytes;
            chunk.startLine = first;
            result.statuses.push_back(entry(kZIDIRuzWriteRasterData, &chunk, nullptr));
        }
        SZIDIRuzSimple end{{sizeof end, kZIDIRuzVersion, handle}, 0};
        result.statuses.push_back(entry(kZIDIRuzEndPage, &end, nullptr));
    }
    for (uint32_t message : {kZIDIRuzTerminateJob, kZIDIRuzTerminate}) {
        SZIDIRuzSimple block{{sizeof block, kZIDIRuzVersion, handle}, 0};
        result.statuses.push_back(entry(message, &block, nullptr));
    }
    return result;
}

std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// The halftoning host's planes of the image with the model's own halftoning resources, by ink code.
std::map<int, std::vector<uint8_t>> hostPlanes(const fs::path& work, const RgbImage& image, const std::string& method, int dotMode)
{
    std::map<int, std::vector<uint8_t>> planes;
    auto resources = platform::PropertyList::readFile(StageSandbox::modelFolder() / "Stipplex.plist");
    if (!resources) {
        ADD_FAILURE() << resources.error().describe();
        return planes;
    }
    const fs::path folder = work / "resources";
    fs::create_directories(folder);
    for (const auto& [key, value] : resources->asDictionary()) {
        const auto& bytes = value.asData();
        std::ofstream(folder / (key + ".bin"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string ppm = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    ppm.append(image.pixels.begin(), image.pixels.end());
    std::ofstream(work / "image.ppm", std::ios::binary) << ppm;
    std::ofstream(work / "job.json") << "{\"method\": \"" << method << "\", \"inks\": 4, \"dotMode\": " << dotMode
                                      << ", \"resolution\": [720, 720], \"pages\": 1}";
    const std::string command = std::string(STIPPLEX_HOST) + " " + quoted(folder) + " " + quoted(work / "job.json") + " "
        + quoted(work / "image.ppm") + " " + quoted(work / "out");
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "stipplex-host failed: " << command;
        return planes;
    }
    for (const auto& file : fs::directory_iterator(work / "out")) {
        const std::string name = file.path().filename().string();
        const std::size_t code = name.find("-code");
        if (code == std::string::npos)
            continue;
        const int ink = std::stoi(name.substr(code + 5));
        auto contents = platform::File::read(file.path(), 1 << 24);
        if (!contents)
            continue;
        // P4 (one bit, 1 = dot) or P5 (255 - 85 x level) after a header of three or four tokens.
        const bool pgm = contents->compare(0, 2, "P5") == 0;
        std::size_t at = 0;
        for (int tokens = 0; tokens < (pgm ? 4 : 3); ++tokens) {
            at = contents->find_first_not_of(" \n", at);
            at = contents->find_first_of(" \n", at);
        }
        ++at;
        std::vector<uint8_t> levels(std::size_t(image.width) * image.height);
        const std::size_t rowBytes = (std::size_t(image.width) + 7) / 8;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::size_t i = std::size_t(y) * image.width + x;
                levels[i] = pgm ? uint8_t((255 - uint8_t((*contents)[at + i])) / 85)
                                : uint8_t((uint8_t((*contents)[at + y * rowBytes + x / 8]) >> (7 - x % 8)) & 1);
            }
        planes[ink] = std::move(levels);
    }
    return planes;
}

// The ECL colour of each ink code under colour definition 1: black 0, cyan 2, magenta 1, yellow 4.
int colourOfInk(int ink)
{
    static const int kColour[4] = {0, 2, 1, 4};
    return kColour[ink];
}

struct Mode {
    const char* quality;
    const char* method;
    int dotMode;
    double paperHeight;  // the page length the stage expects, in rows; 0 for the image's own
};

TEST(PrinterCommandStage, ReplayedStreamHoldsTheHalftoningHostsPlanes)
{
    // The middleware grows a page that gets more rows than expected, and ends a shorter one at its flush.
    const Mode modes[] = {{"Standard", "dither", 2, 0}, {"Fine", "ed", 2, 0}, {"Draft", "dither", 1, 0},
        {"Draft", "dither", 1, 30}, {"Fine", "ed", 2, 400}};
    // Rows in chunks of 7: bands of two lines straddle the chunks, as with any lines per write; an odd
    // width leaves a last column without a partner.
    const RgbImage image = testImage(151, 101);
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.quality);
        StageSandbox sandbox;
        ASSERT_NE(sandbox.entry(), nullptr);
        SCOPED_TRACE(mode.paperHeight);
        JobShape shape(7);
        shape.paperHeight = mode.paperHeight;
        const JobResult job = runJob(sandbox.entry(), image, mode.quality, shape);
        for (int32_t status : job.statuses)
            ASSERT_EQ(status, 0);
        const auto expected = hostPlanes(sandbox.root(), image, mode.method, mode.dotMode);
        ASSERT_EQ(expected.size(), 4u);

        const linewright::DecodeResult decoded = linewright::EclDecoder::decode(job.stream);
        ASSERT_FALSE(decoded.error) << *decoded.error;
        ASSERT_GE(decoded.commands.size(), 3u);
        EXPECT_EQ(decoded.commands.front().code, linewright::kEclReset);
        EXPECT_EQ(decoded.commands.back().code, linewright::kEclReset);
        // The paper the job was laid out on follows the reset, in 1/360 inch (points times 5).
        EXPECT_EQ(decoded.commands[1].code, linewright::kEclPaperSize);
        EXPECT_EQ(decoded.commands[1].value, int64_t(image.width) * 5);
        EXPECT_EQ(decoded.commands[1].z, uint32_t((mode.paperHeight > 0 ? mode.paperHeight : double(image.height)) * 5));
        linewright::ReplaySettings settings;
        settings.width = image.width;
        settings.height = image.height;
        settings.bitsPerPixel = mode.dotMode;
        const linewright::ReplayResult replay = linewright::EclReplayer::replay(decoded, settings);
        EXPECT_TRUE(replay.errors.empty()) << replay.errors.front();
        ASSERT_EQ(replay.pages.size(), 2u);  // the page, ended by its form feed, and nothing after it
        EXPECT_TRUE(replay.pages[1].empty());
        for (const auto& [ink, levels] : expected) {
            SCOPED_TRACE("ink " + std::to_string(ink));
            const auto plane = replay.pages[0].find(colourOfInk(ink));
            ASSERT_NE(plane, replay.pages[0].end());
            int wrong = 0, inkDots = 0;
            for (std::size_t i = 0; i < levels.size(); ++i) {
                inkDots += levels[i] != 0;
                if (plane->second.counts[i] != (levels[i] ? 1 : 0) || plane->second.values[i] != levels[i])
                    ++wrong;
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(inkDots, 50);
        }
        EXPECT_EQ(sandbox.trace(), "JOB\nPAGE 1\nENDPAGE 1 rows=" + std::to_string(image.height) + " ink=" + std::to_string(darkPixels(image)) + "\nENDJOB\n");
    }
}

TEST(PrinterCommandStage, DitherOnSeveralHandlesWritesTheStreamOfOne)
{
    // Pages one after another, their line pairs cut by chunks of odd sizes and by chunks the filter
    // leaves out as blank: each handle's noise follows the page as the one handle's does.
    const RgbImage image = testImage(151, 101);
    const struct {
        const char* quality;
        JobShape shape;
    } cases[] = {
        {"Standard", JobShape(7, 3, {2, 5})},
        {"Draft", JobShape(64, 2)},
        {"Economy", JobShape(9, 2, {0})},
        {"Fine", JobShape(7, 2, {3})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        std::vector<uint8_t> one;
        for (const char* handles : {"1", "3", "4"}) {
            SCOPED_TRACE(handles);
            ::setenv("ZIDIRUZ_HALFTONE_HANDLES", handles, 1);
            StageSandbox sandbox;
            const JobResult job = runJob(sandbox.entry(), image, c.quality, c.shape);
            for (int32_t status : job.statuses)
                ASSERT_EQ(status, 0);
            ASSERT_GT(job.stream.size(), 1000u);
            if (one.empty())
                one = job.stream;
            EXPECT_TRUE(job.stream == one);
        }
    }
    ::unsetenv("ZIDIRUZ_HALFTONE_HANDLES");
}

// FNV-1a of the bytes, in hex: the recorded streams are kept as digests.
std::string digest(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

TEST(PrinterCommandStage, EveryPrintModeWritesItsRecordedStream)
{
    // Two pages in chunks of the filter's 64 rows, one of them left out as blank, on as many handles as
    // the machine gives: the command stream of each mode to the byte, as recorded.
    const RgbImage image = testImage(700, 300);
    std::string produced;
    for (const char* quality : {"Standard", "Fine", "Draft", "Economy"}) {
        StageSandbox sandbox;
        const JobResult job = runJob(sandbox.entry(), image, platform::Value(quality), JobShape(64, 2, {2}));
        for (int32_t status : job.statuses)
            ASSERT_EQ(status, 0) << quality;
        produced += std::string(quality) + " " + std::to_string(job.stream.size()) + " " + digest(job.stream) + "\n";
    }
    const fs::path recorded = fs::path(PRINTER_COMMAND_TEST_DATA) / "mode-streams.txt";
    EXPECT_EQ(produced, platform::testing::recordedOutput(recorded, produced)) << "recorded in " << recorded;
}

// Ink of every dot in the replay of a job's stream: a small dot 1, a medium 2, a large 3.
long replayedInk(const JobResult& job, const RgbImage& image)
{
    linewright::ReplaySettings settings;
    settings.width = image.width;
    settings.height = image.height;
    settings.bitsPerPixel = 2;
    const linewright::ReplayResult replay = linewright::EclReplayer::replay(linewright::EclDecoder::decode(job.stream), settings);
    EXPECT_TRUE(replay.errors.empty());
    long ink = 0;
    for (const auto& page : replay.pages)
        for (const auto& [colour, plane] : page)
            for (uint8_t value : plane.values)
                ink += value;
    return ink;
}

TEST(PrinterCommandStage, TheToneCallbackLightensTheEconomyMode)
{
    const RgbImage image = testImage(96, 64);
    StageSandbox sandbox;
    const long standard = replayedInk(runJob(sandbox.entry(), image, platform::Value("Standard")), image);
    const JobResult economyJob = runJob(sandbox.entry(), image, platform::Value("Economy"));
    for (int32_t status : economyJob.statuses)
        EXPECT_EQ(status, 0);
    const long economy = replayedInk(economyJob, image);
    // Every ink at 60 percent of its tone: clearly less ink, and still some.
    EXPECT_LT(economy, standard * 8 / 10);
    EXPECT_GT(economy, standard * 3 / 10);
}

TEST(PrinterCommandStage, CancelFromAnotherThreadEndsTheStreamCleanly)
{
    StageSandbox sandbox;
    ASSERT_NE(sandbox.entry(), nullptr);
    const RgbImage image = testImage(120, 256);
    void* cancelled = nullptr;
    // The cancel comes while the second of four chunks waits, from a thread of its own.
    JobShape shape;
    shape.beforeChunk = [&](void* handle, uint32_t chunk) {
        if (chunk != 1)
            return;
        cancelled = handle;
        std::thread canceller([&] {
            SZIDIRuzSimple block{{sizeof block, kZIDIRuzVersion, handle}, 0};
            EXPECT_EQ(sandbox.entry()(kZIDIRuzCancelJob, &block, nullptr), 0);
        });
        canceller.join();
    };
    const JobResult job = runJob(sandbox.entry(), image, platform::Value("Draft"), shape);
    for (int32_t status : job.statuses)
        EXPECT_EQ(status, 0);
    const linewright::DecodeResult decoded = linewright::EclDecoder::decode(job.stream);
    ASSERT_FALSE(decoded.error) << *decoded.error;
    ASSERT_GE(decoded.commands.size(), 3u);
    EXPECT_EQ(decoded.commands.front().code, linewright::kEclReset);
    EXPECT_EQ(decoded.commands.back().code, linewright::kEclReset);
    // The sheet printed on so far goes out: a form feed before the closing reset.
    EXPECT_EQ(decoded.commands[decoded.commands.size() - 2].code, 11);
    linewright::ReplaySettings settings;
    settings.width = image.width;
    settings.height = image.height;
    const linewright::ReplayResult replay = linewright::EclReplayer::replay(decoded, settings);
    EXPECT_TRUE(replay.errors.empty()) << replay.errors.front();
    // Nothing of the rows after the cancel was printed.
    for (const auto& [colour, plane] : replay.pages[0])
        for (int y = 64; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                ASSERT_EQ(plane.at(x, y), 0) << "colour " << colour << " at " << x << "," << y;
    EXPECT_EQ(sandbox.trace(), "JOB\nPAGE 1\nCANCEL\nENDPAGE 1 rows=256 ink=" + std::to_string(darkPixels(image)) + "\nENDJOB\n");

    // A cancel that comes after the handle is gone finds nothing to reach.
    SZIDIRuzSimple late{{sizeof late, kZIDIRuzVersion, cancelled}, 0};
    EXPECT_EQ(sandbox.entry()(kZIDIRuzCancelJob, &late, nullptr), -108);
}

TEST(PrinterCommandStage, AWriteThatFailsComesBackFromThePage)
{
    // The printer's connection fails a third of the way down the first page: a later message of that
    // page answers the connection's error, nothing more of the page goes out, and the job still ends.
    const RgbImage image = testImage(700, 300);
    StageSandbox sandbox;
    JobShape shape(64, 2);
    shape.writableBytes = 40000;
    const JobResult job = runJob(sandbox.entry(), image, platform::Value("Standard"), shape);
    const auto failed = std::find(job.statuses.begin(), job.statuses.end(), -36);
    ASSERT_NE(failed, job.statuses.end());
    // Messages 1, 3 and 5 come before the first page's chunks (five of them) and its message 6.
    EXPECT_LE(failed - job.statuses.begin(), 3 + 5);
    EXPECT_LE(job.stream.size(), shape.writableBytes);
    const std::string trace = sandbox.trace();
    EXPECT_EQ(trace.substr(trace.size() - 7), "ENDJOB\n") << trace;
}

TEST(PrinterCommandStage, JobsTheModelCannotPrintAreRefused)
{
    struct Case {
        const char* name;
        platform::Value quality;
        std::string ppd;
    };
    const Case cases[] = {
        {"unknown print mode", platform::Value("Photo"), ""},
        {"print mode index past the list", platform::Value(5), ""},
        {"no resource set for the machine bundle", platform::Value(), "Model9.bundle"},
        {"machine bundle name that is a path", platform::Value(), "../../Model7.bundle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageSandbox sandbox;
        if (!c.ppd.empty()) {
            const fs::path ppd = sandbox.root() / "other.ppd";
            std::ofstream(ppd) << "*NVIJDriverBasePath: \"" << kDriverBase << "\"\n*NVIJMachineBundleName: \"" << c.ppd << "\"\n";
            ::setenv("PPD", ppd.c_str(), 1);
        }
        const JobResult job = runJob(sandbox.entry(), testImage(16, 4), c.quality);
        ASSERT_GE(job.statuses.size(), 2u);
        EXPECT_EQ(job.statuses[0], 0);
        EXPECT_EQ(job.statuses[1], -43);
        EXPECT_TRUE(job.stream.empty());
    }
}

TEST(PrinterCommandStage, RowsThatGoBackUpThePageAreRefused)
{
    StageSandbox sandbox;
    const RgbImage image = testImage(32, 40);
    // The third chunk of ten rows is sent again in place of the fourth.
    int32_t repeated = 0;
    std::vector<uint8_t> rows(32 * 4 * 10, 0);
    JobShape shape(10);
    shape.beforeChunk = [&](void* handle, uint32_t chunk) {
        if (chunk != 3)
            return;
        SZIDIRuzWriteRasterData again{};
        again.header = {sizeof again, kZIDIRuzVersion, handle};
        again.rows = rows.data();
        again.byteSize = uint32_t(rows.size());
        again.lineCount = 10;
        again.rasterWidth = 32;
        again.rowBytes = 32 * 4;
        again.startLine = 20;
        repeated = sandbox.entry()(kZIDIRuzWriteRasterData, &again, nullptr);
    };
    const JobResult job = runJob(sandbox.entry(), image, platform::Value(), shape);
    EXPECT_EQ(repeated, -50);
    // The job itself goes on and still ends whole.
    const linewright::DecodeResult decoded = linewright::EclDecoder::decode(job.stream);
    EXPECT_FALSE(decoded.error);
    ASSERT_FALSE(decoded.commands.empty());
    EXPECT_EQ(decoded.commands.back().code, linewright::kEclReset);
}

TEST(PrinterCommandStage, PrintModeEntriesAreChecked)
{
    auto mode = [](const std::string& key, const platform::Value& value) {
        platform::Value entry = platform::Value::dictionary(
            {{"Name", "M"}, {"HalftoneMethod", "Dither"}, {"DotMode", 1}, {"Resolution", platform::Value::array({720, 720})}});
        if (!key.empty())
            entry.set(key, value);
        return printer_command::parsePrintMode(entry);
    };
    EXPECT_TRUE(mode("", {}));
    EXPECT_EQ(mode("HalftoneMethod", "ErrorDiffusion")->method, 1u);
    const struct {
        const char* name;
        const char* key;
        platform::Value value;
    } bad[] = {
        {"no name", "Name", ""},
        {"unknown method", "HalftoneMethod", "Stochastic"},
        {"three bits a dot", "DotMode", 3},
        {"dot mode as text", "DotMode", "1"},
        {"one resolution", "Resolution", platform::Value::array({720})},
        {"resolution of zero", "Resolution", platform::Value::array({0, 720})},
        {"ink set past the tables", "InkSet", 40},
        {"density above full", "Density", 101},
    };
    for (const auto& c : bad)
        EXPECT_FALSE(mode(c.key, c.value)) << c.name;
    EXPECT_EQ(printer_command::ppdAttribute("*A: \"1\"\n*NVIJMachineBundleName: \"M.bundle\"\n", "NVIJMachineBundleName"), "M.bundle");
    EXPECT_EQ(printer_command::ppdAttribute("*NVIJMachineBundleName: \"cut short\n", "NVIJMachineBundleName"), "");
}

} // namespace
