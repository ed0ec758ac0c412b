// Module handlers, launching the maker's printer utility and status agent, and the start-up rewrite of
// the Kelvo utility's preferences.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2CFModuleHandler.h>
#include <calderin/CDRXV2KQDAgent.h>
#include <calderin/CDRXV2LaunchService.h>
#include <calderin/CDRXV2NORVOPrinterUtility.h>
#include <calderin/KelvoStop.h>

#include <platform/core/File.h>

#include <cstring>

using namespace calderin_test;

namespace {

// A module named by identifier and path, counting how often it was asked for the path.
class TestModule final : public CDRXV2CFModuleHandler {
public:
    std::optional<std::string> identifier;
    std::optional<std::string> path;
    int pathRequests = 0;

    OSStatus getModuleIdentifier(std::string& out) override
    {
        if (!identifier)
            return CDRXV2CFModuleHandler::getModuleIdentifier(out);
        out = *identifier;
        return 0;
    }
    OSStatus getModuleFilePath(std::string& out) override
    {
        ++pathRequests;
        if (!path)
            return CDRXV2CFModuleHandler::getModuleFilePath(out);
        out = *path;
        return 0;
    }
};

const std::string builtPlugIn = std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin";

TEST(ModuleHandler, AKnownIdentifierBindsWithoutAskingForThePath)
{
    auto module = platform::makeRef<TestModule>();
    module->identifier = "com.norvo.print.Calderin";
    module->path = "/nowhere";
    ASSERT_EQ(module->initializeWithoutLoadModule(), 0);
    EXPECT_EQ(module->pathRequests, 0);
    EXPECT_TRUE(module->isExist());
}

TEST(ModuleHandler, AnUnknownIdentifierFallsBackToThePathAndNeitherFails)
{
    auto byPath = platform::makeRef<TestModule>();
    byPath->identifier = "com.norvo.print.NotInstalled";
    byPath->path = builtPlugIn;
    ASSERT_EQ(byPath->initializeWithoutLoadModule(), 0);
    EXPECT_EQ(byPath->pathRequests, 1);

    auto neither = platform::makeRef<TestModule>();
    EXPECT_EQ(neither->initializeWithoutLoadModule(), -50);
    EXPECT_FALSE(neither->isExist());
}

TEST(ModuleHandler, AModuleLoadedAlreadyIsNotLoadedAgainAndItsFunctionsAreFound)
{
    auto module = platform::makeRef<TestModule>();
    module->path = builtPlugIn;
    ASSERT_EQ(module->initializeModule(), 0);
    EXPECT_TRUE(module->isLoaded());
    EXPECT_EQ(module->initializeModule(), 0);
    void* factory = nullptr;
    EXPECT_EQ(module->getFunction(SUITE_PRINCIPAL_FACTORY_NAME, factory), 0);
    EXPECT_NE(factory, nullptr);
    void* missing = reinterpret_cast<void*>(1);
    EXPECT_EQ(module->getFunction("NoSuchFunction", missing), 0) << "a missing name is no failure";
    EXPECT_EQ(missing, nullptr);
}

TEST(LaunchService, AnApplicationThatIsNotInstalledCannotBeLaunched)
{
    auto service = platform::makeRef<CDRXV2LaunchService>();
    EXPECT_EQ(service->launchApp("com.norvo.NoSuchApplication", nullptr), -50);
}

TEST(AEDescriptor, QueueNamesTravelInMacRomanWithOneZeroByte)
{
    auto ascii = CDRXV2AEDescriptor::cString("Office_Printer");
    ASSERT_TRUE(ascii);
    EXPECT_EQ(ascii->type, CDRXV2AEDescriptor::typeCString);
    EXPECT_EQ(ascii->bytes.size(), 15u);
    EXPECT_EQ(ascii->bytes.back(), 0);

    auto accented = CDRXV2AEDescriptor::cString("B\xC3\xBCro \xE2\x80\xA0");
    ASSERT_TRUE(accented);
    EXPECT_EQ(accented->bytes, (std::vector<std::uint8_t> { 'B', 0x9F, 'r', 'o', ' ', 0xA0, 0 }));
    EXPECT_FALSE(CDRXV2AEDescriptor::cString("\xE6\x97\xA5\xE6\x9C\xAC")) << "Mac Roman has no such letters";
}

class MakerUtilities : public ::testing::Test {
protected:
    DriverSandbox sandbox;
    ScopedModelData model { standardModelData() };
    LaunchRecorder recorder;

