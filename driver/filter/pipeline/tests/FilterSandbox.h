// A sandbox system root with the driver's folder as the filter finds it: the supported-printer entry,
// the machine data, the queue's PPD, and the stand-ins of the convert manager, the prefilter and the
// printer-command library laid out as their bundles. It runs the filter program, or gives the
// environment of an in-process run.
#pragma once

#include "PipelineTestSupport.h"

#include <platform/core/Bundle.h>
#include <platform/core/Task.h>

#include <linewright/replay/EclDecoder.h>
#include <linewright/replay/EclReplayer.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pipeline_test {

namespace fs = std::filesystem;

inline const fs::path kData = QUILLRUN_TEST_DATA;
inline const std::string kBase = "/Library/Printers/NORVO/Dropline2";

struct FilterRun {
    int exitCode = -1;
    std::string out, err;
    // The filter process's own processor time (user and system) and its peak resident memory.
    double cpuSeconds = 0;
    long peakKilobytes = 0;
    std::string trace;  // the printer-command stage's lines: "JOB", "PAGE n", "ENDPAGE n rows=R ink=I" ...
};

class FilterSandbox {
public:
    FilterSandbox()
    {
        m_sandbox.writeFile(kBase + "/SupportPrinters/Model 7.data/Contents/Resources/SupportPrinter.xml",
            test_support::readFile(kData / "SupportPrinter.xml"));
        m_sandbox.writeFile(kBase + "/Machine/Model7.bundle/Contents/Resources/PrinterInfo.xml",
            test_support::readFile(kData / "PrinterInfo.xml"));
        installLibrary("Morphane", "com.norvo.print.framework.Morphane", QUILLRUN_CONVERT_MANAGER);
        setConvertManagerFixture(test_support::readFile(kData / "Morphane.plist"));
        // The printer-command stage with the frameworks it loads and the model's resource set, as built;
        // copied, as the filter loads only code that lies inside the driver folder.
        for (const char* framework : {"ZIDIRuz.framework", "Stipplex.framework", "Linewright.framework"})
            fs::copy(fs::path(QUILLRUN_PRINTER_COMMAND_LIBRARIES) / framework, m_sandbox.host(kBase + "/Libraries/" + framework),
                fs::copy_options::recursive);
        installLibrary("Lumisift", "com.norvo.print.framework.Lumisift", QUILLRUN_TEST_PREFILTER);
        installLibrary("Vigilo2", "com.norvo.print.framework.Vigilo2", QUILLRUN_STATUS_MONITOR);
        fs::copy(QUILLRUN_STATUS_MONITOR_RESOURCES, m_sandbox.host(kBase + "/Libraries/Vigilo2.framework/Contents/Resources"),
            fs::copy_options::recursive);
        installLibrary("QELSupport", "com.norvo.print.QELSupport", QUILLRUN_QEL_SUPPORT, "/Library/Printers/NORVO/QELSupport");
        // Found by identifier before the I/O-support stand-in of the build, which serves other callers.
        platform::Bundle::addSearchFolder(m_sandbox.host("/Library/Printers/NORVO/QELSupport"));
        fs::copy_file(kData / "queue.ppd", m_sandbox.root() / "queue.ppd");
    }
    void setConvertManagerFixture(const std::string& plist)
    {
        m_sandbox.writeFile(kBase + "/Libraries/Morphane.framework/Contents/Resources/Morphane.plist", plist);
    }
    fs::path writePdf(const std::vector<std::uint8_t>& pdf) const
    {
        fs::path path = m_sandbox.root() / "job.pdf";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
        return path;
    }
    const fs::path& root() const { return m_sandbox.root(); }
    const test_support::Sandbox& sandbox() const { return m_sandbox; }
    // The filter's environment: the queue's PPD, the temporary folder, the language and the file of the
    // printer-command stage's trace.
    std::vector<std::string> environment() const
    {
        return {"SUITE_SYSTEM_ROOT=" + m_sandbox.root().string(), "PPD=" + (m_sandbox.root() / "queue.ppd").string(),
            "TMPDIR=" + m_sandbox.root().string(), "APPLE_LANGUAGE=en",
            "SUITE_BUNDLE_PATH=" + m_sandbox.host("/Library/Printers/NORVO/QELSupport").string(),
            "ZIDIRUZ_TRACE=" + (m_tracing ? tracePath().string() : std::string())};
    }
    // Without the trace the stage counts nothing for it, as in a user's job: for a benchmark.
    void setTracing(bool tracing) { m_tracing = tracing; }
    // What reached the printer-command stage, a line per job and page message.
    fs::path tracePath() const { return m_sandbox.root() / "printer-command.trace"; }
    // Runs the filter with the CUPS arguments; the PDF comes from `stdinFile` when there is no file argument.
    // `whileRunning` is called with the process ID once it has started.
    FilterRun run(std::vector<std::string> arguments, const fs::path& stdinFile = "/dev/null",
        const std::function<void(pid_t)>& whileRunning = {}) const
    {
        fs::path outPath = m_sandbox.root() / "stdout", errPath = m_sandbox.root() / "stderr";
        std::error_code ignored;
        fs::remove(tracePath(), ignored);
        std::vector<std::string> variables = environment();
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (entry.rfind("SUITE_SYSTEM_ROOT=", 0) != 0 && entry.rfind("PPD=", 0) != 0 && entry.rfind("APPLE_LANGUAGE=", 0) != 0
                && entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("SUITE_BUNDLE_PATH=", 0) != 0
                && entry.rfind("ZIDIRUZ_TRACE=", 0) != 0)
                variables.push_back(entry);
        }
        arguments.insert(arguments.begin(), "Model_7");
        // "$FILTER_SANDBOX_WRAPPER", words split at spaces, runs the filter under a profiler.
        std::vector<std::string> wrapper;
        if (const char* words = std::getenv("FILTER_SANDBOX_WRAPPER")) {
            std::istringstream split(words);
            for (std::string word; split >> word;)
                wrapper.push_back(word);
        }
        std::string program = QUILLRUN_PROGRAM;
        // The profiler starts the program with its path as the queue's name.
        if (!wrapper.empty()) {
            arguments.front() = program;
            arguments.insert(arguments.begin(), wrapper.begin(), wrapper.end());
            program = wrapper.front();
        }
        std::vector<char*> argv, envp;
        for (auto& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        // Forked by hand: the outputs go to files that a test reads while the filter runs.
        const pid_t parent = getpid();
        pid_t pid = fork();
        if (pid == 0) {
            platform::Task::endWithParent(parent);
            int in = open(stdinFile.c_str(), O_RDONLY);
            int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        FilterRun result;
        if (whileRunning)
            whileRunning(pid);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        result.peakKilobytes = usage.ru_maxrss;
        result.out = test_support::readFile(outPath);
        result.err = test_support::readFile(errPath);
        result.trace = test_support::readFile(tracePath());
        return result;
    }

    // Waits for the running filter's error stream to hold `count` lines, woken by changes of the file;
    // false when `limit` passes first.
    bool waitForErrorLines(std::ptrdiff_t count, std::chrono::seconds limit = std::chrono::seconds(60)) const
    {
        using namespace std::chrono;
        fs::path errPath = m_sandbox.root() / "stderr";
        int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (watch < 0)
            return false;
        // The folder is watched: the child may not have created the file yet.
        inotify_add_watch(watch, m_sandbox.root().c_str(), IN_CREATE | IN_MODIFY);
        auto lines = [&] {
            std::string text = test_support::readFile(errPath);
            return std::count(text.begin(), text.end(), '\n');
        };
        const auto deadline = steady_clock::now() + limit;
        bool reached = false;
        while (!(reached = lines() >= count) && steady_clock::now() < deadline) {
            pollfd changed { watch, POLLIN, 0 };
            poll(&changed, 1, static_cast<int>(duration_cast<milliseconds>(deadline - steady_clock::now()).count()) + 1);
            char events[4096];
            while (read(watch, events, sizeof events) > 0) {
            }
        }
        close(watch);
        return reached;
    }

private:
    void installLibrary(const std::string& name, const std::string& identifier, const fs::path& code,
        const std::string& parent = kBase + "/Libraries")
    {
        std::string folder = parent + "/" + name + ".framework";
        m_sandbox.writeFile(folder + "/Contents/Info.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>" + identifier
                + "</string><key>CFBundleExecutable</key><string>" + name + ".so</string></dict></plist>");
        m_sandbox.makeFolder(folder + "/Contents/MacOS");
        fs::copy_file(code, m_sandbox.host(folder + "/Contents/MacOS/" + name + ".so"));
    }

    test_support::Sandbox m_sandbox;
    bool m_tracing = true;
};

// The platform keeps every bundle it has opened for the life of the process, so the tests that bind the
// driver's libraries inside one process share this sandbox.
inline FilterSandbox& sharedFilterSandbox()
{
    static FilterSandbox sandbox;
    return sandbox;
}

// A command stream as the printer prints it: whole when it decodes to its end, opens and closes with the
// printer reset and places every dot on the page; the dots of each sheet it ejects. The model's default
// print mode sends two bits a dot.
struct PrintedStream {
    bool whole = false;
    std::vector<long> dotsPerSheet;
};

inline PrintedStream printedStream(const std::string& stream, int width, int height, int bitsPerPixel = 2)
{
    PrintedStream printed;
    const auto decoded = linewright::EclDecoder::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()));
    linewright::ReplaySettings settings;
    settings.width = width;
    settings.height = height;
    settings.bitsPerPixel = bitsPerPixel;
    const auto replay = linewright::EclReplayer::replay(decoded, settings);
    printed.whole = !decoded.error && decoded.commands.size() >= 2 && decoded.commands.front().code == linewright::kEclReset
        && decoded.commands.back().code == linewright::kEclReset && replay.errors.empty();
    // The last page of the replay is what follows the last form feed.
    for (std::size_t page = 0; page + 1 < replay.pages.size(); ++page) {
        long dots = 0;
        for (const auto& [colour, plane] : replay.pages[page])
            for (std::uint8_t count : plane.counts)
                dots += count;
        printed.dotsPerSheet.push_back(dots);
    }
    if (!replay.pages.empty() && !replay.pages.back().empty())
        printed.whole = false;
    return printed;
}

// Two pages of 40 x 40 points: the first with a red square, the second blank.
inline std::vector<std::uint8_t> twoPages()
{
    return makePdf(40, 40, {{{{10, 10, 20, 20}, 1, 0, 0}}, {}});
}

} // namespace pipeline_test
