// The application frame: launch checks and their alerts, the external-caller mode, the splash and the
// helper before the first page, the quit policy, the request file's first page and return code, the
// command line and the localized menu.
#include <testing/assistant/ShellUITestSupport.h>

#include <torvane/ZULArgumentsManager.h>
#include <torvane/ZULAuthorizationManager.h>
#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULMainWindowController.h>
#include <torvane/ZULSplashWindowController.h>

#include <hostprobe/QBLinuxHostSystem.h>

#include <platform/core/Bundle.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/ui/Alert.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewTreeDump.h>
#include <testing/FreshShared.h>

namespace {

using platform::Value;
using platform::ui::Application;
using shelltest::ShellUITest;
using shelltest::TemporaryFolder;

// The machine as the launch checks see it.
class FakeHost : public QBLinuxHostSystem {
public:
    // The initial values describe a machine that passes all the launch checks, so a test changes
    // just the value it is about.
    std::uint64_t freeMB = 100'000;
    bool network = true;
    std::string osVersion = "10.15.7";
    bool secondInstance = false;

    std::optional<std::string> productVersion() override { return osVersion; }
    std::optional<QBFileSystemStatistics> fileSystemStatistics(const std::filesystem::path&) override
    {
        QBFileSystemStatistics statistics;
        statistics.totalBytes = 1'000'000'000'000;
        // Megabytes are decimal here: 499 becomes 499,000,000 bytes. The path argument is ignored,
        // so every volume reports the same space.
        statistics.freeBytes = freeMB * 1'000'000;
        return statistics;
    }
    QBRunningApplication currentApplication() override
    {
        return { 100, std::filesystem::path("/Applications/Torvane.app/Contents/MacOS/Torvane"), std::nullopt, std::nullopt };
    }
    // The current application is part of the list even when it runs alone. The second instance has
    // the same executable path and differs from it by the number 99 instead of 100.
    std::vector<QBRunningApplication> runningApplications() override
    {
        std::vector<QBRunningApplication> running { currentApplication() };
        if (secondInstance)
            running.push_back({ 99, currentApplication().executablePath, std::nullopt, std::nullopt });
        return running;
    }
    std::vector<QBNetworkService> networkServices() override
    {
        // Loopback stays in the list when the network is off, so a check that merely looked for a
        // non-empty list would wrongly pass.
        if (!network)
            return { { "lo", QBNetworkInterfaceType::Loopback, true, true } };
        return { { "lo", QBNetworkInterfaceType::Loopback, true, true },
            { "eth0", QBNetworkInterfaceType::Ethernet, true, true } };
    }
};

// The privileged operations, answering as told and recording what was asked.
class FakeAuthorization : public ZULAuthorizationManager {
public:
    bool helperExists = false;
    // An empty optional means the operation succeeds; a value is handed to the reply as its error.
    std::optional<platform::Error> installError;
    std::optional<platform::Error> rightsError;
    std::optional<std::string> version = "1.0";
    // Holds the operations in the order they were requested. isHelperToolExist leaves no entry, so
    // an empty list means that no operation was started, not that the manager was left unasked.
    std::vector<std::string> calls;

