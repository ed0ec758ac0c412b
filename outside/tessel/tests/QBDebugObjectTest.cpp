// Test-mode settings come from the property-list file the environment names.
#include <tessel/QBDebugObject.h>

#include <platform/core/PropertyList.h>
#include <platform/core/TestHook.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

// Checks that test mode follows the settings file named by an environment variable. The fixture
// gives the cases a scratch folder for property lists and clears the variable afterwards. Two
// cases build the object through fromEnvironment() and put it behind sharedObject() with a scoped
// hook, one with the variable set and one without. The third calls readSettingsFile() directly and
// feeds its result to the constructor.
class QBDebugObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process ID in the name keeps test processes that run side by side out of each
        // other's folder.
        m_folder = std::filesystem::temp_directory_path() / ("tessel-debug-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        ::unsetenv(QBDebugObject::environmentVariable);
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path m_folder;
};

TEST_F(QBDebugObjectTest, SettingsFileNamedByTheEnvironmentTurnsTestModeOn)
{
    auto path = m_folder / "settings.plist";
    auto settings = platform::Value::dictionary({ { "CDPath", "/media/disc" }, { "Splash", platform::Value::dictionary({ { "Show", false } }) } });
    ASSERT_TRUE(platform::PropertyList::writeFile(settings, path));
    ::setenv(QBDebugObject::environmentVariable, path.c_str(), 1);
    // The variable must be set before this line, since fromEnvironment() runs here and not at the
    // first sharedObject() call.
    platform::TestHook<QBDebugObject>::Scoped read(QBDebugObject::fromEnvironment());

    auto object = QBDebugObject::sharedObject();
    EXPECT_TRUE(object->isDebugMode());
    EXPECT_EQ(object->objectForKey("CDPath"), platform::Value("/media/disc"));
    EXPECT_EQ(object->objectForKey("Splash")["Show"], platform::Value(false));
    EXPECT_TRUE(object->objectForKey("Missing").isNull());
}

TEST_F(QBDebugObjectTest, FilesThatAreNoDictionaryLeaveTestModeOff)
{
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {
        {"array", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"},
        {"garbage", "not a property list"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = m_folder / (std::string(c.name) + ".plist");
        // The stream is a temporary, so the file is closed and complete before the next line reads
        // it.
        std::ofstream(path) << c.contents;
        EXPECT_TRUE(QBDebugObject::readSettingsFile(path.string()).isNull());
        // A null value from the reader is a valid constructor argument and means test mode off.
        QBDebugObject object(QBDebugObject::readSettingsFile(path.string()));
        EXPECT_FALSE(object.isDebugMode());
    }
    EXPECT_TRUE(QBDebugObject::readSettingsFile((m_folder / "missing.plist").string()).isNull());
}

TEST_F(QBDebugObjectTest, NoVariableMeansNoTestMode)
{
    ::unsetenv(QBDebugObject::environmentVariable);
    platform::TestHook<QBDebugObject>::Scoped read(QBDebugObject::fromEnvironment());
    EXPECT_FALSE(QBDebugObject::sharedObject()->isDebugMode());
    // With no settings at all a lookup still answers null, so callers need no check of
    // isDebugMode() first.
    EXPECT_TRUE(QBDebugObject::sharedObject()->objectForKey("CDPath").isNull());
}

} // namespace
