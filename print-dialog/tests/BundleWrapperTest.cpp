// The bundle wrappers and the plug-in's resource bundles.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2Bundle.h>
#include <calderin/CDRXV2CFBundle.h>
#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2MachineBundle.h>
#include <calderin/CDRXV2PDEPanelObject.h>

using namespace calderin_test;

namespace {

// Checks how the bundle wrappers find files, texts, versions and code, and in which order the
// panes search the resource bundles. The wrapper tests mostly write a small bundle into a
// temporary folder and make that folder the system root, so a path such as "/R.bundle" leads
// there. The code lookup test uses the built plug-in instead. The pane tests write several bundles
// into a driver sandbox, open a pane system over model data that names them, and read from the
// returned path which bundle won.
TEST(BundleWrapper, ResourcesAreSplitAtTheLastDot)
{
    TemporaryFolder folder;
    writeBundle(folder.path() / "R.bundle", platform::Value::dictionary({ { "CFBundleIdentifier", "com.test.r" } }),
        { { "Images/Nup_2.png", "png" }, { "Images/a.b.png", "png" }, { "Images/README", "text" } });
    platform::ScopedSystemRoot root(folder.path());
    auto bundle = platform::makeRef<CDRXV2Bundle>();
    ASSERT_EQ(bundle->onInitializeWithPath("/R.bundle"), 0);
    // "a.b.png" must be split into "a.b" and "png"; a split at the first dot would look for "a"
    // with the type "b.png". "README" has no dot and must be found without a type.
    for (const char* name : { "Nup_2.png", "a.b.png", "README" }) {
        SCOPED_TRACE(name);
        std::string path;
        ASSERT_EQ(bundle->getPathForSubFile(name, "Images", path), 0);
        EXPECT_EQ(std::filesystem::path(path).filename(), name);
    }
    std::string path;
    EXPECT_EQ(bundle->getPathForSubFile("Nup_3.png", "Images", path), -50);
}

TEST(BundleWrapper, VersionsAreReadAsNumbersAndMissingTextsFail)
{
    TemporaryFolder folder;
    writeBundle(folder.path() / "V.bundle",
        platform::Value::dictionary({ { "CFBundleIdentifier", "com.test.v" }, { "CFBundleVersion", "3.10" } }),
        { { "en.lproj/Localizable.strings", "\"Book\" = \"Driver Help\";\n\"Odd\" = \"NOT FOUND\";\n" } });
    platform::ScopedSystemRoot root(folder.path());
    auto bundle = platform::makeRef<CDRXV2Bundle>();
    ASSERT_EQ(bundle->onInitializeWithPath("/V.bundle"), 0);
    double version = 0;
    ASSERT_EQ(bundle->getBundleVersion(version), 0);
    // The version text is read as a decimal number, so "3.10" becomes 3.1 and would compare below
    // "3.9".
    EXPECT_DOUBLE_EQ(version, 3.1);
    std::string text;
    EXPECT_EQ(bundle->getLocalizedStringForKey("Book", {}, text), 0);
    EXPECT_EQ(text, "Driver Help");
    EXPECT_EQ(bundle->getLocalizedStringForKey("Missing", {}, text), -50);
    // This key is in the table, but its text is "NOT FOUND", which the wrapper reports just like a
    // missing key.
    EXPECT_EQ(bundle->getLocalizedStringForKey("Odd", {}, text), -50);
    EXPECT_EQ(bundle->onInitializeWithPath("/Nothing.bundle"), -50);
}

TEST(BundleWrapper, NoFileReferenceFromTenNineOn)
{
    TemporaryFolder folder;
    writeBundle(folder.path() / "F.bundle", platform::Value::dictionary({ { "CFBundleIdentifier", "com.test.f" } }));
    platform::ScopedSystemRoot root(folder.path());
    auto bundle = platform::makeRef<CDRXV2Bundle>();
    ASSERT_EQ(bundle->onInitializeWithPath("/F.bundle"), 0);
    std::filesystem::path reference;
    {
        // The inner scope ends the 10.9 setting before the 10.8.5 one is made, so the two never
        // overlap. The same bundle object answers differently in each, which shows that the
        // version is looked at on each call and not kept from initialisation.
        ScopedOSVersion modern("10.9");
        EXPECT_EQ(bundle->getFSRef(reference), -50);
    }
    ScopedOSVersion older("10.8.5");
    EXPECT_EQ(bundle->getFSRef(reference), 0);
    EXPECT_EQ(reference, bundle->getBundle()->path());
}

TEST(BundleWrapper, CodeIsReachedByClassAndFunctionName)
{
    const std::string plugIn = std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin";
    // The plug-in's path is a real path on the host, so the root is "/" and the path resolves to
    // itself.
    platform::ScopedSystemRoot root("/");
    auto bundle = platform::makeRef<CDRXV2Bundle>();
    ASSERT_EQ(bundle->onInitializeWithPath(plugIn), 0);
    CDRXV2Bundle::ClassFactory factory;
    ASSERT_EQ(bundle->getClass("CDRXV2PDEInterface", factory), 0);
    // Nothing has called load on this wrapper; asking for the class has loaded the code. The
    // CDRXV2CFBundle below is loaded explicitly before its functions are looked up.
    EXPECT_TRUE(bundle->isLoaded());
    EXPECT_TRUE(factory());
    CDRXV2Bundle::ClassFactory none;
    EXPECT_EQ(bundle->getClass("NoSuchClass", none), -50);
    EXPECT_FALSE(none);

    auto code = platform::makeRef<CDRXV2CFBundle>();
    ASSERT_EQ(code->onInitializeWithPath(plugIn), 0);
    ASSERT_EQ(code->load(), 0);
    void* function = nullptr;
    EXPECT_EQ(code->getFunction("SuiteCreatePrincipalObject", function), 0);
    EXPECT_NE(function, nullptr);
    // The pointer starts out non-null, so finding it null afterwards proves that the lookup wrote
    // it. An unknown name still returns status 0, so a caller has to test the pointer and not only
    // the status.
    void* missing = &function;
    EXPECT_EQ(code->getFunction("NoSuchFunction", missing), 0);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(code->getData("NoSuchData", missing), 0);
    EXPECT_EQ(missing, nullptr);
    platform::URL url;
    ASSERT_EQ(code->getBundleURL(url), 0);
    EXPECT_EQ(url.toString(), platform::URL::fileURL(code->getBundle()->path(), true).toString());
    EXPECT_TRUE(url.toString().ends_with("/Calderin.plugin/"));
    std::string identifier;
    EXPECT_EQ(code->getBundleIdentifier(identifier), 0);
    EXPECT_EQ(identifier, "com.norvo.print.Calderin");

    // A wrapper that was never initialised has no bundle behind it. Here a function lookup fails
    // with -50, unlike the unknown name above, which succeeds with a null pointer.
    auto unbound = platform::makeRef<CDRXV2CFBundle>();
    EXPECT_FALSE(unbound->isExist());
    EXPECT_EQ(unbound->getBundleURL(url), -50);
    EXPECT_EQ(unbound->getFunction("SuiteCreatePrincipalObject", function), -50);
}

TEST(ResourceBundles, APaneLayoutIsTakenFromTheMachineBundleFirst)
{
    DriverSandbox sandbox;
    ScopedModelData model(standardModelData());
    // Both bundles hold the same layout, so only the folder in the returned path tells which one
    // was used. Neither holds the second pane's layout, which makes that lookup fail.
    sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", "<layout/>" } });
    sandbox.writeMachineBundle({ { "PrintSetting_C208.layout", "<layout/>" } });
    PaneSystem system;
    ASSERT_NE(system->getMachineBundle(), nullptr);
    std::string path;
    ASSERT_EQ(system.panel(0)->getNibFileURL(path), 0);
    EXPECT_NE(path.find("/Machine/C208.bundle/"), std::string::npos) << path;

    std::string colour;
    EXPECT_EQ(system.panel(1)->getNibFileURL(colour), -50) << "no bundle has the colour pane's layout";
}

TEST(ResourceBundles, TheResourcePlugInBundleComesBeforeThePlugInBundle)
{
    DriverSandbox sandbox;
    auto data = standardModelData();
    // The name has to be in the model data before the pane system is made over it. No machine
    // bundle is written in this sandbox, which leaves the resource plug-in and the plug-in itself
    // as places to search.
    data.get("MachineAttributes").set("NVIJPDEResBundleName", "CalderinRes.plugin");
    ScopedModelData model(data);
    sandbox.writePlugInBundle(
        { { "PrintSetting_C208.layout", "<layout/>" }, { "ColorManagement_C208.layout", "<layout/>" } });
    DriverSandbox::writeResourceBundle(sandbox.host(sandbox.pdeFolder() + "/CalderinRes.plugin"),
        "com.norvo.print.CalderinRes", { { "PrintSetting_C208.layout", "<layout/>" } });
    PaneSystem system;
    ASSERT_NE(system->getCalderinResBundle(), nullptr);
    EXPECT_EQ(system->getMachineBundle(), nullptr);
    std::string path;
    ASSERT_EQ(system.panel(0)->getNibFileURL(path), 0);
    EXPECT_NE(path.find("/CalderinRes.plugin/"), std::string::npos) << path;
    // The second pane's layout was written only into the plug-in bundle, so the search must go on
    // past the resource bundle when a single file is missing there.
    ASSERT_EQ(system.panel(1)->getNibFileURL(path), 0);
    EXPECT_NE(path.find("/Calderin.plugin/"), std::string::npos)
        << "what the resource bundle lacks comes from the plug-in";
}

} // namespace
