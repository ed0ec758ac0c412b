// The bridge to the driver data manager: which messages go out, the release after each successful
// request, copies of what came back, and opening and closing the context.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2NVIJDataManager.h>

#include <platform/core/Date.h>
#include <platform/core/TestHook.h>

using namespace calderin_test;

namespace {

constexpr std::uint32_t released(std::uint32_t code)
{
    return code | 0x80000000u;
}

platform::Value bridgeData()
{
    auto data = standardModelData();
    data.set("Settings", platform::Value::dictionary({ { "NVIJ_Qual", "3" } }));
    data.set("Captions",
        platform::Value::dictionary({ { "NVIJ_Medi",
            platform::Value::dictionary({ { "5", platform::Value::array({ "Glossy", "Photo paper" }) } }) } }));
    auto attributes = data.get("MachineAttributes");
    attributes.set("NVIJReverseLandscape", true);
    attributes.set("NVIJBuilt", platform::Value::date(platform::Date(0)));
    return data;
}

class DataManagerBridge : public ::testing::Test {
protected:
    DriverSandbox sandbox;
    ScopedModelData model { bridgeData() };

    void SetUp() override { sandbox.writePlugInBundle(); }
};

TEST_F(DataManagerBridge, EveryRequestButTheHeaderOnlyAndPhysicalPaperOnesIsReleased)
{
    PaneSystem system;
    ASSERT_EQ(system.status(), 0);
    auto& bridge = *system->getPDEDataManager()->getNVIJDataManager();
    platform::Value value;
    std::string text;
    PMRect rect;
    const struct {
        const char* name;
        std::function<OSStatus()> call;
        std::vector<std::uint32_t> sent;
    } cases[] = {
        { "printing data", [&] { return bridge.getPrintingData(value); }, { 3200, 0x80000C80 } },
        { "choice", [&] { return bridge.getData("NVIJ_Qual", text); }, { 3201, released(3201) } },
        { "set choice", [&] { return bridge.setData("NVIJ_Qual", "2"); }, { 3401, released(3401) } },
        { "set all", [&] { return bridge.setPrintingData(platform::Value::dictionary()); }, { 3400, released(3400) } },
        { "status data", [&] { return bridge.setPrinterStatusData(1, platform::Value::dictionary()); },
            { 6000, released(6000) } },
        { "paper", [&] { return bridge.setPaperSizeInfo("A4", {}, {}, {}); }, { 3801, released(3801) } },
        { "paper v2", [&] { return bridge.setPaperSizeInfoWithUpdateRecommendPaperSourceV2("A4", {}, {}, {}, "A4"); },
            { 3809, released(3809) } },
        { "load global", [&] { return bridge.loadGlobalData(); }, { 3302 } },
        { "save global", [&] { return bridge.saveGlobalData(); }, { 3303 } },
        { "preferences", [&] { return bridge.loadDriverPrefData(); }, { 3304 } },
        { "physical paper", [&] { return bridge.getPhysicalPaperRect("Unknown", {}, rect); }, { 3805 } },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        NVIJDMStandIn_ClearMessages();
        entry.call();
        EXPECT_EQ(standInMessages(), entry.sent);
    }
    EXPECT_EQ(NVIJDMStandIn_LentBlocks(), 0u) << "everything handed out was released";
}

TEST_F(DataManagerBridge, AFailedRequestSendsOneMessageAndLeavesTheResultAlone)
{
    PaneSystem system;
    auto& bridge = *system->getPDEDataManager()->getNVIJDataManager();
    std::string choice = "untouched";
    NVIJDMStandIn_ClearMessages();
    EXPECT_EQ(bridge.getData("NVIJ_Absent", choice), -50);
    EXPECT_EQ(choice, "untouched");
    EXPECT_EQ(standInMessages(), std::vector<std::uint32_t> { 3201 });

    model.~ScopedModelData();
    new (&model) ScopedModelData(bridgeData());
    modelDataOf(system->getPDEDataManager()).set("FailingMessages", platform::Value::array({ 3200 }));
    platform::Value data = "untouched";
    NVIJDMStandIn_ClearMessages();
    EXPECT_EQ(bridge.getPrintingData(data), -50);
    EXPECT_EQ(data, platform::Value("untouched"));
    EXPECT_EQ(standInMessages(), std::vector<std::uint32_t> { 3200 });
}

TEST_F(DataManagerBridge, ResultsAreCopiesAndMissingListsBecomeEmpty)
{
    PaneSystem system;
    auto& bridge = *system->getPDEDataManager()->getNVIJDataManager();
    platform::Value range = "untouched";
    EXPECT_EQ(bridge.getDataRange("NVIJ_Qual", range), 0);
    EXPECT_EQ(range, platform::Value::array());

    platform::Value settings;
    ASSERT_EQ(bridge.getPrintingData(settings), 0);
    settings.set("NVIJ_Qual", "9");
    std::string choice;
    ASSERT_EQ(bridge.getData("NVIJ_Qual", choice), 0);
    EXPECT_EQ(choice, "3") << "changing the copy changes nothing in the driver data manager";
}

TEST_F(DataManagerBridge, TheOutputPaperPresetsAndPrinterStatusEntriesComeBackAsTheDriverGivesThem)
{
    PaneSystem system;
    auto& model = *system->getPDEDataManager();
    auto& bridge = *model.getNVIJDataManager();
    auto fixture = modelDataOf(model);

    // Without an output paper the flag is off and no name comes back; with one, its rectangles and zoom.
    bool flag = true;
    double zoom = 0;
    PMRect paper {};
    PMRect page {};
    platform::Value name = "untouched";
    ASSERT_EQ(bridge.getOutputPaperSizeInfo(flag, zoom, paper, page, name), 0);
    EXPECT_FALSE(flag);
    EXPECT_TRUE(name.isNull());
    fixture.set("OutputPaper", platform::Value::dictionary({ { "Zoom", 80.0 }, { "Name", "A3" },
        { "Paper", platform::Value::array({ 0.0, 0.0, 1190.0, 842.0 }) },
        { "Page", platform::Value::array({ 12.0, 10.0, 1178.0, 832.0 }) } }));
    ASSERT_EQ(bridge.getOutputPaperSizeInfo(flag, zoom, paper, page, name), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(zoom, 80.0);
    EXPECT_EQ(paper.bottom, 1190.0);
    EXPECT_EQ(page.top, 12.0);
    EXPECT_EQ(page.right, 832.0);
    EXPECT_EQ(name, platform::Value("A3"));

    // A preset's data as a copy; an unknown preset fails and leaves the caller's value alone.
    fixture.set("PresetDatas",
        platform::Value::dictionary({ { "Photo", platform::Value::dictionary({ { "NVIJ_Qual", "5" } }) } }));
    platform::Value datas;
    ASSERT_EQ(model.getPresetDatas("Photo", platform::Value::dictionary(), datas), 0);
    EXPECT_EQ(datas.get("NVIJ_Qual"), platform::Value("5"));
    datas.set("NVIJ_Qual", "1");
    platform::Value again = "untouched";
    EXPECT_EQ(model.getPresetDatas("Photo", platform::Value::dictionary(), again), 0);
    EXPECT_EQ(again.get("NVIJ_Qual"), platform::Value("5")) << "the caller got a copy";
    platform::Value unknown = "untouched";
    EXPECT_EQ(model.getPresetDatas("Nothing", platform::Value::dictionary(), unknown), -50);
    EXPECT_EQ(unknown, platform::Value("untouched"));

    // The printer's paper-setting entries in driver values, one answer per entry; no list fails.
    fixture.set("StatusConversion",
        platform::Value::dictionary({ { "Media",
            platform::Value::dictionary({ { "20", platform::Value::dictionary({ { "NVIJ_Medi", "5" } }) } }) } }));
    platform::Value converted;
    ASSERT_EQ(model.convertPrinterStatusData(platform::Value::array({ platform::Value::dictionary({ { "Media", 20 } }),
                                                 platform::Value::dictionary({ { "Media", 99 } }) }),
                  converted),
        0);
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted.at(0).get("NVIJ_Medi"), platform::Value("5"));
    EXPECT_EQ(converted.at(1).get("NVIJ_Medi"), platform::Value("InvalidDataValue")) << "an id the table lacks";
    EXPECT_EQ(model.convertPrinterStatusData(platform::Value::dictionary(), converted), -50);
}

TEST_F(DataManagerBridge, AttributesComeBackAsTextsNumbersOrCollections)
{
    PaneSystem system;
    auto& bridge = *system->getPDEDataManager()->getNVIJDataManager();
    platform::Value value;
    EXPECT_EQ(bridge.getMachineAttribute("NVIJReverseLandscape", 0, value), 0);
    EXPECT_EQ(value, platform::Value::integer(1)) << "a boolean true is the number 1";
    EXPECT_EQ(bridge.getMachineAttribute("ModelName", 1, value), 0);
    EXPECT_EQ(value, platform::Value("C208"));
    EXPECT_EQ(bridge.getMachineAttribute("NVIJAbsent", 1, value), 0);
    EXPECT_TRUE(value.isNull());

    NVIJDMStandIn_ClearMessages();
    value = "untouched";
    EXPECT_EQ(bridge.getMachineAttribute("NVIJBuilt", 1, value), -50) << "a date is no attribute kind";
    EXPECT_EQ(value, platform::Value("untouched"));
    EXPECT_EQ(standInMessages(), std::vector<std::uint32_t> { 3000 }) << "and it is not released";
}

TEST_F(DataManagerBridge, CaptionsAreWrittenOnlyWhereThereIsAPlace)
{
    PaneSystem system;
    auto& bridge = *system->getPDEDataManager()->getNVIJDataManager();
    const std::string glossy = "5";
    std::string control;
    std::string hint = "kept";
    EXPECT_EQ(bridge.getLocalizeInfo("NVIJ_Medi", &glossy, &control, nullptr), 0);
    EXPECT_EQ(control, "Glossy");
    EXPECT_EQ(bridge.getLocalizeInfo("NVIJ_Medi", &glossy, &control, &hint), 0);
    EXPECT_EQ(hint, "Photo paper");
}

TEST_F(DataManagerBridge, ConditionInfoTakesOnlyDataTypesTwoAndThree)
{
    PaneSystem system;
    auto& bridge = *system->getPDEDataManager()->getNVIJDataManager();
    platform::Value info;
    for (std::int32_t type : { 1, 4 }) {
        SCOPED_TRACE(type);
        NVIJDMStandIn_ClearMessages();
        EXPECT_EQ(bridge.getConditionInfoOption("NVIJ_Medi", type, info), -50);
        EXPECT_TRUE(standInMessages().empty());
    }
    EXPECT_EQ(bridge.getConditionInfoOption("NVIJ_Medi", 3, info), 0);
}

TEST_F(DataManagerBridge, TheContextOpensWithThePrinterAndClosesWithTheModel)
{
    NVIJDMStandIn_ClearMessages();
    {
        PaneSystem system;
        ASSERT_EQ(system.status(), 0);
        auto& bridge = *system->getPDEDataManager()->getNVIJDataManager();
        EXPECT_NE(bridge.getDataManagerContext(), nullptr);
        EXPECT_EQ(bridge.getDataManagerSystemVersion(), 0x00010000u);
        EXPECT_EQ(NVIJDMStandIn_OpenContexts(), 1u);
        EXPECT_EQ(standInMessages().front(), 1000u);
    }
    EXPECT_EQ(NVIJDMStandIn_OpenContexts(), 0u);
    EXPECT_EQ(standInMessages().back(), 2000u);
}

TEST_F(DataManagerBridge, WithoutTheFrameworkOrAnOpenedContextNothingIsSentOnRelease)
{
    NVIJDMStandIn_SetFixture(nullptr);
    NVIJDMStandIn_ClearMessages();
    {
        PaneSystem system;
        EXPECT_NE(system.status(), 0) << "the driver data manager cannot open a context";
    }
    EXPECT_EQ(standInMessages(), std::vector<std::uint32_t> { 1000 });

    std::filesystem::remove_all(sandbox.host("/Library/Printers/NORVO/Dropline2/Libraries/NVIJDataManager.framework"));
    NVIJDMStandIn_ClearMessages();
    {
        // Known bundles are remembered by identifier for the process, so this one is looked up by path only.
        platform::TestHook<CDRXV2NVIJDataManager::ModuleIdentifier>::Scoped byPath(
            std::make_shared<CDRXV2NVIJDataManager::ModuleIdentifier>("com.norvo.test.NoDataManager"));
        PaneSystem system;
        EXPECT_NE(system.status(), 0) << "no framework";
    }
    EXPECT_TRUE(standInMessages().empty());
}

TEST_F(DataManagerBridge, OlderSystemsLoadTheFrameworkAndCallTheEntryFoundByName)
{
    ScopedOSVersion older("10.6.8");
    std::optional<platform::TestHook<CDRXV2NVIJDataManager::ModuleIdentifier>::Scoped> byPath;
    byPath.emplace(std::make_shared<CDRXV2NVIJDataManager::ModuleIdentifier>("com.norvo.test.NoDataManager"));
    PaneSystem system;
    byPath.reset();
    ASSERT_EQ(system.status(), 0);
    std::string choice;
    EXPECT_EQ(system->getPDEDataManager()->getNVIJDataManager()->getData("NVIJ_Qual", choice), 0);
    EXPECT_EQ(choice, "3");
}

} // namespace
