// The pane summary: which pane answers, the rules that list a setting and the lines' titles.
#include "CalderinTestSupport.h"

using namespace calderin_test;

namespace {

// Maps an option key to its title and the caption of its choice; the expected summaries below
// repeat these texts. NVIJ_Cop1 and NVIJ_Cop2 share the title Copies, which the test of two lines
// with one title relies on.
platform::Value localized()
{
    auto texts = platform::Value::dictionary();
    auto add = [&](const char* key, const char* title, const char* choice) {
        texts.set(key, platform::Value::array({ title, choice }));
    };
    add("NVIJ_Qual", "Quality", "High");
    add("NVIJ_PSrc", "Paper Source", "Cassette");
    add("NVIJ_CMat", "Color Matching", "Driver");
    add("NVIJ_exmg", "Amount of Extension", "Standard");
    add("NVIJ_HdofClSp", "Generic RGB", "On");
    add("NVIJ_Bind", "Stapling Side", "Long Side");
    add("NVIJ_FDDT", "Face Down Document", "Text");
    add("NVIJ_CCor", "Rendering Intent", "Photo");
    add("NVIJ_Cop1", "Copies", "1");
    add("NVIJ_Cop2", "Copies", "2");
    add("NVIJ_IkDt", "Ink Drying Wait Time", "3");
    add("NVIJUI_IkDt_Unit", "min", "");
    add("NVIJUI_Vers", "Version", "");
    return texts;
}

// The stand-in's captions of localized(): each option's own caption and that of its current choice; an
// option with a choice caption but no choice of its own gets "0" as its default.
platform::Value driverCaptions(platform::Value& data)
{
    auto captions = platform::Value::dictionary();
    auto texts = localized();
    auto defaults = data.get("Defaults");
    auto current = data.get("Settings");
    for (const auto& key : texts.keys()) {
        auto pair = texts.get(key);
        auto own = platform::Value::dictionary({ { "", platform::Value::array({ pair.at(0), "" }) } });
        if (!pair.at(1).asString().empty()) {
            // Only a string counts as a choice, and the current setting comes before the default.
            // An option with neither gets the default 0, so its choice caption is stored under 0.
            if (!current.get(key).isString() && !defaults.get(key).isString())
                defaults.set(key, "0");
            auto choice = current.get(key).isString() ? current.get(key) : defaults.get(key);
            own.set(choice.asString(), platform::Value::array({ pair.at(1), "" }));
        }
        captions.set(key, own);
    }
    return captions;
}

// Each test builds a model and a pane system from options and settings, then checks the summary: a
// dictionary from title to value, with the titles' sequence under Summary Display Order. No pane
// exists until start() has run, and printSettings() must not be called before it, because it
// dereferences the optional system.
class PaneSummary : public ::testing::Test {
protected:
    DriverSandbox sandbox;
    std::optional<ScopedModelData> model;
    std::optional<PaneSystem> system;

    void SetUp() override { sandbox.writePlugInBundle(); }

