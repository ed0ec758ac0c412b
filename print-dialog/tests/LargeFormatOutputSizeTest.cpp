// The large-format output size in a pane of the test's own over a small model: the output-size popup with
// its menu, switch tab and specify-size dialog, the output-paper popup of "N_text" choices, the paper-size
// info fields, and the size fields and stepper that write the size percentage once editing ends.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DialogOpenPopupButton.h>
#include <calderin/CDRXV2OutputPaperSizePopupButton.h>
#include <calderin/CDRXV2OutputSizeDialog.h>
#include <calderin/CDRXV2OutputSizeSettingPopupButton.h>
#include <calderin/CDRXV2PaperSizeInfoControls.h>
#include <calderin/CDRXV2SizeEditControls.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Formatter.h>

#include <platform/core/RunLoop.h>
#include <platform/core/UserDefaults.h>
#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>
#include <platform/ui/Button.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/Stepper.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TextField.h>

#include <cmath>
#include <optional>
#include <testing/FreshShared.h>

using namespace calderin_test;

namespace {

// These two IDs must agree with the rest of the fixture: 15 is the popup's tag in the layout and
// its key in the tag table, while 16 is found in neither, since the controller below assigns it.
constexpr std::int32_t kOutputSizePopup = 15;
constexpr std::int32_t kSwitchTab = 16;

// The pane hands the dialog to its output-size popup and maps the switch tab view by its items, as the
// large-format print-setting pane does; it notes "OutSizSt" at every refresh a write causes.
class SizeHostController : public TagTableViewController {
public:
    // The tab view carries no tag in the layout, so the tag table cannot map it. It is recognised
    // by class instead and gets its pane ID, setting and wrapper class here; a tab view that does
    // not match falls through to the base class.
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override
    {
        if (!CDRXV2OutputSizeSwitchTabView::isMyClassView(view))
            return TagTableViewController::getControlCreationDataByNSTabViewClass(view, record);
        record.mPaneID = kSwitchTab;
        record.mDataID = drxDataID("OutSizSt");
        record.mControlClassNameP = "CDRXV2OutputSizeSwitchTabView";
        return kDRXNoErr;
    }
    // The popup's wrapper must already be in the control container when the dialog arrives;
    // otherwise the lookup fails and an error status comes back. The popup receives a shared
    // pointer to the dialog, taken through shared_from_this, so the dialog has to be owned by a
    // shared pointer already.
    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override
    {
        return drxStatus([&] {
            platform::Ref<CDRXV2Control> found;
            DRX_REQUIRE(getControlContainer()->findControl(kOutputSizePopup, found), kDRXParamErr);
            auto* popup = dynamic_cast<CDRXV2OutputSizeSettingPopupButton*>(found.get());
            DRX_REQUIRE(popup, kDRXParamErr);
            DRX_CHECK(popup->setupDialogView(std::static_pointer_cast<CDRXV2PDEDialogView>(dialogView->shared_from_this())));
        });
    }
    // The value is read before the base class handles the click, so the log shows what the model
    // held when the notice came. If the read leaves the value alone, -1 is logged, which is no
    // output size of the fixture.
    OSStatus onControlClicked(CDRXV2Control* control, CDRXV2DataArray* dataArray) override
    {
        std::int64_t value = -1;
        getPDEDataManager()->getDataByDataID(drxDataID("OutSizSt"), value);
        outputSizes().push_back(value);
        return TagTableViewController::onControlClicked(control, dataArray);
    }
    // The list is static because the pane creates its controller itself and the tests hold no
    // pointer to it. It therefore survives from test to test and has to be cleared, as SetUp and
    // openWith do.
    static std::vector<std::int64_t>& outputSizes()
    {
        static std::vector<std::int64_t> values;
        return values;
    }
};

// The layout's root element names this class, and SetUp registers it under the same name. Its one
// task is to put the test's controller in place of the usual one.
class SizeHostPaneView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<SizeHostController>();
        return kDRXNoErr;
    }
};

// Maps the layout's tags to a wrapper class and the setting it is bound to. Tags 30 to 33 share
// ESizePer: percentage, stepper, width and height are four ways of editing one stored percentage,
// so a write through one of them changes what the others show.
const TagTable sizeTable = {
    { 15, { "CDRXV2OutputSizeSettingPopupButton", "OutSizSt" } },
    { 18, { "CDRXV2OutputPaperSizePopupButton", "OPapInfo" } },
    { 17, { "CDRXV2OutputPaperSizeFY17UITextField", "" } },
    { 20, { "CDRXV2InputPaperSizeTextField", "" } },
    { 21, { "CDRXV2OutputPaperSizeTextField", "" } },
    { 22, { "CDRXV2OutputPaperSizeTitleTextField", "" } },
    { 23, { "CDRXV2ZoomPaperSizeTextField", "" } },
    { 24, { "CDRXV2ZoomPaperSizeUnitTextField", "" } },
    { 25, { "CDRXV2PaperSizeInfoArrowImageView", "" } },
    { 30, { "CDRXV2SizePercentageEditTextField", "ESizePer" } },
    { 31, { "CDRXV2SizePercentageStepper", "ESizePer" } },
    { 32, { "CDRXV2SizeWidthEditTextField", "ESizePer" } },
    { 33, { "CDRXV2SizeHeightEditTextField", "ESizePer" } },
    { 34, { "CDRXV2SizeWidthUnitTextField", "ESizeTyp" } },
    { 35, { "CDRXV2SizeHeightUnitTextField", "ESizeTyp" } },
    { 36, { "CDRXV2SizePercentageUnitTextField", "ESizeTyp" } },
};

