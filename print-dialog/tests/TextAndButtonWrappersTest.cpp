// Text fields whose text the localize manager composes, message fields with their icons, text colours
// that follow the enabled state, and bevel buttons whose pictures come from the three bundles.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2BevelButton.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2LocalizeKeyTextField.h>
#include <calderin/CDRXV2MessageTextField.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/TextField.h>

using namespace calderin_test;

namespace {

// The tags 90 to 96 are the pane IDs that SetUp ties to wrapper classes. The icon, 94, is a
// separate view; nothing in the layout connects it with the message, 93, so open() links the two.
constexpr const char* textLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 400 300">
    <TextField identifier="weaving" tag="90" editable="false" frame="0 0 200 18"/>
    <TextField identifier="quality" tag="91" editable="false" frame="0 20 200 18"/>
    <TextField identifier="keyed" tag="92" editable="false" frame="0 40 200 18"/>
    <TextField identifier="message" tag="93" editable="false" frame="0 60 200 18"/>
    <ImageView identifier="icon" tag="94" frame="210 60 16 16"/>
    <Button identifier="bevel" tag="95" title="Tool" frame="0 100 40 40"/>
    <TextField identifier="label" tag="96" editable="false" stringValue="Label" frame="0 150 100 18"/>
  </TagTablePaneView>
</layout>
)";

// Returns the bytes of a 2 by 2 PNG in one colour, as a string that can serve as a bundle file's
// content. With one colour throughout, a single pixel is enough to recognise the picture. The
// check is an EXPECT because ASSERT cannot be used in a function that returns a value.
std::string picture(platform::ui::Color colour)
{
    auto rep = platform::ui::BitmapImageRep::create(2, 2);
    EXPECT_TRUE(rep.hasValue());
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 2; ++x)
            (*rep)->setColor(colour, x, y);
    auto png = (*rep)->pngData();
    return std::string(png.begin(), png.end());
}

// SetUp registers the classes, fills the tag table and writes the bundles; open() then builds the
// pane from them. A test may call open() more than once, and the helpers below look into the pane
// opened last.
class TextAndButtonWrappers : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        // The weaving, quality and localize-key fields, a message of "Alrt", its icon, a bevel button and a
        // text field of "Qual".
        paneTagTable() = { { 90, { "CDRXV2FibrolatchLocalizeTextField", "Weav" } },
            { 91, { "CDRXV2PrintQualityLocalizeTextField", "Qual" } }, { 92, { "CDRXV2LocalizeKeyTextField", "Qual" } },
            { 93, { "CDRXV2MessageTextField", "Alrt" } }, { 94, { "CDRXV2ImageView", "" } },
            { 95, { "CDRXV2BevelButton", "" } }, { 96, { "CDRXV2TextField", "Qual" } } };
        // The same file name goes into both bundles in different colours, green here and red in
        // the machine bundle, so the colour on the button tells which bundle was read.
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", textLayout },
            { "tool.png", picture(platform::ui::Color::rgb(0, 1, 0)) } });
        sandbox.writeMachineBundle({ { "tool.png", picture(platform::ui::Color::rgb(1, 0, 0)) } });
    }
    // Captions exist only for the values the tests show: "2" for the quality and "1" for the
    // message. The weaving texts are stored under three complete names, one for each mode.
    void open(platform::Value settings)
    {
        auto data = standardModelData();
        data.set("Settings", std::move(settings));
        data.set("Ranges", driverRanges({ { "Qual", { 1, 2 } }, { "Weav", { 0, 1 } }, { "Alrt", { 0, 1 } } }));
        // Gives a caption that is found by its complete name, such as "NVIJUI_Weav_2", the same
        // shape of dictionary and array as those found by a value.
        const auto own = [](const char* text) {
            return platform::Value::dictionary({ { "", platform::Value::array({ text, "" }) } });
        };
        data.set("Captions",
            platform::Value::dictionary({ { "NVIJUI_Weav_0", own("Normal") }, { "NVIJUI_Weav_1", own("Fine weave") },
                { "NVIJUI_Weav_2", own("Finest weave") },
                { "NVIJ_Qual", platform::Value::dictionary({ { "2", platform::Value::array({ "High", "" }) } }) },
                { "NVIJ_Alrt",
                    platform::Value::dictionary({ { "1", platform::Value::array({ "Paper is low", "" }) } }) } }));
        OpenPane::open(std::move(data));
        // The link has to exist before the refresh below, because that refresh decides whether the
        // message and its icon are shown.
        ASSERT_EQ(pane->getPDEViewController()->getControlContainer()->linkImageViewToMessageTextField(94, 93), 0);
        pane->updateControlsData(1);
    }
    // Null for an unknown ID or a control of another class. The pointer does not own the control
    // and is good only while the pane's container holds it.
    template <class T = CDRXV2Control> T* control(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        return pane->getPDEViewController()->getControlContainer()->findControl(paneID, found)
            ? dynamic_cast<T*>(found.get())
            : nullptr;
    }
    template <class T = platform::ui::TextField> T* view(const char* identifier) { return pane->findView<T>(identifier); }
};

