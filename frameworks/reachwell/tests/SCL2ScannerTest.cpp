/*
 * Exercises the SCL2 item writer, the item reader and the scanner session built on them, with no
 * hardware. The helpers pack text into wire replies, and an in-memory transport hands those
 * replies out as the scanner writes its requests. A session test queues its replies first, then
 * drives setSequence, open or runSequence, and judges the returned code together with the recorded
 * requests. Replies are used up in the order they were queued, so the script must follow the order
 * of the requests.
 */
#include <reachwell/SCL2DataConstructor.h>
#include <reachwell/SCL2DataEnumerator.h>
#include <reachwell/SCL2Scanner.h>
#include <reachwell/SCL2Transport.h>

#include <platform/core/Clock.h>
#include <platform/core/NotificationCenter.h>
#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <thread>

namespace {

QBData bytesOf(std::string_view text)
{
    return QBData(text.begin(), text.end());
}

std::string textOf(const QBData& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A reply: 64-byte header (code, data length, items, "#---", padding), then the data block.
QBData reply(std::string_view code, std::string_view items = {}, const QBData& data = {})
{
    SCL2DataConstructor header;
    header.appendFourCharString(code);
    // The length item comes from the real data size, so header and block agree. Ten data bytes
    // after SCAN give a header that starts SCANx000000A, which is 12 bytes before any items.
    header.appendHex(data.size());
    QBData bytes = header.data();
    bytes.insert(bytes.end(), items.begin(), items.end());
    auto end = bytesOf("#---");
    bytes.insert(bytes.end(), end.begin(), end.end());
    // Pads upward but does not cut. Items that push the header past 64 bytes stay whole, and a
    // test that wants a header without its end marker has to shorten the result itself.
    if (bytes.size() < 64)
        bytes.resize(64, 0);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Builds the data block of an INFO reply: each key as a four-character item, followed by its value
// as an h block. A null value writes the key alone, which is how a test sends a key that has no
// data block behind it.
QBData infoData(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    SCL2DataConstructor data;
    for (const auto& [key, value] : entries) {
        data.appendFourCharString(key);
        if (value)
            data.appendData(bytesOf(value));
    }
    return data.data();
}

// A scanner in memory: each request written queues the next scripted reply; each session request
// queues its answer byte.
class ScriptedTransport : public SCL2Transport {
public:
    std::deque<QBData> replies;
    // The byte queued after a session request. 0x06 lets setSequence succeed, while 0x15 makes it
    // return ErrorReply.
    std::uint8_t sessionAnswer = 0x06;
    // Requests in the order they were written, session requests by name and the others by their
    // first four bytes. Tests compare the whole list, so an extra or missing write shows up.
    std::vector<std::string> requests;
    bool failWrites = false;

    int write(const std::uint8_t* bytes, std::size_t length) override
    {
        // Leaves before anything is recorded or queued, so a failed write uses up no scripted
        // reply.
        if (failWrites)
            return -1;
        // A session request is two bytes long and starts with 0x1C; the second byte tells inquiry
        // (0x59) from control. It is answered by one byte and does not touch the scripted replies.
        if (length == 2 && bytes[0] == 0x1C) {
            requests.push_back(bytes[1] == 0x59 ? "inquiry" : "control");
            m_pending.push_back(sessionAnswer);
            return 0;
        }
        // Any other write counts as one request and uses up one reply, so a request split over two
        // writes would use two. The minimum keeps a write shorter than four bytes from being read
        // past its end.
        requests.emplace_back(reinterpret_cast<const char*>(bytes), std::min<std::size_t>(4, length));
        // With no reply left the write still succeeds and nothing is queued. The failure then
        // appears in the following read, which is how a silent scanner is played.
        if (!replies.empty()) {
            m_pending.insert(m_pending.end(), replies.front().begin(), replies.front().end());
            replies.pop_front();
        }
        return 0;
    }

    int read(std::uint8_t* buffer, std::size_t length) override
    {
        // A read gets all the bytes it asks for or fails and takes none. A 40-byte reply therefore
        // cannot satisfy a read of 64.
        if (m_pending.size() < length)
            return -1;
        std::copy_n(m_pending.begin(), length, buffer);
        // Bytes beyond this read stay queued, so a header and its data block can be fetched by
        // separate reads.
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(length));
        return 0;
    }

private:
    std::deque<std::uint8_t> m_pending;
};

} // namespace

TEST(SCL2DataConstructor, WritesEachItemKind)
{
    struct Case {
        const char* name;
        std::function<bool(SCL2DataConstructor&)> append;
        const char* expected;
        // Zero bytes expected after the item to reach a multiple of four. h005ABCDE has 9 bytes
        // and needs 3 to make 12, while h004ABCD has 8 and needs none. They are counted apart
        // because a C string would end at the first zero.
        std::size_t zeros;
    } cases[] = {
        { "code", [](auto& c) { return c.appendFourCharString("INFO"); }, "INFO", 0 },
        { "decimal", [](auto& c) { return c.appendDecimal(7); }, "d007", 0 },
        { "integer", [](auto& c) { return c.appendInteger(-42); }, "i-000042", 0 },
        { "integer maximum", [](auto& c) { return c.appendInteger(9'999'999); }, "i9999999", 0 },
        { "parameter length", [](auto& c) { return c.appendHex(5); }, "x0000005", 0 },
        { "hex", [](auto& c) { return c.appendHex(0xFFFFFFF); }, "xFFFFFFF", 0 },
        { "data block", [](auto& c) { return c.appendData(bytesOf("ABCDE")); }, "h005ABCDE", 3 },
        { "aligned block", [](auto& c) { return c.appendData(bytesOf("ABCD")); }, "h004ABCD", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCL2DataConstructor constructor;
        ASSERT_TRUE(c.append(constructor));
        auto expected = bytesOf(c.expected);
        expected.resize(expected.size() + c.zeros, 0);
        EXPECT_EQ(constructor.data(), expected);
        EXPECT_EQ(constructor.data().size() % 4, 0u);
    }
}

TEST(SCL2DataConstructor, RefusesValuesOutsideTheirRanges)
{
    // One constructor takes all the refused values, so the empty check at the end proves that a
    // refused append leaves no partial item behind. The limits follow from the digits: three for a
    // decimal, seven characters for an integer with the minus sign among them (-999999 to
    // 9999999), and seven hex digits for a length.
    SCL2DataConstructor constructor;
    EXPECT_FALSE(constructor.appendFourCharString("INF"));
    EXPECT_FALSE(constructor.appendDecimal(1000));
    EXPECT_FALSE(constructor.appendDecimal(-1));
    EXPECT_FALSE(constructor.appendInteger(-1'000'000));
    EXPECT_FALSE(constructor.appendInteger(10'000'000));
    EXPECT_FALSE(constructor.appendHex(0x10000000));
    EXPECT_FALSE(constructor.appendData(QBData(4096)));
    EXPECT_TRUE(constructor.data().empty());
}

TEST(SCL2DataEnumerator, ReadsBackWhatWasWritten)
{
    SCL2DataConstructor constructor;
    constructor.appendFourCharString("#VER");
    constructor.appendDecimal(999);
    constructor.appendInteger(-999'999);
    constructor.appendHex(0xABC);
    constructor.appendData(bytesOf("1.23"));
    // Three bytes need one zero of padding. The reader has to skip it, or the item that follows
    // would start one byte early.
    constructor.appendData(bytesOf("xyz"));
    // Begins with d like a decimal item, but no digits follow, so it must come back as a
    // four-character code.
    constructor.appendFourCharString("dump");
    SCL2DataEnumerator enumerator(constructor.data());
    EXPECT_EQ(enumerator.nextObject(), platform::Value::string("#VER"));
    EXPECT_EQ(enumerator.nextObject(), platform::Value::integer(999));
    EXPECT_EQ(enumerator.nextObject(), platform::Value::integer(-999'999));
    EXPECT_EQ(enumerator.nextObject(), platform::Value::integer(0xABC));
    EXPECT_EQ(enumerator.nextObject(), platform::Value::data(bytesOf("1.23")));
    EXPECT_EQ(enumerator.nextObject(), platform::Value::data(bytesOf("xyz")));
    EXPECT_EQ(enumerator.nextObject(), platform::Value::string("dump"));
    EXPECT_TRUE(enumerator.nextObject().isNull());
}

TEST(SCL2DataEnumerator, EndsInsideATruncatedItem)
{
    // Each text breaks off at another place: inside the block's length, inside its data (3 of 8
    // bytes), and after five of the seven digits of a hex and an integer item. Without a data
    // source the reader can get no more and returns null.
    for (const char* text : { "h00", "h008abc", "x00001", "i12345" }) {
        SCOPED_TRACE(text);
        SCL2DataEnumerator enumerator(bytesOf(text));
        EXPECT_TRUE(enumerator.nextObject().isNull());
    }
}

TEST(SCL2DataEnumerator, AsksTheDataSourceWhenItsBytesRunOut)
{
    struct Source : SCL2DataSource {
        QBData rest = bytesOf("RSTUVW");
        std::size_t enumeratorRead(SCL2DataEnumerator&, std::uint8_t* buffer, std::size_t maxLength) override
        {
            // Hands over what is left, down to zero bytes once the text is used up, and removes it
            // so that the next call continues from there.
            std::size_t n = std::min(maxLength, rest.size());
            std::memcpy(buffer, rest.data(), n);
            rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
            return n;
        }
    } source;
    // The block announces six bytes and holds two, so RSTU has to come from the source. The item
    // is then 4 + 6 bytes long and two more would be padding; V and W are all that remains, so no
    // further item can follow.
    SCL2DataEnumerator enumerator(bytesOf("h006PQ"));
    enumerator.setDataSource(&source);
    EXPECT_EQ(enumerator.nextObject(), platform::Value::data(bytesOf("PQRSTU")));
    EXPECT_TRUE(enumerator.nextObject().isNull());
}

TEST(SCL2Scanner, OpenReadsTheInformation)
{
    auto transport = std::make_shared<ScriptedTransport>();
    // Four kinds of entry in one block: a key with its value, a key without one, another normal
    // key, and a key the scanner has no accessor for here. The version behind the gap must still
    // be read.
    transport->replies.push_back(reply("INFO", {}, infoData({ { "#PRD", "PX-S100" }, { "#S/N", nullptr }, { "#VER", "1.23" }, { "#XYZ", "x" } })));
    transport->replies.push_back(reply("FIN "));
    SCL2Scanner scanner(transport);
    // Asked before any session exists. The request list at the end starts with the inquiry, which
    // shows that this call wrote nothing.
    EXPECT_EQ(scanner.runSequence("INFO", {}, nullptr, nullptr), SCL2Scanner::ErrorNoSession);
    ASSERT_EQ(scanner.open(), SCL2Scanner::Success);
    EXPECT_TRUE(scanner.isOpen());
    EXPECT_EQ(scanner.sequence(), SCL2Scanner::SequenceInquiry);
    EXPECT_EQ(scanner.productName(), "PX-S100");
    EXPECT_EQ(scanner.serialNumber(), std::nullopt); // a key without its data block is skipped
    EXPECT_EQ(scanner.version(), "1.23");
    // Uses the FIN reply queued above, and returns the state to SequenceNone.
    EXPECT_EQ(scanner.close(), SCL2Scanner::Success);
    EXPECT_EQ(scanner.sequence(), SCL2Scanner::SequenceNone);
    EXPECT_EQ(transport->requests, (std::vector<std::string> { "inquiry", "INFO", "FIN " }));
}

TEST(SCL2Scanner, RequestsAnnounceTheirParameterLength)
{
    struct Recorder : SCL2Transport {
        // Collects the bytes of all writes in one buffer, so the check does not depend on how the
        // scanner divides a request into writes.
        QBData written;
        int write(const std::uint8_t* bytes, std::size_t length) override
        {
            written.insert(written.end(), bytes, bytes + length);
            return 0;
        }
        int read(std::uint8_t*, std::size_t) override { return -1; }
    };
    auto recorder = std::make_shared<Recorder>();
    SCL2Scanner scanner(recorder);
    ASSERT_EQ(scanner.sendRequest("SETP", bytesOf("ABCDE")), SCL2Scanner::Success);
    // The parameter follows the length item as raw bytes, with no padding to a multiple of four.
    EXPECT_EQ(textOf(recorder->written), "SETPx0000005ABCDE");
}

TEST(SCL2Scanner, ReplyHeaderItems)
{
    auto transport = std::make_shared<ScriptedTransport>();
    // The number of values depends on the key: one for #typ, two for #pen and three for #pst,
    // whose second value becomes dummyBytesPerLine and whose third becomes height. The unknown
    // #unk is dropped from the result and does not fail the reply.
    transport->replies.push_back(reply("STAT", "#typd001#pend100d200#pstd010d000d020#atnWAIT#unkd005"));
    SCL2Scanner scanner(transport);
    ASSERT_EQ(scanner.setSequence(SCL2Scanner::SequenceControl), SCL2Scanner::Success);
    platform::Value header;
    ASSERT_EQ(scanner.runSequence("STAT", {}, &header, nullptr), SCL2Scanner::Success);
    EXPECT_EQ(header["#typ"].toInteger(), 1);
    EXPECT_EQ(header["#pen"]["width"].toInteger(), 100);
    EXPECT_EQ(header["#pen"]["height"].toInteger(), 200);
    EXPECT_EQ(header["#pst"]["dummyBytesPerLine"].toInteger(), 0);
    EXPECT_EQ(header["#pst"]["height"].toInteger(), 20);
    EXPECT_EQ(header["#atn"].toString(), "WAIT");
    EXPECT_FALSE(header.contains("#unk"));
    EXPECT_EQ(transport->requests.front(), "control");
}

TEST(SCL2Scanner, ReplyErrors)
{
    // Some rows damage a valid reply after it is built. The 80 Z's make a header of 4 + 8 + 80 + 4
    // = 96 bytes, so cutting it to 64 removes the end marker. The short data block keeps its
    // announced length of 10 but loses its last byte, leaving 73 bytes instead of 74.
    struct Case {
        const char* name;
        QBData reply;
        int expected;
    } cases[] = {
        { "other reply code", reply("STOP"), SCL2Scanner::ErrorReply },
        { "reserved", reply("SCAN", "#nrdRSVD"), SCL2Scanner::ErrorReserved },
        { "paper empty", reply("SCAN", "#errd001PE  "), SCL2Scanner::ErrorPE },
        { "locked", reply("SCAN", "#errd001LOCK"), SCL2Scanner::ErrorLOCK },
        { "battery low", reply("SCAN", "#errd001BTLO"), SCL2Scanner::ErrorBTLO },
        { "unknown factor", reply("SCAN", "#errd001ABCD"), SCL2Scanner::ErrorFactor },
        { "header cut short", QBData(40, 'A'), SCL2Scanner::ErrorRead },
        { "header without its end", [] { auto r = reply("SCAN", std::string(80, 'Z')); r.resize(64); return r; }(), SCL2Scanner::ErrorRead },
        { "data block shorter than announced", [] { auto r = reply("SCAN", {}, QBData(10, 1)); r.resize(r.size() - 1); return r; }(), SCL2Scanner::ErrorRead },
        { "no length item", [] { auto r = bytesOf("SCAN#---"); r.resize(64, 0); return r; }(), SCL2Scanner::ErrorReply },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new transport and scanner for each row, so unread bytes or session state from one
        // failure cannot reach the next.
        auto transport = std::make_shared<ScriptedTransport>();
        transport->replies.push_back(c.reply);
        SCL2Scanner scanner(transport);
        ASSERT_EQ(scanner.setSequence(SCL2Scanner::SequenceControl), SCL2Scanner::Success);
        EXPECT_EQ(scanner.runSequence("SCAN", {}, nullptr, nullptr), c.expected);
    }
}

TEST(SCL2Scanner, OversizedDataBlockIsRefusedUnread)
{
    auto transport = std::make_shared<ScriptedTransport>();
    SCL2DataConstructor header;
    header.appendFourCharString("SCAN");
    // The largest length the item can carry, 268,435,455. The header is assembled by hand because
    // reply() takes the length from real data and would need a block of that size.
    header.appendHex(0xFFFFFFF);
    auto bytes = header.data();
    auto end = bytesOf("#---");
    bytes.insert(bytes.end(), end.begin(), end.end());
    bytes.resize(64, 0);
    transport->replies.push_back(bytes);
    SCL2Scanner scanner(transport);
    ASSERT_EQ(scanner.setSequence(SCL2Scanner::SequenceControl), SCL2Scanner::Success);
    EXPECT_EQ(scanner.runSequence("SCAN", {}, nullptr, nullptr), SCL2Scanner::ErrorRead);
}

TEST(SCL2Scanner, TransportFailures)
{
    auto transport = std::make_shared<ScriptedTransport>();
    SCL2Scanner scanner(transport);
    transport->sessionAnswer = 0x15;
    EXPECT_EQ(scanner.setSequence(SCL2Scanner::SequenceInquiry), SCL2Scanner::ErrorReply);
    EXPECT_EQ(scanner.sequence(), SCL2Scanner::SequenceNone);
    EXPECT_EQ(scanner.open(), SCL2Scanner::ErrorReply);
    EXPECT_FALSE(scanner.isOpen());

    transport->sessionAnswer = 0x06;
    ASSERT_EQ(scanner.setSequence(SCL2Scanner::SequenceControl), SCL2Scanner::Success);
    // The session byte was answered but no reply is scripted, so the write succeeds and the read
    // fails. The result is ErrorRead, distinct from the ErrorWrite below.
    EXPECT_EQ(scanner.runSequence("SCAN", {}, nullptr, nullptr), SCL2Scanner::ErrorRead); // nothing answers
    transport->failWrites = true;
    EXPECT_EQ(scanner.runSequence("SCAN", {}, nullptr, nullptr), SCL2Scanner::ErrorWrite);
    // Ending the session fails, so the state stays.
    EXPECT_EQ(scanner.setSequence(SCL2Scanner::SequenceInquiry), SCL2Scanner::ErrorWrite);
    EXPECT_EQ(scanner.sequence(), SCL2Scanner::SequenceControl);
}

TEST(SCL2Scanner, SwitchingStatesEndsTheSessionFirst)
{
    auto transport = std::make_shared<ScriptedTransport>();
    transport->replies.push_back(reply("FIN "));
    SCL2Scanner scanner(transport);
    ASSERT_EQ(scanner.setSequence(SCL2Scanner::SequenceControl), SCL2Scanner::Success);
    // Asking for the current state again succeeds without writing; the list below holds a single
    // control.
    ASSERT_EQ(scanner.setSequence(SCL2Scanner::SequenceControl), SCL2Scanner::Success);
    ASSERT_EQ(scanner.setSequence(SCL2Scanner::SequenceInquiry), SCL2Scanner::Success);
    EXPECT_EQ(transport->requests, (std::vector<std::string> { "control", "FIN ", "inquiry" }));
}

TEST(SCL2Scanner, BusyRepliesAreAskedAgainEvery100ms)
{
    platform::ScopedVirtualClock clock;
    auto transport = std::make_shared<ScriptedTransport>();
    transport->replies.push_back(reply("INFO", "#nrdBUSY"));
    transport->replies.push_back(reply("INFO", "#nrdWUP "));
    transport->replies.push_back(reply("INFO", {}, infoData({ { "#VER", "2.0" } })));
    auto start = clock->now();
    int result = -1;
    // The session runs on its own thread because its waits between retries end only when this
    // thread advances the virtual clock.
    std::thread session([&] {
        SCL2Scanner scanner(transport);
        result = scanner.open();
    });
    for (int i = 0; i < 2; ++i) {
        // Advancing must come after the session has started to wait. A wait begun after the
        // advance would count its 100 ms from the later time, and nothing would end it.
        clock->awaitWaiters(1);
        clock->advance(std::chrono::milliseconds(100));
    }
    // Joining first makes the result written by the other thread visible here.
    session.join();
    EXPECT_EQ(result, SCL2Scanner::Success);
    EXPECT_EQ(clock->now() - start, std::chrono::milliseconds(200));
    // The retries repeat INFO inside the session already open, so inquiry appears once.
    EXPECT_EQ(transport->requests, (std::vector<std::string> { "inquiry", "INFO", "INFO", "INFO" }));
}

TEST(SCL2Scanner, BusyReplyStandsWithoutRetry)
{
    auto transport = std::make_shared<ScriptedTransport>();
    transport->replies.push_back(reply("SCAN", "#nrdBUSY"));
    SCL2Scanner scanner(transport);
    scanner.setRetry(false);
    ASSERT_EQ(scanner.setSequence(SCL2Scanner::SequenceControl), SCL2Scanner::Success);
    platform::Value header;
    // With retry off a busy reply counts as Success, so the caller has to look at #nrd to learn
    // that the scanner did no work.
    EXPECT_EQ(scanner.runSequence("SCAN", {}, &header, nullptr), SCL2Scanner::Success);
    EXPECT_EQ(header["#nrd"].toString(), "BUSY");
}

TEST(SCL2Scanner, ReadsWaitWhileTheWorkspaceSleeps)
{
    auto transport = std::make_shared<ScriptedTransport>();
    transport->replies.push_back(reply("INFO", {}, infoData({ { "#VER", "3.0" } })));
    SCL2Scanner scanner(transport);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(SCL2Scanner::willSleepNotification);
    // The wake comes while the session waits on its run loop, before anything was written.
    bool wroteWhileAsleep = true;
    // Queued before open, this runs once open waits on this thread's run loop. It looks at the
    // request list before posting the wake, and the flag starts as true, so a task that did not
    // run would fail the test too.
    platform::RunLoop::current().post([&] {
        wroteWhileAsleep = !transport->requests.empty();
        center.post(SCL2Scanner::didWakeNotification);
    });
    ASSERT_EQ(scanner.open(), SCL2Scanner::Success);
    EXPECT_FALSE(wroteWhileAsleep);
    EXPECT_EQ(scanner.version(), "3.0");
}
