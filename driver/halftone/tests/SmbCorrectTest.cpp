// Duty limits and calibration on the inks' level maps.
#include <CmStruct.h>
#include <QrvStatus.h>
#include <SmbCorrect.h>

#include <halftone/tools/HostRecordBuilder.h>
#include <halftone/tools/SmbBuilder.h>

#include "MemoryScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using stipplex::tools::Bytes;
using stipplex::tools::calibrationRecord;
using stipplex::tools::SmbBuilder;

namespace {

// Level maps are read from a built resource, changed by duty factors or a calibration record, and
// compared with their earlier state. The constructor allocates the rate tables, sets up the
// colours and then reads the resource into the same total, so each test starts from fresh maps.
// Duty tests mostly compare ink amounts, which follow from the map and the rates together;
// calibration tests compare the maps themselves.
struct Tables : MemoryScope {
    explicit Tables(SmbBuilder builder = {})
    {
        total = std::make_unique<SmbTotalInfo>();
        EXPECT_EQ(qrv_alloc_dot_rate(total->table, kSmbLevels, memory), QRV_OK);
        EXPECT_EQ(QRVOutputColorCreate(&colors, 1, 0, 0), QRV_OK);
        Bytes bytes = builder.build();
        EXPECT_EQ(qrv_read_smb_resource(total.get(), bytes.data(), static_cast<uint32_t>(bytes.size()), &colors,
                      QRVColorSmbFuncList()),
            QRV_OK);
    }
    // Ink amount of ink i at input level l: the weighted rates at its level-map value.
    uint64_t amount(int ink, int level) const
    {
        const SmbBasicInfo& table = total->table[total->ink[ink].tableIndex];
        uint64_t sum = 0;
        // Widened before the multiplication, so that neither the product nor the sum wraps at 32
        // bits.
        for (int s = 0; s < table.sizeCount; ++s)
            sum += uint64_t(QRVSmbRateAt(table, total->ink[ink].levelMap[level], s, kSmbLevels)) * table.dotWeight[s];
        return sum;
    }
    // The list holds a count and then one factor per ink, where 1024 leaves the ink as it is: {1,
    // 512} halves the first ink. The other two fields stay null, so the duty list is the only
    // correction given.
    int32_t duty(std::vector<int32_t> list)
    {
        SmbCorrectData correct{nullptr, nullptr, list.data()};
        return QRVMultiDutyFactor(total.get(), &correct, kSmbLevels, memory);
    }
    std::unique_ptr<SmbTotalInfo> total;
    QrvColorInfo colors;
};

SmbBuilder smallRates()
{
    // Rates small enough that the 32-bit sums never wrap.
    SmbBuilder b;
    b.maxValue = 4080;
    return b;
}

} // namespace

TEST(SmbCorrect, DutyHalvesTheFirstInkOnly)
{
    Tables t(smallRates());
    // The duty call rewrites the level maps in place, so the amounts have to be taken first.
    std::vector<uint64_t> before(256), other(256);
    for (int l = 0; l < 256; ++l) {
        before[l] = t.amount(0, l);
        other[l] = t.amount(1, l);
    }
    ASSERT_EQ(t.duty({1, 512}), QRV_OK);
    for (int l = 0; l < 256; ++l) {
        SCOPED_TRACE(l);
        // The map can only pick among existing rates, so half the ink is met to within a 256th of
        // the top amount, plus one for rounding.
        EXPECT_NEAR(double(t.amount(0, l)), before[l] / 2.0, before[255] / 256.0 + 1);
        EXPECT_EQ(t.amount(1, l), other[l]);
    }
}

TEST(SmbCorrect, LargeDutyCapsAtTheTopAndZeroLevelsStay)
{
    SmbBuilder b = smallRates();
    // No ink at all for the first 20 levels.
    b.rate = [](int level, int size) { return static_cast<uint32_t>(level < 20 || size != 2 ? 0 : (level - 19) * 16); };
    Tables t(b);
    int32_t first = t.total->ink[0].levelMap[0];
    int32_t top = t.total->ink[0].levelMap[255];
    // 8192 / 1024 is 8 times the ink, the largest factor accepted; 8193 is refused in the list
    // rules below.
    ASSERT_EQ(t.duty({1, 8192}), QRV_OK);
    for (int l = 0; l < 20; ++l)
        EXPECT_EQ(t.total->ink[0].levelMap[l], first) << l;
    // 8 times the ink reaches the top amount by about level 19 + 236 / 8.
    for (int l = 60; l < 256; ++l)
        EXPECT_EQ(t.total->ink[0].levelMap[l], top) << l;
    // Level 21 has a rate of 32, and 8 times that is 256, far below 3776, so it must not be capped
    // yet.
    EXPECT_LT(t.total->ink[0].levelMap[21], top);
}

