// The command filter: its readers, the entries of a reply, and the filter run as the scheduler runs it
// against the simulated printer, which answers and then falls silent.
#include <testing/SimulatedPrinter.h>
#include "StatusCommand.h"

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace commandfilter;

namespace {

// Covers both outcomes that are easy to mix up: a marked file without commands gives an empty
// list, an unmarked or empty one gives no list at all.
TEST(CommandFile, OnlyAMarkedFileHoldsCommands)
{
    struct Case {
        const char* text;
        std::optional<std::vector<std::string>> commands;
    } cases[] = {
        { "#CUPS-COMMAND\ncom.norvo.ReportPrinterStatus\n", std::vector<std::string> { "com.norvo.ReportPrinterStatus" } },
        { "#CUPS-COMMAND\r\n  Clean all \r\n\n# a remark\nPrintSelfTestPage", std::vector<std::string> { "Clean all", "PrintSelfTestPage" } },
        { "#CUPS-COMMAND", std::vector<std::string> {} },
        { "com.norvo.ReportPrinterStatus\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseCommandFile(c.text), c.commands);
    }
    // The marker line is 14 bytes, so the text is 14 over the limit and is refused for its size
    // although it starts correctly.
    EXPECT_EQ(parseCommandFile("#CUPS-COMMAND\n" + std::string(kCommandFileLimit, 'x')), std::nullopt);
}

// Pins the layout of an entry, which the reader of the entries and isOurReason both depend on.
TEST(CommandFile, AReplyBecomesKeywordPartsOfAtMost200Characters)
{
    // Longer than the 256 bytes that are kept, so the cut shows. The first byte differs so that
    // the start of the hex can be recognized: '@' is 40.
    std::string reply(300, '\xAB');
    reply[0] = '@';
    const auto entries = replyEntries(reply, "20270115-080000");
    // 512 characters make parts of 200, 200 and 112, whose lengths read c8, c8 and 70 in hex.
    ASSERT_EQ(entries.size(), 3u) << "256 bytes at most: 512 characters in three parts";
    EXPECT_EQ(entries[0].substr(0, 46), "com.norvo.status-reply.20270115-080000.0.c8.40");
    EXPECT_EQ(entries[2].substr(0, 43), "com.norvo.status-reply.20270115-080000.2.70");
    for (const auto& entry : entries) {
        EXPECT_LE(entry.size(), 255u);
        for (char c : entry)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-') << entry;
    }
    EXPECT_TRUE(replyEntries("", "20270115-080000").empty());
}

// Writes a record and reads it back, then reads a damaged one in which just one line is
// acceptable.
TEST(CommandFile, TheRecordGivesBackOnlyTheFiltersOwnReasons)
{
    PostedState state { { "com.norvo.status-reply.20270115-080000.0.4.4000", "offline-report" }, "4000" };
    auto back = parsePostedState(formatPostedState(state));
    EXPECT_EQ(back.entries, state.entries);
    EXPECT_EQ(back.replyHex, "4000");
    // Each of the first three lines fails for its own reason: "zz" is not hex, "paused" is a
    // reason of someone else, and the capital X lies outside the allowed characters although the
    // prefix is right.
    back = parsePostedState("reply zz\nentry paused\nentry com.norvo.status-reply.X\nentry offline-report\n");
    EXPECT_EQ(back.entries, (std::vector<std::string> { "offline-report" }));
    EXPECT_EQ(back.replyHex, "");
}

// The filter as the scheduler starts it, in a folder of the test's own.
class FilterRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be a writable array, because mkdtemp replaces the X characters in place; the folder
        // name is taken from it afterwards.
        char pattern[] = "/tmp/command-filter-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // The fixture is written before the printer is made, since the printer is given its path.
        // The values chosen here come back in the hex checked by the test below.
        writeFixture(R"({"name": "NV-Wide 24", "kind": "network", "status": {"codes": [4],
            "paper": {"paperPath": [3, 0], "rollWidth": [8640], "media": [1, 20]}}})");
        m_printer = std::make_unique<SimulatedPrinter>((m_folder / "printer.json").string());
        ASSERT_FALSE(m_printer->endpoint().empty());
        ASSERT_TRUE(platform::File::writeAtomically(m_folder / "command", "#CUPS-COMMAND\ncom.norvo.ReportPrinterStatus\n"));
    }
    void TearDown() override
    {
        // The printer goes before the folder that holds its fixture. Removal takes an error code,
        // so a failed cleanup does not throw.
        m_printer.reset();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    void writeFixture(const std::string& text) { ASSERT_TRUE(platform::File::writeAtomically(m_folder / "printer.json", text)); }
    // The STATE lines of one run.
    std::vector<std::string> run()
    {
        platform::Task task;
        task.setExecutablePath(COMMAND_FILTER);
        task.setArguments({ "1", "user", "Printer State", "1", "", (m_folder / "command").string() });
        // PRINTER and TMPDIR together decide where the filter keeps its record, here
        // command-filter-Wide_24.state in the test's folder. As the folder lasts for the whole
        // test, each run finds what the previous one posted.
        task.setEnvironment({ { "DEVICE_URI", "vekp://" + m_printer->endpoint() }, { "PRINTER", "Wide_24" },
            { "TMPDIR", m_folder.string() }, { "TZ", "UTC" }, { "VEKP_REPLY_TIMEOUT_MS", "500" } });
        task.setStandardInput(platform::Task::Stream::Null);
        task.setStandardOutput(platform::Task::Stream::Pipe);
        task.setStandardError(platform::Task::Stream::Pipe);
        task.setEndsWithParent(true);
        std::string errors, output;
        // Both handlers write to locals of this function, so the wait for the exit below has to
        // come before the strings are read.
        task.setOutputHandler([&](std::string_view chunk) { output += chunk; });
        task.setErrorHandler([&](std::string_view chunk) { errors += chunk; });
        EXPECT_TRUE(task.launch(platform::RunLoop::current()));
        EXPECT_TRUE(task.waitUntilExit(std::chrono::minutes(1)));
        EXPECT_EQ(task.exitStatus(), 0) << errors;
        EXPECT_EQ(output, "") << "nothing for the backend";
        std::vector<std::string> lines;
        std::istringstream in(errors);
        // Cuts off the seven characters of "STATE: ", leaving the sign and the reason; INFO and
        // DEBUG lines are dropped.
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("STATE: "))
                lines.push_back(line.substr(7));
        return lines;
    }

    // Holds the fixture, the command file and the filter's record.
    std::filesystem::path m_folder;
    std::unique_ptr<SimulatedPrinter> m_printer;
};

