// Child processes: output in chunks on the run loop, exit status and signals, pipes and bad paths.
// Every test waits for the process's own events (output, end of file, exit), never for a fixed time; the
// time-outs only keep a broken build from hanging.
#include <platform/core/Task.h>

#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace platform {
namespace {

constexpr auto safetyTimeout = 60s;

struct Captured {
    std::vector<std::string> outputChunks;
    std::vector<std::string> errorChunks;
    std::vector<std::string> order; // "out", "err", "end" as they arrived
    std::string output() const
    {
        std::string all;
        for (auto& chunk : outputChunks)
            all += chunk;
        return all;
    }
};

// /bin/sh -c `script` with all three streams piped and the outputs captured.
void prepareShell(Task& task, Captured& captured, std::string script)
{
    task.setExecutablePath("/bin/sh");
    task.setArguments({ "-c", std::move(script) });
    task.setStandardInput(Task::Stream::Pipe);
    task.setStandardOutput(Task::Stream::Pipe);
    task.setStandardError(Task::Stream::Pipe);
    task.setOutputHandler([&](std::string_view chunk) {
        EXPECT_TRUE(RunLoop::current().isCurrent());
        captured.outputChunks.emplace_back(chunk);
        captured.order.push_back("out");
    });
    task.setErrorHandler([&](std::string_view chunk) {
        captured.errorChunks.emplace_back(chunk);
        captured.order.push_back("err");
    });
    task.setTerminationHandler([&](const Task&) { captured.order.push_back("end"); });
}

TEST(TaskTest, OutputArrivesInChunksOnTheLoopThenTheExitStatus)
{
    Task task;
    Captured captured;
    // Each write waits until the test has seen the previous one, so chunks cannot merge.
    prepareShell(task, captured, "printf a; read x; printf b >&2; read x; printf c; exit 3");
    ASSERT_TRUE(task.launch());
    EXPECT_TRUE(task.isRunning());
    EXPECT_GT(task.processIdentifier(), 0);

    auto& loop = RunLoop::current();
    ASSERT_TRUE(loop.runUntil([&] { return captured.outputChunks.size() == 1; }, safetyTimeout));
    ASSERT_TRUE(task.writeInput("\n"));
    ASSERT_TRUE(loop.runUntil([&] { return captured.errorChunks.size() == 1; }, safetyTimeout));
    ASSERT_TRUE(task.writeInput("\n"));
    ASSERT_TRUE(task.waitUntilExit(safetyTimeout));

    EXPECT_EQ(captured.outputChunks, (std::vector<std::string> { "a", "c" }));
    EXPECT_EQ(captured.errorChunks, (std::vector<std::string> { "b" }));
    EXPECT_EQ(captured.order, (std::vector<std::string> { "out", "err", "out", "end" }));
    EXPECT_FALSE(task.isRunning());
    EXPECT_FALSE(task.terminatedBySignal());
    EXPECT_EQ(task.exitStatus(), 3);
    EXPECT_EQ(task.terminationSignal(), 0);
}

TEST(TaskTest, SignalThatEndedTheProcessIsReported)
{
    struct Case {
        const char* script;
        int signal;
    };
    const Case cases[] = {
        { "kill -TERM $$", SIGTERM },
        { "kill -KILL $$", SIGKILL },
        { "kill -SEGV $$", SIGSEGV },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        Task task;
        Captured captured;
        prepareShell(task, captured, c.script);
        ASSERT_TRUE(task.launch());
        ASSERT_TRUE(task.waitUntilExit(safetyTimeout));
        EXPECT_TRUE(task.terminatedBySignal());
        EXPECT_EQ(task.terminationSignal(), c.signal);
        EXPECT_EQ(task.exitStatus(), 0);
    }
}

TEST(TaskTest, TerminateAndKillEndARunningProcess)
{
    struct Case {
        bool useKill;
        int signal;
    };
    for (auto c : { Case { false, SIGTERM }, Case { true, SIGKILL } }) {
        Task task;
        Captured captured;
        // Says it is ready, then blocks on its input, which nobody writes.
        prepareShell(task, captured, "echo ready; read x");
        ASSERT_TRUE(task.launch());
        ASSERT_TRUE(RunLoop::current().runUntil([&] { return captured.output() == "ready\n"; }, safetyTimeout));
        EXPECT_TRUE(c.useKill ? task.kill() : task.terminate());
        ASSERT_TRUE(task.waitUntilExit(safetyTimeout));
        EXPECT_TRUE(task.terminatedBySignal());
        EXPECT_EQ(task.terminationSignal(), c.signal);
        EXPECT_FALSE(task.terminate()); // Nothing left to signal.
    }
}

TEST(TaskTest, ArgumentsEnvironmentAndWorkingFolderReachTheProgram)
{
    auto folder = std::filesystem::temp_directory_path() / ("task-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Task task;
    Captured captured;
    prepareShell(task, captured, "");
    // Arguments travel without a shell: quotes and spaces arrive as given.
    task.setArguments({ "-c", "printf '%s|' \"$0\" \"$1\" \"$GREETING\" \"${HOME-unset}\"; pwd", "two words", "'$x'" });
    task.setEnvironment({ { "GREETING", "hello there" } });
    task.setCurrentDirectory(folder.string());
    ASSERT_TRUE(task.launch());
    ASSERT_TRUE(task.waitUntilExit(safetyTimeout));
    EXPECT_EQ(captured.output(), "two words|'$x'|hello there|unset|" + std::filesystem::canonical(folder).string() + "\n");
    EXPECT_EQ(task.exitStatus(), 0);
    std::filesystem::remove_all(folder);
}

TEST(TaskTest, ChildGetsOnlyItsThreeStandardStreams)
{
    // A descriptor this process opened without close-on-exec must not leak into the child.
    int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 3);
    auto result = Task::run("/bin/sh", { "-c", "ls /proc/self/fd" });
    ::close(leaked);
    ASSERT_TRUE(result);
    // 0, 1, 2 and the one ls opens to read the folder; a leaked descriptor would make a fifth.
    EXPECT_EQ(result->standardOutput, "0\n1\n2\n3\n");
}

TEST(TaskTest, InputPipeFeedsTheProgramAndAClosedInputGivesAnErrorNotASignal)
{
    Task task;
    Captured captured;
    prepareShell(task, captured, "");
    task.setExecutablePath("/bin/cat");
    task.setArguments({});
    ASSERT_TRUE(task.launch());
    ASSERT_TRUE(task.writeInput("line one\n"));
    ASSERT_TRUE(RunLoop::current().runUntil([&] { return captured.output() == "line one\n"; }, safetyTimeout));
    task.closeInput();
    ASSERT_TRUE(task.waitUntilExit(safetyTimeout));
    EXPECT_EQ(task.exitStatus(), 0);
    auto late = task.writeInput("too late");
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().domain(), "task");

