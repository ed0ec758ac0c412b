// Status replies: binary and ASCII field search, ink columns and ink sets.
#include <driver/filter/device/CASCIIStatusResult.h>
#include <driver/filter/device/CBinaryStatusResult.h>
#include <driver/filter/device/CInkInfomation.h>
#include <driver/filter/device/CPrinterStatus.h>
#include <driver/filter/device/UASCIIStatus.h>

#include <driver/utility/CCFData.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A 256-byte binary reply whose field list is `fields`; `length` overrides the reply length.
void binaryReply(CPrinterStatus* reply, const Bytes& fields, int length = -1)
{
    // The header text takes bytes 0 to 9, the length bytes 10 and 11 with the low byte first, and
    // the fields start at 12. That leaves room for 244 bytes of fields in the 256; the copy below
    // does not check it.
    Bytes bytes(CPrinterStatus::kReplySize, 0);
    std::string header = "@BDC ST2\r\n";
    std::copy(header.begin(), header.end(), bytes.begin());
    // Only a negative length means the real size, so a test can pass 0 to claim an empty field
    // list.
    const int size = length >= 0 ? length : int(fields.size());
    bytes[10] = std::uint8_t(size);
    bytes[11] = std::uint8_t(size >> 8);
    std::copy(fields.begin(), fields.end(), bytes.begin() + 12);
    ASSERT_EQ(reply->Allocate(bytes.data(), std::uint32_t(bytes.size())), kDriverNoErr);
}

void asciiReply(CPrinterStatus* reply, const std::string& fields)
{
    // Zero bytes fill the rest of the reply, so text without a semicolon is followed by zeros.
    Bytes bytes(CPrinterStatus::kReplySize, 0);
    std::string text = "@BDC ST\r\n" + fields;
    std::copy(text.begin(), text.end(), bytes.begin());
    ASSERT_EQ(reply->Allocate(bytes.data(), std::uint32_t(bytes.size())), kDriverNoErr);
}

// The bytes are copied out, so the result stays valid after data is gone.
Bytes column(const CInkInfomation& ink, int index)
{
    CCFData data;
    EXPECT_EQ(ink.GetAt(index, &data), kDriverNoErr);
    return Bytes(data.GetBytePtr(), data.GetBytePtr() + data.GetLength());
}

TEST(PrinterStatus, BinaryFieldsAreFoundByIdentifierWithinTheReplyLength)
{
    CPrinterStatus reply;
    // A field is an identifier, a size and that many value bytes. These three take 3 + 4 + 2 = 9
    // bytes, the reply size expected below.
    binaryReply(&reply, {1, 1, 0x04, 2, 2, 0xAA, 0xBB, 15, 0});
    ASSERT_TRUE(reply.IsBinaryStatus());
    unsigned short size = 0;
    ASSERT_EQ(reply.GetReplySize(&size), kDriverNoErr);
    EXPECT_EQ(size, 9);

    CBinaryStatusResult found;
    // Field 2 is reached only by stepping over field 1 by its size.
    ASSERT_TRUE(reply.SearchBinaryStatus(2, &found));
    EXPECT_EQ(found.GetParameterSize(), 2);
    EXPECT_EQ(found.GetParameter()[0], 0xAA);
    // A field of size 0 is present all the same; found or not is told by the return value, not by
    // the size.
    EXPECT_TRUE(reply.SearchBinaryStatus(15, &found));
    EXPECT_EQ(found.GetParameterSize(), 0);
    EXPECT_FALSE(reply.SearchBinaryStatus(4, &found));
}

TEST(PrinterStatus, BinarySearchStopsAtTheReplyLength)
{
    CPrinterStatus empty;
    // The bytes after the header look like a field, but the reply length says there is none.
    binaryReply(&empty, {1, 1, 0x04}, 0);
    EXPECT_FALSE(empty.SearchBinaryStatus(1, nullptr));

    CPrinterStatus exact;
    // The length of 3 ends exactly after the first field. A field that ends on the limit still
    // counts, while the next one, though its bytes are there, does not.
    binaryReply(&exact, {1, 1, 0x04, 2, 1, 0x05}, 3);
    EXPECT_TRUE(exact.SearchBinaryStatus(1, nullptr));
    EXPECT_FALSE(exact.SearchBinaryStatus(2, nullptr));
}

