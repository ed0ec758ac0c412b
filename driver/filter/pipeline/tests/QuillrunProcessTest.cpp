// The filter program as CUPS starts it, in a sandbox system root with the driver's folder, the queue's
// PPD and the stand-ins of the convert manager, the prefilter and the printer-command library.
#include "PipelineTestSupport.h"

#include <fstream>
#include <sstream>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const fs::path kData = QUILLRUN_TEST_DATA;
const std::string kBase = "/Library/Printers/NORVO/Dropline2";

struct FilterRun {
    int exitCode = -1;
    std::string out, err;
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
        installLibrary("ZIDIRuz", "com.norvo.print.framework.ZIDIRuz", QUILLRUN_PRINTER_COMMAND);
        installLibrary("Lumisift", "com.norvo.print.framework.Lumisift", QUILLRUN_TEST_PREFILTER);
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
    // Runs the filter with the CUPS arguments; the PDF comes from `stdinFile` when there is no file argument.
    // `whileRunning` is called with the process ID once it has started.
    FilterRun run(std::vector<std::string> arguments, const fs::path& stdinFile = "/dev/null",
        const std::function<void(pid_t)>& whileRunning = {}) const
    {
        fs::path outPath = m_sandbox.root() / "stdout", errPath = m_sandbox.root() / "stderr";
        std::vector<std::string> variables{"SUITE_SYSTEM_ROOT=" + m_sandbox.root().string(),
            "PPD=" + (m_sandbox.root() / "queue.ppd").string(), "TMPDIR=" + m_sandbox.root().string(), "APPLE_LANGUAGE=en"};
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (entry.rfind("SUITE_SYSTEM_ROOT=", 0) != 0 && entry.rfind("PPD=", 0) != 0 && entry.rfind("APPLE_LANGUAGE=", 0) != 0
                && entry.rfind("TMPDIR=", 0) != 0)
                variables.push_back(entry);
        }
        arguments.insert(arguments.begin(), "Model_7");
        std::vector<char*> argv, envp;
        for (auto& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            int in = open(stdinFile.c_str(), O_RDONLY);
            int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            execve(QUILLRUN_PROGRAM, argv.data(), envp.data());
            _exit(127);
        }
        FilterRun result;
        if (whileRunning)
            whileRunning(pid);
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = test_support::readFile(outPath);
        result.err = test_support::readFile(errPath);
        return result;
    }

private:
    void installLibrary(const std::string& name, const std::string& identifier, const fs::path& code)
    {
        std::string folder = kBase + "/Libraries/" + name + ".framework";
        m_sandbox.writeFile(folder + "/Contents/Info.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>" + identifier
                + "</string><key>CFBundleExecutable</key><string>" + name + ".so</string></dict></plist>");
        m_sandbox.makeFolder(folder + "/Contents/MacOS");
        fs::copy_file(code, m_sandbox.host(folder + "/Contents/MacOS/" + name + ".so"));
    }

    test_support::Sandbox m_sandbox;
};

// Two pages of 40 x 40 points: the first with a red square, the second blank.
std::vector<std::uint8_t> twoPages()
{
    return pipeline_test::makePdf(40, 40, {{{{10, 10, 20, 20}, 1, 0, 0}}, {}});
}

const std::string kTwoPageStream = "JOB\nPAGE 1\nENDPAGE 1 rows=40 ink=400\nPAGE 2\nENDPAGE 2 rows=40 ink=0\nENDJOB\n";

} // namespace

TEST(QuillrunProcessTest, PrintsAFileJobWithProgress)
{
    FilterSandbox sandbox;
    fs::path pdf = sandbox.writePdf(twoPages());
    FilterRun run = sandbox.run({"42", "user", "title", "1", "", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kTwoPageStream);
    EXPECT_EQ(run.err, "INFO:Printing page 1 of 2\nINFO:Printing page 2 of 2\n");
}

TEST(QuillrunProcessTest, ReadsThePDFFromStandardInputWithoutAFileArgument)
{
    FilterSandbox sandbox;
    fs::path pdf = sandbox.writePdf(twoPages());
    FilterRun run = sandbox.run({"42", "user", "title", "1", ""}, pdf);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kTwoPageStream);
}

TEST(QuillrunProcessTest, ComposesTwoPagesOnOneSheet)
{
    FilterSandbox sandbox;
    fs::path pdf = sandbox.writePdf(twoPages());
    FilterRun run = sandbox.run({"42", "user", "title", "1",
        "com.apple.print.PrintSettings.PMLayoutRows=2 com.apple.print.PrintSettings.PMLayoutColumns=1", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("PAGE 1\n"), std::string::npos);
    EXPECT_EQ(run.out.find("PAGE 2\n"), std::string::npos);
    EXPECT_EQ(run.err, "INFO:Printing page 1 of 1\n");
}

TEST(QuillrunProcessTest, FailuresExitWith206AndNoMessageOfTheirOwn)
{
    struct Case {
        const char* name;
        bool pdf;
        std::string fixtureChange;
    } cases[] = {
        {"no PDF", false, ""},
        {"convert manager refuses the job", true, "<key>FailMessage</key><integer>3004</integer><key>FailStatus</key><integer>-1</integer>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilterSandbox sandbox;
        if (!c.fixtureChange.empty()) {
            std::string plist = test_support::readFile(kData / "Morphane.plist");
            plist.replace(plist.find("<dict>"), 6, "<dict>" + c.fixtureChange);
            sandbox.setConvertManagerFixture(plist);
        }
        fs::path file = c.pdf ? sandbox.writePdf(twoPages()) : sandbox.writePdf(std::vector<std::uint8_t>{'x'});
        FilterRun run = sandbox.run({"42", "user", "title", "1", "", file.string()});
        EXPECT_EQ(run.exitCode, 206);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.find("PAGE"), std::string::npos);
    }
}

TEST(QuillrunProcessTest, TerminationWhileSpoolingEndsTheJobWithoutPagesAndStatusZero)
{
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
        // The prefilter says that it converts; the filter is terminated; the conversion then ends.
        char byte = 0;
        int in = open(ready.c_str(), O_RDONLY);
        ASSERT_GE(in, 0);
        EXPECT_EQ(read(in, &byte, 1), 1);
        close(in);
        kill(pid, SIGTERM);
        int out = open(go.c_str(), O_WRONLY);
        ASSERT_GE(out, 0);
        EXPECT_EQ(write(out, &byte, 1), 1);
        close(out);
    });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}
