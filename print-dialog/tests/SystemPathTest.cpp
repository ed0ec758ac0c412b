// The numbered path table of the driver's folders and bundles.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2SystemPath.h>

#include <platform/core/SystemRoot.h>

using namespace calderin_test;

namespace {

// Tests put the model data in place and write the plug-in bundle before they construct PaneSystem.
// Two of them lay a second ScopedModelData over this one; being a local of the test, it goes out
// of scope before the fixture's own. Members are destroyed in reverse order, so the model goes
// before the sandbox.
class SystemPathTable : public ::testing::Test {
protected:
    DriverSandbox sandbox;
    ScopedModelData model { standardModelData() };
};

TEST_F(SystemPathTable, EntriesAreBuiltFromStandardFoldersFixedNamesAndMachineAttributes)
{
    sandbox.writePlugInBundle();
    PaneSystem system;
    auto* paths = system->getSystemPath();
    ASSERT_NE(paths, nullptr);
    const std::string base = driverBasePath;
    // The numbers are sparse keys handed to getPath, not positions in a list. Rows written with
    // base follow the driver's folder: with the folder of entry 5 as base, 6 is base plus
    // "/Filter" and 31 goes two levels further down. Names taken from CDRXV2SystemPath constants
    // follow the class if a constant changes.
    const struct {
        std::uint32_t number;
        std::string expected;
    } cases[] = {
        { 0, "/Library/Printers" },
        { 1, "/Library/Printers/NORVO" },
        { 2, "/Library/Printers/NORVO/Glint" },
        { 4, "/Library/Printers/NORVO/QELSupport" },
        { 5, base },
        { 6, base + "/Filter" },
        { 17, base + "/CmdData" },
        { 18, "/Library/Printers/NORVO/Glint/" + std::string(CDRXV2SystemPath::redEyeCorrectionFrameworkName) },
        { 19, "/Library/Printers/NORVO/Glint/QOT.bundle" },
        { 21, "/Library/Printers/NORVO/QELSupport/QELSupport.framework" },
        { 22, base + "/Filter/" + std::string(CDRXV2SystemPath::rasterFilterApplicationName) },
        { 26, base + "/Libraries/Vigilo2.framework" },
        { 27, "" },
        { 28, "/Library/Printers/NORVO/Dropline2/Utility/NORVO Printer Utility4.app" },
        { 29, base + "/PDE/Calderin.plugin" },
        { 31, base + "/Machine/C208.bundle" },
        { 32, base + "/CmdData/C208Cmd.bundle" },
        { 2002, "/Library/Printers/NORVO/NORVO VRD Folder/Modules/VRD3plugins" },
        { 2006, "/Library/Printers/NORVO/NORVO VRD Folder/Modules/" + std::string(CDRXV2SystemPath::openerFrameworkName) },
        { 3001, "/Library/Printers/PPDs/Contents/Resources" },
        { 4000, "/Library/Caches" },
        { 4002, "/Library/Caches/Norvo/Preference" },
        { 5000, base + "/Help/Help_B/DriverHelp.bundle" },
        { 6002, "/Users/Shared" },
        { 6004, "/Applications/Utilities" },
        { 7000, "" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.number);
        const auto path = paths->getPath(entry.number);
        // An entry without a path ends the test here, because the next line dereferences the
        // optional. A wrong path is only an EXPECT, so the remaining rows still run.
        ASSERT_NE(path, std::nullopt);
        EXPECT_EQ(*path, entry.expected);
    }
}

TEST_F(SystemPathTable, TheUserLibraryIsTheHomesLibrary)
{
    sandbox.writePlugInBundle();
    PaneSystem system;
    auto home = platform::SystemRoot::homeFolder();
    // This path depends on the account running the test, so it is worked out here and not listed
    // in the table above. If the sandbox gives no system path for the home folder, its plain path
    // is used.
    const std::string expected
        = platform::SystemRoot::systemPathOf(home).value_or(home.string()) + "/Library/Preferences";
    EXPECT_EQ(*system->getSystemPath()->getPath(6001), expected);
}

TEST_F(SystemPathTable, ASubFileIsAppendedAfterASlash)
{
    sandbox.writePlugInBundle();
    PaneSystem system;
    auto* paths = system->getSystemPath();
    const std::string ppds = *paths->getPath(3000);
    // Entry 0 is "/Library/Printers", so both sides have to come to "/Library/Printers/PPDs": once
    // as an entry of its own, once as entry 0, a slash and the name.
    EXPECT_EQ(*paths->getPathWithSubFile(0, "PPDs"), ppds);
}

TEST_F(SystemPathTable, ALaterRequestLeavesAnEarlierPathAsItWas)
{
    sandbox.writePlugInBundle();
    PaneSystem system;
    auto* paths = system->getSystemPath();
    const auto first = paths->getPath(1);
    // The first result is still held while the second is requested. If both looked into one shared
    // buffer, they would now read the same and the comparison below would fail.
    const auto second = paths->getPath(3);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(*second, "/Library/Printers/NORVO/Libraries");
}

TEST_F(SystemPathTable, ABasePathEndingInASlashGivesTwoSlashes)
{
    auto data = standardModelData();
    // The attribute ends in a slash and entry 11 adds "/PDE", so the expected text has "//" in the
    // middle: the parts are joined as they are, without normalising.
    data.get("MachineAttributes").set("NVIJDriverBasePath", "/Library/Printers/NORVO/Dropline2/Driver/");
    ScopedModelData slash(data);
    sandbox.writePlugInBundle();
    // The folder is made under the single-slash spelling. Path lookup treats a doubled slash
    // inside a path as one, so both spellings name the same folder.
    std::filesystem::create_directories(sandbox.host("/Library/Printers/NORVO/Dropline2/Driver/PDE"));
    PaneSystem system;
    EXPECT_EQ(*system->getSystemPath()->getPath(11), "/Library/Printers/NORVO/Dropline2/Driver//PDE");
}

TEST_F(SystemPathTable, MissingOrEmptyNamesFailTheirEntries)
{
    auto data = standardModelData();
    // Two ways for a name to be unusable: present but empty for entry 19, and removed altogether
    // for entry 30. Both have to give no path at all, not one that stops at the folder.
    data.get("MachineAttributes").set("NVIJQOTModuleName", "");
    data.get("MachineAttributes").remove("NVIJPDEResBundleName");
    ScopedModelData names(data);
    sandbox.writePlugInBundle();
    PaneSystem system;
    auto* paths = system->getSystemPath();
    EXPECT_EQ(paths->getPath(19), std::nullopt) << "an empty module name";
    EXPECT_EQ(paths->getPath(30), std::nullopt) << "no resource bundle name";
    // Asked after the two failures on purpose: an error state left behind by them would show here.
    ASSERT_NE(paths->getPath(2), std::nullopt) << "a failure leaves the table usable";
    // This lookup reports failure by its status, where getPath reports it by an empty optional.
    EXPECT_EQ(paths->createOSGeneralPath(kDRXUserDirectory, kDRXUserDomainMask), -50)
        << "the lookup has no such folder";
}

} // namespace
