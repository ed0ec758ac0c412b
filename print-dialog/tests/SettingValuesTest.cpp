// Setting values, their ordered arrays and their ranges of allowed values.
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DataRange.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Flattens the array to its codes in storage order, so one vector comparison checks both which
// codes are present and where they sit.
std::vector<DataID> codesOf(const CDRXV2DataArray& array)
{
    std::vector<DataID> codes;
    for (const auto& entry : array.getDataArray())
        codes.push_back(entry->getDataID());
    return codes;
}

// The texts go in exactly as written, which lets a test pass odd forms such as "+7" or "08". An
// empty list still gives an array value, just one without elements.
platform::Ref<CDRXV2DataRange> rangeOf(std::initializer_list<const char*> texts)
{
    auto list = platform::Value::array();
    for (const auto* text : texts)
        list.append(text);
    return CDRXV2DataRange::initWithRangeArray(list);
}

constexpr DataID A = drxDataID("Medi");
constexpr DataID B = drxDataID("Qual");
constexpr DataID C = drxDataID("PSrc");
constexpr DataID D = drxDataID("Size");

TEST(SettingValues, ANewPairHasNoCodeAndTheInvalidValue)
{
    CDRXV2Data data;
    EXPECT_EQ(data.getDataID(), 0u);
    EXPECT_EQ(data.getDataValue(), kDRXInvalidDataValue);
    // Pins the invalid value to the smallest 64-bit integer, so a setting can't use that number as
    // an ordinary value.
    EXPECT_EQ(data.getDataValueString(), "-9223372036854775808");
    data.setupData(B, 3);
    EXPECT_EQ(data.getDataIDString(), "NVIJ_Qual");
}

TEST(SettingValues, AnArrayKeepsOneEntryPerCodeWhereItWasFirstAdded)
{
    CDRXV2DataArray array;
    ASSERT_TRUE(array.isValid());
    array.addData(A, 1);
    array.addData(B, 2);
    array.addData(C, 3);
    // The second add of A overwrites 1 with 9 but leaves A in front, so the array still holds
    // three entries.
    array.addData(A, 9);
    EXPECT_EQ(codesOf(array), (std::vector<DataID> { A, B, C }));
    std::int64_t value = 0;
    EXPECT_EQ(array.findDataValue(A, value), 0);
    EXPECT_EQ(value, 9);

    // Only a new code goes to the top. C already sits third and stays there, while D below is new
    // and moves in front of A.
    array.addDataToTop(C, 4);
    EXPECT_EQ(codesOf(array), (std::vector<DataID> { A, B, C })) << "a present code stays where it is";
    array.addDataToTop(D, 5);
    EXPECT_EQ(codesOf(array), (std::vector<DataID> { D, A, B, C }));
}

TEST(SettingValues, LookingUpAnAbsentCodeAndIndexesPastTheEnd)
{
    CDRXV2DataArray array;
    array.addData(A, 1);
    // This pointer is never followed. It is merely not null, so the null found afterwards proves
    // that a failed search writes its outputs; the 7 in index serves the same end.
    CDRXV2Data* found = reinterpret_cast<CDRXV2Data*>(1);
    std::uint32_t index = 7;
    EXPECT_FALSE(array.findData(B, &found, &index));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(index, 0xFFFFFFFFu);
    std::int64_t value = 42;
    // Unlike findData, a failed value lookup leaves the caller's variable alone, so 42 survives.
    EXPECT_EQ(array.findDataValue(B, value), -50);
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(array.isExistData(B));
    EXPECT_EQ(array.getData(1), nullptr);
}

TEST(SettingValues, AppendingReplacesInPlaceAndAddsNewCodesAtTheEnd)
{
    CDRXV2DataArray array;
    array.addData(A, 1);
    array.addData(B, 2);
    EXPECT_EQ(array.appendData(nullptr), 0);
    CDRXV2DataArray empty;
    EXPECT_EQ(array.appendData(&empty), 0);
    EXPECT_EQ(array.getDataCount(), 2u);

    CDRXV2DataArray other;
    other.addData(C, 3);
    // C is new and goes to the end, while A takes 7 in its old place. The order in the other array
    // therefore doesn't reorder codes already present.
    other.addData(A, 7);
    EXPECT_EQ(array.appendData(&other), 0);
    EXPECT_EQ(codesOf(array), (std::vector<DataID> { A, B, C }));
    EXPECT_EQ(array.getData(0)->getDataValue(), 7);
    // Every code is already present here, so entries are only replaced and the count stays at 3.
    EXPECT_EQ(array.appendData(&array), 0) << "appending an array to itself ends";
    EXPECT_EQ(array.getDataCount(), 3u);
    array.clearAllData();
    EXPECT_TRUE(array.isEmpty());
}

