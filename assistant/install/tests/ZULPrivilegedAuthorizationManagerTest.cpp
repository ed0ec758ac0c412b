// Privileged operations on both roads: Rootrunner with its notifications, and the helper service blessed
// from the application bundle, each inside a sandbox system root with stand-in tools.
#include <platform/system/ZULHelperCommon.h>
#include <install/ZULPrivilegedAuthorizationManager.h>

#include <hostprobe/QBLinuxHostSystem.h>
#include <tessel/QBDebugObject.h>

#include <platform/core/Bundle.h>
#include <platform/core/Clock.h>
#include <platform/core/CompatibilityVersion.h>
#include <platform/core/Dispatch.h>
#include <platform/core/PropertyList.h>
#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/TestHook.h>
#include <platform/system/AuthorizationRights.h>
#include <platform/system/DistributedNotificationCenter.h>

#include <testing/PrivateBus.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using platform::Error;
using platform::Value;

namespace {

// One private bus for the whole process, and the main loop this thread's.
class BusEnvironment : public platform::testing::PrivateBusEnvironment {
public:
    void SetUp() override
    {
        platform::RunLoop::setMain(platform::RunLoop::current());
        PrivateBusEnvironment::SetUp();
    }
};
const auto* busEnvironment = ::testing::AddGlobalTestEnvironment(new BusEnvironment);

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Sandbox {
    Sandbox(const std::string& osVersion, bool legacySetting)
        : root(fs::temp_directory_path() / ("install-privileged-" + std::to_string(::getpid())))
    {
        fs::remove_all(root);
        fs::create_directories(root / "usr/sbin");
        fs::create_directories(root / "bin");
        fs::copy_file(INSTALL_TEST_DATA "/installer", root / "usr/sbin/installer");
        for (const char* tool : { "sh", "mkdir", "cp" })
            fs::create_symlink(fs::path("/bin") / tool, root / "bin" / tool);
        ::setenv(platform::SystemRoot::environmentVariable, root.c_str(), 1);
        version.emplace(std::make_shared<platform::CompatibilityOSVersionSetting>(osVersion));
        QBHostSystem::settingsChanged();
        settings.emplace(std::make_shared<QBDebugObject>(Value::dictionary({ { "UseLegacyAuthentication", legacySetting } })));
    }
    ~Sandbox()
    {
        settings.reset();
        version.reset();
        QBHostSystem::settingsChanged();
        platform::Bundle::setMain(nullptr);
        ::unsetenv(platform::SystemRoot::environmentVariable);
        fs::remove_all(root);
    }
    void write(const std::string& relative, const std::string& text)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    fs::path root;
    std::optional<platform::TestHook<QBDebugObject>::Scoped> settings;
    std::optional<platform::TestHook<platform::CompatibilityOSVersionSetting>::Scoped> version;
};

struct Progress : ZULAuthorizationManagerDelegate {
    void didReceiveProgress(double percent) override { values.push_back(percent); }
    std::vector<double> values;
};

// Runs `work` on a worker thread while the main loop delivers notifications, as the install pages do;
// a test that needs a notification waits for it on the main loop afterwards.
void onWorker(const std::function<void()>& work)
{
    std::atomic<bool> done = false;
    auto loop = platform::RunLoop::main().shared();
    std::thread worker([&] {
        work();
        done = true;
        loop->post([] { });
    });
    loop->runUntil([&] { return done.load(); }, std::chrono::seconds(120));
    worker.join();
}

std::shared_ptr<ZULPrivilegedAuthorizationManager> legacyManager()
{
    auto manager = std::make_shared<ZULPrivilegedAuthorizationManager>();
    manager->setRootrunnerPath(fs::path(ROOTRUNNER_PATH));
    return manager;
}

// An application bundle in the sandbox that carries the stand-in helper and the two scripts.
void writeApplication(Sandbox& sandbox)
{
    fs::path app = sandbox.root / "Applications/Torvane.app";
    fs::create_directories(app / "Contents/Library/LaunchServices");
    ASSERT_TRUE(platform::PropertyList::writeFile(Value::dictionary({ { "CFBundleIdentifier", "com.norvo.Torvane" } }), app / "Contents/Info.plist"));
    fs::copy_file(HELPER_SERVICE_PATH, app / "Contents/Library/LaunchServices/com.norvo.Torvane.helper");
    fs::create_directories(app / "Contents/Resources");
    for (const char* script : { "preflight.sh", "UninstallHelperTool.sh" })
        fs::copy_file(fs::path(INSTALL_RESOURCES) / script, app / "Contents/Resources" / script);
    platform::Bundle::setMain(platform::Bundle::withPath(app));
}

// The helper blessed with every right, its version asked as the shell does at start.
std::shared_ptr<ZULPrivilegedAuthorizationManager> blessedManager(Sandbox& sandbox)
{
    writeApplication(sandbox);
    ::setenv("HELPER_SERVICE_GRANTED_RIGHTS",
        "com.norvo.Torvane.helper.pkginstall,com.norvo.Torvane.helper.copyitem,com.norvo.Torvane.helper.executeScript", 1);
    auto manager = std::make_shared<ZULPrivilegedAuthorizationManager>();
    std::optional<Error> blessError;
    manager->installHelperTool([&](std::optional<Error> e) { blessError = e; });
    ::unsetenv("HELPER_SERVICE_GRANTED_RIGHTS");
    EXPECT_EQ(blessError, std::nullopt);
    onWorker([&] {
        platform::DispatchSemaphore replied;
        manager->getVersion([&](std::optional<std::string>, std::optional<Error>) { replied.signal(); });
        replied.wait();
    });
    return manager;
}

// Removes the helper again, so that it ends before its sandbox goes.
void uninstall(ZULPrivilegedAuthorizationManager& manager)
{
    onWorker([&] {
        platform::DispatchSemaphore replied;
        manager.uninstallHelperTool([&](std::optional<Error>) { replied.signal(); });
        replied.wait();
    });
}

TEST(ZULPrivilegedAuthorizationManagerTest, RoadFollowsTheSystemAndTheTestSetting)
{
    struct Case {
        const char* version;
        bool legacySetting;
        bool helper;
    };
    const Case cases[] = { { "10.10.5", false, false }, { "10.11", false, true }, { "10.15.7", true, false }, { "11.2", false, true } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.version);
        Sandbox sandbox(c.version, c.legacySetting);
        EXPECT_EQ(ZULPrivilegedAuthorizationManager().usesHelperService(), c.helper);
    }
}

