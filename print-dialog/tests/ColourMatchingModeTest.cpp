// The driver's mirror of the system's colour matching mode and the colour space handed to the job.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2ApplicationMatchingMode.h>

using namespace calderin_test;

namespace {

class ColourMatchingMode : public DialogTest {
protected:
    // Opens over a driver whose stored OSColMat is `last`, with the print settings' mode `mode`.
    void open(const char* last, const char* mode)
    {
        callback->m_printSettings.set("NORVO.PrintModule.Setting.PrinterName", "C208");
        if (mode)
            callback->m_printSettings.set("AP_ColorMatchingMode", mode);
        auto data = standardModelData();
        data.get("Options").set("0", platform::Value::array({ "NVIJ_OSColMat" }));
        data.set("Settings", platform::Value::dictionary({ { "NVIJ_OSColMat", last } }));
        ASSERT_EQ(openWith(data), 0);
    }
    CDRXV2ApplicationMatchingMode& mode() { return *settings().getApplicationMatchingMode(); }
    platform::Value driver(const char* key) { return modelDataOf(settings()).get("Settings").get(key); }
};

TEST_F(ColourMatchingMode, TheApplicationTakingOverIsMirroredAndWrittenBack)
{
    open("1", "AP_ApplicationColorMatching");
    EXPECT_EQ(driver("NVIJ_OSColMat"), platform::Value("2"));
    EXPECT_EQ(driver("NVIJClientInfo"), platform::Value("0"));
    EXPECT_FALSE(mode().isNeedSyncDataTo()) << "the write-back ran";
    EXPECT_EQ(callback->m_printSettings.get("NVIJ_OSColMat"), platform::Value("2"));
}

TEST_F(ColourMatchingMode, AModeThatStaysOrGoesBackToTheDriverWritesNoClientInfo)
{
    const struct {
        const char* last;
        const char* mode;
        const char* mirrored;
    } cases[] = { { "2", "AP_ApplicationColorMatching", "2" }, { "2", "AP_VendorColorMatching", "1" },
        { "1", nullptr, "0" } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.mirrored);
        callback = platform::makeRef<FakeCallback>();
        open(entry.last, entry.mode);
        EXPECT_EQ(driver("NVIJ_OSColMat"), platform::Value(entry.mirrored));
        EXPECT_TRUE(driver("NVIJClientInfo").isNull());
    }
}

TEST_F(ColourMatchingMode, OnlyTheOwnOptionIsTaken)
{
    open("0", nullptr);
    auto data = platform::Value::dictionary();
    EXPECT_EQ(mode().setAMMOptionData("NVIJ_Qual", data), -50);
    EXPECT_TRUE(data.empty());
}

TEST_F(ColourMatchingMode, TheProfileSettingGivesTheHandOffColourSpace)
{
    open("0", nullptr);
    const struct {
        const char* profile;
        OSStatus status;
        platform::Value space;
    } cases[] = { { "0", 0, platform::Value() }, { "2", 0, "AdobeRGB" }, { "4", -50, "AdobeRGB" } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.profile);
        modelDataOf(settings()).get("Settings").set("NVIJ_OSCMProf", entry.profile);
        EXPECT_EQ(mode().setHandOffColorSpaceKey(), entry.status);
        EXPECT_EQ(callback->m_printSettings.get("APCustomColorMatchingProfile"), entry.space);
    }
}

} // namespace
