// One ink from a grey page at one bit a dot, by ordered dither and by error diffusion, at 720 and
// 1440 dpi, against netpbm on the same page in the same run: `pgmtopbm -dither8` and
// `pgmtopbm -fs` read the page's PGM file and write the PBM; the library reads the same file, halftones
// it two lines a call as the printer-command stage does and writes the packed bits. Each side's
// time is its own processor time (the child's for netpbm), the rounds alternate, and "vs_netpbm"
// is the median of netpbm's time over ours (1 or more reaches netpbm); "MB" is the memory the halftoner
// holds, beside netpbm's peak. Two pages, each three inches of
// an A4 sheet: "text", white paper with lines of text, a grey ramp and a textured picture; "photo", a
// grey photograph across the sheet between its margins, whose grain makes most blocks edges.
#include <halftone/Stipplex.h>

#include <halftone/tools/ColourPathResources.h>

#include <benchmark/benchmark.h>

#include <testing/Landscape.h>
#include <testing/ThreadTime.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace stipplex::tools;
namespace fs = std::filesystem;

namespace {

constexpr const char* kNetpbm = "/usr/bin/pgmtopbm";

struct Page {
    unsigned width, height;
    fs::path pgm;
};

uint32_t hashOf(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    return x ^ (x >> 16);
}

// Lines of text in the first inch, a ramp in the second and a textured picture in the third.
void writeTextPage(const Page& page, unsigned dpi, std::vector<uint8_t>& grey)
{
    const unsigned margin = dpi / 2, line = dpi / 6, glyph = dpi / 12;
    for (unsigned y = margin / 2; y < dpi; ++y) {
        const unsigned row = y % line;
        if (row >= line * 2 / 3)
            continue;
        for (unsigned x = margin; x + margin < page.width; ++x) {
            const unsigned cell = x / glyph + (y / line) * 977;
            if (hashOf(cell) % 7 == 0)
                continue;  // a space between words
            const uint32_t stroke = hashOf(cell * 131 + (x % glyph) * 17 + row * 3);
            if (stroke % 4 == 0)
                grey[size_t(y) * page.width + x] = static_cast<uint8_t>(stroke % 48);
        }
    }
    for (unsigned y = dpi; y < 2 * dpi; ++y)
        for (unsigned x = margin; x + margin < page.width; ++x)
            grey[size_t(y) * page.width + x] = static_cast<uint8_t>(255 - (x - margin) * 255 / (page.width - 2 * margin));
    for (unsigned y = 2 * dpi; y < 3 * dpi; ++y)
        for (unsigned x = margin; x + margin < page.width; ++x) {
            const int smooth = int((x / 37 + y / 53) * 7 % 200) + 28;
            const int noise = int(hashOf(y * 65599 + x) % 32) - 16;
            grey[size_t(y) * page.width + x] = static_cast<uint8_t>(std::clamp(smooth + noise, 0, 255));
        }
}

enum class Content { text, photo };

// A page three inches tall: text lines in the first inch, a ramp and a picture in the others; or a
// photograph.
Page writePage(Content content, unsigned dpi, const fs::path& folder)
{
    Page page{8270 * dpi / 1000, 3 * dpi, folder / ("page-" + std::to_string(dpi) + ".pgm")};
    std::vector<uint8_t> grey(size_t(page.width) * page.height, 255);
    if (content == Content::photo) {
        const unsigned margin = dpi / 4, width = page.width - 2 * margin;
        const std::vector<uint8_t> photo = test_pictures::greyLandscape(int(width), int(page.height), 7, 28);
        for (unsigned y = 0; y < page.height; ++y)
            std::copy_n(photo.data() + size_t(y) * width, width, grey.data() + size_t(y) * page.width + margin);
    } else {
        writeTextPage(page, dpi, grey);
    }
    std::ofstream out(page.pgm, std::ios::binary);
    out << "P5\n" << page.width << ' ' << page.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
    return page;
}

struct Halftoner {
    Halftoner(uint32_t method, unsigned dpi, unsigned width)
    {
        ColourPathResources resources;
        for (auto& row : resources.base.table.rows)
            row.resolutionX = row.resolutionY = dpi;
        dictionary = resources.build().dictionary();
        cmm.colorMode = 1;
        ht.method = method;
        ht.inputKind = 0;
        ht.inkSetCode = 0;
        ht.resolutionX = ht.resolutionY = dpi;
        ht.dotMode = 1;
        ht.lineCapacity = width;
        info.cmm1 = &cmm;
        info.ht = &ht;
        info.resources = dictionary.object();
        status = VemtInit(&handle, 1, &info);
    }
    ~Halftoner()
    {
        if (handle)
            VemtEnd(handle);
    }
    platform::Value dictionary;
    CMM_INFO cmm{};
    HT_INFO ht{};
    HALFTONE_INIT_INFO info{};
    HalftoneHandle* handle = nullptr;
    int32_t status = -1;
};

// Ours: the file read two lines at a time as netpbm reads it, each pair halftoned in one call and
// its packed bits written.
bool halftonePage(Halftoner& halftoner, const Page& page, const fs::path& pbm)
{
    FILE* in = std::fopen(page.pgm.c_str(), "rb");
    FILE* out = std::fopen(pbm.c_str(), "wb");
    unsigned width = 0, height = 0, maxValue = 0;
    bool ok = in && out && std::fscanf(in, "P5 %u %u %u", &width, &height, &maxValue) == 3 && std::fgetc(in) != EOF
              && width == page.width && height == page.height && maxValue == 255;
    const unsigned long stride = (page.width + 7) / 8;
    std::vector<uint8_t> grey(2 * size_t(page.width)), bits(2 * stride);
    if (ok)
        std::fprintf(out, "P4\n%u %u\n", page.width, page.height);
    for (unsigned y = 0; ok && y < page.height; y += 2) {
        const unsigned lines = std::min(2u, page.height - y);
        ok = std::fread(grey.data(), page.width, lines, in) == lines;
        const uint8_t* input[2] = {grey.data(), grey.data() + page.width};
        uint8_t* output[2] = {bits.data(), bits.data() + stride};
        ok = ok && Halftone(halftoner.handle, input, output, stride, 0, page.width, 0, lines, y, 0, nullptr) == 0
             && std::fwrite(bits.data(), stride, lines, out) == lines;
    }
    HalftonePageEnd(halftoner.handle);
    if (in)
        std::fclose(in);
    return out && std::fclose(out) == 0 && ok;
}

// netpbm's run on the file, its output to a file: the child's processor time, or -1; its peak resident
// memory in `peakKilobytes`.
double netpbmSeconds(const char* option, const Page& page, const fs::path& pbm, long* peakKilobytes)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, pbm.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string file = page.pgm.string();
    char* argv[] = {const_cast<char*>(kNetpbm), const_cast<char*>(option), file.data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, kNetpbm, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    *peakKilobytes = std::max(*peakKilobytes, long(usage.ru_maxrss));
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Bytes the allocator has handed out and not had back.
std::size_t allocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void compare(benchmark::State& state, uint32_t method, const char* option, unsigned dpi, Content content = Content::text)
{
    if (access(kNetpbm, X_OK) != 0) {
        state.SkipWithError("netpbm is not installed (the set-up script installs it)");
        return;
    }
    char pattern[] = "/tmp/grey-page-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no folder for the page");
        return;
    }
    const fs::path folder = pattern;
    const Page page = writePage(content, dpi, folder);
    // Ours streams the page two lines at a time: what it holds is its handle, and two lines in and out.
    const std::size_t before = allocatedBytes();
    Halftoner halftoner(method, dpi, page.width);
    if (halftoner.status != 0) {
        state.SkipWithError("the halftoner did not open");
        fs::remove_all(folder);
        return;
    }
    std::vector<double> ratios;
    double oursTotal = 0;
    long netpbmPeak = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        const bool done = halftonePage(halftoner, page, folder / "ours.pbm");
        const double ours = threadSeconds() - start;
        const double peer = netpbmSeconds(option, page, folder / "netpbm.pbm", &netpbmPeak);
        if (!done || peer < 0) {
            state.SkipWithError(done ? "netpbm failed" : "the halftoner failed");
            break;
        }
        oursTotal += ours;
        ratios.push_back(ours > 0 ? peer / ours : 0);
    }
    const std::size_t held = allocatedBytes() - std::min(before, allocatedBytes()) + 2 * std::size_t(page.width) * 2;
    fs::remove_all(folder);
    state.counters["vs_netpbm"] = median(ratios);
    state.counters["MB"] = double(held) / (1 << 20);
    state.counters["netpbm_peak_MB"] = double(netpbmPeak) / 1024;
    state.counters["megapixels_per_second"] =
        oursTotal > 0 ? double(state.iterations()) * page.width * page.height / oursTotal / 1e6 : 0;
}

void BM_GreyDither720(benchmark::State& state) { compare(state, 3, "-dither8", 720); }
void BM_GreyDither1440(benchmark::State& state) { compare(state, 3, "-dither8", 1440); }
void BM_GreyDitherPhoto720(benchmark::State& state) { compare(state, 3, "-dither8", 720, Content::photo); }
void BM_GreyDitherPhoto1440(benchmark::State& state) { compare(state, 3, "-dither8", 1440, Content::photo); }
void BM_GreyErrorDiffusion720(benchmark::State& state) { compare(state, 1, "-fs", 720); }
void BM_GreyErrorDiffusion1440(benchmark::State& state) { compare(state, 1, "-fs", 1440); }

} // namespace

BENCHMARK(BM_GreyDither720)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_GreyDither1440)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GreyDitherPhoto720)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_GreyDitherPhoto1440)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GreyErrorDiffusion720)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_GreyErrorDiffusion1440)->Unit(benchmark::kMillisecond)->Iterations(5);
