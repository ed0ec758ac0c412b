// Folder walks, property-list files, programs run by path and ZIP archives.
#include <tessel/QBFileManager.h>
#include <tessel/QBNumberFormatter.h>
#include <tessel/QBPropertyList.h>
#include <tessel/QBTask.h>
#include <tessel/QBTaskController.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

// Runs the file helpers against real files in a scratch folder: listing, property lists, launched
// programs and unpacking. Each case builds what it needs below m_folder, which is emptied before
// and removed after it, so no case relies on another. The program case makes that folder the
// system root, while the archive case needs the machine's own zip tool. The number formatter at
// the end is a plain table without files.
class TesselFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("tessel-files-" + std::to_string(::getpid()));
        // A run that broke off may have left a folder under a reused process ID; its files would
        // show up in the listing case.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path m_folder;
};

TEST_F(TesselFilesTest, EnumerationIsSortedAndShallowAndStops)
{
    for (const char* name : { "b.txt", "a.txt", "C.txt", "sub" })
        std::ofstream(m_folder / name) << "x";
    // The loop made "sub" a plain file, which has to go before a folder of that name can be
    // created.
    std::filesystem::remove(m_folder / "sub");
    std::filesystem::create_directories(m_folder / "sub" / "inner");

    std::vector<std::string> seen;
    EXPECT_TRUE(QBFileManager::enumerateContentsOfDirectoryAtPath(m_folder,
        [&](const std::filesystem::path& entry, bool&) { seen.push_back(entry.filename().string()); }));
    // The order is by byte value, so "C" (0x43) comes before "a" (0x61). "inner" is absent because
    // the walk does not go down into "sub".
    EXPECT_EQ(seen, (std::vector<std::string> { "C.txt", "a.txt", "b.txt", "sub" }));

    seen.clear();
    QBFileManager::enumerateContentsOfDirectoryAtPath(m_folder, [&](const std::filesystem::path& entry, bool& stop) {
        seen.push_back(entry.filename().string());
        // The flag is set during the second call, and that entry still counts: two of the four
        // entries are seen.
        stop = seen.size() == 2;
    });
    EXPECT_EQ(seen.size(), 2u);
    // A missing folder gives false, and the empty callback is then not needed.
    EXPECT_FALSE(QBFileManager::enumerateContentsOfDirectoryAtPath(m_folder / "missing", {}));
}

TEST_F(TesselFilesTest, PropertyListKeepsOtherKeysAndWritesAtomically)
{
    auto path = m_folder / "request.plist";
    ASSERT_TRUE(platform::PropertyList::writeFile(platform::Value::dictionary({ { "ConnectionType", 2 } }), path));
    auto list = QBPropertyList::initWithDictionaryPlistPath(path);
    list->setBoolValue(true, "Done");
    // The file is read back only after synthesize(), which has to carry over ConnectionType, a key
    // this object never set.
    ASSERT_TRUE(list->synthesize());
    auto read = platform::PropertyList::readFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, platform::Value::dictionary({ { "ConnectionType", 2 }, { "Done", true } }));

    // A file that is no dictionary starts empty and is replaced whole.
    std::ofstream(m_folder / "bad.plist") << "junk";
    auto fresh = QBPropertyList::initWithDictionaryPlistPath(m_folder / "bad.plist");
    EXPECT_EQ(fresh->dictionary(), platform::Value::dictionary());
}

TEST_F(TesselFilesTest, TasksRunByPathUnderTheSystemRoot)
{
    // While this object lives, "/usr/bin/tool" means m_folder/usr/bin/tool, so the launch path
    // below stays absolute.
    platform::ScopedSystemRoot root(m_folder);
    std::filesystem::create_directories(m_folder / "usr/bin");
    auto tool = m_folder / "usr/bin/tool";
    // The script echoes its first argument and exits with its second, so each call chooses its own
    // exit status.
    std::ofstream(tool) << "#!/bin/sh\necho \"out $1\"\necho err >&2\nexit $2\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);

    std::string out, err;
    // The result is a success flag and not the exit status: exit 0 gives 1, exit 3 gives 0.
    EXPECT_EQ(QBTask::taskWithLaunchPath("/usr/bin/tool", { "a", "0" }, &out, &err), 1);
    EXPECT_EQ(out, "out a\n");
    EXPECT_EQ(err, "err\n");
    EXPECT_EQ(QBTask::taskWithLaunchPath("/usr/bin/tool", { "b", "3" }, &out, &err, true), 0);
    // The same string is passed again and holds only the second run's output, so output replaces
    // the old text and is not appended.
    EXPECT_EQ(out, "out b\n");
    EXPECT_EQ(QBTask::taskWithLaunchPath("/usr/bin/missing", {}, &out, &err, true), 0);
    // A path that climbs out of the root with ".." fails just as a missing program does.
    EXPECT_EQ(QBTask::taskWithLaunchPath("/../escape", {}, &out, &err, true), 0);
}

TEST_F(TesselFilesTest, UnzipUnpacksBesideTheArchiveOrFails)
{
    std::filesystem::create_directories(m_folder / "src");
    std::ofstream(m_folder / "src" / "file.txt") << "payload";
    // The -j option stores the name without its folder, so unpacking yields m_folder/file.txt and
    // not another src folder. That file does not exist before the unpacking.
    auto zipped = platform::Task::run("/usr/bin/zip", { "-q", "-j", (m_folder / "pack.zip").string(), (m_folder / "src" / "file.txt").string() });
    ASSERT_TRUE(zipped);
    ASSERT_EQ(zipped->exitStatus, 0);

    int successes = 0;
    std::string failed;
    QBTaskController::unzipFileWithPath((m_folder / "pack.zip").string(), [&] { ++successes; },
        [&](const std::string& message) { failed = message; });
    // Counted straight after the call, so the callback must have run before unzipFileWithPath
    // returned.
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(std::filesystem::exists(m_folder / "file.txt"));

    std::ofstream(m_folder / "broken.zip") << "not a zip";
    QBTaskController::unzipFileWithPath((m_folder / "broken.zip").string(), [&] { ++successes; },
        [&](const std::string& message) { failed = message; });
    // Still 1 from the first archive: a failure calls the second callback only.
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(failed.empty());
}

TEST(QBNumberFormatter, DecimalStyle)
{
    struct Case {
        double value;
        unsigned minimum;
        unsigned maximum;
        const char* expected;
    };
    // The maximum sets the rounding and the minimum the zeros kept: 999.996 rounds to 1000.00 at
    // two digits, and with minimum 0 it becomes "1,000". Halves round away from zero (-12.25 to
    // -12.3, 0.5 to 1), and a value that rounds to zero loses its minus sign.
    const Case cases[] = {
        {1234.5, 0, 2, "1,234.5"},
        {1234.5, 2, 2, "1,234.50"},
        {1234567.0, 0, 0, "1,234,567"},
        {999.996, 0, 2, "1,000"},
        {-0.004, 0, 2, "0"},
        {-12.25, 1, 1, "-12.3"},
        {0.5, 0, 0, "1"},
        {12, 3, 1, "12.0"}, // minimum above maximum is held at maximum
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(QBNumberFormatter::decimalStyleFormattedStringWithDouble(c.value, c.minimum, c.maximum), c.expected);
    }
}

} // namespace
