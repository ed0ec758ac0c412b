// The whole road without CUPS: the filter program started as CUPS starts it, on A4 pages at 720 dpi,
// through the real prefilter, rasterisation and the printer-command stage in the print mode of the row
// (Draft dithers one bit a dot, Fine diffuses two), its command stream written to a file; against the
// same filter over a printer-command stage that does nothing, and against two general-purpose renderers
// of the same PDF at the same resolution in the same run: Ghostscript to one-bit CMYK
// (`gs -sDEVICE=bitcmyk -r720`, its bands rendered on as many threads as the filter renders on) and
// cups-filters' `pdftoraster` (a CMYK raster), their output to /dev/null.
//
// Documents: "typical", ten pages of what users print (text, charts, tables, an axial shading and
// photographs), "long", fifty pages of the same, and "shading", two pages whose every band cuts through
// an axial shading under a half-transparent fill, which Ghostscript renders at about a minute a page.
// The rounds take turns; each side's wall time gives its pages per second, its processor time over that
// the cores it used, and the kernel its peak resident memory. "vs_ghostscript" and "vs_pdftoraster" are
// the medians of the peer's time over ours (1 or more is at or past the peer). Run it pinned to the cores
// it may use (`taskset -c 0-5`): the peers inherit them.
#include "../pipeline/tests/FilterSandbox.h"
#include "TypicalDocument.h"

#include <driver/filter/raster/CPTERasterManager.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace pipeline_test;

namespace {

constexpr double kDpi = 720;
constexpr float kA4Width = 595, kA4Height = 842;

// The convert manager's answer for A4 at 720 dpi, the stage's print resolution; the job's quality option
// chooses the print mode.
std::string a4Fixture()
{
    std::string plist = test_support::readFile(kData / "Morphane.plist");
    plist.replace(plist.find("<dict>"), 6, "<dict><key>OptionSettings</key><dict><key>NVIJQuality</key><string>PrintQuality</string></dict>");
    const auto replace = [&](const std::string& from, const std::string& to) { plist.replace(plist.find(from), from.size(), to); };
    const std::string width = std::to_string(int(kA4Width * kDpi / 72)), height = std::to_string(int(kA4Height * kDpi / 72));
    replace("<key>InputResolutionV</key><real>72.0</real>", "<key>InputResolutionV</key><real>720.0</real>");
    replace("<key>InputResolutionH</key><real>72.0</real>", "<key>InputResolutionH</key><real>720.0</real>");
    replace("<key>BaseResolution</key><integer>72</integer>", "<key>BaseResolution</key><integer>720</integer>");
    const std::string rect = "<array><real>0</real><real>0</real><real>842</real><real>595</real></array>";
    replace("<key>OriginalPaperRect</key><array><real>0</real><real>0</real><real>40</real><real>40</real></array>",
        "<key>OriginalPaperRect</key>" + rect);
    replace("<key>OriginalPageRect</key><array><real>0</real><real>0</real><real>40</real><real>40</real></array>",
        "<key>OriginalPageRect</key>" + rect);
    replace("<key>cupsWidth</key><integer>40</integer>", "<key>cupsWidth</key><integer>" + width + "</integer>");
    replace("<key>cupsHeight</key><integer>40</integer>", "<key>cupsHeight</key><integer>" + height + "</integer>");
    return plist;
}

struct Usage {
    double seconds = 0, cpuSeconds = 0;
    long peakKilobytes = 0;
};

// A peer program on the PDF, its output to /dev/null; false when it failed.
bool runPeer(std::vector<std::string> arguments, Usage& usage)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // pdftoraster without a PPD takes the page and colour from its options.
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("PPD=", 0) != 0)
            variables.push_back(*e);
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    const auto started = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage r{};
    if (wait4(child, &status, 0, &r) != child)
        return false;
    usage.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    usage.cpuSeconds = double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
    usage.peakKilobytes = r.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A sandbox of the filter with the real prefilter; with `nullStage`, the printer-command stage is the one
// that does nothing.
class Road {
public:
    Road(bool nullStage, const std::vector<std::uint8_t>& pdf, std::string mode) : m_mode(std::move(mode))
    {
        fs::copy_file(QUILLRUN_LUMISIFT_CODE, m_sandbox.sandbox().host(kBase + "/Libraries/Lumisift.framework/Contents/MacOS/Lumisift.so"),
            fs::copy_options::overwrite_existing);
        if (nullStage)
            fs::copy_file(QUILLRUN_NULL_PRINTER_COMMAND, m_sandbox.sandbox().host(kBase + "/Libraries/ZIDIRuz.framework/Contents/MacOS/ZIDIRuz.so"),
                fs::copy_options::overwrite_existing);
        m_sandbox.setConvertManagerFixture(a4Fixture());
        m_sandbox.setTracing(false);
        m_pdf = m_sandbox.writePdf(pdf);
        m_stream = m_sandbox.root() / "command-stream";
    }
    // One job: its wall time, processor time and peak memory; false when the filter failed.
    bool print(Usage& usage, std::string* error) const
    {
        ::setenv("QEL_TEST_OUTPUT", m_stream.c_str(), 1);
        auto started = std::chrono::steady_clock::now();
        FilterRun run = m_sandbox.run({"42", "user", "title", "1", "NVIJQuality=" + m_mode, m_pdf.string()});
        usage.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ::unsetenv("QEL_TEST_OUTPUT");
        usage.cpuSeconds = run.cpuSeconds;
        usage.peakKilobytes = run.peakKilobytes;
        if (run.exitCode != 0) {
            *error = "filter exited with " + std::to_string(run.exitCode) + ": " + run.err;
            return false;
        }
        return true;
    }
    const fs::path& pdf() const { return m_pdf; }
    std::uintmax_t streamBytes() const { return fs::exists(m_stream) ? fs::file_size(m_stream) : 0; }
    // FNV-1a of the command stream in hex: a change of the road that keeps the stream keeps this.
    std::string streamDigest() const
    {
        const std::string bytes = test_support::readFile(m_stream);
        std::uint64_t hash = 14695981039346656037ull;
        for (const char byte : bytes)
            hash = (hash ^ std::uint8_t(byte)) * 1099511628211ull;
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }

private:
    FilterSandbox m_sandbox;
    std::string m_mode;
    fs::path m_pdf, m_stream;
};

