// Another running copy: the matching rules through the seam, and two real copies of one executable.
#include <hostprobe/QBProcessManager.h>

#include "CommandOutput.h"
#include "FakeHostSystem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

TEST(QBProcessManager, MatchesByExecutableThenBundleIdentifier)
{
    using App = QBRunningApplication;
    const App self {10, "/opt/suite/Torvane.app/Contents/MacOS/Torvane", "com.example.torvane"};
    const App selfWithoutIdentifier {10, "/opt/suite/bin/tool", std::nullopt};
    struct Case {
        const char* name;
        App self;
        std::vector<App> running;
        bool expected;
    };
    const Case cases[] = {
        {"only this process", self, {self}, false},
        {"same executable", self, {self, {11, self.executablePath, std::nullopt}}, true},
        {"same file by another spelling", self,
            {self, {11, "/opt/suite/Torvane.app/Contents/MacOS/../MacOS/Torvane", std::nullopt}}, true},
        {"copy elsewhere with the same identifier", self,
            {self, {12, "/tmp/copy/Torvane.app/Contents/MacOS/Torvane", "com.example.torvane"}}, true},
        {"other program", self, {self, {13, "/usr/bin/other", "com.example.other"}}, false},
        {"identifier case differs", self, {self, {13, "/usr/bin/other", "com.example.TORVANE"}}, false},
        {"absent identifiers match nothing", selfWithoutIdentifier,
            {selfWithoutIdentifier, {14, "/usr/bin/other", std::nullopt}}, false},
        {"same executable without identifier", selfWithoutIdentifier,
            {selfWithoutIdentifier, {15, "/opt/suite/bin/tool", std::nullopt}}, true},
        {"unreadable executable, same identifier", self, {self, {16, std::nullopt, "com.example.torvane"}}, true},
    };
    FakeHostFixture fake;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.host->self = c.self;
        fake.host->running = c.running;
        EXPECT_EQ(QBProcessManager::isAppRunning(), c.expected);
    }
}

// Starts the probe holding still; returns its pid and the write end of its input.
std::pair<pid_t, int> startHoldingProbe()
{
    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
        return {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    char* argv[] = {const_cast<char*>(HOSTPROBE_INSTANCE_PROBE), nullptr};
    pid_t pid = -1;
    int spawned = ::posix_spawn(&pid, HOSTPROBE_INSTANCE_PROBE, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(input[1]);
        ::close(output[0]);
        return {-1, -1};
    }
    // Wait for the event "ready", not for a time.
    std::string line;
    char c;
    while (::read(output[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(output[0]);
    EXPECT_EQ(line, "ready");
    return {pid, input[1]};
}

TEST(QBProcessManager, SecondCopyOfOneExecutableSeesTheFirst)
{
    const std::string check = std::string("'") + HOSTPROBE_INSTANCE_PROBE + "' --check";
    EXPECT_EQ(commandOutput(check), "alone\n");

    auto [pid, input] = startHoldingProbe();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(commandOutput(check), "running\n");

    ::close(input);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(commandOutput(check), "alone\n");
}

} // namespace