TEST(SettingValues, RangeKinds)
{
    const struct {
        std::initializer_list<const char*> texts;
        // On/off needs exactly the values 0 and 1, in either order; a third value or a different
        // pair makes all three answers false.
        bool disabled, onlyOne, onOff;
    } cases[] = {
        { {}, true, false, false },
        { { "3" }, false, true, false },
        { { "0", "1" }, false, false, true },
        { { "1", "0" }, false, false, true },
        { { "1", "2" }, false, false, false },
        { { "0", "1", "2" }, false, false, false },
    };
    for (const auto& entry : cases) {
        auto range = rangeOf(entry.texts);
        SCOPED_TRACE(range->getAvailableRangeCount());
        EXPECT_EQ(range->isDisable(), entry.disabled);
        EXPECT_EQ(range->isCanSetOnlyOneValue(), entry.onlyOne);
        EXPECT_EQ(range->isCanSetOnOff(), entry.onOff);
    }
    // A value that is no array gives no range object at all, whereas an empty array gives a
    // disabled range.
    EXPECT_FALSE(CDRXV2DataRange::initWithRangeArray(platform::Value()));
}

TEST(SettingValues, RangeValuesAreFoundByTheirPlainDecimalText)
{
    // The number asked for is turned into text and compared: -3 becomes "-3" and matches at index
    // 1, but 7 becomes "7", which differs from "+7".
    auto range = rangeOf({ "5", "-3", "12", "+7", "08" });
    std::uint32_t index = 99;
    EXPECT_EQ(range->getIndex(index, -3), 0);
    EXPECT_EQ(index, 1u);
    index = 99;
    EXPECT_EQ(range->getIndex(index, 7), -50);
    EXPECT_EQ(index, 99u);
    EXPECT_FALSE(range->isCanSet(8)) << "a leading zero never matches";
    // Five entries have indexes 0 to 4. Past the end the text form returns nothing and the number
    // form 0, so only the text form tells a missing entry from a stored "0".
    EXPECT_EQ(range->getStringDataOfIndex(5), std::nullopt);
    EXPECT_EQ(range->getDataOfIndex(5), 0);
}

TEST(SettingValues, ValuesBeyondThirtyTwoBitsAreReadWhole)
{
    auto range = rangeOf({ "5", "-3", "12" });
    EXPECT_EQ(range->getMinValue(), -3);
    EXPECT_EQ(range->getMaxValue(), 12);
    // 4294967296 is 2 to the power 32, whose low 32 bits are all zero. Cut to 32 bits it would
    // read as 0, and "1" would wrongly become the maximum.
    auto wide = rangeOf({ "4294967296", "-4294967296", "1" });
    EXPECT_EQ(wide->getDataOfIndex(0), 4294967296LL);
    EXPECT_EQ(wide->getMaxValue(), 4294967296LL);
    EXPECT_EQ(wide->getMinValue(), -4294967296LL);
    // The first two texts lie outside the 64-bit range and stop at its limits; the third is
    // exactly the lower limit and fits.
    auto huge = rangeOf({ "99999999999999999999", "-99999999999999999999", "-9223372036854775808" });
    EXPECT_EQ(huge->getDataOfIndex(0), std::numeric_limits<std::int64_t>::max()) << "clamped, not wrapped";
    EXPECT_EQ(huge->getDataOfIndex(1), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(huge->getDataOfIndex(2), std::numeric_limits<std::int64_t>::min());
    auto empty = rangeOf({});
    EXPECT_EQ(empty->getMinValue(), kDRXInvalidDataValue);
    EXPECT_EQ(empty->getMaxValue(), kDRXInvalidDataValue);
}

} // namespace
