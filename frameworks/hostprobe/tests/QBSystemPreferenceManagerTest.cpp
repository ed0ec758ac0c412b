// OS version comparison, locale codes and console user through the host-system seam.
#include <hostprobe/QBLinuxHostSystem.h>

#include <platform/core/CompatibilityVersion.h>
#include <platform/core/TestHook.h>
#include <hostprobe/QBSystemPreferenceManager.h>

#include "FakeHostSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Pins down how a version text is split and compared, where the shared manager gets its version,
// and how codes are cut out of locale names. The comparison tests hand the text straight to a
// manager and need no host. The others install a fake or Linux host for their scope and change its
// answers between calls. The shared manager keeps its version across such changes until
// settingsChanged is called, whereas locale, languages and console user are read again on each
// call.
TEST(QBSystemPreferenceManager, ComparesWithTenPointN)
{
    struct Case {
        const char* version;
        unsigned long minor;
        int expected;
    };
    // The major number decides first: "11.2" is above 10.99 and "9.8" below 10.0. The third number
    // is ignored, so "10.15.7" equals 10.15. A missing minor counts as 0, which makes "10" equal
    // to 10.0, and an empty text is below everything asked here.
    const Case cases[] = {
        {"11.2", 0, 1}, {"11.2", 10, 1}, {"11.2", 99, 1},
        {"10.9.5", 10, -1}, {"10.9.5", 9, 0}, {"10.9.5", 8, 1},
        {"10.15.7", 15, 0}, {"10", 0, 0}, {"9.8", 0, -1}, {"", 6, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " vs 10." + std::to_string(c.minor));
        EXPECT_EQ(QBSystemPreferenceManager(c.version).compareOSVersionWithName(c.minor), c.expected);
    }
}

