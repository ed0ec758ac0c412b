// A pane of every class of the control library as the dialog builds it over the driver data manager
// stand-in: the stand-in's captions in controls, menus, matrix cells and tabs, controls shown, greyed or
// hidden by their allowed values, a media choice that brings the paper source along by the stand-in's
// link rule and refreshes every control once, a dialog opened from the pane whose Cancel restores the
// settings, the float window after a rest of 0.2 seconds, and a class no wrapper has.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2BevelButton.h>
#include <calderin/CDRXV2Box.h>
#include <calderin/CDRXV2CheckBox.h>
#include <calderin/CDRXV2DialogCancelButton.h>
#include <calderin/CDRXV2DialogOpenButton.h>
#include <calderin/CDRXV2DialogOpenPopupButton.h>
#include <calderin/CDRXV2DynamicPopupButton.h>
#include <calderin/CDRXV2HelpButton.h>
#include <calderin/CDRXV2LocalizeKeyTextField.h>
#include <calderin/CDRXV2PaneResizingMessageTextField.h>
#include <calderin/CDRXV2Scroller.h>
#include <calderin/CDRXV2TableView.h>
#include <calderin/CDRXV2View.h>
#include <calderin/CDRXV2ConformButtonStateMatrix.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DefeasibleTickSlider.h>
#include <calderin/CDRXV2EditingEditTextField.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2MessageTextField.h>
#include <calderin/CDRXV2PaperSizePopupButton.h>
#include <calderin/CDRXV2SegmentedControl.h>
#include <calderin/CDRXV2Stepper.h>
#include <calderin/CDRXV2SubMenuPopupButton.h>
#include <calderin/CDRXV2SystemIconImageView.h>
#include <calderin/CDRXV2TabView.h>

#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Application.h>
#include <platform/ui/Button.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/Slider.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/TableView.h>
#include <platform/ui/Window.h>

#include <functional>
#include <testing/FreshShared.h>

using namespace calderin_test;

