// The command runner and disk images, with stand-in tools in a sandbox system root.
#include <install/ZULDiskImageController.h>
#include <install/ZULTaskController.h>

#include <hostprobe/QBLinuxHostSystem.h>

#include <platform/core/Bundle.h>
#include <platform/core/NotificationCenter.h>
#include <platform/core/PropertyList.h>
#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/ui/Workspace.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using platform::Value;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ToolSandbox {
    ToolSandbox()
        : root(fs::temp_directory_path() / ("install-tools-" + std::to_string(::getpid())))
        , scoped((fs::remove_all(root), fs::create_directories(root / "usr/bin"), root))
    {
        platform::RunLoop::setMain(platform::RunLoop::current());
        fs::create_directories(root / "bin");
        fs::create_symlink("/bin/sh", root / "bin/sh");
        fs::copy_file(INSTALL_TEST_DATA "/hdiutil", root / "usr/bin/hdiutil");
        for (const char* tool : { "lpr", "unzip", "killall" })
            fs::copy_file(INSTALL_TEST_DATA "/record-tool", root / "usr/bin" / tool);
        platform::ui::Workspace::shared().reset();
    }
    ~ToolSandbox() { fs::remove_all(root); }
    fs::path mountRoot() const { return root / "tmp/Norvo/ZUL/Mount"; }
    fs::path root;
    platform::ScopedSystemRoot scoped;
};

struct Collector : ZULTaskControllerDelegate {
    void availableDataDidReceive(const std::string& text) override { pieces += text; }
    void taskDidEndWithStandardOut(const std::string& text) override { rest = text; }
    void taskDidEndWithStandardError(const std::string& text) override { errors = text; }
    std::string pieces;
    std::optional<std::string> rest;
    std::optional<std::string> errors;
};

TEST(ZULTaskControllerTest, ExecuteReportsOutputAndHowTheProgramEnded)
{
    ToolSandbox sandbox;
    struct Case {
        const char* script;
        ZULTaskController::TerminationReason reason;
        const char* output;
        const char* errors;
    };
    const Case cases[] = {
        { "printf 'one\\n'; printf 'oops' >&2; printf 'two'; exit 3", ZULTaskController::Exit, "one\ntwo", "oops" },
        { "printf 'begun'; kill -KILL $$", ZULTaskController::UncaughtSignal, "begun", "" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        ZULTaskController controller("/bin/sh", { "-c", c.script });
        auto collector = std::make_shared<Collector>();
        controller.setDelegate(collector);
        EXPECT_EQ(controller.execute(), c.reason);
        EXPECT_EQ(collector->pieces + collector->rest.value_or(""), c.output);
        EXPECT_EQ(collector->errors, c.errors);
    }
    ZULTaskController missing("/usr/bin/absent", {});
    EXPECT_EQ(missing.execute(), ZULTaskController::NotStarted);
}

TEST(ZULTaskControllerTest, OneShotToolsGetTheirArgumentsAndTellSuccessByStatus)
{
    ToolSandbox sandbox;
    int succeeded = 0;
    int failed = 0;
    auto success = [&] { ++succeeded; };
    auto failure = [&](const platform::Error&) { ++failed; };
    ZULTaskController::unzipFileWithPath("/tmp/dl/Driver.zip", "/tmp/out", success, failure);
    ZULTaskController::unzipFileWithPath("/tmp/dl/Manual.zip", success, failure);
    ZULTaskController::unzipFileWithPath("/tmp/dl/fail", success, failure);
    ZULTaskController::killProcessWithName("Some App; rm -rf /");
    EXPECT_EQ(succeeded, 2);
    EXPECT_EQ(failed, 1);
    std::string r = sandbox.root.string();
    EXPECT_EQ(readFile(sandbox.root / "tool-calls"),
        "unzip -o -d " + r + "/tmp/out " + r + "/tmp/dl/Driver.zip\n"
        "unzip -o -d " + r + "/tmp/dl " + r + "/tmp/dl/Manual.zip\n"
        "unzip -o -d " + r + "/tmp/dl " + r + "/tmp/dl/fail\n"
        "killall Some App; rm -rf /\n");
}

TEST(ZULTaskControllerTest, TestPageIsSingleSidedAndOpensTheUtilityWhenThere)
{
    ToolSandbox sandbox;
    struct ConsoleUser : QBLinuxHostSystem {
        std::optional<std::string> consoleUserName() override { return "ana"; }
    };
    QBHostSystem::install(std::make_shared<ConsoleUser>());
    fs::create_directories(sandbox.root / "Users/ana/Library/Printers/Norvo Utility.app");
    ZULTaskController::printTestPageWithQueueName("Norvo_XP", "Norvo Utility");
    ZULTaskController::printTestPageWithQueueName("Norvo_XP", "../../../Applications/Other");
    EXPECT_EQ(readFile(sandbox.root / "tool-calls"),
        "lpr -P Norvo_XP " + sandbox.root.string() + "/usr/share/cups/data/testprint -o Duplex=None\n"
        "lpr -P Norvo_XP " + sandbox.root.string() + "/usr/share/cups/data/testprint -o Duplex=None\n");
    QBHostSystem::install(nullptr);
    auto& opened = platform::ui::Workspace::shared().openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("Norvo%20Utility.app"), std::string::npos) << opened[0];
}

