// Date and time readers and writers.
#include <netsetup/core/CKLDateTime.h>

#include <gtest/gtest.h>

#include <testing/netsetup/KLTestSupport.h>

#include <string>

namespace {

std::string byteForm(const CKLDateTime& value)
{
    CKLByteArray bytes = value.ToByteArray();
    const unsigned char* b = bytes.GetBuffer(0, -1);
    return std::string(reinterpret_cast<const char*>(b), static_cast<size_t>(bytes.GetDataLength()));
}

} // namespace

TEST(KLDateTime, TextAcceptRejectTable)
{
    struct Case {
        const char* text;
        bool accepted;
        const char* printed; // what ToString gives afterwards (unchanged value when rejected)
        bool zone;
        int offset;
    } cases[] = {
        {"2024/03/05 07:08:09+09:00", true, "2024/03/05 07:08:09+09:00", true, 540},
        {"2024/03/05 07:08:09.123", true, "2024/03/05 07:08:09", false, 0},
        {"2024/03/05 07:08:09", true, "2024/03/05 07:08:09", false, 0},
        {"2024/03/05 07:08:09+13:00", true, "2024/03/05 07:08:09+13:00", true, 780},
        {"2024/03/05 07:08:09-01:30", true, "2024/03/05 07:08:09-01:30", true, -90},
        {"2024/03/05 07:08:09.500+00:00", true, "2024/03/05 07:08:09+00:00", true, 0},
        {"2024/03/05 07:08:09+14:00", true, "2024/03/05 07:08:09", false, 0},
        {"2024/03/05 07:08:09 09:00", true, "2024/03/05 07:08:09", false, 0},
        {"2024/02/31 00:00:00", true, "2024/02/31 00:00:00", false, 0},
        {"2024/03/05 07:08:09+13:30", false, "00/00/00 00:00:00", false, 0},
        {"2024/03/05 07:08:09-12:01", false, "00/00/00 00:00:00", false, 0},
        {"1969/12/31 23:59:59", false, "00/00/00 00:00:00", false, 0},
        {"2024/13/01 00:00:00", false, "00/00/00 00:00:00", false, 0},
        {"2024/01/00 00:00:00", false, "00/00/00 00:00:00", false, 0},
        {"2024/01/01 24:00:00", false, "00/00/00 00:00:00", false, 0},
        {"2024-03-05 07:08:09", false, "00/00/00 00:00:00", false, 0},
        {"7:30", false, "00/00/00 00:00:00", false, 0},
        {"2024/03/05 07:08:09x123", false, "00/00/00 00:00:00", false, 0},
        {"abcd/03/05 07:08:09", false, "00/00/00 00:00:00", false, 0},
        {"", false, "00/00/00 00:00:00", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CKLDateTime value;
        EXPECT_EQ(value.Set(c.text), c.accepted);
        EXPECT_EQ(klText(value.ToString()), c.printed);
        EXPECT_EQ(value.IsSupportTimeZone(), c.zone);
        EXPECT_EQ(value.GetTimeZone(), c.offset);
    }
}

TEST(KLDateTime, ByteForms)
{
    CKLDateTime value;
    ASSERT_TRUE(value.Set("2024/03/05 07:08:09+09:00"));
    EXPECT_EQ(byteForm(value), std::string("\x07\xE8\x03\x05\x07\x08\x09\x00\x2B\x09\x00", 11));
    ASSERT_TRUE(value.Set("2024/03/05 07:08:09.123"));
    EXPECT_EQ(byteForm(value)[7], 1);

    CKLDateTime bytes;
    const unsigned char eight[] = {0x07, 0xE8, 0x03, 0x05, 0x07, 0x08, 0x09, 0x05};
    bytes.Set(eight, 8);
    EXPECT_EQ(klText(bytes.ToString()), "2024/03/05 07:08:09");
    EXPECT_EQ(bytes.GetMillisecondsInMinute(), 9500);
    unsigned char tenths[8];
    std::copy(eight, eight + 8, tenths);
    tenths[7] = 10;
    CKLDateTime unchanged;
    unchanged.Set(tenths, 8);
    EXPECT_EQ(klText(unchanged.ToString()), "00/00/00 00:00:00");
    const unsigned char badSign[] = {0x07, 0xE8, 0x03, 0x05, 0x07, 0x08, 0x09, 0x00, 'x', 1, 0};
    unchanged.Set(badSign, 11);
    EXPECT_EQ(klText(unchanged.ToString()), "00/00/00 00:00:00");
    unchanged.Set(eight, 7);
    EXPECT_EQ(klText(unchanged.ToString()), "00/00/00 00:00:00");
}

TEST(KLDateTime, FaxTimeAndParts)
{
    CKLDateTime fax;
    ASSERT_TRUE(fax.Set("07:30"));
    EXPECT_EQ(klText(fax.ToString()), "07:30");
    EXPECT_EQ(byteForm(fax), "\x07\x1E");
    EXPECT_EQ(fax.GetYear(), 1970);
    const unsigned char badFax[] = {24, 0};
    fax.Set(badFax, 2);
    EXPECT_EQ(klText(fax.ToString()), "07:30");

    CKLDateTime zoned;
    ASSERT_TRUE(zoned.Set("2024/03/05 07:08:09+09:00"));
    zoned.Clear();
    EXPECT_EQ(klText(zoned.ToString()), "00/00/00 00:00:00+09:00");

    CKLDateTime parts;
    const unsigned char withHalf[] = {0x07, 0xE8, 0x03, 0x05, 0x07, 0x08, 0x09, 0x05};
    parts.Set(withHalf, 8);
    parts.SetHour(10);
    EXPECT_EQ(parts.GetMillisecondsInMinute(), 9000);
    parts.SetDate(2024, 2, 30);
    EXPECT_EQ(parts.GetDay(), 30);
    EXPECT_EQ(klText(CKLDateTime::zeroPadding(5, 2)), "05");
    EXPECT_EQ(klText(CKLDateTime::zeroPadding(2024, 2)), "2024");
}

TEST(KLDateTime, ElapsedSeconds)
{
    CKLDateTime later;
    CKLDateTime earlier;
    ASSERT_TRUE(later.Set("2024/03/05 07:08:09"));
    ASSERT_TRUE(earlier.Set("2024/03/05 07:07:09"));
    EXPECT_EQ(later.GetElapsedTime(earlier), 60);
    EXPECT_EQ(earlier.GetElapsedTime(later), -60);
    EXPECT_TRUE(later.Equals(later));
    EXPECT_FALSE(later.Equals(earlier));
}
