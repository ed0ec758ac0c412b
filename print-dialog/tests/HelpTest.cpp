// The help bundle: which help page fits a pane or a dialog, and showing it in the help viewer.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2PDEHelpBundle.h>

#include <platform/core/Opener.h>

using namespace calderin_test;

namespace {

// Members are destroyed in reverse order of declaration, so the system goes before the model data
// and the sandbox it was built on. Keep it declared after them.
class HelpAnchors : public ::testing::Test {
protected:
    DriverSandbox sandbox;
    ScopedModelData model { standardModelData() };
    std::optional<PaneSystem> system;
    int m_markets = 0;

    void SetUp() override { sandbox.writePlugInBundle(); }

    // A help bundle of the category (none: no "NVHelpCategory") with the given settings.
    platform::Ref<CDRXV2PDEHelpBundle> helpFor(
        std::optional<std::string> category, platform::Value settings, std::int64_t paperSource = 0)
    {
        auto info = platform::Value::dictionary({ { "CFBundleIdentifier", "com.norvo.print.help" } });
        if (category)
            info.set("NVHelpCategory", *category);
        // A bundle folder is read once per process, so every help bundle gets a market of its own.
        const std::string market = "M" + std::to_string(++m_markets);
        // The folder name carries the market, which has to match the "NVIJMarket" attribute set
        // below. The book name from the strings file turns up in the opened addresses as
        // "Driver%20Help".
        writeBundle(sandbox.host(std::string(driverBasePath) + "/Help/Help_" + market + "/DriverHelp.bundle"), info,
            { { "en.lproj/Localizable.strings", "\"NVHelpBookName\" = \"Driver Help\";\n" } });
        // The old system is gone before the new one is built, so two never exist together. Pane or
        // data pointers taken from it do not survive another helpFor call.
        system.reset();
        system.emplace();
        auto* data = system->get()->getPDEDataManager();
        auto choices = asDriverChoices(settings);
        // The paper source is stored as text under both keys, so a lookup through either one sees
        // the same number.
        choices.set("NVIJ_PSrc", std::to_string(paperSource));
        choices.set("NVIJ_OrgnPSrc", std::to_string(paperSource));
        modelDataOf(data).set("Settings", choices);
        // Settings and market are written after the system exists but before onInitialize, so the
        // help bundle starts up with both in place.
        modelDataOf(data).get("MachineAttributes").set("NVIJMarket", market);
        auto help = platform::makeRef<CDRXV2PDEHelpBundle>();
        EXPECT_EQ(help->onInitialize(system->get()), 0);
        return help;
    }

    // Folds status and text into one string, so a table row can expect "<failed>" in the same
    // column as a page name.
    static std::string anchorOf(CDRXV2PDEHelpBundle& help, std::uint32_t type)
    {
        std::string anchor;
        return help.getHelpAnchor(type, anchor) == 0 ? anchor : "<failed>";
    }
};

platform::Value settings(std::int64_t ink, std::int64_t colorMatching, std::int64_t selection)
{
    return platform::Value::dictionary({ { "Ink_", ink }, { "CMat", colorMatching }, { "PrStSlID", selection } });
}

TEST_F(HelpAnchors, PrintSettingsOfTheSettingCategoriesFollowTheSettings)
{
    // In the rows with selection 5, "CMat" 0 gives "ColorManagement", while "CMat" 1 lets "Ink_"
    // choose: 2 gives "Glint" and 3 gives "ZELO". Selection 0 with "CMat" 0 stays on
    // "PrintSetting". Category "Other" gets its page without any settings, whereas "B" fails when
    // they are absent.
    const struct {
        std::optional<std::string> category;
        platform::Value settings;
        std::uint32_t type;
        const char* anchor;
    } cases[] = {
        { "B", settings(3, 0, 0), 10, "PrintSetting" },
        { "B", settings(2, 1, 5), 1, "Glint" },
        { "LFP", settings(3, 1, 5), 10, "ZELO" },
        { "B", settings(2, 0, 5), 10, "ColorManagement" },
        { "Other", platform::Value::dictionary(), 10, "PrintSetting" },
        { "B", platform::Value::dictionary(), 10, "<failed>" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.anchor);
        auto help = helpFor(entry.category, entry.settings);
        EXPECT_EQ(anchorOf(*help, entry.type), entry.anchor);
    }
}

TEST_F(HelpAnchors, RollPaperPagesFollowThePaperPath)
{
    // No paper source is passed, so it is 0, and the page is the one without a number.
    EXPECT_EQ(anchorOf(*helpFor("LFP", platform::Value::dictionary()), 15), "RollPaperOption");
    // Roll paper sources: 13 a borderless banner, 12 borderless, 16 a banner with borders.
    const struct {
        std::int64_t paperSource;
        const char* anchor;
    } cases[] = { { 13, "RollPaperOption3" }, { 12, "RollPaperOption2" }, { 16, "RollPaperOption1" } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.anchor);
        // The help object is a temporary that lives until the end of the full expression, long
        // enough for anchorOf to use it by reference.
        EXPECT_EQ(anchorOf(*helpFor("Other", platform::Value::dictionary(), entry.paperSource), 15), entry.anchor);
    }
}