TEST(PrinterStatus, BinaryFieldRunningPastTheReplyIsNotFound)
{
    CPrinterStatus reply;
    // Field 9 spans indexes 0 to 240, so field 15 starts at 241, which is byte 253 of the reply.
    // Its value would start at byte 255 and end at 455.
    Bytes fields(243, 0);
    fields[0] = 9;
    fields[1] = 239;
    fields[241] = 15;
    fields[242] = 200; // a value of 200 bytes would end far beyond the 256 bytes
    // The claimed length of 0xFFFF is far beyond the buffer, so here only the 256 bytes really
    // held can stop the search.
    binaryReply(&reply, fields, 0xFFFF);
    EXPECT_FALSE(reply.SearchBinaryStatus(15, nullptr));
}

TEST(PrinterStatus, NonBinaryRepliesAnswerNoForBinaryRequests)
{
    CPrinterStatus reply;
    asciiReply(&reply, "ST:04;");
    EXPECT_FALSE(reply.IsBinaryStatus());
    unsigned short size = 0;
    EXPECT_EQ(reply.GetReplySize(&size), kDriverParamErr);
    EXPECT_FALSE(reply.SearchBinaryStatus(1, nullptr));
    // An object that was never given a reply must answer too, without reading a buffer.
    CPrinterStatus none;
    EXPECT_FALSE(none.IsBinaryStatus());
}

TEST(PrinterStatus, AsciiPrefixesOfTheKnownIdentifiers)
{
    const std::pair<std::uint8_t, std::string> cases[] = {{1, "ST:"}, {2, "ER:"}, {4, "WR:"}, {11, "AI:"}, {15, "INK:"}, {18, "SB:"}};
    for (const auto& [identifier, prefix] : cases) {
        SCOPED_TRACE(prefix);
        CBuffer buffer;
        ASSERT_EQ(CPrinterStatus::ConvertBinaryStatusIDToASCIIStatusID(identifier, &buffer), kDriverNoErr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetBuffer()), buffer.GetSize()), prefix);
    }
    CBuffer buffer;
    // Identifier 3 has no ASCII prefix, so the conversion refuses it.
    EXPECT_EQ(CPrinterStatus::ConvertBinaryStatusIDToASCIIStatusID(3, &buffer), kDriverParamErr);
}

TEST(PrinterStatus, AsciiFieldIsTheValueUpToAndWithItsSemicolon)
{
    CPrinterStatus reply;
    asciiReply(&reply, "ST:04;ER:1F;INK:0102;");
    CASCIIStatusResult found;
    ASSERT_TRUE(reply.SearchASCIIStatus(2, &found));
    // The value has three characters because its semicolon is included; the prefix is kept apart.
    EXPECT_EQ(std::string(found.GetParameter(), std::size_t(found.GetParameterSize())), "1F;");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(found.GetPrefix().GetBuffer()), found.GetPrefix().GetSize()), "ER:");
    // Two ways of not being found: 18 has a prefix that does not occur in this reply, while 3 has
    // no prefix to look for.
    EXPECT_FALSE(reply.SearchASCIIStatus(18, &found));
    EXPECT_FALSE(reply.SearchASCIIStatus(3, &found));

    CPrinterStatus unterminated;
    // Without a semicolon the end of the value is unknown, so the field counts as absent and not
    // as "04".
    asciiReply(&unterminated, "ST:04");
    EXPECT_FALSE(unterminated.SearchASCIIStatus(1, &found));
}

TEST(PrinterStatus, AsciiInkEntriesBecomeThreeColumns)
{
    CPrinterStatus reply;
    asciiReply(&reply, "ST:04;INK:0102,0345;");
    CInkInfomation ink;
    ASSERT_TRUE(reply.GetInkInfomation(&ink));
    EXPECT_EQ(ink.GetInkCount(), 2);
    // An ASCII entry has no value for the first column, which is filled with zeros. The other two
    // are the entry's hexadecimal pairs: "0345" gives 3 and 0x45, which is 69.
    EXPECT_EQ(column(ink, 0), (Bytes{0, 0}));
    EXPECT_EQ(column(ink, 1), (Bytes{1, 3}));
    EXPECT_EQ(column(ink, 2), (Bytes{2, 69}));
}

