// The built tool as the setup assistant meets it: started with a command, observed on a private bus.
#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>
#include <platform/system/DistributedNotificationCenter.h>

#include <testing/PrivateBus.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace {

using platform::DistributedNotificationCenter;
using platform::Notification;
using platform::RunLoop;
using platform::Value;

TEST(RootrunnerProcessTest, NotificationsReachTheObserverInOrderFromTheSenderItNamedAndTheExitStatusIsTheCommands)
{
    struct Case {
        const char* what;
        std::vector<std::string> command;
        int exitStatus;
        std::string output;
        std::string errorText;
    };
    const Case cases[] = {
        { "output and errors, exit status 3", { "/bin/sh", "-c", "printf 'line 1\\n'; printf 'warn' >&2; printf 'line 2\\n'; exit 3" },
            3, "line 1\nline 2\n", "warn" },
        { "nothing written", { "/bin/true" }, 0, "", "" },
        { "killed by a signal", { "/bin/sh", "-c", "printf 'begun'; kill -KILL $$" }, 255, "begun", "" },
        { "exit status 0", { "/bin/sh", "-c", "exit 0" }, 0, "", "" },
        { "arguments with blanks", { "/bin/sh", "-c", "printf '[%s]' \"$@\"", "sh", "a b", " c ", "" }, 0, "[a b][ c ][]", "" },
    };

    auto bus = platform::testing::PrivateBus::start();
    ASSERT_TRUE(bus) << bus.error();
    DistributedNotificationCenter center(bus.value()->address());
    std::vector<Notification> received;
    std::vector<std::string> senders;
    DistributedNotificationCenter::SenderHandler record = [&](const Notification& n, const std::string& sender) {
        received.push_back(n);
        senders.push_back(sender);
    };
    ASSERT_TRUE(center.addObserver("ZULFileHandleDataAvailableNotification", RunLoop::current(), record));
    ASSERT_TRUE(center.addObserver("ZULCommandDidFinishNotification", RunLoop::current(), record));
    ::setenv(DistributedNotificationCenter::busVariable, bus.value()->address().c_str(), 1);

    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        senders.clear();
        auto run = platform::Task::run(ROOTRUNNER_PATH, c.command);
        ASSERT_TRUE(run) << run.error();
        EXPECT_EQ(run->exitStatus, c.exitStatus);
        EXPECT_FALSE(run->terminatedBySignal);
        // The tool writes only who posts; the caller learns of its end from the end of this output.
        ASSERT_EQ(run->standardOutput.rfind("ZULNotificationSender :", 0), 0u) << run->standardOutput;
        ASSERT_EQ(run->standardOutput.back(), '\n');
        std::string sender = run->standardOutput.substr(22, run->standardOutput.size() - 23);
        EXPECT_EQ(run->standardError, "");

        // The tool has posted everything before it ends; wait until it has all come in.
        ASSERT_TRUE(RunLoop::current().runUntil(
            [&] { return !received.empty() && received.back().name == "ZULCommandDidFinishNotification"; },
            std::chrono::seconds(60)));
        RunLoop::current().runUntilIdle();
        // Output reaches the observer while the command runs, not only with the end.
        if (!c.output.empty()) {
            EXPECT_GT(received.size(), 1u);
        }
        std::string output;
        for (std::size_t i = 0; i + 1 < received.size(); ++i) {
            EXPECT_EQ(received[i].name, "ZULFileHandleDataAvailableNotification");
            EXPECT_TRUE(received[i].userInfo.isNull());
            output += received[i].object.toString();
        }
        const Notification& finish = received.back();
        EXPECT_TRUE(finish.object.isNull());
        ASSERT_TRUE(finish.userInfo.contains("stdOut")) << finish.userInfo;
        output += finish.userInfo.get("stdOut").toString();
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(finish.userInfo.get("stdError"), Value(c.errorText));
        EXPECT_EQ(finish.userInfo.get("exitStatus"), Value(c.exitStatus == 255 ? "-1" : std::to_string(c.exitStatus)));
        for (auto& from : senders)
            EXPECT_EQ(from, sender);
    }

    // Without a program the tool still ends the run with a finish notification, and says so by its status.
    received.clear();
    auto run = platform::Task::run(ROOTRUNNER_PATH, {});
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->exitStatus, 127);
    ASSERT_TRUE(RunLoop::current().runUntil([&] { return !received.empty(); }, std::chrono::seconds(60)));
    EXPECT_EQ(received.back().name, "ZULCommandDidFinishNotification");
    EXPECT_NE(received.back().userInfo.get("stdError").toString().find("no program to run"), std::string::npos);
    ::unsetenv(DistributedNotificationCenter::busVariable);
}

TEST(RootrunnerProcessTest, CommandRunsEvenWhenNoBusTakesTheNotifications)
{
    auto folder = std::filesystem::temp_directory_path() / ("rootrunner-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto marker = folder / "done";
    ::setenv(DistributedNotificationCenter::busVariable, "unix:path=/nonexistent/bus-socket", 1);
    auto run = platform::Task::run(ROOTRUNNER_PATH, { "/bin/sh", "-c", "printf secret-output; : > \"$1\"", "sh", marker.string() });
    ::unsetenv(DistributedNotificationCenter::busVariable);
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->exitStatus, 0);
    EXPECT_TRUE(std::filesystem::exists(marker));
    // Without a bus there is no sender to name.
    // The tool tells why it could not post, and never what the command wrote.
    EXPECT_NE(run->standardError.find("cannot connect to the bus"), std::string::npos) << run->standardError;
    EXPECT_EQ(run->standardError.find("secret-output"), std::string::npos);
    EXPECT_EQ(run->standardOutput, "");
    std::filesystem::remove_all(folder);
}

} // namespace
