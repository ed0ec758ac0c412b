// The whole road without CUPS: the filter program started as CUPS starts it, on a 10-page A4 PDF at
// 720 dpi, through the real prefilter, rasterisation and the printer-command stage, its command stream
// written to a file; against the same filter over a printer-command stage that does nothing, measured in
// the same run. Reports pages per second of both and the ratio of their times.
#include "../pipeline/tests/FilterSandbox.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

using namespace pipeline_test;

namespace {

constexpr int kPages = 10;
constexpr double kDpi = 720;
constexpr float kA4Width = 595, kA4Height = 842;

// The convert manager's answer for A4 at 720 dpi, the stage's print resolution.
std::string a4Fixture()
{
    std::string plist = test_support::readFile(kData / "Morphane.plist");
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

// A sandbox of the filter with the real prefilter; with `nullStage`, the printer-command stage is the one
// that does nothing.
class Road {
public:
    explicit Road(bool nullStage)
    {
        fs::copy_file(QUILLRUN_LUMISIFT_CODE, m_sandbox.sandbox().host(kBase + "/Libraries/Lumisift.framework/Contents/MacOS/Lumisift.so"),
            fs::copy_options::overwrite_existing);
        if (nullStage)
            fs::copy_file(QUILLRUN_NULL_PRINTER_COMMAND, m_sandbox.sandbox().host(kBase + "/Libraries/ZIDIRuz.framework/Contents/MacOS/ZIDIRuz.so"),
                fs::copy_options::overwrite_existing);
        m_sandbox.setConvertManagerFixture(a4Fixture());
        m_pdf = m_sandbox.writePdf(raster_test::mixedPdf(kA4Width, kA4Height, kPages));
        m_stream = m_sandbox.root() / "command-stream";
    }
    // One job; its time in seconds, or a negative value when the filter failed.
    double print(std::string* error) const
    {
        ::setenv("QEL_TEST_OUTPUT", m_stream.c_str(), 1);
        auto started = std::chrono::steady_clock::now();
        FilterRun run = m_sandbox.run({"42", "user", "title", "1", "", m_pdf.string()});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ::unsetenv("QEL_TEST_OUTPUT");
        if (run.exitCode != 0) {
            *error = "filter exited with " + std::to_string(run.exitCode) + ": " + run.err;
            return -1;
        }
        return seconds;
    }
    std::uintmax_t streamBytes() const { return fs::exists(m_stream) ? fs::file_size(m_stream) : 0; }

private:
    FilterSandbox m_sandbox;
    fs::path m_pdf, m_stream;
};

void BM_WholeRoad(benchmark::State& state)
{
    Road road(false), idle(true);
    std::string error;
    // The filter without the stage, in the same run. A job takes long enough that one run is a fair mean.
    const double withoutStage = idle.print(&error);
    if (withoutStage < 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const double seconds = road.print(&error);
        if (seconds < 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double perJob = total / double(state.iterations());
    state.counters["pages_per_second"] = kPages / perJob;
    state.counters["pages_per_second_without_stage"] = kPages / withoutStage;
    state.counters["vs_without_stage"] = perJob / withoutStage;
    state.counters["stream_MB"] = double(road.streamBytes()) / 1e6;
    if (idle.streamBytes() != 0)
        state.SkipWithError("the stage that does nothing wrote a command stream");
}

} // namespace

BENCHMARK(BM_WholeRoad)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
