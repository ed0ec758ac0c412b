// Named-pipe channel, lock file and the compatibility OS version.
#include <netsetup/core/CKLDebugLogger.h>
#include <netsetup/core/CKLProcessCommunicator.h>
#include <netsetup/core/CKLProcessStartCheck.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/core/CKLStdCLib.h>
#include <netsetup/core/OSVersion.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <testing/netsetup/KLTestSupport.h>

#include <chrono>
#include <cstring>
#include <list>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Exercises code that reaches outside the process: a named pipe and a lock file under /tmp, an
// environment variable that sets the reported OS version, and a logger that stays silent. File and
// pipe names carry the process ID so that parallel runs do not meet. The OS version is cached
// between calls, so tests that set the variable also reset the cache, before and after, or a later
// test would see their value. The timed pipe test advances a virtual clock in its own thread while
// the receiver waits in another.
std::string channelName(const char* what)
{
    return std::string("klcore_test_") + what + "_" + std::to_string(getpid());
}

// Stores the ID as a raw int in host byte order, not as text, which is the form the probe reads
// back. O_TRUNC discards an earlier owner's ID. A failed ASSERT leaves only this helper; the
// calling test goes on.
void writeLockFile(const std::string& path, int id)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, &id, sizeof id), static_cast<ssize_t>(sizeof id));
    close(fd);
}

} // namespace

