// The settings model over the driver data manager: reading, writing, refused arguments, the settings a
// change altered, ranges, value codes, machine attributes and option lists.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DataRange.h>

using namespace calderin_test;

namespace {

// Builds on the standard model and adds the entries whose keys and values the tests below spell
// out, so a change here usually needs a matching change in an expected value.
platform::Value modelData()
{
    auto data = standardModelData();
    // The current quality is 3 while the default set below is 2, so a test can tell which of the
    // two a read returned.
    data.set("Settings",
        platform::Value::dictionary(
            { { "NVIJ_Qual", "3" }, { "NVIJ_Medi", "0" }, { "NVIJ_PSrc", "1" }, { "NVIJ_PageSize", "A4" } }));
    // The nested dictionary is changed in place: what is set on the result of get shows up in data
    // itself.
    data.get("Defaults").set("NVIJ_Qual", "2");
    data.get("Defaults").set("NVIJ_Medi", "0");
    // A glossy medium changes two settings and one option that has no setting code.
    data.set("Links",
        platform::Value::dictionary({ { "NVIJ_Medi",
            platform::Value::dictionary({ { "5",
                platform::Value::dictionary(
                    { { "NVIJ_Qual", "1" }, { "PageSize", "A5" }, { "NVIJ_PSrc", "2" } }) } }) } }));
    // Keyed by setting and then by page size. The current size above is "A4", so that entry is the
    // one a lookup for the current page size must find.
    data.set("PageSizeRanges",
        platform::Value::dictionary({ { "NVIJ_Bdls",
            platform::Value::dictionary({ { "A4", platform::Value::array({ "0", "1" }) } }) } }));
    // Value 3 has a width text and value 4 has none, which gives the roll width test one hit and
    // one miss.
    data.set("ValueCodes",
        platform::Value::dictionary({ { "NVIJ_RoWd", platform::Value::dictionary({ { "3", "24.0" } }) } }));
    // Each pair holds the picture's file name first and the caption second.
    data.set("Captions",
        platform::Value::dictionary({ { "NVIJ_Medi",
            platform::Value::dictionary({ { "0", platform::Value::array({ "plain.png", "Plain paper" }) } }) } }));
    return data;
}

// Members are destroyed in reverse order, so the system goes before the model data and the sandbox
// it was opened over. Keep that order when adding members.
class SettingsModel : public ::testing::Test {
protected:
    DriverSandbox sandbox;
    ScopedModelData model { modelData() };
    // Optional because the system may only be opened in SetUp, once the plug-in bundle has been
    // written.
    std::optional<PaneSystem> system;

