// The simulated printer's configuration-protocol answers.
#include "KLPCModule.h"

#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCPacket.h>
#include <platform/core/Json.h>
#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

using namespace printersim;

namespace {

// The tests keep the result in a local declared before the module, since the module takes the
// responder by reference.
PacketResponder responderFor(const std::string& json)
{
    auto value = platform::Json::parse(json);
    EXPECT_TRUE(value);
    auto fixture = PrinterFixture::fromValue(value.value());
    EXPECT_TRUE(fixture);
    return PacketResponder(std::move(fixture.value()));
}

// Builds a 14-byte header and the data: the id in bytes 0 to 4, the type at 5, the function at 9,
// the result word at 10 and the data length at 12, high byte first. Three bytes of data give the
// length 00 03. The zero runs need explicit lengths, as a plain literal would end at its first
// zero.
std::string request(char type, unsigned char function, const std::string& data = {})
{
    std::string packet = "NORVO";
    packet += type;
    packet += std::string("\x00\x00\x00", 3);
    packet += static_cast<char>(function);
    packet += std::string("\x00\x00", 2);
    packet += static_cast<char>(data.size() >> 8);
    packet += static_cast<char>(data.size() & 0xFF);
    return packet + data;
}

} // namespace

TEST(KLPCModule, AnswersReadsWritesAndUnknownFunctions)
{
    auto responder = responderFor(R"({"klpc": {"functions": {"000010": {"hex": "0102"}, "000021": "ab"},
                                                "results": {"000030": 61441}, "writes": {"000121": "000021"}}})");
    KLPCModule module(responder);
    auto read = module.answer(request('Q', 0x10));
    ASSERT_TRUE(read);
    // The reply repeats the request's header with the type in lower case, a zero result word and
    // the length 00 02, followed by the two data bytes: 14 + 2 = 16.
    EXPECT_EQ(*read, std::string("NORVOq\x00\x00\x00\x10\x00\x00\x00\x02\x01\x02", 16));

    auto unknown = module.answer(request('Q', 0x99));
    ASSERT_TRUE(unknown);
    // These four bytes are the result word 0xFF00 and a data length of 0.
    EXPECT_EQ(unknown->substr(10, 4), std::string("\xFF\x00\x00\x00", 4));
    // 61441 is 0xF001, sent high byte first.
    EXPECT_EQ(module.answer(request('Q', 0x30))->substr(10, 2), std::string("\xF0\x01", 2));

    auto set = request('S', 0x21, "new");
    // Byte 8 supplies the middle pair of the six-digit key, so this request is 000121. The fixture
    // maps that to 000021, and the read below must return "new" in place of "ab".
    set[8] = 0x01;
    ASSERT_TRUE(module.answer(set));
    EXPECT_EQ(module.answer(request('Q', 0x21))->substr(14), "new");
}

// The four packets fail for different reasons: shorter than a header, cut short, a wrong id, and
// the lower-case type of a reply.
TEST(KLPCModule, IgnoresWhatIsNoRequest)
{
    auto responder = responderFor(R"({"klpc": {}})");
    KLPCModule module(responder);
    std::string truncated = request('Q', 0x10, "abcd");
    // The whole packet has 14 + 4 = 18 bytes; at 16 its length field still promises four data
    // bytes but only two follow.
    truncated.resize(16);
    std::string wrongId = request('Q', 0x10);
    wrongId[0] = 'X';
    for (const std::string& bad : {std::string("NORVO"), truncated, wrongId, request('q', 0x10)})
        EXPECT_FALSE(module.answer(bad));
}

// Silence is counted in requests, so no clock is involved. The reboot request itself is answered
// with result 0 although "functions" has no entry for it, then two reads go unanswered and the
// third gets its data.
TEST(KLPCModule, RebootLeavesTheNextRequestsUnanswered)
{
    auto responder = responderFor(R"({"klpc": {"functions": {"000010": {"hex": "01"}},
                                                "reboot": {"function": "000140", "silentRequests": 2}}})");
    KLPCModule module(responder);
    auto reboot = request('S', 0x40);
    reboot[8] = 0x01;
    auto answered = module.answer(reboot);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->substr(10, 4), std::string("\x00\x00\x00\x00", 4));
    EXPECT_FALSE(module.answer(request('Q', 0x10)));
    EXPECT_FALSE(module.answer(request('Q', 0x10)));
    auto back = module.answer(request('Q', 0x10));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->substr(14), "\x01");
}