namespace {

// The refreshes of every counted control by pane ID, with their reasons.
std::map<std::int32_t, std::vector<std::int32_t>>& refreshes()
{
    // The function-local static is built on first use and lives for the whole process, so entries
    // outlast a test. SetUp empties it, and a test that counts from a later moment empties it
    // again.
    static std::map<std::int32_t, std::vector<std::int32_t>> log;
    return log;
}

// Deriving from the library class keeps its behaviour and adds only the log entry, so a counted
// pane acts like a plain one. Wrappers of this type exist only if the counting factory was
// registered before the pane was built.
template <class T> class Counted : public T {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override
    {
        // The reason is logged before the base class runs, so a refresh that returns an error
        // still counts. The first refresh of a pane ID creates its entry. The call needs this->
        // because the base depends on T.
        refreshes()[this->getPaneID()].push_back(info.mUpdateReason);
        return T::updateControlData(info);
    }
};

// A library class whose registration the test swaps for a counting one and puts back afterwards.
struct LibraryClass {
    // The name the factory is registered under; libraryTable refers to classes by the same
    // spelling.
    const char* name;
    // The registered name of the parent class, handed on with each registration. Both strings are
    // held as bare pointers, so a row must be given literals or other text that outlives it.
    const char* base;
    // With true, later wrappers of this name are Counted<T>; with false they are plain T again.
    // Wrappers that already exist keep the type they were made with.
    std::function<void(bool counted)> registerAs;
};

// Ties a C++ type to its registered name. The closure keeps copies of the two pointers, so the row
// can be copied and called at any later time.
template <class T> LibraryClass libraryClass(const char* name, const char* base)
{
    return { name, base, [name, base](bool counted) {
                // Only the factory is stored here; it runs once a layout asks for the class. It
                // therefore captures the flag by value, since the registerAs call that supplied it
                // has long returned by then.
                CDRXV2Control::registerControlClass(name, base, [counted]() -> platform::Ref<CDRXV2Control> {
                    // The two branches return different Ref types, so the lambda states its return
                    // type; without it the deduction would not compile.
                    if (counted)
                        return platform::makeRef<Counted<T>>();
                    return platform::makeRef<T>();
                });
            } };
}

// The classes that are counted. The rows are not in parent-first order: CDRXV2TabView comes before
// its parent CDRXV2View, so a parent is given by name only. A class used by a pane tag from 10 to
// 49 needs a row here, or its refreshes stay out of the log and the refresh-once test finds 0. The
// dialog's close and cancel buttons have no row and keep their own registration.
const std::vector<LibraryClass>& libraryClasses()
{
    // Built once, so SetUp and TearDown walk the same rows and each name swapped for counting is
    // also put back.
    static const std::vector<LibraryClass> classes = {
        libraryClass<CDRXV2PopupButton>("CDRXV2PopupButton", "CDRXV2Control"),
        libraryClass<CDRXV2SubMenuPopupButton>("CDRXV2SubMenuPopupButton", "CDRXV2PopupButton"),
        libraryClass<CDRXV2DataIDRelatedSubMenuPopupButton>("CDRXV2DataIDRelatedSubMenuPopupButton", "CDRXV2SubMenuPopupButton"),
        libraryClass<CDRXV2PaperSizePopupButton>("CDRXV2PaperSizePopupButton", "CDRXV2PopupButton"),
        libraryClass<CDRXV2Slider>("CDRXV2Slider", "CDRXV2Control"),
        libraryClass<CDRXV2DefeasibleTickSlider>("CDRXV2DefeasibleTickSlider", "CDRXV2Slider"),
        libraryClass<CDRXV2Stepper>("CDRXV2Stepper", "CDRXV2Control"),
        libraryClass<CDRXV2TabView>("CDRXV2TabView", "CDRXV2View"),
        libraryClass<CDRXV2MoveTabView>("CDRXV2MoveTabView", "CDRXV2TabView"),
        libraryClass<CDRXV2TextField>("CDRXV2TextField", "CDRXV2Control"),
        libraryClass<CDRXV2EditTextField>("CDRXV2EditTextField", "CDRXV2TextField"),
        libraryClass<CDRXV2EditingEditTextField>("CDRXV2EditingEditTextField", "CDRXV2EditTextField"),
        libraryClass<CDRXV2MessageTextField>("CDRXV2MessageTextField", "CDRXV2TextField"),
        libraryClass<CDRXV2Button>("CDRXV2Button", "CDRXV2Control"),
        libraryClass<CDRXV2CheckBox>("CDRXV2CheckBox", "CDRXV2Button"),
        libraryClass<CDRXV2ReversalCheckBox>("CDRXV2ReversalCheckBox", "CDRXV2CheckBox"),
        libraryClass<CDRXV2ImageView>("CDRXV2ImageView", "CDRXV2Control"),
        libraryClass<CDRXV2SystemIconImageView>("CDRXV2SystemIconImageView", "CDRXV2ImageView"),
        libraryClass<CDRXV2SegmentedControl>("CDRXV2SegmentedControl", "CDRXV2Control"),
        libraryClass<CDRXV2DynamicPopupButton>("CDRXV2DynamicPopupButton", "CDRXV2PopupButton"),
        libraryClass<CDRXV2DialogOpenPopupButton>("CDRXV2DialogOpenPopupButton", "CDRXV2SubMenuPopupButton"),
        libraryClass<CDRXV2View>("CDRXV2View", "CDRXV2Control"),
        libraryClass<CDRXV2Box>("CDRXV2Box", "CDRXV2View"),
        libraryClass<CDRXV2Scroller>("CDRXV2Scroller", "CDRXV2Control"),
        libraryClass<CDRXV2TableView>("CDRXV2TableView", "CDRXV2Control"),
        libraryClass<CDRXV2BevelButton>("CDRXV2BevelButton", "CDRXV2Button"),
        libraryClass<CDRXV2HelpButton>("CDRXV2HelpButton", "CDRXV2Button"),
        libraryClass<CDRXV2DialogOpenButton>("CDRXV2DialogOpenButton", "CDRXV2Button"),
        libraryClass<CDRXV2ReversalCheckBox2>("CDRXV2ReversalCheckBox2", "CDRXV2CheckBox"),
        libraryClass<CDRXV2DisableRangeShowOFFCheckBox>("CDRXV2DisableRangeShowOFFCheckBox", "CDRXV2CheckBox"),
        libraryClass<CDRXV2DisableRangeShowOFFReversalCheckBox>(
            "CDRXV2DisableRangeShowOFFReversalCheckBox", "CDRXV2ReversalCheckBox"),
        libraryClass<CDRXV2TexturedButton>("CDRXV2TexturedButton", "CDRXV2Button"),
        libraryClass<CDRXV2LocalizeKeyTextField>("CDRXV2LocalizeKeyTextField", "CDRXV2TextField"),
        libraryClass<CDRXV2PrintQualityLocalizeTextField>("CDRXV2PrintQualityLocalizeTextField", "CDRXV2LocalizeKeyTextField"),
        libraryClass<CDRXV2FibrolatchLocalizeTextField>("CDRXV2FibrolatchLocalizeTextField", "CDRXV2LocalizeKeyTextField"),
        libraryClass<CDRXV2PaneResizingMessageTextField>("CDRXV2PaneResizingMessageTextField", "CDRXV2MessageTextField"),
        libraryClass<CDRXV2Matrix>("CDRXV2Matrix", "CDRXV2Control"),
        libraryClass<CDRXV2ConformButtonStateMatrix>("CDRXV2ConformButtonStateMatrix", "CDRXV2Matrix"),
    };
    return classes;
}

// Tags from here on belong to the dialog, whose controls are not in the pane's container. The
// loops over libraryTable stop short of them; a new pane control therefore needs a tag below 90.
constexpr std::int32_t kFirstDialogTag = 90;

// Tag -> (class, setting code); tag 60 names a class no wrapper has, on a check box.
const TagTable libraryTable = {
    { 10, { "CDRXV2PopupButton", "Medi" } },
    { 11, { "CDRXV2PopupButton", "PSrc" } },
    { 12, { "CDRXV2SubMenuPopupButton", "Medi" } },
    { 13, { "CDRXV2DataIDRelatedSubMenuPopupButton", "PSrc" } },
    { 14, { "CDRXV2PaperSizePopupButton", "" } },
    { 15, { "CDRXV2Slider", "Dens" } },
    { 16, { "CDRXV2DefeasibleTickSlider", "QuaLevel" } },
    { 17, { "CDRXV2Stepper", "Copi" } },
    { 18, { "CDRXV2TabView", "PSrc" } },
    { 19, { "CDRXV2MoveTabView", "Dupl" } },
    { 20, { "CDRXV2TextField", "Qual" } },
    { 21, { "CDRXV2EditTextField", "Copi" } },
    { 22, { "CDRXV2EditingEditTextField", "PaLe" } },
    { 23, { "CDRXV2MessageTextField", "Warn" } },
    { 24, { "CDRXV2Button", "Gamm" } },
    { 25, { "CDRXV2CheckBox", "Bord" } },
    { 26, { "CDRXV2ReversalCheckBox", "Bord" } },
    { 27, { "CDRXV2ImageView", "" } },
    { 28, { "CDRXV2SystemIconImageView", "" } },
    { 29, { "CDRXV2SegmentedControl", "Dupl" } },
    { 30, { "CDRXV2Matrix", "Medi" } },
    { 31, { "CDRXV2ConformButtonStateMatrix", "Medi" } },
    { 32, { "CDRXV2Box", "" } },
    { 33, { "CDRXV2View", "" } },
    { 34, { "CDRXV2Scroller", "" } },
    { 35, { "CDRXV2TableView", "PSrc" } },
    { 36, { "CDRXV2BevelButton", "Bord" } },
    { 37, { "CDRXV2DynamicPopupButton", "PSrc" } },
    { 38, { "CDRXV2HelpButton", "" } },
    { 39, { "CDRXV2DialogOpenButton", "" } },
    { 40, { "CDRXV2DialogOpenPopupButton", "Medi" } },
    { 41, { "CDRXV2ReversalCheckBox2", "Bord" } },
    { 42, { "CDRXV2DisableRangeShowOFFCheckBox", "Bord" } },
    { 43, { "CDRXV2DisableRangeShowOFFReversalCheckBox", "Bord" } },
    { 44, { "CDRXV2TexturedButton", "Bord" } },
    { 45, { "CDRXV2LocalizeKeyTextField", "" } },
    { 46, { "CDRXV2PrintQualityLocalizeTextField", "" } },
    { 47, { "CDRXV2FibrolatchLocalizeTextField", "" } },
    { 48, { "CDRXV2PaneResizingMessageTextField", "Warn" } },
    { 49, { "CDRXV2TableView", "" } },
    { 60, { "CDRXV2NoSuchWrapper", "Bord" } },
    // The dialog's controls, from kFirstDialogTag on.
    { 90, { "CDRXV2CheckBox", "Bord" } },
    { 91, { "CDRXV2DialogCloseButton", "" } },
    { 92, { "CDRXV2DialogCancelButton", "" } },
};

// The pane's controller hands the dialog to its opening button; the dialog's controller reads the same
// tag table.
class LibraryController : public TagTableViewController {
public:
    // Links the two views of the layout: the button with tag 39 receives the dialog it is to open.
    // The lookup has to succeed first, so the pane's controls must exist when this is called; a
    // missing button ends in kDRXParamErr.
    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override
    {
        return drxStatus([&] {
            platform::Ref<CDRXV2Control> found;
            DRX_REQUIRE(getControlContainer()->findControlWithKindOfClass(39, "CDRXV2DialogOpenButton", found),
                kDRXParamErr);
            // The button is given a share in the ownership, not the bare pointer. This needs a
            // dialog view that a shared pointer already owns; the cast brings the result back to
            // the dialog's type.
            auto view = std::static_pointer_cast<CDRXV2PDEDialogView>(dialogView->shared_from_this());
            // The static cast relies on the lookup above having asked for exactly this class. If
            // the class name there changes, this cast has to change with it.
            DRX_CHECK(static_cast<CDRXV2DialogOpenButton*>(found.get())->setupDialogView(view));
        });
    }
};

class LibraryPaneView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        // The controller type decides where the pane's controls get their class and setting: this
        // one looks them up by tag in the table SetUp installs.
        out = platform::makeRef<LibraryController>();
        return kDRXNoErr;
    }
};

