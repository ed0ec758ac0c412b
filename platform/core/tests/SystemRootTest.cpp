// Resolution of the system's paths under the system root.
#include <platform/core/SystemRoot.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using platform::ScopedSystemRoot;
using platform::SystemRoot;

namespace {

// Sets environment variables for one test and puts back what was there.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value)
    {
        // Only the first call for a name saves it; a second would record the test's own value, and
        // the destructor would put that back.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name);
            // Copied into a string, since setenv and unsetenv may invalidate what getenv returned.
            // nullopt keeps "was not set" apart from "set but empty".
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace

TEST(SystemRoot, ResolvesSystemPathsUnderTheRoot)
{
    struct Case {
        const char* root;
        const char* systemPath;
        const char* expected;
    };
    // A leading /private is dropped only as a whole component, so /privateer stays. Dots and
    // doubled slashes are folded away, and a path already under the root is not prefixed again, so
    // resolving a result once more does not change it.
    const Case cases[] = {
        { "/sbx", "/Library/Printers/NORVO", "/sbx/Library/Printers/NORVO" },
        { "/sbx", "/Applications/Tool.app", "/sbx/Applications/Tool.app" },
        { "/sbx", "Library/X", "/sbx/Library/X" },
        { "/sbx", "/usr/sbin/installer", "/sbx/usr/sbin/installer" },
        { "/sbx", "/private/tmp/norvotempTG.plist", "/sbx/tmp/norvotempTG.plist" },
        { "/sbx", "/private/var/tmp/x", "/sbx/var/tmp/x" },
        { "/sbx", "/var/tmp/com.norvo.setup/x", "/sbx/var/tmp/com.norvo.setup/x" },
        { "/sbx", "//Library//./X/", "/sbx/Library/X" },
        { "/sbx", "/Library/A/../B", "/sbx/Library/B" },
        { "/sbx", "/", "/sbx" },
        { "/sbx", "/sbx/Library/X", "/sbx/Library/X" },     // already resolved
        { "/sbx/", "/Library/X", "/sbx/Library/X" },        // root written with a final "/"
        { "/", "/Library/X", "/Library/X" },
        { "/", "/private/tmp/x", "/tmp/x" },
        { "/", "/private/etc/hosts", "/etc/hosts" },
        { "/", "/privateer/x", "/privateer/x" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " + " + c.systemPath);
        ScopedSystemRoot root(c.root);
        EXPECT_EQ(SystemRoot::resolve(c.systemPath), std::filesystem::path(c.expected));
    }
}

TEST(SystemRoot, RefusesPathsThatClimbAboveTheRoot)
{
    ScopedSystemRoot root("/sbx");
    // What counts is the depth on the way, not the last name: "/a/b/../../../c" goes 1, 2, 1, 0
    // and then above the root, so it is refused although "c" follows. Relative paths count from
    // the root as well.
    for (const char* path : { "/..", "/Library/../../etc/passwd", "../x", "a/../../b", "/a/b/../../../c" }) {
        SCOPED_TRACE(path);
        EXPECT_THROW(SystemRoot::resolve(path), platform::SystemPathError);
        EXPECT_FALSE(SystemRoot::tryResolve(path));
    }
}

TEST(SystemRoot, EnvironmentSetsTheRootAndTheGuardOverridesIt)
{
    ScopedEnvironment environment;
    // Clears a value the test run may have inherited, so that the default "/" shows.
    environment.set(SystemRoot::environmentVariable, nullptr);
    EXPECT_EQ(SystemRoot::root(), "/");
    environment.set(SystemRoot::environmentVariable, "/env-root/");
    EXPECT_EQ(SystemRoot::root(), "/env-root");
    {
        ScopedSystemRoot outer("/outer");
        {
            // Guards nest by scope: the end of `inner` brings back /outer, and the end of `outer`
            // brings back the environment's root.
            ScopedSystemRoot inner("/inner");
            EXPECT_EQ(SystemRoot::resolve("/Library"), "/inner/Library");
        }
        EXPECT_EQ(SystemRoot::resolve("/Library"), "/outer/Library");
    }
    EXPECT_EQ(SystemRoot::resolve("/Library"), "/env-root/Library");
}

TEST(SystemRoot, UserFoldersFollowTheRoot)
{
    ScopedEnvironment environment;
    environment.set("HOME", "/home/ada");
    environment.set("XDG_CONFIG_HOME", nullptr);
    environment.set("XDG_STATE_HOME", nullptr);
    environment.set("TMPDIR", nullptr);
    ScopedSystemRoot root("/sbx");

    EXPECT_EQ(SystemRoot::homeFolder(), "/sbx/home/ada");
    EXPECT_EQ(SystemRoot::configFolder(), "/sbx/home/ada/.config");
    EXPECT_EQ(SystemRoot::logFolder(), "/sbx/home/ada/.local/state/log");
    EXPECT_EQ(SystemRoot::temporaryFolder(), "/sbx/tmp");
    EXPECT_EQ(SystemRoot::resolve("~/Library/Preferences"), "/sbx/home/ada/Library/Preferences");

    environment.set("XDG_CONFIG_HOME", "/etc/ada-config");
    // A relative XDG path does not count, so the log folder stays at its default under HOME.
    // Absolute values are system paths and still go under the root.
    environment.set("XDG_STATE_HOME", "relative/ignored");
    environment.set("TMPDIR", "/scratch");
    EXPECT_EQ(SystemRoot::configFolder(), "/sbx/etc/ada-config");
    EXPECT_EQ(SystemRoot::logFolder(), "/sbx/home/ada/.local/state/log");
    EXPECT_EQ(SystemRoot::temporaryFolder(), "/sbx/scratch");
}

TEST(SystemRoot, MapsHostPathsBackToSystemPaths)
{
    ScopedSystemRoot root("/sbx");
    EXPECT_EQ(SystemRoot::systemPathOf("/sbx/Library/X"), "/Library/X");
    EXPECT_EQ(SystemRoot::systemPathOf("/sbx"), "/");
    // The root must match whole components; /sbxother only begins with the same letters.
    EXPECT_EQ(SystemRoot::systemPathOf("/sbxother/Library"), std::nullopt);
    EXPECT_EQ(SystemRoot::systemPathOf("Library/X"), std::nullopt);
}

TEST(SystemRoot, AFolderMapKeepsASystemFolderAtAnotherPathUnderTheRoot)
{
    // One of the five lines is an entry. The first is a comment, "not a pair" and the last have
    // three fields, and "relative/B" is not absolute; such lines are passed over without spoiling
    // the good one.
    const auto map = platform::SystemFolderMap::parse("# an installed driver\n"
                                                      "/Library/Printers /usr/lib/suite/Printers\n"
                                                      "not a pair\n/Library/A relative/B\n/Library/C /D /E\n");
    ASSERT_EQ(map.folders.size(), 1u);
    platform::ScopedSystemFolderMap folders(map);
    for (const char* root : {"/", "/sbx"}) {
        SCOPED_TRACE(root);
        ScopedSystemRoot scoped(root);
        // Empty for "/", since "/" + "/usr" would give "//usr" and the strings are compared as
        // they stand.
        const std::string base = std::string(root) == "/" ? "" : root;
        struct Case {
            const char* system;
            std::string host;
        } const cases[] = {
            {"/Library/Printers/NORVO/Dropline2", base + "/usr/lib/suite/Printers/NORVO/Dropline2"},
            {"/Library/Printers", base + "/usr/lib/suite/Printers"},
            {"/Library/PrintersOld/X", base + "/Library/PrintersOld/X"},
            {"/Library/Preferences/X", base + "/Library/Preferences/X"},
        };
        // Each pair must hold in both directions. PrintersOld keeps its own path because a mapping
        // matches whole components only.
        for (const Case& c : cases) {
            EXPECT_EQ(SystemRoot::resolve(c.system).string(), c.host) << c.system;
            EXPECT_EQ(SystemRoot::systemPathOf(c.host), c.system) << c.host;
        }
    }
}

TEST(SystemRoot, AnInstallationsMapUnderTheRootIsFollowed)
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/system-root-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    // Joining an absolute path would throw away `root`, so relative_path() takes off the leading
    // "/" first.
    const std::filesystem::path file = root / std::filesystem::path(SystemRoot::folderMapFile()).relative_path();
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of the statement, so the map is written out before the
    // first resolve() needs it.
    std::ofstream(file) << "/Library/Printers /usr/lib/kept/Printers\n";
    {
        ScopedSystemRoot scoped(root);
        EXPECT_EQ(SystemRoot::resolve("/Library/Printers/NORVO"), root / "usr/lib/kept/Printers/NORVO");
        EXPECT_EQ(SystemRoot::systemPathOf(root / "usr/lib/kept/Printers/NORVO"), "/Library/Printers/NORVO");
    }
    std::error_code error;
    std::filesystem::remove_all(root, error);
}
