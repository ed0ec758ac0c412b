// Remote commands and job-language lines: the bytes of each builder.
#include <driver/filter/device/CCommand.h>
#include <driver/filter/device/CEJLSet.h>
#include <driver/filter/device/CRemoteEX.h>
#include <driver/filter/device/CRemoteJH.h>
#include <driver/filter/device/CRemoteJX.h>
#include <driver/filter/device/CRemotePP.h>

#include <driver/utility/CCFString.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Takes the command's content through Get and copies it, so the result stays comparable after the
// command is rebuilt or released. When Get fails the result is empty, which makes a byte
// comparison fail instead of reading a null pointer.
Bytes bytesOf(const CCommand& command)
{
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    if (command.Get(&bytes, size) != kDriverNoErr)
        return {};
    return Bytes(bytes, bytes + size);
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A job-cancel command with a chosen computer name and time of day.
class FixedJH : public CRemoteJH {
public:
    // The overrides below replace the two inputs of SetJobCancel that vary between machines and
    // runs, the computer name and the clock, so that the whole command can be compared byte for
    // byte.
    FixedJH(std::string name, std::uint64_t seconds, std::uint64_t microseconds)
        : m_name(std::move(name)), m_seconds(seconds), m_microseconds(microseconds) {}

protected:
    DriverStatus CopyComputerName(std::string* name) override
    {
        *name = m_name;
        return kDriverNoErr;
    }
    void GetTimeOfDay(std::uint64_t* seconds, std::uint64_t* microseconds) override
    {
        *seconds = m_seconds;
        *microseconds = m_microseconds;
    }

private:
    std::string m_name;
    std::uint64_t m_seconds, m_microseconds;
};

TEST(Command, WritesStayInsideTheCommand)
{
    CCommand command;
    EXPECT_FALSE(command.IsValid());
    // Before Create there is no storage, and the two writers report it differently: SetParameter
    // as a parameter error, Set as a memory error.
    EXPECT_EQ(command.SetParameter(0, std::uint8_t(1)), kDriverParamErr);
    EXPECT_EQ(command.Set("ab", 2), kDriverMemFullErr);
    ASSERT_EQ(command.Create(4), kDriverNoErr);
    // The value is stored low byte first, so 0x04030201 reads back as 1, 2, 3, 4.
    EXPECT_EQ(command.SetParameter(0, std::uint32_t(0x04030201)), kDriverNoErr);
    EXPECT_EQ(bytesOf(command), (Bytes{1, 2, 3, 4}));
    // The end of a write counts, not just its start: four bytes at offset 1 would end at 5, and
    // two bytes at offset 3 as well, past the size of 4.
    EXPECT_EQ(command.SetParameter(1, std::uint32_t(0)), kDriverParamErr);
    EXPECT_EQ(command.SetParameter(3, "xy", 2), kDriverParamErr);
    // Offset 4 is the end of the command. An empty write there fits, since 4 + 0 = 4, while
    // reading one byte from the same place does not.
    EXPECT_EQ(command.SetParameter(4, "", 0), kDriverNoErr);
    unsigned char byte = 0;
    EXPECT_EQ(command.GetParameter(4, &byte), kDriverParamErr);
    // Set does not enlarge an existing command. Five bytes for a size of four are refused, and the
    // earlier refusals have not changed the content either.
    EXPECT_EQ(command.Set("abcde", 5), kDriverParamErr);
    EXPECT_EQ(bytesOf(command), (Bytes{1, 2, 3, 4}));

    command.Release();
    EXPECT_FALSE(command.IsValid());
    ASSERT_EQ(command.Create("JH", 2), kDriverNoErr);
    EXPECT_EQ(bytesOf(command), text("JH"));
}

TEST(RemoteJH, JobCancelCarriesTheComputerNameAndJobID)
{
    FixedJH command("printhost", 1, 2); // job ID 1000002 = 0x000F4242
    ASSERT_EQ(command.SetJobCancel(), kDriverNoErr);
    // The length field counts what follows the first four bytes: two zero bytes, the four-byte job
    // ID and the nine letters of the name make 15. The ID is seconds times 1000000 plus
    // microseconds, low byte first.
    Bytes expected = {'J', 'H', 15, 0, 0, 0, 0x42, 0x42, 0x0F, 0x00};
    Bytes name = text("printhost");
    expected.insert(expected.end(), name.begin(), name.end());
    EXPECT_EQ(bytesOf(command), expected);
}

TEST(RemoteJH, LongNamesAreCutAndAMissingNameIsUnknown)
{
    // Of the 40 letters 32 remain, so the length is 6 + 32 = 38 and the whole command 4 + 38 = 42
    // bytes.
    FixedJH longName(std::string(40, 'n'), 5, 0);
    ASSERT_EQ(longName.SetJobCancel(), kDriverNoErr);
    Bytes bytes = bytesOf(longName);
    ASSERT_EQ(bytes.size(), 42u);
    EXPECT_EQ(bytes[2], 38);
    EXPECT_EQ(Bytes(bytes.begin() + 10, bytes.end()), Bytes(32, 'n'));

    // An empty name is replaced by the eight characters of "unknown.", which gives the length 6 +
    // 8 = 14.
    FixedJH noName("", 5, 0);
    ASSERT_EQ(noName.SetJobCancel(), kDriverNoErr);
    bytes = bytesOf(noName);
    EXPECT_EQ(bytes[2], 14);
    EXPECT_EQ(Bytes(bytes.begin() + 10, bytes.end()), text("unknown."));
}

TEST(RemoteJH, ZeroJobIDIsReplaced)
{
    // 4294967296 microseconds is 0 modulo 2^32.
    FixedJH command("h", 4294, 967296);
    ASSERT_EQ(command.SetJobCancel(), kDriverNoErr);
    Bytes bytes = bytesOf(command);
    // The ID sent in place of zero is 0x00FFFFFF, low byte first.
    EXPECT_EQ(Bytes(bytes.begin() + 6, bytes.begin() + 10), (Bytes{0xFF, 0xFF, 0xFF, 0x00}));
}

TEST(RemotePP, ParameterBytesOfThePaperPath)
{
    // The constructor alone yields a complete command: length 3 covers the three zero bytes after
    // the length field.
    CRemotePP command;
    EXPECT_EQ(bytesOf(command), (Bytes{'P', 'P', 3, 0, 0, 0, 0}));
    const std::tuple<long, unsigned char, unsigned char> cases[] = {
        {1, 1, 0xFF}, {4, 1, 0x00}, {8, 2, 0x00}, {15, 3, 0x01}, {16, 3, 0x80}, {20, 1, 0xFB}};
    for (auto [index, m1, m2] : cases) {
        SCOPED_TRACE(index);
        unsigned short parameter = 0;
        ASSERT_EQ(CRemotePP::GetParam(index, &parameter), kDriverNoErr);
        // Compares the parameter in memory order, as it would be copied into a command, so the
        // expectation does not depend on how the short reads as a number.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&parameter);
        EXPECT_EQ(bytes[0], m1);
        EXPECT_EQ(bytes[1], m2);
    }
    // The 7 is a marker: indexes 0 and 21, just outside the accepted 1 and 20, must fail without
    // writing to the output.
    unsigned short parameter = 7;
    EXPECT_EQ(CRemotePP::GetParam(0, &parameter), kDriverParamErr);
    EXPECT_EQ(CRemotePP::GetParam(21, &parameter), kDriverParamErr);
    EXPECT_EQ(parameter, 7);
}

TEST(RemoteEX, RollPaperModes)
{
    // Several modes share one value. Mode 200 is accepted too and gives 0, as 1 and 109 do.
    const std::pair<long, unsigned char> cases[] = {{1, 0}, {109, 0}, {4, 1}, {108, 1}, {6, 2}, {7, 2}, {200, 0}};
    for (auto [mode, value] : cases) {
        SCOPED_TRACE(mode);
        CRemoteEX command;
        ASSERT_EQ(command.SetRollPaperMode(mode), kDriverNoErr);
        EXPECT_EQ(bytesOf(command), (Bytes{'E', 'X', 6, 0, 0, 0, 0, 0, 5, value}));
    }
}

// Dot counts whose three values per ink are (ink, ink, ink), ink counted from 1.
std::vector<std::uint32_t> counts(int inks)
{
    // For two inks the result is 1, 1, 1, 2, 2, 2. The value names its source ink, so it can still
    // be recognised after reordering.
    std::vector<std::uint32_t> values;
    for (int ink = 1; ink <= inks; ++ink)
        values.insert(values.end(), 3, std::uint32_t(ink));
    return values;
}

// The ink of each destination block of a JX dot-count command (0 for an empty block).
std::vector<int> inksOf(const CRemoteJX& command)
{
    Bytes bytes = bytesOf(command);
    std::vector<int> inks;
    // Blocks start after the 8 header bytes and hold three 32-bit counts. The low byte of the
    // first count is enough to identify an ink, as the tests number them up to 12.
    for (std::size_t at = 8; at + 12 <= bytes.size(); at += 12)
        inks.push_back(bytes[at]);
    return inks;
}

TEST(RemoteJX, DotCountsAreReorderedIntoTheCommandsInkOrder)
{
    struct Case {
        long layout, output, black;
        std::vector<int> inks;
    };
    // With layout 5 and output 16, black 1 leaves the fourth block empty and black 2 the fifth.
    // Black 0 empties both, and the source then has one ink fewer: the third block takes ink 4
    // instead of 5.
    const Case cases[] = {
        {1, 18, 0, {1, 3, 2, 4, 5}},
        {3, 42, 0, {6, 1, 8, 9, 5, 4, 10, 7, 3, 2}},
        {6, 50, 0, {7, 2, 9, 12, 6, 8, 5, 3, 10, 4, 11, 1}},
        {5, 16, 1, {1, 3, 5, 0, 4, 2, 7, 8, 6}},
        {5, 16, 2, {1, 3, 5, 4, 0, 2, 7, 8, 6}},
        {5, 16, 0, {1, 3, 4, 0, 0, 2, 6, 7, 5}},
        {4, 16, 1, {1, 9, 3, 5, 0, 4, 2, 7, 10, 8, 6}},
        {3, 0, 0, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {5, 0, 2, {0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {4, 0, 3, std::vector<int>(11, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << "/" << c.output << "/" << c.black);
        CRemoteJX command;
        // Twelve inks cover the longest layout here, whichever case is run.
        ASSERT_EQ(command.SetDotCount(c.layout, c.output, counts(12).data(), c.black), kDriverNoErr);
        Bytes bytes = bytesOf(command);
        unsigned long size = 0;
        CRemoteJX::GetDotCountBufferSize(c.layout, &size);
        ASSERT_EQ(bytes.size(), 8 + size);
        // Layout 1 has five blocks of 12 bytes: size 60 in the last header byte, and 64 in the
        // length field, which also counts the four header bytes after it.
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{'J', 'X', std::uint8_t((4 + size) % 256), 0, 0, 0, 33, std::uint8_t(size)}));
        EXPECT_EQ(inksOf(command), c.inks);
    }
}

TEST(RemoteJX, LayoutsTheOutputTypeDoesNotAcceptAreRefused)
{
    // Values that are valid elsewhere are refused in the wrong pair: layout 3 goes with output 42
    // and layout 5 with 16, but 3 with 16 is an error. Output 0, accepted for layouts 3 to 5, is
    // refused for 6.
    const std::pair<long, long> refused[] = {{2, 18}, {1, 42}, {5, 38}, {3, 16}, {6, 0}, {1, 99}};
    for (auto [layout, output] : refused) {
        CRemoteJX command;
        EXPECT_EQ(command.SetDotCount(layout, output, counts(12).data(), 1), kDriverParamErr) << layout << "/" << output;
        EXPECT_FALSE(command.IsValid());
    }
}

// A string wrapper made in place from UTF-8, as the job's names arrive.
struct str : CCFString {
    explicit str(const std::string& s) { Create(s.data(), std::int32_t(s.size()), kTextEncodingUTF8, 0); }
};

TEST(EJLCommand, LinesQuotedOrNot)
{
    CEJLCommand command;
    ASSERT_EQ(command.CreateWithString(str("SET"), str("JOBNAME"), str("report"), kTextEncodingUTF8, true), kDriverNoErr);
    EXPECT_EQ(bytesOf(command), text("@EJL SET JOBNAME=\"report\"\r\n"));

    // One object serves all three setters: a successful call replaces the previous line rather
    // than appending to it.
    CEJLSet set;
    ASSERT_EQ(set.SetPrintQuality(2), kDriverNoErr);
    EXPECT_EQ(bytesOf(set), text("@EJL SET PQ=HI\r\n"));
    ASSERT_EQ(set.SetStaple(7), kDriverNoErr);
    EXPECT_EQ(bytesOf(set), text("@EJL SET SO=TOP\r\n"));
    ASSERT_EQ(set.SetPaperUnit(20), kDriverNoErr);
    EXPECT_EQ(bytesOf(set), text("@EJL SET PU=LC5\r\n"));
}

TEST(EJLCommand, AccentedNamesStayUTF8)
{
    const std::string e = "\xC3\xA9"; // one accented letter, two bytes
    // An empty line with a successful status means that the size is checked instead of the text.
    struct Case {
        const char* key;
        std::string value;
        TextEncoding encoding;
        DriverStatus status;
        std::string line;
    } cases[] = {
        {"JOBNAME", "Caf" + e + " M\xC3\xBCller", kTextEncodingUTF8, kDriverNoErr, "@EJL SET JOBNAME=\"Caf" + e + " M\xC3\xBCller\"\r\n"},
        {"USERNAME", "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", kTextEncodingUTF8, kDriverNoErr,
            "@EJL SET USERNAME=\"Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m\"\r\n"},
        // "@EJL SET K=\"" and "\"\r\n" take 15 bytes: 120 accented letters make a line of 255 bytes.
        {"K", [&] { std::string v; for (int i = 0; i < 120; ++i) v += e; return v; }(), kTextEncodingUTF8, kDriverNoErr, ""},
        {"K", [&] { std::string v = "v"; for (int i = 0; i < 120; ++i) v += e; return v; }(), kTextEncodingUTF8, kDriverParamErr, ""},
        {"USERNAME", "Zo\xC3\xAB", kTextEncodingASCII, kDriverParamErr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " of " << c.value.size() << " bytes");
        CEJLCommand command;
        // The limit counts encoded bytes, not letters: one more "v" before the 120 accented
        // letters makes 256 bytes and is refused. A letter that ASCII cannot hold fails the call
        // instead of being substituted.
        ASSERT_EQ(command.CreateWithString(str("SET"), str(c.key), str(c.value), c.encoding, true), c.status);
        if (c.status != kDriverNoErr)
            EXPECT_FALSE(command.IsValid());
        else if (!c.line.empty())
            EXPECT_EQ(bytesOf(command), text(c.line));
        else
            EXPECT_EQ(command.GetSize(), 255u);
    }
}

TEST(EJLCommand, ArgumentsOutsideTheTablesLeaveTheCommandUnchanged)
{
    CEJLSet set;
    ASSERT_EQ(set.SetStaple(4), kDriverNoErr);
    // A refused table value is detected before the command is touched, so the line from
    // SetStaple(4) survives all three failures. A refused CreateWithString, in contrast, empties
    // the command.
    EXPECT_EQ(set.SetStaple(2), kDriverParamErr);
    EXPECT_EQ(set.SetPrintQuality(6), kDriverParamErr);
    EXPECT_EQ(set.SetPaperUnit(4), kDriverParamErr);
    EXPECT_EQ(bytesOf(set), text("@EJL SET SO=RI\r\n"));
}

TEST(EJLCommand, ALineLongerThan255BytesIsRefusedAndLeavesTheCommandEmpty)
{
    CEJLCommand command;
    // Builds a valid line first, so that the refusal below has content to discard.
    ASSERT_EQ(command.CreateWithString(str("SET"), str("K"), str("v"), kTextEncodingASCII, false), kDriverNoErr);
    // "@EJL SET K=" + value + CR LF: 13 bytes around the value.
    EXPECT_EQ(command.CreateWithString(str("SET"), str("K"), str(std::string(243, 'v')), kTextEncodingASCII, false), kDriverParamErr);
    EXPECT_FALSE(command.IsValid());
    // The value of 242 bytes gives 242 + 13 = 255, the longest line accepted; 243 gave 256. The
    // object can be used again after a refusal.
    EXPECT_EQ(command.CreateWithString(str("SET"), str("K"), str(std::string(242, 'v')), kTextEncodingASCII, false), kDriverNoErr);
    EXPECT_EQ(command.GetSize(), 255u);
}

} // namespace
