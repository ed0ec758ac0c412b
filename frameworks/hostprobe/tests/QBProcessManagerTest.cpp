// Another running copy: the matching rules through the seam, and two real copies of one executable.
#include <hostprobe/QBProcessManager.h>

#include "CommandOutput.h"
#include "FakeHostSystem.h"

#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// POSIX leaves it to the program to declare this variable. It is read below to hand the
// environment on to the probe.
extern char** environ;

namespace {

// Runs isAppRunning over made-up process lists. The lists include the asking process itself,
// number 10, which must never count as another copy. The values in braces are process number,
// executable, bundle identifier, system root and login session; whatever is left out is absent.
TEST(QBProcessManager, MatchesByExecutableThenBundleIdentifier)
{
    using App = QBRunningApplication;
    const App self {10, "/opt/suite/Torvane.app/Contents/MacOS/Torvane", "com.example.torvane", std::nullopt};
    const App selfWithoutIdentifier {10, "/opt/suite/bin/tool", std::nullopt, std::nullopt};
    // Copies self and changes only the system root, so a case differs from the plain ones in that
    // single respect. inSession does the same for the login session.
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
    // System root and session are filters that come before any match: if both sides know theirs
    // and they differ, neither path nor identifier helps. If one side does not know, the filter is
    // skipped, so the cases "unreadable system root" and "copy outside any session" still match.
    // Paths are normalized first, which makes "MacOS/../MacOS" and "/sandbox/./a" equal to their
    // short forms, while identifiers compare exactly, including case.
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
    // One fake serves all cases, since isAppRunning asks the current host anew on each call.
    FakeHostFixture fake;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.host->self = c.self;
        fake.host->running = c.running;
        EXPECT_EQ(QBProcessManager::isAppRunning(), c.expected);
    }
}

// Starts the probe holding still under the given system root, tied to the test process; it ends when its
// input closes. Ready once it has said "ready", an event, not a time.
void startHoldingProbe(platform::Task& probe, const std::string& root)
{
    // The probe gets a copy of this process's environment with just the system root replaced.
    std::map<std::string, std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        std::string_view entry(*variable);
        // Cuts at the first equals sign, so "A=b=c" gives the name "A" and the value "b=c".
        // Entries without one are skipped.
        if (auto equals = entry.find('='); equals != std::string_view::npos)
            variables.emplace(entry.substr(0, equals), entry.substr(equals + 1));
    }
    variables["SUITE_SYSTEM_ROOT"] = root;
    // Shared with the output handler, which stays with the probe after this function returns; a
    // plain local string would be gone by then.
    auto said = std::make_shared<std::string>();
    probe.setExecutablePath(HOSTPROBE_INSTANCE_PROBE);
    probe.setEnvironment(std::move(variables));
    probe.setStandardInput(platform::Task::Stream::Pipe);
    probe.setStandardOutput(platform::Task::Stream::Pipe);
    probe.setOutputHandler([said](std::string_view chunk) { said->append(chunk); });
    probe.setEndsWithParent(true);
    auto launched = probe.launch();
    ASSERT_TRUE(launched) << launched.error().describe();
    // Also stops if the probe ends early, so a crash shows up at once in the check below. The two
    // minutes are only an upper limit.
    platform::RunLoop::current().runUntil(
        [&] { return said->find('\n') != std::string::npos || probe.hasTerminated(); }, std::chrono::minutes(2));
    EXPECT_EQ(*said, "ready\n");
}

// Each copy counts only within its own system root, so runs in other sandboxes never meet.
TEST(QBProcessManager, SecondCopyOfOneExecutableSeesTheFirst)
{
    // Arrays and not pointers to literals, because mkdtemp writes the final name into them.
    char first[] = "/tmp/hostprobe-root-XXXXXX";
    char second[] = "/tmp/hostprobe-root-XXXXXX";
    ASSERT_TRUE(::mkdtemp(first));
    ASSERT_TRUE(::mkdtemp(second));
    auto checkUnder = [](const char* root) {
        return "SUITE_SYSTEM_ROOT='" + std::string(root) + "' '" + HOSTPROBE_INSTANCE_PROBE + "' --check";
    };
    const std::string check = checkUnder(first);
    // Taken before the probe starts, this shows that the later "running" comes from the probe and
    // not from the checking process finding itself.
    EXPECT_EQ(commandOutput(check), "alone\n");

    platform::Task probe;
    startHoldingProbe(probe, first);
    // A failed ASSERT inside startHoldingProbe leaves only that function, so the test has to check
    // for itself that the probe is up.
    ASSERT_TRUE(probe.isRunning());
    EXPECT_EQ(commandOutput(check), "running\n");
    // Same executable, but the first probe works under the other root, so it must not count here.
    EXPECT_EQ(commandOutput(checkUnder(second)), "alone\n") << "another sandbox's copy";

    // The probe reads its input until the end, so closing the pipe makes it return 0 by itself.
    // Exit status and signal are checked to prove that it was not killed.
    probe.closeInput();
    ASSERT_TRUE(probe.waitUntilExit(std::chrono::minutes(2)));
    EXPECT_FALSE(probe.terminatedBySignal());
    EXPECT_EQ(probe.exitStatus(), 0);
    // Asked only after waitUntilExit, since a probe still shutting down could be found as running.
    EXPECT_EQ(commandOutput(check), "alone\n");
    ::rmdir(first);
    ::rmdir(second);
}

} // namespace
