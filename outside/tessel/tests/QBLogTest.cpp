// Log lines: placeholders, one line per call, time stamps from the process clock, the user's log folder.
#include <tessel/QBLog.h>

#include <platform/core/Clock.h>
#include <platform/core/SystemRoot.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Checks the log in two steps: first the pure formatting of a line, then a real log file with time
// stamps. The second case points the user's state folder at a scratch folder and holds time still
// with a virtual clock, so the whole file can be compared as one text.
TEST(QBLog, FormatsFillPlaceholdersInOrder)
{
    struct Case {
        const char* format;
        std::vector<std::string> arguments;
        const char* expected;
    };
    // A doubled percent sign becomes a single one and takes no argument, so "x" still fills the
    // placeholder after it.
    const Case cases[] = {
        {"I:language code = %@", {"JA"}, "I:language code = JA"},
        {"%@ and %@", {"a", "b"}, "a and b"},
        {"%@ and %@", {"a"}, "a and %@"},        // missing argument
        {"plain", {"surplus"}, "plain"},
        {"100%% done %@", {"x"}, "100% done x"},
        {"two\nlines", {}, "two\\nlines"},     // one call is one line
        {"trailing %", {}, "trailing %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(QBLog::formatLine(c.format, c.arguments), c.expected);
    }
}

TEST(QBLog, WritesStampedLinesIntoTheUserLogFolder)
{
    auto root = std::filesystem::temp_directory_path() / ("tessel-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "state");
    ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    platform::ScopedVirtualClock clock;
    QBLog log;
    EXPECT_EQ(log.logFilePath().parent_path(), platform::SystemRoot::logFolder());

    // Arguments of different types are turned to text first: true is written as YES and an empty
    // optional as (null).
    log.writeLog("I:count = %@, ok = %@, name = %@", 3, true, std::optional<std::string>());
    // 1500 ms moves the second stamp from 00.000 to 01.500, which shows that each line reads the
    // clock anew.
    clock->advance(std::chrono::milliseconds(1500));
    log.writeLog("second");

    std::ifstream in(log.logFilePath());
    std::stringstream text;
    text << in.rdbuf();
    // The virtual clock starts at 1'800'000'000 s after the epoch.
    EXPECT_EQ(text.str(),
        "2027-01-15 08:00:00.000 I:count = 3, ok = YES, name = (null)\n"
        "2027-01-15 08:00:01.500 second\n");
    ::unsetenv("XDG_STATE_HOME");
    std::filesystem::remove_all(root);
}

} // namespace
