// Questions about the system version, the printing application and the user's units.
#include "CalderinTestSupport.h"

#include <calderin/UDRXV2Env.h>

#include <platform/core/Bundle.h>
#include <platform/core/UserDefaults.h>

using namespace calderin_test;

namespace {

TEST(Environment, VersionTextsPackAsTheSystemsHistoricForm)
{
    struct Case {
        const char* text;
        std::uint32_t packed;
    };
    // The major number's decimal digits fill the high byte, and the minor and patch numbers are
    // added as one hex digit each: 10.4.11 gives 0x1000 + 0x40 + 0xB. A minor number of 16 carries
    // over, so 10.16 gives 0x1000 + 0x100 = 0x1100. Missing or unreadable later parts count as 0,
    // but an unreadable start makes the whole answer 0.
    const Case cases[] = {
        { "10.7", 0x1070 },
        { "10.6.8", 0x1068 },
        { "10.4.11", 0x104B },
        { "12.0", 0x1200 },
        { "12", 0x1200 },
        { "10.16", 0x1100 },
        { "12.0.1", 0x1201 },
        { "", 0 },
        { "X10.7", 0 },
        { "10.x", 0x1000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UDRXV2Env::gestaltValueWithVersionString(c.text), c.packed);
    }
}

TEST(Environment, VersionChecksIncludeTheVersionItselfAndFailWithoutOne)
{
    {
        ScopedOSVersion version("10.7");
        EXPECT_TRUE(UDRXV2Env::isAboveOSVersion(0x1070));
        EXPECT_FALSE(UDRXV2Env::isAboveOSVersion(0x1071));
        EXPECT_TRUE(UDRXV2Env::isSandboxSupportOS());
    }
    // An unreadable version packs to 0, which lies below any real threshold, so even a check
    // against 1 fails.
    ScopedOSVersion unreadable("unknown");
    EXPECT_EQ(UDRXV2Env::getOSVersion(), 0u);
    EXPECT_FALSE(UDRXV2Env::isAboveOSVersion(1));
    EXPECT_FALSE(UDRXV2Env::isSandboxSupportOS());
}

TEST(Environment, TheApplicationIsKnownByNameAndIdentifier)
{
    ScopedMainBundle main("Studio Photoshop Edition", "com.example.PhotoshopEdition", "11.0");
    EXPECT_EQ(UDRXV2Env::getCurrentApplicationName(), "Studio Photoshop Edition");
    // The name matches on a part of it, while the identifier below must match as a whole:
    // "com.example" alone is refused.
    EXPECT_TRUE(UDRXV2Env::isCurrentApplicationName("Photoshop"));
    EXPECT_FALSE(UDRXV2Env::isCurrentApplicationName("Preview"));
    EXPECT_TRUE(UDRXV2Env::isCurrentAppBundleIdentifier("com.example.PhotoshopEdition"));
    EXPECT_FALSE(UDRXV2Env::isCurrentAppBundleIdentifier("com.example"));
    // Answers yes although the identifier itself starts with "com.example.", so this is not a
    // plain test of the string's start.
    EXPECT_TRUE(UDRXV2Env::hasCurrentAppBundleIdentifierPrefix("Photoshop"));
    EXPECT_TRUE(UDRXV2Env::getCurrentApplicationPath().value_or("").ends_with("Studio Photoshop Edition.app"));
    EXPECT_EQ(UDRXV2Env::getCurrentAppMainBundleShortVersion(), "11.0");
    EXPECT_EQ(UDRXV2Env::getCurrentAppMainBundleInfoDictionary().get("CFBundleName").toString(),
        "Studio Photoshop Edition");
}

TEST(Environment, RemoveListsFollowTheSystemVersionAndTheApplication)
{
    struct Case {
        const char* system;
        const char* application;
        const char* shortVersion;
        std::optional<std::vector<std::string>> keys;
        bool versionNeedsRemoval;
    };
    // The two lists share their first three keys. 10.5 adds PageRegion, 10.6 adds copies and
    // collated instead.
    const std::vector<std::string> leopard { "PageSize", "number-up", "orientation-requested", "PageRegion" };
    const std::vector<std::string> later { "PageSize", "number-up", "orientation-requested", "copies", "collated" };
    // The key list depends on the system and the application's name, the last column on the
    // application and its own version. They vary independently: Photoshop 11.0 on 10.6 has keys
    // but a version that needs no removal, and 12.0 on 10.4.11 is the reverse.
    const Case cases[] = {
        { "10.6", "Photoshop", "12.0.1", later, true },
        { "10.6", "Photoshop", "11.0", later, false },
        { "10.5.8", "Photoshop", "12.0", leopard, true },
        { "10.4.11", "Photoshop", "12.0", std::nullopt, true },
        { "10.6", "Preview", "12.0", std::nullopt, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.application + " " + c.shortVersion);
        ScopedOSVersion version(c.system);
        ScopedMainBundle main(c.application, "com.test.app", c.shortVersion);
        // Compared as optionals, so no list at all is different from an empty list, and the next
        // check relies on that difference.
        EXPECT_EQ(UDRXV2Env::getRemovePMObjectsKeyList(), c.keys);
        EXPECT_EQ(UDRXV2Env::isNeedRemovePMObjectsOfLaunchingApplication(), c.keys.has_value());
        EXPECT_EQ(UDRXV2Env::isNeedRemovePMObjectsOfLaunchingApplicationVersion(), c.versionNeedsRemoval);
    }
    ScopedOSVersion old("10.4.11");
    EXPECT_TRUE(UDRXV2Env::getRemovePMObjectsDictionaryOfOSVersion().isNull());
}

TEST(Environment, MeasurementUnitsComeFromTheUserDefault)
{
    auto& defaults = platform::UserDefaults::standard();
    // The standard defaults are shared by the whole process, so the key is cleared before and
    // after. Without it both questions answer no: neither unit is a fallback for the other.
    defaults.remove("AppleMeasurementUnits");
    EXPECT_FALSE(UDRXV2Env::isCentimetersAppleMeasurementUnits());
    EXPECT_FALSE(UDRXV2Env::isInchesAppleMeasurementUnits());
    defaults.set("AppleMeasurementUnits", "Centimeters");
    EXPECT_TRUE(UDRXV2Env::isCentimetersAppleMeasurementUnits());
    defaults.set("AppleMeasurementUnits", "Inches");
    EXPECT_TRUE(UDRXV2Env::isInchesAppleMeasurementUnits());
    EXPECT_FALSE(UDRXV2Env::isCentimetersAppleMeasurementUnits());
    defaults.remove("AppleMeasurementUnits");
}

} // namespace
