// The filter program prints through the build's own I/O-support framework and I/O plug-in to a simulated
// printer, which keeps the print data it receives in a file.
//
// The build products are found in the build tree: the filter program, the pipeline's test prefilter, the
// stand-ins of the convert manager and the printer-command library, the simulated printer and the bundles.
#define QUILLRUN_TEST_DATA SUITE_SOURCE_DIR "/driver/filter/pipeline/tests/data"
#define QUILLRUN_PROGRAM SUITE_BINARY_DIR "/driver/filter/pipeline/Quillrun"
#define QUILLRUN_TEST_PREFILTER SUITE_BINARY_DIR "/driver/filter/pipeline/libQuillrunPipeline_test_prefilter.so"
#define QUILLRUN_CONVERT_MANAGER SUITE_BINARY_DIR "/outside/convert-manager/libMorphaneStandIn.so"

#include "../../pipeline/tests/FilterSandbox.h"
#include <testing/SimulatedPrinter.h>

#include <driver/filter/device/CPrinterAnswerWait.h>

#include <cstdlib>

using namespace pipeline_test;

namespace {

const fs::path kBundles = SUITE_BUNDLE_DIR;

// The filter's sandbox with the build's I/O-support framework in place of the test one, the plug-in
// next to it, and the queue's device URI naming the simulated printer.
void UseBuildIOSupport(const FilterSandbox& sandbox, const std::string& deviceURI)
{
    const std::string folder = "/Library/Printers/NORVO/QELSupport";
    fs::copy_file(kBundles / "QELSupport.framework/Contents/MacOS/QELSupport.so",
        sandbox.sandbox().host(folder + "/QELSupport.framework/Contents/MacOS/QELSupport.so"),
        fs::copy_options::overwrite_existing);
    fs::copy(kBundles / "VEKP.plugin", sandbox.sandbox().host(folder + "/VEKP.plugin"), fs::copy_options::recursive);
    sandbox.sandbox().writeFile("/etc/cups/printers.conf",
        "<Printer Other>\nDeviceURI vekp://127.0.0.1:1\n</Printer>\n<Printer Model_7>\nInfo Model 7\nDeviceURI " + deviceURI
            + "\n</Printer>\n");
}

} // namespace

class QuillrunPrinterSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (fs::path product : {fs::path(QUILLRUN_PROGRAM), fs::path(SimulatedPrinter::program()), fs::path(QUILLRUN_TEST_PREFILTER),
                 fs::path(QUILLRUN_CONVERT_MANAGER), fs::path(QUILLRUN_PRINTER_COMMAND_LIBRARIES) / "ZIDIRuz.framework", kBundles / "VEKP.plugin",
                 kBundles / "QELSupport.framework"})
            ASSERT_TRUE(fs::exists(product)) << product << " is built with the whole tree";
    }
};

fs::path WritePrinterFixture(const FilterSandbox& sandbox)
{
    fs::path fixture = sandbox.root() / "printer.json";
    std::ofstream(fixture) << R"({"name": "NV-Sim 500", "kind": "network", "transport": 1,
        "deviceID": "MFG:NORVO;CMD:D4;MDL:Model 7;CLS:PRINTER;", "status": {"codes": [4]}})";
    return fixture;
}

TEST_F(QuillrunPrinterSimTest, ThePrinterReceivesTheJobsCommandStream)
{
    FilterSandbox sandbox;
    fs::path fixture = WritePrinterFixture(sandbox), received = sandbox.root() / "received";
    SimulatedPrinter printer(fixture.string(), {{}, {"--print-output", received.string()}});
    ASSERT_FALSE(printer.endpoint().empty());
    UseBuildIOSupport(sandbox, "vekp://" + printer.endpoint());
    fs::path pdf = sandbox.writePdf(twoPages());

    FilterRun run = sandbox.run({"42", "user", "title", "1", "", pdf.string()});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "INFO:Printing page 1 of 2\nPAGE: 1 1\nINFO:Printing page 2 of 2\nPAGE: 2 1\n");
    EXPECT_EQ(run.trace, "JOB\nPAGE 1\nENDPAGE 1 rows=40 ink=400\nPAGE 2\nENDPAGE 2 rows=40 ink=0\nENDJOB\n");
    const PrintedStream printed = printedStream(test_support::readFile(received), 40, 40);
    EXPECT_TRUE(printed.whole);
    ASSERT_EQ(printed.dotsPerSheet.size(), 2u);
    EXPECT_GT(printed.dotsPerSheet[0], 0);
    EXPECT_EQ(printed.dotsPerSheet[1], 0);
}

// How long the filter waits for a printer that does not answer, for one test.
class ScopedAnswerWait {
public:
    explicit ScopedAnswerWait(const char* milliseconds) { ::setenv(CPrinterAnswerWait::kBoundVariable, milliseconds, 1); }
    ~ScopedAnswerWait() { ::unsetenv(CPrinterAnswerWait::kBoundVariable); }
};

const std::string kGeneralError = "INFO:The printer cannot be reached. Check the printer and its connection.\n";

TEST_F(QuillrunPrinterSimTest, APrinterThatDoesNotAnswerHasTheJobTriedAgainLater)
{
    FilterSandbox sandbox;
    ScopedAnswerWait wait("300");
    // Nothing listens on port 1 of the loopback interface.
    UseBuildIOSupport(sandbox, "vekp://127.0.0.1:1");
    fs::path pdf = sandbox.writePdf(twoPages());

    FilterRun run = sandbox.run({"42", "user", "title", "1", "", pdf.string()});

    // Asked again while the wait lasts, its state shown once; then the backend's retry code is left for
    // the queue's backend, which ends the job with it.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, kGeneralError + "ERROR:The printer does not answer\n");
    EXPECT_EQ(test_support::readFile(sandbox.root() / "42.vekp-outcome"), "6\n");
    EXPECT_EQ(run.trace.find("PAGE"), std::string::npos);
    EXPECT_EQ(run.out, "");
}

TEST_F(QuillrunPrinterSimTest, ARefusedWriteHoldsTheJobWithItsReasonAtOnce)
{
    FilterSandbox sandbox;
    // Without a print output the printer refuses print data: an answer, so it is not asked again.
    SimulatedPrinter printer(WritePrinterFixture(sandbox).string());
    ASSERT_FALSE(printer.endpoint().empty());
    UseBuildIOSupport(sandbox, "vekp://" + printer.endpoint());
    fs::path pdf = sandbox.writePdf(twoPages());

    FilterRun run = sandbox.run({"42", "user", "title", "1", "", pdf.string()});

    // The plug-in's error report shows the printer's state once; the job is held with the reason.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, kGeneralError + "ERROR:The printer refused the print data\n");
    EXPECT_EQ(test_support::readFile(sandbox.root() / "42.vekp-outcome"), "6\n");
    EXPECT_EQ(run.out, "");
}
