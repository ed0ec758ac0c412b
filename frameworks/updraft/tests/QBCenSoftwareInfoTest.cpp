// Install rules of software descriptions.
#include "UpdraftTestSupport.h"

#include <updraft/QBCenQZUSoftwareInfo.h>
#include <updraft/QBCenSoftwareInfo.h>

#include <platform/core/PropertyList.h>

#include <gtest/gtest.h>

using platform::Value;

namespace {

Value dictionaryOf(std::initializer_list<std::pair<const std::string, Value>> entries)
{
    return Value::dictionary(entries);
}

void installBundle(const SandboxRoot& root, const std::string& systemPath, const std::string& version)
{
    auto folder = platform::SystemRoot::resolve(systemPath) / "Contents";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::PropertyList::writeFile(Value::dictionary({ { "CFBundleShortVersionString", version } }), folder / "Info.plist"));
    (void)root;
}

} // namespace

TEST(QBCenSoftwareInfo, SupportedOSRangeFollowsTheCompatibilityVersion)
{
    struct Case {
        const char* os;
        Value support;
        bool supported;
    };
    const Case cases[] = {
        { "10.14.6", Value(), true },
        { "10.14.6", dictionaryOf({ { "MinimumOS", "10.13" } }), true },
        { "10.12.6", dictionaryOf({ { "MinimumOS", "10.13" } }), false },
        { "10.15.7", dictionaryOf({ { "MaximumOS", "10.14" } }), false },
        { "10.14.6", dictionaryOf({ { "MinimumOS", "10.14" }, { "MaximumOS", "10.14" } }), true },
        { "11.2", dictionaryOf({ { "MinimumOS", "10.9" }, { "MaximumOS", "10.15" } }), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.os);
        ScopedHost host(c.os, "en_US.UTF-8");
        auto dictionary = Value::dictionary();
        if (!c.support.isNull())
            dictionary.set("SupportOS", c.support);
        EXPECT_EQ(QBCenSoftwareInfo(dictionary).checkSupportOSVersion(), c.supported);
    }
}

TEST(QBCenSoftwareInfo, UpdateOnlyAndInstalledVersion)
{
    SandboxRoot root;
    QBCenSoftwareInfo info(dictionaryOf({ { "ApplicationName", "Tool.app" }, { "InstallFolderPath", "/Applications/Norvo" },
        { "InstallUpdateOnly", true } }));
    EXPECT_EQ(info.installFilePath(), "/Applications/Norvo/Tool.app");
    EXPECT_EQ(info.applicationNameWithoutExtension(), "Tool");
    EXPECT_FALSE(info.checkUpdateOnly());
    EXPECT_TRUE(info.checkSoftwareVersionWithServerVersion("2.0"));

    installBundle(root, "/Applications/Norvo/Tool.app", "1.5");
    EXPECT_TRUE(info.checkUpdateOnly());
    EXPECT_TRUE(info.checkSoftwareVersionWithServerVersion("2.0"));
    EXPECT_FALSE(info.checkSoftwareVersionWithServerVersion("1.5"));
    EXPECT_FALSE(info.checkSoftwareVersionWithServerVersion("1.4.9"));

    // Installed but without a version: not offered.
    std::filesystem::create_directories(platform::SystemRoot::resolve("/Applications/Norvo/Bare.app"));
    QBCenSoftwareInfo bare(dictionaryOf({ { "ApplicationName", "Bare.app" }, { "InstallFolderPath", "/Applications/Norvo" } }));
    EXPECT_FALSE(bare.checkSoftwareVersionWithServerVersion("9"));
    EXPECT_TRUE(bare.checkUpdateOnly());
}

