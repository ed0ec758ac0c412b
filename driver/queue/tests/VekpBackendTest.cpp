// The queue's backend on its own: how it ends a job as the filter left it, and how it hands the data that
// reaches it to a printer that answers, or waits for one that does not.
#include <testing/SimulatedPrinter.h>
#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Ending {
    int exitCode = -1;
    std::string err;
};

std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Job 42 on a queue of `uri`, its data from `input`, its temporary folder `folder`.
Ending runBackend(const fs::path& folder, const std::string& uri, const fs::path& input)
{
    const fs::path err = folder / "err";
    const std::string command = "cd '" + folder.string() + "' && TMPDIR='" + folder.string() + "' DEVICE_URI='" + uri
        + "' SUITE_PRINTER_ANSWER_WAIT_MS=300 '" VEKP_BACKEND "' 42 user title 1 '' < '" + input.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentsOf(err)};
}

} // namespace

TEST(VekpBackendTest, EndsTheJobAsTheFilterLeftIt)
{
    struct Case {
        const char* name;
        const char* left; // nullptr: nothing
        int exitCode;
        std::string err;
    } cases[] = {
        {"printed", nullptr, 0, ""},
        {"cannot print", "5\n", 5, "INFO: \n"},
        {"printer away", "6\n", 6, ""},
        // A filter that never said how the job went: killed, or the scheduler counts it as ended well.
        {"the filter ended before the job", "unfinished\n", 6, "ERROR: The print filter ended before the job was finished\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder folder;
        const fs::path outcome = folder.path() / "42.vekp-outcome";
        if (c.left)
            folder.write("42.vekp-outcome", c.left);
        const Ending ending = runBackend(folder.path(), "vekp://127.0.0.1:1", folder.write("empty", ""));
        EXPECT_EQ(ending.exitCode, c.exitCode);
        EXPECT_EQ(ending.err, c.err);
        EXPECT_FALSE(fs::exists(outcome)) << "taken as it is read";
    }
}

TEST(VekpBackendTest, DataGoesToAPrinterThatAnswersAndWaitsForOneThatDoesNot)
{
    platform::testing::TempFolder folder;
    const fs::path data = folder.write("data", "the job's bytes"), received = folder.path() / "received";
    SimulatedPrinter printer(R"({"name": "NV-Sim 500", "kind": "network", "status": {"codes": [4]}})",
        {{}, {"--print-output", received.string()}});
    ASSERT_FALSE(printer.endpoint().empty());

    const Ending printed = runBackend(folder.path(), "vekp://" + printer.endpoint(), data);
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.err, "");
    EXPECT_EQ(contentsOf(received), "the job's bytes");

    // Nothing listens on port 1: asked again for the wait's time, the state shown once, then the job is
    // held for another try.
    const Ending away = runBackend(folder.path(), "vekp://127.0.0.1:1", data);
    EXPECT_EQ(away.exitCode, 6);
    EXPECT_EQ(away.err, "INFO: Waiting for the printer to answer\nERROR: The printer does not answer\n");
}
