// The editing edit field in a pane the dialog builds: free typing, the clamped value written once when
// editing ends, the typed text kept on Return, and the question whether the input was over the limits.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2EditingEditTextField.h>

#include <platform/ui/Button.h>
#include <platform/ui/TextField.h>

using namespace calderin_test;
using platform::ui::TextMovement;

namespace {

// The tags 90 and 91 are the keys of the tag table filled in SetUp(), which picks the wrapper
// class and the setting code of each view. The identifiers serve the tests alone, through
// findView(), so a tag changed here must be changed in the table and in open() too.
constexpr const char* fieldLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 300 100">
    <TextField identifier="length" tag="90" frame="10 10 80 22"/>
    <Button identifier="unit" tag="91" buttonType="checkBox" title="Unit" frame="10 40 80 20"/>
  </TagTablePaneView>
</layout>
)";

class EditingField : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        paneTagTable() = { { 90, { "CDRXV2EditingEditTextField", "PaLe" } }, { 91, { "CDRXV2Button", "Unit" } } };
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", fieldLayout } });
    }
    // Allowed lengths 1 to 300; a unit change sets the length to 120.
    void open(std::vector<std::int64_t> allowed = { 1, 100, 300 })
    {
        auto data = standardModelData();
        data.set("Settings", driverChoices({ { "PaLe", 100 }, { "Unit", 0 } }));
        // Unit needs both 0 and 1 allowed, since the link rule below fires on a change to 1.
        auto ranges = driverRanges({ { "Unit", { 0, 1 } } });
        auto lengths = platform::Value::array();
        // Lengths are stored as decimal text. An empty list still sets the key, to an empty array,
        // which is the case of a setting without allowed values.
        for (auto value : allowed)
            lengths.append(std::to_string(value));
        ranges.set("NVIJ_PaLe", lengths);
        data.set("Ranges", ranges);
        // Reads as: when Unit becomes 1, set the length to 120. That differs from the starting
        // 100, so a test can tell that the rule ran.
        data.set("Links",
            platform::Value::dictionary({ { "NVIJ_Unit",
                platform::Value::dictionary({ { "1", platform::Value::dictionary({ { "NVIJ_PaLe", "120" } }) } }) } }));
        OpenPane::open(std::move(data));
        // The fatal assertions return from the function they stand in, which is why open() and
        // type() have to return void.
        ASSERT_NE(pane, nullptr);
        pane->updateControlsData(1);
        field = pane->findView<platform::ui::TextField>("length");
        // This reference ends with open(). The plain pointer kept in wrapper is valid only as long
        // as the container holds the control, and every further open() replaces both pointers.
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(90, found);
        wrapper = dynamic_cast<CDRXV2EditingEditTextField*>(found.get());
        ASSERT_NE(field, nullptr);
        ASSERT_NE(wrapper, nullptr);
    }
    void type(const char* text) { ASSERT_TRUE(field->replaceText(text)) << text; }

    platform::ui::TextField* field = nullptr;
    CDRXV2EditingEditTextField* wrapper = nullptr;
};

TEST_F(EditingField, TypingIsFreeAndTheClampedValueIsWrittenOnceWhenEditingEnds)
{
    // The way editing ends decides what is shown, not what is written: 500 is written as 300 after
    // Tab and after Return, but only Tab replaces the text with 300.
    const struct {
        const char* typed;
        TextMovement end;
        std::int64_t written;
        const char* shown;
    } cases[] = {
        { "500", TextMovement::Tab, 300, "300" },
        { "500", TextMovement::Return, 300, "500" },
        { "0", TextMovement::Tab, 1, "1" },
        { "-7", TextMovement::Other, 1, "1" },
        { "150", TextMovement::Return, 150, "150" },
        // Beyond 32 bits: read with saturation, never wrapped into the range (2^32 + 100 is not 100).
        { "4294967396", TextMovement::Tab, 300, "300" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case opens a new pane, so the setting starts at 100 again and a value written by
        // the case before cannot pass for this one's.
        open();
        type(c.typed);
        EXPECT_EQ(field->stringValue(), c.typed) << "nothing is replaced while typing";
        EXPECT_EQ(setting("PaLe"), 100) << "nothing is written while typing";
        field->endEditing(c.end);
        EXPECT_EQ(setting("PaLe"), c.written);
        EXPECT_EQ(field->stringValue(), c.shown);
    }
}

TEST_F(EditingField, AfterReturnTheOverLimitTextStaysUntilTheNextRefresh)
{
    open();
    type("500");
    // The value is already clamped while the text is still 500. The limit question looks at the
    // text instead, so both answers hold at once.
    EXPECT_EQ(wrapper->getControlValue(), 300);
    EXPECT_TRUE(wrapper->isLimitOverInput());
    field->endEditing(TextMovement::Return);
    EXPECT_TRUE(wrapper->isLimitOverInput()) << "a dialog's close button can still warn";
    // The refresh puts the written 300 in place of the typed 500, and with that text the input is
    // within the limits again.
    pane->updateControlsData(1);
    EXPECT_EQ(field->stringValue(), "300");
    EXPECT_FALSE(wrapper->isLimitOverInput());
}

TEST_F(EditingField, TheInputIsOverTheLimitsForTextOutsideTheRangeOrNoNumberAtAll)
{
    // Both ends, 1 and 300, belong to the range. The last text exceeds even 64 bits and must still
    // count as too large.
    const struct {
        const char* text;
        bool over;
    } cases[] = { { "0", true }, { "1", false }, { "300", false }, { "301", true }, { "", true }, { "-", true },
        { "99999999999999999999", true } };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Sets the text without an editing session: the answer depends on what the field holds,
        // not on how it got there.
        field->setStringValue(c.text);
        EXPECT_EQ(wrapper->isLimitOverInput(), c.over);
    }
}

TEST_F(EditingField, WithoutAllowedValuesTheFieldHidesAndNothingIsOverTheLimits)
{
    open({});
    EXPECT_TRUE(field->isHidden());
    field->setStringValue("5000");
    EXPECT_FALSE(wrapper->isLimitOverInput());
    // With no range to clamp to, the 5000 in the field does not come through; the control reports
    // the invalid value instead.
    EXPECT_EQ(wrapper->getControlValue(), kDRXInvalidDataValue);
}

TEST_F(EditingField, ARefreshByAnotherControlShowsTheSettingAndEscapeWritesNothing)
{
    open();
    auto* unit = pane->findView<platform::ui::Button>("unit");
    ASSERT_TRUE(unit->performClick());
    EXPECT_EQ(setting("PaLe"), 120) << "the unit's link rule";
    EXPECT_EQ(field->stringValue(), "120");

    type("250");
    // 250 is an allowed length, so only the cancelling keeps it from being written. The field goes
    // back to the setting's 120.
    field->endEditing(TextMovement::Cancel);
    EXPECT_EQ(setting("PaLe"), 120);
    EXPECT_EQ(field->stringValue(), "120");
    EXPECT_FALSE(wrapper->isEditing());
}

} // namespace