    // A system whose summary options (the driver's list of kind 4) are `options`; with `autoSetup` the
    // list is empty, which asks for the auto-setup summary.
    void start(platform::Value options, platform::Value settings, bool autoSetup = false)
    {
        auto data = standardModelData();
        data.get("Options").set("4", autoSetup ? platform::Value::array() : options);
        data.set("Settings", asDriverChoices(settings));
        data.set("Ranges",
            asDriverRanges(platform::Value::dictionary({ { "CMat", platform::Value::array({ 0 }) },
                { "exmg", platform::Value::array({ 0, 1, 2 }) },
                { "HdofClSp", platform::Value::array({ 0, 1 }) } })));
        // This has to come after the settings, because driverCaptions() reads the current choices
        // from them, and before the model is built from the data.
        data.set("Captions", driverCaptions(data));
        model.reset();
        model.emplace(data);
        system.reset();
        // The new model data is in place before the pane system is created. A further start()
        // replaces both, so a pane reference taken earlier must not be used after it.
        system.emplace();
    }
    CDRXV2PDEPanelObject& printSettings() { return *system->panel(0); }
    platform::Value order(const platform::Value& summary) { return summary.get("Summary Display Order"); }
};

TEST_F(PaneSummary, ThePrintSettingsPaneListsTheOptionsInOrderByTheirRules)
{
    // Nine options give six lines. NVIJ_Bind drops out because DSPr is 0, while NVIJ_FDDT stays
    // with that 0 and FDwn at 1. NVIJ_HdofClSp depends on the system version, and NVIJUI_Vers gets
    // no line from this list.
    start(platform::Value::array({ "NVIJ_Qual", "NVIJUI_Vers", "NVIJ_PSrc", "NVIJ_CMat", "NVIJ_exmg", "NVIJ_HdofClSp",
              "NVIJ_Bind", "NVIJ_FDDT", "NVIJ_CCor" }),
        platform::Value::dictionary({ { "Bdls", 1 }, { "DSPr", 0 }, { "FDwn", 1 }, { "Ink_", 6 }, { "CMat", 0 } }));
    auto summary = printSettings().summaryInfo();
    ASSERT_TRUE(summary.isDictionary());
    EXPECT_FALSE(summary.isMutable()) << "the dialog gets an immutable copy";
    EXPECT_EQ(order(summary),
        platform::Value::array({ "Quality", "Paper Source", "Color Matching", "Amount of Extension",
            "Face Down Document", "Rendering Intent" }));
    EXPECT_EQ(summary.get("Quality"), platform::Value("High"));
    EXPECT_EQ(summary.get("Face Down Document"), platform::Value("Text"));
    const auto& calls = callsOf(system->get()->getPDEDataManager());
    EXPECT_EQ(calls.back(), "syncDataFromPrintSession") << "the settings are reloaded first";
}

TEST_F(PaneSummary, SettingsDecideTheConditionalLines)
{
    // Each case lists a single option, so the count shows its rule alone. NVIJ_exmg stays when
    // Bdls is missing and goes when it is 0; NVIJ_Bind needs DSPr at 1. NVIJ_CCor goes at Ink_ 2
    // although CMat is 0, the value with which Ink_ 6 lists it in the test above.
    const struct {
        const char* key;
        platform::Value settings;
        bool listed;
    } cases[] = {
        { "NVIJ_exmg", platform::Value::dictionary({ { "Bdls", 0 } }), false },
        { "NVIJ_exmg", platform::Value::dictionary(), true },
        { "NVIJ_Bind", platform::Value::dictionary({ { "DSPr", 1 } }), true },
        { "NVIJ_Bind", platform::Value::dictionary(), false },
        { "NVIJ_FDDT", platform::Value::dictionary({ { "DSPr", 1 }, { "FDwn", 1 } }), false },
        { "NVIJ_CCor", platform::Value::dictionary({ { "Ink_", 1 }, { "CMat", 1 } }), false },
        { "NVIJ_CCor", platform::Value::dictionary({ { "Ink_", 2 }, { "CMat", 0 } }), false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.key) + " " + entry.settings.describe());
        start(platform::Value::array({ entry.key }), entry.settings);
        auto summary = printSettings().summaryInfo();
        ASSERT_TRUE(summary.isDictionary());
        // An option that is not listed still leaves a valid dictionary with an empty order. Null
        // is the answer for a bad option list or another pane.
        EXPECT_EQ(order(summary).size(), entry.listed ? 1u : 0u);
    }
}

TEST_F(PaneSummary, GenericRGBIsListedOnlyBeforeTenSix)
{
    start(platform::Value::array({ "NVIJ_HdofClSp" }), platform::Value::dictionary());
    EXPECT_EQ(order(printSettings().summaryInfo()).size(), 0u);
    // The same pane answers differently without a new start(), so the version is looked up for
    // each summary and not kept from creation.
    ScopedOSVersion older("10.5.8");
    EXPECT_EQ(order(printSettings().summaryInfo()), platform::Value::array({ "Generic RGB" }));
}

