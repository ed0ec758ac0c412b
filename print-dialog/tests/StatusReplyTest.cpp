// The printer's status through its print queue: the request, the poll over scripted queue states on the
// virtual clock, the choice of one reply among the state reasons, the field walk, and the pool test.
#include "StatusReplyTestSupport.h"

#include <testing/PrivateCupsServer.h>

#include <calderin/UDRXV2PrinterPool.h>

#include <platform/core/Clock.h>

using namespace calderin_test;
using namespace status_test;
using namespace std::chrono_literals;

namespace {

// Each test of this fixture scripts the queue's state and reasons and polls the reply object,
// which turns them into one status code. Requests, stamps and waits all use the virtual clock, so
// a reply is new or stale by its stamp against the request. SetUp hands over the queue before
// anything is sent.
class StatusReply : public ::testing::Test {
protected:
    platform::ScopedVirtualClock clock;
    platform::Ref<ScriptedQueue> queue = platform::makeRef<ScriptedQueue>();
    platform::Ref<CDRXV2PrinterStatusReply> reply = platform::makeRef<CDRXV2PrinterStatusReply>();

    void SetUp() override { ASSERT_EQ(reply->onInitialize(queue), kDRXNoErr); }

    // The stamp of a reply posted `offset` after now.
    std::string stampIn(std::chrono::seconds offset = 0s)
    {
        // A negative offset gives a stamp in the past. The time is taken at the call, so the clock
        // must be advanced first if the reply is to come after a wait.
        return CDRXV2PrinterStatusReply::formatDateStamp(
            platform::Date(platform::Date::now().secondsSinceReferenceDate() + double(offset.count())));
    }
};

TEST_F(StatusReply, thePollAnswersByTheQueueState)
{
    // Two-byte numbers are sent low byte first: e021 is read as 0x21e0, the width 8672 expected
    // below. In field 0x2D the byte 01 is the media reply and 14 the media ID.
    const std::string fields = field(0x06, "0300") + field(0x2C, "e021") + field(0x2D, "0114");
    // The expected codes: 0 nothing to report or no request made, 1 a new reply taken, 2 a stopped
    // queue, 3 no reply after 30 s, 4 offline beside a new reply. The limit lies exactly at 30 s,
    // since 29 s still gives 0.
    struct Case {
        const char* name;
        bool request;
        platform::print::Printer::State state;
        std::chrono::seconds waited;
        bool posted;
        bool offline;
        std::int32_t expected;
    } cases[] = {
        { "no request", false, platform::print::Printer::State::Idle, 0s, true, false, 0 },
        { "no request, long after", false, platform::print::Printer::State::Idle, 60s, false, false, 0 },
        { "stopped", true, platform::print::Printer::State::Stopped, 0s, true, false, 2 },
        { "waiting", true, platform::print::Printer::State::Idle, 29s, false, false, 0 },
        { "30 s", true, platform::print::Printer::State::Processing, 30s, false, false, 3 },
        { "offline beside a new reply", true, platform::print::Printer::State::Idle, 1s, true, true, 4 },
        { "offline without a reply", true, platform::print::Printer::State::Idle, 1s, false, true, 0 },
        { "a new reply", true, platform::print::Printer::State::Idle, 1s, true, false, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per case starts without a request and with its initial values, which are
        // checked where no reply is taken. The queue is shared, so its state and reasons have to
        // be reset by hand.
        auto fresh = platform::makeRef<CDRXV2PrinterStatusReply>();
        ASSERT_EQ(fresh->onInitialize(queue), kDRXNoErr);
        // The queue has to be idle for the request, because a stopped one makes the request itself
        // return 2. The case's own state is set afterwards.
        queue->state = platform::print::Printer::State::Idle;
        queue->reasons.clear();
        if (c.request) {
            ASSERT_EQ(fresh->sendReplyPritnerStatusMessage(), 0);
        }
        queue->state = c.state;
        clock->advance(c.waited);
        if (c.posted)
            queue->reasons = replyEntries(stampIn(), replyHex(fields));
        if (c.offline)
            queue->reasons.push_back("offline-report");
        // The counter runs on over all cases, so only the difference across the poll counts. It is
        // 1 even when no request was made.
        const int reads = queue->stateReads;
        EXPECT_EQ(fresh->sendGetPritnerStatusMessage(), c.expected);
        EXPECT_EQ(queue->stateReads - reads, 1) << "one question to the server per poll";
        EXPECT_EQ(fresh->getStatusReplyErrCondition(), c.expected);
        if (c.expected == 1) {
            EXPECT_EQ(fresh->getStatusReplyPaperPathM1(), 3);
            EXPECT_EQ(fresh->getStatusReplyRollPaperWidthDot(), 8672);
            EXPECT_EQ(fresh->getStatusReplyMediaTypeReply(), 1);
            EXPECT_EQ(fresh->getStatusReplyMediaTypeID(), 0x14);
        } else {
            // In the stopped case and the offline case with a reply, one is posted but must not be
            // stored. A taken reply without a media field would give 0 and 0xFE instead.
            EXPECT_EQ(fresh->getStatusReplyMediaTypeReply(), -1) << "no reply taken: the initial values";
            EXPECT_EQ(fresh->getStatusReplyMediaTypeID(), 0xFFFF);
        }
    }
}

TEST_F(StatusReply, theRequestSendsTheStatusCommandOnlyToAQueueThatCanTakeIt)
{
    EXPECT_EQ(reply->sendReplyPritnerStatusMessage(), 0);
    EXPECT_EQ(queue->commands, (std::vector<std::string> { "com.norvo.ReportPrinterStatus|Printer State" }));
    queue->state = platform::print::Printer::State::Stopped;
    EXPECT_EQ(reply->sendReplyPritnerStatusMessage(), 2);
    queue->state = platform::print::Printer::State::Idle;
    queue->refuseCommands = true;
    EXPECT_EQ(reply->sendReplyPritnerStatusMessage(), 2);
    queue->failState = true;
    EXPECT_EQ(reply->sendReplyPritnerStatusMessage(), 2);
    EXPECT_EQ(queue->commands.size(), 1u) << "nothing reaches a stopped or unreadable queue";
    {
        // The queue still refuses commands and fails its state read here, so the 0 shows that
        // neither failure reaches the caller on this system version.
        ScopedOSVersion older("10.5");
        EXPECT_EQ(reply->sendReplyPritnerStatusMessage(), 0) << "older systems send nothing";
        EXPECT_EQ(reply->sendGetPritnerStatusMessage(), 0);
    }
    EXPECT_NE(platform::makeRef<CDRXV2PrinterStatusReply>()->onInitialize(nullptr), kDRXNoErr);
}

// Which reply the poll takes from the state reasons, and which it refuses.
TEST_F(StatusReply, onlyOneWholeNewReplyIsTaken)
{
    // This one request serves all cases, as taking a reply does not end it. With the clock 2 s
    // further, `stale` lies 3 s before the request, `now` 2 s and `later` 3 s after it, well
    // within the 30 s limit.
    ASSERT_EQ(reply->sendReplyPritnerStatusMessage(), 0);
    clock->advance(2s);
    const std::string stale = stampIn(-5s);
    const std::string now = stampIn();
    const std::string later = stampIn(1s);
    // A roll width split over three parts: its low byte in part 1, its high byte in part 2.
    const std::string whole = replyHex(field(0x2C, "e021"));
    // The 28 characters are 20 of header, 4 of length and 2c02, the field's id and size. That
    // leaves e0 for part 1 and 21 for part 2, which join to 0x21e0.
    const std::string head = whole.substr(0, 28);
    const std::string low = whole.substr(28, 2);
    const std::string high = whole.substr(30);
    auto entry = [](const std::string& stamp, unsigned part, const std::string& hex) {
        return replyEntry(stamp, part, hex);
    };
    // The odd part has 31 characters and says 1f, the non-hex one has 32 and says 20, so their
    // stated lengths match and cannot be the reason for refusal. With a malformed part 1 the reply
    // is still taken, and the width bytes that did not arrive read as 0. `width` is checked only
    // where a reply is taken.
    struct Case {
        const char* name;
        std::vector<std::string> reasons;
        std::int32_t expected;
        std::uint16_t width;
    } cases[] = {
        { "parts out of order", { entry(now, 2, high), entry(now, 1, low), entry(now, 0, head) }, 1, 0x21e0 },
        { "a stale part never joins a new part 0",
            { entry(stale, 1, "ff"), entry(stale, 2, "ff"), entry(now, 0, head), entry(now, 1, low), entry(now, 2, high) },
            1, 0x21e0 },
        { "a stale reply before the new one", { entry(stale, 0, head + "ffff"), entry(later, 0, head + low + high) }, 1,
            0x21e0 },
        { "two new replies mixed: the first part 0 and its own parts",
            { entry(later, 0, head), entry(now, 0, replyHex(field(0x2C, "1000"))), entry(now, 1, "ff"), entry(later, 1, low),
                entry(later, 2, high) },
            1, 0x21e0 },
        { "only a stale reply", { entry(stale, 0, head + low + high) }, 0, 0 },
        { "a new part 1 does not make a stale part 0 new", { entry(now, 1, low), entry(stale, 0, head + low + high) }, 0, 0 },
        { "an empty field area is skipped", { entry(now, 0, "40" + std::string(18, '0') + "0000"), entry(now, 0, head + low + high) },
            1, 0x21e0 },
        { "only an empty field area", { entry(now, 0, "40" + std::string(18, '0') + "0000" + "2c02e021") }, 0, 0 },
        { "a header without 40", { entry(now, 0, "41" + (head + low + high).substr(2)) }, 0, 0 },
        { "odd length part refused", { "com.norvo.status-reply." + now + ".0.1f." + (head + low + high).substr(1) }, 0, 0 },
        { "non-hex part refused",
            { "com.norvo.status-reply." + now + ".0.20." + (head + low + high).substr(0, 30) + "zz" }, 0, 0 },
        { "length that does not match", { "com.norvo.status-reply." + now + ".0.ff." + head + low + high }, 0, 0 },
        { "a malformed part 1 reads as missing", { entry(now, 0, head), "com.norvo.status-reply." + now + ".1.2.g0" }, 1,
            0 },
        { "too few components", { "com.norvo.status-reply." + now + ".0" }, 0, 0 },
        { "a bad stamp", { "com.norvo.status-reply.2026133-250000.0.20." + (head + low + high) }, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue->reasons = c.reasons;
        EXPECT_EQ(reply->sendGetPritnerStatusMessage(), c.expected);
        if (c.expected == 1) {
            EXPECT_EQ(reply->getStatusReplyRollPaperWidthDot(), c.width);
        }
    }
}

TEST_F(StatusReply, fieldDecodersStoreTheAbsentValuesOfAMissingField)
{
    ASSERT_EQ(reply->sendReplyPritnerStatusMessage(), 0);
    queue->reasons = replyEntries(stampIn(), replyHex(field(0x06, "0201") + field(0x21, "02a00f") + field(0x28, "48123408")));
    ASSERT_EQ(reply->sendGetPritnerStatusMessage(), 1);
    EXPECT_TRUE(reply->HasStatusReplyPaperPath());
    EXPECT_EQ(reply->getStatusReplyPaperPathM2(), 1);
    EXPECT_EQ(reply->getStatusReplyPaperRemainUnit(), 2);
    EXPECT_EQ(reply->getStatusReplyPaperRemainCount(), 0x0fa0);
    EXPECT_TRUE(reply->HasStatusReplyPrinterHardwareInfo());
    // The flags come back as bits in place, not as 0 or 1: 0x40 can only stem from the first byte,
    // 48, and 0x02 only from the second, 12.
    EXPECT_EQ(reply->getStatusReplyHDDOption(), 0x40);
    EXPECT_EQ(reply->getStatusReplyPWSensor(), 0x08);
    EXPECT_EQ(reply->getStatusReplyPSOption(), 0x02);
    EXPECT_EQ(reply->getStatusReplyPaperOutputStacker(), 0x10);
    EXPECT_EQ(reply->getStatusReplyPSPreview(), 0x08);
    EXPECT_FALSE(reply->HasStatusReplyMediaType());
    EXPECT_EQ(reply->getStatusReplyMediaTypeReply(), 0);
    EXPECT_EQ(reply->getStatusReplyMediaTypeID(), 0xFE) << "a missing media field reads as no media set";
    EXPECT_FALSE(reply->HasStatusReplyRollPaperWidth());

    // A one-byte width reads with its high byte 0; without field 0x28 only the first flag is cleared.
    clock->advance(1s);
    ASSERT_EQ(reply->sendReplyPritnerStatusMessage(), 0);
    queue->reasons = replyEntries(stampIn(), replyHex(field(0x2C, "7f")));
    ASSERT_EQ(reply->sendGetPritnerStatusMessage(), 1);
    EXPECT_EQ(reply->getStatusReplyRollPaperWidthDot(), 0x7f);
    EXPECT_FALSE(reply->HasStatusReplyPrinterHardwareInfo());
    EXPECT_EQ(reply->getStatusReplyHDDOption(), 0);
    // This value is left over from the first reply, since the same object took both.
    // HasStatusReplyPrinterHardwareInfo() is what tells that the field was absent.
    EXPECT_EQ(reply->getStatusReplyPSOption(), 0x02);
}

TEST(StatusReplyFields, theWalkStaysInsideTheReply)
{
    // The walk goes from field to field by their sizes. With 0400 it ends after the four bytes of
    // field 01 and does not see the 2c behind it. With ffff the first field claims 254 bytes from
    // offset 14, which would end at 268, beyond the 256-byte buffer.
    struct Case {
        const char* name;
        std::string binaryHex; // from offset 10: the length, then the fields
        std::uint8_t wanted;
        OSStatus expected;
        std::uint16_t size;
    } cases[] = {
        { "found", "0600" "0102aabb" "2c01cc", 0x2c, kDRXNoErr, 1 },
        { "beyond the field area", "0400" "0102aabb" "2c01cc", 0x2c, kDRXParamErr, 0 },
        { "no field area", "0000" "2c01cc", 0x2c, kDRXParamErr, 0 },
        { "a length past the buffer", "ffff" "01fe", 0x2c, kDRXParamErr, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDRXV2PrinterStatusReply::ReplyBinary binary {};
        std::string hex = "40" + std::string(18, '0') + c.binaryHex;
        ASSERT_EQ(CDRXV2PrinterStatusReply::convertStatusReplyString(hex, binary), kDRXNoErr);
        auto reply = platform::makeRef<CDRXV2PrinterStatusReply>();
        reply->setStatusReplyBinary(binary);
        CDRXV2PrinterStatusReply::ReplyBinary data {};
        std::uint16_t size = 0;
        EXPECT_EQ(reply->searchStatus(c.wanted, size, data), c.expected);
        EXPECT_EQ(size, c.size);
    }
    // A field that reaches to the last byte is read; one past it is not.
    CDRXV2PrinterStatusReply::ReplyBinary binary {};
    // 0xF4 is 244: two bytes for id and size and 242 of data. The data starts at offset 14, and 14
    // + 242 is 256, the exact end of the buffer; 243 would reach 257.
    binary[10] = 0xF4;
    binary[12] = 0x2c;
    binary[13] = 242;
    auto reply = platform::makeRef<CDRXV2PrinterStatusReply>();
    reply->setStatusReplyBinary(binary);
    CDRXV2PrinterStatusReply::ReplyBinary data {};
    std::uint16_t size = 0;
    EXPECT_EQ(reply->searchStatus(0x2c, size, data), kDRXNoErr);
    binary[13] = 243;
    reply->setStatusReplyBinary(binary);
    EXPECT_EQ(reply->searchStatus(0x2c, size, data), kDRXParamErr);

    CDRXV2PrinterStatusReply::ReplyBinary out {};
    EXPECT_EQ(CDRXV2PrinterStatusReply::convertStatusReplyString("4", out), kDRXParamErr);
    EXPECT_EQ(CDRXV2PrinterStatusReply::convertStatusReplyString("4x", out), kDRXParamErr);
    // 600 characters make 300 bytes. The surplus is dropped without an error, unlike an odd count
    // or a non-hex character.
    EXPECT_EQ(CDRXV2PrinterStatusReply::convertStatusReplyString(std::string(600, 'a'), out), kDRXNoErr);
    EXPECT_EQ(out[255], 0xaa) << "at most 256 bytes are written";
}

TEST(PrinterPool, aClassIsAPoolAndOnlyRealAnswersAreKept)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(server.addQueue("Desk", "", ""));
    ASSERT_TRUE(server.addPool("Floor", { "Desk" }));
    // One pool object answers all the questions, otherwise a wrongly cached answer for Later could
    // not show. Later has to be asked before its queue is added and again afterwards.
    UDRXV2PrinterPool pool;
    EXPECT_FALSE(pool.isPrinterPool("Desk"));
    EXPECT_TRUE(pool.isPrinterPool("Floor"));
    EXPECT_TRUE(pool.isPrinterPool("Later")) << "an unknown queue is treated as a pool";
    EXPECT_TRUE(pool.isPrinterPool(""));
    ASSERT_TRUE(server.addQueue("Later", "", ""));
    EXPECT_FALSE(pool.isPrinterPool("Later")) << "the failed answer was not cached";
    EXPECT_EQ(UDRXV2PrinterPool::getPrinterPoolStatus("Nobody"), std::nullopt);
}

} // namespace
