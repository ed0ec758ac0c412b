// Printer-id correction: configuration and rate-table resources from the builders, the cases that
// give no record, the factors and the refusals.
#include <IdCorrect.h>
#include <QrvStatus.h>
#include <SmbCorrect.h>

#include <halftone/tools/IdCorrectionBuilder.h>
#include <halftone/tools/ResourceSet.h>
#include <halftone/tools/SmbBuilder.h>

#include "MemoryScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace stipplex::tools;

namespace {

// Resource key under which the fixture stores the rate table, and the key that run() passes unless
// a case overrides it.
constexpr int kRateTable = 300;
const uint8_t kId1[16] = "0K";
// The version 1 case in CasesWithoutARecord puts this same text in its mode list, so the two
// strings have to change together.
const uint8_t kId2[16] = "SYNTH01";

// Builds one entry with four inks of three dot sizes, each size naming two positions in the id
// values. Ink 0 here is black and uses {0, 1}, ink 1 is cyan and uses {2, 3}. The index 255 is
// accepted although the tests supply only 12 id values, while 40 and 41 are refused in Refusals.
IdConfigBuilder fourInkConfig()
{
    IdConfigBuilder config;
    IdConfigEntry entry;
    // Black first, then cyan, magenta, yellow; three dot sizes, two id values averaged each.
    for (int ink = 0; ink < 4; ++ink)
        entry.indices.push_back({{uint8_t(2 * ink), uint8_t(2 * ink + 1)}, {8, 9}, {10, 255}});
    config.entries.push_back(entry);
    return config;
}

// Gives each ink three tables, one per dot size in fourInkConfig(), that return 128 for whatever
// id value is looked up. Format 0 spells out 256 entries. Format 1 stores a line as x0, y0, x1,
// y1, so {0, 128, 255, 128} is a level line. NeutralFactorsLeaveTheLevelMaps relies on both
// formats giving the same result.
IdRateTableBuilder flatRates(int format = 0)
{
    IdRateTableBuilder rates;
    rates.format = format;
    // Cyan comes first and black last, unlike the configuration. NeutralFactorsLeaveTheLevelMaps
    // erases the first element to drop cyan.
    for (uint16_t code : {1, 2, 3, 0}) {
        IdRateTableBuilder::Ink ink{code, {}};
        for (int k = 0; k < 3; ++k)
            ink.tables.push_back(format == 0 ? std::vector<uint16_t>(256, 128) : std::vector<uint16_t>{0, 128, 255, 128});
        rates.inks.push_back(ink);
    }
    return rates;
}

// Holds what one correction call needs: both resources behind a resource manager, a loaded SMB set
// with its level maps, the output colours and the mode. A test builds a new one for each
// configuration or rate table it tries.
struct Fixture : MemoryScope {
    Fixture(const Bytes& config, const Bytes& rates)
    {
        set.set(kIdConfigResource, config);
        set.set(kRateTable, rates);
        dictionary = set.dictionary();
        int32_t status = 0;
        resources = QRVCreateResMgr(memory, dictionary.object(), &status);
        total = std::make_unique<SmbTotalInfo>();
        EXPECT_EQ(qrv_alloc_dot_rate(total->table, kSmbLevels, memory), QRV_OK);
        // The same colours serve the SMB read and the correction, so both number the inks alike: 0
        // is cyan, 1 magenta and 3 black in the tests below.
        EXPECT_EQ(QRVOutputColorCreate(&colors, 1, 0, 0), QRV_OK);
        SmbBuilder smb;
        smb.maxValue = 4080;
        Bytes bytes = smb.build();
        EXPECT_EQ(qrv_read_smb_resource(total.get(), bytes.data(), static_cast<uint32_t>(bytes.size()), &colors,
                      QRVColorSmbFuncList()),
            QRV_OK);
        // The mode keeps pointers to the id texts, not copies, so a text assigned later must
        // outlive the call that reads it.
        mode = {kId1, kId2, 1, 2};
    }
    // The body runs before the members and the MemoryScope base are destroyed, so the manager is
    // deleted while its dictionary and memory still exist.
    ~Fixture()
    {
        EXPECT_EQ(QRVDeleteResMgr(resources), QRV_OK);
    }
    // Runs the correction on the loaded SMB set and leaves the outcome in record. A null data
    // stands for absent correction data, which is a different case from data whose values are all
    // 0.
    int32_t run(const Bytes* data, int32_t key = kRateTable, const int32_t* duty = nullptr)
    {
        return qrv_smb_id_correction(total.get(), &record, key, data ? data->data() : nullptr, duty, &colors, &mode,
            memory, resources, kSmbLevels);
    }
    // Returns a copy of the 256 levels, so a map taken before run() stays as it was while the
    // correction rewrites the original.
    std::vector<int32_t> map(int ink) const { return {total->ink[ink].levelMap, total->ink[ink].levelMap + 256}; }