TEST_F(HelpAnchors, FixedPagesAndTypesWithoutHelp)
{
    // One help object serves the whole table because nothing changes between rows. Type 11 gives
    // "ZELO" here although "CMat" is 0; the same settings give type 10 of category "B" the
    // "PrintSetting" page.
    auto help = helpFor("Other", settings(3, 0, 0));
    const struct {
        std::uint32_t type;
        const char* anchor;
    } cases[] = {
        { 11, "ZELO" },
        { 12, "Expansion" },
        { 13, "ExtensionSetting" },
        { 14, "PaperConfiguration" },
        { 16, "DoubleSidePrint" },
        { 17, "PageLayoutSettings" },
        { 18, "OutputBin" },
        { 20, "PrintSetting" },
        { 21, "PageLayoutSettings" },
        { 22, "ExtensionSetting" },
        { 8, "<failed>" },
        { 9, "<failed>" },
        { 19, "<failed>" },
        { 23, "<failed>" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.type);
        EXPECT_EQ(anchorOf(*help, entry.type), entry.anchor);
    }
    EXPECT_EQ(anchorOf(*helpFor("B", settings(3, 0, 0)), 3), "ExpandMargin");
}

TEST_F(HelpAnchors, DialogPages)
{
    // Dialog types are numbered apart from pane types: dialog type 1 is "PurposeSetting", while
    // pane type 1 leads to the print setting pages.
    auto dialogAnchor = [](CDRXV2PDEHelpBundle& help, std::uint32_t type) {
        std::string anchor;
        return help.getHelpAnchorWithDialogType(type, anchor) == 0 ? anchor : "<failed>";
    };
    // Dialog type 2 depends on "CMat" and "Ink_" even though the selection is 0: "CMat" 1 gives
    // "ZELO" for ink 3 and "Glint" for ink 1, and "CMat" 0 gives "ColorManagement".
    EXPECT_EQ(dialogAnchor(*helpFor("B", settings(3, 1, 0)), 2), "ZELO");
    EXPECT_EQ(dialogAnchor(*helpFor("B", settings(1, 1, 0)), 2), "Glint");
    auto help = helpFor("B", settings(1, 0, 0));
    EXPECT_EQ(dialogAnchor(*help, 2), "ColorManagement");
    EXPECT_EQ(dialogAnchor(*help, 1), "PurposeSetting");
    EXPECT_EQ(dialogAnchor(*help, 4), "HDDSetting");
    EXPECT_EQ(dialogAnchor(*help, 6), "PageLayoutSettings");
    EXPECT_EQ(dialogAnchor(*help, 7), "<failed>");
}

TEST_F(HelpAnchors, ACategoryMissingFromTheHelpBundleComesFromTheModel)
{
    auto help = helpFor(std::nullopt, platform::Value::dictionary());
    // Checked with ASSERT because the next line dereferences the optional.
    ASSERT_TRUE(help->getHelpCategory().has_value());
    EXPECT_EQ(*help->getHelpCategory(), "Ordinary");
}

TEST_F(HelpAnchors, APanesHelpOpensItsPageInTheBookAndIsCounted)
{
    auto recorder = std::make_shared<platform::RecordingOpener>();
    platform::ScopedOpener opener(recorder);
    // Called for its effects only: it writes the help bundle, fills in the settings and replaces
    // the system. The pane has to be fetched afterwards, since one taken earlier would belong to
    // the old system.
    helpFor("Other", platform::Value::dictionary());
    auto* pane = system->panel(0);
    // Asking the question is what opens the page; the false answer only keeps the dialog from
    // showing help itself.
    EXPECT_FALSE(pane->shouldShowHelp()) << "the dialog shows no help of its own";
    EXPECT_EQ(
        recorder->opened(), (std::vector<std::string> { "help:anchor?bookID=Driver%20Help&anchor=PrintSetting" }));
    const auto& calls = callsOf(system->get()->getPDEDataManager());
    EXPECT_EQ(calls.back(), "countUpHelpOpenCount");
}

TEST_F(HelpAnchors, BeforeTenSixTheBookIsRegisteredFromTheBundleFolder)
{
    auto recorder = std::make_shared<platform::RecordingOpener>();
    platform::ScopedOpener opener(recorder);
    // Set before helpFor so that the help bundle is initialised under the older version as well as
    // shown under it.
    ScopedOSVersion older("10.5.8");
    auto help = helpFor("Other", platform::Value::dictionary());
    EXPECT_EQ(help->showHelpWithDialogType(5), 0);
    EXPECT_EQ(recorder->opened(),
        (std::vector<std::string> { "help:anchor?bookID=Driver%20Help&anchor=PaperConfiguration" }));
}

TEST_F(HelpAnchors, APaneOfUnknownTypeHasNoHelp)
{
    auto recorder = std::make_shared<platform::RecordingOpener>();
    platform::ScopedOpener opener(recorder);
    helpFor("Other", platform::Value::dictionary());
    auto pane = platform::makeRef<CDRXV2PDEPanelObject>();
    // Initialisation accepts the unknown identifier; only showHelp fails, and it does so before
    // anything reaches the opener.
    ASSERT_EQ(pane->onInitialize(system->get(), "NVIJ_Pane_Unknown", "Unknown", "U.nib"), 0);
    EXPECT_EQ(pane->showHelp(), -50);
    EXPECT_TRUE(recorder->requested().empty());
}

TEST_F(HelpAnchors, WithoutAHelpBundleNoHelpIsShown)
{
    auto recorder = std::make_shared<platform::RecordingOpener>();
    platform::ScopedOpener opener(recorder);
    // Built directly and not through helpFor, so the plug-in bundle from SetUp exists but this
    // test has written no help bundle.
    PaneSystem plain;
    EXPECT_EQ(plain.panel(0)->showHelp(), -50);
    EXPECT_TRUE(recorder->requested().empty());
}

} // namespace