    // A reader that went away: EPIPE, and this process lives on.
    Task closer;
    Captured closed;
    prepareShell(closer, closed, "exec 0<&-; echo closed");
    ASSERT_TRUE(closer.launch());
    ASSERT_TRUE(closer.waitUntilExit(safetyTimeout));
    auto broken = closer.writeInput("nobody reads this");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().code(), EPIPE);
}

TEST(TaskTest, BadExecutablePathsGiveClearErrors)
{
    auto folder = std::filesystem::temp_directory_path() / ("task-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto plain = folder / "plain.txt";
    std::ofstream(plain) << "#!/bin/sh\necho hi\n";
    std::filesystem::permissions(plain, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    struct Case {
        std::string path;
        std::string directory;
        const char* message;
    };
    const Case cases[] = {
        { "", "", "no executable path given" },
        { (folder / "missing").string(), "", "no program at" },
        { folder.string(), "", "not a program" },
        { plain.string(), "", "not executable" },
        { "/bin/true", (folder / "missing-folder").string(), "cannot enter working folder" },
        { "/bin/true", plain.string(), "cannot enter working folder" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path + " in " + c.directory);
        Task task;
        task.setExecutablePath(c.path);
        if (!c.directory.empty())
            task.setCurrentDirectory(c.directory);
        auto launched = task.launch();
        ASSERT_FALSE(launched);
        EXPECT_EQ(launched.error().domain(), "task");
        EXPECT_NE(launched.error().message().find(c.message), std::string::npos) << launched.error().message();
        EXPECT_FALSE(task.isRunning());
        EXPECT_FALSE(task.waitUntilExit(0s));
    }
    std::filesystem::remove_all(folder);
}

TEST(TaskTest, TaskLaunchesOnlyOnce)
{
    Task task;
    task.setExecutablePath("/bin/true");
    ASSERT_TRUE(task.launch());
    auto again = task.launch();
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().code(), EBUSY);
    EXPECT_TRUE(task.waitUntilExit(safetyTimeout));
}

TEST(TaskTest, EndIsReportedOnlyAfterAllOutputHasArrived)
{
    // Much more than a pipe holds, so the child is still writing when the loop first reads.
    auto result = Task::run("/bin/sh", { "-c", "head -c 1000000 /dev/zero | tr '\\0' x; exit 7" });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->standardOutput.size(), 1000000u);
    EXPECT_EQ(result->exitStatus, 7);
}

TEST(TaskTest, WaitFromAnotherThreadWhileTheLoopRuns)
{
    Task task;
    task.setExecutablePath("/bin/true");
    ASSERT_TRUE(task.launch());
    bool ended = false;
    std::thread waiter([&] { ended = task.waitUntilExit(safetyTimeout); });
    RunLoop::current().runUntil([&] { return task.hasTerminated(); }, safetyTimeout);
    waiter.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(task.exitStatus(), 0);
}

