#include "PrinterSimulator.h"

#include <reachwell/QBVEKHandler.h>
#include <reachwell/QBVEKPluginAccess.h>

#include <platform/core/File.h>

#include <gtest/gtest.h>

namespace {

// A plug-in folder holding only its Info.plist with this version ("" for a broken Info.plist).
void makePlugin(const std::filesystem::path& folder, const std::string& version)
{
    std::filesystem::create_directories(folder / "Contents");
    std::string plist = version.empty()
        ? "not a property list"
        : "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleVersion</key><string>" + version
            + "</string></dict></plist>";
    ASSERT_TRUE(platform::File::writeAtomically(folder / "Contents/Info.plist", plist));
}

} // namespace

TEST(QBVEKHandler, ComparesVersionsPieceByPiece)
{
    struct {
        std::optional<std::string> version;
        const char* comparison;
        bool above;
    } cases[] = {
        { "3.14", "3.14", true }, { "3.14.0", "3.14", true }, { "3.2", "3.14", false }, { "3.20", "3.14", true },
        { "4", "3.14", true }, { "3.13.9", "3.14", false }, { std::nullopt, "0", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QBVEKHandler::isAboveVersion(c.version, c.comparison), c.above) << c.version.value_or("nil") << " " << c.comparison;
}

TEST(QBVEKHandler, ChoosesThePluginCopy)
{
    enum Choice { System, Framework, None };
    struct {
        std::optional<std::string> system;
        std::optional<std::string> framework;
        Choice expected;
    } cases[] = {
        { "3.13", "3.14", Framework },
        { "3.20", "3.30", Framework },
        { "3.30", std::nullopt, System },
        { "3.30", "3.30", System },
        { "3.30", "3.2", System },
        { "3.2", "3.14", Framework },
        { std::nullopt, "3.13", None },
        { "3.13", std::nullopt, None },
        { "", "3.14", Framework },
        { "3.14", "", System },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system.value_or("-") + " / " + c.framework.value_or("-"));
        ReachwellSandbox sandbox;
        auto systemCopy = sandbox.root() / "Library/Printers/NORVO/QELSupport/VEKP.plugin";
        auto frameworkCopy = sandbox.root() / "Reachwell.framework/Contents/Resources/VEKP.plugin";
        if (c.system)
            makePlugin(systemCopy, *c.system);
        if (c.framework)
            makePlugin(frameworkCopy, *c.framework);
        auto chosen = QBVEKHandler::vekPath(frameworkCopy);
        switch (c.expected) {
        case System:
            EXPECT_EQ(chosen, systemCopy);
            break;
        case Framework:
            EXPECT_EQ(chosen, frameworkCopy);
            break;
        case None:
            EXPECT_EQ(chosen, std::nullopt);
            break;
        }
    }
}

TEST(QBVEKPluginAccess, NeedsTheFrameworkCopyEvenWithASystemCopy)
{
    ReachwellSandbox sandbox;
    makePlugin(sandbox.root() / "Library/Printers/NORVO/QELSupport/VEKP.plugin", "3.30");
    const auto noFrameworkCopy = sandbox.root() / "Resources" / "VEKP.plugin";
    EXPECT_EQ(QBVEKPluginAccess::init(noFrameworkCopy), nullptr);
    EXPECT_EQ(QBVEKPluginAccess::initWithAddress(QBData { 'x' }, noFrameworkCopy), nullptr);
    EXPECT_TRUE(QBVEKPluginAccess::fileExistVEKPluginPath());
    EXPECT_NE(QBVEKPluginAccess::init(), nullptr);
}
