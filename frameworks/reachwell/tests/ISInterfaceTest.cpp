/*
 * Tests the scanner transport at three levels: ISInterface packets and events, the plain
 * NWInterface socket reads and writes beneath them, and QBScannerAccessController, which asks a
 * scanner for its firmware version. The ISInterface and controller tests talk over loopback to a
 * ScannerSimulator whose JSON fixture selects the behaviour or the fault. The NWInterface tests
 * use a socket pair instead, and a virtual clock where a timeout is due, so that 300 seconds pass
 * without real waiting.
 */
#include "PrinterSimulator.h"

#include <reachwell/ISInterface.h>
#include <reachwell/QBScannerAccessController.h>
#include <reachwell/SCL2Scanner.h>

#include <platform/core/Clock.h>
#include <platform/core/NotificationCenter.h>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <thread>
#include <vector>
#include <unistd.h>

TEST(ISInterface, UserInfoCarriesTheTimeOutWhenTheScannerAsks)
{
    ScannerSimulator asks("scanner.json");
    ISInterface transport;
    ASSERT_EQ(transport.openWithAddress("127.0.0.1", asks.port()), 0);
    EXPECT_EQ(transport.serverInfo(), 0x10);
    // The data ends in 01 2C, which is 300 in big-endian order, the same number of seconds as the
    // read timeout tested further down.
    EXPECT_EQ(transport.userInfoData(), (QBData { 0x01, 0xA0, 0x04, 0x00, 0x00, 0x01, 0x2C }));
    transport.close();

    ScannerSimulator silent(R"({"serverInfo": 0})");
    // The same transport is opened again after close, so nothing from the first scanner may
    // linger: with serverInfo 0 the user info has to be empty.
    ASSERT_EQ(transport.openWithAddress("127.0.0.1", silent.port()), 0);
    EXPECT_TRUE(transport.userInfoData().empty());
}

TEST(ISInterface, ReadGathersDataPacketsAndDropsTheExcess)
{
    // The stream the scanner has to say: the acknowledgement, then the 64-byte "INFO" reply header.
    struct Case {
        const char* name;
        const char* fixture;
        std::size_t nextOffset; // where the stream stands after the first read of 10 bytes
    } cases[] = {
        { "two packets of 6 bytes for 10", R"({"chunk": 6, "overlong": true})", 12 },
        { "events between the data", R"({"chunk": 3, "interleave": true})", 10 },
        { "one packet", R"({})", 10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScannerSimulator scanner(c.fixture);
        ISInterface transport;
        ASSERT_EQ(transport.openWithAddress("127.0.0.1", scanner.port()), 0);
        const std::uint8_t inquiry[] = { 0x1C, 0x59 };
        ASSERT_EQ(transport.write(inquiry, 2), 0);
        const std::uint8_t info[] = { 'I', 'N', 'F', 'O', 'x', '0', '0', '0', '0', '0', '0', '0' };
        // Both commands are written before anything is read, so the acknowledgement byte and the
        // reply header form one continuous stream for the reads below.
        ASSERT_EQ(transport.write(info, sizeof info), 0);
        std::uint8_t first[10] = {};
        // In the first case two packets of 6 bring 12 bytes for a read of 10. The 2 left over are
        // dropped, not kept for the next read, so the stream then stands at offset 12.
        ASSERT_EQ(transport.read(first, 10), 0);
        EXPECT_EQ(first[0], 0x06);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(first + 1), 9), "INFOx0000");
        // "x0000000" then "#---": offset 10 is '0', offset 12 is '0', offset 13 is '#'.
        std::uint8_t next[2] = {};
        ASSERT_EQ(transport.read(next, 2), 0);
        // The first byte is '0' at either offset, so only the second tells them apart: from offset
        // 12 it is the '#' at 13, from offset 10 the '0' at 11.
        EXPECT_EQ(next[1], c.nextOffset == 12 ? '#' : '0');
    }
}