TEST(ZULPrivilegedAuthorizationManagerTest, ProgressIsTheNumberBetweenPercentAndLineFeed)
{
    struct Case {
        const char* chunk;
        std::optional<double> progress;
    };
    const Case cases[] = {
        { "installer:%57.5\n", 57.5 },
        { "installer:%57.5", std::nullopt },
        { "installer:%150\n", std::nullopt },
        { "installer:%12.0\ninstaller:%30.0\n", 12.0 },
        { "installer:PHASE:Preparing\n", std::nullopt },
        { "installer:%100\n", 100.0 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.chunk);
        EXPECT_EQ(ZULPrivilegedAuthorizationManager::progressFromOutput(c.chunk), c.progress);
    }
}

TEST(ZULPrivilegedAuthorizationManagerTest, EveryLineOfAChunkTellsItsProgress)
{
    using Values = std::vector<double>;
    EXPECT_EQ(ZULPrivilegedAuthorizationManager::progressesFromOutput("installer:%12.0\ninstaller:%100.0\n"),
        (Values { 12.0, 100.0 }));
    EXPECT_EQ(ZULPrivilegedAuthorizationManager::progressesFromOutput("installer:PHASE:x\ninstaller:%30.0\ninstaller:%4"),
        (Values { 30.0 })) << "a line still open tells nothing yet";
    EXPECT_EQ(ZULPrivilegedAuthorizationManager::progressesFromOutput(""), Values {});
}

