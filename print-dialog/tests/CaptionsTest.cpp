// Captions of options, choices, nib titles and localize keys, as the driver data manager supplies them.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2Data.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2SegmentedControl.h>
#include <calderin/CDRXV2TabView.h>

#include <platform/ui/SegmentedControl.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>

using namespace calderin_test;

namespace {

// Opens the dialog on a small hand-made model and checks how the localize manager turns option
// keys, data IDs, nib titles, localize keys and control labels into captions. Each test calls the
// fixture's open() first and then asks localize(), so lookups run against the opened dialog's
// settings. Captions nest by option key, then by value code, down to a pair of text and hint.
// Lookups are judged by their status and by strings preset to "kept", which show whether a call
// wrote anything.
platform::Value caption(const char* text, const char* hint) { return platform::Value::array({ text, hint }); }

class Captions : public DialogTest {
protected:
    // Ranges is the one part a test can vary; Qual stays at 3 and Weav at 2 throughout. The helper
    // returns void because gtest's ASSERT macros need that, and a failed one leaves only this
    // function, not the calling test.
    void open(platform::Value ranges = platform::Value::dictionary())
    {
        auto data = standardModelData();
        data.set("Settings", platform::Value::dictionary({ { "NVIJ_Qual", "3" }, { "NVIJ_Weav", "2" } }));
        data.set("Ranges", ranges);
        // The largest value, 99, stands in the middle, so a lookup of MAX that merely took the
        // first or last entry would not find the caption "Many".
        data.set("AllRanges",
            platform::Value::dictionary({ { "NVIJ_Cop1", platform::Value::array({ "1", "99", "5" }) } }));
        // The gaps matter as much as the entries: Qual has nothing for 4 or 9 and Cop1 nothing for
        // 1, and the tests expect lookups of those to fail. Adding a caption there breaks them.
        data.set("Captions",
            platform::Value::dictionary({
                { "NVIJ_Qual",
                    platform::Value::dictionary({ { "", caption("Quality", "How fine") },
                        { "3", caption("High", "Slow") } }) },
                { "NVIJ_Weav", platform::Value::dictionary({ { "2", caption("Two passes", "") } }) },
                { "NVIJ_Cop1", platform::Value::dictionary({ { "99", caption("Many", "") } }) },
                { "NVIJ_APri",
                    platform::Value::dictionary({ { "0", caption("Left", "") }, { "1", caption("Centre", "") },
                        { "2", caption("Right", "") } }) },
            }));
        ASSERT_EQ(openWith(data), 0);
    }
    CDRXV2LocalizeManager& localize() { return *settings().getLocalizeManager(); }
};

TEST_F(Captions, LookupsByKeyCodeAndCurrentValue)
{
    open();
    std::string text = "kept";
    std::string hint = "kept";
    EXPECT_EQ(localize().getLocalizeTitleStringByPPDOption("NVIJ_Qual", &text, &hint), 0);
    EXPECT_EQ(text, "Quality");
    EXPECT_EQ(hint, "How fine");
    EXPECT_EQ(localize().getLocalizeStringByDataID(drxDataID("Qual"), 3, &text, nullptr), 0);
    EXPECT_EQ(text, "High");
    EXPECT_EQ(hint, "How fine") << "a place not asked for is not written";
    // The value is not passed in; it comes from the settings, where Qual is 3. As text already
    // reads "High", it is the hint's change from "How fine" to "Slow" that proves the lookup.
    EXPECT_EQ(localize().getLocalizeCurrrentDataStringByDataID(drxDataID("Qual"), &text, &hint), 0);
    EXPECT_EQ(hint, "Slow");
    // Type 2 takes an option key and gives the caption of its current value, so the answer is
    // "High" and not the option's own "Quality".
    EXPECT_EQ(localize().getLocalizeStringWithType(2, "NVIJ_Qual", text), 0);
    EXPECT_EQ(text, "High");

    // Reset once for all the failing calls below, so the single check at the end shows that none
    // of them wrote to it.
    text = "kept";
    EXPECT_EQ(localize().getLocalizeStringByPPDOption("", nullptr, &text, nullptr), -50);
    EXPECT_EQ(localize().getLocalizeStringByDataID(0, 3, &text, nullptr), -50);
    EXPECT_EQ(localize().getLocalizeStringByDataID(drxDataID("Qual"), kDRXInvalidDataValue, &text, nullptr), -50);
    EXPECT_EQ(localize().getLocalizeStringByDataID(drxDataID("Qual"), 4, &text, nullptr), -50) << "no caption";
    EXPECT_EQ(localize().getLocalizeStringWithType(5, "NVIJ_Qual", text), -50);
    EXPECT_EQ(text, "kept");
}

TEST_F(Captions, NibTitlesWithColonsBracketsAndExtremes)
{
    open();
    // Text in square brackets is copied literally around the caption, and a closing colon is kept.
    // "[(]NVIJ_Qual.3:" thus gives "(", then the caption of code 3, then ":", which makes
    // "(High:". Brackets the wrong way round are refused. MIN of Cop1 resolves to 1, which has no
    // caption, so it fails where MAX succeeds.
    const struct {
        const char* title;
        OSStatus status;
        const char* expected;
    } cases[] = {
        { "NVIJ_Qual:", 0, "Quality:" },
        { "[* ]NVIJ_Qual", 0, "* Quality" },
        { "NVIJ_Qual[ *]", 0, "Quality *" },
        { "[(]NVIJ_Qual.3:", 0, "(High:" },
        { "NVIJ_Cop1.MAX", 0, "Many" },
        { "NVIJ_Cop1.MIN", -50, "kept" },
        { "NVIJ_Qual]x[", -50, "kept" },
        { "", -50, "kept" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.title);
        std::string text = "kept";
        EXPECT_EQ(localize().getLocalizeStringWithTitle(entry.title, &text, nullptr), entry.status);
        EXPECT_EQ(text, entry.expected);
    }
}

TEST_F(Captions, LocalizeKeys)
{
    const auto priority = [](std::initializer_list<platform::Value> values) {
        return platform::Value::dictionary({ { "NVIJ_APri", platform::Value::array(values) } });
    };
    // The first two keys follow the current values, Qual 3 and Weav 2. The PrLoc keys depend on
    // the allowed values of APri: with 2, 0, 1 they give the captions of 0, 2 and 1, whatever the
    // list's order. With too few values the status is still 0 but the text stays, so a zero status
    // alone does not prove that a caption was written.
    const struct {
        const char* key;
        platform::Value ranges;
        OSStatus status;
        const char* expected;
    } cases[] = {
        { "PrQualLK", platform::Value::dictionary(), 0, "High" },
        { "PrPassLK", platform::Value::dictionary(), 0, "Two passes" },
        { "PrLocLKy", priority({ "2", "0", "1" }), 0, "Left" },
        { "PrLocRKy", priority({ "2", "0", "1" }), 0, "Right" },
        { "PrLocMKy", priority({ "2", "0", "1" }), 0, "Centre" },
        { "PrLocMKy", priority({ "0", "2" }), 0, "kept" },
        { "PrLocLKy", priority({ "0" }), 0, "kept" },
        { "PrOthrKy", platform::Value::dictionary(), -50, "kept" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.key) + " " + entry.ranges.describe());
        // Ranges are part of the model, so each case needs its own opening.
        open(entry.ranges);
        std::string text = "kept";
        EXPECT_EQ(localize().getLocalizeStringWithType(3, UDRXV2DataTranslation::getDataIDFromString(entry.key), text),
            entry.status);
        EXPECT_EQ(text, entry.expected);
    }
}