TEST(ISInterface, RefusesABadGreeting)
{
    for (const char* fixture : { R"({"badMagic": true})", R"({"greetingType": 160})", R"({"refuseJob": true})",
             R"({"closeAfterGreeting": true})" }) {
        SCOPED_TRACE(fixture);
        ScannerSimulator scanner(fixture);
        ISInterface transport;
        // Whatever is wrong with the greeting, opening itself has to fail and leave the input
        // closed; the caller doesn't find out only at the first read.
        EXPECT_EQ(transport.openWithAddress("127.0.0.1", scanner.port()), ISInterface::errorCode);
        EXPECT_FALSE(transport.isInputOpen());
    }
}

TEST(ISInterface, PacketAnnouncingTooMuchIsRefusedUnread)
{
    // The announced length is 2^32 - 1, the largest a 32-bit field can hold. The read has to fail
    // on the number alone, without waiting for that much data.
    ScannerSimulator scanner(R"({"announce": 4294967295})");
    ISInterface transport;
    ASSERT_EQ(transport.openWithAddress("127.0.0.1", scanner.port()), 0);
    std::uint8_t byte = 0;
    EXPECT_EQ(transport.read(&byte, 1), ISInterface::errorCode);
}

TEST(ISInterface, DisconnectEventClosesAndTells)
{
    ScannerSimulator scanner(R"({"asyncEvent": 2, "asyncEventOnly": true})");
    ISInterface transport;
    ASSERT_EQ(transport.openWithAddress("127.0.0.1", scanner.port()), 0);
    int disconnects = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observer is tied to this transport's identity. It is removed straight after the read and
    // no run loop is turned in between, so the notification has to be delivered during the read
    // itself.
    auto token = center.addObserver(ISInterface::didDisconnectNotification, transport.identity(),
        [&](const platform::Notification&) { ++disconnects; });
    std::uint8_t byte;
    EXPECT_EQ(transport.read(&byte, 1), ISInterface::errorCode);
    center.removeObserver(token);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(transport.isInputOpen());
}

TEST(ISInterface, CancelEventIsToldAndTheReadGoesOn)
{
    ScannerSimulator scanner(R"({"asyncEvent": 3})");
    ISInterface transport;
    ASSERT_EQ(transport.openWithAddress("127.0.0.1", scanner.port()), 0);
    int cancels = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    auto token = center.addObserver(ISInterface::didCancelScanningNotification, transport.identity(),
        [&](const platform::Notification&) { ++cancels; });
    const std::uint8_t inquiry[] = { 0x1C, 0x59 };
    ASSERT_EQ(transport.write(inquiry, 2), 0);
    std::uint8_t byte = 0;
    // Unlike a disconnect, a cancel event is consumed inside the read, which then goes on to
    // return the data byte behind it.
    EXPECT_EQ(transport.read(&byte, 1), 0);
    center.removeObserver(token);
    EXPECT_EQ(byte, 0x06);
    EXPECT_EQ(cancels, 1);
}

TEST(ISInterface, NothingListening)
{
    std::uint16_t port;
    {
        // The simulator is destroyed at the end of this block, which leaves a port number that was
        // valid a moment ago but has no listener now.
        ScannerSimulator gone("scanner.json");
        port = gone.port();
    }
    ISInterface transport;
    EXPECT_EQ(transport.openWithAddress("127.0.0.1", port), ISInterface::errorCode);
    EXPECT_EQ(transport.openWithAddress("", port), ISInterface::errorCode);
}