TEST(ZULPrivilegedAuthorizationManagerTest, RightsAreRegisteredOnceAndExistingOnesKept)
{
    Sandbox sandbox("10.15.7", false);
    ASSERT_TRUE(platform::AuthorizationRights::setRight("com.norvo.Torvane.helper.copyitem", "allow", "mine", "", ""));
    ZULPrivilegedAuthorizationManager manager;
    auto install = platform::AuthorizationRights::getRight("com.norvo.Torvane.helper.pkginstall");
    ASSERT_TRUE(install);
    EXPECT_EQ(install->get("rule"), Value("authenticate-admin"));
    EXPECT_EQ(install->get("description"), Value("Torvane is trying to install package."));
    EXPECT_EQ(install->get("table"), Value("Common"));
    EXPECT_EQ(platform::AuthorizationRights::getRight("com.norvo.Torvane.helper.copyitem")->get("rule"), Value("allow"));
    EXPECT_EQ(ZULHelperCommon::authorizationRightForCommand("executeScript:authorization:withReply:"), "com.norvo.Torvane.helper.executeScript");
    EXPECT_EQ(ZULHelperCommon::authorizationRightForCommand("getVersionWithReply:"), "");
}

TEST(ZULPrivilegedAuthorizationManagerTest, LegacyRoadRunsEachCommandThroughRootrunner)
{
    Sandbox sandbox("10.10.5", false);
    sandbox.write("tmp/Norvo/ZUL/Driver.pkg", "package");
    sandbox.write("tmp/Norvo/ZUL/Mount/Vol/Item.app/Contents/Info.plist", "item");
    fs::create_directories(sandbox.root / "Library/Printers");
    sandbox.write("tmp/script.sh", "printf ran > \"$(dirname \"$0\")/script-ran\"\n");
    auto manager = legacyManager();
    auto progress = std::make_shared<Progress>();
    manager->setDelegate(progress);

    std::optional<Error> installError { Error("unset", 0, "") };
    std::optional<Error> copyError { Error("unset", 0, "") };
    std::optional<Error> scriptError { Error("unset", 0, "") };
    onWorker([&] {
        manager->installPackageAtPath("/private/tmp/Norvo/ZUL/Driver.pkg", [&](std::optional<Error> e) { installError = e; });
        // A destination folder that is missing is made first.
        manager->copyItemAtPath("/private/tmp/Norvo/ZUL/Mount/Vol/Item.app", "/Library/Printers/Norvo", [&](std::optional<Error> e) { copyError = e; });
        manager->runScriptAtPath("/private/tmp/script.sh", [&](std::optional<Error> e) { scriptError = e; });
    });
    EXPECT_EQ(installError, std::nullopt);
    EXPECT_EQ(copyError, std::nullopt);
    EXPECT_EQ(scriptError, std::nullopt);
    EXPECT_EQ(readFile(sandbox.root / "installer-arguments"),
        "-pkg\n" + (sandbox.root / "tmp/Norvo/ZUL/Driver.pkg").string() + "\n-target\n" + sandbox.root.string() + "\n-verboseR\n");
    EXPECT_EQ(readFile(sandbox.root / "Library/Printers/Norvo/Item.app/Contents/Info.plist"), "item");
    EXPECT_EQ(readFile(sandbox.root / "tmp/script-ran"), "ran");
    // The install ends once its end notification is in, so every progress report has come by then.
    ASSERT_FALSE(progress->values.empty());
    EXPECT_EQ(progress->values.front(), 10.0);
    for (double value : progress->values)
        EXPECT_LE(value, 100.0);

    // No helper service is used on this road: there is nothing to remove, and the reply says so.
    std::optional<Error> uninstallError { Error("unset", 0, "") };
    manager->uninstallHelperTool([&](std::optional<Error> e) { uninstallError = e; });
    EXPECT_EQ(uninstallError, std::nullopt);
}