TEST(QBCenSoftwareInfo, PresetSetting)
{
    SandboxRoot root;
    installBundle(root, "/Library/Printers/Norvo/Old.bundle", "1.0");
    installBundle(root, "/Library/Printers/Norvo/New.bundle", "3.0");
    auto bundle = [](const char* path, const char* version) {
        return Value::dictionary({ { "BundlePath", path }, { "BundleVersion", version } });
    };
    struct Case {
        const char* name;
        Value preset;
        Value bundles;
        bool expected;
    };
    const Case cases[] = {
        { "absent", Value(), Value(), true },
        { "1", Value(1), Value(), true },
        { "text 2 without bundles", Value("2"), Value(), true },
        { "2 with an older bundle installed", Value(2), Value::array({ bundle("/Library/Printers/Norvo/Old.bundle", "2.0") }), true },
        { "2 with only newer or missing bundles", Value(2),
            Value::array({ bundle("/Library/Printers/Norvo/New.bundle", "2.0"), bundle("/Library/Printers/Norvo/None.bundle", "2.0") }), false },
        { "3", Value(3), Value(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dictionary = Value::dictionary();
        if (!c.preset.isNull())
            dictionary.set("PresetSetting", c.preset);
        if (!c.bundles.isNull())
            dictionary.set("InstallBundles", c.bundles);
        EXPECT_EQ(QBCenSoftwareInfo(dictionary).checkPresetSetting(), c.expected);
    }
}

TEST(QBCenSoftwareInfo, DownloadAreaRestriction)
{
    auto strings = [](std::initializer_list<const char*> codes) {
        auto list = Value::array();
        for (auto code : codes)
            list.append(code);
        return list;
    };
    struct Case {
        const char* name;
        Value approve;
        Value ignore;
        bool allowed;
    };
    const Case cases[] = {
        { "no lists", Value(), Value(), true },
        { "approved", strings({ "DE", "FR" }), Value(), true },
        { "not approved", strings({ "US" }), Value(), false },
        { "approve all but ignored", strings({ "ApproveAll" }), strings({ "FR" }), false },
        { "no approve list, empty ignore", Value(), strings({}), true },
        { "ignored elsewhere", Value(), strings({ "US" }), true },
    };
    ScopedHost host("10.15.7", "fr_FR.UTF-8");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto common = Value::dictionary();
        if (!c.approve.isNull())
            common.set("ApproveRegionCodeList", c.approve);
        if (!c.ignore.isNull())
            common.set("IgnoreRegionCodeList", c.ignore);
        QBCenSoftwareInfo info(dictionaryOf({ { "DeviceIDDownloadAreaControll", dictionaryOf({ { "common", common } }) } }));
        EXPECT_EQ(info.checkDownloadAreaRestriction(), c.allowed);
    }
}

TEST(QBCenSoftwareInfo, PreferredTextsFallBackToEnglishAndTheApplicationName)
{
    // Without a string table the framework's language is "EN".
    QBCenSoftwareInfo info(dictionaryOf({ { "ApplicationName", "Tool.app" }, { "DisplayName", dictionaryOf({ { "PT", "Ferramenta" } }) },
        { "ApplicationDescription", dictionaryOf({ { "PT", "pt" }, { "EN", "en" } }) }, { "SilentInstall", "3" } }));
    EXPECT_EQ(info.preferredDisplayName(), "Tool");
    EXPECT_EQ(info.preferredApplicationDescription(), "en");
    EXPECT_EQ(info.silentInstall(), 3u);
    EXPECT_EQ(QBCenSoftwareInfo(dictionaryOf({ { "DisplayName", "Plain" } })).preferredDisplayName(), "Plain");
    EXPECT_EQ(QBCenSoftwareInfo(Value()).preferredApplicationDescription(), "");
    EXPECT_EQ(QBCenSoftwareInfo(Value()).preferredDisplayName(), "");
}

TEST(QBCenQZUSoftwareInfo, MakesOneDescriptionPerPresentKey)
{
    SandboxRoot root;
    auto path = root.path() / "qzu.plist";
    ASSERT_TRUE(platform::PropertyList::writeFile(Value::dictionary({ { "PrinterDriverInfo", dictionaryOf({ { "ApplicationName", "D.app" } }) },
        { "MANUAL1", dictionaryOf({}) }, { "PSDriverInfo", "not a dictionary" } }), path));
    QBCenQZUSoftwareInfo info(platform::URL::fileURL(path));
    ASSERT_TRUE(info.printerDriverInfo());
    EXPECT_EQ(info.printerDriverInfo()->applicationName(), "D.app");
    EXPECT_TRUE(info.manualInfo());
    EXPECT_FALSE(info.psDriverInfo());
    EXPECT_FALSE(info.scannerDriverInfo());
    QBCenQZUSoftwareInfo missing(platform::URL::fileURL(root.path() / "absent.plist"));
    EXPECT_FALSE(missing.printerDriverInfo());
}