TEST(KLPCModule, EnciphersAndDeciphersAsItsSettingsSay)
{
    auto responder = responderFor(R"({"klpc": {"functions": {"000021": {"hex": "0003616263"}},
                                                "writes": {"000121": "000021"},
                                                "encryption": {"mode": 1, "type": 1, "mac": "00:26:AB:01:02:03"}}})");
    KLPCModule module(responder);
    // What the engine sends for a device of these settings: the data part enciphered.
    CKLPC settings;
    settings.SetMACAddress("00:26:AB:01:02:03");
    settings.SetEncryptionMode(1);
    settings.SetEncryptionType(1);
    // Runs a copy of the packet through the engine's own cipher with the same mode, type and MAC
    // address as the fixture, so agreement shows that both ends use the same keys.
    auto through = [&](const std::string& packet, bool encipher) {
        CKLPCPacket copy(static_cast<int>(packet.size()) + 2);
        copy.Write(0, reinterpret_cast<const unsigned char*>(packet.data()), static_cast<int>(packet.size()));
        if (encipher)
            copy.Encrypts(&settings, nullptr);
        else
            copy.Dencrypts(&settings, nullptr);
        return std::string(reinterpret_cast<const char*>(copy.GetBuffer(0, copy.GetDataLength())),
                           static_cast<std::size_t>(copy.GetDataLength()));
    };
    // The data carries its own two-byte length, high byte first: 00 05 and the five characters of
    // "Lab 3", seven bytes in all. The fixture's 0003616263 is "abc" in the same form.
    auto set = request('S', 0x21, std::string("\x00\x05Lab 3", 7));
    set[8] = 0x01;
    auto enciphered = through(set, true);
    // Were the cipher to leave the data as it is, the checks below could not tell an enciphering
    // module from one working in the clear.
    ASSERT_NE(enciphered.substr(14, 7), set.substr(14, 7));
    ASSERT_TRUE(module.answer(enciphered));

    auto read = module.answer(request('Q', 0x21));
    ASSERT_TRUE(read);
    // The module must have deciphered the written data and enciphered it again for the reply: here
    // it may not appear in the clear, and deciphering it must give back the original.
    EXPECT_NE(read->substr(14, 7), std::string("\x00\x05Lab 3", 7));
    EXPECT_EQ(through(*read, false).substr(14, 7), std::string("\x00\x05Lab 3", 7));
}

TEST(KLPCModule, JoinsTheMulticastGroupItIsGivenOrRefusesToStart)
{
    struct Case {
        const char* fixture;
        const char* group;
        const char* interfaceAddress;
        bool starts;
    } cases[] = {
        {R"({"klpc": {"multicast": {"group": "239.255.86.11", "interface": "127.0.0.1"}}})", nullptr, nullptr, true},
        {R"({"klpc": {"multicast": {"group": "10.0.0.1", "interface": "127.0.0.1"}}})", nullptr, nullptr, false},
        {R"({"klpc": {"multicast": {"group": "239.255.86.11", "interface": "no address"}}})", nullptr, nullptr, false},
        {R"({"klpc": {"multicast": {"group": "not a group"}}})", nullptr, nullptr, false},
        // The command line's group stands in for the fixture's.
        {R"({"klpc": {"multicast": {"group": "10.0.0.1"}}})", "239.255.86.11", "127.0.0.1", true},
        {R"({"klpc": {}})", "127.0.0.1", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto responder = responderFor(c.fixture);
        KLPCModule module(responder);
        if (c.group)
            module.setMulticast(c.group, c.interfaceAddress);
        // Port 0 lets the system choose, so the cases do not depend on a particular port being
        // free.
        EXPECT_EQ(module.start(platform::RunLoop::current(), 0), c.starts);
    }
}