TEST(ZULTaskControllerTest, ApplicationEndsReachTheCompletionEachTime)
{
    ToolSandbox sandbox;
    fs::path app = sandbox.root / "Applications/Scan.app";
    fs::create_directories(app / "Contents/MacOS");
    ASSERT_TRUE(platform::PropertyList::writeFile(
        Value::dictionary({ { "CFBundleIdentifier", "com.norvo.scan" }, { "CFBundleExecutable", "Scan" } }), app / "Contents/Info.plist"));
    std::ofstream(app / "Contents/MacOS/Scan") << "#!/bin/sh\nprintf '%s' \"$*\" > \"$(dirname \"$0\")/arguments\"\n";
    fs::permissions(app / "Contents/MacOS/Scan", fs::perms(0755));

    auto controller = std::make_shared<ZULTaskController>();
    int ended = 0;
    int launched = 0;
    controller->observingApplicationLaunched("com.norvo.scan", [&] { ++launched; });
    controller->openApplication("/Applications/Scan.app", { "-model", "XP 100" }, "com.norvo.scan", [&] { ++ended; });
    auto& loop = platform::RunLoop::current();
    ASSERT_TRUE(loop.runUntil([&] { return ended == 1; }, std::chrono::seconds(60)));
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(readFile(app / "Contents/MacOS/arguments"), "-model XP 100");
    // Another application's end is not ours; our application ending again is.
    platform::NotificationCenter::defaultCenter().post(ZULTaskController::didTerminateApplicationNotification, {},
        Value::dictionary({ { "NSApplicationBundleIdentifier", "com.other" } }));
    platform::NotificationCenter::defaultCenter().post(ZULTaskController::didTerminateApplicationNotification, {},
        Value::dictionary({ { "NSApplicationBundleIdentifier", "com.norvo.scan" } }));
    loop.runUntilIdle();
    EXPECT_EQ(ended, 2);

    // Without arguments the application is opened, not launched with a list.
    ZULTaskController opener;
    opener.openApplication("/Applications/Scan.app", {}, "com.norvo.scan", nullptr);
    ASSERT_EQ(platform::ui::Workspace::shared().openedURLs().size(), 1u);
    EXPECT_NE(platform::ui::Workspace::shared().openedURLs()[0].find("Scan.app"), std::string::npos);
}