// The tags must match the table above for the pane and the dialog's own mapping for 101 and up.
// The matrix cells use the ESizeTyp values as tags: 0 width, 1 height, 2 percentage. The popup's
// item with tag 99 is there to prove that the wrapper replaces the layout's menu.
constexpr const char* sizeLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <SizeHostPaneView identifier="pane" frame="0 0 500 400">
    <PopUpButton identifier="outputSize" tag="15" frame="10 360 200 26">
      <MenuItem title="From the layout" tag="99"/>
    </PopUpButton>
    <TabView identifier="outputSwitch" tabViewType="noTabs" frame="220 350 260 40">
      <TabViewItem identifier="EXPA.PU" label="Popup">
        <PopUpButton identifier="outputPaper" tag="18" frame="0 0 240 26"/>
      </TabViewItem>
      <TabViewItem identifier="EXPA.ST" label="Text">
        <TextField identifier="outputPaperText" tag="17" editable="false" frame="0 0 240 20"/>
      </TabViewItem>
    </TabView>
    <TextField identifier="inputPaper" tag="20" editable="false" frame="10 320 200 20"/>
    <TextField identifier="outputPaperSize" tag="21" editable="false" frame="10 290 200 20"/>
    <TextField identifier="outputTitle" tag="22" editable="false" stringValue="Output" frame="220 290 80 20"/>
    <TextField identifier="zoom" tag="23" editable="false" frame="10 260 80 20"/>
    <TextField identifier="zoomUnit" tag="24" editable="false" stringValue="%" frame="100 260 20 20"/>
    <ImageView identifier="arrow" tag="25" frame="10 230 16 16"/>
    <TextField identifier="percentage" tag="30" frame="10 190 80 22"/>
    <Stepper identifier="percentageArrows" tag="31" frame="95 190 20 26"/>
    <TextField identifier="width" tag="32" frame="10 160 80 22"/>
    <TextField identifier="height" tag="33" frame="10 130 80 22"/>
    <TextField identifier="widthUnit" tag="34" editable="false" frame="95 160 80 20"/>
    <TextField identifier="heightUnit" tag="35" editable="false" frame="95 130 80 20"/>
    <TextField identifier="percentUnit" tag="36" editable="false" stringValue="%" frame="120 190 20 20"/>
  </SizeHostPaneView>
  <CDRXV2OutputSizeDialogView identifier="sizeDialog" frame="0 0 320 200">
    <Matrix identifier="sizeType" tag="101" frame="10 100 100 60">
      <MatrixCell title="Width" tag="0"/>
      <MatrixCell title="Height" tag="1"/>
      <MatrixCell title="Percentage" tag="2"/>
    </Matrix>
    <TextField identifier="dialogWidth" tag="102" frame="120 140 80 22"/>
    <TextField identifier="dialogWidthUnit" tag="103" editable="false" frame="205 140 80 20"/>
    <TextField identifier="dialogHeight" tag="104" frame="120 110 80 22"/>
    <TextField identifier="dialogHeightUnit" tag="105" editable="false" frame="205 110 80 20"/>
    <TextField identifier="dialogPercentage" tag="106" frame="120 80 80 22"/>
    <Stepper identifier="dialogPercentageArrows" tag="107" frame="205 80 20 26"/>
    <TextField identifier="dialogPercentUnit" tag="108" editable="false" stringValue="%" frame="230 80 20 20"/>
    <Button identifier="cancel" tag="1000" title="Cancel" frame="140 10 80 24"/>
    <Button identifier="close" tag="1001" title="OK" frame="230 10 80 24"/>
    <Button identifier="help" tag="9999" title="?" frame="10 10 24 24"/>
  </CDRXV2OutputSizeDialogView>
</layout>
)";

// Has the shape of a text looked up by its key alone, such as a unit name. The captions of a
// setting's values are built differently, as one dictionary with an entry for each value.
platform::Value caption(const char* title)
{
    return platform::Value::dictionary({ { "", platform::Value::array({ title, "" }) } });
}

// The model keeps allowed values as strings even where they are numbers, so the range of the
// percentage is the pair "25" and "400".
platform::Value texts(std::initializer_list<const char*> values)
{
    auto array = platform::Value::array();
    for (const char* value : values)
        array.append(value);
    return array;
}

