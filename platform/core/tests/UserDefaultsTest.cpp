// User defaults: round trip through the file, registration domain, merging, and writes that fail safely.
#include <platform/core/UserDefaults.h>

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using platform::UserDefaults;
using platform::Value;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    UserDefaultsTest()
        : m_root(m_folder.path())
    {
    }

    std::string fileText(const UserDefaults& defaults) const
    {
        auto text = platform::File::read(defaults.filePath(), 1 << 20);
        return text ? *text : std::string("<unreadable: ") + text.error().message() + ">";
    }

    platform::testing::TempFolder m_folder;
    platform::ScopedSystemRoot m_root;
};

} // namespace

TEST_F(UserDefaultsTest, ValuesRoundTripThroughTheDomainFile)
{
    UserDefaults defaults("com.norvo.Booklamp");
    EXPECT_EQ(defaults.filePath(), platform::SystemRoot::configFolder() / "preferences/com.norvo.Booklamp.plist");
    EXPECT_TRUE(defaults.filePath().string().starts_with(m_folder.path().string()));
    EXPECT_FALSE(defaults.loadError());

    ASSERT_TRUE(defaults.set("DeviceID", "MFG:NORVO;MDL:X100;"));
    ASSERT_TRUE(defaults.set("LaunchCount", 3));
    ASSERT_TRUE(defaults.set("Ratio", 0.5));
    ASSERT_TRUE(defaults.set("Enabled", true));
    ASSERT_TRUE(defaults.set("ModelInfoRecord", Value::dictionary({ { "Model", "X100" }, { "Seen", Value::array({ 1, 2 }) } })));
    ASSERT_TRUE(defaults.set("Gone", "soon"));
    defaults.remove("Gone");
    EXPECT_TRUE(defaults.hasUnsavedChanges());
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_FALSE(defaults.hasUnsavedChanges());

    UserDefaults reread("com.norvo.Booklamp");
    EXPECT_EQ(reread.string("DeviceID"), "MFG:NORVO;MDL:X100;");
    EXPECT_EQ(reread.integer("LaunchCount"), 3);
    EXPECT_DOUBLE_EQ(reread.real("Ratio"), 0.5);
    EXPECT_TRUE(reread.boolean("Enabled"));
    EXPECT_EQ(reread.object("ModelInfoRecord").get("Seen").at(1).toInteger(), 2);
    EXPECT_FALSE(reread.contains("Gone"));
    EXPECT_EQ(reread.persistentDomain().keys(),
        (std::vector<std::string> { "DeviceID", "Enabled", "LaunchCount", "ModelInfoRecord", "Ratio" }));
}

TEST_F(UserDefaultsTest, TypedReadsFallBackForMissingOrUnconvertibleValues)
{
    UserDefaults defaults("org.inkjetsuite.typed");
    ASSERT_TRUE(defaults.set("Text", "not a number"));
    ASSERT_TRUE(defaults.set("Flag", "YES"));
    ASSERT_TRUE(defaults.set("List", Value::array({ 1 })));
    EXPECT_EQ(defaults.integer("Text", 7), 7);
    EXPECT_EQ(defaults.integer("Missing", 9), 9);
    EXPECT_TRUE(defaults.boolean("Flag"));
    EXPECT_EQ(defaults.string("List", "fallback"), "fallback");
    EXPECT_EQ(defaults.string("Missing", "fallback"), "fallback");
}

TEST_F(UserDefaultsTest, RegisteredDefaultsApplyUntilAValueIsStored)
{
    UserDefaults defaults("org.inkjetsuite.registered");
    defaults.registerDefaults(Value::dictionary({ { "Interval", 30 }, { "Mode", "auto" } }));
    EXPECT_EQ(defaults.integer("Interval"), 30);
    ASSERT_TRUE(defaults.set("Interval", 60));
    EXPECT_EQ(defaults.integer("Interval"), 60);
    defaults.remove("Interval");
    EXPECT_EQ(defaults.integer("Interval"), 30);
    EXPECT_EQ(defaults.dictionaryRepresentation().get("Mode").toString(), "auto");

    ASSERT_TRUE(defaults.synchronize());
    // Registered values are never written.
    EXPECT_EQ(fileText(defaults).find("Mode"), std::string::npos);
}

