// Whole-file writing: the mode a caller asks for, and a link at the path replaced rather than followed.
#include <testing/TempFolder.h>

#include <platform/core/File.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
unsigned modeOf(const fs::path& path)
{
    // lstat() looks at a link itself and not at its target. The mask drops the file type and keeps
    // the permission and special bits; a failed call gives 0, which matches no mode expected here.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}
} // namespace

TEST(FileTest, WritesWithTheAskedModeAndKeepsTheReplacedModeOtherwise)
{
    platform::testing::TempFolder folder;
    fs::path file = folder.path() / "private";
    ASSERT_TRUE(platform::File::writeAtomically(file, "one", 0600u));
    EXPECT_EQ(modeOf(file), 0600u);
    ::chmod(file.c_str(), 0640);
    // With no mode given, the new file takes over the 0640 of the one it replaces, not the 0600 of
    // the first write.
    ASSERT_TRUE(platform::File::writeAtomically(file, "two"));
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(*platform::File::read(file, 100), "two");
}

TEST(FileTest, ALinkAtThePathIsReplacedNotFollowed)
{
    platform::testing::TempFolder folder;
    fs::path target = folder.write("target", "kept");
    fs::path link = folder.path() / "link";
    fs::create_symlink(target, link);
    ASSERT_TRUE(platform::File::writeAtomically(link, "new", 0600u));
    // The link's own directory entry was replaced by a regular file, so the target keeps its text.
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(*platform::File::read(target, 100), "kept");
    EXPECT_EQ(*platform::File::read(link, 100), "new");
}