// A large-format model with enlargement to a size on, the percentage 100 of 25 to 400 and an A3 output paper.
platform::Value sizeModel()
{
    auto data = standardModelData();
    // The UI type decides how lengths are written for a user of centimetres: this one gives
    // millimetres with one decimal, as in "297.0", and the FY12 types used below give centimetres
    // with two, as in "29.70".
    data.get("MachineAttributes").set("NVIJUIType", "FY17LFPUI");
    auto settings = driverChoices({ { "OutSizSt", 0 }, { "ESizeTyp", 2 }, { "ExpaPage", 1 }, { "ExpaPurp", 1 } });
    settings.set("NVIJ_ESizePer", "100.000000");
    settings.set("NVIJ_OPapInfo", "2_B");
    settings.set("NVIJCurrentPaperInfo", "2");
    data.set("Settings", settings);
    // Besides the six top-level output sizes the range holds 12 and 41, which the popup puts into
    // the submenus of 1 and 4. Value 7 has a caption further down but is missing here; the menu
    // test adds it.
    auto ranges = driverRanges({ { "OutSizSt", { 0, 1, 2, 3, 4, 5, 12, 41 } }, { "ESizeTyp", { 0, 1, 2 } },
        { "ExpaPage", { 0, 1 } }, { "ExpaPurp", { 0, 1 } } });
    ranges.set("NVIJ_OPapInfo", texts({ "1_A", "2_B", "10001_C" }));
    ranges.set("NVIJ_ESizePer", texts({ "25", "400" }));
    data.set("Ranges", ranges);
    // The limits of the percentage are held twice, as text in the ranges above and as numbers
    // here. A test that changes one pair should change the other with it.
    data.set("FloatRanges", platform::Value::dictionary({ { "NVIJ_ESizePer", platform::Value::array({ 25.0, 400.0 }) } }));
    auto captions = platform::Value::dictionary();
    auto outputSizes = platform::Value::dictionary();
    for (const auto& [value, title] : std::initializer_list<std::pair<const char*, const char*>> { { "0", "Same Size" },
             { "1", "Fit Roll" }, { "2", "Fit Output" }, { "3", "Specify" }, { "4", "Just Size" }, { "5", "Banner" },
             { "7", "Seven" }, { "12", "Roll 12" }, { "41", "Just 41" } })
        outputSizes.set(value, platform::Value::array({ title, "" }));
    captions.set("NVIJ_OutSizSt", outputSizes);
    captions.set("NVIJ_OPapInfo",
        platform::Value::dictionary({ { "1_A", platform::Value::array({ "A4", "" }) },
            { "2_B", platform::Value::array({ "A3", "" }) }, { "10001_C", platform::Value::array({ "Roll", "" }) } }));
    captions.set("NVIJ_Size", platform::Value::dictionary({ { "0", platform::Value::array({ "A4 Document", "" }) } }));
    for (const auto& [key, title] : std::initializer_list<std::pair<const char*, const char*>> {
             { "Millimeters", "mm" }, { "Centimeters", "cm" }, { "Inches", "in" },
             { "NVIJUI_Dialog_OutputSize", "Output Size" }, { "NVIJUI_Alert_OverPrintableSize", "Too large" },
             { "NVIJUI_Alert_ChangeOutputSize", "Change the size." }, { "NVIJUI_OkButton", "OK" } })
        captions.set(key, caption(title));
    data.set("Captions", captions);
    // A3 portrait: 297 x 420 mm.
    data.set("OutputPaper",
        platform::Value::dictionary({ { "Zoom", 50.0 }, { "Paper", platform::Value::array({ 0.0, 0.0, 1190.55, 841.89 }) },
            { "Page", platform::Value::array({ 0.0, 0.0, 1190.55, 841.89 }) } }));
    return data;
}

// Sets the system's unit for one scope. The destructor also runs when an ASSERT leaves the test
// early, so the unit cannot leak into the next test. It removes the key instead of restoring an
// earlier value, so scopes must not be nested.
class ScopedMeasurementUnits {
public:
    explicit ScopedMeasurementUnits(const char* units) { platform::UserDefaults::standard().set("AppleMeasurementUnits", units); }
    ~ScopedMeasurementUnits() { platform::UserDefaults::standard().remove("AppleMeasurementUnits"); }
};

class LargeFormatOutputSize : public ::testing::Test, public OpenPane {
protected:
    // The application object is renewed first, because the alert responder set below belongs to
    // that object and captures this fixture. The tag table and the class registration have to be
    // in place before openWith builds the pane from the layout written here.
    void SetUp() override
    {
        platform::testing::FreshShared<platform::ui::Application>::renew();
        registerPaneTestClasses();
        platform::ui::ClassRegistry::shared().add<SizeHostPaneView>("SizeHostPaneView", "CDRXV2PDEView");
        paneTagTable() = sizeTable;
        SizeHostController::outputSizes().clear();
        platform::ui::Application::shared().setAlertResponder([this](const platform::ui::Alert& alert) {
            alerts.push_back(alert.messageText() + " / " + alert.informativeText());
            return 1000;
        });
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", sizeLayout } });
    }
    void TearDown() override
    {
        // Blocks still queued may refer to the fixture or its pane, so the run loop is emptied
        // while both exist. The tag table is shared between tests and is cleared after that.
        platform::RunLoop::main().runUntilIdle();
        paneTagTable().clear();
    }
    // Opening and showing the pane may already log output sizes, so the log is cleared last and
    // holds just what the test causes. A failed ASSERT leaves this function but not the calling
    // test, so tests that need the dialog or a wrapper check for it themselves.
    void openWith(platform::Value data = sizeModel())
    {
        open(std::move(data));
        ASSERT_NE(pane, nullptr);
        pane->onWillShow();
        SizeHostController::outputSizes().clear();
    }
    // Writes to the data manager directly, without going through a control. The tests call
    // refresh() afterwards when they need the views to follow.
    void set(const char* code, std::int64_t value)
    {
        ASSERT_EQ(settings().setDataByDataID(UDRXV2DataTranslation::getDataIDFromString(code), value), 0) << code;
    }
    void setPercentage(const char* text) { ASSERT_EQ(settings().setStringDataValueByPPDOption("NVIJ_ESizePer", text), 0); }
    // Returns the stored text, not a number, so that the tests can check its exact form with six
    // decimals, as in "400.000000".
    std::string percentage()
    {
        std::string text;
        EXPECT_EQ(settings().getStringDataByDataID(drxDataID("ESizePer"), text), 0);
        return text;
    }
    void refresh() { ASSERT_EQ(pane->updateControlsData(kDRXUpdateReasonShowAgain), 0); }
    CDRXV2PDEDataManager& settings() { return *system->get()->getPDEDataManager(); }
    template <class View = platform::ui::View> View* find(const char* identifier)
    {
        auto* found = pane->findView<View>(identifier);
        EXPECT_NE(found, nullptr) << identifier;
        return found;
    }
    std::string text(const char* identifier) { return find<platform::ui::TextField>(identifier)->stringValue(); }
    // The answer is null when the pane ID has no control or its wrapper is of another class. The
    // pointer is a plain one: the local reference ends on return, so it is the container that must
    // keep the control alive.
    template <class Control> Control* control(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(paneID, found);
        return dynamic_cast<Control*>(found.get());
    }
    CDRXV2OutputSizeSettingPopupButton* outputSize() { return control<CDRXV2OutputSizeSettingPopupButton>(kOutputSizePopup); }
    CDRXV2PDEDialogView* dialog() { return outputSize() ? outputSize()->getDialogView() : nullptr; }
    // Dereferences the dialog without a check, so a test has to make sure that dialog() is not
    // null before it calls this.
    template <class Control> Control* dialogControl(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        dialog()->getPDEDialogViewController()->getControlContainer()->findControl(paneID, found);
        return dynamic_cast<Control*>(found.get());
    }
    platform::ui::View* dialogView(const char* identifier) { return dialog()->findView(identifier); }
    // Chooses the top-level output-size item of the value and runs `inside` within the dialog's modal run,
    // if one starts; a run still going afterwards is ended, and the answer tells whether that was needed.
    bool chooseOutputSize(std::int64_t value, std::function<void()> inside = {})
    {
        // Both flags are shared with the queued blocks, which may run inside the nested modal loop
        // or only after it. They are held by shared pointers so that a block that runs late still
        // finds them.
        auto stillOpen = std::make_shared<bool>(false);
        auto running = std::make_shared<bool>(true);
        // Choosing an item that opens the dialog does not return until the modal run ends, so the
        // work has to be queued beforehand. Without a dialog the block runs in runUntilIdle below
        // instead, after the choice has returned.
        platform::RunLoop::main().post([inside, stillOpen, running] {
            if (inside)
                inside();
            // Queued from within the first block, so a click on a closing button has its turn to
            // end the run. If the run still goes on, the dialog refused to close; it is stopped
            // here, since the test would otherwise hang.
            platform::RunLoop::main().post([stillOpen, running] {
                if (!*running || !platform::ui::Application::shared().modalWindow())
                    return;
                *stillOpen = true;
                platform::ui::Application::shared().stopModal();
            });
        });
        auto* popup = find<platform::ui::PopUpButton>("outputSize");
        // The value is looked up as a tag among the top-level items. A submenu value such as 12 is
        // not found there and fails the expectation instead of choosing something else.
        const auto index = popup->menu()->indexOfItemWithTag(value);
        EXPECT_TRUE(index && popup->chooseItem(*index)) << value;
        *running = false;
        platform::RunLoop::main().runUntilIdle();
        return *stillOpen;
    }
    // Types the text into the field as a whole and ends editing with the movement.
    void type(const char* identifier, const char* typed, platform::ui::TextMovement movement)
    {
        // The movement decides what happens to the text: the tests below show Tab writing and
        // reformatting, Return writing but leaving the text as typed, and Cancel writing nothing.
        auto* field = find<platform::ui::TextField>(identifier);
        ASSERT_TRUE(field->replaceText(typed));
        field->endEditing(movement);
    }
    // Counts over the whole message record, which may hold messages from opening the pane. The
    // tests therefore take a count before the action and compare against it.
    static std::size_t writes()
    {
        const auto codes = standInMessages();
        return std::count_if(codes.begin(), codes.end(), [](std::uint32_t code) { return code == 3400 || code == 3401; });
    }

