// The Linux back end's own readers: utmp records, bundle identifiers of executables, the locale variables.
#include <hostprobe/QBLinuxHostSystem.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <utmpx.h>

namespace {

// Owns a new folder with a unique name and removes it with all its contents on destruction, also
// when a failed ASSERT leaves the test early.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the X characters in place, so it needs a writable string and not a
        // literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "hostprobe-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Builds one login record with all other fields zero. strncpy adds no terminator when the text
// fills the field, just what the unterminated name case needs; shorter names are padded with
// zeros.
utmpx record(short type, pid_t pid, const char* line, const char* user)
{
    utmpx entry {};
    entry.ut_type = type;
    entry.ut_pid = pid;
    std::strncpy(entry.ut_line, line, sizeof entry.ut_line);
    std::strncpy(entry.ut_user, user, sizeof entry.ut_user);
    return entry;
}

// Writes the records as raw memory, one after another as in a utmp file. extraBytes adds a tail
// that is not a whole record.
void writeRecords(const std::filesystem::path& path, const std::vector<utmpx>& records, std::size_t extraBytes = 0)
{
    std::ofstream out(path, std::ios::binary);
    for (const auto& entry : records)
        out.write(reinterpret_cast<const char*>(&entry), sizeof entry);
    out << std::string(extraBytes, 'x');
}

TEST(QBLinuxHostSystem, ConsoleUserIsTheFirstLiveLocalLogin)
{
    TemporaryFolder folder;
    // The test's own process serves as a login that is surely alive; records naming a process that
    // no longer exists must be passed over.
    const pid_t live = ::getpid();
    const pid_t gone = 2'000'000'000; // above any pid_max
    const char fullUser[] = "abcdefghijklmnopqrstuvwxyz012345"; // fills ut_user without a terminator
    // Keeps the case honest: if ut_user had another length, the name would no longer fill it
    // exactly.
    static_assert(sizeof fullUser - 1 == sizeof(utmpx::ut_user));
    struct Case {
        const char* name;
        std::vector<utmpx> records;
        std::size_t extraBytes;
        std::optional<std::string> expected;
    };
    // In the first case the boot record is no login, "pts/0" is remote, "gone" has no living
    // process and "ended" is a dead entry. That leaves alice on ":0", who wins over bob because
    // her record comes first. The cut-off case holds one byte less than a record, so nothing may
    // be read from it.
    const Case cases[] = {
        {"display login after remote and dead ones",
            {record(BOOT_TIME, 0, "~", "reboot"), record(USER_PROCESS, live, "pts/0", "remote"),
                record(USER_PROCESS, gone, "tty1", "gone"), record(DEAD_PROCESS, live, ":1", "ended"),
                record(USER_PROCESS, live, ":0", "alice"), record(USER_PROCESS, live, "tty2", "bob")},
            0, "alice"},
        {"virtual console", {record(USER_PROCESS, live, "tty3", "carol")}, 0, "carol"},
        {"remote only", {record(USER_PROCESS, live, "pts/3", "remote")}, 0, std::nullopt},
        {"unterminated name", {record(USER_PROCESS, live, "console", fullUser)}, 0, fullUser},
        {"cut-off record ignored", {}, sizeof(utmpx) - 1, std::nullopt},
        {"empty file", {}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reuses the same path; opening the stream for writing empties the file first.
        auto path = folder.path() / "utmp";
        writeRecords(path, c.records, c.extraBytes);
        EXPECT_EQ(QBLinuxHostSystem::consoleUserFromUtmp(path), c.expected);
    }
    // A file that cannot be opened gives no user, just as an empty one does.
    EXPECT_EQ(QBLinuxHostSystem::consoleUserFromUtmp(folder.path() / "missing"), std::nullopt);
}

TEST(QBLinuxHostSystem, BundleIdentifierOfAnExecutableInsideABundle)
{
    TemporaryFolder folder;
    auto contents = folder.path() / "Sample.app/Contents";
    std::filesystem::create_directories(contents / "MacOS");
    std::ofstream(contents / "Info.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                               "<key>CFBundleIdentifier</key><string>com.example.sample</string>"
                                               "<key>CFBundleExecutable</key><string>Sample</string></dict></plist>\n";
    // The executable is an empty file, so the identifier can come only from Info.plist, found
    // through the folder layout. The two paths below lie in no bundle and give nothing.
    std::ofstream(contents / "MacOS/Sample") << "";
    EXPECT_EQ(QBLinuxHostSystem::bundleIdentifierOfExecutable(contents / "MacOS/Sample"), "com.example.sample");
    EXPECT_EQ(QBLinuxHostSystem::bundleIdentifierOfExecutable(folder.path() / "Sample"), std::nullopt);
    EXPECT_EQ(QBLinuxHostSystem::bundleIdentifierOfExecutable("/usr/bin/env"), std::nullopt);
}

// The order is LC_ALL, LC_MESSAGES, LANG. An empty value counts as unset, so the second case falls
// through to "fr_FR".
TEST(QBLinuxHostSystem, LocaleComesFromTheFirstSetVariable)
{
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR", "en_US", "de_DE.UTF-8"},
        {"", "fr_FR", "en_US", "fr_FR"},
        {nullptr, nullptr, "en_US", "en_US"},
        {nullptr, nullptr, nullptr, std::nullopt},
    };
    // setenv needs a real string, so null stands for removing the variable. That differs from
    // setting it to an empty one.
    auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    // The values are copied into strings, because later setenv calls may invalidate the pointers
    // getenv returned.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        saved.emplace_back(name, std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    for (const auto& c : cases) {
        set("LC_ALL", c.all);
        set("LC_MESSAGES", c.messages);
        set("LANG", c.lang);
        // An EXPECT, so that a failed case still reaches the loop below that restores the
        // environment for later tests.
        EXPECT_EQ(QBLinuxHostSystem().currentLocaleIdentifier(), c.expected);
    }
    for (const auto& [name, value] : saved)
        set(name, value ? value->c_str() : nullptr);
}

TEST(QBLinuxHostSystem, ThisProcessIsAmongTheRunningOnes)
{
    QBLinuxHostSystem host;
    auto self = host.currentApplication();
    EXPECT_EQ(self.processIdentifier, ::getpid());
    ASSERT_TRUE(self.executablePath);
    auto running = host.runningApplications();
    auto found = std::find_if(running.begin(), running.end(),
        [&](const QBRunningApplication& a) { return a.processIdentifier == self.processIdentifier; });
    // Must stop the test on failure, as the next line dereferences the iterator. The two paths
    // must agree because isAppRunning compares the current application's path with those of the
    // listed ones.
    ASSERT_NE(found, running.end());
    EXPECT_EQ(found->executablePath, self.executablePath);
}

} // namespace
