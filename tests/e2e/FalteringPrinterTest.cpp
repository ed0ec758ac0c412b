// A printer that falters, on the print road: the simulated printer behind a fault proxy of the test,
// which makes it silent, late, slow or stalled, drops or cuts its connection, garbles or refuses, from the
// job's start or in its middle; and a filter killed, stopped from outside the scheduler or cancelled in
// the middle of the job. Each job either prints whole once the printer answers, or is held with its
// reason and prints whole when it is tried again; none ends as "Filter failed" or as a completed job
// with pages missing, and the next job prints. A printer out of paper shows it until paper is loaded.
#include "FaultProxy.h"
#include "PrintRoad.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <dirent.h>

using namespace print_road;
using Mode = FaultProxy::Mode;

namespace {

constexpr const char* kQueue = "Faltering";
constexpr auto kLate = std::chrono::milliseconds(7000); // beyond the plug-in's 5 s for an answer
constexpr auto kSlow = std::chrono::milliseconds(1000);

// The job's programs run as the scheduler's user; its filter is found by the system root it was given.
pid_t filterOf(const PrintRoad& road)
{
    const std::string root = "SUITE_SYSTEM_ROOT=" + road.root().string();
    DIR* processes = ::opendir("/proc");
    pid_t found = -1;
    while (dirent* entry = processes ? ::readdir(processes) : nullptr) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0 || contentsOf("/proc/" + std::string(entry->d_name) + "/comm") != "Quillrun\n")
            continue;
        const std::string environment = contentsOf("/proc/" + std::string(entry->d_name) + "/environ");
        for (std::size_t at = 0; at < environment.size(); at = environment.find('\0', at) + 1) {
            if (environment.compare(at, root.size() + 1, root + '\0') == 0)
                found = pid;
            if (environment.find('\0', at) == std::string::npos)
                break;
        }
    }
    if (processes)
        ::closedir(processes);
    return found;
}

bool settled(const JobState& state)
{
    return state.state == IPP_JSTATE_HELD || state.state >= IPP_JSTATE_STOPPED;
}

enum class Action { None, AnswerOnceWaiting, Kill, Terminate, Cancel };

struct Row {
    const char* name;
    Mode atStart;
    std::optional<Mode> midJob; // from three quarters of the job's print data on
    Action action;
    int state;
    std::optional<std::string> message;
    bool whole; // whether the printer got the whole job, or only its first part
};

// The bytes the printer got of the job its line tells of.
long bytesOf(const std::string& line)
{
    const auto at = line.find(" bytes=");
    return at == std::string::npos ? -1 : std::atol(line.c_str() + at + 7);
}

const std::string kPrintedAgain = "; the whole job will be printed again";

} // namespace