    // One entry for each alert, its message and its informative text joined by " / ". A test that
    // opens the pane several times has to clear the list between rounds.
    std::vector<std::string> alerts;
};

} // namespace

TEST_F(LargeFormatOutputSize, TheMenuHoldsSixChoicesAndTheSubMenusOfTheirValues)
{
    auto data = sizeModel();
    // Value 7 is allowed and has a caption, yet is neither a top-level choice nor in a submenu, so
    // it must not appear. The current value 12 makes the pane open on a submenu choice.
    data.get("Ranges").set("NVIJ_OutSizSt", texts({ "0", "1", "2", "3", "4", "5", "7", "12", "41" }));
    data.get("Settings").set("NVIJ_OutSizSt", "12");
    openWith(data);
    auto* popup = find<platform::ui::PopUpButton>("outputSize");
    ASSERT_NE(outputSize(), nullptr);
    std::vector<std::pair<std::int64_t, std::string>> items;
    for (const auto& item : popup->menu()->items())
        items.emplace_back(item->tag(), item->title());
    EXPECT_EQ(items, (std::vector<std::pair<std::int64_t, std::string>> { { 0, "Same Size" }, { 1, "Fit Roll" },
                         { 2, "Fit Output" }, { 3, "Specify" }, { 4, "Just Size" }, { 5, "Banner" } }))
        << "the layout's item is gone and 7 is in no menu";
    const struct {
        std::int64_t parent, child;
        const char* title;
    } subMenus[] = { { 1, 12, "Roll 12" }, { 4, 41, "Just 41" } };
    for (const auto& s : subMenus) {
        SCOPED_TRACE(s.parent);
        auto* parent = popup->menu()->itemAt(*popup->menu()->indexOfItemWithTag(s.parent));
        ASSERT_TRUE(parent->submenu());
        ASSERT_EQ(parent->submenu()->numberOfItems(), 1u);
        EXPECT_EQ(parent->submenu()->itemAt(0)->tag(), s.child);
        EXPECT_EQ(parent->submenu()->itemAt(0)->title(), s.title);
    }
    // A sub-menu value shows its parent; only the value's own item is checked.
    EXPECT_EQ(popup->titleOfSelectedItem(), "Fit Roll");
    auto* fitToRoll = popup->menu()->itemAt(1);
    EXPECT_EQ(fitToRoll->submenu()->itemAt(0)->state(), platform::ui::ControlState::On);
    EXPECT_EQ(fitToRoll->state(), platform::ui::ControlState::Off);
    // The current value is 12 and not 2, so the text tab is shown although its parent is one of
    // the fitting choices.
    EXPECT_EQ(find<platform::ui::TabView>("outputSwitch")->selectedItem()->identifier(), "EXPA.ST");

    // The parent itself is no choice: nothing is written and the popup shows the current choice again.
    const auto before = writes();
    chooseOutputSize(1);
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(setting("OutSizSt"), 12);
    EXPECT_EQ(popup->titleOfSelectedItem(), "Fit Roll");
}

