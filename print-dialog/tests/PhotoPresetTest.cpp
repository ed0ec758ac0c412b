// A photo application's preset inside the print settings: applied once over the driver's defaults.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/CDRXV2iPhotoPreset.h>

using namespace calderin_test;

namespace {

class PhotoPreset : public DialogTest {
protected:
    OSStatus open(const char* marker)
    {
        callback->m_printSettings.set("NORVO.PrintModule.Setting.PrinterName", "C208 series");
        callback->m_printSettings.set("NVIJPrinterPreset", marker);
        callback->m_printSettings.set("NVIJ_Cl Tn", "2");
        callback->m_printSettings.set("NVIJ_Qual", "4");
        auto data = standardModelData();
        data.get("Options").set("0", platform::Value::array({ "NVIJ_Qual", "NVIJ_Weav", "NVIJ_PSrc", "NVIJ_Size" }));
        data.set("Settings",
            platform::Value::dictionary(
                { { "NVIJ_Weav", "5" }, { "NVIJ_PSrc", "4" }, { "NVIJ_Size", "3" }, { "NVIJ_FdSo", "16" } }));
        auto defaults = data.get("Defaults");
        defaults.set("NVIJ_Qual", "2");
        defaults.set("NVIJ_Weav", "1");
        defaults.set("NVIJ_FdSo", "0");
        return openWith(data);
    }
    platform::Value driver(const char* key) { return modelDataOf(settings()).get("Settings").get(key); }
    CDRXV2iPhotoPreset& preset() { return *settings().getiPhotoPreset(); }
};

TEST_F(PhotoPreset, ThePresetIsAppliedOverTheDefaultsOnceWhenTheDialogOpens)
{
    ASSERT_EQ(open("NVIJ_Cl Tn,NVIJ_Qual,NVIJ_Missing"), 0);
    EXPECT_EQ(driver("NVIJ_Cl_Tn"), platform::Value("2")) << "the space becomes an underscore";
    EXPECT_EQ(driver("NVIJ_Qual"), platform::Value("4"));
    EXPECT_TRUE(driver("NVIJ_Missing").isNull());
    EXPECT_EQ(driver("NVIJ_Weav"), platform::Value("1")) << "not in the preset: back to its default";
    EXPECT_EQ(driver("NVIJ_PSrc"), platform::Value("4")) << "the paper path is kept";
    EXPECT_EQ(driver("NVIJ_Size"), platform::Value("3"));
    EXPECT_EQ(driver("NVIJ_FdSo"), platform::Value("16"));
    EXPECT_EQ(callback->m_printSettings.get("NVIJ_Weav"), platform::Value("1")) << "written back";
    EXPECT_EQ(callback->m_printSettings.get("NVIJPrinterPreset"), platform::Value(""));
    EXPECT_FALSE(preset().isNeedToLoadiPhotoPreset());
    EXPECT_TRUE(settings().getAppletDataManager()->isiPhotoPreset());

    auto keys = platform::Value::array({ "kept" });
    EXPECT_EQ(preset().getiPhotoPresetOptionsArray(keys), 0);
    EXPECT_EQ(keys, platform::Value::array({ "kept" })) << "an empty marker lists nothing";
}

TEST_F(PhotoPreset, WithoutAMarkerThePrintSettingsAreLoaded)
{
    ASSERT_EQ(open(""), 0);
    EXPECT_EQ(driver("NVIJ_Qual"), platform::Value("4"));
    EXPECT_EQ(driver("NVIJ_Weav"), platform::Value("5"));
    EXPECT_FALSE(settings().getAppletDataManager()->isiPhotoPreset());
}

TEST_F(PhotoPreset, AFailedApplicationKeepsTheMarker)
{
    ASSERT_EQ(open(""), 0);
    callback->m_printSettings.set("NVIJPrinterPreset", "NVIJ_Qual");
    modelDataOf(settings()).set("FailingMessages", platform::Value::array({ 3400 }));
    EXPECT_TRUE(preset().isNeedToLoadiPhotoPreset());
    EXPECT_EQ(preset().loadiPhotoPresetData(), -50);
    EXPECT_EQ(callback->m_printSettings.get("NVIJPrinterPreset"), platform::Value("NVIJ_Qual"));
}

TEST_F(PhotoPreset, OnlyLoadedOptionsOutsideThePaperPathAreReset)
{
    ASSERT_EQ(open(""), 0);
    const struct {
        const char* key;
        bool reset;
    } cases[] = {
        { "NVIJ_Qual", true },
        { "NVIJ_PageSize", false },
        { "NVIJ_PageRegion", false },
        { "NVIJ_Size", false },
        { "NVIJ_PSrc", false },
        { "NVIJ_FdSo", false },
        { "NVIJ_OSOr", false },
        { "Resolution", false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.key);
        EXPECT_EQ(preset().isNeedDataToSetupDefaultForiPhotoPreset(entry.key), entry.reset);
    }
}

} // namespace
