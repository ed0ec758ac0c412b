// Ink-set tables, the index array and the byte utilities.
#include <ByteUtil.h>
#include <OutputColor.h>
#include <QrvStatus.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> codes(const QrvColorInfo& info)
{
    return std::vector<int32_t>(info.codes, info.codes + kMaxInks);
}

} // namespace

TEST(OutputColor, BuildsTheRecordWithTheBlackCode)
{
    QrvColorInfo info;
    ASSERT_EQ(QRVOutputColorCreate(&info, 1, 12, 0), QRV_OK);
    EXPECT_EQ(info.count, 4);
    EXPECT_EQ(info.blackSlot, 3);
    EXPECT_EQ(codes(info), (std::vector<int32_t>{1, 2, 3, 12, 255, 255, 255, 255, 255, 255}));

    ASSERT_EQ(QRVOutputColorCreate(&info, 10, 0, 0), QRV_OK);
    EXPECT_EQ(info.blackSlot, -1);
    EXPECT_EQ(info.codes[3], 12);
    EXPECT_EQ(info.codes[7], 13);

    ASSERT_EQ(QRVOutputColorCreate(&info, 32, 0, 0), QRV_OK);
    EXPECT_EQ(info.count, 0);
    EXPECT_EQ(info.codes[0], 255);

    ASSERT_EQ(QRVOutputColorCreate(&info, 25, 0, 1), QRV_OK);
    EXPECT_EQ(info.count, 7);
    ASSERT_EQ(QRVOutputColorCreate(&info, 25, 0, 0), QRV_OK);
    EXPECT_EQ(info.count, 5);

    EXPECT_EQ(QRVOutputColorCreate(&info, 40, 0, 0), QRV_ERR_INIT_ARGUMENT);
    EXPECT_EQ(QRVOutputColorCreate(&info, -1, 0, 0), QRV_ERR_INIT_ARGUMENT);
    EXPECT_EQ(QRVOutputColorCreate(&info, 1, -1, 0), QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVOutputColorCreate(nullptr, 1, 0, 0), QRV_ERR_BAD_OBJECT);
}

TEST(OutputColor, QuestionsAboutTheRecord)
{
    QrvColorInfo info;
    ASSERT_EQ(QRVOutputColorCreate(&info, 1, 1, 0), QRV_OK);  // black code 1 repeats cyan
    EXPECT_EQ(QRVOutputColorOrder(&info, 1), 0);
    EXPECT_EQ(QRVOutputColorOrder(&info, 9), -1);
    EXPECT_EQ(QRVOutputColorCode(&info, 3), 1);
    EXPECT_EQ(QRVOutputColorCode(&info, 4), 255);
    EXPECT_EQ(QRVOutputColorCode(&info, -1), 255);
    EXPECT_EQ(QRVOutputColorCode(nullptr, 0), 255);
    EXPECT_EQ(QRVOutputColorNum(nullptr), 0);
    EXPECT_EQ(QRVGetAllOutColorCode(nullptr), nullptr);
}

TEST(OutputColor, IndexArrayFallsBackToGenericBlackThenDefault)
{
    QrvColorInfo withBlack;
    ASSERT_EQ(QRVOutputColorCreate(&withBlack, 1, 12, 0), QRV_OK);
    QrvColorInfo noBlack;
    ASSERT_EQ(QRVOutputColorCreate(&noBlack, 10, 0, 0), QRV_OK);
    struct Case {
        const char* name;
        const QrvColorInfo* info;
        std::vector<int32_t> list;
        int position;
        int32_t expected;
    } cases[] = {
        {"12 missing, generic black present", &withBlack, {1, 2, 3, 0}, 3, 3},
        {"12 missing, only default", &withBlack, {254, 1, 2, 3}, 3, 0},
        {"12 present", &withBlack, {12, 1, 2, 3, 0}, 3, 0},
        {"no black slot maps straight to default", &noBlack, {1, 0, 254}, 3, 2},
        {"nothing fits", &withBlack, {1, 2, 3}, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t index[kMaxInks];
        QRVOutputColorIdexArray(index, c.info, c.list.data(), static_cast<int>(c.list.size()));
        EXPECT_EQ(index[c.position], c.expected);
        EXPECT_EQ(index[kMaxInks - 1], -1);
    }
    int32_t index[kMaxInks];
    QRVOutputColorIdexArray(index, &withBlack, nullptr, 0);
    EXPECT_EQ(index[0], -1);
}

TEST(OutputColor, SpecialDotSizeRows)
{
    int32_t values[kMaxInks] = {};
    EXPECT_EQ(QRVGetSpecialColDotSizeNum(values, nullptr), 1);
    const Mode2ColorInfoSpecial* row = QRVGetSpecialColInfo(25, 66);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(QRVGetSpecialColDotSizeNum(values, row), 0);
    EXPECT_EQ(std::vector<int32_t>(values, values + 5), (std::vector<int32_t>{3, 6, 6, 3, 3}));
    EXPECT_EQ(QRVGetSpecialColInfo(1, 34), nullptr);
}

TEST(ByteUtil, DecimalAndLittleEndianReaders)
{
    struct Case {
        const char* text;
        int n;
        int32_t expected;
    } cases[] = {{"12-3", 4, -123}, {"-", 1, 0}, {"7x9", 3, 7}, {"55", 0, 0}, {"42", 1, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(qrv_a2i(reinterpret_cast<const uint8_t*>(c.text), c.n), c.expected) << c.text;
    const uint8_t le[] = {0xFE, 0xFF, 0x34, 0x12};
    EXPECT_EQ(qrv_read_le_16bit(le), 0xFFFE);
    EXPECT_EQ(qrv_read_le_signed_16bit(le), -2);
    EXPECT_EQ(qrv_le_to_uint32(le), 0x1234FFFEu);
    EXPECT_EQ(qrv_le_to_int32(le), 0x1234FFFE);
    const uint8_t a[] = "abc", b[] = "abd";
    EXPECT_EQ(qrv_strcmp(a, a), 0);
    EXPECT_EQ(qrv_strcmp(a, b), 1);
    EXPECT_EQ(qrv_strncmp(a, b, 2), 0);
    EXPECT_EQ(qrv_strncmp(a, b, 3), 1);
    EXPECT_EQ(qrv_strncmp(a, b, -1), 0);
}