TEST_F(LargeFormatOutputSize, TheSwitchTabShowsThePopupOnlyForFitToOutputSize)
{
    openWith();
    // The model opens on 0, whose tab is the text one. Starting with 2 forces a change to the
    // popup tab, and 3 then forces the change back, so a tab view that never moved would fail.
    for (const auto& [value, tab] : std::initializer_list<std::pair<std::int64_t, const char*>> {
             { 2, "EXPA.PU" }, { 3, "EXPA.ST" }, { 0, "EXPA.ST" } }) {
        SCOPED_TRACE(value);
        set("OutSizSt", value);
        refresh();
        EXPECT_EQ(find<platform::ui::TabView>("outputSwitch")->selectedItem()->identifier(), tab);
    }
}

TEST_F(LargeFormatOutputSize, SpecifySizeThenCancelWritesThreeThenTheFormerChoice)
{
    openWith();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->priorityID(), 1u);
    // The choice is written before the dialog runs, so Cancel has to write the former value back:
    // the log gets 3 first and then 0. The false answer shows that the dialog closed by itself and
    // was not stopped by the helper.
    EXPECT_FALSE(chooseOutputSize(3, [this] {
        EXPECT_EQ(dialog()->dialogTitle(), "Output Size");
        EXPECT_TRUE(static_cast<platform::ui::Button*>(dialogView("cancel"))->performClick());
    }));
    EXPECT_EQ(SizeHostController::outputSizes(), (std::vector<std::int64_t> { 3, 0 }));
    EXPECT_EQ(setting("OutSizSt"), 0);

    // Closed with OK the choice stays.
    SizeHostController::outputSizes().clear();
    // Starts again from 0, since Cancel restored it. With OK there is no second write, so the log
    // holds a single 3.
    EXPECT_FALSE(chooseOutputSize(3, [this] { static_cast<platform::ui::Button*>(dialogView("close"))->performClick(); }));
    EXPECT_EQ(SizeHostController::outputSizes(), (std::vector<std::int64_t> { 3 }));
    EXPECT_EQ(setting("OutSizSt"), 3);
}

TEST_F(LargeFormatOutputSize, TheDialogMapsItsTagsToTheSizeControls)
{
    openWith();
    ASSERT_NE(dialog(), nullptr);
    // The rows repeat the pattern of the pane: 102, 104, 106 and 107 edit ESizePer, while the
    // matrix and the unit texts follow ESizeTyp. The two groups must not be mixed up, or a click
    // on a size type would write a percentage.
    const struct {
        std::int32_t paneID;
        const char* className;
        const char* code;
    } rows[] = { { 101, "CDRXV2Matrix", "ESizeTyp" }, { 102, "CDRXV2SizeWidthEditTextField", "ESizePer" },
        { 103, "CDRXV2SizeWidthUnitTextField", "ESizeTyp" }, { 104, "CDRXV2SizeHeightEditTextField", "ESizePer" },
        { 105, "CDRXV2SizeHeightUnitTextField", "ESizeTyp" }, { 106, "CDRXV2SizePercentageEditTextField", "ESizePer" },
        { 107, "CDRXV2SizePercentageStepper", "ESizePer" }, { 108, "CDRXV2SizePercentageUnitTextField", "ESizeTyp" },
        { 1000, "CDRXV2DialogCancelButton", "" }, { 1001, "CDRXV2OutputSizeDialogCloseButton", "" },
        { 9999, "CDRXV2OutputSizeDialogHelpButton", "" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.paneID);
        auto* found = dialogControl<CDRXV2Control>(row.paneID);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getControlClassName(), row.className);
        EXPECT_EQ(found->getDataID(), UDRXV2DataTranslation::getDataIDFromString(row.code));
    }
    SNSControlCreationData record;
    // Tag 109 follows directly on the last size control, 108, and is mapped to nothing. The lookup
    // has to answer with an error and not with a record for a neighbouring control.
    EXPECT_EQ(dialog()->getPDEDialogViewController()->getControlCreationDataByTagID(nullptr, 109, record), kDRXParamErr);
}

TEST_F(LargeFormatOutputSize, CloseRefusesAHeightOverTheLimitOnlyWhileEnlargingToASize)
{
    ScopedMeasurementUnits units("Centimeters");
    // Purpose 1 leaves the height field enabled and its limit in force. With 0 the field is
    // disabled, so the same text must not keep the user from closing the dialog. The alerts are
    // cleared because both rounds share one fixture.
    for (const std::int64_t purpose : { 1, 0 }) {
        SCOPED_TRACE(purpose);
        alerts.clear();
        openWith();
        set("ESizeTyp", 1);
        set("ExpaPurp", purpose);
        set("OutSizSt", 3);
        refresh();
        // OutSizSt is 3 already, yet choosing the item again must bring the dialog: the helper
        // answers true only when a modal window is still open after the click on OK.
        const bool stillOpen = chooseOutputSize(3, [this] {
            auto* height = static_cast<platform::ui::TextField*>(dialogView("dialogHeight"));
            // 420 mm at 100 %: 400 % is 1680 mm. Without enlargement to a size the field takes no typing.
            height->setStringValue("5000");
            static_cast<platform::ui::Button*>(dialogView("close"))->performClick();
        });
        // For purpose 1, 5000 mm is over the limit of 1680 mm, so the dialog stays, one alert
        // appears and the helper ends the run. For 0 the dialog closes and there is no alert.
        EXPECT_EQ(stillOpen, purpose == 1);
        EXPECT_EQ(alerts, purpose == 1 ? std::vector<std::string> { "Too large / Change the size." } : std::vector<std::string> {});
    }
}

