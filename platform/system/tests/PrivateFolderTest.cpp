// Private folders: mkdtemp of mode 0700, and the walk that refuses links, other owners and open folders.
#include <platform/system/PrivateFolder.h>

#include <platform/core/SystemRoot.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Builds small file trees under a fresh temporary folder and checks which paths PrivateFolder
// accepts, which error code it gives for the others, and what mode and owner the folders it makes
// have. The fixture makes that temporary folder the system root for the length of one test. Each
// test lays out its own files, modes, links or owners before it asks for the check they are meant
// for.
class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the pattern must be writable and holds the real
        // name afterwards.
        std::string pattern = (fs::temp_directory_path() / "private-folder-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        m_root = pattern;
        m_guard.emplace(m_root);
    }
    void TearDown() override
    {
        // The system root is given back before the folder it points at is deleted.
        m_guard.reset();
        std::error_code error;
        fs::remove_all(m_root, error);
    }
    fs::path file(const std::string& relative, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write)
    {
        auto path = m_root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        // Set once the file exists, so its mode is exact whatever the umask: owner_all with
        // others_write gives 0702.
        fs::permissions(path, perms);
        return path;
    }

    fs::path m_root;
    std::optional<ScopedSystemRoot> m_guard;
};

TEST_F(PrivateFolderTest, ContentIsTrustedOnlyWhenNoOneElseCanChangeItsWay)
{
    file("ok/Driver.pkg");
    file("open/Driver.pkg");
    fs::permissions(m_root / "open", fs::perms::all);
    file("sticky/mine/Driver.pkg");
    // Mode 01777: anyone may add entries, but the sticky bit keeps others from renaming or
    // removing "mine", so the path below it still passes.
    fs::permissions(m_root / "sticky", fs::perms::all | fs::perms::sticky_bit);
    file("writable/Driver.pkg", fs::perms::owner_all | fs::perms::others_write);
    fs::create_directory_symlink(m_root / "ok", m_root / "linked");
    fs::create_symlink(m_root / "ok/Driver.pkg", m_root / "ok/Link.pkg");
    file("tree/Data/a/guide.html");
    // The group-writable file (0720) lies two levels down, so the tree check has to go below the
    // folder it is given to find it.
    file("tree/Open/a/guide.html", fs::perms::owner_all | fs::perms::group_write);
    struct Case {
        const char* path;
        bool tree;
        std::optional<PrivateFolder::ErrorCode> refusal;
    };
    // A missing file in a good folder is no refusal, while a link is refused even when it leads to
    // a file that passes by its own path.
    const Case cases[] = {
        { "ok/Driver.pkg", false, std::nullopt },
        { "ok/Missing.pkg", false, std::nullopt },
        { "sticky/mine/Driver.pkg", false, std::nullopt },
        { "open/Driver.pkg", false, PrivateFolder::OpenToOthers },
        { "writable/Driver.pkg", false, PrivateFolder::OpenToOthers },
        { "linked/Driver.pkg", false, PrivateFolder::IsLink },
        { "ok/Link.pkg", false, PrivateFolder::IsLink },
        { "ok/Driver.pkg/inside", false, PrivateFolder::NotAFolder },
        { "tree/Data", true, std::nullopt },
        { "tree/Open", true, PrivateFolder::OpenToOthers },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto path = m_root / c.path;
        auto checked = c.tree ? PrivateFolder::checkTrustedTree(path) : PrivateFolder::checkTrusted(path);
        if (!c.refusal) {
            EXPECT_TRUE(checked) << checked.error();
            continue;
        }
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error().domain(), PrivateFolder::errorDomain);
        EXPECT_EQ(checked.error().code(), *c.refusal) << checked.error();
    }
}

TEST_F(PrivateFolderTest, AFolderOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    file("theirs/Driver.pkg");
    // Only the folder changes hands; the file in it stays root's, so the error must come from a
    // parent of the path asked about.
    ASSERT_EQ(::chown((m_root / "theirs").c_str(), 65534, 65534), 0);
    auto checked = PrivateFolder::checkTrusted(m_root / "theirs/Driver.pkg");
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().code(), PrivateFolder::ForeignOwner);
}

TEST_F(PrivateFolderTest, NewFoldersAreTheUsersAlone)
{
    auto made = PrivateFolder::makeFolders(m_root / "tmp/Norvo/ZUL/Driver");
    ASSERT_TRUE(made) << made.error();
    auto temporary = PrivateFolder::create(m_root / "tmp/Norvo", "unzip.");
    ASSERT_TRUE(temporary) << temporary.error();
    EXPECT_EQ(temporary->parent_path(), m_root / "tmp/Norvo");
    for (auto& folder : { m_root / "tmp/Norvo/ZUL/Driver", *temporary }) {
        struct stat info {};
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
        EXPECT_EQ(info.st_uid, ::geteuid());
    }
    // A planted link where a folder would be made is not followed.
    fs::create_directories(m_root / "elsewhere");
    // The link leads to an existing folder, so following it would succeed and leave a Driver
    // folder in "elsewhere"; the last check rules that out.
    fs::create_directory_symlink(m_root / "elsewhere", m_root / "tmp/Norvo/Planted");
    auto planted = PrivateFolder::makeFolders(m_root / "tmp/Norvo/Planted/Driver");
    ASSERT_FALSE(planted);
    EXPECT_EQ(planted.error().code(), PrivateFolder::IsLink);
    EXPECT_FALSE(fs::exists(m_root / "elsewhere/Driver"));
}

} // namespace
} // namespace platform
