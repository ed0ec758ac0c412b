/*
 * Runs the status parser on hand-made replies and the monitored connection between a fake plug-in
 * and a fake filter. A write enters through the connection's interface, the plug-in answers with
 * scripted statuses, and what the connection makes of them shows in the result, the plug-in's
 * counters and the filter's lines. The fixture installs a virtual clock for the process, so a
 * waiting write moves on only when a test advances time or cancels. Tests in which the write waits
 * therefore run it on a second thread and join that thread before reading the results.
 */
#include "MonitoredConnection.h"

#include <platform/core/Clock.h>
#include <platform/core/Value.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using vigilo::MonitoredConnection;
using vigilo::PrinterState;
using vigilo::readPrinterState;

namespace {

// Ten bytes of prefix, the length as two bytes with the low one first, then the fields. A declared
// length of 0 or more replaces the real one, so a test can make the header lie.
std::string reply(std::string fields, int declared = -1)
{
    const int length = declared < 0 ? static_cast<int>(fields.size()) : declared;
    return std::string("@BDC ST2\r\n") + char(length & 0xFF) + char(length >> 8) + fields;
}

// Each field is its number, its size and its value. For status(0, 6) the fields are 1 1 0 2 1 6,
// the length bytes are 6 and 0, and the reply is 18 bytes long.
std::string status(int code, int error)
{
    return reply(std::string{1, 1, char(code), 2, 1, char(error)});
}

// The plug-in's interface behind the monitor: answers the status replies of a list, the last one
// staying, and counts writes; what the monitor tells the filter is kept.
struct FakePlugIn {
    // Must stay the first member, because of() casts the interface pointer straight back to the
    // whole object.
    VEKIOInterface io{&functions};
    std::vector<std::string> statuses;
    std::size_t next = 0;
    int writes = 0;
    bool cancelled = false;

    static FakePlugIn& of(VEKIOInterface* self) { return *reinterpret_cast<FakePlugIn*>(self); }
    static int32_t ok(VEKIOInterface*) { return 0; }
    static const VEKIOFunctions functions;
};

// The entries are matched to the members of VEKIOFunctions by position, so their order must follow
// that struct.
const VEKIOFunctions FakePlugIn::functions = {
    nullptr, ok,
    [](VEKIOInterface*, long, void*) -> int32_t { return 0; },
    ok, ok, ok,
    [](VEKIOInterface*, long, void*) -> int32_t { return 0; },
    [](VEKIOInterface* self) -> int32_t { of(self).cancelled = true; return 0; },
    [](VEKIOInterface* self, const char*, long*) -> int32_t { ++of(self).writes; return 0; },
    [](VEKIOInterface*, uint8_t) -> int32_t { return 0; },
    ok,
    [](VEKIOInterface* self, char* buffer) -> int32_t {
        FakePlugIn& plugIn = of(self);
        // The index stops at the last entry while the counter runs on: with two statuses,
        // successive reads use 0, 1, 1, 1. The list needs at least one entry, since size() - 1
        // wraps around when it is empty.
        const std::string& text = plugIn.statuses[std::min(plugIn.next++, plugIn.statuses.size() - 1)];
        // Clearing all 256 bytes keeps the remains of an earlier, longer reply from following a
        // short one.
        std::memset(buffer, 0, 256);
        std::memcpy(buffer, text.data(), text.size());
        return 0;
    },
    nullptr,
    [](VEKIOInterface*, void*) -> int32_t { return 0; },
    [](VEKIOInterface*, void*) -> int32_t { return 0; },
    nullptr,
    [](VEKIOInterface*, unsigned long, void*) -> int32_t { return 0; },
};

// The mutex guards the lines, which the writer thread adds to while the test thread waits for
// them.
struct Filter {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> lines;  // "kind event text"
    int cancels = 0;
    VEKIOInterface* monitor = nullptr;

    static int notification(void* context, const void* message, const void** replyOut)
    {
        auto* filter = static_cast<Filter*>(context);
        platform::Value value = platform::Value::retained(const_cast<platform::Object*>(static_cast<const platform::Object*>(message)));
        std::lock_guard lock(filter->mutex);
        filter->lines.push_back(value.get("ErrorStringKind").toString() + " " + value.get("com.apple.printing.EventCode").toString()
            + " " + value.get("com.apple.printing.ErrorText").toString());
        *replyOut = nullptr;
        filter->changed.notify_all();
        return 0;
    }
    // As the filter does: code 1 cancels the job, which cancels the monitor's interface.
    static int cancel(unsigned long code, void* context)
    {
        auto* filter = static_cast<Filter*>(context);
        if (code == 1) {
            ++filter->cancels;
            // This calls back into the connection from inside its own cancel callback, so the
            // connection must allow Cancel at that point.
            filter->monitor->functions->Cancel(filter->monitor);
        }
        return 0;
    }
};

class MonitoredConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::install(m_clock);
        m_filter.monitor = m_connection.interface();
        SVEKMonitoredSetup setup{};
        setup.notificationContext = &m_filter;
        setup.notificationCallback = &Filter::notification;
        setup.cancelCallback = &Filter::cancel;
        setup.cancelContext = &m_filter;
        ASSERT_EQ(io()->functions->SetUp(io(), kVEKSetupMonitored, &setup), 0);
    }
    // The clock is shared by the process, so later tests would otherwise keep running on this
    // fixture's virtual time.
    void TearDown() override { platform::Clock::install(std::make_shared<platform::SystemClock>()); }

    VEKIOInterface* io() { return m_connection.interface(); }
    int32_t write()
    {
        long length = 3;
        return io()->functions->Write(io(), "abc", &length);
    }

    std::shared_ptr<platform::VirtualClock> m_clock = std::make_shared<platform::VirtualClock>();
    // Declared before the connection, which is given the address of its interface, and so
    // destroyed after it.
    FakePlugIn m_plugIn;
    MonitoredConnection m_connection{&m_plugIn.io};
    Filter m_filter;
};

} // namespace

