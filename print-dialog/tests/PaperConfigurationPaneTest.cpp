// The paper-configuration pane over the classic model's fixture: its wrappers and settings, the edit fields
// moving their sliders and stepper, the controls kept visible with one allowed value or none, and the
// defaults button.
#include "ClassicPaneTestSupport.h"

#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DefaultButton.h>

#include <platform/ui/Slider.h>
#include <platform/ui/Stepper.h>

using namespace calderin_test;

namespace {

// Opens the paper-configuration pane over the classic model data, works it like a user and
// compares the stored setting with what the views show. setting() reads the value by its code, and
// find() gives the view by its identifier, so a check on both shows that they agree. Each test
// opens the pane first, since these helpers look into the open pane; data for a special case is
// changed beforehand and passed in. Typing goes through enter(), which also leaves the field.
class PaperConfigurationPane : public ClassicPaneTest {
protected:
    void openPaperConfiguration(platform::Value data = classicModelData())
    {
        openPane("NVIJ_Pane_PaperConfiguration", "PaperConfiguration_C208", std::move(data));
    }
    // Types the text into the field and leaves it with the tab key.
    void enter(const char* identifier, const char* text)
    {
        auto* field = find<platform::ui::TextField>(identifier);
        ASSERT_TRUE(field->replaceText(text)) << text;
        field->endEditing(platform::ui::TextMovement::Tab);
    }
};

TEST_F(PaperConfigurationPane, EachViewGetsTheWrapperAndSettingOfItsTable)
{
    openPaperConfiguration();
    // A field and its slider or stepper carry the same setting code, as rows 1 and 2 do with IkDt
    // and rows 7 and 8 with Thck. The tests below rely on that link when they change one view and
    // read the other.
    expectWrappers({
        { "inkDensity", 1, "CDRXV2Slider", "IkDt" },
        { "inkDensityText", 2, "CDRXV2EditTextField", "IkDt" },
        { "dryingTimeText", 4, "CDRXV2EditTextField", "DrTm" },
        { "thicknessText", 7, "CDRXV2EditTextField", "Thck" },
        { "thickness", 8, "CDRXV2Stepper", "Thck" },
        { "suction", 9, "CDRXV2PopupButton", "Suct" },
        { "defaults", 10, "CDRXV2DefaultButton", "" },
        { "platen", 14, "CDRXV2PopupButton", "GPPc" },
        { "backFeedText", 17, "CDRXV2EditTextField", "BPDT" },
        { "margin", 18, "CDRXV2CheckBox", "RpMg" },
        { "marginLength", 19, "CDRXV2EditingEditTextField", "RMLe" },
        { "marginLengthTitle", 20, "CDRXV2TextField", "RMLe" },
        { "backRemain", 21, "CDRXV2PopupButton", "BPRM" },
    });
}

TEST_F(PaperConfigurationPane, ANumberTypedIntoAFieldMovesItsSliderOrIsSteppedByItsStepper)
{
    openPaperConfiguration();
    // One number serves for both checks: the stored setting and the slider's position must each
    // equal it. The -7 row shows that a field passes a negative value on with its sign.
    const struct {
        const char* field;
        const char* slider;
        const char* code;
        const char* typed;
        std::int64_t written;
    } cases[] = {
        { "inkDensityText", "inkDensity", "IkDt", "12", 12 },
        { "dryingTimeText", "dryingTime", "DrTm", "30", 30 },
        { "paperFeedText", "paperFeed", "PaFd", "-7", -7 },
        { "backFeedText", "backFeed", "BPDT", "5", 5 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.field);
        // Only the field is touched; the slider is never set by the test, so its new position has
        // to come from the pane.
        enter(entry.field, entry.typed);
        EXPECT_EQ(setting(entry.code), entry.written);
        EXPECT_EQ(find<platform::ui::Slider>(entry.slider)->integerValue(), entry.written);
    }
    enter("thicknessText", "4");
    EXPECT_EQ(setting("Thck"), 4);
    // The stepper was not touched before, so reaching 5 means it had taken over the typed 4. The
    // field must then follow the stepper, which checks the link in both directions.
    ASSERT_TRUE(find<platform::ui::Stepper>("thickness")->stepUp());
    EXPECT_EQ(setting("Thck"), 5) << "the stepper steps on from the typed value";
    EXPECT_EQ(find<platform::ui::TextField>("thicknessText")->stringValue(), "5");
}

TEST_F(PaperConfigurationPane, TheMarginLengthAndThePlatenStayVisibleAndDisabledWithOneValueOrNone)
{
    for (const bool one : { true, false }) {
        SCOPED_TRACE(one ? "one value" : "none");
        // Built anew in each round because the helper below changes it in place; otherwise the
        // second round would start from the first one's limits.
        auto data = classicModelData();
        // NVIJ_RpTn is limited in the same way as the other two although its popup is not kept
        // visible, which makes "tension" the counterexample below.
        allowOnlyTheDefaultOrNone(data, { "NVIJ_RMLe", "NVIJ_GPPc", "NVIJ_RpTn" }, one);
        openPaperConfiguration(data);
        expectShownAndDisabled({ "marginLength", "marginLengthTitle", "platen" });
        // Without that rule a popup with no allowed value hides.
        EXPECT_EQ(find<platform::ui::PopUpButton>("tension")->isHidden(), !one);
    }
}

TEST_F(PaperConfigurationPane, TheDefaultsButtonRestoresTheDriverDefaultsAndRefreshesWhatChanged)
{
    openPaperConfiguration();
    // Two settings are moved away from their defaults, one by popup and one by typing, so the
    // reset has something to bring back: Suct from 2 to 1 and IkDt from 20 to 0.
    ASSERT_TRUE(find<platform::ui::PopUpButton>("suction")->chooseItem(2));
    enter("inkDensityText", "20");
    ASSERT_EQ(setting("Suct"), 2);
    // The two edits above sent messages of their own. Clearing them here leaves only the button's,
    // so writes() can show a single reset instead of one write for each setting.
    NVIJDMStandIn_ClearMessages();
    ASSERT_TRUE(find<platform::ui::Button>("defaults")->performClick());
    EXPECT_EQ(writes(), 1u) << "one reset";
    EXPECT_EQ(setting("Suct"), 1);
    EXPECT_EQ(setting("IkDt"), 0);
    // From here the views are read: the popup, the slider and the field must have been refreshed,
    // not only the stored values.
    EXPECT_EQ(find<platform::ui::PopUpButton>("suction")->titleOfSelectedItem(), "Standard");
    EXPECT_EQ(find<platform::ui::Slider>("inkDensity")->integerValue(), 0);
    EXPECT_EQ(find<platform::ui::TextField>("inkDensityText")->stringValue(), "0");

    // Nothing differs now: the change list is empty and the controls stay as they are.
    auto* button = dynamic_cast<CDRXV2DefaultButton*>(wrapperOf("defaults"));
    ASSERT_NE(button, nullptr);
    // Called on the control directly to get its status, which a click does not give. A reset that
    // changes nothing still succeeds.
    EXPECT_EQ(button->setDefaultValue(CDRXV2DefaultButton::kDriverDefaults), 0);
    platform::Ref<CDRXV2DataArray> changed;
    ASSERT_EQ(system->get()->getPDEDataManager()->getChangedDataArray(changed), 0);
    EXPECT_EQ(changed->getDataArray().size(), 0u);
    EXPECT_EQ(find<platform::ui::PopUpButton>("suction")->titleOfSelectedItem(), "Standard");
    EXPECT_EQ(find<platform::ui::TextField>("inkDensityText")->stringValue(), "0");

    EXPECT_EQ(button->setDefaultValue(3), -50) << "no third kind of defaults";
}

} // namespace
