/*
 * Tests MIBDataManager, which turns OID text and typed values into BER-encoded SNMP messages and
 * parses replies back. A request is set up with setPacketTableWithOIDs and then written by encode;
 * decode fills a manager from received bytes, which the binding getters then expose. Messages come
 * in two forms, chosen by a flag: the network form wraps the PDU in a sequence with version and
 * community, while the USB form is the bare PDU. Expected bytes are written as hex text, and
 * malformed replies are assembled by hand to reach each check in the decoder.
 */
#include <reachwell/MIBDataManager.h>

#include <gtest/gtest.h>

#include <string>

namespace {

QBData hex(std::string_view text)
{
    QBData bytes;
    std::string digits;
    // Anything that isn't a hex digit is skipped, so spaces are free to group bytes: "02 01" gives
    // the two bytes 2 and 1. The cast is needed because isxdigit is undefined for negative char
    // values.
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    // Digits are taken in pairs; an odd one at the end is ignored.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The bytes after the binding's OID of a one-binding message encoded over USB (no version, community).
QBData encodedBinding(const SNMPBindingRequest& request)
{
    MIBDataManager manager;
    EXPECT_EQ(manager.setPacketTableWithOIDs(7, SNMPSetRequest, { request }), 0);
    // This holds the whole PDU, so the caller compares only its tail, where the value of the
    // single binding lies.
    QBData out;
    EXPECT_EQ(manager.encode(out, true), 0);
    return out;
}

// A GetResponse from an agent: the bindings given as raw bytes after the binding list header.
QBData response(const QBData& bindings, std::uint8_t requestIDByte = 0x05)
{
    // Built from the inside out, since each BER header needs the length of what it encloses. The
    // PDU holds the request ID, a zero error status, a zero error index and the binding list.
    QBData pdu = hex("02 01");
    pdu.push_back(requestIDByte);
    auto tail = hex("02 01 00 02 01 00 30");
    pdu.insert(pdu.end(), tail.begin(), tail.end());
    // Lengths here are single bytes, which BER reads as a plain length only up to 127. The headers
    // add 24 bytes to the bindings before the outermost length, so the bindings may take at most
    // 103 bytes.
    pdu.push_back(static_cast<std::uint8_t>(bindings.size()));
    pdu.insert(pdu.end(), bindings.begin(), bindings.end());
    // Version 0, the community "public", then 0xA2, the tag of a GetResponse PDU.
    QBData body = hex("02 01 00 04 06 70 75 62 6C 69 63 A2");
    body.push_back(static_cast<std::uint8_t>(pdu.size()));
    body.insert(body.end(), pdu.begin(), pdu.end());
    QBData message = { 0x30, static_cast<std::uint8_t>(body.size()) };
    message.insert(message.end(), body.begin(), body.end());
    return message;
}

} // namespace

TEST(MIBDataManager, OIDTextToArcs)
{
    // A nonzero hrDevice is added as one more arc after those in the text, so the nine-arc OID
    // becomes ten, and empty text with device 5 still yields one arc. A result of 0 stands for
    // text that is refused as well as for empty text with no device.
    struct Case {
        const char* text;
        std::uint32_t hrDevice;
        std::size_t arcs;
    } cases[] = {
        { "1.3.6.1.2.1.1.1.0", 0, 9 },
        { "1.3.6.1.2.1.1.1.0", 1, 10 },
        { "1.3.6.1.2.1.1.1.0.", 0, 9 },  // a separator after the last number
        { "1,3,6,1", 0, 4 },
        { " 1 .\t3.6 ", 0, 3 },
        { "1.3.6 1.2", 0, 0 },           // a space inside a number
        { ".1.3", 0, 0 },                 // a separator without a number before it
        { "1..3", 0, 0 },
        { "1.3.x", 0, 0 },
        { "", 0, 0 },
        { "", 5, 1 },
        { "1.4294967296", 0, 0 },         // an arc above 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SNMPOID oid;
        EXPECT_EQ(MIBDataManager::snmpStrToOID(c.text, c.hrDevice, oid), c.arcs);
    }
    SNMPOID oid;
    ASSERT_EQ(MIBDataManager::snmpStrToOID("1.3.6.1.2.1.1.1.0", 1, oid), 10u);
    EXPECT_EQ(oid.back(), 1u);
    // The length 4 limits the comparison to the first four of the ten arcs, so a prefix of the OID
    // matches.
    EXPECT_TRUE(MIBDataManager::compareOIDStrAndOID("1.3.6.1", oid.data(), 4));
    EXPECT_FALSE(MIBDataManager::compareOIDStrAndOID("1.3.6.2", oid.data(), 4));
}

TEST(MIBDataManager, ArcLimitCountsTheHrDeviceArc)
{
    std::string text = "1";
    // Adds 510 arcs to the first one, which makes 511, the most that is accepted. The device arc
    // would be number 512, and so would another ".1", so both are refused.
    for (int i = 1; i < 511; ++i)
        text += ".1";
    SNMPOID oid;
    EXPECT_EQ(MIBDataManager::snmpStrToOID(text, 0, oid), 511u);
    EXPECT_EQ(MIBDataManager::snmpStrToOID(text, 1, oid), 0u);
    EXPECT_EQ(MIBDataManager::snmpStrToOID(text + ".1", 0, oid), 0u);
}

TEST(MIBDataManager, EncodesAGetRequest)
{
    MIBDataManager manager;
    ASSERT_EQ(manager.setPacketTableWithOIDs(0x1234, SNMPGetRequest, "1.3.6.1", 0), 0);
    QBData out;
    ASSERT_EQ(manager.encode(out, false), 0);
    // The first two arcs share one byte: 1.3 becomes 40 * 1 + 3 = 43, or 0x2B. The lengths add up
    // from the inside: the PDU holds 4 + 3 + 3 + 11 = 21 bytes (0x15), and the message holds 3 for
    // the version, 8 for the community and 23 for the PDU, which is 34 (0x22).
    EXPECT_EQ(out, hex("30 22 02 01 00 04 06 70 75 62 6C 69 63 A0 15 02 02 12 34 02 01 00 02 01 00"
                       "30 09 30 07 06 03 2B 06 01 05 00"));

    // The same packet is encoded again into the same buffer, so encode must replace the old
    // content and not append to it.
    ASSERT_EQ(manager.encode(out, true), 0);
    EXPECT_EQ(out, hex("A0 15 02 02 12 34 02 01 00 02 01 00 30 09 30 07 06 03 2B 06 01 05 00"));
}

TEST(MIBDataManager, EncodesValues)
{
    // Integers use the shortest two's complement form: 200 needs a leading 00 because C8 alone
    // would be negative, and -129 needs two bytes because one reaches only to -128. Counters are
    // written unsigned with no such padding, so 2^31 stays at four bytes. An OID arc is split into
    // groups of 7 bits with the high bit set on all but the last: 200 = 1 * 128 + 72 gives 81 48.
    struct Case {
        const char* name;
        SNMPBindingRequest request;
        const char* valueBytes;
    } cases[] = {
        { "integer 200", { .oid = "1.3", .valueKind = SNMPInteger, .number = 200 }, "02 02 00 C8" },
        { "integer -1", { .oid = "1.3", .valueKind = SNMPInteger, .number = -1 }, "02 01 FF" },
        { "integer 127", { .oid = "1.3", .valueKind = SNMPInteger, .number = 127 }, "02 01 7F" },
        { "integer -129", { .oid = "1.3", .valueKind = SNMPInteger, .number = -129 }, "02 02 FF 7F" },
        { "boolean", { .oid = "1.3", .valueKind = SNMPBoolean, .flag = 1 }, "01 01 01" },
        { "counter 2^31", { .oid = "1.3", .valueKind = SNMPCounter, .unsignedNumber = 0x80000000u }, "41 04 80 00 00 00" },
        { "counter 2^32 - 16", { .oid = "1.3", .valueKind = SNMPCounter, .unsignedNumber = 0xFFFFFFF0u }, "41 04 FF FF FF F0" },
        { "ticks 300", { .oid = "1.3", .valueKind = SNMPTimeTicks, .unsignedNumber = 300 }, "43 02 01 2C" },
        { "string", { .oid = "1.3", .valueKind = SNMPOctetString, .bytes = { 'a', 'b' } }, "04 02 61 62" },
        { "null", { .oid = "1.3", .valueKind = SNMPNull }, "05 00" },
        { "oid", { .oid = "1.3", .valueKind = SNMPObjectIdentifier, .oidValue = { 1, 3, 200 } }, "06 03 2B 81 48" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = encodedBinding(c.request);
        auto expected = hex(c.valueBytes);
        // Has to stop the test here, because the iterator below would otherwise start before the
        // beginning of the buffer.
        ASSERT_GE(out.size(), expected.size());
        EXPECT_EQ(QBData(out.end() - static_cast<std::ptrdiff_t>(expected.size()), out.end()), expected);
    }
}

TEST(MIBDataManager, SetRequestUsesTheWriteCommunity)
{
    MIBDataManager manager;
    ASSERT_EQ(manager.setPacketTableWithOIDs(1, SNMPSetRequest, "1.3", 0), 0);
    EXPECT_EQ(manager.encodePack()->community, "qimra");
    // Setting a new table on the same manager replaces the old packet, and the community is chosen
    // anew from the PDU type.
    ASSERT_EQ(manager.setPacketTableWithOIDs(1, SNMPGetNextRequest, "1.3", 0), 0);
    EXPECT_EQ(manager.encodePack()->community, "public");
}

TEST(MIBDataManager, AppendBufferFollowsEveryOID)
{
    MIBDataManager manager;
    const std::uint8_t extra[] = { 0x05, 0x90 };
    // The buffer has to be given before the packet table is set, as the OIDs are put together
    // there.
    manager.appendBindObjIdentifier(sizeof extra, extra);
    ASSERT_EQ(manager.setPacketTableWithOIDs(1, SNMPGetRequest, "1.3.6.1", 0), 0);
    QBData out;
    ASSERT_EQ(manager.encode(out, true), 0);
    // The extra bytes are added as arcs, not as raw content: 0x05 stays one byte, but 0x90 is 144
    // = 1 * 128 + 16 and is encoded as 81 10. That makes six content bytes in the OID.
    EXPECT_EQ(QBData(out.end() - 10, out.end()), hex("06 06 2B 06 01 05 81 10 05 00"));
}

TEST(MIBDataManager, RefusesEmptyAndOversizedMessages)
{
    MIBDataManager manager;
    QBData out;
    EXPECT_EQ(manager.encode(out, false), -1);
    EXPECT_EQ(manager.setPacketTableWithOIDs(1, SNMPGetRequest, "", 0), -1);
    // Neither OID can be parsed, which leaves no binding to send, so the call fails and the encode
    // after it still has nothing to write.
    EXPECT_EQ(manager.setPacketTableWithOIDs(1, SNMPGetRequest, { { .oid = "bad" }, { .oid = "1..2" } }), -1);
    EXPECT_EQ(manager.encode(out, false), -1);

    // With the shortest length fields, 480 bytes of string make a USB message of 508 bytes, just
    // inside the limit of 511. At 500 bytes it would be 528, and the network form is longer still.
    SNMPBindingRequest big { .oid = "1.3", .valueKind = SNMPOctetString, .bytes = QBData(480, 'x') };
    ASSERT_EQ(manager.setPacketTableWithOIDs(1, SNMPSetRequest, { big }), 0);
    ASSERT_EQ(manager.encode(out, true), 0);
    EXPECT_LE(out.size(), 511u);
    big.bytes.resize(500);
    // Setting the table succeeds even for a value that is too large; the size is checked only when
    // the message is encoded.
    ASSERT_EQ(manager.setPacketTableWithOIDs(1, SNMPSetRequest, { big }), 0);
    EXPECT_EQ(manager.encode(out, false), -1);
}

TEST(MIBDataManager, DecodesWhatItEncodes)
{
    MIBDataManager request;
    // The values sit near the edges of their types: ticks with the top bit set must not come back
    // negative, -70000 needs three bytes, and the last arc is 2^31 - 1, the largest 31-bit value.
    // The final binding names no value and is expected back as null.
    std::vector<SNMPBindingRequest> bindings = {
        { .oid = "1.3.6.1.2.1.1.5.0", .valueKind = SNMPOctetString, .bytes = { 'n', 'a', 'm', 'e' } },
        { .oid = "1.3.6.1.2.1.1.3.0", .valueKind = SNMPTimeTicks, .unsignedNumber = 0xFFFFFFF0u },
        { .oid = "1.3.6.1.2.1.1.7.0", .valueKind = SNMPInteger, .number = -70000 },
        { .oid = "1.3.6.1.2.1.1.2.0", .valueKind = SNMPObjectIdentifier, .oidValue = { 1, 3, 6, 1, 4, 1, 4294967295u >> 1 } },
        { .oid = "1.3.6.1.2.1.31.1.1.1.6.1", .valueKind = SNMPCounter64, .unsignedNumber = 0x0123456789ABCDEFull },
        { .oid = "1.3.6.1.2.1.1.1.0" },
    };
    ASSERT_EQ(request.setPacketTableWithOIDs(321, SNMPGetResponse, bindings), 0);
    for (bool usb : { false, true }) {
        SCOPED_TRACE(usb ? "USB" : "network");
        QBData out;
        ASSERT_EQ(request.encode(out, usb), 0);
        MIBDataManager reply;
        // The flag has to match the one used for encoding, since it decides whether the version
        // and community are expected.
        ASSERT_EQ(reply.decode(out.data(), out.size(), usb), 0);
        EXPECT_EQ(reply.getSNMPPack()->pduType, SNMPGetResponse);
        EXPECT_EQ(reply.getRequestID(), 321);
        ASSERT_EQ(reply.getBindingCount(), 6u);
        EXPECT_EQ(reply.getBinding(0)->oidText, "1.3.6.1.2.1.1.5.0");
        EXPECT_EQ(reply.getBinding(0)->bytes, (QBData { 'n', 'a', 'm', 'e' }));
        EXPECT_EQ(reply.getBinding(1)->unsignedNumber, 0xFFFFFFF0u);
        EXPECT_EQ(reply.getBinding(2)->number, -70000);
        EXPECT_EQ(reply.getBinding(3)->oidValue, bindings[3].oidValue);
        EXPECT_EQ(reply.getBinding(4)->unsignedNumber, 0x0123456789ABCDEFull);
        EXPECT_EQ(reply.getBinding(5)->valueKind, SNMPNull);
        // An index one past the last binding gives null.
        EXPECT_EQ(reply.getBinding(6), nullptr);
    }
}

TEST(MIBDataManager, RefusesMalformedReplies)
{
    // A well-formed reply is decoded first, to show that the helper's framing is accepted; the
    // refusals below that use the same framing then come from the altered bytes.
    auto good = response(hex("30 09 06 03 2B 06 01 02 02 00 C8"));
    {
        MIBDataManager manager;
        ASSERT_EQ(manager.decode(good.data(), good.size(), false), 0);
        EXPECT_EQ(manager.getBinding(0)->number, 200);
    }
    // The helper works out the outer lengths, so in the cases built with it the defect lies inside
    // the binding. For example, in the five-byte arc 90 80 80 80 00 the first byte carries 16,
    // shifted left by 28 bits, which is 2^32 and more than 31 bits can hold. The counter 01 00 00
    // 00 00 is also 2^32, one more than its 32-bit type can hold.
    struct Case {
        const char* name;
        QBData reply;
    } cases[] = {
        { "two-byte length of 1,025", hex("30 82 04 01") },
        { "indefinite length", hex("30 80 02 01 00") },
        { "length past the input", response(hex("30 0A 06 03 2B 06 01 02 02 00 C8")) },
        { "truncated", QBData(good.begin(), good.end() - 1) },
        { "trailing byte", [&] { auto r = good; r.push_back(0); return r; }() },
        { "boolean value", response(hex("30 08 06 03 2B 06 01 01 01 01")) },
        { "unknown kind", response(hex("30 08 06 03 2B 06 01 44 01 01")) },
        { "null with content", response(hex("30 08 06 03 2B 06 01 05 01 00")) },
        { "empty OID", response(hex("30 04 06 00 05 00")) },
        { "arc without its last byte", response(hex("30 07 06 03 2B 06 81 05 00")) },
        { "five-byte arc above 31 bits", response(hex("30 0A 06 06 2B 90 80 80 80 00 05 00")) },
        { "six-byte arc", response(hex("30 0B 06 07 2B 81 80 80 80 80 00 05 00")) },
        { "counter above 32 bits", response(hex("30 0C 06 03 2B 06 01 41 05 01 00 00 00 00")) },
        { "integer of nine bytes", response(hex("30 10 06 03 2B 06 01 02 09 01 02 03 04 05 06 07 08 09")) },
        { "request ID of five bytes",
            hex("30 1C 02 01 00 04 06 70 75 62 6C 69 63 A2 0F 02 05 01 02 03 04 05 02 01 00 02 01 00 30 00") },
        { "binding longer than its content", response(hex("30 08 06 03 2B 06 01 05 00 00")) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MIBDataManager manager;
        EXPECT_EQ(manager.decode(c.reply.data(), c.reply.size(), false), -1);
        // A failed decode leaves no packet behind, not even the parts read before the error.
        EXPECT_FALSE(manager.getSNMPPack());
    }
    MIBDataManager manager;
    QBData oversized(1025, 0x30);
    EXPECT_EQ(manager.decode(oversized.data(), oversized.size(), false), -1);
}

TEST(MIBDataManager, OctetStringsUpTo511Bytes)
{
    for (std::size_t size : { 511u, 512u }) {
        SCOPED_TRACE(size);
        // The lengths here exceed 127, so they are written by hand in the long form: 0x82 followed
        // by two bytes, high byte first. For 511 these are 01 FF, for 512 they are 02 00.
        QBData binding = hex("06 03 2B 06 01 04 82");
        binding.push_back(static_cast<std::uint8_t>(size >> 8));
        binding.push_back(static_cast<std::uint8_t>(size));
        binding.resize(binding.size() + size, 'v');
        QBData reply = hex("02 01 05 02 01 00 02 01 00 30 82");
        // The extra 4 bytes are the header of the single binding inside the list: 0x30, 0x82 and
        // two length bytes. With 511 bytes of string the binding holds 520 bytes and the list 524.
        std::size_t listLength = binding.size() + 4;
        reply.push_back(static_cast<std::uint8_t>(listLength >> 8));
        reply.push_back(static_cast<std::uint8_t>(listLength));
        reply.push_back(0x30);
        reply.push_back(0x82);
        reply.push_back(static_cast<std::uint8_t>(binding.size() >> 8));
        reply.push_back(static_cast<std::uint8_t>(binding.size()));
        reply.insert(reply.end(), binding.begin(), binding.end());
        QBData usb = { 0xA2, 0x82, static_cast<std::uint8_t>(reply.size() >> 8), static_cast<std::uint8_t>(reply.size()) };
        usb.insert(usb.end(), reply.begin(), reply.end());
        MIBDataManager manager;
        // The two messages are 541 and 542 bytes long, so it is the size of the string that
        // decides, not that of the message. Replies may thus be longer than the 511 bytes allowed
        // when encoding.
        EXPECT_EQ(manager.decode(usb.data(), usb.size(), true), size == 511 ? 0 : -1);
    }
}

TEST(MIBDataManager, RequestIDOfAMessage)
{
    MIBDataManager a;
    MIBDataManager b;
    QBData first;
    QBData second;
    QBData third;
    // The first two messages share the request ID but differ in PDU type, OID and form, so a match
    // has to come from the ID alone. The third differs from the second only in its ID.
    ASSERT_EQ(a.setPacketTableWithOIDs(0x1234, SNMPGetRequest, "1.3.6.1", 0), 0);
    ASSERT_EQ(a.encode(first, false), 0);
    ASSERT_EQ(b.setPacketTableWithOIDs(0x1234, SNMPGetResponse, "1.3.6.1.2", 0), 0);
    ASSERT_EQ(b.encode(second, true), 0);
    ASSERT_EQ(b.setPacketTableWithOIDs(0x1235, SNMPGetResponse, "1.3.6.1.2", 0), 0);
    ASSERT_EQ(b.encode(third, true), 0);

    auto* idFirst = MIBDataManager_GetRequestID(first.data(), first.size(), false);
    auto* idSecond = MIBDataManager_GetRequestID(second.data(), second.size(), true);
    auto* idThird = MIBDataManager_GetRequestID(third.data(), third.size(), true);
    ASSERT_NE(idFirst, nullptr);
    EXPECT_EQ(idFirst[0], 2);
    // The comparison gives 0 for equal IDs, 1 for different ones and -1 when one is null.
    EXPECT_EQ(MIBDataManager_CompareRequestID(idFirst, idSecond), 0);
    EXPECT_EQ(MIBDataManager_CompareRequestID(idFirst, idThird), 1);
    EXPECT_EQ(MIBDataManager_CompareRequestID(idFirst, nullptr), -1);

    // The first 14 bytes end with the PDU tag A0, before its length and the request ID, so there
    // is no ID to find.
    EXPECT_EQ(MIBDataManager_GetRequestID(first.data(), 14, false), nullptr);
}
