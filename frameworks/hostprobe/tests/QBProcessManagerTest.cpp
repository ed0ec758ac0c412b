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

#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

TEST(QBProcessManager, MatchesByExecutableThenBundleIdentifier)
{
    using App = QBRunningApplication;
    const App self {10, "/opt/suite/Torvane.app/Contents/MacOS/Torvane", "com.example.torvane", std::nullopt};
    const App selfWithoutIdentifier {10, "/opt/suite/bin/tool", std::nullopt, std::nullopt};
    auto rooted = [&](const char* root) {
        App app = self;
        app.systemRoot = root;
        return app;
    };
    auto inSession = [&](const char* session) {
        App app = self;
        app.loginSession = session;
        return app;
    };
    struct Case {
        const char* name;
        App self;
        std::vector<App> running;
        bool expected;
    };
    const Case cases[] = {
        {"only this process", self, {self}, false},
        {"same executable", self, {self, {11, self.executablePath, std::nullopt, std::nullopt}}, true},
        {"same file by another spelling", self,
            {self, {11, "/opt/suite/Torvane.app/Contents/MacOS/../MacOS/Torvane", std::nullopt, std::nullopt}}, true},
        {"copy elsewhere with the same identifier", self,
            {self, {12, "/tmp/copy/Torvane.app/Contents/MacOS/Torvane", "com.example.torvane", std::nullopt}}, true},
        {"other program", self, {self, {13, "/usr/bin/other", "com.example.other", std::nullopt}}, false},
        {"identifier case differs", self, {self, {13, "/usr/bin/other", "com.example.TORVANE", std::nullopt}}, false},
        {"absent identifiers match nothing", selfWithoutIdentifier,
            {selfWithoutIdentifier, {14, "/usr/bin/other", std::nullopt, std::nullopt}}, false},
        {"same executable without identifier", selfWithoutIdentifier,
            {selfWithoutIdentifier, {15, "/opt/suite/bin/tool", std::nullopt, std::nullopt}}, true},
        {"unreadable executable, same identifier", self, {self, {16, std::nullopt, "com.example.torvane", std::nullopt}}, true},
        {"same executable in another system root", rooted("/sandbox/a"),
            {rooted("/sandbox/a"), {17, self.executablePath, std::nullopt, "/sandbox/b"}}, false},
        {"same identifier in another system root", rooted("/sandbox/a"),
            {rooted("/sandbox/a"), {18, "/tmp/copy/Torvane.app/Contents/MacOS/Torvane", "com.example.torvane", "/"}},
            false},
        {"same system root by another spelling", rooted("/sandbox/a"),
            {rooted("/sandbox/a"), {19, self.executablePath, std::nullopt, "/sandbox/./a"}}, true},
        {"unreadable system root", rooted("/sandbox/a"),
            {rooted("/sandbox/a"), {20, self.executablePath, std::nullopt, std::nullopt}}, true},
        {"same executable in another login session", inSession("3"),
            {inSession("3"), {21, self.executablePath, std::nullopt, std::nullopt, "4"}}, false},
        {"same identifier in the same login session", inSession("3"),
            {inSession("3"), {22, "/tmp/copy/Torvane.app/Contents/MacOS/Torvane", "com.example.torvane", std::nullopt, "3"}},
            true},
        {"copy outside any session", inSession("3"),
            {inSession("3"), {23, self.executablePath, std::nullopt, std::nullopt, std::nullopt}}, true},
    };
    FakeHostFixture fake;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.host->self = c.self;
        fake.host->running = c.running;
        EXPECT_EQ(QBProcessManager::isAppRunning(), c.expected);
    }
}

// Starts the probe holding still under the given system root; returns its pid and the write end of its input.
std::pair<pid_t, int> startHoldingProbe(const std::string& root)
{
    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
        return {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    char* argv[] = {const_cast<char*>(HOSTPROBE_INSTANCE_PROBE), nullptr};
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (!std::string_view(*variable).starts_with("SUITE_SYSTEM_ROOT="))
            variables.emplace_back(*variable);
    variables.push_back("SUITE_SYSTEM_ROOT=" + root);
    std::vector<char*> environment;
    for (auto& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    pid_t pid = -1;
    int spawned = ::posix_spawn(&pid, HOSTPROBE_INSTANCE_PROBE, &actions, nullptr, argv, environment.data());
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

// Each copy counts only within its own system root, so runs in other sandboxes never meet.
TEST(QBProcessManager, SecondCopyOfOneExecutableSeesTheFirst)
{
    char first[] = "/tmp/hostprobe-root-XXXXXX";
    char second[] = "/tmp/hostprobe-root-XXXXXX";
    ASSERT_TRUE(::mkdtemp(first));
    ASSERT_TRUE(::mkdtemp(second));
    auto checkUnder = [](const char* root) {
        return "SUITE_SYSTEM_ROOT='" + std::string(root) + "' '" + HOSTPROBE_INSTANCE_PROBE + "' --check";
    };
    const std::string check = checkUnder(first);
    EXPECT_EQ(commandOutput(check), "alone\n");

    auto [pid, input] = startHoldingProbe(first);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(commandOutput(check), "running\n");
    EXPECT_EQ(commandOutput(checkUnder(second)), "alone\n") << "another sandbox's copy";

    ::close(input);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(commandOutput(check), "alone\n");
    ::rmdir(first);
    ::rmdir(second);
}

} // namespace