TEST_F(LargeFormatOutputSize, TheOutputPaperPopupListsTheChoicesAndWritesTheChoiceString)
{
    auto data = sizeModel();
    // The full range lists three papers and the current range two. The missing one, "10001_C",
    // stays in the menu but disabled, so the user sees that it exists without being able to choose
    // it.
    data.set("AllRanges", platform::Value::dictionary({ { "NVIJ_OPapInfo", texts({ "1_A", "2_B", "10001_C" }) } }));
    data.get("Ranges").set("NVIJ_OPapInfo", texts({ "1_A", "2_B" }));
    openWith(data);
    auto* wrapper = control<CDRXV2OutputPaperSizePopupButton>(18);
    ASSERT_NE(wrapper, nullptr);
    auto* popup = find<platform::ui::PopUpButton>("outputPaper");
    std::vector<std::string> items;
    for (const auto& item : popup->menu()->items())
        items.push_back(item->isSeparator() ? "-" : std::to_string(item->tag()) + " " + item->title() + (item->isEnabled() ? "" : " (off)"));
    EXPECT_EQ(items, (std::vector<std::string> { "1 A4", "2 A3", "-", "10001 Roll (off)" }));
    // A menu item can carry just a number as its tag, so the wrapper keeps this table to get from
    // the tag back to the choice string. The number before the underscore is the key: tag 2 leads
    // to "2_B".
    EXPECT_EQ(wrapper->getConversionTableP(),
        platform::Value::dictionary({ { "1", "1_A" }, { "2", "2_B" }, { "10001", "10001_C" } }));
    EXPECT_EQ(popup->titleOfSelectedItem(), "A3");

    ASSERT_TRUE(popup->chooseItem(0));
    // The test's data and the open pane share the same underlying values, so a write through the
    // popup can be read here without asking the data manager.
    EXPECT_EQ(data.get("Settings").get("NVIJ_OPapInfo"), platform::Value("1_A"));
    ASSERT_TRUE(popup->chooseItem(1));
    EXPECT_EQ(data.get("Settings").get("NVIJ_OPapInfo"), platform::Value("2_B")) << "the string, not the number 2";
    EXPECT_EQ(wrapper->getControlStringValue(), std::optional<std::string>("2_B"));
    // A string that is not among the choices is refused with an error, because the table has no
    // tag for it.
    EXPECT_EQ(wrapper->setControlStringValue("9_Z"), kDRXParamErr);
}