class LibraryDialogController : public CDRXV2PDEDialogViewController {
public:
    OSStatus getControlCreationDataByTagID(platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override
    {
        // The dialog's controller descends from another base, so it borrows the lookup from a
        // temporary pane controller. A new one is made per call, so nothing is carried from one
        // tag to the next.
        return TagTableViewController().getControlCreationDataByTagID(view, tag, record);
    }
};

class LibraryDialogView : public CDRXV2PDEDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        // Chosen here so that tags 90 to 92 are resolved through the same table as the pane's, and
        // the dialog's check box ends up on the setting Bord like the pane's.
        out = platform::makeRef<LibraryDialogController>();
        return kDRXNoErr;
    }
};

// Tags join a view to its row in libraryTable, identifiers are what the tests search by. Titles
// such as NVIJ_Bord are keys that the captions replace, while the media menu is left empty and
// gets its items from the allowed values. The text must begin with the XML declaration right after
// the opening parenthesis, since XML permits nothing before it, not even a line break.
constexpr const char* libraryLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <LibraryPaneView identifier="pane" frame="0 0 500 800">
    <PopUpButton identifier="media" tag="10" frame="10 10 200 26"/>
    <PopUpButton identifier="source" tag="11" frame="10 40 200 26">
      <MenuItem title="Rear" tag="1"/>
      <MenuItem title="Cassette" tag="3"/>
    </PopUpButton>
    <PopUpButton identifier="mediaTree" tag="12" frame="10 70 200 26">
      <MenuItem title="Plain" tag="0"/>
      <MenuItem title="Special" tag="9">
        <Menu title="Special">
          <MenuItem title="Matte" tag="1"/>
          <MenuItem title="Photo" tag="2"/>
        </Menu>
      </MenuItem>
    </PopUpButton>
    <PopUpButton identifier="sourceTree" tag="13" frame="10 100 200 26">
      <MenuItem title="Rear" tag="1"/>
      <MenuItem title="Cassette" tag="3"/>
    </PopUpButton>
    <PopUpButton identifier="paperSize" tag="14" frame="10 130 200 26">
      <MenuItem title="A4" tag="1"/>
    </PopUpButton>
    <Slider identifier="density" tag="15" minValue="0" maxValue="1" frame="10 160 200 24"/>
    <Slider identifier="level" tag="16" minValue="1" maxValue="5" numberOfTickMarks="5" allowsTickMarkValuesOnly="true" frame="10 190 200 24"/>
    <Stepper identifier="arrows" tag="17" frame="220 220 20 26"/>
    <TabView identifier="sourceTabs" tag="18" frame="250 10 200 80">
      <TabViewItem identifier="PSrc.1" label="NVIJ_PSrc.1"/>
      <TabViewItem identifier="PSrc.3" label="NVIJ_PSrc.3"/>
    </TabView>
    <TabView identifier="moving" tag="19" tabViewType="noTabs" frame="250 100 200 80">
      <TabViewItem identifier="Dupl.4.0.20"/>
    </TabView>
    <TextField identifier="quality" tag="20" editable="false" stringValue="Quality" frame="10 250 100 20"/>
    <TextField identifier="copies" tag="21" frame="120 220 80 22"/>
    <TextField identifier="length" tag="22" frame="120 250 80 22"/>
    <TextField identifier="warning" tag="23" editable="false" frame="10 280 200 20"/>
    <Button identifier="gamma" tag="24" buttonType="checkBox" title="Gamma" frame="10 310 100 20"/>
    <Button identifier="border" tag="25" buttonType="checkBox" title="NVIJ_Bord" frame="10 340 100 20"/>
    <Button identifier="bordered" tag="26" buttonType="checkBox" title="With border" frame="120 340 100 20"/>
    <ImageView identifier="picture" tag="27" frame="10 370 40 40"/>
    <ImageView identifier="icon" tag="28" frame="60 370 16 16"/>
    <SegmentedControl identifier="sides" tag="29" labels="One|Two" tags="0|1" frame="10 420 200 24"/>
    <Matrix identifier="mediaCells" tag="30" frame="250 200 100 60">
      <MatrixCell title="a" tag="0"/>
      <MatrixCell title="b" tag="1"/>
      <MatrixCell title="c" tag="2"/>
    </Matrix>
    <Matrix identifier="conform" tag="31" frame="250 270 100 40">
      <MatrixCell title="x" tag="0"/>
      <MatrixCell title="y" tag="2"/>
    </Matrix>
    <Box identifier="group" tag="32" title="Group" frame="250 320 200 60"/>
    <View identifier="plain" tag="33" frame="250 390 40 40"/>
    <Scroller identifier="scroller" tag="34" frame="300 390 15 100"/>
    <TableView identifier="sources" tag="35" frame="250 500 200 80">
      <TableColumn identifier="one" title="NVIJ_PSrc"/>
    </TableView>
    <TableView identifier="unbound" tag="49" frame="250 590 200 80">
      <TableColumn identifier="one" title="Plain"/>
    </TableView>
    <Button identifier="bevel" tag="36" title="Bevel" frame="10 480 80 20"/>
    <PopUpButton identifier="dynamic" tag="37" frame="10 510 200 26"/>
    <Button identifier="help" tag="38" title="?" frame="10 540 20 20"/>
    <Button identifier="open" tag="39" title="Options..." frame="40 540 100 24"/>
    <PopUpButton identifier="openPopup" tag="40" frame="10 570 200 26">
      <MenuItem title="Plain" tag="0"/>
    </PopUpButton>
    <Button identifier="reversal2" tag="41" buttonType="checkBox" title="R2" frame="10 600 80 20"/>
    <Button identifier="showOff" tag="42" buttonType="checkBox" title="S" frame="100 600 80 20"/>
    <Button identifier="showOffReversal" tag="43" buttonType="checkBox" title="SR" frame="190 600 80 20"/>
    <Button identifier="textured" tag="44" title="T" frame="280 600 80 20"/>
    <TextField identifier="keyText" tag="45" editable="false" frame="10 630 100 20"/>
    <TextField identifier="qualityText" tag="46" editable="false" frame="120 630 100 20"/>
    <TextField identifier="weaveText" tag="47" editable="false" frame="230 630 100 20"/>
    <TextField identifier="resizing" tag="48" editable="false" frame="10 660 200 20"/>
    <Button identifier="unknown" tag="60" buttonType="checkBox" title="Unknown" frame="10 450 100 20"/>
  </LibraryPaneView>
  <LibraryDialogView identifier="dialog" frame="0 0 300 120">
    <Button identifier="dialogBorder" tag="90" buttonType="checkBox" title="NVIJ_Bord" frame="10 80 200 18"/>
    <Button identifier="close" tag="91" title="OK" frame="200 10 80 24"/>
    <Button identifier="cancel" tag="92" title="Cancel" frame="110 10 80 24"/>
  </LibraryDialogView>