// The documents, made when their row runs.
std::vector<std::uint8_t> typical() { return road_bench::typicalDocument(10); }
std::vector<std::uint8_t> longDocument() { return road_bench::typicalDocument(50); }
std::vector<std::uint8_t> shading() { return raster_test::mixedPdf(kA4Width, kA4Height, 2); }

void BM_WholeRoad(benchmark::State& state, std::vector<std::uint8_t> (*document)(), int pages, const char* mode)
{
    const std::vector<std::uint8_t> pdfBytes = document();
    Road road(false, pdfBytes, mode), idle(true, pdfBytes, mode);
    std::string error;
    // The filter without the stage, in the same run.
    Usage withoutStage;
    if (!idle.print(withoutStage, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string pdf = road.pdf().string();
    const std::string resolution = std::to_string(int(kDpi));
    // Ghostscript renders its bands on as many threads as the filter's band workers.
    const unsigned renderThreads = CPTERasterManager::BandWorkerCount();
    const std::string threads = std::to_string(renderThreads);
    std::vector<double> vsGhostscript, vsPdftoraster, oursPages, gsPages, rasterPages;
    Usage ours, gs, raster;
    double oursCores = 0, gsCores = 0, rasterCores = 0;
    long oursPeak = 0, gsPeak = 0, rasterPeak = 0;
    for (auto _ : state) {
        if (!road.print(ours, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const bool gsDone = runPeer({"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bitcmyk",
            "-r" + resolution, "-dNumRenderingThreads=" + threads, "-sOutputFile=/dev/null", pdf}, gs);
        const bool rasterDone = runPeer({"/usr/lib/cups/filter/pdftoraster", "1", "user", "title", "1",
            "Resolution=" + resolution + "dpi ColorModel=CMYK media=A4", pdf}, raster);
        if (!gsDone || !rasterDone) {
            state.SkipWithError("a peer is missing or failed (the set-up script installs ghostscript and cups-filters)");
            return;
        }
        state.SetIterationTime(ours.seconds);
        vsGhostscript.push_back(gs.seconds / ours.seconds);
        vsPdftoraster.push_back(raster.seconds / ours.seconds);
        oursPages.push_back(pages / ours.seconds);
        gsPages.push_back(pages / gs.seconds);
        rasterPages.push_back(pages / raster.seconds);
        oursCores = std::max(oursCores, ours.cpuSeconds / ours.seconds);
        gsCores = std::max(gsCores, gs.cpuSeconds / gs.seconds);
        rasterCores = std::max(rasterCores, raster.cpuSeconds / raster.seconds);
        oursPeak = std::max(oursPeak, ours.peakKilobytes);
        gsPeak = std::max(gsPeak, gs.peakKilobytes);
        rasterPeak = std::max(rasterPeak, raster.peakKilobytes);
    }
    state.counters["render_threads"] = renderThreads;
    state.counters["pages_per_second"] = median(oursPages);
    state.counters["gs_pages_per_second"] = median(gsPages);
    state.counters["pdftoraster_pages_per_second"] = median(rasterPages);
    state.counters["vs_ghostscript"] = median(vsGhostscript);
    state.counters["vs_pdftoraster"] = median(vsPdftoraster);
    state.counters["cores"] = oursCores;
    state.counters["gs_cores"] = gsCores;
    state.counters["pdftoraster_cores"] = rasterCores;
    state.counters["peak_MB"] = double(oursPeak) / 1024;
    state.counters["gs_peak_MB"] = double(gsPeak) / 1024;
    state.counters["pdftoraster_peak_MB"] = double(rasterPeak) / 1024;
    state.counters["pages_per_second_without_stage"] = pages / withoutStage.seconds;
    state.counters["peak_MB_without_stage"] = double(withoutStage.peakKilobytes) / 1024;
    state.counters["stream_MB"] = double(road.streamBytes()) / 1e6;
    state.SetLabel("stream " + road.streamDigest());
    if (idle.streamBytes() != 0)
        state.SkipWithError("the stage that does nothing wrote a command stream");
}

} // namespace

BENCHMARK_CAPTURE(BM_WholeRoad, typical_draft, typical, 10, "Draft")
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WholeRoad, typical_fine, typical, 10, "Fine")
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WholeRoad, long_draft, longDocument, 50, "Draft")
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WholeRoad, shading, shading, 2, "Standard")
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
