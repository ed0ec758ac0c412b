// The prefilter's debug output and replay: switched on by the user's own debug folder, files private,
// links neither followed nor read.
#include <testing/driver/TestSupport.h>

#include "interface/CCalendarDate.h"
#include "interface/CPreFilterDataManager.h"
#include "interface/CPrefilterDebugManager.h"

#include <driver/utility/CBuffer.h>

#include <platform/core/PropertyList.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Exercises the prefilter's debug recording from outside: each case prepares, withholds or spoils
// the debug folder, lets a data manager take in filter arguments, and looks at what exists
// afterwards. An accepted folder gives the data manager a debug manager, which leaves a parameter
// file and a copy of the input there. A later data manager that finds this record takes its
// arguments from it in place of its own. The calendar used for naming files is checked separately,
// without any folder.
unsigned modeOf(const fs::path& path)
{
    struct stat info {};
    // lstat reads the mode of a link itself, not of its target. A path that cannot be read gives
    // 0, so a missing file fails a comparison with 0600.
    return ::lstat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0u;
}

// Builds the argc and argv pair a filter is started with. The pointers refer into the strings held
// in text, so the strings must not change after construction, and a copied Arguments would still
// point into the original.
struct Arguments {
    std::vector<std::string> text;
    std::vector<char*> pointers;
    explicit Arguments(std::vector<std::string> values) : text(std::move(values))
    {
        for (auto& t : text)
            pointers.push_back(t.data());
        // The closing null ends the vector as argv requires; count() is taken from text and leaves
        // it out.
        pointers.push_back(nullptr);
    }
    std::uint32_t count() const { return std::uint32_t(text.size()); }
    char** vector() { return pointers.data(); }
};

class DebugOutput : public ::testing::Test {
protected:
    test_support::Sandbox sandbox;
    // Declared after the sandbox, so the path is resolved once the sandbox has been constructed.
    fs::path folder = platform::SystemRoot::resolve(CPrefilterDebugManager::kFolder);
    void makeFolder()
    {
        fs::create_directories(folder);
        // The mode is replaced outright because the one given by create_directories depends on the
        // umask.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    }
};

} // namespace

TEST_F(DebugOutput, WithoutTheFolderNothingIsRecorded)
{
    Arguments args({"Q", "12", "user", "title", "1", ""});
    CPreFilterDataManager data;
    ASSERT_EQ(data.InitializeArgument(args.count(), args.vector(), nullptr), kDriverNoErr);
    EXPECT_EQ(data.GetDebugManager(), nullptr);
    // Start-up succeeds without debugging and must not create the folder itself, or the next run
    // would find it.
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(DebugOutput, RecordsArgumentsAndInputPrivatelyAndReplaysThem)
{
    makeFolder();
    Arguments args({"Q", "12", "user", "title", "1", "", "/spool/job"});
    {
        // This manager is gone before the record is read back, so the checks after the block rest
        // on the files alone.
        CPreFilterDataManager data;
        ASSERT_EQ(data.InitializeArgument(args.count(), args.vector(), nullptr), kDriverNoErr);
        ASSERT_NE(data.GetDebugManager(), nullptr);
        CBuffer pdf;
        // 14 is the length of the text without its terminating zero.
        ASSERT_EQ(pdf.Allocate("%PDF-1.4 bytes", 14), kDriverNoErr);
        // A link planted where the copy goes is replaced, not written through.
        fs::path elsewhere = sandbox.root() / "elsewhere";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the link is made.
        std::ofstream(elsewhere) << "kept";
        fs::create_symlink(elsewhere, folder / CPrefilterDebugManager::kSpoolFile);
        data.GetDebugManager()->CopySpoolPDFFile(&pdf);
        EXPECT_EQ(test_support::readFile(elsewhere), "kept");
        EXPECT_FALSE(fs::is_symlink(folder / CPrefilterDebugManager::kSpoolFile));
        EXPECT_EQ(test_support::readFile(folder / CPrefilterDebugManager::kSpoolFile), "%PDF-1.4 bytes");
        EXPECT_EQ(modeOf(folder / CPrefilterDebugManager::kSpoolFile), 0600u);
    }
    fs::path recorded = folder / CPrefilterDebugManager::kParameterFile;
    EXPECT_EQ(modeOf(recorded), 0600u);
    auto plist = platform::PropertyList::readFile(recorded);
    ASSERT_TRUE(plist);
    platform::Value array = plist->get("ArgumentArray");
    ASSERT_EQ(array.size(), 7u);
    EXPECT_EQ(array.at(1).asString(), "12");
    // The last argument was given as /spool/job but is recorded as the path of the copy, so a
    // replay reads the saved input.
    EXPECT_EQ(array.at(6).asString(), (folder / CPrefilterDebugManager::kSpoolFile).string());

    // Only three arguments are passed, so the seven found below can only come from the record.
    Arguments replay({"Q", "12", "user"});
    CPreFilterDataManager again;
    ASSERT_EQ(again.InitializeArgument(replay.count(), replay.vector(), nullptr), kDriverNoErr);
    EXPECT_EQ(again.GetArgument().GetCount(), 7u);
    EXPECT_STREQ(again.GetArgument().GetFilterArgument()[6], array.at(6).asString().c_str());
}

TEST_F(DebugOutput, AFolderThatIsNotTheUsersOwnIsRefused)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    } const cases[] = {
        {"a link to a folder", [&](const fs::path& f) {
             // The target is a real directory, so a check that followed the link would find
             // nothing wrong with it.
             fs::create_directories(sandbox.root() / "shared");
             fs::create_directories(f.parent_path());
             fs::create_symlink(sandbox.root() / "shared", f);
         }},
        {"writable by others", [](const fs::path& f) {
             fs::create_directories(f);
             fs::permissions(f, fs::perms::all, fs::perm_options::replace);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Both cases use the same path. remove_all deletes a link itself and not its target, so
        // the first case leaves nothing in the way of the second.
        fs::remove_all(folder, ignored);
        c.make(folder);
        fs::path found;
        EXPECT_EQ(CPrefilterDebugManager::GetDebugFolder(&found), kDriverParamErr);
        Arguments args({"Q", "12", "user", "title", "1", ""});
        CPreFilterDataManager data;
        // The result is not looked at; what counts is that no debug manager comes out of a refused
        // folder.
        data.InitializeArgument(args.count(), args.vector(), nullptr);
        EXPECT_EQ(data.GetDebugManager(), nullptr);
    }
}

TEST(CCFCalendar, DecomposesIntoTheDateItsFilesAreNamedBy)
{
    CCFCalendar calendar;
    EXPECT_EQ(calendar.CreateWithIdentifier("hebrew"), kDriverParamErr);
    // The same object is used again after the refused identifier, so a failed creation must leave
    // it usable.
    ASSERT_EQ(calendar.CreateWithIdentifier(CCFCalendar::kGregorian), kDriverNoErr);
    CCalendarDate date;
    ASSERT_EQ(calendar.DecomposeAbsoluteTime(1000.75, &date), kDriverNoErr);
    // The fraction .75 of a second becomes 750 milliseconds. The date parts are only bounded from
    // below, so the exact day is left open.
    EXPECT_EQ(date.GetMilliseconds(), 750);
    EXPECT_GE(date.GetYear(), 2000);
    EXPECT_GE(date.GetMonth(), 1);
    EXPECT_GE(date.GetDay(), 1);
}