    ResourceSet set;
    platform::Value dictionary;
    ResManageInfo* resources;
    std::unique_ptr<SmbTotalInfo> total;
    QrvColorInfo colors;
    IdCorrectModeInfo mode;
    // Starts as a non-null dummy that must not be dereferenced. A test that finds null after run()
    // then knows that the call itself stored it.
    SmbIdCorrectInfo* record = reinterpret_cast<SmbIdCorrectInfo*>(1);
};

} // namespace

TEST(IdCorrect, ConfigurationGivesPerInkIndices)
{
    Fixture f(fourInkConfig().build(), flatRates().build());
    ASSERT_EQ(f.run(nullptr), QRV_OK);  // no correction data: the record is kept for the blob
    ASSERT_NE(f.record, nullptr);
    // Black was pushed first in the configuration but is found at output ink 3, so the lookup goes
    // by ink and not by entry order. Its first dot size holds {0, 1}, hence index[0][1] is 1.
    // Cyan, at output ink 0, holds {2, 3}.
    const PrtIdOffset* black = qrv_get_prt_id_offset(f.record, 3);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->sizeCount, 3);
    EXPECT_EQ(black->valueCount, 2);
    EXPECT_EQ(black->index[0][1], 1);
    EXPECT_EQ(qrv_get_prt_id_offset(f.record, 0)->index[0][0], 2);
    // Every rate is 128, so this shows that the tables were loaded but says nothing about the
    // order of the axes.
    EXPECT_EQ(qrv_get_rate_data(f.record)->rate[2][1][40], 128);
    EXPECT_EQ(qrv_get_prt_id_offset(nullptr, 0), nullptr);
}

// Each case must succeed, store a null record and leave the level map as it was. A missing record
// is thus a normal result, and callers can't read it as a failure.
TEST(IdCorrect, CasesWithoutARecord)
{
    IdConfigBuilder zeroOffset = fourInkConfig();
    zeroOffset.entries[0].zeroOffset = true;
    IdConfigBuilder otherInkSet = fourInkConfig();
    otherInkSet.entries[0].inkSet = 3;
    IdConfigV1Builder modeOff;
    // Keyed by the text of kId2, which the fixture passes as the second id.
    modeOff.modes = {{"SYNTH01", 255}};
    Bytes zeros = idCorrectionData(std::vector<uint8_t>(12, 0));
    struct Case {
        const char* name;
        Bytes config;
        const Bytes* data;
        int32_t key;
    } cases[] = {
        {"key -1", fourInkConfig().build(), &zeros, -1},
        {"entry offset 0", zeroOffset.build(), &zeros, kRateTable},
        {"no entry for the ink set", otherInkSet.build(), &zeros, kRateTable},
        {"version 1 mode byte 255", modeOff.build(), &zeros, kRateTable},
        {"all id values 0", fourInkConfig().build(), &zeros, kRateTable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.config, flatRates().build());
        // Taken after the constructor has read the SMB resource, so it holds the uncorrected
        // levels.
        std::vector<int32_t> before = f.map(0);
        EXPECT_EQ(f.run(c.data, c.key), QRV_OK);
        EXPECT_EQ(f.record, nullptr);
        EXPECT_EQ(f.map(0), before);
    }
}