TEST_F(UserDefaultsTest, SynchronizeKeepsKeysAnotherWriterStored)
{
    UserDefaults first("org.inkjetsuite.shared");
    UserDefaults second("org.inkjetsuite.shared");
    ASSERT_TRUE(first.set("A", 1));
    ASSERT_TRUE(first.synchronize());
    ASSERT_TRUE(second.set("B", 2));
    ASSERT_TRUE(second.synchronize());
    ASSERT_TRUE(first.synchronize()); // no changes: reads the file again
    EXPECT_EQ(first.integer("B"), 2);
    EXPECT_EQ(UserDefaults("org.inkjetsuite.shared").persistentDomain().keys(), (std::vector<std::string> { "A", "B" }));
}

TEST_F(UserDefaultsTest, RefusesValuesAPropertyListCannotHold)
{
    UserDefaults defaults("org.inkjetsuite.refused");
    EXPECT_FALSE(defaults.set("Object", Value::opaque(platform::makeRef<platform::Object>())));
    EXPECT_FALSE(defaults.set("Bytes", std::string("\xFF\xFE")));
    EXPECT_FALSE(defaults.hasUnsavedChanges());
}

TEST_F(UserDefaultsTest, FailedWriteLosesNothing)
{
    UserDefaults defaults("org.inkjetsuite.safe");
    ASSERT_TRUE(defaults.set("Kept", "old value"));
    ASSERT_TRUE(defaults.synchronize());
    const std::string before = fileText(defaults);

    // A file-size limit makes the write fail half-way, as a full disk would.
    ASSERT_TRUE(defaults.set("Big", std::string(256 * 1024, 'x')));
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto failed = defaults.synchronize();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), EFBIG) << failed.error();
    EXPECT_EQ(fileText(defaults), before);
    EXPECT_EQ(UserDefaults("org.inkjetsuite.safe").string("Kept"), "old value");
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(defaults.filePath().parent_path())) {
        EXPECT_EQ(entry.path(), defaults.filePath()) << "left behind";
        ++entries;
    }
    EXPECT_EQ(entries, 1u);

    // The change is still pending and goes out with the next write.
    EXPECT_TRUE(defaults.hasUnsavedChanges());
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults("org.inkjetsuite.safe").string("Big").size(), 256u * 1024);
}

TEST_F(UserDefaultsTest, MalformedFileReadsAsEmptyAndIsReported)
{
    auto file = UserDefaults::fileOf("org.inkjetsuite.broken");
    std::filesystem::create_directories(file.parent_path());
    m_folder.write(std::filesystem::relative(file, m_folder.path()), "<plist><dict><key>A</key>");
    UserDefaults defaults("org.inkjetsuite.broken");
    ASSERT_TRUE(defaults.loadError());
    EXPECT_EQ(defaults.loadError()->domain(), platform::PropertyList::errorDomain);
    EXPECT_TRUE(defaults.persistentDomain().empty());
    EXPECT_FALSE(defaults.synchronize());

    ASSERT_TRUE(defaults.set("A", 1));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults("org.inkjetsuite.broken").integer("A"), 1);
}

TEST_F(UserDefaultsTest, RefusesDomainsThatLeaveTheFolder)
{
    for (const char* domain : { "", "..", "../escape", "a/b" }) {
        SCOPED_TRACE(domain);
        UserDefaults defaults(domain);
        ASSERT_TRUE(defaults.set("A", 1));
        auto written = defaults.synchronize();
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().code(), UserDefaults::BadDomain);
    }
}