TEST(FalteringPrinter, EachJobPrintsWholeOnceThePrinterAnswersOrIsHeldWithItsReason)
{
    PrintRoad road(kTwoWayPrinter);
    ASSERT_TRUE(road.isReady());
    FaultProxy proxy(road.printer().endpoint());
    ASSERT_FALSE(proxy.endpoint().empty());
    proxy.setDelays(kLate, kSlow);
    ASSERT_TRUE(road.addQueue(kQueue, "vekp://" + proxy.endpoint()));
    const fs::path pdf = road.folder() / "two-pages.pdf";
    std::ofstream(pdf, std::ios::binary) << barPages(2);

    // Once the job is no longer held.
    long whole = -1; // the bytes of the job, which a plain job gives the printer
    auto printsWhole = [&](int job) {
        const JobState done = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_STOPPED; });
        EXPECT_EQ(done.state, IPP_JSTATE_COMPLETED) << done.reasons << " " << done.printerMessage;
        EXPECT_EQ(done.printerMessage, "");
        const std::string line = road.jobLine();
        EXPECT_NE(line.find(" end=clean "), std::string::npos) << line;
        EXPECT_NE(line.find(" pages=2"), std::string::npos) << line;
        if (whole < 0)
            whole = bytesOf(line);
        EXPECT_EQ(bytesOf(line), whole) << line;
    };
    const std::uint64_t before = proxy.printData();
    printsWhole(road.print(pdf, "", kQueue));
    const std::uint64_t threeQuarters = (proxy.printData() - before) * 3 / 4;
    ASSERT_GT(threeQuarters, 0u);

    const Row rows[] = {
        {"silent from the start, then answering", Mode::Silent, {}, Action::AnswerOnceWaiting, IPP_JSTATE_COMPLETED, "", true},
        {"a late first answer", Mode::Late, {}, Action::None, IPP_JSTATE_COMPLETED, "", true},
        {"silent in the middle", Mode::Pass, Mode::Silent, Action::None, IPP_JSTATE_HELD,
            "The printer does not answer" + kPrintedAgain, false},
        {"late in the middle", Mode::Pass, Mode::Late, Action::None, IPP_JSTATE_HELD, "The printer does not answer" + kPrintedAgain, false},
        {"stalled", Mode::Pass, Mode::Stall, Action::None, IPP_JSTATE_HELD, "The printer does not answer" + kPrintedAgain, false},
        {"the connection dropped", Mode::Pass, Mode::Drop, Action::None, IPP_JSTATE_HELD,
            "The connection to the printer was lost" + kPrintedAgain, false},
        {"the printer's process gone", Mode::Pass, Mode::Gone, Action::None, IPP_JSTATE_HELD,
            "The connection to the printer was lost" + kPrintedAgain, false},
        {"garbage answers", Mode::Pass, Mode::Garbage, Action::None, IPP_JSTATE_HELD,
            "The printer's answer cannot be read" + kPrintedAgain, false},
        {"a cut answer", Mode::Pass, Mode::Cut, Action::None, IPP_JSTATE_HELD, "The printer's answer cannot be read" + kPrintedAgain, false},
        {"an over-long answer", Mode::Pass, Mode::OverLong, Action::None, IPP_JSTATE_HELD,
            "The printer's answer cannot be read" + kPrintedAgain, false},
        {"print data refused", Mode::Pass, Mode::Refuse, Action::None, IPP_JSTATE_HELD,
            "The printer refused the print data" + kPrintedAgain, false},
        {"the filter killed", Mode::Pass, Mode::Slow, Action::Kill, IPP_JSTATE_HELD, "The print filter ended before the job was finished",
            false},
        {"the filter terminated from outside the scheduler", Mode::Pass, Mode::Slow, Action::Terminate, IPP_JSTATE_HELD,
            "The printing was stopped before the job was finished" + kPrintedAgain, false},
        {"cancelled after page 1", Mode::Pass, Mode::Slow, Action::Cancel, IPP_JSTATE_CANCELED, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        proxy.setMode(row.atStart);
        if (row.midJob)
            proxy.switchAfterPrintData(threeQuarters, *row.midJob);
        const int job = road.print(pdf, "", kQueue);
        ASSERT_GT(job, 0) << cupsLastErrorString();

        switch (row.action) {
        case Action::AnswerOnceWaiting: {
            // The printer's state once, while the filter keeps trying; the scheduler's log stays quiet.
            const std::size_t logged = road.errorLog().size();
            const auto silentSince = std::chrono::steady_clock::now();
            const JobState waiting = road.waitFor(job, [](const JobState& s) {
                return s.printerMessage.find("cannot be reached") != std::string::npos || settled(s);
            });
            EXPECT_EQ(waiting.state, IPP_JSTATE_PROCESSING) << waiting.printerMessage;
            const std::string log = road.errorLog().substr(logged);
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - silentSince);
            EXPECT_LE(std::count(log.begin(), log.end(), '\n'), seconds.count()) << log;
            proxy.setMode(Mode::Pass);
            break;
        }
        case Action::Kill:
        case Action::Terminate: {
            ASSERT_TRUE(proxy.awaitSwitch(std::chrono::minutes(3)));
            const pid_t filter = filterOf(road);
            ASSERT_GT(filter, 0);
            // Not the scheduler, so no person's cancel either.
            EXPECT_EQ(::kill(filter, row.action == Action::Kill ? SIGKILL : SIGTERM), 0);
            break;
        }
        case Action::Cancel: {
            ASSERT_TRUE(proxy.awaitSwitch(std::chrono::minutes(3)));
            const JobState printing = road.waitFor(job, [](const JobState& s) { return s.impressions >= 1 || settled(s); });
            EXPECT_EQ(printing.state, IPP_JSTATE_PROCESSING);
            EXPECT_EQ(std::system(("cancel " + std::to_string(job)).c_str()), 0);
            break;
        }
        case Action::None: break;
        }

        const JobState ended = road.waitFor(job, settled);
        EXPECT_EQ(ended.state, row.state) << ended.reasons << " " << ended.printerMessage;
        if (row.message) {
            EXPECT_EQ(ended.printerMessage, *row.message);
        }
        // The pages the printer took whole, and no more.
        EXPECT_EQ(ended.impressions, row.state == IPP_JSTATE_COMPLETED ? 2 : 1);
        proxy.setMode(Mode::Pass);
        const std::string line = road.jobLine();
        if (row.whole) {
            EXPECT_EQ(bytesOf(line), whole) << line;
        } else {
            EXPECT_LT(bytesOf(line), whole) << line;
        }

        // A held job prints whole when it is tried again, and so does the next plain job.
        if (ended.state == IPP_JSTATE_HELD) {
            EXPECT_EQ(std::system(("lp -i " + std::to_string(job) + " -H resume").c_str()), 0);
            printsWhole(job);
        }
        printsWhole(road.print(pdf, "", kQueue));
    }
}

TEST(FalteringPrinter, APrinterOutOfPaperThenLoadedTakesItsMessageAwayWithTheCondition)
{
    // Out of paper from the job's first status reply on, for five replies; then paper is loaded.
    std::string fixture = kTwoWayPrinter;
    fixture.insert(fixture.rfind('}'), ", \"printing\": {\"after\": 0, \"conditions\": [\"paper-out\", \"paper-out\", "
                                       "\"paper-out\", \"paper-out\", \"paper-out\", \"ready\"]}");
    PrintRoad road(fixture);
    ASSERT_TRUE(road.isReady());
    const fs::path pdf = road.folder() / "two-pages.pdf";
    std::ofstream(pdf, std::ios::binary) << barPages(2);
    const int job = road.print(pdf, "");
    ASSERT_GT(job, 0) << cupsLastErrorString();

    const JobState waiting = road.waitFor(job, [](const JobState& s) {
        return s.printerMessage.find("out of paper") != std::string::npos || settled(s);
    });
    EXPECT_EQ(waiting.state, IPP_JSTATE_PROCESSING) << waiting.printerMessage;
    const JobState ended = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_STOPPED; });
    EXPECT_EQ(ended.state, IPP_JSTATE_COMPLETED) << ended.reasons;
    EXPECT_EQ(ended.printerMessage, "");
    EXPECT_EQ(ended.impressions, 2);
    EXPECT_EQ(PrintRoad::printerAttributes()["printer-state-reasons"].find("media-empty-error"), std::string::npos);
    const std::string line = road.jobLine();
    EXPECT_NE(line.find(" pages=2"), std::string::npos) << line;
}