TEST_F(Captions, TabAndSegmentLabelsAreChoicesAndABadOneKeepsItsText)
{
    open();
    // Only the first label names a choice that has a caption. "NVIJ_Qual" stays as it is although
    // the option itself has a caption, because a label needs both an option and a code; code 9 is
    // well formed but has no caption.
    const std::vector<std::string> labels = { "NVIJ_Qual.3", "NVIJ_Qual", "NVIJ_Qual.", ".3", "NVIJ_Qual.9" };
    const std::vector<std::string> expected = { "High", "NVIJ_Qual", "NVIJ_Qual.", ".3", "NVIJ_Qual.9" };

    auto tabs = std::make_shared<platform::ui::TabView>(platform::ui::Rect {});
    for (const auto& label : labels)
        tabs->addItem(std::make_shared<platform::ui::TabViewItem>(label, label));
    auto tabWrapper = platform::makeRef<CDRXV2TabView>();
    ASSERT_EQ(tabWrapper->onInitialize(nullptr, tabs, {}), 0);
    // The status is 0 even though four of the five labels cannot be resolved: a bad label does not
    // fail the whole control.
    EXPECT_EQ(localize().localizeNSTabViewString(tabWrapper.get()), 0);
    for (std::size_t index = 0; index < labels.size(); ++index)
        EXPECT_EQ(tabs->items()[index]->label(), expected[index]) << labels[index];

    auto segments = std::make_shared<platform::ui::SegmentedControl>();
    segments->setSegmentCount(labels.size());
    for (std::size_t index = 0; index < labels.size(); ++index)
        segments->segment(index)->label = labels[index];
    auto segmentWrapper = platform::makeRef<CDRXV2SegmentedControl>();
    ASSERT_EQ(segmentWrapper->onInitialize(nullptr, segments, {}), 0);
    EXPECT_EQ(localize().localizeNSSegmentedControlString(segmentWrapper.get()), 0);
    for (std::size_t index = 0; index < labels.size(); ++index)
        EXPECT_EQ(segments->segments()[index].label, expected[index]) << labels[index];
    std::string label = "kept";
    // Five segments allow indexes 0 to 4, so -1 and 9 test both sides of the range.
    EXPECT_EQ(localize().getNSSegmentedControlLocalizeString(*segments, -1, label), -50);
    EXPECT_EQ(localize().getNSSegmentedControlLocalizeString(*segments, 9, label), -50);
    EXPECT_EQ(label, "kept");
}

} // namespace