// A rate of 128 is neutral, so the varied id values 10 to 120 must not matter. Ink 0 takes the
// path of an ink without a table and ink 3 the path of a flat table; both may move a level by one
// at most.
TEST(IdCorrect, NeutralFactorsLeaveTheLevelMaps)
{
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        IdRateTableBuilder rates = flatRates(format);
        rates.inks.erase(rates.inks.begin());  // cyan missing: the neutral factor
        Fixture f(fourInkConfig().build(), rates.build());
        Bytes data = idCorrectionData({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
        std::vector<int32_t> before = f.map(0);
        std::vector<int32_t> black = f.map(3);
        ASSERT_EQ(f.run(&data), QRV_OK);
        ASSERT_NE(f.record, nullptr);
        EXPECT_EQ(f.record->idCount, 12);
        for (int l = 0; l < 256; ++l) {
            EXPECT_NEAR(f.map(0)[l], before[l], 1) << l;
            EXPECT_NEAR(f.map(3)[l], black[l], 1) << l;
        }
    }
}

// The line runs from (0, 0) to (255, 255), so an id value of 255 gives the rate 255, which is 127
// above the neutral 128. The limit fits this: 98048 = 65536 + 127 * 256.
TEST(IdCorrect, SteepLineRaisesTheFactorToItsLimit)
{
    IdRateTableBuilder rates = flatRates(1);
    for (auto& ink : rates.inks)
        for (auto& points : ink.tables)
            points = {0, 0, 255, 255};
    Fixture f(fourInkConfig().build(), rates.build());
    Bytes data = idCorrectionData(std::vector<uint8_t>(12, 255));
    std::vector<int32_t> before = f.map(1);
    ASSERT_EQ(f.run(&data), QRV_OK);
    ASSERT_NE(f.record, nullptr);
    // Factor 98048 / 65536: each level asks for 1.5 times its ink, so it lands higher on the rates.
    int higher = 0;
    for (int l = 1; l < 256; ++l) {
        EXPECT_GE(f.map(1)[l], before[l]) << l;
        higher += f.map(1)[l] > before[l];
    }
    // Not all levels can rise, because those near the top run into the end of the rates. Level 255
    // has nothing above it and must stay put.
    EXPECT_GT(higher, 150);
    EXPECT_EQ(f.map(1)[255], before[255]);
}

// Breaks one input at a time and checks which status comes back. Configuration faults, rate faults
// and bad arguments have separate codes, so a changed order of checks can show up here as a
// different code.
TEST(IdCorrect, Refusals)
{
    Bytes data = idCorrectionData({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Bytes badConfig = fourInkConfig().build();
    badConfig[1] = 'X';
    Bytes version3 = fourInkConfig().build();
    version3[8] = 3;
    Bytes badRates = flatRates().build();
    badRates[16] = 3;
    // Both points have x = 5, so the line would need the slope (130 - 128) / (5 - 5).
    IdRateTableBuilder samePoints = flatRates(1);
    samePoints.inks[0].tables[0] = {5, 128, 5, 130};
    // The configuration is well formed in itself; 40 and 41 are out of range only against the 12
    // id values, and the status is the rate error, not the configuration error.
    IdConfigBuilder shortIndex = fourInkConfig();
    shortIndex.entries[0].indices[1][0] = {40, 41};
    // Black loses one dot size, which leaves 11 in all where four inks of three need 12.
    IdConfigBuilder wrongTotal = fourInkConfig();
    wrongTotal.entries[0].indices[0].pop_back();
    Bytes oneValue = idCorrectionData({});
    std::vector<int32_t> badDuty = {1, 0};
    // The cases own their configuration and rate bytes but only point to the data and duty values,
    // so those locals must outlive the loop.
    struct Case {
        const char* name;
        Bytes config, rates;
        const Bytes* data;
        const int32_t* duty;
        int32_t expected;
    } cases[] = {
        {"configuration signature", badConfig, flatRates().build(), &data, nullptr, QRV_ERR_ID_CONFIG},
        {"configuration version 3", version3, flatRates().build(), &data, nullptr, QRV_ERR_ID_CONFIG},
        {"dot-size total disagrees", wrongTotal.build(), flatRates().build(), &data, nullptr, QRV_ERR_ID_CONFIG},
        {"rate-table header", fourInkConfig().build(), badRates, &data, nullptr, QRV_ERR_ID_RATE},
        {"format 1 with x0 = x1", fourInkConfig().build(), samePoints.build(), &data, nullptr, QRV_ERR_ID_RATE},
        {"index beyond the id values", shortIndex.build(), flatRates().build(), &data, nullptr, QRV_ERR_ID_RATE},
        {"correction data without values", fourInkConfig().build(), flatRates().build(), &oneValue, nullptr, QRV_ERR_INIT_ARGUMENT},
        {"bad duty value", fourInkConfig().build(), flatRates().build(), &data, badDuty.data(), QRV_ERR_INIT_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.config, c.rates);
        EXPECT_EQ(f.run(c.data, kRateTable, c.duty), c.expected);
    }
    Fixture f(fourInkConfig().build(), flatRates().build());
    const uint8_t empty[16] = {};
    f.mode.idText2 = empty;
    EXPECT_EQ(f.run(&data), QRV_ERR_INIT_ARGUMENT);
    // With every pointer null the answer is still QRV_ERR_BAD_OBJECT, so the total is checked
    // before the other arguments are used.
    EXPECT_EQ(qrv_smb_id_correction(nullptr, nullptr, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 256),
        QRV_ERR_BAD_OBJECT);
}

// Version 1 computes the indices by a formula and gives one id value per dot size, where
// fourInkConfig() lists two. For magenta at size 2 the formula comes to 9.
TEST(IdCorrect, VersionOneConfiguration)
{
    IdConfigV1Builder config;
    config.inks = {{1, 0}, {2, 1}, {3, 2}, {0, 3}};
    Fixture f(config.build(), flatRates().build());
    ASSERT_EQ(f.run(nullptr), QRV_OK);
    ASSERT_NE(f.record, nullptr);
    const PrtIdOffset* magenta = qrv_get_prt_id_offset(f.record, 1);
    EXPECT_EQ(magenta->sizeCount, 3);
    EXPECT_EQ(magenta->valueCount, 1);
    // Mode value 1 + (size 2 * A + selector) * N.
    EXPECT_EQ(magenta->index[2][0], 1 + (2 * 1 + 0) * 4);
}

// Makes the same call twice, first with calibration data and then without. Only the second may
// give a record, so the presence of calibration data is what turns the id correction off.
TEST(IdCorrect, CalibrationSuppressesTheIdCorrection)
{
    Fixture f(fourInkConfig().build(), flatRates().build());
    Bytes data = idCorrectionData(std::vector<uint8_t>(12, 255));
    Bytes calibration(4096, 0);  // fails its header checks, yet counts as given
    SmbIdCorrectInfo* record = nullptr;
    EXPECT_EQ(QRVCmCorrectSMB(f.total.get(), &record, kRateTable, data.data(), calibration.data(), nullptr, &f.colors,
                  &f.mode, f.memory, f.resources),
        QRV_OK);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(QRVCmCorrectSMB(f.total.get(), &record, kRateTable, data.data(), nullptr, nullptr, &f.colors, &f.mode,
                  f.memory, f.resources),
        QRV_OK);
    EXPECT_NE(record, nullptr);
}