</layout>
)";

// Opens a fresh pane for each test and offers short ways to reach its wrappers and views. The
// clock is a member, so it is in force before SetUp builds the pane and until after TearDown.
class LibraryPane : public ::testing::Test, public OpenPane {
protected:
    // Timers of the pane (the float window's rest) run on this clock from the start.
    platform::ScopedVirtualClock clock;

    // The order matters: classes, tag table and layout file have to be in place before open()
    // builds the pane from them, and the model data has to be complete when it is handed over.
    void SetUp() override
    {
        // Each test gets a new shared application instead of the one the previous test worked
        // with.
        platform::testing::FreshShared<platform::ui::Application>::renew();
        registerPaneTestClasses();
        auto& registry = platform::ui::ClassRegistry::shared();
        // The first name has to match the element name in the layout, the second names the parent
        // class. Without these two lines the layout's own elements would have no class to be built
        // from.
        registry.add<LibraryPaneView>("LibraryPaneView", "CDRXV2PDEView");
        registry.add<LibraryDialogView>("LibraryDialogView", "CDRXV2PDEDialogView");
        // Has to come before open(): wrappers are made by whichever factory is registered at that
        // moment, and one made earlier would never reach the log.
        for (const auto& library : libraryClasses())
            library.registerAs(true);
        // The table is shared by the pane's and the dialog's controllers and is replaced as a
        // whole, so rows of another test class do not linger.
        paneTagTable() = libraryTable;
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", libraryLayout } });
        auto data = standardModelData();
        // The starting values the tests reckon from. Medi 0 and PSrc 1 are what the media choice
        // turns into 2 and 3, and Bord 0 is what the cancelled dialog has to come back to.
        data.set("Settings",
            driverChoices({ { "Medi", 0 }, { "PSrc", 1 }, { "Dens", 0 }, { "QuaLevel", 3 }, { "Copi", 1 }, { "Dupl", 0 },
                { "Qual", 2 }, { "PaLe", 100 }, { "Warn", 1 }, { "Gamm", 0 }, { "Bord", 0 } }));
        // The number of allowed values sets a control's state: Medi with three is enabled, Qual
        // with only 2 is shown greyed, Gamm with none is hidden. Changing a list here can
        // therefore change the states the caption test expects.
        data.set("Ranges",
            driverRanges({ { "Medi", { 0, 1, 2 } }, { "PSrc", { 1, 3 } }, { "Dens", { -1, 0, 1 } }, { "QuaLevel", { 1, 3, 5 } },
                { "Copi", { 1, 99 } }, { "Dupl", { 0, 1 } }, { "Qual", { 2 } }, { "PaLe", { 1, 300 } }, { "Warn", { 0, 1 } },
                { "Gamm", {} }, { "Bord", { 0, 1 } } }));
        // Captions are looked up by setting and then by value written as text, each giving a title
        // and a tool tip: NVIJ_Medi, "0" yields "Plain Paper" and "For text". Warn has text for
        // value 1 alone, which is its current value.
        data.set("Captions",
            platform::Value::dictionary({
                { "NVIJ_Medi",
                    platform::Value::dictionary({ { "0", platform::Value::array({ "Plain Paper", "For text" }) },
                        { "1", platform::Value::array({ "Matte Paper", "" }) },
                        { "2", platform::Value::array({ "Photo Paper", "Glossy" }) } }) },
                { "NVIJ_PSrc",
                    platform::Value::dictionary({ { "1", platform::Value::array({ "Rear Tray", "" }) },
                        { "3", platform::Value::array({ "Cassette", "" }) } }) },
                { "NVIJ_Warn", platform::Value::dictionary({ { "1", platform::Value::array({ "Check the paper", "" }) } }) },
                { "NVIJ_Bord", platform::Value::dictionary({ { "", platform::Value::array({ "Borderless", "No margins" }) } }) },
            }));
        // Photo paper feeds from the cassette.
        data.set("Links",
            platform::Value::dictionary({ { "NVIJ_Medi",
                platform::Value::dictionary({ { "2", platform::Value::dictionary({ { "NVIJ_PSrc", "3" } }) } }) } }));
        // Drops what earlier tests left in the process-wide log. Refreshes that happen while this
        // pane opens are still recorded, so a test that counts has to clear once more.
        refreshes().clear();
        open(std::move(data));
        // A fatal failure in SetUp makes the framework skip the test body, so the tests and the
        // helpers below may use the pane without checking it. TearDown still runs, and for that
        // reason does not touch the pane.
        ASSERT_NE(pane, nullptr);
        pane->onWillShow();
    }
    void TearDown() override
    {
        // Work still queued may hold bare pointers into the pane or its dialog, so it is run off
        // while both exist and before the factories change.
        platform::RunLoop::main().runUntilIdle();
        // Registrations are global to the process. Left as they are, later tests in the same
        // program would build counting wrappers and go on filling the log.
        for (const auto& library : libraryClasses())
            library.registerAs(false);
    }
    // Dereferences pane, controller and container without a check, so it may be called only after
    // SetUp has succeeded.
    CDRXV2ControlContainer& container() { return *pane->getPDEViewController()->getControlContainer(); }
    // Finds a wrapper by pane ID, which in this layout is the view's tag, or returns null. The
    // local reference is dropped on return, so the pointer is borrowed: it is good as long as the
    // container keeps the control.
    CDRXV2Control* wrapper(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        return container().findControl(paneID, found) ? found.get() : nullptr;
    }
    // Finds a view of the pane by its layout identifier, as a plain View unless a type is named.
    // This name hides the member view of OpenPane, which therefore has to be written
    // OpenPane::view inside the tests.
    template <class T = platform::ui::View> T* view(const char* identifier) { return pane->findView<T>(identifier); }
};