TEST_F(PaneSummary, ALaterLineOfTheSameTitleReplacesTheValueButIsOrderedTwice)
{
    start(platform::Value::array({ "NVIJ_Cop1", "NVIJ_Cop2" }), platform::Value::dictionary());
    auto summary = printSettings().summaryInfo();
    // Values are keyed by title, so 2 overwrites 1, while the order list is only appended to.
    // Whoever walks the order meets Copies twice, both times with 2.
    EXPECT_EQ(summary.get("Copies"), platform::Value("2"));
    EXPECT_EQ(order(summary), platform::Value::array({ "Copies", "Copies" }));
}

TEST_F(PaneSummary, OtherPanesAnswerNothingAndABadOptionListEndsTheSummary)
{
    start(platform::Value::array({ "NVIJ_Qual" }), platform::Value::dictionary());
    EXPECT_TRUE(system->panel(1)->summaryInfo().isNull()) << "only the print-settings pane shows the normal summary";

    // NVIJ_Qual alone would give a line, but one unusable key voids the whole summary, not just
    // its own line.
    start(platform::Value::array({ "NVIJ_Qual", "PageSize" }), platform::Value::dictionary());
    EXPECT_TRUE(printSettings().summaryInfo().isNull()) << "an option without setting code";

    // An empty list asks for the auto-setup summary, which lists what the model offers of its own list.
    start(platform::Value::array(), platform::Value::dictionary());
    EXPECT_EQ(order(printSettings().summaryInfo()), platform::Value::array({ "Quality" }));
}

TEST_F(PaneSummary, WithoutAutoSetupOptionsTheAutoSetupSummaryIsAskedForAndTheBaseHasNone)
{
    // With true as the last argument start() ignores the options passed here and sets an empty
    // list, so the Quality line cannot come from them.
    start(platform::Value::array({ "NVIJ_Qual" }), platform::Value::dictionary(), true);
    auto summary = printSettings().summaryInfo();
    EXPECT_EQ(order(summary), platform::Value::array({ "Quality" })) << "the print-settings pane's own list";
    EXPECT_EQ(summary.get("Quality"), platform::Value("High"));
    EXPECT_TRUE(system->panel(1)->summaryInfo().isNull());
}

TEST_F(PaneSummary, IndentsUnitsAndTheVersionLine)
{
    start(platform::Value::array({ "NVIJ_Qual" }), platform::Value::dictionary());
    auto& pane = printSettings();
    auto summary = platform::Value::dictionary();
    auto lines = platform::Value::array();
    // One indent step is four spaces: 2 puts eight before Quality, 1 puts four before the ink
    // line, and -1 puts none. The unit follows the title after a space.
    EXPECT_EQ(pane.addSummaryInfoByDataValueWithIndent("NVIJ_Qual", summary, &lines, 2), 0);
    EXPECT_EQ(pane.addSummaryInfoByDataValueWithIndent("NVIJ_PSrc", summary, &lines, -1), 0);
    EXPECT_EQ(pane.addSummaryInfoByDataValueWithUnitNameAndIndent("NVIJ_IkDt", summary, &lines, 1), 0);
    // With null for the order list the title still enters the summary, but it is absent from the
    // lines compared below.
    EXPECT_EQ(pane.addTitleSummaryInfoByDataValue("NVIJ_CMat", summary, nullptr), 0);
    EXPECT_EQ(pane.addVersionSummaryInfo(summary, &lines), 0);
    // A key without texts returns -50 and adds no line.
    EXPECT_EQ(pane.addSummaryInfoByDataValue("NVIJ_Missing", summary, &lines), -50);
    EXPECT_EQ(lines,
        platform::Value::array({ "        Quality", "Paper Source", "    Ink Drying Wait Time min", "Version" }));
    EXPECT_EQ(summary.get("Color Matching"), platform::Value(""));
    EXPECT_EQ(summary.get("Version"), platform::Value("2.40"));
}

} // namespace