    void SetUp() override
    {
        sandbox.writePlugInBundle();
        writeBundle(sandbox.host("/Library/Printers/NORVO/Dropline2/Utility/NORVO Printer Utility4.app"),
            platform::Value::dictionary(
                { { "CFBundleIdentifier", "com.norvo.PrinterUtility4" }, { "CFBundleVersion", "4.12" } }));
    }
};

TEST_F(MakerUtilities, TheUtilityGetsTheQueueNameAndForAPaneTheListOfQueueAndPane)
{
    PaneSystem system;
    auto utility = platform::makeRef<CDRXV2NORVOPrinterUtility>();
    ASSERT_EQ(utility->onInitialize(system.get()), 0);
    EXPECT_TRUE(utility->isExistNORVOPrinterUtility());
    std::uint32_t version = 0;
    ASSERT_EQ(utility->getNORVOPrinterUtilityVersion(version), 0);
    EXPECT_EQ(version, 41200u);

    ASSERT_EQ(utility->launchNORVOPrinterUtility(), 0);
    ASSERT_EQ(utility->launchNORVOPrinterUtilityNozzleCheck(), 0);
    ASSERT_EQ(recorder.launches.size(), 2u);
    EXPECT_EQ(recorder.launches[0].identifier, "com.norvo.PrinterUtility4");
    const auto queue = *CDRXV2AEDescriptor::cString("Office_Printer");
    ASSERT_TRUE(recorder.launches[0].descriptor);
    EXPECT_EQ(recorder.launches[0].descriptor->bytes, queue.bytes);

    const auto& list = *recorder.launches[1].descriptor;
    EXPECT_EQ(list.type, CDRXV2AEDescriptor::typeList);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].bytes, queue.bytes);
    EXPECT_EQ(list.items[1].type, CDRXV2AEDescriptor::typeMagnitude);
    std::uint32_t pane = 0;
    ASSERT_EQ(list.items[1].bytes.size(), sizeof pane);
    std::memcpy(&pane, list.items[1].bytes.data(), sizeof pane);
    EXPECT_EQ(pane, 4u);
}

TEST_F(MakerUtilities, AQueueWithoutNameOrAModelWithoutUtilityLaunchesNothing)
{
    PaneSystem system;
    modelDataOf(system->getPDEDataManager()).remove("PrinterID");
    auto utility = platform::makeRef<CDRXV2NORVOPrinterUtility>();
    ASSERT_EQ(utility->onInitialize(system.get()), 0);
    EXPECT_EQ(utility->launchNORVOPrinterUtilityHeadCleaning(), -50);

    modelDataOf(system->getPDEDataManager()).get("MachineAttributes").remove("APPrinterUtilityPath");
    auto without = platform::makeRef<CDRXV2NORVOPrinterUtility>();
    EXPECT_EQ(without->onInitialize(system.get()), -50);
    EXPECT_TRUE(recorder.launches.empty());
}

TEST_F(MakerUtilities, TheStatusAgentStartsOnlyForTheFourthGenerationUtilityWithoutLaunchAgent)
{
    writeBundle(sandbox.host(std::string(CDRXV2KQDAgent::agentApplicationPath)),
        platform::Value::dictionary({ { "CFBundleIdentifier", "com.norvo.KQDAgent" } }));
    PaneSystem system;
    auto agent = platform::makeRef<CDRXV2KQDAgent>();
    ASSERT_EQ(agent->onInitialize(system.get()), 0);
    ASSERT_EQ(agent->launchKQDAgent(), 0);
    ASSERT_EQ(recorder.launches.size(), 1u);
    EXPECT_EQ(recorder.launches[0].identifier, "com.norvo.KQDAgent");
    EXPECT_FALSE(recorder.launches[0].descriptor);

    writeFile(sandbox.host(std::string(CDRXV2KQDAgent::launchAgentPath)), "<plist/>");
    EXPECT_EQ(agent->launchKQDAgent(), 0);
    EXPECT_EQ(recorder.launches.size(), 1u) << "the launch agent starts it already";

    modelDataOf(system->getPDEDataManager())
        .get("MachineAttributes")
        .set("APPrinterUtilityPath", "/Applications/Other.app");
    std::filesystem::remove(sandbox.host(std::string(CDRXV2KQDAgent::launchAgentPath)));
    EXPECT_EQ(agent->launchKQDAgent(), 0);
    EXPECT_EQ(recorder.launches.size(), 1u) << "another utility has no status agent";
}

class KelvoPreferences : public ::testing::Test {
protected:
    DriverSandbox sandbox;
    std::filesystem::path file = sandbox.host(std::string(kelvoPreferencePath));

    void writePreferences(const std::string& document) { writeFile(file, document); }
    platform::Value readPreferences() const
    {
        return platform::PropertyList::readFile(file).valueOr(platform::Value());
    }
};

TEST_F(KelvoPreferences, WorkModeIsTurnedOffAndTheOtherKeysAreKept)
{
    writePreferences(*platform::PropertyList::write(
        platform::Value::dictionary({ { "WorkMode", true }, { "Interval", 30 }, { "Name", "Kelvo" } }),
        platform::PropertyListFormat::Xml));
    ScopedOSVersion version("10.8.5");
    EXPECT_EQ(kelvoStop(), 1);
    EXPECT_EQ(readPreferences(),
        platform::Value::dictionary(
            { { "WorkMode", false }, { "InstallState", true }, { "Interval", 30 }, { "Name", "Kelvo" } }));
}

TEST_F(KelvoPreferences, AnUnreadableFileIsReplacedWhole)
{
    writePreferences(std::string(4096, 'x'));
    ScopedOSVersion version("10.8");
    EXPECT_EQ(kelvoStop(), 1);
    EXPECT_EQ(readPreferences(), platform::Value::dictionary({ { "WorkMode", false }, { "InstallState", true } }));
}

TEST_F(KelvoPreferences, NothingIsDoneFromTenNineOnOrWithoutAFile)
{
    const std::string original = "<plist><dict/></plist>";
    writePreferences(original);
    {
        ScopedOSVersion version("10.9");
        EXPECT_EQ(kelvoStop(), 0);
        EXPECT_EQ(*platform::File::read(file, 1024), original);
    }
    std::filesystem::remove(file);
    ScopedOSVersion version("10.8");
    EXPECT_EQ(kelvoStop(), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