TEST(QBSystemPreferenceManager, ComparesWithTenPointNPointBNumerically)
{
    struct Case {
        const char* version;
        unsigned long minor;
        unsigned long bugFix;
        int expected;
    };
    // Components compare as numbers, not as text: 9 is below 10, and "010" equals 10. A letter
    // after equal digits makes the version larger, so "10.15.7b" is above 10.15.7 although its
    // third number on its own would read as 7.
    const Case cases[] = {
        {"10.15", 15, 0, -1}, // the shorter text is the smaller
        {"10.15.0", 15, 0, 0},
        {"10.9.5", 10, 0, -1},
        {"10.10.0", 9, 5, 1},
        {"10.15.7", 15, 10, -1},
        {"10.010.1", 10, 1, 0},
        {"11.0", 15, 7, 1},
        {"10.15.7b", 15, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(QBSystemPreferenceManager(c.version).compareOSVersionWithName(c.minor, c.bugFix), c.expected);
    }
}

TEST(QBSystemPreferenceManager, SplitsVersionIntoNumbers)
{
    struct Case {
        const char* version;
        int64_t major, minor, bugFix;
    };
    // Only the leading digits of a component count: "3b" gives 3 and "x" gives 0. Missing
    // components are 0 too, and a number too large for int64_t stops at INT64_MAX instead of
    // wrapping.
    const Case cases[] = {
        {"10.13.6", 10, 13, 6},
        {"12", 12, 0, 0},
        {"10.x.3b", 10, 0, 3},
        {"", 0, 0, 0},
        {"99999999999999999999999.1", INT64_MAX, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        QBSystemPreferenceManager manager(c.version);
        EXPECT_EQ(manager.osMajorVersion(), c.major);
        EXPECT_EQ(manager.osMinorVersion(), c.minor);
        EXPECT_EQ(manager.osBugFixVersion(), c.bugFix);
    }
    // Three dots always make four parts: the empty ones in the middle and at the end are kept, so
    // positions in the array stay those of the text.
    EXPECT_EQ(QBSystemPreferenceManager("10..2.").osVersionArray(), (std::vector<std::string>{"10", "", "2", ""}));
}

TEST(QBSystemPreferenceManager, SharedManagerRetriesWhileNoVersionIsKnown)
{
    FakeHostFixture fake;
    // A null result must not be remembered, otherwise the call after the version becomes known
    // would still return null.
    fake.host->version = std::nullopt;
    EXPECT_EQ(QBSystemPreferenceManager::sharedManager(), nullptr);
    fake.host->version = "10.14.6";
    auto manager = QBSystemPreferenceManager::sharedManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->osVersion(), "10.14.6");
    EXPECT_EQ(QBSystemPreferenceManager::sharedManager(), manager);
    // Read once: later answers of the host do not change the shared instance.
    fake.host->version = "11.0";
    EXPECT_EQ(QBSystemPreferenceManager::sharedManager()->osVersion(), "10.14.6");
}

TEST(QBSystemPreferenceManager, CompatibilityVersionComesFromSettingThenEnvironmentThenDefault)
{
    // The variable is cleared next because a value inherited from the shell would win over the
    // default that is expected first.
    QBScopedHostSystem linux(std::make_shared<QBLinuxHostSystem>());
    ::unsetenv(QBLinuxHostSystem::compatibilityOSVersionVariable);
    // Makes the next sharedManager call read the version again; a manager kept from earlier would
    // hide the changes made here.
    QBHostSystem::settingsChanged();
    auto manager = QBSystemPreferenceManager::sharedManager();
    EXPECT_EQ(manager->osVersion(), QBLinuxHostSystem::defaultCompatibilityOSVersion);
    EXPECT_GE(manager->compareOSVersionWithName(15), 0); // modern: every 10.n branch up to 10.15 holds

    ::setenv(QBLinuxHostSystem::compatibilityOSVersionVariable, "10.9.5", 1);
    QBHostSystem::settingsChanged(); // a change of setting makes it read again
    EXPECT_EQ(QBSystemPreferenceManager::sharedManager()->compareOSVersionWithName(10), -1);

    // Held in an optional so that the setting can be taken away before the end of the scope.
    std::optional<platform::TestHook<platform::CompatibilityOSVersionSetting>::Scoped> older;
    older.emplace(std::make_shared<platform::CompatibilityOSVersionSetting>("10.6.8"));
    QBHostSystem::settingsChanged();
    // The variable still says 10.9.5 at this point, so this shows that the setting wins over it.
    EXPECT_EQ(QBSystemPreferenceManager::sharedManager()->osVersion(), "10.6.8");
    EXPECT_EQ(QBSystemPreferenceManager::sharedManager()->compareOSVersionWithName(7), -1);

    // The setting goes before settingsChanged, so a later read cannot pick up 10.6.8 again.
    older.reset();
    QBHostSystem::settingsChanged();
    ::unsetenv(QBLinuxHostSystem::compatibilityOSVersionVariable);
}

TEST(QBSystemPreferenceManager, TakesLanguageAndCountryFromTheLocale)
{
    struct Case {
        std::optional<std::string> locale;
        std::optional<std::string> language;
        std::optional<std::string> country;
    };
    // The language ends at '_' or '-', the country at '.' or '@': "pt_BR.UTF-8@euro" gives "pt"
    // and "BR". A country may be digits, as in "es_419". "C" and "POSIX" name no language, with or
    // without an encoding, and "en" has a language but no country.
    const Case cases[] = {
        {"de_DE.UTF-8", "de", "DE"},
        {"en_US", "en", "US"},
        {"pt_BR.UTF-8@euro", "pt", "BR"},
        {"sr_RS@latin", "sr", "RS"},
        {"es_419", "es", "419"},
        {"ja-JP", "ja", "JP"},
        {"en", "en", std::nullopt},
        {"C", std::nullopt, std::nullopt},
        {"C.UTF-8", std::nullopt, std::nullopt},
        {"POSIX", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    FakeHostFixture fake;
    // The version plays no part in the codes; it only spares the manager a lookup.
    QBSystemPreferenceManager manager("10.15.7");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.value_or("<none>"));
        fake.host->locale = c.locale;
        EXPECT_EQ(manager.languageCode(), c.language);
        EXPECT_EQ(manager.countryCode(), c.country);
    }
}

TEST(QBSystemPreferenceManager, AmericanAndJapaneseCountries)
{
    struct Case {
        std::optional<std::string_view> code;
        bool american;
    };
    // More codes than "US" count as American, among them "VI", "BL" and "VE". The match is
    // case-sensitive, so "us" fails, and an empty or absent code is not American.
    const Case cases[] = {{"US", true}, {"VI", true}, {"BL", true}, {"VE", true}, {"us", false}, {"JP", false},
        {"", false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code.value_or("<none>")));
        EXPECT_EQ(QBSystemPreferenceManager::checkAmericanWithCountryCode(c.code), c.american);
    }

    FakeHostFixture fake;
    QBSystemPreferenceManager manager("10.15.7");
    fake.host->locale = "en_US.UTF-8";
    EXPECT_TRUE(manager.isAmerican());
    EXPECT_FALSE(manager.isJapan());
    fake.host->locale = "ja_JP.UTF-8";
    EXPECT_FALSE(manager.isAmerican());
    EXPECT_TRUE(manager.isJapan());
    // Without a country both answers are false, so neither is the opposite of the other.
    fake.host->locale = "C";
    EXPECT_FALSE(manager.isAmerican());
    EXPECT_FALSE(manager.isJapan());
}

TEST(QBSystemPreferenceManager, AvailableCodesSkipLocalesWithoutOneAndKeepDuplicates)
{
    FakeHostFixture fake;
    fake.host->locales = {"en_US.UTF-8", "C.UTF-8", "en_GB", "de", "POSIX", "es_419"};
    QBSystemPreferenceManager manager("10.15.7");
    // The order is that of the host's locales. "de" adds a language but no country, so the two
    // lists differ in length (4 and 3) and must not be paired by index.
    EXPECT_EQ(manager.availableLanguageCodes(), (std::vector<std::string>{"en", "en", "de", "es"}));
    EXPECT_EQ(manager.availableCountryCodes(), (std::vector<std::string>{"US", "GB", "419"}));
}

TEST(QBSystemPreferenceManager, PassesLanguagesAndConsoleUserThrough)
{
    FakeHostFixture fake;
    QBSystemPreferenceManager manager("10.15.7");
    fake.host->languages = {"de-DE", "en"};
    // The tags come back whole: "de-DE" is not cut down to "de" as a locale would be.
    EXPECT_EQ(manager.preferredLaungages(), fake.host->languages);
    EXPECT_EQ(manager.loginUserName(), std::nullopt);
    fake.host->consoleUser = "alice";
    EXPECT_EQ(manager.loginUserName(), "alice");
}

} // namespace