TEST(ZULPrivilegedAuthorizationManagerTest, FailingCommandsFailWithTheirExitStatusOnBothRoads)
{
    struct Case {
        const char* version;
        bool helper;
    };
    for (auto [version, helper] : { Case { "10.10.5", false }, Case { "10.15.7", true } }) {
        SCOPED_TRACE(version);
        Sandbox sandbox(version, false);
        sandbox.write("tmp/Broken.pkg", "fail\n");
        sandbox.write("tmp/fails.sh", "exit 4\n");
        auto manager = helper ? blessedManager(sandbox) : legacyManager();
        auto progress = std::make_shared<Progress>();
        manager->setDelegate(progress);
        std::optional<Error> installError, scriptError;
        onWorker([&] {
            manager->installPackageAtPath("/tmp/Broken.pkg", [&](std::optional<Error> e) { installError = e; });
            platform::DispatchSemaphore replied;
            manager->runScriptAtPath("/tmp/fails.sh", [&](std::optional<Error> e) {
                scriptError = e;
                replied.signal();
            });
            replied.wait();
        });
        ASSERT_TRUE(installError);
        EXPECT_EQ(installError->domain(), "com.norvo.Torvane.command");
        EXPECT_EQ(installError->code(), 3);
        EXPECT_NE(installError->message().find("installer ended with exit status 3"), std::string::npos) << installError->describe();
        ASSERT_TRUE(scriptError);
        EXPECT_EQ(scriptError->domain(), "com.norvo.Torvane.command");
        EXPECT_EQ(scriptError->code(), 4);
        EXPECT_EQ(progress->values, std::vector<double> { 10.0 });
        if (helper)
            uninstall(*manager);
    }
}

TEST(ZULPrivilegedAuthorizationManagerTest, ReportsFromAnotherPosterAreNotBelieved)
{
    for (const char* version : { "10.10.5", "10.15.7" }) {
        SCOPED_TRACE(version);
        Sandbox sandbox(version, false);
        sandbox.write("tmp/Driver.pkg", std::string("fake ") + POST_NOTIFICATION_TOOL + "\n");
        auto manager = std::string(version) == "10.15.7" ? blessedManager(sandbox) : legacyManager();
        auto progress = std::make_shared<Progress>();
        manager->setDelegate(progress);
        // A poster on a connection of its own, before and while the install runs.
        platform::DistributedNotificationCenter other(platform::DistributedNotificationCenter::configuredBus());
        ASSERT_TRUE(other.post("ZULFileHandleDataAvailableNotification", Value("installer:%44.0\n")));
        std::optional<Error> error { Error("unset", 0, "") };
        onWorker([&] { manager->installPackageAtPath("/tmp/Driver.pkg", [&](std::optional<Error> e) { error = e; }); });
        EXPECT_EQ(error, std::nullopt);
        ASSERT_FALSE(progress->values.empty());
        EXPECT_EQ(progress->values.front(), 10.0);
        for (double value : progress->values) {
            EXPECT_NE(value, 33.0);
            EXPECT_NE(value, 44.0);
        }
        if (std::string(version) == "10.15.7")
            uninstall(*manager);
    }
}

TEST(ZULPrivilegedAuthorizationManagerTest, OnlyAGrantedRightCounts)
{
    struct Answering : platform::Authorization::Authority {
        explicit Answering(platform::Authorization::Status status) : status(status) { }
        platform::Authorization::Status authorize(const std::string&, pid_t, bool) override { return status; }
        platform::Authorization::Status status;
    };
    using Status = platform::Authorization::Status;
    struct Case {
        Status status;
        bool granted;
    };
    const Case cases[] = { { Status::Success, true }, { Status::Denied, false }, { Status::Canceled, false }, { Status::Failed, false } };
    Sandbox sandbox("10.10.5", false);
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        platform::TestHook<platform::Authorization::Authority>::Scoped answering(std::make_shared<Answering>(c.status));
        std::optional<Error> error { Error("unset", 0, "") };
        ZULPrivilegedAuthorizationManager().authorizationRights([&](std::optional<Error> e) { error = e; });
        EXPECT_EQ(!error, c.granted);
        if (error) {
            EXPECT_EQ(error->domain(), "authorizationRightsError");
        }
    }
}