TEST(TaskTest, ProcessReapedBehindOurBackStillEnds)
{
    // With SIGCHLD ignored the kernel reaps children itself; the task must still end, not hang.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
    Task task;
    task.setExecutablePath("/bin/true");
    ASSERT_TRUE(task.launch());
    bool ended = task.waitUntilExit(safetyTimeout);
    ::sigaction(SIGCHLD, &previous, nullptr);
    EXPECT_TRUE(ended);
    // Whether the kernel or we reaped it first varies; a lost status is reported as 255, not success.
    EXPECT_TRUE(task.exitStatus() == 0 || task.exitStatus() == 255) << task.exitStatus();
}

TEST(TaskTest, TaskDestroyedWhileRunningCallsNoHandler)
{
    bool called = false;
    int processFd;
    {
        Task task;
        task.setExecutablePath("/bin/sh");
        task.setArguments({ "-c", "echo bye" });
        task.setStandardOutput(Task::Stream::Pipe);
        task.setOutputHandler([&](std::string_view) { called = true; });
        task.setTerminationHandler([&](const Task&) { called = true; });
        ASSERT_TRUE(task.launch());
        processFd = static_cast<int>(::syscall(SYS_pidfd_open, task.processIdentifier(), 0));
        ASSERT_GE(processFd, 0);
    }
    // Wait for the process to end, then give the loop every chance to misdeliver.
    pollfd ended { processFd, POLLIN, 0 };
    ASSERT_EQ(::poll(&ended, 1, -1), 1);
    ::close(processFd);
    RunLoop::current().runUntilIdle();
    EXPECT_FALSE(called);
}

// Whether the process of `processFd` ends within the bound.
bool processEnds(int processFd)
{
    pollfd ended { processFd, POLLIN, 0 };
    return ::poll(&ended, 1, static_cast<int>(std::chrono::milliseconds(safetyTimeout).count())) == 1;
}

TEST(TaskTest, ChildTiedToItsParentKeepsEverythingALaunchGives)
{
    // The same streams, environment, folder, descriptors and signals as a spawned child, though forked.
    auto folder = std::filesystem::temp_directory_path() / ("task-tied-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 3);
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGUSR2, &ignore, &previous), 0);
    sigset_t blocked, mask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &mask);

    Task task;
    Captured captured;
    prepareShell(task, captured,
        "read line; echo \"$line|$WORD|$(pwd)\"; grep -E '^Sig(Blk|Ign)' /proc/self/status; ls /proc/self/fd; exit 5");
    task.setEnvironment({ { "WORD", "hello" } });
    task.setCurrentDirectory(folder.string());
    task.setEndsWithParent(true);
    auto launched = task.launch();
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    ::sigaction(SIGUSR2, &previous, nullptr);
    ::close(leaked);
    ASSERT_TRUE(launched) << launched.error().describe();
    ASSERT_TRUE(task.writeInput("in\n"));
    task.closeInput();
    ASSERT_TRUE(task.waitUntilExit(safetyTimeout));
    EXPECT_EQ(task.exitStatus(), 5);
    // 0, 1, 2 and the one ls opens to read the folder.
    EXPECT_EQ(captured.output(), "in|hello|" + std::filesystem::canonical(folder).string()
            + "\nSigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n0\n1\n2\n3\n");
    EXPECT_TRUE(captured.errorChunks.empty());
    std::filesystem::remove_all(folder);
}

TEST(TaskTest, ChildTiedToItsParentThatCannotRunGivesAnError)
{
    // Executable but no program: exec itself refuses it, in the child, and launch() says so.
    auto folder = std::filesystem::temp_directory_path() / ("task-tied-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto garbage = folder / "garbage";
    std::ofstream(garbage) << "not a program\n";
    std::filesystem::permissions(garbage, std::filesystem::perms::owner_all);
    for (bool tied : { false, true }) {
        SCOPED_TRACE(tied);
        Task task;
        task.setExecutablePath(garbage.string());
        task.setEndsWithParent(tied);
        auto launched = task.launch();
        ASSERT_FALSE(launched);
        EXPECT_EQ(launched.error().code(), ENOEXEC);
        EXPECT_FALSE(task.isRunning());
    }
    std::filesystem::remove_all(folder);
}

TEST(TaskTest, ChildTiedToItsParentEndsWithTheThreadThatLaunchedIt)
{
    // The kernel follows the launching thread; a thread that ends stands for a process that dies. An
    // untied child lives on.
    for (bool tied : { true, false }) {
        SCOPED_TRACE(tied);
        int processFd = -1;
        std::thread launcher([&] {
            Task task;
            task.setExecutablePath("/bin/sleep");
            task.setArguments({ "3600" });
            task.setEndsWithParent(tied);
            ASSERT_TRUE(task.launch());
            processFd = static_cast<int>(::syscall(SYS_pidfd_open, task.processIdentifier(), 0));
        });
        launcher.join();
        ASSERT_GE(processFd, 0);
        if (!tied) {
            pollfd running { processFd, POLLIN, 0 };
            EXPECT_EQ(::poll(&running, 1, 0), 0);
            ::syscall(SYS_pidfd_send_signal, processFd, SIGKILL, nullptr, 0);
        }
        EXPECT_TRUE(processEnds(processFd));
        ::close(processFd);
    }
}

} // namespace
} // namespace platform
