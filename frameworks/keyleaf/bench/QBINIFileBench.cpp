// Reading a 1 MB INI file against splitting the same bytes into lines, measured in the same run.
#include <keyleaf/QBINIFile.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times the INI parser against a bare split of the same bytes at LF and prints the ratio of the
// two. Both benchmarks read the file inside the timed loop, so the cost of reading is in both
// figures. They share one generated sample file, made on first request and removed by main after
// the runs. The reporter collects the times as the runs are reported and prints the ratio at the
// end.
std::filesystem::path sampleFile()
{
    static const std::filesystem::path path = [] {
        // The process id keeps benchmarks that run at the same time from writing to each other's
        // file.
        auto p = std::filesystem::temp_directory_path() / ("keyleaf-bench-" + std::to_string(::getpid()) + ".ini");
        std::ofstream out(p, std::ios::binary);
        std::size_t written = 0;
        // Whole sections are written until the limit is reached, so the file ends slightly above 1
        // MiB.
        for (int section = 0; written < 1024 * 1024; ++section) {
            std::string block = "[Section" + std::to_string(section) + "]\r\n; settings of one model\r\n";
            for (int key = 0; key < 20; ++key)
                block += "FLG_Key" + std::to_string(key) + " = \"value " + std::to_string(section * key) + "\"\r\n";
            block += "\r\n";
            out << block;
            written += block.size();
        }
        // Leaving the lambda destroys the stream, which flushes and closes the file before a
        // benchmark opens it.
        return p;
    }();
    return path;
}

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::filesystem::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void BM_PlainLineSplit(benchmark::State& state)
{
    auto path = sampleFile();
    for (auto _ : state) {
        std::string bytes = readBytes(path);
        std::vector<std::string> lines;
        std::size_t start = 0;
        // The CR of each CR LF stays in its line here, while QBINIFile cuts at it as well and so
        // makes an extra empty entry per line.
        for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', start)) {
            lines.emplace_back(bytes, start, at - start);
            start = at + 1;
        }
        lines.emplace_back(bytes, start);
        // Keeps the optimizer from dropping the split, whose result is not used otherwise.
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_PlainLineSplit)->Unit(benchmark::kMillisecond);

void BM_QBINIFileRead(benchmark::State& state)
{
    auto path = sampleFile();
    for (auto _ : state) {
        QBINIFile file(path, QBINIEncoding::UTF8, nullptr);
        benchmark::DoNotOptimize(file.entries().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_QBINIFileRead)->Unit(benchmark::kMillisecond);

// Console output plus the ratio of the two benchmarks at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Aggregates such as mean or median are passed over. With repetitions each run overwrites
        // the one before, so the last one counts. Both benchmarks report in milliseconds, so the
        // quotient needs no conversion.
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A filter on the command line may leave out one of the two; then there is no ratio to
        // print.
        auto ini = m_times.find("BM_QBINIFileRead"), plain = m_times.find("BM_PlainLineSplit");
        if (ini != m_times.end() && plain != m_times.end() && plain->second > 0)
            std::printf("QBINIFile read / plain line split: %.2f\n", ini->second / plain->second);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // If no benchmark asked for the file, this call first creates it and then removes it.
    std::filesystem::remove(sampleFile());
    return 0;
}
