// Test-mode settings of the assistant: page names, per-page Show/Operation/Result, typed global settings.
#include <torvane/QBDebugObjectExtension.h>

#include <gtest/gtest.h>

namespace {

// Settings with test mode switched on or off independently of what they hold.
class FakeDebugObject : public QBDebugObject {
public:
    // The base class gets a null value because both overrides below answer from this class's own
    // members. That lets a test hold settings while test mode is off.
    FakeDebugObject(bool debugMode, platform::Value settings)
        : QBDebugObject(platform::Value())
        , m_debugMode(debugMode)
        , m_settings(std::move(settings))
    {
    }
    bool isDebugMode() const override { return m_debugMode; }
    platform::Value objectForKey(std::string_view key) const override { return m_settings.get(key); }

private:
    bool m_debugMode;
    platform::Value m_settings;
};

// Spelling out the initializer_list type lets the tables below write a nested dictionary as a
// plain braced list.
platform::Value page(std::initializer_list<std::pair<const std::string, platform::Value>> entries)
{
    return platform::Value::dictionary(entries);
}

// The entries mix value kinds on purpose: "Show" as a boolean and as the text "NO", "Operation" as
// a number, as the digits "7" and as text that is no number. Several pages lack one or more of the
// keys, which exercises the fallback to -1.
const platform::Value pageSettings = platform::Value::dictionary({
    { "Default", page({ { "Operation", 2 }, { "Result", 11 } }) },
    { "Splash", page({ { "Show", false } }) },
    { "WACGuide", page({ { "Show", "NO" }, { "Operation", "7" } }) },
    { "LicenseAgreement", page({ { "Show", true }, { "Result", 1 } }) },
    { "SystemCheck", page({ { "Operation", "many" } }) },
});

QBDebugObjectExtension settings(bool debugMode, platform::Value values = pageSettings)
{
    return QBDebugObjectExtension(std::make_shared<FakeDebugObject>(debugMode, std::move(values)));
}

TEST(QBDebugObjectExtension, PageNamesBySequence)
{
    struct Case {
        std::int64_t sequence;
        const char* name; // nullptr: none
    };
    // The numbering has gaps, so the table checks both sides of them: 15 has a name and 16 has
    // none, 70 has one and 71 has none. 17 and 18 share a name, and a negative number yields no
    // name.
    const Case cases[] = {
        {0, "Default"}, {1, "Splash"}, {15, "Firewall"}, {16, nullptr}, {17, "WACGuide"}, {18, "WACGuide"},
        {45, "USBWAC5Connection"}, {46, nullptr}, {47, "WACError"}, {48, nullptr}, {51, nullptr},
        {52, "NWSettingCompletion"}, {60, "TestPrint"}, {68, "NorvoReg"}, {69, "Snapwell"},
        {70, "SoftwareUpdater2"}, {71, nullptr}, {-1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        auto name = QBDebugObjectExtension::viewNameWithSequence(c.sequence);
        if (c.name)
            EXPECT_EQ(name, c.name);
        else
            EXPECT_FALSE(name);
    }
}

TEST(QBDebugObjectExtension, PerPageSettingsInTestMode)
{
    auto on = settings(true);
    struct Case {
        std::int64_t sequence;
        bool skip;
        std::int64_t operation;
        std::int64_t result;
    };
    // Each number is first turned into a page name, then looked up. For 17 the name is "WACGuide",
    // whose "Show" of "NO" gives skip true, whose "Operation" of "7" reads as 7, and whose missing
    // "Result" gives -1.
    const Case cases[] = {
        {0, false, 2, 11},     // "Default": connection type and first page
        {1, true, -1, -1},     // Splash hidden
        {3, false, -1, 1},
        {4, false, -1, -1},    // an "Operation" that is not a number is absent
        {5, false, -1, -1},    // no entry for the page
        {17, true, 7, -1},     // one entry drives both WACGuide pages
        {18, true, 7, -1},
        {16, false, -1, -1},   // a page without a name is never driven
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        EXPECT_EQ(on.willSkipView(c.sequence), c.skip);
        EXPECT_EQ(on.operation(c.sequence), c.operation);
        EXPECT_EQ(on.result(c.sequence), c.result);
    }
    // The query by name has the opposite sense of willSkipView: false means hidden. A page with no
    // entry counts as shown.
    EXPECT_FALSE(on.isShowViewWithViewName("Splash"));
    EXPECT_TRUE(on.isShowViewWithViewName("NoSuchPage"));
}

TEST(QBDebugObjectExtension, OutsideTestModeEveryPageShowsAndNothingIsReplaced)
{
    // The settings are the same as in the test above, including the hidden Splash page and the
    // operation 7, so test mode alone accounts for the different answers.
    auto off = settings(false);
    for (std::int64_t sequence : { 0, 1, 17, 18, 60 }) {
        SCOPED_TRACE(sequence);
        EXPECT_FALSE(off.willSkipView(sequence));
        EXPECT_EQ(off.operation(sequence), -1);
        EXPECT_EQ(off.result(sequence), -1);
    }
}

TEST(QBDebugObjectExtension, CurrentPageComesFromTheSequencer)
{
    auto on = settings(true);
    EXPECT_FALSE(on.willSkipCurrentView()); // no sequencer yet
    EXPECT_EQ(on.currentResult(), -1);
    std::int64_t current = 17;
    // The provider is static, so it serves every extension object, including the temporary one
    // made further down. It captures the local by reference, so assigning to current is enough to
    // move to another page.
    QBDebugObjectExtension::setCurrentSequenceProvider([&] { return current; });
    EXPECT_TRUE(on.willSkipCurrentView());
    EXPECT_EQ(on.currentOperation(), 7);
    current = 0;
    EXPECT_FALSE(on.willSkipCurrentView());
    EXPECT_EQ(on.currentResult(), 11);
    EXPECT_FALSE(settings(false).willSkipCurrentView());
    // The provider refers to a local variable of this test, so it has to be dropped before that
    // variable goes out of scope. The "no sequencer yet" checks above also depend on none being
    // left behind.
    QBDebugObjectExtension::setCurrentSequenceProvider(nullptr);
}

TEST(QBDebugObjectExtension, GlobalSettingsAndTheirDefaults)
{
    // An empty dictionary with test mode on shows the defaults. They are not all false: requesting
    // authorization and removing the helper at the end are on unless a setting turns them off.
    auto absent = settings(true, platform::Value::dictionary());
    EXPECT_FALSE(absent.cdPath());
    EXPECT_FALSE(absent.languageCode());
    EXPECT_TRUE(absent.requestAuthorization());
    EXPECT_FALSE(absent.useLegacyAuthentication());
    EXPECT_FALSE(absent.loggingWithGoogleAnalytics());
    EXPECT_TRUE(absent.uninstallHelperToolWhenTerminated());
    EXPECT_FALSE(absent.wispelPath());
    EXPECT_FALSE(absent.tqDeviceID());
    EXPECT_FALSE(absent.tqSerialID());
    EXPECT_FALSE(absent.tqAgentURL());
    EXPECT_FALSE(absent.showTQEnquete());

    // Each switch is given the opposite of its default, so a getter that ignored its key would
    // fail here. "YES" and 0 also check that text and numbers are accepted as booleans.
    auto given = settings(true, platform::Value::dictionary({
        { "CDPath", "/media/disc" }, { "LanguageCode", "FR" }, { "RequestAuthorization", false },
        { "UseLegacyAuthentication", true }, { "LoggingWithGoogleAnalytics", "YES" },
        { "UninstallHelperToolWhenTerminated", 0 }, { "WispelPath", "/tmp/Wispel.bundle" },
        { "TQDeviceID", "D1" }, { "TQSerialID", "S1" }, { "TQAgentURL", "http://127.0.0.1/agent" },
        { "TQShowEnquete", true } }));
    EXPECT_EQ(given.cdPath(), "/media/disc");
    EXPECT_EQ(given.languageCode(), "FR");
    EXPECT_FALSE(given.requestAuthorization());
    EXPECT_TRUE(given.useLegacyAuthentication());
    EXPECT_TRUE(given.loggingWithGoogleAnalytics());
    EXPECT_FALSE(given.uninstallHelperToolWhenTerminated());
    EXPECT_EQ(given.wispelPath(), "/tmp/Wispel.bundle");
    EXPECT_EQ(given.tqDeviceID(), "D1");
    EXPECT_EQ(given.tqSerialID(), "S1");
    EXPECT_EQ(given.tqAgentURL(), "http://127.0.0.1/agent");
    EXPECT_TRUE(given.showTQEnquete());
}

} // namespace