TEST_F(LargeFormatOutputSize, OutputPaperChoicesOfOddNumbersKeepTheirPlace)
{
    // Each row gives the choices, the tags expected in the menu and the keys of the conversion
    // table. For "5_X" and "5_Y" both numbers are 5: the later choice takes tag 5 and the table
    // entry, and the earlier item falls back to tag 0. "01_A" and "1_B" collide in the same way,
    // since both read as 1.
    const struct {
        const char* name;
        std::initializer_list<const char*> choices;
        std::vector<std::string> items;
        std::vector<std::string> keys;
    } cases[] = {
        { "the separator before the first large number only", { "10001_C", "1_A" }, { "-", "10001", "1" }, { "1", "10001" } },
        { "the later of one number stays; the earlier gets tag 0", { "5_X", "5_Y" }, { "0", "5" }, { "5" } },
        // A number beyond 32 bits would wrap onto 1; one at the invalid-value tag would pose as no value.
        { "numbers no tag can carry are refused", { "1_A", "4294967297_X", "2147483647_Y", "-99999999999_Z" }, { "1" }, { "1" } },
        { "a choice without a number is 0", { "plain" }, { "0" }, { "0" } },
        { "a choice listed twice has one item", { "5_Y", "5_Y" }, { "5" }, { "5" } },
        { "two spellings of one number are one paper", { "01_A", "1_B", "2_C" }, { "0", "1", "2" }, { "1", "2" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = sizeModel();
        data.get("Ranges").set("NVIJ_OPapInfo", texts(c.choices));
        openWith(data);
        auto* wrapper = control<CDRXV2OutputPaperSizePopupButton>(18);
        ASSERT_NE(wrapper, nullptr);
        std::vector<std::string> items;
        for (const auto& item : find<platform::ui::PopUpButton>("outputPaper")->menu()->items())
            items.push_back(item->isSeparator() ? "-" : std::to_string(item->tag()));
        EXPECT_EQ(items, c.items);
        // The keys do not follow the menu: for "10001_C", "1_A" the menu starts with 10001 but the
        // keys start with 1. A refused choice must be missing here as well as in the menu.
        EXPECT_EQ(wrapper->getConversionTableP().keys(), c.keys);
    }
}

TEST_F(LargeFormatOutputSize, TheInfoFieldsShowTheOutputPaperInTheUsersUnit)
{
    const struct {
        const char* units;
        const char* uiType;
        const char* size;
    } cases[] = {
        { "Centimeters", "FY17LFPUI", "297.0 x 420.0 mm" },
        { "Centimeters", "FY12LFPUI", "29.70 x 42.00 cm" },
        { "Inches", "FY17LFPUI", "11.69 x 16.54 in" },
        // The system names no unit: the size is reckoned in inches and says so.
        { nullptr, "FY12LFPUI", "11.69 x 16.54 in" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.units ? c.units : "no unit") + " " + c.uiType);
        // The unit is set only when the case names one and is removed at the end of the round. The
        // last case depends on this, as it needs the key to be absent.
        std::optional<ScopedMeasurementUnits> units;
        if (c.units)
            units.emplace(c.units);
        auto data = sizeModel();
        data.get("MachineAttributes").set("NVIJUIType", c.uiType);
        // With output size 0 the text beside the popup would show the input paper's name. Value 3
        // makes it show the output paper, so both fields can be compared with the same size.
        data.get("Settings").set("NVIJ_OutSizSt", "3");
        openWith(data);
        // The model holds points, 72 to the inch, with the height before the width: 841.89 / 72
        // gives 11.69 in and 1190.55 / 72 gives 16.54 in. The text turns the order round and puts
        // the width first.
        EXPECT_EQ(text("outputPaperSize"), c.size);
        EXPECT_EQ(text("outputPaperText"), c.size);
        EXPECT_EQ(text("inputPaper"), "A4 Document");
        EXPECT_EQ(text("zoom"), "50.00");
    }
}

TEST_F(LargeFormatOutputSize, TheInfoFieldsFollowEnlargementAndTheOutputSizeChoice)
{
    ScopedMeasurementUnits units("Centimeters");
    auto data = sizeModel();
    data.get("MachineAttributes").set("NVIJUIType", "FY12LFPNewUI");
    data.get("OutputPaper").set("Name", "A3 Output");
    openWith(data);
    // The model has no Flag entry at this point, and the field shows the input paper until the
    // entry is explicitly false.
    EXPECT_EQ(text("outputPaperSize"), "A4 Document") << "the driver's flag repeats the input paper";
    // Changes the model behind the open pane, which works because the test's data and the pane's
    // share their values. The views follow at the next refresh.
    data.get("OutputPaper").set("Flag", false);
    refresh();
    EXPECT_EQ(text("outputPaperSize"), "A3 Output");
    EXPECT_EQ(text("outputPaperText"), "A4 Document") << "same size shows the input paper";
    set("ExpaPage", 0);
    set("OutSizSt", 2);
    // The mark is planted before the refresh, so an unwanted write to the field would replace it
    // and be noticed. Checking for an unchanged text would not tell a skipped write from one with
    // the same text.
    find<platform::ui::TextField>("outputPaperText")->setStringValue("kept");
    refresh();
    for (const char* hidden : { "outputPaperSize", "zoom", "zoomUnit", "outputTitle", "arrow" })
        EXPECT_TRUE(find(hidden)->isHidden()) << hidden;
    EXPECT_FALSE(find("inputPaper")->isHidden());
    EXPECT_EQ(text("outputPaperText"), "kept") << "fit to output size leaves the text to the popup";
}

TEST_F(LargeFormatOutputSize, TheLengthFieldsShowThePaperSideInTheUsersUnit)
{
    const struct {
        const char* units;
        const char* uiType;
        const char* height;
        const char* caption;
        bool captioned = true;
    } cases[] = { { "Centimeters", "FY17LFPUI", "352.8", "mm" }, { "Centimeters", "FY12LFPNewUI", "35.28", "cm" },
        { "Inches", "FY17LFPUI", "13.89", "in" }, { "Centimeters", "FY17LFPUI", "352.8", "Millimeters", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + c.uiType + " " + c.caption);
        ScopedMeasurementUnits units(c.units);
        auto data = sizeModel();
        data.get("MachineAttributes").set("NVIJUIType", c.uiType);
        // The third number is the height, 1000 points. Divided by 72 that is 13.89 in, or 35.28
        // cm, or 352.8 mm. The sides differ, so a field that read the width of 500 would show a
        // wrong number.
        data.get("OutputPaper").set("Paper", platform::Value::array({ 0.0, 0.0, 1000.0, 500.0 }));
        if (!c.captioned)
            data.get("Captions").remove("Millimeters");
        openWith(data);
        EXPECT_EQ(text("height"), c.height);
        EXPECT_EQ(text("heightUnit"), c.caption) << "a unit without a caption shows its name";
    }
}

TEST_F(LargeFormatOutputSize, AWidthInCentimetresWritesItsPercentage)
{
    ScopedMeasurementUnits units("Centimeters");
    auto data = sizeModel();
    data.get("MachineAttributes").set("NVIJUIType", "FY12LFPNewUI");
    // 40 cm wide.
    data.get("OutputPaper").set("Paper", platform::Value::array({ 0.0, 0.0, 1000.0, 40 / 2.54 * 72 }));
    openWith(data);
    set("ESizeTyp", 0);
    // The width field is enabled for size type 0, while the model starts with type 2. The refresh
    // carries the new type to the field before anything is typed.
    refresh();
    type("width", "20", platform::ui::TextMovement::Tab);
    // The percentage is the typed length over the paper's side: 20 cm of 40 cm gives 50. The side
    // is stored in points and converted back, so the result is compared with a small tolerance.
    EXPECT_NEAR(std::stod(percentage()), 50.0, 1e-6);
    EXPECT_EQ(text("width"), "20.00");
}

TEST_F(LargeFormatOutputSize, TypedSizesAreWrittenOnceWhenEditingEnds)
{
    openWith();
    auto* field = find<platform::ui::TextField>("percentage");
    EXPECT_EQ(field->stringValue(), "100.00");
    const auto before = writes();
    // Replacing the text with "5" and adding "000" makes "5000" in several editing steps. None of
    // them may write, or the model would pass through values the user never meant, such as 5.
    ASSERT_TRUE(field->replaceText("5"));
    ASSERT_TRUE(field->typeText("000"));
    EXPECT_EQ(writes(), before) << "no write on a keystroke";
    EXPECT_EQ(percentage(), "100.000000");

    field->endEditing(platform::ui::TextMovement::Return);
    // Ending the edit causes a single write, and the value is clamped first: 5000 is over the
    // maximum, so 400 is stored although the field still reads 5000.
    EXPECT_EQ(writes(), before + 1);
    EXPECT_EQ(percentage(), "400.000000");
    EXPECT_EQ(field->stringValue(), "5000") << "Return leaves the typed text";

    // The same input ended with Tab stores the same 400 but also puts the stored value back into
    // the field, with two decimals.
    type("percentage", "5000", platform::ui::TextMovement::Tab);
    EXPECT_EQ(percentage(), "400.000000");
    EXPECT_EQ(field->stringValue(), "400.00");

    type("percentage", "", platform::ui::TextMovement::Tab);
    EXPECT_EQ(percentage(), "25.000000") << "an empty field is the minimum";

    // 77 is within the range and would be accepted, so the unchanged 25 proves that Cancel drops
    // the text; the field then shows the stored value again.
    type("percentage", "77", platform::ui::TextMovement::Cancel);
    EXPECT_EQ(percentage(), "25.000000") << "Escape writes nothing";
    EXPECT_EQ(field->stringValue(), "25.00");
}

TEST_F(LargeFormatOutputSize, AZeroPaperSideWritesNothing)
{
    ScopedMeasurementUnits units("Centimeters");
    auto data = sizeModel();
    data.get("OutputPaper").set("Paper", platform::Value::array({ 0.0, 0.0, 0.0, 0.0 }));
    openWith(data);
    set("ESizeTyp", 1);
    refresh();
    EXPECT_EQ(text("height"), "0.0");
    const auto before = writes();
    // A typed length becomes a percentage by division by the paper's side. With a side of 0 there
    // is no such percentage, so the field must leave the setting alone instead of writing an
    // infinite or clamped value.
    type("height", "20", platform::ui::TextMovement::Tab);
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(percentage(), "100.000000");
}

TEST_F(LargeFormatOutputSize, TheStepperLandsOnWholePercentages)
{
    openWith();
    const struct {
        const char* stored;
        bool up;
        const char* written;
    } cases[] = { { "55.500000", true, "56.000000" }, { "55.500000", false, "55.000000" }, { "55.000000", true, "56.000000" } };
    // A step goes to the next whole number and does not simply add or take away 1: from 55.5 it
    // reaches 56 or 55, not 56.5 or 54.5. From 55 itself a full step leads to 56.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.up ? " up" : " down"));
        setPercentage(c.stored);
        // The stored percentage was written past the controls, so the stepper has to pick it up
        // before it is clicked; otherwise it would step from its old value.
        refresh();
        auto* stepper = find<platform::ui::Stepper>("percentageArrows");
        ASSERT_TRUE(c.up ? stepper->stepUp() : stepper->stepDown());
        EXPECT_EQ(percentage(), c.written);
    }
}