TEST(NWInterface, ReadTimesOutAfter300SecondsAndClosesTheInput)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Declared before the transport, so the virtual clock is in place when the transport is
    // created and outlives it.
    platform::ScopedVirtualClock clock;
    NWInterface transport;
    ASSERT_EQ(transport.openWithSocket(pair[0]), 0);
    auto start = clock->now();
    // The read blocks this thread, so another one moves the clock. It waits for a waiter first,
    // because time advanced before the read began waiting wouldn't count towards its timeout. The
    // second wait shows that the read is still pending at 299 seconds; the last second completes
    // the 300.
    std::thread advancer([&] {
        clock->awaitWaiters(1);
        clock->advance(std::chrono::seconds(299));
        clock->awaitWaiters(1);
        clock->advance(std::chrono::seconds(1));
    });
    std::uint8_t byte;
    EXPECT_EQ(transport.read(&byte, 1), NWInterface::errorCode);
    advancer.join();
    EXPECT_GE(clock->now() - start, std::chrono::seconds(300));
    EXPECT_FALSE(transport.isInputOpen());
    // A read timeout closes only the input half; the output stays usable.
    EXPECT_TRUE(transport.isOutputOpen());
    ::close(pair[1]);
}

TEST(NWInterface, WriteTimesOutWhenThePeerTakesNothing)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    platform::ScopedVirtualClock clock;
    NWInterface transport;
    ASSERT_EQ(transport.openWithSocket(pair[0]), 0);
    std::thread advancer([&] {
        clock->awaitWaiters(1);
        clock->advance(std::chrono::seconds(300));
    });
    // Far more than the socket buffers hold, so the rest waits for a reader that never comes.
    std::vector<std::uint8_t> bytes(16 << 20, 0x55);
    EXPECT_EQ(transport.write(bytes.data(), bytes.size()), NWInterface::errorCode);
    advancer.join();
    // The mirror of the read timeout: a write that times out closes the output.
    EXPECT_FALSE(transport.isOutputOpen());
    ::close(pair[1]);
}

TEST(NWInterface, PeerThatEndsFailsTheRead)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    NWInterface transport;
    ASSERT_EQ(transport.openWithSocket(pair[0]), 0);
    ASSERT_EQ(::write(pair[1], "abc", 3), 3);
    ::close(pair[1]);
    std::uint8_t bytes[4] = {};
    EXPECT_EQ(transport.read(bytes, 2), 0);
    EXPECT_EQ(bytes[1], 'b');
    // Only 'c' is left of the three bytes when the peer closes, so a read of 2 fails; a short read
    // is not passed off as success.
    EXPECT_EQ(transport.read(bytes, 2), NWInterface::errorCode);
}

TEST(QBScannerAccessController, ReadsTheFirmwareVersion)
{
    ScannerSimulator scanner("scanner.json");
    QBScannerAccessController controller("127.0.0.1", scanner.port());
    ASSERT_TRUE(controller.scanner());
    EXPECT_EQ(controller.firmwareVersion(), "1.23");
    // The connection is not kept once the version has been fetched.
    EXPECT_FALSE(controller.interface()->isOutputOpen());
}

TEST(QBScannerAccessController, NoVersionFromAScannerThatRefuses)
{
    // The fixtures that refuse in some way still supply a version, so the empty result has to come
    // from the refusal and not from a missing field. The acknowledgement 21 is 0x15, where the
    // tests above receive 0x06.
    struct Case {
        const char* name;
        const char* fixture;
    } cases[] = {
        { "inquiry not acknowledged", R"({"inquiryAck": 21, "version": "1.0"})" },
        { "no version", R"({"product": "PX"})" },
        { "error factor", R"({"errorFactor": "AUTH", "version": "1.0"})" },
        { "other reply code", R"({"replyCode": "STAT", "version": "1.0"})" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScannerSimulator scanner(c.fixture);
        QBScannerAccessController controller("127.0.0.1", scanner.port());
        // The scanner object exists in each case: connecting works, and only the version query
        // fails.
        ASSERT_TRUE(controller.scanner());
        EXPECT_EQ(controller.firmwareVersion(), std::nullopt);
        EXPECT_FALSE(controller.interface()->isInputOpen());
    }
    // With an empty address there is no scanner object at all, and asking for the version must
    // still give an empty result.
    QBScannerAccessController nobody("");
    EXPECT_FALSE(nobody.scanner());
    EXPECT_EQ(nobody.firmwareVersion(), std::nullopt);
}