TEST_F(LibraryPane, EveryTaggedViewGetsItsClassAndAnUnknownClassFallsBackToTheViewsRule)
{
    for (const auto& [tag, row] : libraryTable) {
        // Dialog rows are in the same table but have no wrapper in the pane's container, so
        // looking them up would fail the test.
        if (tag >= kFirstDialogTag)
            continue;
        SCOPED_TRACE(tag);
        auto* control = wrapper(tag);
        ASSERT_NE(control, nullptr);
        // The view with tag 60 is a button, so its wrapper is a CDRXV2Button. The fallback does
        // not go by the button type: the view is a check box, yet no CDRXV2CheckBox is expected.
        EXPECT_EQ(control->getControlClassName(), tag == 60 ? "CDRXV2Button" : row.first);
    }
}

TEST_F(LibraryPane, MenusAndTabsShowTheStandInsCaptionsAndControlsFollowTheirAllowedValues)
{
    // The layout gives this menu no items. The three expected here come from the allowed values 0,
    // 1 and 2 of Medi, titled from the captions.
    auto* media = view<platform::ui::PopUpButton>("media");
    // Fatal, because the lines below reach for items by index up to 2.
    ASSERT_EQ(media->numberOfItems(), 3u);
    EXPECT_EQ(media->itemAt(0)->title(), "Plain Paper");
    EXPECT_EQ(media->itemAt(0)->toolTip(), "For text");
    EXPECT_EQ(media->itemAt(2)->title(), "Photo Paper");
    EXPECT_EQ(media->titleOfSelectedItem(), "Plain Paper");
    // The second tab is labelled NVIJ_PSrc.3 in the layout, which is resolved as the caption of
    // PSrc for value 3.
    EXPECT_EQ(view<platform::ui::TabView>("sourceTabs")->itemAt(1)->label(), "Cassette");
    EXPECT_EQ(view<platform::ui::TextField>("warning")->stringValue(), "Check the paper");
    EXPECT_EQ(view<platform::ui::Button>("border")->title(), "Borderless") << "a control's caption";
    EXPECT_EQ(view<platform::ui::Button>("border")->toolTip(), "No margins");
    // The layout titles these cells a, b and c; their tags are values of Medi, so tag 2 takes the
    // caption of value 2.
    auto* cells = view<platform::ui::Matrix>("mediaCells");
    EXPECT_EQ(cells->cellWithTag(0)->title(), "Plain Paper") << "a matrix cell's caption";
    EXPECT_EQ(cells->cellWithTag(2)->title(), "Photo Paper");

    // One row for each outcome of the allowed values, with two more enabled controls of other
    // kinds, a slider and a check box.
    const struct {
        const char* identifier;
        bool hidden, enabled;
    } states[] = {
        { "media", false, true },   // three allowed values
        { "quality", false, false }, // one allowed value
        { "gamma", true, true },    // none: hidden
        { "density", false, true },
        { "border", false, true },
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.identifier);
        auto* control = view<platform::ui::Control>(state.identifier);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->isHidden(), state.hidden);
        // A hidden control is not checked for being enabled, so that column has no effect in the
        // row for gamma.
        if (!state.hidden) {
            EXPECT_EQ(control->isEnabled(), state.enabled);
        }
    }
    // The layout places this view at y 100 and Dupl starts at 0, so the expected 80 is a shift of
    // 20 made while the pane opened.
    EXPECT_EQ(view<platform::ui::TabView>("moving")->frame().y, 80) << "Dupl 0 moves it";
}