TEST_F(LargeFormatOutputSize, OnlyTheControlsOfTheSizeTypeAreEnabled)
{
    openWith();
    // The size type chooses the group of controls. With ExpaPage 0 the height field stays enabled
    // but its unit text does not, so the two follow different conditions. With ExpaPurp 0 nothing
    // in the list is enabled.
    const struct {
        std::int64_t type, page, purpose;
        std::vector<const char*> enabled;
    } cases[] = {
        { 1, 1, 1, { "height", "heightUnit" } },
        { 1, 0, 1, { "height" } },
        { 2, 1, 1, { "percentage", "percentageArrows", "percentUnit" } },
        { 0, 1, 1, { "width", "widthUnit" } },
        { 0, 1, 0, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.page * 10 + c.purpose);
        set("ESizeTyp", c.type);
        set("ExpaPage", c.page);
        set("ExpaPurp", c.purpose);
        refresh();
        // Goes through the seven controls and not just the expected ones, so a control that is
        // wrongly left enabled is found too.
        for (const char* identifier : { "width", "height", "percentage", "percentageArrows", "widthUnit", "heightUnit", "percentUnit" }) {
            // The names are compared as strings because comparing the two character pointers would
            // compare addresses.
            const bool expected = std::find_if(c.enabled.begin(), c.enabled.end(), [&](const char* e) { return std::string(e) == identifier; })
                != c.enabled.end();
            EXPECT_EQ(find<platform::ui::Control>(identifier)->isEnabled(), expected) << identifier;
        }
    }
}

TEST_F(LargeFormatOutputSize, TheLimitCheckComparesTheTypedTextWithItsClampedValue)
{
    openWith();
    auto* field = control<CDRXV2SizePercentageEditTextField>(30);
    ASSERT_NE(field, nullptr);
    // The check also covers values below the minimum: 12.345 becomes 25 and so differs from what
    // was typed, and an empty text counts as over too. 100.004 passes because it equals 100.00 at
    // two decimals, while 400.01 does not equal its clamped 400.00.
    const struct {
        const char* typed;
        bool over;
    } cases[] = { { "12.345", true }, { "100.004", false }, { "400", false }, { "400.01", true }, { "5000", true }, { "", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Sets the text without an editing session, so nothing is written and the check sees
        // exactly this text.
        find<platform::ui::TextField>("percentage")->setStringValue(c.typed);
        EXPECT_EQ(field->isLimitOverInput(), c.over);
    }
}

TEST(SizeText, NumbersReadWithTheirSignAndWithoutOverflow)
{
    // With 5000 digits a whole part is far beyond what a double can hold. Such a whole part is
    // dropped, which leaves 0.5 of the number ending in ".5"; as a fraction the same digits simply
    // approach 1, so "1." and the nines read as 2. An exponent is not read: "3.5e300" is 3.5.
    const std::string many(5000, '9');
    const struct {
        std::string text;
        double value;
    } cases[] = { { "-1.5", -1.5 }, { " -0.5", -0.5 }, { "12.05", 12.05 }, { "1." + many, 2.0 }, { many + ".5", 0.5 },
        { "3.5e300", 3.5 } };
    for (const auto& c : cases) {
        // Cut to 40 characters, since a failure would otherwise print thousands of digits.
        SCOPED_TRACE(c.text.substr(0, 40));
        const auto value = UDRXV2Formatter::doubleValueWithFormattedString(c.text);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_NEAR(value, c.value, 1e-9);
    }
    EXPECT_EQ(CDRXV2SizePercentageEditTextField::settingTextOfPercentage(400), "400.000000");
    EXPECT_EQ(CDRXV2SizePercentageEditTextField::percentageOfSettingText("55.500000"), 55.5);
    // A text that a standard parser could read as not-a-number must come out as 0, because a NaN
    // fails ordinary comparisons and could slip past a range check.
    EXPECT_EQ(CDRXV2SizePercentageEditTextField::percentageOfSettingText("nan"), 0.0);
}