TEST(ZULPrivilegedAuthorizationManagerTest, AWaitEndsAtItsTimeOutOrOnCancel)
{
    for (bool cancel : { false, true }) {
        SCOPED_TRACE(cancel ? "cancelled" : "timed out");
        Sandbox sandbox("10.10.5", false);
        // Runs until the test lets it go.
        sandbox.write("tmp/hang.sh", "while [ ! -e \"$(dirname \"$0\")/go\" ]; do sleep 0.05; done\n");
        auto manager = legacyManager();
        platform::ScopedVirtualClock clock;
        manager->setCommandTimeout(std::chrono::minutes(1));
        std::optional<Error> error;
        std::thread worker([&] { manager->runScriptAtPath("/tmp/hang.sh", [&](std::optional<Error> e) { error = e; }); });
        clock->awaitWaiters(1);
        if (cancel)
            manager->cancelCommands();
        else
            clock->advance(std::chrono::minutes(2));
        worker.join();
        std::ofstream(sandbox.root / "tmp/go") << "";
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), "com.norvo.Torvane.error");
        EXPECT_EQ(error->code(), cancel ? 12 : 11);
    }
}

TEST(ZULPrivilegedAuthorizationManagerTest, ContentOthersCouldChangeIsRefusedBeforeAnyRootStep)
{
    Sandbox sandbox("10.10.5", false);
    sandbox.write("tmp/real/Driver.pkg", "package");
    sandbox.write("tmp/open/Driver.pkg", "package");
    fs::permissions(sandbox.root / "tmp/open", fs::perms::all);
    fs::create_directory_symlink(sandbox.root / "tmp/real", sandbox.root / "tmp/linked");
    sandbox.write("tmp/Manual/Data/guide.html", "guide");
    fs::permissions(sandbox.root / "tmp/Manual/Data/guide.html", fs::perms::others_write, fs::perm_options::add);
    struct Case {
        const char* what;
        std::function<void(ZULPrivilegedAuthorizationManager&, ZULAuthorizationManager::Reply)> command;
    };
    const Case cases[] = {
        { "a package through a link", [](auto& m, auto r) { m.installPackageAtPath("/tmp/linked/Driver.pkg", r); } },
        { "a package in a folder anyone may write", [](auto& m, auto r) { m.installPackageAtPath("/tmp/open/Driver.pkg", r); } },
        { "a copy holding a file anyone may write", [](auto& m, auto r) { m.copyItemAtPath("/tmp/Manual/Data", "/Applications/Manual", r); } },
    };
    auto manager = legacyManager();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Error> error;
        onWorker([&] { c.command(*manager, [&](std::optional<Error> e) { error = e; }); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), 13) << error->describe();
    }
    EXPECT_FALSE(fs::exists(sandbox.root / "installer-arguments"));
    EXPECT_FALSE(fs::exists(sandbox.root / "Applications/Manual"));
}

TEST(ZULPrivilegedAuthorizationManagerTest, LegacyCommandsRunOneAfterAnother)
{
    Sandbox sandbox("10.10.5", false);
    // Each run notes its start and end; a second run that began before the first ended would interleave.
    sandbox.write("tmp/step.sh", "log=\"$(dirname \"$0\")/steps\"; echo begin >> \"$log\"; "
                                  "i=0; while [ $i -lt 2000 ]; do i=$((i+1)); done; echo end >> \"$log\"\n");
    auto manager = legacyManager();
    onWorker([&] {
        std::thread other([&] { manager->runScriptAtPath("/tmp/step.sh", nullptr); });
        manager->runScriptAtPath("/tmp/step.sh", nullptr);
        other.join();
    });
    EXPECT_EQ(readFile(sandbox.root / "tmp/steps"), "begin\nend\nbegin\nend\n");
}