TEST_F(LibraryPane, AMediaChoiceWritesBringsThePaperSourceAlongAndRefreshesEveryControlOnce)
{
    // Forgets the refreshes of opening, so the counts below belong to the media choice alone.
    refreshes().clear();
    // Chosen by position. Position and value agree here only because Medi allows 0, 1, 2 in that
    // order; 2 is also the one value with an entry in the link table.
    ASSERT_TRUE(view<platform::ui::PopUpButton>("media")->chooseItem(2));
    EXPECT_EQ(setting("Medi"), 2);
    EXPECT_EQ(setting("PSrc"), 3) << "the stand-in's link rule";
    // Two controls on PSrc, a menu and a tab view, have to follow although the user touched
    // neither: the setting went from 1 to 3 through the link.
    EXPECT_EQ(view<platform::ui::PopUpButton>("source")->titleOfSelectedItem(), "Cassette");
    EXPECT_EQ(view<platform::ui::TabView>("sourceTabs")->selectedItem()->identifier(), "PSrc.3");
    EXPECT_EQ(view<platform::ui::PopUpButton>("mediaTree")->title(), "Photo Paper") << "the tree's face follows";

    for (const auto& [tag, row] : libraryTable) {
        // The fallback control is left out along with the dialog's rows. Controls without a
        // setting, such as the box or the image views, stay in: they are refreshed once too.
        if (tag == 60 || tag >= kFirstDialogTag)
            continue;
        SCOPED_TRACE(row.first);
        // Indexing creates an empty list for a control that was never refreshed, which then counts
        // as 0 and fails, so a missing refresh shows up as well as a doubled one.
        const auto& reasons = refreshes()[tag];
        // Only refreshes for changed data are counted; other reasons may appear beside them. Two
        // settings change in this one choice, so a refresh for each of them would give 2.
        EXPECT_EQ(std::count(reasons.begin(), reasons.end(), kDRXUpdateReasonDataChanged), 1);
    }
}