    bool isHelperToolExist() override { return helperExists; }
    // As in the other operations, the reply runs before the call returns. The name is recorded
    // first, so steps started from within the reply are listed after it.
    void installHelperTool(Reply reply) override
    {
        calls.push_back("install");
        reply(installError);
    }
    void preflight(Reply reply) override
    {
        calls.push_back("preflight");
        reply(std::nullopt);
    }
    void getVersion(VersionReply reply) override
    {
        calls.push_back("version");
        // With version empty the caller receives neither a version nor an error, which is the "no
        // version" case of the helper failure test.
        reply(version, std::nullopt);
    }
    void authorizationRights(Reply reply) override
    {
        calls.push_back("rights");
        reply(rightsError);
    }
    void uninstallHelperTool(Reply reply) override
    {
        calls.push_back("uninstall");
        reply(std::nullopt);
    }
};

class Page : public ZULBaseViewController {
public:
    // These are static because the registry's factory creates the page during launch, when a test
    // has no object to configure yet. They outlive a test, so SetUp restores them.
    static inline bool cancellable = true;
    static inline bool unrecoverable = false;
    static inline unsigned next = 71;
    bool canCancel() override { return cancellable; }
    unsigned nextSequence() override { return next; }
    void initializeViewController() override
    {
        ZULBaseViewController::initializeViewController();
        // Set after the base class has initialized, so that this value is the one that stands. It
        // is read once per page, so changing the static later does not affect a page that already
        // exists.
        setIsUnrecoverable(unrecoverable);
    }
};

class ZULApplication : public ShellUITest {
protected:
    // The system root and the host are replaced already, since the fixture's members are built
    // before SetUp runs. What remains is to install the shared services, the first page and the
    // alert responder before a test launches anything.
    void SetUp() override
    {
        ShellUITest::SetUp();
        ZULAuthorizationManager::setSharedManager(m_authorization);
        ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(std::make_shared<ZULGoogleAnalyticsManager>());
        Page::cancellable = true;
        Page::unrecoverable = false;
        Page::next = 71;
        // A launch without a request file begins at page 3, so this is the page most tests land
        // on.
        ZULPageRegistry::registerPage(3, [] { return ZULBaseViewController::make<Page>(); });
        Application::shared().setAlertResponder([this](const platform::ui::Alert& alert) -> std::optional<int> {
            // Each alert becomes one string of message, informative text and first button title,
            // joined by bars, so that a test can compare it whole. m_answer is read when the alert
            // appears, so a test may change it after launching.
            m_alerts.push_back(alert.messageText() + "|" + alert.informativeText() + "|" + alert.buttonTitles()[0]);
            return m_answer;
        });
    }
    void TearDown() override
    {
        // The controller goes first, while the shared manager and services it was launched with
        // are still in place. The base class is torn down last, mirroring SetUp.
        m_controller.reset();
        ZULAuthorizationManager::setSharedManager(nullptr);
        ZULSequenceManager::sharedManager()->services().set<ZULGoogleAnalyticsManager>(nullptr);
        ShellUITest::TearDown();
    }

    void writeRequest(const Value& request)
    {
        // The path is resolved under the scoped system root, so the request file lands in the
        // test's temporary folder. The folder has to be created before the file can be written.
        auto path = platform::SystemRoot::resolve(ZULAppManager::norvoTempEIPlistPath());
        ASSERT_TRUE(ZULAppManager::createNorvoTempEIFolder());
        ASSERT_TRUE(platform::PropertyList::writeFile(request, path));
    }
    Value readRequest()
    {
        auto read
            = platform::PropertyList::readFile(platform::SystemRoot::resolve(ZULAppManager::norvoTempEIPlistPath()));
        // A missing or unreadable file gives a null value, so the comparisons in the calling test
        // fail instead of an empty result being dereferenced.
        return read ? *read : Value();
    }

    // Launches and lets the splash and the helper steps run.
    void launch()
    {
        // The launch settings, host values and request file have to be in place before this call.
        // A failed assertion here leaves just this helper, not the calling test.
        m_controller = ZULMainWindowController::makeApplicationDelegate();
        ASSERT_TRUE(m_controller);
        Application::shared().finishLaunching();
        platform::RunLoop::current().runUntilIdle();
        // The first run of the loop brings the splash up, and its two seconds pass on the test
        // clock without real waiting. The second run then carries out the work that the elapsed
        // time released, such as the helper steps.
        m_clock->advance(std::chrono::seconds(2));
        platform::RunLoop::current().runUntilIdle();
    }
    bool windowShown() const { return m_controller->window()->isVisible(); }