TEST(ZULPrivilegedAuthorizationManagerTest, RefusedAdministratorRightStartsNothing)
{
    struct Refusing : platform::Authorization::Authority {
        platform::Authorization::Status authorize(const std::string&, pid_t, bool) override
        {
            return platform::Authorization::Status::Canceled;
        }
    };
    Sandbox sandbox("10.10.5", false);
    sandbox.write("tmp/Driver.pkg", "package");
    auto manager = legacyManager();
    std::optional<Error> error;
    {
        platform::TestHook<platform::Authorization::Authority>::Scoped refusing(std::make_shared<Refusing>());
        onWorker([&] { manager->installPackageAtPath("/tmp/Driver.pkg", [&](std::optional<Error> e) { error = e; }); });
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), "authorizationRightsError");
    EXPECT_EQ(error->code(), -1);
    EXPECT_FALSE(fs::exists(sandbox.root / "installer-arguments"));
}

TEST(ZULPrivilegedAuthorizationManagerTest, MissingRootrunnerIsErrorTen)
{
    Sandbox sandbox("10.10.5", false);
    auto manager = std::make_shared<ZULPrivilegedAuthorizationManager>();
    manager->setRootrunnerPath(sandbox.root / "Torvane.app/Contents/MacOS/Rootrunner");
    auto error = manager->authorizationProcessWithArguments({ "/bin/true" });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, Error("com.norvo.Torvane.error", 10, ""));
}