TEST(PrinterStatus, BinaryInkRecordsBecomeColumnsAndAPartialRecordIsIgnored)
{
    CPrinterStatus reply;
    // The first value byte, 3, is the record size. Seven bytes follow: two records, {1, 0xA0,
    // 0x10} and {3, 0xA1, 0x20}, and a leftover 0x55 that is dropped. A column gathers the same
    // byte of each record, so column 2 is {0x10, 0x20}.
    binaryReply(&reply, {15, 8, 3, 1, 0xA0, 0x10, 3, 0xA1, 0x20, 0x55});
    CInkInfomation ink;
    ASSERT_TRUE(reply.GetInkInfomation(&ink));
    EXPECT_EQ(ink.GetInkCount(), 2);
    EXPECT_EQ(ink.GetColumnCount(), 3);
    EXPECT_EQ(column(ink, 0), (Bytes{1, 3}));
    EXPECT_EQ(column(ink, 2), (Bytes{0x10, 0x20}));

    CPrinterStatus zeroRecord;
    // A record size of 0 can't divide the value into records, so the field is refused.
    binaryReply(&zeroRecord, {15, 2, 0, 1});
    EXPECT_FALSE(zeroRecord.GetInkInfomation(&ink));
}

TEST(PrinterStatus, InkSetNumberFromTheInkCodes)
{
    struct Case {
        long type;
        Bytes codes;
        long expected;
    };
    // An expected 0 means that no ink set of the type matches, which is still a successful call.
    // Length and order count: the six codes of type 3 give 2, and the same codes with a 10 added
    // give 0.
    const Case cases[] = {
        {1, {1, 3, 4, 5, 6, 7, 10}, 1},
        {2, {11, 3, 4, 5, 6, 7, 11}, 3},
        {3, {11, 3, 4, 5, 6, 7}, 2},
        {3, {11, 3, 4, 5, 6, 7, 10}, 0},
        {4, {5, 4, 3, 1, 3, 4, 5}, 2},
        {4, {11, 3, 4, 5, 1, 6, 7, 10}, 1},
        {5, {15, 7, 6, 10, 11, 3, 4, 5}, 2},
        {6, {1, 3, 4, 5, 10, 6, 7, 15}, 1},
        {7, {5, 4, 13, 12, 16, 1, 14, 3}, 2},
        {7, {5, 4, 2, 12, 16, 1, 14, 3}, 0}, // differs from both lists only in the third code
        {8, {3, 16, 5, 6, 11, 1, 4, 10, 17, 13, 7}, 2},
        {9, {17, 15, 5, 6, 7, 16, 11, 4, 10, 3, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The record size is 1, so each code is a whole record and column 0 is the list of codes.
        // The field size counts that leading byte too: seven codes give 8.
        Bytes fields = {15, std::uint8_t(1 + c.codes.size()), 1};
        fields.insert(fields.end(), c.codes.begin(), c.codes.end());
        CPrinterStatus reply;
        binaryReply(&reply, fields);
        // Starting from -1 shows that an answer of 0 was really written.
        long result = -1;
        ASSERT_EQ(reply.GetInkSetNumber(c.type, &result), kDriverNoErr);
        EXPECT_EQ(result, c.expected);
    }
}

TEST(PrinterStatus, InkSetNumberRefusesAMissingInkFieldAndUnknownTypes)
{
    CPrinterStatus noInk;
    binaryReply(&noInk, {1, 1, 0x04});
    // The 5 must survive the refusal, so a caller's value is not replaced on failure.
    long result = 5;
    EXPECT_EQ(noInk.GetInkSetNumber(1, &result), kDriverParamErr);
    EXPECT_EQ(result, 5);

    CPrinterStatus reply;
    // The ink field is well formed with the single code 1, so the refusals below are due to the
    // types 10 and 0, just outside the range 1 to 9.
    binaryReply(&reply, {15, 2, 1, 1});
    EXPECT_EQ(reply.GetInkSetNumber(10, &result), kDriverParamErr);
    EXPECT_EQ(reply.GetInkSetNumber(0, &result), kDriverParamErr);
}

TEST(ASCIIStatus, HexDigits)
{
    // 'G' directly follows the last valid letter, and ';' is the character that ends an ASCII
    // field; both count as 0.
    const std::pair<unsigned char, int> digits[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'f', 15}, {'G', 0}, {';', 0}};
    for (auto [digit, value] : digits)
        EXPECT_EQ(UASCIIStatus::GetHexCharCodeToNumber(digit), value) << digit;
    const unsigned char pair[] = "4a";
    EXPECT_EQ(UASCIIStatus::GetHexCharCodeToNumber(pair), 0x4A);
}

} // namespace