TEST(PrinterState, FieldsAreReadOnlyInsideTheReplyAndItsLength)
{
    // The last two rows pass their size explicitly, because a plain literal would end at its first
    // zero byte: 10 prefix bytes, 2 of length and 3 of field make 15. The row of 11 bytes stops in
    // the middle of the length.
    struct Case {
        std::string bytes;
        bool valid;
        int code, error;
    } cases[] = {
        {status(4, 0), true, 4, 0},
        {status(0, 6), true, 0, 6},
        {reply(std::string{2, 1, 6}), false, 0, 6},                      // no status code
        {reply(std::string{1, 1, 3}, 200), true, 3, 0},                  // length past the buffer
        {reply(std::string{1, 9, 3}), false, 0, 0},                      // field runs past the reply
        {std::string("@BDC ST3\r\n\x03\x00\x01\x01\x04", 15), false, 0, 0},
        {std::string("@BDC ST2\r\n\x03", 11), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        const PrinterState state = readPrinterState(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(state.valid, c.valid);
        // In rows that are not valid the code and error columns are not compared.
        if (c.valid) {
            EXPECT_EQ(state.code, c.code);
            EXPECT_EQ(state.error, c.error);
        }
    }
}

TEST_F(MonitoredConnectionTest, AReadyPrinterTakesTheDataWithoutAWord)
{
    m_plugIn.statuses = {status(3, 0)};
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(m_plugIn.writes, 1);
    EXPECT_EQ(m_plugIn.next, 1u);  // it looked at the printer
    EXPECT_TRUE(m_filter.lines.empty());
}

TEST_F(MonitoredConnectionTest, APrinterOutOfPaperShowsItsMessageAndHoldsTheWriteUntilTheJobIsCancelled)
{
    m_plugIn.statuses = {status(0, 6)};
    // Starts at 1, which is neither success nor the cancelled result, so a write that never stored
    // its answer cannot pass.
    int32_t result = 1;
    std::thread writer([&] { result = write(); });
    {
        std::unique_lock lock(m_filter.mutex);
        // The bound only guards against a hang.
        ASSERT_TRUE(m_filter.changed.wait_for(lock, std::chrono::minutes(1), [&] { return m_filter.lines.size() == 2; }));
    }
    // The write waits on the clock for the printer; the job's cancel ends the wait.
    io()->functions->Cancel(io());
    writer.join();
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(m_plugIn.cancelled);
    EXPECT_EQ(m_filter.lines, (std::vector<std::string>{"1 4002 media-empty-error",
                                  "0 4004 The printer is out of paper. Load paper and press the printer's resume button."}));
}

TEST_F(MonitoredConnectionTest, ACoverClosedAgainLetsTheJobGoOnAndRemovesTheReason)
{
    m_plugIn.statuses = {status(0, 2), status(3, 0)};
    int32_t result = 1;
    std::thread writer([&] { result = write(); });
    // The monitor looks at the printer again half a second later.
    m_clock->awaitWaiters(1);
    // Time may move only once the writer is waiting on the clock. Advanced earlier, the step would
    // be over before the wait began, and nothing would end that wait.
    m_clock->advance(MonitoredConnection::waitInterval);
    writer.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_filter.lines.front(), "1 4002 cover-open-error");
    EXPECT_EQ(m_filter.lines.back(), "1 4003 cover-open-error");
}

TEST_F(MonitoredConnectionTest, AJobCancelledAtThePrintersPanelIsCancelledThroughTheFilter)
{
    m_plugIn.statuses = {status(5, 0)};
    EXPECT_EQ(write(), -1);
    EXPECT_EQ(m_filter.cancels, 1);
    EXPECT_EQ(m_filter.lines, (std::vector<std::string>{"0 4004 The job was cancelled at the printer."}));
    EXPECT_EQ(write(), -1);
    // Both calls return -1, yet one write reached the plug-in: a cancelled result does not mean
    // that no data was passed on.
    EXPECT_EQ(m_plugIn.writes, 1);
}
