// Pass modes and photo settings read from the print settings, and the rectangle operations of the
// photo passes.
#include "interface/CPassManager.h"
#include "interface/CPreFilterDataManager.h"
#include "interface/CPrintModeManager.h"
#include "interface/CSettingManager.h"
#include "photo/FRect.h"
#include "photo/Glint.h"

#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

#include <gtest/gtest.h>

namespace {

// A setting manager over the dictionary, as the caller's parameter block hands it.
struct Settings {
    explicit Settings(platform::Value dictionary) : values(std::move(dictionary))
    {
        EXPECT_EQ(manager.OnInitialize(nullptr, UPlatformRef::Borrow(values)), kDriverNoErr);
    }
    platform::Value values;
    CSettingManager manager;
};

platform::Value with(std::initializer_list<std::pair<const std::string, platform::Value>> entries)
{
    return platform::Value::dictionary(entries);
}

} // namespace

TEST(CPassManager, SettingsBecomePassWords)
{
    struct Case {
        const char* name;
        platform::Value settings;
        DriverStatus status;
        int word2, word3;
    } const cases[] = {
        {"enhancement", with({{"ColorManagement", 1}, {"FixRedEye", 0}, {"ObjectDistinction", 0}}), 0, 0x1, 0x1},
        {"red-eye only", with({{"ColorManagement", 0}, {"FixRedEye", 1}}), 0, 0x4, 0x4},
        {"both and object distinction", with({{"ColorManagement", 1}, {"FixRedEye", 1}, {"ObjectDistinction", 1}}), 0,
            0x5, 0xD},
        {"object distinction missing is no error", with({{"ColorManagement", 0}, {"FixRedEye", 0}}), 0, 0, 0},
        {"red-eye missing", with({{"ColorManagement", 1}, {"ObjectDistinction", 1}}), -50, 0, 0x8},
        {"colour management missing", with({{"FixRedEye", 1}}), -50, 0x4, 0x4},
        {"a value other than 1 is off", with({{"ColorManagement", 2}, {"FixRedEye", 3}}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings(c.settings);
        CPassManager passes;
        EXPECT_EQ(passes.OnInitialize(&settings.manager), c.status);
        EXPECT_EQ(passes.GetNPassMode(1), 0);
        EXPECT_EQ(passes.GetNPassMode(2), c.word2);
        EXPECT_EQ(passes.GetNPassMode(3), c.word3);
    }
}

TEST(CPassManager, SetNPassModeOperations)
{
    CPassManager passes;
    passes.SetNPassMode(2, CPassManager::kSet, 0x5);
    passes.SetNPassMode(2, CPassManager::kClear, 0x1);
    EXPECT_EQ(passes.GetNPassMode(2), 0x4);
    passes.SetNPassMode(3, CPassManager::kAssign, 0x9);
    EXPECT_EQ(passes.GetNPassMode(3), 0x9);
    passes.SetNPassMode(3, 4, 0);
    passes.SetNPassMode(4, CPassManager::kAssign, 7);
    EXPECT_EQ(passes.GetNPassMode(3), 0x9);
    EXPECT_EQ(passes.GetNPassMode(4), 0);
}

TEST(CPrintModeManager, ScalesThePhotoSettings)
{
    platform::Value values = with({{"ColorManagement", 1}, {"FixRedEye", 0}, {"HalftoneGamma", 18}, {"GlintGain", 3},
        {"GlintTone", 0}, {"GlintFilter", 2}, {"GlintDigitalCamera", 1}, {"GlintBeautifulSkin", 2}, {"MediaID", 7},
        {"NVRotate180", 1}, {"Nup", 2}});
    CPreFilterDataManager data;
    ASSERT_EQ(data.InitializePrintSetting(UPlatformRef::Borrow(values)), kDriverNoErr);
    CPassManager passes;
    ASSERT_EQ(passes.OnInitialize(data.GetSettingManager()), kDriverNoErr);
    CPrintModeManager modes;
    ASSERT_EQ(modes.OnInitialize(&data, &passes), kDriverNoErr);
    EXPECT_EQ(modes.GetEnhance(), 1);
    EXPECT_EQ(modes.GetStretch(), 1);
    EXPECT_FALSE(modes.NeedPDFRotate());
    _GlintInfo info {};
    ASSERT_EQ(modes.GetGlintInfo(info), kDriverNoErr);
    EXPECT_EQ(info.size, 64);
    EXPECT_EQ(info.tone, -1);
    EXPECT_EQ(info.filter, 1);
    EXPECT_EQ(info.gain, 15);
    EXPECT_EQ(info.camera, 3);
    _PrtInfo2 printer {};
    ASSERT_EQ(modes.GetPtrInfo2(printer), kDriverNoErr);
    EXPECT_EQ(printer.kind, 1);
    EXPECT_EQ(printer.mediaID, 7);
    std::uint32_t gamma = 0;
    ASSERT_EQ(modes.GetGamma(&gamma), kDriverNoErr);
    EXPECT_EQ(gamma, 1u);
    // The PPD-based values need the queue's PPD, which this job data does not have.
    std::int32_t version = 99;
    EXPECT_NE(modes.GetGlintVersion(&version), kDriverNoErr);
    EXPECT_EQ(version, 99);

    passes.SetNPassMode(2, CPassManager::kClear, CPassManager::kGlint);
    EXPECT_EQ(modes.GetGlintInfo(info), kDriverParamErr);
    EXPECT_EQ(modes.GetPtrInfo2(printer), kDriverParamErr);
}

TEST(CPrintModeManager, WholePageRotationNeedsBothSettings)
{
    struct Case {
        const char* name;
        platform::Value settings;
        bool rotate;
    } const cases[] = {
        {"turned, one page per sheet", with({{"NVRotate180", 1}, {"Nup", 0}}), true},
        {"turned, but N-up", with({{"NVRotate180", 1}, {"Nup", 2}}), false},
        {"not turned", with({{"NVRotate180", 0}, {"Nup", 0}}), false},
        {"N-up missing", with({{"NVRotate180", 1}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPreFilterDataManager data;
        ASSERT_EQ(data.InitializePrintSetting(UPlatformRef::Borrow(c.settings)), kDriverNoErr);
        CPrintModeManager modes;
        modes.OnInitialize(&data, nullptr);
        EXPECT_EQ(modes.NeedPDFRotate(), c.rotate);
    }
}

TEST(FRect, OperationsAtTheirEdges)
{
    int values[4];
    Glint::ReCalcFRect(FRect{-0.5, 0.5, 0, 2.4999}, &values[0], &values[1], &values[2], &values[3]);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[1], 1);
    EXPECT_EQ(values[2], 0);
    EXPECT_EQ(values[3], 2);

    FRect common;
    EXPECT_TRUE(SectFRect(FRect{0, 0, 10, 10}, FRect{10, 0, 20, 10}, &common));
    EXPECT_EQ(common.x0, 10);
    EXPECT_EQ(common.x1, 10);
    EXPECT_FALSE(SectFRect(FRect{0, 0, 10, 10}, FRect{11, 0, 20, 10}, &common));
    EXPECT_EQ(common.x1, 0);

    FRect shrunk {0, 0, 1, 1};
    InsetFRect(&shrunk, 0.5f, 0);
    EXPECT_EQ(shrunk.x1, 0);
    FRect grown {0, 0, 1, 1};
    InsetFRect(&grown, -1, -1);
    EXPECT_EQ(grown.x0, -1);
    EXPECT_EQ(grown.y1, 2);

    EXPECT_TRUE(CompareAngle(FPoint{0.05, 0}, FPoint{0, 0}));
    EXPECT_FALSE(CompareAngle(FPoint{0.1, 0}, FPoint{0, 0}));

    const FRect unit {0, 0, 100, 100};
    EXPECT_TRUE(CompareMag(unit, FRect{0, 0, 50, 50}, unit, FRect{0, 0, 50, 50}));
    EXPECT_FALSE(CompareMag(unit, FRect{0, 0, 50, 50}, unit, FRect{0, 0, 54, 50}));
    EXPECT_TRUE(CompareMagfromErr(unit, FRect{0, 0, 50, 50}, FRect{0, 0, 200, 200}, FRect{0, 0, 100, 100}));
    EXPECT_FALSE(CompareMagfromErr(unit, FRect{0, 0, 50, 50}, FRect{0, 0, 200, 200}, FRect{0, 0, 110, 100}));
}