TEST(ZULPrivilegedAuthorizationManagerTest, HelperServiceRoadBlessesTheHelperAndSendsEachCommand)
{
    Sandbox sandbox("10.15.7", false);
    fs::path app = sandbox.root / "Applications/Torvane.app";
    sandbox.write("Applications/Torvane.app/Contents/Info.plist", "");
    ASSERT_TRUE(platform::PropertyList::writeFile(Value::dictionary({ { "CFBundleIdentifier", "com.norvo.Torvane" } }), app / "Contents/Info.plist"));
    fs::create_directories(app / "Contents/Library/LaunchServices");
    fs::copy_file(HELPER_SERVICE_PATH, app / "Contents/Library/LaunchServices/com.norvo.Torvane.helper");
    fs::create_directories(app / "Contents/Resources");
    for (const char* script : { "preflight.sh", "UninstallHelperTool.sh" })
        fs::copy_file(fs::path(INSTALL_RESOURCES) / script, app / "Contents/Resources" / script);
    sandbox.write("tmp/Driver.pkg", "package");
    sandbox.write("Volumes/Item.app/file", "item");
    fs::create_directories(sandbox.root / "Library/Printers");
    platform::Bundle::setMain(platform::Bundle::withPath(app));
    // The stand-in grants these two rights only; script runs are refused.
    ::setenv("HELPER_SERVICE_GRANTED_RIGHTS", "com.norvo.Torvane.helper.pkginstall,com.norvo.Torvane.helper.copyitem", 1);

    auto manager = std::make_shared<ZULPrivilegedAuthorizationManager>();
    EXPECT_FALSE(manager->isHelperToolExist());
    std::optional<Error> blessError { Error("unset", 0, "") };
    manager->installHelperTool([&](std::optional<Error> e) { blessError = e; });
    ::unsetenv("HELPER_SERVICE_GRANTED_RIGHTS");
    ASSERT_EQ(blessError, std::nullopt) << blessError->describe();
    EXPECT_TRUE(manager->isHelperToolExist());

    auto progress = std::make_shared<Progress>();
    manager->setDelegate(progress);
    std::optional<std::string> version;
    std::optional<Error> installError { Error("unset", 0, "") }, copyError { Error("unset", 0, "") }, scriptError;
    onWorker([&] {
        platform::DispatchSemaphore replied;
        manager->getVersion([&](std::optional<std::string> v, std::optional<Error>) {
            version = v;
            replied.signal();
        });
        replied.wait();
        manager->installPackageAtPath("/tmp/Driver.pkg", [&](std::optional<Error> e) { installError = e; });
        manager->copyItemAtPath("/Volumes/Item.app", "/Library/Printers/Norvo", [&](std::optional<Error> e) { copyError = e; });
        manager->runScriptAtPath("/tmp/any.sh", [&](std::optional<Error> e) {
            scriptError = e;
            replied.signal();
        });
        replied.wait();
    });
    EXPECT_EQ(version, "1.0.0");
    EXPECT_EQ(installError, std::nullopt);
    EXPECT_EQ(readFile(sandbox.root / "installer-arguments"),
        "-pkg\n" + (sandbox.root / "tmp/Driver.pkg").string() + "\n-target\n" + sandbox.root.string() + "\n-verboseR\n");
    // The install ends once the helper's end notification is in: every progress report came before it.
    ASSERT_FALSE(progress->values.empty());
    EXPECT_EQ(progress->values.front(), 10.0);
    EXPECT_EQ(copyError, std::nullopt);
    EXPECT_EQ(readFile(sandbox.root / "Library/Printers/Norvo/Item.app/file"), "item");
    ASSERT_TRUE(scriptError);
    EXPECT_NE(scriptError->message().find("com.norvo.Torvane.helper.executeScript"), std::string::npos);

    // Once its launch file is gone the service ends after the next command; the connection then breaks.
    fs::remove(sandbox.root / "Library/LaunchDaemons/com.norvo.Torvane.helper.plist");
    onWorker([&] {
        platform::DispatchSemaphore replied;
        manager->getVersion([&](std::optional<std::string>, std::optional<Error>) { replied.signal(); });
        replied.wait();
        manager->getVersion([&](std::optional<std::string> v, std::optional<Error>) {
            version = v;
            replied.signal();
        });
        replied.wait();
    });
    EXPECT_EQ(version, std::nullopt);
    EXPECT_FALSE(manager->isHelperToolExist());

    // Blessed again with every right: the pre-flight script runs, and the uninstall script removes the
    // service, which then ends.
    ::setenv("HELPER_SERVICE_GRANTED_RIGHTS",
        "com.norvo.Torvane.helper.pkginstall,com.norvo.Torvane.helper.copyitem,com.norvo.Torvane.helper.executeScript", 1);
    manager->installHelperTool([&](std::optional<Error> e) { blessError = e; });
    ::unsetenv("HELPER_SERVICE_GRANTED_RIGHTS");
    ASSERT_EQ(blessError, std::nullopt) << blessError->describe();
    std::optional<Error> preflightError { Error("unset", 0, "") }, uninstallError { Error("unset", 0, "") };
    onWorker([&] {
        platform::DispatchSemaphore replied;
        manager->preflight([&](std::optional<Error> e) {
            preflightError = e;
            replied.signal();
        });
        replied.wait();
        manager->uninstallHelperTool([&](std::optional<Error> e) {
            uninstallError = e;
            replied.signal();
        });
        replied.wait();
    });
    EXPECT_EQ(preflightError, std::nullopt);
    EXPECT_TRUE(fs::is_directory(sandbox.root / "tmp/Norvo/ZUL/Mount"));
    EXPECT_EQ(uninstallError, std::nullopt);
    EXPECT_FALSE(manager->isHelperToolExist());
    EXPECT_FALSE(fs::exists(sandbox.root / "Library/PrivilegedHelperTools/com.norvo.Torvane.helper"));
}

} // namespace