    void SetUp() override
    {
        sandbox.writePlugInBundle();
        // Print settings of this printer model: loaded as they are, without the defaults.
        auto callback = platform::makeRef<FakeCallback>();
        callback->m_printSettings.set("NORVO.PrintModule.Setting.PrinterName", "C208 series");
        callback->m_printSettings.set("NVIJ_Qual", "3");
        system.emplace(callback);
        // A fatal failure in SetUp makes the test framework skip the test body, so settings() is
        // not used on a system that failed to open.
        ASSERT_EQ(system->status(), 0);
    }
    CDRXV2PDEDataManager& settings() { return *(*system)->getPDEDataManager(); }
    // Looks at the driver's side directly instead of through the manager, so a write test sees
    // what really arrived there.
    platform::Value driverSettings() { return modelDataOf(settings()).get("Settings"); }
};

TEST_F(SettingsModel, ReadsTheDriversCurrentAndDefaultChoices)
{
    std::int64_t value = 77;
    // Code 0 is refused, and the 77 shows that the output is left untouched.
    EXPECT_EQ(settings().getDataByDataID(0, value), -50);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(settings().getDataByDataID(drxDataID("Qual"), value), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(settings().getDefaultDataByDataID(drxDataID("Qual"), value), 0);
    EXPECT_EQ(value, 2);
    std::string text;
    EXPECT_EQ(settings().getStringDataByPPDOption("NVIJ_PageSize", text), 0);
    EXPECT_EQ(text, "A4");
    platform::Value all;
    EXPECT_EQ(settings().getCurrentDataValues(all), 0);
    // The full set is keyed by option name and holds texts, so the value compared is "3" and not
    // the number 3.
    EXPECT_EQ(all.get("NVIJ_Qual"), platform::Value("3"));
}

TEST_F(SettingsModel, RefusedArgumentsNeverReachTheDriverDataManager)
{
    // Drops whatever SetUp logged, so the empty log at the end speaks only for the calls below.
    NVIJDMStandIn_ClearMessages();
    std::string text;
    std::int64_t value = 0;
    platform::Ref<CDRXV2DataRange> range;
    EXPECT_EQ(settings().getStringDataByPPDOption("", text), -50);
    EXPECT_EQ(settings().getDefaultDataByPPDOption("", value), -50);
    EXPECT_EQ(settings().setStringDataValueByPPDOption("", "1"), -50);
    EXPECT_EQ(settings().setDataByPPDOption("NVIJ_Qual", kDRXInvalidDataValue), -50);
    EXPECT_EQ(settings().getDataRangeByDataID(0, range), -50);
    EXPECT_EQ(settings().getPageSizeSpecRangeByDataID(drxDataID("Bdls"), nullptr, range), -50);
    EXPECT_EQ(settings().loadDefaultDataValues(3), -50);
    EXPECT_FALSE(settings().hasPPDOption(0));
    // The status alone would not show who refused. The empty log proves that each call was turned
    // down before a message was sent.
    EXPECT_TRUE(standInMessages().empty());
}

TEST_F(SettingsModel, WritesGoThroughAsDecimalTextsAndTheInvalidValueIsRefusedByCode)
{
    EXPECT_EQ(settings().setDataByPPDOption("NVIJ_Qual", 1), 0);
    EXPECT_EQ(driverSettings().get("NVIJ_Qual"), platform::Value("1"));
    std::int64_t value = 0;
    EXPECT_EQ(settings().getDataByDataID(drxDataID("Qual"), value), 0);
    EXPECT_EQ(value, 1) << "a read right after a write sees it";
    // Refused like the same value given by option name, and the 1 written earlier stays in the
    // driver.
    EXPECT_EQ(settings().setDataByDataID(drxDataID("Qual"), kDRXInvalidDataValue), -50);
    EXPECT_EQ(driverSettings().get("NVIJ_Qual"), platform::Value("1")) << "the setting keeps its value";
}

TEST_F(SettingsModel, AChangeReportsTheSettingsItAlteredInTheDriversOrder)
{
    platform::Ref<CDRXV2DataArray> changed;
    // Medium 5 has a link entry that sets quality to 1, page size to A5 and paper source to 2. The
    // medium itself is not reported, and the source comes before the quality although the link
    // entry lists the quality first.
    ASSERT_EQ(settings().onChangeData(drxDataID("Medi"), 5, changed), 0);
    ASSERT_TRUE(changed);
    ASSERT_EQ(changed->getDataCount(), 2u) << "the option without setting code is left out";
    EXPECT_EQ(changed->getData(0)->getDataID(), drxDataID("PSrc"));
    EXPECT_EQ(changed->getData(0)->getDataValue(), 2);
    EXPECT_EQ(changed->getData(1)->getDataID(), drxDataID("Qual"));
    EXPECT_EQ(changed->getData(1)->getDataValue(), 1);
}

TEST_F(SettingsModel, DefaultsAreLoadedThroughTheResetOption)
{
    // Moves the quality off both its starting 3 and its default 2, so the 2 read at the end can
    // only come from loading the defaults.
    ASSERT_EQ(settings().setDataByDataID(drxDataID("Qual"), 1), 0);
    EXPECT_EQ(settings().loadDefaultDataValues(1), 0);
    EXPECT_EQ(driverSettings().get("NVIJ_Qual"), platform::Value("2"));
}

TEST_F(SettingsModel, RangesForTheCurrentPageSize)
{
    platform::Ref<CDRXV2DataRange> range;
    // The page size is not passed in: the manager takes the current "A4" and finds the values "0"
    // and "1" for it.
    ASSERT_EQ(settings().getCurrentPageSizeSpecRangeByDataID(drxDataID("Bdls"), range), 0);
    EXPECT_TRUE(range->isCanSetOnOff());
    // A missing range is not an error. The status is 0 and the range is empty, so a caller has to
    // ask isDisable rather than rely on the status.
    ASSERT_EQ(settings().getDataRangeByDataID(drxDataID("Size"), range), 0);
    EXPECT_TRUE(range->isDisable()) << "a setting the driver gives no range for can take no value";
}

TEST_F(SettingsModel, RollWidthsAndPictureNamesComeFromTheDriversTexts)
{
    double width = 0;
    // Value 3 is looked up in the value codes, and its text "24.0" is read as a number.
    EXPECT_EQ(settings().getRollPaperWidth(3, width), 0);
    EXPECT_DOUBLE_EQ(width, 24.0);
    // Set to a value no entry holds, to show that a failed lookup leaves the width alone.
    width = 5;
    EXPECT_EQ(settings().getRollPaperWidth(4, width), -50);
    EXPECT_DOUBLE_EQ(width, 5);
    std::string file;
    // The current medium is 0, which selects the caption pair; the first of its two texts is the
    // file name.
    EXPECT_EQ(settings().getCurrentImageFileName(drxDataID("Medi"), file), 0);
    EXPECT_EQ(file, "plain.png");
}

TEST_F(SettingsModel, StoredSettingsPassTheStatusOn)
{
    EXPECT_EQ(settings().saveGlobalSettingData(), 0);
    // The same call succeeded just before, so the -50 that follows comes from the driver message
    // made to fail here.
    modelDataOf(settings()).set("FailingMessages", platform::Value::array({ 3303 }));
    EXPECT_EQ(settings().saveGlobalSettingData(), -50);
}

TEST_F(SettingsModel, MachineAttributes)
{
    // This handle refers to the live model data. Attributes set through it are seen by the next
    // call, without opening the system again.
    auto attributes = modelDataOf(settings()).get("MachineAttributes");
    std::uint32_t order = 9;
    const struct {
        const char* text;
        OSStatus status;
        std::uint32_t order;
    } orders[] = { { "Normal", 0, 0 }, { "Reverse", 0, 1 }, { "reverse", -50, 9 }, { "Other", -50, 9 } };
    for (const auto& entry : orders) {
        SCOPED_TRACE(entry.text);
        // Reset for each row, so a refused text must still show 9. The comparison is
        // case-sensitive: "Reverse" gives 1, "reverse" is refused.
        order = 9;
        attributes.set("DefaultOutputOrder", entry.text);
        EXPECT_EQ(settings().getDefaultOutputOrder(order), entry.status);
        EXPECT_EQ(order, entry.order);
    }
    EXPECT_FALSE(settings().isUIType("FY17LFPUI")) << "a driver without UI type";
    attributes.set("NVIJUIType", "FY17LFPUI");
    EXPECT_TRUE(settings().isUIType("FY17LFPUI"));
    EXPECT_FALSE(settings().isSupportReverseLandscape());
    // This attribute is a number, while the colour control attribute below is the text "True";
    // both count as set.
    attributes.set("NVIJReverseLandscape", 1);
    EXPECT_TRUE(settings().isSupportReverseLandscape());
    attributes.set("NVIJColorControlEnableOnNCA", "True");
    EXPECT_TRUE(settings().isColorControlEnableOnNCA());
    std::int64_t cutter = 0;
    EXPECT_EQ(settings().getAutoCutterUnitState(cutter), 0);
    EXPECT_EQ(cutter, 1);
}

TEST_F(SettingsModel, SummaryListsAndTheAutoSetupFilter)
{
    auto options = modelDataOf(settings()).get("Options");
    // An empty list "4" means auto setup is supported, and a single entry in it turns the answer
    // to false.
    options.set("4", platform::Value::array());
    options.set("11", platform::Value::array({ "NVIJ_Eleven" }));
    EXPECT_TRUE(settings().isSupportAutoSetupSummaryData());
    options.set("4", platform::Value::array({ "NVIJ_Qual" }));
    EXPECT_FALSE(settings().isSupportAutoSetupSummaryData());
    platform::Value list;
    // The number asked for is not the key of the list: 7 reads list "4" and 2 reads list "11".
    EXPECT_EQ(settings().getSummaryDataOptions(7, list), 0);
    EXPECT_EQ(list, platform::Value::array({ "NVIJ_Qual" }));
    EXPECT_EQ(settings().getSummaryDataOptions(2, list), 0);
    EXPECT_EQ(list, platform::Value::array({ "NVIJ_Eleven" }));

    // The last asked code is missing from this list and so is dropped by both filters, while
    // "NVIJ_DbSidBin" is listed but not asked for and is not added.
    options.set("0", platform::Value::array({ "NVIJ_Bind", "NVIJ_DSPr", "NVIJ_DbSidBin", "NVIJ_Gamm", "NVIJ_Size" }));
    const std::vector<DataID> asked { drxDataID("Bind"), drxDataID("DSPr"), drxDataID("Gamm"), drxDataID("Size"),
        drxDataID("Hori") };
    std::vector<DataID> kept;
    EXPECT_EQ(settings().getAutoSetupSummaryDataOptions(asked, 5, kept), 0);
    // The plain filter also drops three codes the driver does list; the mini photo filter below
    // keeps them.
    EXPECT_EQ(kept, std::vector<DataID> { drxDataID("Size") });
    // kept still holds the earlier result, so the expected four codes also show that the output is
    // replaced and not appended to.
    EXPECT_EQ(settings().getAutoSetupMiniPhotoSummaryDataOptions(asked, 5, kept), 0);
    EXPECT_EQ(kept, (std::vector<DataID> { drxDataID("Bind"), drxDataID("DSPr"), drxDataID("Gamm"), drxDataID("Size") }));

    EXPECT_EQ(settings().mediaDataID(), drxDataID("Medi"));
    // The medium's code depends on list "0": once it contains this option, another code is
    // returned.
    options.set("0", platform::Value::array({ "NVIJ_MeInSeNm" }));
    EXPECT_EQ(settings().mediaDataID(), drxDataID("MdGropID"));
}

} // namespace