TEST(KLProcessCommunicator, FramesTravelThroughThePipe)
{
    std::string name = channelName("frames");
    CKLProcessCommunicator receiver;
    // The receiving side opens first, because opening with true creates the pipe that the sender
    // then finds by name.
    ASSERT_TRUE(receiver.Open(name.c_str(), true));
    struct stat status;
    // lstat describes the entry itself, so a link would not be mistaken for what it points to.
    ASSERT_EQ(lstat(("/tmp/" + name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    CKLProcessCommunicator sender;
    ASSERT_TRUE(sender.Open(name.c_str(), false));
    EXPECT_TRUE(sender.IsOpen());

    // Send and Recv run in the same thread, so each frame has to fit into the pipe's kernel
    // buffer; nobody would drain a larger one.
    std::string big(2000, 'b');
    ASSERT_EQ(sender.Send(reinterpret_cast<const unsigned char*>(big.data()), 2000), 0u);
    ASSERT_EQ(receiver.Recv(), 0u);
    EXPECT_EQ(receiver.GetDataLength(), 2000);
    // A shorter frame after a long one shows that the buffer is refilled from its start.
    ASSERT_EQ(sender.Send(reinterpret_cast<const unsigned char*>("small"), 5), 0u);
    ASSERT_EQ(receiver.Recv(), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(receiver.GetBuffer()), 5), "small");
    sender.Close();
    receiver.Close();
    // The name is gone from /tmp once both ends are closed.
    EXPECT_NE(access(("/tmp/" + name).c_str(), F_OK), 0);
    CKLProcessCommunicator unnamed;
    EXPECT_FALSE(unnamed.Open("", true));
    EXPECT_FALSE(unnamed.IsOpen());
}

// Regression: a link planted under the pipe's name was followed.
TEST(KLProcessCommunicator, RefusesALinkOrAPlainFile)
{
    std::string name = channelName("link");
    std::string path = "/tmp/" + name;
    std::string target = testing::TempDir() + "klcore_link_target_" + std::to_string(getpid());
    std::FILE* f = std::fopen(target.c_str(), "w");
    std::fclose(f);
    // The link leads to a file that exists, so an Open that followed it would find something to
    // open.
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    CKLProcessCommunicator channel;
    EXPECT_FALSE(channel.Open(name.c_str(), false));
    // The link has to go first; otherwise the fopen below would write through it and leave no
    // plain file under this name.
    unlink(path.c_str());
    f = std::fopen(path.c_str(), "w");
    std::fclose(f);
    // Even the side that creates the pipe refuses when a plain file already holds the name.
    EXPECT_FALSE(channel.Open(name.c_str(), true));
    unlink(path.c_str());
    unlink(target.c_str());
}

// Regression: a sender could make the receiver allocate whatever length it announced.
TEST(KLProcessCommunicator, HugeAnnouncedLengthIsRefused)
{
    std::string name = channelName("huge");
    CKLProcessCommunicator receiver;
    ASSERT_TRUE(receiver.Open(name.c_str(), true));
    // A non-blocking open for writing fails if the pipe has no reader, so the receiver must
    // already be open.
    int writer = open(("/tmp/" + name).c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // A frame starts with a 4-byte length. This one announces 4,294,967,280 bytes and sends none.
    uint32_t length = 0xFFFFFFF0u;
    ASSERT_EQ(write(writer, &length, 4), 4);
    EXPECT_EQ(receiver.Recv(), CKLProcessCommunicator::kResultFailure);
    // The announced number must not show up as the data length.
    EXPECT_LE(receiver.GetDataLength(), 1500);
    close(writer);
}

TEST(KLProcessCommunicator, ShortFrameEndsAfterOneSecondOnTheClock)
{
    // Set up before Recv starts, so that its time-out is measured on the virtual clock.
    platform::ScopedVirtualClock clock;
    std::string name = channelName("short");
    CKLProcessCommunicator receiver;
    ASSERT_TRUE(receiver.Open(name.c_str(), true));
    int writer = open(("/tmp/" + name).c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // Announces 10 bytes but delivers 4. The writer stays open, so the receiver waits for the
    // other 6 instead of meeting the end of the stream.
    uint32_t length = 10;
    ASSERT_EQ(write(writer, &length, 4), 4);
    ASSERT_EQ(write(writer, "four", 4), 4);
    // Recv blocks, so it runs in a thread of its own while this one moves the clock 50 ms at a
    // time; one second takes about 20 steps. Steps made before Recv looks at the clock do not
    // count, hence the loop until it is ready and no fixed number of steps.
    auto received = std::async(std::launch::async, [&] { return receiver.Recv(); });
    while (received.wait_for(2ms) != std::future_status::ready)
        clock->advance(50ms);
    EXPECT_EQ(received.get(), CKLProcessCommunicator::kResultNothing);
    // The result says that no frame came, yet the 4 bytes that did arrive are still counted.
    EXPECT_EQ(receiver.GetDataLength(), 4);
    close(writer);
}

TEST(KLProcessStartCheck, LockFileProbeAndRelease)
{
    // The process ID keeps another run of this test off the same lock file.
    const std::string ownName = "klcore/test:lock\\file" + std::to_string(getpid());
    const char* name = ownName.c_str();
    char path[256];
    // Slash, colon and backslash each become a hyphen, which keeps the file directly under /tmp:
    // with process ID 123 the path ends in klcore-test-lock-file123.
    CKLProcessStartCheck::MakeLockFilePath(name, path, sizeof path);
    EXPECT_EQ(std::string(path), "/tmp/klcore-test-lock-file" + std::to_string(getpid()));
    int id = 0;
    std::remove(path);
    // The probe answers 0 for a living owner and 2 when there is none; a missing file also sets
    // the ID to -1.
    EXPECT_EQ(CKLProcessStartCheck::GetProcessIDForLockFile(path, id), 2);
    EXPECT_EQ(id, -1);

    writeLockFile(path, getpid());
    EXPECT_EQ(CKLProcessStartCheck::GetProcessIDForLockFile(path, id), 0);
    EXPECT_EQ(id, getpid());
    // End removes the file here because the ID in it is this process's own.
    CKLProcessStartCheck::End(name, false);
    EXPECT_NE(access(path, F_OK), 0);

    // The parent is alive but is not this process, so End has to leave its lock in place.
    writeLockFile(path, getppid());
    CKLProcessStartCheck::End(name, false);
    EXPECT_EQ(access(path, F_OK), 0);

    // Produces an ID whose process is gone. Without waitpid the child would remain a zombie and
    // its ID would still count as existing. The child uses _exit so that it does not run the test
    // program's exit handlers.
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    writeLockFile(path, child);
    EXPECT_EQ(CKLProcessStartCheck::GetProcessIDForLockFile(path, id), 2);
    // The probe itself deletes a lock file whose owner no longer lives.
    EXPECT_NE(access(path, F_OK), 0);

    // Regression: 0 and negative IDs address process groups, never one living owner.
    for (int groupId : {0, -1}) {
        writeLockFile(path, groupId);
        EXPECT_EQ(CKLProcessStartCheck::GetProcessIDForLockFile(path, id), 2);
        EXPECT_NE(access(path, F_OK), 0);
    }
}

TEST(KLOSVersion, ParsesTheCompatibilitySetting)
{
    // The result is major * 10000 + minor * 100 + patch: 10.15.7 gives 100000 + 1500 + 7 = 101507,
    // and 10.6 gives 100600 with the patch taken as 0. Spaces around the text are accepted. A
    // missing minor part, a minor of 123, a fourth part or a trailing letter gives 0.
    struct {
        const char* text;
        int version;
    } cases[] = {
        {"10.6", 100600}, {"10.15.7", 101507}, {"10.4.11", 100411}, {"11.2.3", 110203}, {" 10.9 ", 100900},
        {"1234.5", 12340500}, {"10", 0}, {"10.", 0}, {"10.123", 0}, {"10.10.5.1", 0}, {"10.6a", 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(KLParseOSVersion(c.text), c.version) << c.text;

    KLResetOSVersionCache();
    setenv("SUITE_COMPAT_OS_VERSION", "10.4.11", 1);
    EXPECT_EQ(OSVersion(), 100411);
    setenv("SUITE_COMPAT_OS_VERSION", "10.13", 1);
    EXPECT_EQ(OSVersion(), 100411); // cached
    KLResetOSVersionCache();
    setenv("SUITE_COMPAT_OS_VERSION", "junk", 1);
    // Text that cannot be parsed leads to 101200, while an unset variable leads to 101507 below:
    // two separate defaults.
    EXPECT_EQ(OSVersion(), 101200);
    KLResetOSVersionCache();
    unsetenv("SUITE_COMPAT_OS_VERSION");
    EXPECT_EQ(OSVersion(), 101507);
    KLResetOSVersionCache();
}

TEST(KLDebugLogger, SilentChannelsAndTheDateTimeName)
{
    CKLDebugLogger logger;
    std::string path = testing::TempDir() + "klcore_never_" + std::to_string(getpid()) + ".log";
    // OpenLog answers true although nothing is opened and no file appears, so its result does not
    // tell whether anything is being written.
    EXPECT_TRUE(logger.OpenLog(path.c_str(), true, true, true));
    EXPECT_FALSE(logger.IsOpenLog());
    logger.WriteLog("text");
    logger.WriteLogFormat("%s %d");
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    // The enable flag is independent of the open state: it is true here while the log is closed.
    EXPECT_TRUE(logger.IsEnableLog());
    logger.SetEnableLog(false);
    EXPECT_FALSE(logger.IsEnableLog());
    EXPECT_EQ(CKLDebugLogger::GetDefaultDebugLogDir("Sequence", true).GetLength(), 0);

    std::string plain = klText(CKLDebugLogger::GetCurrentDateTimeString(false));
    EXPECT_EQ(plain.size(), 15u);
    EXPECT_EQ(plain.back(), '_');
    std::string forFile = klText(CKLDebugLogger::GetCurrentDateTimeString(true));
    EXPECT_EQ(forFile.size(), 29u);
    // The longer form contains neither a dot nor a colon, so it can go into a file name without
    // looking like an extension.
    EXPECT_EQ(forFile.find('.'), std::string::npos);
    EXPECT_EQ(forFile.find(':'), std::string::npos);

    std::string name = channelName("log");
    CKLLogProcessCommunicator channel;
    // This type refuses the two-argument Open even with a usable name; the form below opens the
    // channel, and the pipe then appears with "_recv" after the name.
    EXPECT_FALSE(channel.Open(name.c_str(), true));
    ASSERT_TRUE(channel.Open(KL_TRACE_RECV_MODE_SUFFIX, name.c_str(), "recv", true));
    EXPECT_EQ(access(("/tmp/" + name + "_recv").c_str(), F_OK), 0);
    channel.Close();
}

// Regression: the formatting wrapper wrote past the caller's buffer.
TEST(KLStdCLib, SprintfStaysInsideTheBuffer)
{
    char buffer[8];
    // A known fill byte makes a write past the stated size visible.
    std::memset(buffer, 'x', sizeof buffer);
    // "abcdef-12" has 9 characters. A size of 5 leaves room for 4 and the terminator, while the
    // return value still counts the full text, so a result of 5 or more means that it was cut.
    int full = CKLStdCLib::Sprintf(buffer, 5, "%s-%d", "abcdef", 12);
    EXPECT_EQ(full, 9);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], 'x');
}

TEST(KLOSVersion, AddressListStandInFollowsTheVersion)
{
    KLResetOSVersionCache();
    setenv("SUITE_COMPAT_OS_VERSION", "10.15", 1);
    std::list<CKLSocketAddress> modern;
    CKLSocketAddress::GetAddressList(modern);
    size_t interfaces = 0;
    for (const CKLSocketAddress& address : modern)
        interfaces += klText(address.GetAddress()) != "0.0.0.0";
    // From 10.5 on the stand-in stands alone when no interface was found.
    EXPECT_EQ(modern.size(), interfaces == 0 ? 1u : interfaces);

    KLResetOSVersionCache();
    setenv("SUITE_COMPAT_OS_VERSION", "10.4.11", 1);
    // With two interfaces the newer version lists 2 entries and this one 3; with none, they list 1
    // and 0.
    std::list<CKLSocketAddress> older;
    CKLSocketAddress::GetAddressList(older);
    // Before 10.5 it follows the interfaces found.
    EXPECT_EQ(older.size(), interfaces == 0 ? 0u : interfaces + 1);
    if (!older.empty()) {
        EXPECT_EQ(klText(older.back().GetAddress()), "0.0.0.0");
    }
    unsetenv("SUITE_COMPAT_OS_VERSION");
    KLResetOSVersionCache();
}