TEST_F(LibraryPane, ADialogOpenedFromThePaneAndCancelledRestoresTheSettings)
{
    platform::Ref<CDRXV2Control> found;
    ASSERT_TRUE(container().findControl(39, found));
    // The lookup returns the general control type. The checked cast also proves that tag 39 got
    // the opening button's wrapper.
    auto* opener = dynamic_cast<CDRXV2DialogOpenButton*>(found.get());
    ASSERT_NE(opener, nullptr);
    // The dialog view is there only if the pane's controller handed it over through setDialogView,
    // so this covers that step too.
    ASSERT_NE(opener->getDialogView(), nullptr);
    auto* dialog = opener->getDialogView();
    // While the dialog runs: tick its box, then Cancel.
    platform::RunLoop::main().post([dialog] {
        // Gives Cancel something to undo. Bord is 0 from the start, so without this tick the
        // checks at the end would pass even if Cancel restored nothing.
        dialog->findView<platform::ui::Button>("dialogBorder")->performClick();
        dialog->findView<platform::ui::Button>("cancel")->performClick();
    });
    ASSERT_TRUE(view<platform::ui::Button>("open")->performClick());
    // Runs whatever closing the dialog has queued, so the checks see the final state.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(setting("Bord"), 0) << "the settings the dialog opened with";
    // The pane's own check box is on the same setting as the dialog's, so it shows whether the
    // restored value also reached the pane.
    EXPECT_EQ(view<platform::ui::Button>("border")->integerValue(), 0) << "and the pane shows them";
}