// Three runs against one printer, whose order matters: each one removes what the record of the run
// before lists.
TEST_F(FilterRun, PostsTheReplyThenReplacesItAndReportsASilentPrinterOffline)
{
    auto first = run();
    // No record exists yet, so nothing old is removed: one line clears the offline report and one
    // posts the reply, which fits a single part.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], "-offline-report");
    ASSERT_TRUE(first[1].starts_with("+com.norvo.status-reply."));
    // Without its sign, so that it can be looked for behind a "-" in the next run. The length 3c
    // stands for 60 characters, or 30 bytes.
    const std::string posted = first[1].substr(1);
    // "@BDC ST2\r\n", the length, status and error, then the paper fields.
    EXPECT_NE(posted.find(".0.3c.4042444320535432"), std::string::npos) << posted;
    // The fixture's numbers show through: 0300 is the paper path, c021 is 8640 (0x21c0) with its
    // low byte first, and 0114 is the media pair 1 and 20.
    EXPECT_NE(posted.find("0602030" "02c02c021" "2d020114"), std::string::npos) << posted;

    // The same printer object stays in use; only its fixture changes, so that it no longer answers
    // status requests.
    writeFixture(R"({"name": "NV-Wide 24", "kind": "network", "stall": ["status"]})");
    auto second = run();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0], "-" + posted) << "its older entries go first";
    EXPECT_TRUE(second[1].starts_with("+com.norvo.status-reply.")) << "the last reply beside the offline report";
    // The stamp is made anew and may differ, so the comparison starts at the part number, the
    // first ".0." in the entry.
    EXPECT_EQ(second[1].substr(second[1].find(".0.")), posted.substr(posted.find(".0.")));
    EXPECT_EQ(second[2], "+offline-report");

    // The record now lists two entries, the old reply and the offline report. Both are removed and
    // both posted again, which makes four lines.
    auto third = run();
    ASSERT_EQ(third.size(), 4u);
    EXPECT_EQ(third[0], "-" + second[1].substr(1));
    EXPECT_EQ(third[1], "-offline-report");
}

} // namespace