TEST(SmbCorrect, DutyListRules)
{
    Tables t(smallRates());
    EXPECT_EQ(t.duty({-1}), QRV_ERR_INIT_ARGUMENT);
    EXPECT_EQ(t.duty({1, 0}), QRV_ERR_INIT_ARGUMENT);
    EXPECT_EQ(t.duty({1, 8193}), QRV_ERR_INIT_ARGUMENT);
    // A count of -3 is accepted where -1 is an error.
    EXPECT_EQ(t.duty({-3}), QRV_OK);
    EXPECT_EQ(t.duty({0}), QRV_OK);
    // A fresh map holds 256 per level, so 25600 here shows that neither the refused nor the
    // accepted lists above moved it.
    EXPECT_EQ(t.total->ink[0].levelMap[100], 100 * 256);

    int32_t duty[10];
    // A null list gives a count of 0 and neutral factors up to the last of the ten entries.
    EXPECT_EQ(QRVGetMultiDuty(duty, nullptr), 0);
    EXPECT_EQ(duty[9], 1024);
    std::vector<int32_t> list = {3, 512, 9000, 7};
    // A marker in the third entry: reading stops at 9000, which is out of range but already
    // stored, so the 7 never replaces the marker.
    duty[2] = 55;
    EXPECT_EQ(QRVGetMultiDuty(duty, list.data()), -1);
    EXPECT_EQ(duty[1], 9000);
    EXPECT_EQ(duty[2], 55);
    list = {2, 512, 300};
    EXPECT_EQ(QRVGetMultiDuty(duty, list.data()), 2);
    // A valid list of two resets the entries after it to 1024, which clears the marker.
    EXPECT_EQ(duty[2], 1024);
    list = {-1};
    EXPECT_EQ(QRVGetMultiDuty(duty, list.data()), -1);
}

TEST(SmbCorrect, CalibrationTables)
{
    std::vector<uint16_t> identity(256), zero(256, 0);
    for (int j = 0; j < 256; ++j)
        identity[j] = static_cast<uint16_t>(16 * j);
    struct Case {
        const char* name;
        Bytes record;
        int ink;
        bool changed;
    } cases[] = {
        {"identity table", calibrationRecord({{1, identity}}), 0, false},
        {"zero table", calibrationRecord({{1, zero}}), 0, true},
        {"ink the set does not have", calibrationRecord({{9, zero}}), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables t;
        // A map unlike the fresh one, from 1000 to 52000 in steps of 200, so an unwanted reset
        // would show; the zero table flattens it to its first value, 1000.
        for (int l = 0; l < 256; ++l)
            t.total->ink[0].levelMap[l] = 1000 + 200 * l;
        std::vector<int32_t> before(t.total->ink[0].levelMap, t.total->ink[0].levelMap + 256);
        int32_t applied = 0;
        ASSERT_EQ(qrv_smb_calibration(t.total.get(), &applied, c.record.data(), &t.colors, t.memory), QRV_OK);
        // Counts the record as handled even when its ink is not in the set and no map changes.
        EXPECT_EQ(applied, 1);
        std::vector<int32_t> after(t.total->ink[0].levelMap, t.total->ink[0].levelMap + 256);
        if (c.changed)
            EXPECT_EQ(after, std::vector<int32_t>(256, 1000));
        else
            EXPECT_EQ(after, before);
    }
}

TEST(SmbCorrect, BrokenCalibrationChangesNothingButCounts)
{
    // A zero table would flatten the map if it were applied, so an unchanged level 100 proves that
    // the record was skipped.
    std::vector<uint16_t> zero(256, 0);
    Bytes wrongMagic = calibrationRecord({{1, zero}});
    wrongMagic[8] = 1;
    Bytes tableOutside = calibrationRecord({{1, zero}});
    tableOutside[32] = 0xF0;
    tableOutside[33] = 0x7F;
    Bytes tooSmall = calibrationRecord({{1, zero}});
    tooSmall[0] = 10;
    tooSmall[1] = 0;
    for (const Bytes& record : {wrongMagic, tableOutside, tooSmall}) {
        Tables t;
        int32_t applied = 0;
        // A broken record is not an error for the caller: the status is still QRV_OK and the count
        // still rises.
        ASSERT_EQ(qrv_smb_calibration(t.total.get(), &applied, record.data(), &t.colors, t.memory), QRV_OK);
        EXPECT_EQ(applied, 1);
        EXPECT_EQ(t.total->ink[0].levelMap[100], 100 * 256);
    }
    Tables t;
    int32_t applied = 0;
    EXPECT_EQ(qrv_smb_calibration(t.total.get(), &applied, nullptr, &t.colors, t.memory), QRV_OK);
    // Unlike a broken record, a null one is not counted.
    EXPECT_EQ(applied, 0);
}