// An edit field the user emptied (or left holding "-" alone) stands for the value nearest to nothing its
// setting allows: 0 where it is allowed, else the limit of the smaller magnitude, the maximum for equal ones.
TEST_F(LibraryPane, AnEmptiedEditFieldStandsForTheAllowedValueNearestToNothing)
{
    // For { -5, 10 } the expected value is -5, the limit with the smaller magnitude, although 0
    // lies between the two; { -1, 0, 1 } lists 0 and so gives 0. With { -10, 10 } the magnitudes
    // tie and the maximum wins. The last row shows that a proper number is taken as typed.
    const struct {
        std::vector<std::int64_t> allowed;
        const char* text;
        std::int64_t value;
    } cases[] = {
        { { -5, 10 }, "", -5 },
        { { -10, 10 }, "", 10 },
        { { -1, 0, 1 }, "", 0 },
        { { -5, 10 }, "-", -5 },
        { { 3, 99 }, "-", 3 },
        { { 3, 99 }, "42", 42 },
    };
    auto* copies = wrapper(21);
    ASSERT_NE(copies, nullptr);
    for (const auto& c : cases) {
        // The quotes keep an empty text visible in a failure message.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Swaps only the range of Copi in the live model data and leaves the other settings alone.
        // The pane is not reopened between cases, so the wrapper has to consult the current range
        // each time its value is asked for.
        ScopedModelData::current().get("Ranges").set("NVIJ_Copi", driverRanges({ { "Copi", c.allowed } }).get("NVIJ_Copi"));
        // Sets the field's text directly; the value is then read through the wrapper, with no edit
        // committed and no setting checked.
        view<platform::ui::TextField>("copies")->setStringValue(c.text);
        EXPECT_EQ(copies->getControlValue(), c.value);
    }
}

// A table bound to no setting writes nothing when a row of it is clicked.
TEST_F(LibraryPane, ATableWithoutASettingWritesNothing)
{
    auto* table = view<platform::ui::TableView>("unbound");
    ASSERT_NE(table, nullptr);
    // Messages from opening the pane are discarded, so a write found below can only come from the
    // clicks.
    NVIJDMStandIn_ClearMessages();
    table->clickRow(0);
    // A click that hits no row has to be as harmless as one on a row.
    table->clickRow(std::nullopt);
    // The table's own selection change, as the kit tells it for a row the user picks.
    EXPECT_EQ(wrapper(49)->onClicked(table), 0);
    // Only the two write codes are ruled out. Other messages are allowed, since the table may
    // still read from the driver data.
    for (auto code : standInMessages())
        EXPECT_TRUE(code != 3400 && code != 3401) << "a write " << code;
}

TEST_F(LibraryPane, AHoverShowsTheFloatWindowAfterAFifthOfASecond)
{
    using namespace std::chrono_literals;
    // A float window is a borderless window holding the message's text field.
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect { 0, 0, 100, 40 });
    window->contentView()->addSubview(std::make_shared<platform::ui::TextField>(platform::ui::Rect { 0, 0, 10, 10 }));
    auto* media = wrapper(10);
    // The wrapper has no float window until it is given one, so this has to succeed before a
    // message can be set on the controller.
    ASSERT_EQ(media->createFloatWindowController(window), 0);
    media->getFloatWindowController()->setFloatMessage("Load photo paper");
    auto* target = view("media");
    target->trackMouse(true);
    // The mouse leaves halfway through the 0.2 seconds. The clock then runs 300 ms further, well
    // past the moment the first rest would have ended, so a timer left running would show the
    // window and fail the check.
    clock->advance(100ms);
    target->trackMouse(false);
    clock->advance(300ms);
    EXPECT_FALSE(window->isVisible()) << "the mouse left at 0.1 s";
    // The second rest starts from nothing: 199 ms are still too short and the next one completes
    // 200. Had the earlier 100 ms counted, the window would have been up before the first check.
    target->trackMouse(true);
    clock->advance(199ms);
    EXPECT_FALSE(window->isVisible());
    clock->advance(1ms);
    ASSERT_TRUE(window->isVisible());
    // The level lies above that of an open menu, so a message about a pop-up button is not covered
    // by the button's own menu.
    EXPECT_EQ(window->level(), platform::ui::WindowLevel::AbovePopUpMenu);

    // The print dialog showing another pane takes this one out of its window: the message goes with it.
    auto dialog = std::make_shared<platform::ui::Window>(platform::ui::Rect { 0, 0, 600, 500 });
    dialog->contentView()->addSubview(OpenPane::view);
    // Putting the pane into a window must not close the message by itself; this makes sure the
    // next check sees the effect of the removal.
    ASSERT_TRUE(window->isVisible());
    pane->removeFromSuperview();
    EXPECT_FALSE(window->isVisible()) << "no message stays over the next pane";
    dialog->contentView()->addSubview(OpenPane::view);
    // The mouse never left as far as the view was told, so it is sent out first; the following
    // call then counts as a new entry and starts a new rest.
    target->trackMouse(false);
    target->trackMouse(true);
    clock->advance(200ms);
    ASSERT_TRUE(window->isVisible());
    // Hiding leaves the pane in its window, so this is a separate path from the removal above and
    // has to close the message on its own.
    pane->setHidden(true);
    EXPECT_FALSE(window->isVisible()) << "nor over a hidden one";
}

} // namespace