TEST(ZULDiskImageControllerTest, MountWaitsForTheVolumeUnderTheMountRootAndEjectsLeftovers)
{
    ToolSandbox sandbox;
    fs::create_directories(sandbox.mountRoot() / "Leftover");
    ZULDiskImageController controller("/tmp/dl/Driver.dmg");
    std::optional<std::string> mounted;
    std::atomic<bool> done = false;
    auto loop = platform::RunLoop::current().shared();
    std::thread worker([&] {
        controller.mount([&](const std::string& volume) { mounted = volume; }, [] { });
        done = true;
        loop->post([] { });
    });
    // The workspace reports volumes once the tool has mounted one: another program's first, then ours.
    bool reported = false;
    auto timer = loop->addRepeatingTimer(std::chrono::milliseconds(5), [&] {
        if (reported || !fs::exists(sandbox.mountRoot() / "Volume"))
            return;
        reported = true;
        auto& center = platform::NotificationCenter::defaultCenter();
        center.post(ZULDiskImageController::didMountNotification, {}, Value::dictionary({ { "NSDevicePath", "/Volumes/Camera" } }));
        center.post(ZULDiskImageController::didMountNotification, {},
            Value::dictionary({ { "NSDevicePath", (sandbox.mountRoot() / "Volume").string() } }));
    });
    loop->runUntil([&] { return done.load(); }, std::chrono::seconds(60));
    timer.cancel();
    worker.join();
    EXPECT_EQ(mounted, (sandbox.mountRoot() / "Volume").string());
    EXPECT_EQ(controller.mountVolumePath(), (sandbox.mountRoot() / "Volume").string());
    std::string m = sandbox.mountRoot().string();
    EXPECT_EQ(readFile(sandbox.root / "hdiutil-calls"),
        "eject " + m + "/Leftover\nmount " + sandbox.root.string() + "/tmp/dl/Driver.dmg -mountroot " + m + " -nobrowse\n");

    std::optional<platform::Error> ejected { platform::Error("unset", 0, "") };
    controller.unmount([&](std::optional<platform::Error> error) { ejected = error; });
    EXPECT_EQ(ejected, std::nullopt);
    EXPECT_FALSE(fs::exists(sandbox.mountRoot() / "Volume"));
}

TEST(ZULDiskImageControllerTest, AToolThatNeverMountsEndsAtTheTimeOutOrOnCancel)
{
    for (bool cancel : { false, true }) {
        SCOPED_TRACE(cancel ? "cancelled" : "timed out");
        ToolSandbox sandbox;
        // A tool that starts and never mounts anything.
        fs::remove(sandbox.root / "usr/bin/hdiutil");
        std::ofstream(sandbox.root / "usr/bin/hdiutil") << "#!/bin/sh\nexit 0\n";
        fs::permissions(sandbox.root / "usr/bin/hdiutil", fs::perms::owner_all);
        platform::ScopedVirtualClock clock;
        ZULDiskImageController controller("/tmp/dl/Driver.dmg");
        bool failed = false;
        std::thread worker([&] { controller.mount([](const std::string&) { }, [&] { failed = true; }); });
        clock->awaitWaiters(1);
        if (cancel)
            controller.cancel();
        else
            clock->advance(ZULDiskImageController::mountTimeout + std::chrono::seconds(1));
        worker.join();
        EXPECT_TRUE(failed);
        ASSERT_TRUE(controller.mountError());
        EXPECT_EQ(controller.mountError()->code(), cancel ? ZULDiskImageController::cancelledCode : ZULDiskImageController::timedOutCode);
        EXPECT_EQ(controller.mountVolumePath(), "");
    }
}

TEST(ZULDiskImageControllerTest, ToolThatCannotStartReachesTheFailureAndBusyEjectAnError)
{
    ToolSandbox sandbox;
    fs::remove(sandbox.root / "usr/bin/hdiutil");
    ZULDiskImageController controller("/tmp/dl/Driver.dmg");
    bool failed = false;
    controller.mount([](const std::string&) { }, [&] { failed = true; });
    EXPECT_TRUE(failed);

    fs::copy_file(INSTALL_TEST_DATA "/hdiutil", sandbox.root / "usr/bin/hdiutil");
    std::optional<platform::Error> error;
    ZULTaskController::unmountDiskImageAtPath("/tmp/Norvo/ZUL/Mount/busy", [] { }, [&](const platform::Error& e) { error = e; });
    EXPECT_TRUE(error);
}

} // namespace