TEST_F(TextAndButtonWrappers, TheWeavingFieldNamesTheModeOfBothSettings)
{
    // "Weav" chooses between normal and fine, and "FWea" raises fine to finest: 1 and 1 give mode
    // 2, "Finest weave". A missing "FWea" counts as 0, and with "Weav" at 0 it has no effect, so
    // the last row stays "Normal".
    const struct {
        platform::Value settings;
        const char* text;
    } cases[] = {
        { driverChoices({ { "Qual", 2 }, { "Weav", 1 }, { "FWea", 1 } }), "Finest weave" },
        { driverChoices({ { "Qual", 2 }, { "Weav", 1 }, { "FWea", 0 } }), "Fine weave" },
        { driverChoices({ { "Qual", 2 }, { "Weav", 1 } }), "Fine weave" },
        { driverChoices({ { "Qual", 2 }, { "Weav", 0 }, { "FWea", 1 } }), "Normal" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.describe());
        // The pane is rebuilt for each row, so no text is left over from the row before.
        open(c.settings);
        EXPECT_EQ(view("weaving")->stringValue(), c.text);
    }
}

TEST_F(TextAndButtonWrappers, QualityAndLocalizeKeyFieldsShowTheCurrentQuality)
{
    open(driverChoices({ { "Qual", 2 }, { "Weav", 0 } }));
    EXPECT_EQ(view("quality")->stringValue(), "High");
    auto* keyed = control<CDRXV2LocalizeKeyTextField>(92);
    ASSERT_NE(keyed, nullptr);
    // The key, set only after the pane is open, is what this field takes its text from; it needs
    // another refresh to show it. The result is the same "High" that the quality field finds by
    // itself.
    keyed->setLocalizeKeyDataID(UDRXV2DataTranslation::getDataIDFromString("PrQualLK"));
    pane->updateControlsData(1);
    EXPECT_EQ(view("keyed")->stringValue(), "High");
    keyed->setLocalizeKeyDataID(UDRXV2DataTranslation::getDataIDFromString("Unknown"));
    SNSUpdateControlInfo info;
    // The field is updated directly here because the test needs the status of this one control.
    EXPECT_EQ(keyed->updateControlData(info), -50) << "a key the localize manager does not know";
}

TEST_F(TextAndButtonWrappers, AMessageHidesWithItsIconAtZeroAndShowsTheCaptionOtherwise)
{
    open(driverChoices({ { "Qual", 2 }, { "Alrt", 0 } }));
    EXPECT_TRUE(view("message")->isHidden());
    EXPECT_TRUE(view<platform::ui::ImageView>("icon")->isHidden());
    // The value goes in as text under the prefixed name, the form the driver's own dictionaries
    // use in these tests. The views are checked only after the refresh that follows.
    ASSERT_EQ(system->get()->getPDEDataManager()->setDataValues(platform::Value::dictionary({ { "NVIJ_Alrt", "1" } })), 0);
    pane->updateControlsData(1);
    EXPECT_FALSE(view("message")->isHidden());
    // Nothing is written for the icon itself: it follows the message through the link made in
    // open().
    EXPECT_FALSE(view<platform::ui::ImageView>("icon")->isHidden());
    EXPECT_EQ(view("message")->stringValue(), "Paper is low");
}

TEST_F(TextAndButtonWrappers, TextColoursFollowTheEnabledStateUnlessSwitchedOff)
{
    open(driverChoices({ { "Qual", 2 } }));
    auto* label = control(96);
    ASSERT_NE(label, nullptr);
    // The colour has to change with the call itself; no refresh comes between it and the check.
    label->setEnable(false);
    EXPECT_EQ(view("label")->textColor(), platform::ui::Color::disabledControlText());
    label->setEnable(true);
    EXPECT_EQ(view("label")->textColor(), platform::ui::Color::controlText());
    // Switched off while the label is enabled, so the colour left on it is the normal one.
    // Disabling it afterwards would turn the text to the disabled colour if the switch had no
    // effect.
    ASSERT_EQ(pane->getPDEViewController()->getControlContainer()->setChangeTextColorConformControlEnableStateTextField(
                  96, false),
        0);
    label->setEnable(false);
    EXPECT_EQ(view("label")->textColor(), platform::ui::Color::controlText()) << "switched off, the colour stays";
}

TEST_F(TextAndButtonWrappers, ABevelPictureComesFromTheMachineBundleFirst)
{
    open(driverChoices({ { "Qual", 2 } }));
    auto* bevel = control<CDRXV2BevelButton>(95);
    ASSERT_NE(bevel, nullptr);
    auto* button = view<platform::ui::Button>("bevel");
    ASSERT_EQ(bevel->setImageByFileNameWithSystemBundle("tool.png"), 0);
    ASSERT_TRUE(button->image());
    // Full red means the machine bundle's picture; the plug-in bundle's green one has no red.
    EXPECT_EQ(button->image()->bestRepresentation(2)->colorAt(0, 0).red, 1.0);
    // Keeps the image itself, so that the comparison below is by identity and would notice an
    // equal picture loaded anew.
    const auto shown = button->image();
    EXPECT_EQ(bevel->setAlternateImageByFileNameWithSystemBundle("missing.png"), -50);
    EXPECT_EQ(bevel->setImageByFileNameWithSystemBundle("missing.png"), -50);
    EXPECT_EQ(button->image(), shown) << "a missing picture leaves the image";
    // The failed call for the alternate picture must not have put anything in its place either.
    EXPECT_EQ(button->alternateImage(), nullptr);
    EXPECT_EQ(bevel->setControlAlternateTitle("Alt"), 0);
    EXPECT_EQ(bevel->getControlAlternateTitle(), "Alt");
}

} // namespace