    // Declaration order matters in this group: the folder must exist before m_scopedRoot takes its
    // path, and m_host before m_scopedHost takes it. Destruction runs in reverse, so the overrides
    // end before the things they point to.
    TemporaryFolder m_root { "app-root" };
    platform::ScopedSystemRoot m_scopedRoot { m_root.path() };
    std::shared_ptr<FakeHost> m_host = std::make_shared<FakeHost>();
    QBScopedHostSystem m_scopedHost { m_host };
    std::shared_ptr<FakeAuthorization> m_authorization = std::make_shared<FakeAuthorization>();
    std::shared_ptr<ZULMainWindowController> m_controller;
    std::vector<std::string> m_alerts;
    // The first button of the quit question is "Yes", so by default a question that appears is
    // answered in favour of quitting.
    int m_answer = platform::ui::ModalResponse::FirstButton;
};

TEST_F(ZULApplication, LaunchChecksStopAtTheFirstFailureWithItsAlert)
{
    struct Case {
        const char* name;
        std::uint64_t freeMB;
        bool network;
        const char* os;
        const char* alert; // "" for none
    };
    // The failures overlap to prove the order of the checks. The "free space" row also has no
    // network and an old system, yet just the space alert is expected; the "network" row still has
    // the old system. Free space of 499 fails and 600 passes because the sample medium asks for
    // 500.
    const Case cases[] = {
        { "all pass", 600, true, "10.15.7", "" },
        { "free space", 499, false, "10.4", "System Error|There is not enough free space on the disk.|OK" },
        { "network", 600, false, "10.4", "System Error|Could not connect to the Internet.|OK" },
        { "os", 600, true, "10.8.5", "System Error|This version of the operating system is not supported.|OK" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failing row leaves the application terminated, so each row needs a new one, and the
        // responder is set again on that new object.
        platform::testing::FreshShared<platform::ui::Application>::renew();
        Application::shared().setAlertResponder([this](const platform::ui::Alert& alert) -> std::optional<int> {
            m_alerts.push_back(alert.messageText() + "|" + alert.informativeText() + "|" + alert.buttonTitles()[0]);
            return 1000;
        });
        shelltest::resetSequencerKeepingClients();
        m_alerts.clear();
        m_host->freeMB = c.freeMB;
        m_host->network = c.network;
        m_host->osVersion = c.os;
        // Announces the changed host values, which were assigned directly to the fake, before the
        // launch checks look at them.
        QBHostSystem::settingsChanged();
        launch();
        if (*c.alert) {
            EXPECT_EQ(m_alerts, std::vector<std::string> { c.alert });
            EXPECT_TRUE(Application::shared().isTerminated());
            EXPECT_FALSE(windowShown());
            // The absent main area shows that the launch stopped before any page was built, not
            // merely that the window stayed hidden.
            EXPECT_FALSE(m_controller->mainAreaViewController());
        } else {
            EXPECT_TRUE(m_alerts.empty());
            EXPECT_TRUE(windowShown());
            EXPECT_FALSE(Application::shared().isTerminated());
        }
    }
}

TEST_F(ZULApplication, UnreadableMediumUsesTheApplicationsOwnStrings)
{
    // The folder named here is never created. Without a medium there are no texts to read from it,
    // so the alert shows the key "SystemError" where the other checks show "System Error".
    useSettings(shelltest::settingsWithMedium(m_root.path() / "no-medium"));
    launch();
    EXPECT_EQ(m_alerts, std::vector<std::string> { "SystemError||OK" });
    EXPECT_TRUE(Application::shared().isTerminated());
}

// A medium whose default settings or device information are damaged is refused at launch, before any
// page, with the application's own message.
class ZULApplicationOnADamagedMedium : public ZULApplication, public ::testing::WithParamInterface<const char*> { };

TEST_P(ZULApplicationOnADamagedMedium, IsRefusedWithTheApplicationsOwnMessage)
{
    TemporaryFolder medium("damaged-medium");
    shelltest::copySampleMedium(medium.path());
    // The whole sample medium is copied first, so the one overwritten file is the sole difference
    // from a working medium. The explicit length of 9 is needed because the bytes include a zero,
    // where a plain C string would end.
    shelltest::writeFile(medium.path() / GetParam(), std::string("\x9c\xd1\x07\xff\x00\xe4<\x13\xb8", 9));
    useSettings(shelltest::settingsWithMedium(medium.path()));
    launch();
    EXPECT_EQ(m_alerts, std::vector<std::string> { "SystemError||OK" });
    EXPECT_TRUE(Application::shared().isTerminated());
    EXPECT_FALSE(windowShown()) << "no page is shown";
}

// The paths are relative to the root of the medium, and each one becomes a test of its own with a
// new copy.
INSTANTIATE_TEST_SUITE_P(DefaultsAndDeviceInformation, ZULApplicationOnADamagedMedium,
    ::testing::Values("_cdres/default.ini", "_model/klsconf.xml"));

TEST_F(ZULApplication, SecondInstanceEndsWithoutAnyAlert)
{
    m_host->secondInstance = true;
    launch();
    EXPECT_TRUE(Application::shared().isTerminated());
    EXPECT_TRUE(m_alerts.empty());
    // One launch request is recorded in the workspace before this instance ends. The empty list of
    // helper calls below shows that it ended before the authorization steps.
    EXPECT_EQ(platform::ui::Workspace::shared().launchedApplications().size(), 1u);
    EXPECT_TRUE(m_authorization->calls.empty());
}

TEST_F(ZULApplication, AbsentRequirementsAlwaysPass)
{
    TemporaryFolder medium("lenient-medium");
    shelltest::copySampleMedium(medium.path());
    auto defaults = medium.path() / "_cdres/default.ini";
    // The edits go to a private copy, since the sample medium is shared by other tests. Together
    // they lift the requirements, so that no free space, no network and system version 10.4, set
    // below, are all accepted.
    shelltest::editFile(defaults, "NUM_FreeSpace=500\n", "");
    shelltest::editFile(defaults, "FLG_Mac_MinOS=9", "FLG_Mac_MinOS=0");
    shelltest::editFile(defaults, "FLG_ComboPKG=0", "FLG_ComboPKG=1");
    useSettings(shelltest::settingsWithMedium(medium.path()));
    m_host->freeMB = 0;
    m_host->network = false;
    m_host->osVersion = "10.4";
    QBHostSystem::settingsChanged();
    launch();
    EXPECT_TRUE(m_alerts.empty());
    EXPECT_TRUE(windowShown());
}

TEST_F(ZULApplication, SplashThenHelperThenTheFirstPage)
{
    // The steps of launch() are written out here so that the state can be checked while the splash
    // is still up.
    m_controller = ZULMainWindowController::makeApplicationDelegate();
    Application::shared().finishLaunching();
    platform::RunLoop::current().runUntilIdle();
    EXPECT_FALSE(windowShown()) << "never visible before the areas are built";
    ASSERT_TRUE(m_controller->splashWindowController());
    EXPECT_TRUE(m_controller->splashWindowController()->window()->isVisible());
    EXPECT_EQ(
        m_controller->splashWindowController()->window()->frame().origin(), m_controller->window()->frame().origin());
    EXPECT_TRUE(m_authorization->calls.empty());
    // Stops one millisecond short of the splash's two seconds, when no helper step may have begun.
    // The next millisecond completes 2000 and releases them.
    m_clock->advance(std::chrono::milliseconds(1999));
    EXPECT_TRUE(m_authorization->calls.empty());
    m_clock->advance(std::chrono::milliseconds(1));
    platform::RunLoop::current().runUntilIdle();
    // The order is part of the check: the helper is installed because none exists, then comes the
    // preflight, and its version is asked for last. The main window is visible once this has
    // finished.
    EXPECT_EQ(m_authorization->calls, (std::vector<std::string> { "install", "preflight", "version" }));
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(m_controller->window()->title(), "NV-Demo 300 Setup (Test Mode)");
    EXPECT_TRUE(m_controller->stepAreaViewController());
    EXPECT_EQ(ZULSequenceManager::sharedManager()->currentSequence(), 3u);
    EXPECT_FALSE(ZULGoogleAnalyticsManager::sharedManager()->isGAEnabled());
}

TEST_F(ZULApplication, HelperFailuresEndTheRunAtOnce)
{
    struct Case {
        const char* name;
        bool installFails;
        bool noVersion;
    };
    // Each row breaks one step and leaves the other working: the refused installation still has
    // version "1.0", and the missing version follows an installation that succeeds.
    for (const auto& c : { Case { "bless refused", true, false }, Case { "no version", false, true } }) {
        SCOPED_TRACE(c.name);
        // The previous row ended its application, so without a new one the termination check would
        // pass before anything had run.
        platform::testing::FreshShared<platform::ui::Application>::renew();
        m_authorization->calls.clear();
        m_authorization->installError
            = c.installFails ? std::optional(platform::Error("test", 1, "refused")) : std::nullopt;
        m_authorization->version = c.noVersion ? std::nullopt : std::optional<std::string>("1.0");
        launch();
        EXPECT_TRUE(Application::shared().isTerminated());
        EXPECT_TRUE(m_alerts.empty()) << "no confirmation";
    }
}

TEST_F(ZULApplication, LegacyRoadAndSkippedAuthorization)
{
    useSettings(shelltest::settingsWithMedium(shelltest::sampleMedium,
        Value::dictionary({ { "UseLegacyAuthentication", true }, { "LoggingWithGoogleAnalytics", true } })));
    launch();
    // On the legacy road the rights are requested before the preflight, and the helper is neither
    // installed nor asked for its version.
    EXPECT_EQ(m_authorization->calls, (std::vector<std::string> { "rights", "preflight" }));
    EXPECT_TRUE(windowShown());
    EXPECT_TRUE(ZULGoogleAnalyticsManager::sharedManager()->isGAEnabled());

    platform::testing::FreshShared<platform::ui::Application>::renew();
    m_authorization->calls.clear();
    m_authorization->helperExists = true;
    // With RequestAuthorization off the launch goes straight to the window without any helper
    // call. The list was cleared above, so it covers just this second launch.
    useSettings(shelltest::settingsWithMedium(
        shelltest::sampleMedium, Value::dictionary({ { "RequestAuthorization", false } })));
    launch();
    EXPECT_TRUE(m_authorization->calls.empty());
    EXPECT_TRUE(windowShown());

    // The third launch takes the legacy road again, this time with the rights refused, and that
    // must end the run. The recorded calls are not compared here, so they are not cleared.
    m_authorization->rightsError = platform::Error("authorizationRightsError", -1, "cancelled");
    platform::testing::FreshShared<platform::ui::Application>::renew();
    m_authorization->helperExists = false;
    useSettings(shelltest::settingsWithMedium(
        shelltest::sampleMedium, Value::dictionary({ { "UseLegacyAuthentication", true } })));
    launch();
    EXPECT_TRUE(Application::shared().isTerminated());
}

TEST_F(ZULApplication, ExternalCallerModeSkipsChecksSplashHelperAndStepArea)
{
    // The presence of the request file is what selects this mode, so it is written before the
    // delegate is made. ConnectionType 3 leads to page 38, which is why that page is registered
    // below.
    writeRequest(Value::dictionary({ { "ConnectionType", 3 }, { "SSID", "Office" } }));
    ZULPageRegistry::registerPage(38, [] { return ZULBaseViewController::make<Page>(); });
    // Either of these values would stop an ordinary launch with an alert, so the empty alert list
    // proves that the checks were skipped.
    m_host->freeMB = 0;
    m_host->network = false;
    m_controller = ZULMainWindowController::makeApplicationDelegate();
    Application::shared().finishLaunching();
    // The clock is not advanced, so the window has to appear without any splash delay.
    platform::RunLoop::current().runUntilIdle();
    EXPECT_TRUE(m_alerts.empty());
    EXPECT_TRUE(windowShown()) << "no splash to wait for";
    EXPECT_FALSE(m_controller->splashWindowController());
    EXPECT_TRUE(m_authorization->calls.empty());
    EXPECT_FALSE(m_controller->stepAreaViewController());
    EXPECT_EQ(ZULSequenceManager::sharedManager()->currentSequence(), 38u);
    EXPECT_EQ(m_controller->window()->title(), "Linkmere Setup (Test Mode)");
    EXPECT_EQ(m_controller->window()->frame(), (platform::ui::Rect { 200, 200, 600, 480 }));
    // The area is taller than the window: -60 + 540 = 480 meets the window's height, and the
    // remaining 60 lie outside it. The width is the window's full 600.
    EXPECT_EQ(m_controller->mainAreaView()->frame(), (platform::ui::Rect { 0, -60, 600, 540 }));
}

TEST_F(ZULApplication, ExternalCallerModeReadsTheMediumInsideTheApplication)
{
    TemporaryFolder bundle("halvern-app");
    // The medium is placed inside the application's resources, not beside the application. The
    // lookup is then tried without a request file, which finds nothing, and again with one, which
    // finds it.
    shelltest::copySampleMedium(bundle.path() / "Torvane.app/Contents/Resources/data");
    shelltest::writeFile(bundle.path() / "Torvane.app/Contents/Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
        "<string>com.norvo.Torvane</string></dict></plist>");
    // The main bundle is global state, so it is set back to null at the end of the test.
    platform::Bundle::setMain(platform::Bundle::withPath(bundle.path() / "Torvane.app"));
    useSettings(Value::dictionary({ { "LanguageCode", "EN" } }));
    ZULAppManager::sharedManager();
    EXPECT_FALSE(ZULCDResourceManager::sharedManager()) << "beside the application there is no medium";
    launch();
    EXPECT_EQ(m_alerts, std::vector<std::string> { "SystemError||OK" })
        << "a bundle without its own texts shows the keys";
    platform::testing::FreshShared<platform::ui::Application>::renew();
    writeRequest(Value::dictionary({ { "ConnectionType", 8 } }));
    // The earlier lookup ran without a request file and found no medium. The shared manager is
    // renewed after the file is written, so that the search is made again in the external-caller
    // mode.
    platform::testing::FreshShared<ZULCDResourceManager>::renew();
    auto resources = ZULCDResourceManager::sharedManager();
    ASSERT_TRUE(resources);
    EXPECT_EQ(std::filesystem::path(resources->rootPath()), bundle.path() / "Torvane.app/Contents/Resources/data");
    platform::Bundle::setMain(nullptr);
}

TEST_F(ZULApplication, RequestFileChoosesTheFirstPage)
{
    // The manager is obtained once, before any request file exists, and must still report each
    // file written later. It therefore has to consult the current file instead of remembering an
    // earlier answer.
    auto application = ZULAppManager::sharedManager();
    EXPECT_FALSE(application->isHalvernMode());
    struct Case {
        Value type; // null: no "ConnectionType"
        unsigned first;
    };
    // Types 1, 2, 3, 4 and 8 have pages of their own, with 2 and 4 sharing page 39, and the text
    // "8" counts as the number. The other numbers in the table, including 0 and 9, lead to 71. A
    // request without a type starts at the ordinary page 3.
    const Case cases[] = {
        { Value(), 3 },
        { Value(1), 40 },
        { Value(2), 39 },
        { Value(3), 38 },
        { Value(4), 39 },
        { Value(5), 71 },
        { Value(6), 71 },
        { Value(7), 71 },
        { Value(8), 37 },
        { Value("8"), 37 },
        { Value(9), 71 },
        { Value(0), 71 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.describe());
        auto request = Value::dictionary({ { "CablelessHelpPath", "/help.htm" } });
        // A null type leaves the key out of the file altogether, which is a different case from
        // storing an unsupported number.
        if (!c.type.isNull())
            request.set("ConnectionType", c.type);
        writeRequest(request);
        EXPECT_TRUE(application->isHalvernMode());
        EXPECT_EQ(application->firstSequenceOfHalvernMode(), c.first);
    }
    EXPECT_EQ(application->cablelessHelpPath(), "/help.htm");
    // The file still exists but cannot be parsed. The first page falls back to 3, as for a request
    // without a type, and the help path that was readable a moment ago is gone.
    shelltest::writeFile(platform::SystemRoot::resolve(ZULAppManager::norvoTempEIPlistPath()), "not a property list");
    EXPECT_EQ(application->firstSequenceOfHalvernMode(), 3u);
    EXPECT_EQ(application->cablelessHelpPath(), std::nullopt);
}

TEST_F(ZULApplication, ReturnCodeIsFoldedAndTheOtherKeysSurvive)
{
    struct Case {
        std::int64_t result;
        const char* written;
    };
    // The code is stored as text. 0 and -3000 both become "0"; -1, -3, -4, -98 and -99 keep their
    // value; the remaining rows, -2, 5 and -3001, become "-1". The last one shows that -3000 is a
    // single value and not the edge of a range.
    const Case cases[] = {
        { -3000, "0" },
        { 0, "0" },
        { -1, "-1" },
        { -2, "-1" },
        { -3, "-3" },
        { -4, "-4" },
        { -98, "-98" },
        { -99, "-99" },
        { 5, "-1" },
        { -3001, "-1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // The request is written anew for each row, so a ReturnCode from the row before cannot
        // satisfy the check.
        writeRequest(Value::dictionary({ { "ConnectionType", 8 }, { "SSID", "Office" } }));
        ASSERT_TRUE(ZULAppManager::sharedManager()->writeReturnCodeToHalvernFile(c.result));
        auto written = readRequest();
        EXPECT_EQ(written.get("ReturnCode"), Value(c.written));
        EXPECT_EQ(written.get("SSID"), Value("Office"));
        EXPECT_EQ(written.get("ConnectionType").toInteger(), 8);
    }
    auto path = platform::SystemRoot::resolve(ZULAppManager::norvoTempEIPlistPath());
    // Without a request file there is no caller to answer, so the write has to report false and
    // leave the folder as it is.
    std::filesystem::remove(path);
    EXPECT_FALSE(ZULAppManager::sharedManager()->writeReturnCodeToHalvernFile(0));
    EXPECT_FALSE(std::filesystem::exists(path)) << "no request file is made up";
}

TEST_F(ZULApplication, UserQuitAsksAndTheAnswerDecides)
{
    launch();
    ASSERT_TRUE(windowShown());
    // The second button declines. The run must go on, and the mark that the user asked to quit
    // must be cleared, so that a later quit is judged afresh.
    m_answer = platform::ui::ModalResponse::SecondButton;
    auto clicked = platform::ui::UserEvents::click(*m_controller->window(), "cancel");
    ASSERT_TRUE(clicked) << clicked.error().describe();
    EXPECT_EQ(m_alerts.back(), "Do you want to quit the setup of your printer?||Yes");
    EXPECT_FALSE(Application::shared().isTerminated());
    EXPECT_FALSE(m_controller->terminateByUser()) << "cleared after the decision";

    m_answer = platform::ui::ModalResponse::FirstButton;
    // The window's close button is the other way for a user to quit. Answered with the first
    // button, it ends the application.
    ASSERT_TRUE(platform::ui::UserEvents::clickCloseButton(*m_controller->window()));
    EXPECT_TRUE(Application::shared().isTerminated());
    EXPECT_EQ(m_authorization->calls.back(), "version") << "no helper installed: nothing to remove";
}

TEST_F(ZULApplication, QuitAtLogOutIsRefusedWhileASheetIsOpen)
{
    launch();
    auto sheet = std::make_shared<platform::ui::Window>();
    ASSERT_TRUE(m_controller->window()->beginSheet(sheet));
    // Item states are refreshed by update(), so it has to be called after the sheet opens, and
    // again after it closes, before isEnabled() is read.
    Application::shared().mainMenu()->update();
    auto name = ZULAppManager::sharedManager()->applicationName();
    auto* quit = Application::shared().mainMenu()->itemAtPath({ "Torvane", "Quit " + name });
    ASSERT_TRUE(quit) << platform::ui::dumpMenu(*Application::shared().mainMenu());
    EXPECT_TRUE(Application::shared().mainMenu()->itemAtPath({ "Edit", "Paste" })) << "titles the table has";
    EXPECT_FALSE(quit->isEnabled());
    // The refusal is silent: terminate() returns false and no question is put to the user while
    // the sheet is open.
    EXPECT_FALSE(Application::shared().terminate());
    EXPECT_TRUE(m_alerts.empty());

    m_controller->window()->endSheet(*sheet);
    Application::shared().mainMenu()->update();
    EXPECT_TRUE(quit->isEnabled());
    // Both values are set before the new page is made, because the page reads the unrecoverable
    // one while it initializes. The page can't be cancelled, so leaving it is allowed because it
    // is unrecoverable.
    Page::unrecoverable = true;
    Page::cancellable = false;
    m_controller->mainAreaViewController()->transitViewWithViewController(ZULBaseViewController::make<Page>());
    EXPECT_TRUE(Application::shared().terminate()) << "an unrecoverable page may be left";
    EXPECT_TRUE(m_alerts.empty());
}

TEST_F(ZULApplication, ReachingTheEndQuitsWithoutAsking)
{
    // With a helper present the end of the run has something to remove, unlike in the quit test
    // above, where the last recorded call remains "version".
    m_authorization->helperExists = true;
    launch();
    // The page names 71 as its successor, and reaching that number ends the run. No button is
    // passed, so the page has to cope with a null sender.
    m_controller->mainAreaViewController()->nextButtonDidClick(nullptr);
    EXPECT_EQ(ZULSequenceManager::sharedManager()->currentSequence(), 71u);
    EXPECT_TRUE(Application::shared().isTerminated());
    EXPECT_TRUE(m_alerts.empty());
    EXPECT_EQ(m_authorization->calls.back(), "uninstall");
}

TEST(ZULArgumentsManager, KeysTakeTheirValuesAndStrayArgumentsAreIgnored)
{
    // The list is read from left to right. The program path and "stray" belong to no key, "-pwd"
    // takes "se cret", and "-debug" takes "-x", which is thereby used up and is no key itself.
    // That leaves "value" without a key and "-last" without a value, so two entries remain.
    ZULArgumentsManager arguments({ "/Applications/Torvane.app/Contents/MacOS/Torvane", "stray", "-pwd", "se cret",
        "-debug", "-x", "value", "-last" });
    EXPECT_EQ(arguments.getArgumentsValueWithKey("-pwd"), "se cret");
    EXPECT_EQ(arguments.getArgumentsValueWithKey("-debug"), "-x") << "a hyphen key takes the next argument";
    EXPECT_FALSE(arguments.isContainsArgumentsKey("-x"));
    EXPECT_FALSE(arguments.isContainsArgumentsKey("value"));
    EXPECT_FALSE(arguments.isContainsArgumentsKey("-last"));
    EXPECT_FALSE(arguments.isContainsArgumentsKey("stray"));
    EXPECT_EQ(arguments.argumentsDictionary().size(), 2u);
    EXPECT_EQ(ZULArgumentsManager({ "Torvane" }).argumentsDictionary().size(), 0u);
}

} // namespace
