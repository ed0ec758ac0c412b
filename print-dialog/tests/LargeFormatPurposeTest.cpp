// The large-format pane's purpose controls and the purpose details dialog over a model with purposes 103
// to 111 in three groups and one at the top level: the menu with its groups, tool tips and pictures, its
// check marks and enabled groups, a choice that writes "Manu" alone, the summary, tab views and colour
// caption; the dialog that lists every purpose, explains the selected one and writes nothing.
#include "CalderinTestSupport.h"
#include "ClassicPaneTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2PurposeGroupingMenu.h>
#include <calderin/CDRXV2PurposeSettingControls.h>
#include <calderin/CDRXV2PurposeSettingDetailsDialog.h>
#include <calderin/CDRXV2PurposeSettingDetailsOutlineView.h>
#include <calderin/UDRXV2Env.h>

#include <nvijdm/NVIJDataManagerStandIn.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MenuItem.h>
#include <platform/ui/OutlineView.h>
#include <platform/ui/TableView.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>

#include <sstream>
#include <testing/FreshShared.h>

using namespace calderin_test;

namespace {

// The pane's purpose views by class and tag, as the large-format print-setting pane binds them.
class PurposePaneController : public TagTableViewController {
public:
    // The tab views have no tag in the layout, so they are recognised by their class checks and
    // given a fixed pane ID here. A view that matches none of the four goes on to the base class.
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override
    {
        // Built anew for each call, because the first member holds the result of the class check
        // for this very view. The names are string literals, so the pointer stored in the record
        // outlives the table.
        const struct {
            bool mine;
            std::int32_t paneID;
            const char* code;
            const char* className;
        } classes[] = {
            { CDRXV2PurposeSettingTabView::isMyClassView(view), 1001, "Mode", "CDRXV2PurposeSettingTabView" },
            { CDRXV2LFPSimpleSettingTabView::isMyClassView(view), 1014, "SmplMode", "CDRXV2LFPSimpleSettingTabView" },
            { CDRXV2LFPPurposeSettingColorTabView::isMyClassView(view), 209, "", "CDRXV2LFPPurposeSettingColorTabView" },
            { CDRXV2LFPPurposeSettingColorControlTabView::isMyClassView(view), 211, "",
                "CDRXV2LFPPurposeSettingColorControlTabView" },
        };
        // The first match wins and ends the search, so the base class never sees a view claimed
        // here.
        for (const auto& entry : classes) {
            if (!entry.mine)
                continue;
            record.mPaneID = entry.paneID;
            record.mDataID = UDRXV2DataTranslation::getDataIDFromString(entry.code);
            record.mControlClassNameP = entry.className;
            return kDRXNoErr;
        }
        return TagTableViewController::getControlCreationDataByNSTabViewClass(view, record);
    }
    // Hands the dialog to the control with pane ID 103, which later opens it. Without such a
    // control the call fails with kDRXParamErr, and the lambda's failures come back to the caller
    // as the returned status.
    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override
    {
        return drxStatus([&] {
            platform::Ref<CDRXV2Control> found;
            DRX_REQUIRE(
                getControlContainer()->findControlWithKindOfClass(103, "CDRXV2DialogOpenButton", found), kDRXParamErr);
            // The button shares ownership of the dialog, so the view must already be held by a
            // shared pointer when it arrives. The cast brings back the dialog type, which
            // shared_from_this() need not return.
            auto view = std::static_pointer_cast<CDRXV2PDEDialogView>(dialogView->shared_from_this());
            // The static_cast rests on the lookup above, which asked for a control of this class
            // or a kind of it.
            DRX_CHECK(static_cast<CDRXV2DialogOpenButton*>(found.get())->setupDialogView(view));
        });
    }
};

// Root view of the test layout. SetUp registers it under the element name used there, and its only
// task is to supply the controller above.
class PurposePaneView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<PurposePaneController>();
        return kDRXNoErr;
    }
};

// The pane's purpose views, and the dialog as the plug-in ships its views.
std::string purposeLayout()
{
    // The text stops before the closing layout element so that the dialog's view, cut out of the
    // shipped layout, can be added as a sibling of the pane. The tags must agree with
    // purposeTagTable, while the four tab views go without one and are matched by class. The
    // popup's single item is there to be replaced by the menu built from the model.
    auto layout = std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <PurposePaneView identifier="pane" frame="0 0 500 400">
    <PopUpButton identifier="purpose" tag="105" frame="20 360 240 26">
      <MenuItem title="From the nib" tag="1"/>
    </PopUpButton>
    <ImageView identifier="summaryPicture" tag="101" frame="270 340 48 48"/>
    <TextField identifier="summary" tag="102" editable="false" frame="20 300 300 40"/>
    <Button identifier="details" tag="103" title="Details..." frame="330 300 100 24"/>
    <TabView identifier="modes" tabViewType="noTabs" frame="20 200 460 90">
      <TabViewItem identifier="Mode.1" label="Standard"/>
      <TabViewItem identifier="Mode.3" label="High"/>
    </TabView>
    <TabView identifier="simple" tabViewType="noTabs" frame="20 150 460 40">
      <TabViewItem identifier="SMPL.1" label="Simple"/>
      <TabViewItem identifier="SMPL.0" label="Advanced"/>
    </TabView>
    <TabView identifier="ink" tabViewType="noTabs" frame="20 100 460 40">
      <TabViewItem identifier="INK.PU" label="Choose"/>
      <TabViewItem identifier="INK.ST" label="Set"/>
    </TabView>
    <TabView identifier="colourControl" tabViewType="noTabs" frame="20 50 460 40">
      <TabViewItem identifier="CCor.PU" label="Choose"/>
      <TabViewItem identifier="CCor.ST" label="Set"/>
    </TabView>
    <TextField identifier="colourCaption" tag="212" editable="false" frame="20 20 300 22"/>
  </PurposePaneView>
)") + viewOf(pluginLayout("LFPV2_PrintSetting"), "CDRXV2PurposeSetingDetailsDialogView")
        + "</layout>\n";
    return layout;
}

// From a view's tag to its wrapper class and data ID code. A tagged view added to the layout needs
// an entry here.
const TagTable purposeTagTable = {
    { 101, { "CDRXV2PurposeSettingSummaryImageView", "PurpImag" } },
    { 102, { "CDRXV2PurposeSettingSummaryTextField", "PurpSumm" } },
    { 103, { "CDRXV2PurposeSettingDetailsDialogButton", "" } },
    { 105, { "CDRXV2PurposeSettingPopupButton", "Manu" } },
    { 212, { "CDRXV2LFPPurposeSettingColorControlStaticTextField", "" } },
};

// Builds a caption table: each choice leads to an array of two texts, the first being the caption.
// With { "1", "On" } the choice "1" is shown as "On".
platform::Value captions(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    auto byChoice = platform::Value::dictionary();
    for (const auto& [choice, caption] : entries)
        byChoice.set(choice, platform::Value::array({ caption, "" }));
    return byChoice;
}

// Choices are kept as text, even when they are numbers. An empty list gives an empty array, which
// allow() uses to permit nothing.
platform::Value texts(std::initializer_list<const char*> values)
{
    auto array = platform::Value::array();
    for (const char* value : values)
        array.append(value);
    return array;
}

// A purpose's preset: what it sets, its summary and picture (each the purpose's own number).
platform::Value preset(const char* purpose, const char* ink, const char* quality)
{
    // The outline shows these values through their captions: direction "1" reads "On", fine detail
    // "0" reads "Off" and gamma "2" reads "2.2". Only ink, quality and the purpose number differ
    // between presets, so a test can tell from these which preset it sees.
    return platform::Value::dictionary({ { "NVIJ_Ink_", ink }, { "NVIJ_CCor", "1" }, { "NVIJ_Qual", quality },
        { "NVIJ_Bi_D", "1" }, { "NVIJ_FDet", "0" }, { "NVIJ_Gamm", "2" }, { "NVIJ_PurpSumm", purpose },
        { "NVIJ_PurpImag", purpose } });
}

// Purposes 103 to 111: Office (103 to 105), Photo and poster (106 to 108), CAD (109, 110) and, at the top
// level, Plain drawing (111). Purpose 110 has no preset; 108 is not allowed now.
platform::Value purposeModelData()
{
    // Extends the classic model instead of building one, so what is not set here keeps its classic
    // value.
    auto data = classicModelData();
    for (const char* key : { "NVIJ_Manu", "NVIJ_PurpSumm", "NVIJ_PurpImag", "NVIJ_Bi_D", "NVIJ_FDet", "NVIJ_SmplMode",
             "NVIJ_HdofClSp" })
        data.get("Options").get("0").append(key);
    // The same seven keys that were added to the options above. The pane therefore opens on
    // purpose 104 unless a test sets another.
    const std::pair<const char*, const char*> defaults[] = { { "NVIJ_Manu", "104" }, { "NVIJ_PurpSumm", "104" },
        { "NVIJ_PurpImag", "104" }, { "NVIJ_Bi_D", "1" }, { "NVIJ_FDet", "0" }, { "NVIJ_SmplMode", "1" },
        { "NVIJ_HdofClSp", "0" } };
    for (const auto& [key, value] : defaults)
        data.get("Defaults").set(key, value);
    const char* purposes[] = { "103", "104", "105", "106", "107", "108", "109", "110", "111" };
    // Two lists that differ by purpose 108 alone. It is in the full list, so the menu and the
    // dialog show it, but not in the allowed one, so the menu disables it and the dialog adds a
    // caution. Both begin with "0", the value for no purpose.
    auto all = texts({ "0" });
    auto allowed = texts({ "0" });
    auto links = platform::Value::dictionary();
    for (const char* purpose : purposes) {
        all.append(purpose);
        if (std::string(purpose) != "108")
            allowed.append(purpose);
        // Setting a purpose takes its summary and picture along: after 110 is written the summary
        // setting is 110 too, and the pane reads "About purpose 110".
        links.set(purpose, platform::Value::dictionary({ { "NVIJ_PurpSumm", purpose }, { "NVIJ_PurpImag", purpose } }));
    }
    data.get("Links").set("NVIJ_Manu", links);
    data.get("Ranges").set("NVIJ_Manu", allowed);
    // Ranges holds what is allowed now and AllRanges what exists. Leaving 108 out of both would
    // remove the case of a purpose that is listed but not allowed.
    data.set("AllRanges", platform::Value::dictionary({ { "NVIJ_Manu", all } }));
    data.get("Ranges").set("NVIJ_Bi_D", texts({ "0", "1" }));
    data.get("Ranges").set("NVIJ_FDet", texts({ "0", "1" }));
    data.get("Ranges").set("NVIJ_SmplMode", texts({ "0", "1" }));
    data.get("Captions").set("NVIJ_Manu",
        captions({ { "", "Purpose" }, { "0", "None" }, { "103", "Document" }, { "104", "Presentation" },
            { "105", "Draft text" }, { "106", "Photo" }, { "107", "Poster" }, { "108", "Monochrome poster" },
            { "109", "CAD colour" }, { "110", "CAD lines" }, { "111", "Plain drawing" } }));
    auto summaries = captions({ { "", "Summary" } });
    auto pictures = captions({});
    for (const char* purpose : purposes) {
        // The text carries the purpose's number, so a view that still shows the previous purpose
        // fails the comparison.
        summaries.set(purpose, platform::Value::array({ std::string("About purpose ") + purpose, "" }));
        pictures.set(purpose, platform::Value::array({ std::string("Purpose") + purpose + ".png", "" }));
    }
    // Must come after the loop, which gives 111 a picture name like the others.
    pictures.set("111", platform::Value::array({ "", "" }));
    data.get("Captions").set("NVIJ_PurpSumm", summaries);
    data.get("Captions").set("NVIJ_PurpImag", pictures);
    data.get("Captions").set("NVIJ_Bi_D", captions({ { "", "Bidirectional" }, { "0", "Off" }, { "1", "On" } }));
    data.get("Captions").set("NVIJ_FDet", captions({ { "", "Fine detail" }, { "0", "Off" }, { "1", "On" } }));
    data.get("Captions").set("NVIJ_HdofClSp", captions({ { "", "Hide colour space" }, { "0", "No" } }));
    for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>> {
             { "NVIJUI_Dialog_PrintSummary", "Purpose Details" }, { "NVIJUI_PrntSumm_Alert", "No preset for this purpose." },
             { "NVIJUI_PrntSumm_PrintSetting", "Print settings" }, { "NVIJUI_PrntSumm_ColorSetting", "Colour settings" },
             { "NVIJUI_PrntSumm_Key", "Setting" } })
        data.get("Captions").set(key, captions({ { "", text } }));

    // A group's node has the key NVIJ_CumManMu and its own small number, while the purposes in it
    // have the key NVIJ_Manu. The menu tags follow from this: "Office" has tag 1 and "Document"
    // inside it has tag 103.
    auto group = [](const char* id, const char* title, std::initializer_list<std::pair<const char*, const char*>> items) {
        auto children = platform::Value::array();
        for (const auto& [purpose, name] : items)
            children.append(node("NVIJ_Manu", purpose, name));
        return node("NVIJ_CumManMu", id, title, children);
    };
    // The last entry is a purpose beside the groups, not in one, so it becomes a top-level item at
    // index 3, without a sub menu.
    data.get("MenuInfo").set("NVIJ_CumManMu",
        node("NVIJ_CumManMu", "0", "Purpose",
            platform::Value::array({ group("1", "Office", { { "103", "Document" }, { "104", "Presentation" }, { "105", "Draft text" } }),
                group("2", "Photo and poster", { { "106", "Photo" }, { "107", "Poster" }, { "108", "Monochrome poster" } }),
                group("3", "CAD", { { "109", "CAD colour" }, { "110", "CAD lines" } }),
                node("NVIJ_Manu", "111", "Plain drawing") })));

    // The outline picks its rows by the ink a preset sets. Purpose 108 gets ink "0" and quality
    // "1" and reads "Black and White" and "Fast"; 106 gets ink "1" and quality "3" and reads
    // "Colour" and "High".
    auto presets = platform::Value::dictionary();
    for (const char* purpose : purposes) {
        const std::string id = purpose;
        // Without a preset, 110 makes the dialog show its alert text and dashes, although it has a
        // summary and a picture like its neighbours.
        if (id == "110")
            continue;
        const bool grey = id == "103" || id == "105" || id == "108" || id == "111";
        presets.set(purpose, preset(purpose, grey ? "0" : "1", id == "106" ? "3" : "1"));
    }
    // The option named here ties the presets to NVIJ_Manu, whose values are the keys of the
    // choices.
    data.set("PresetDatasByChoice",
        platform::Value::dictionary({ { "NVIJManualPreset",
            platform::Value::dictionary({ { "Option", "NVIJ_Manu" }, { "Choices", presets } }) } }));
    return data;
}

// The header of a PNG of that size, which is all the view kit reads.
std::string pictureOf(unsigned char width, unsigned char height)
{
    // The length 19 is given because the text contains zero bytes, at which a string built from
    // the bare literal would end: 8 bytes of signature, 4 of chunk length, 4 of chunk name and the
    // 3 high bytes of the width. The parameters are the lowest bytes of the big-endian width and
    // height, so neither can exceed 255.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0", 19) + static_cast<char>(width) + std::string(3, '\0')
        + static_cast<char>(height) + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
}

using Lines = std::vector<std::string>;

// A test opens the pane with openWith(), changes settings with set() or the allowed choices with
// allow(), and then refreshes the pane itself before it looks at the views.
class LargeFormatPurpose : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        // A new application object for each test, so that nothing kept in the shared one reaches
        // the next test.
        platform::testing::FreshShared<platform::ui::Application>::renew();
        registerPaneTestClasses();
        // The layout names this class as its root element, so it has to be registered before a
        // pane is opened.
        platform::ui::ClassRegistry::shared().add<PurposePaneView>("PurposePaneView", "CDRXV2PDEView");
        // The table is shared by all pane tests that use it, which is why TearDown empties it.
        paneTagTable() = purposeTagTable;
        auto resources = plugInUIResources();
        // Takes the place of the shipped print-setting layout under the same resource name.
        resources["PrintSetting_C208.layout"] = purposeLayout();
        // Purpose 105 alone has a 60 by 30 picture, so a change to it can be seen from the size.
        // The loop ends at 110, which leaves 111 without a file.
        for (int purpose = 103; purpose <= 110; ++purpose)
            resources["Purpose" + std::to_string(purpose) + ".png"] = purpose == 105 ? pictureOf(60, 30) : pictureOf(40, 20);
        sandbox.writePlugInBundle(resources);
    }
    void TearDown() override
    {
        // Tasks still queued run now, while the fixture is alive and the tag table filled, and not
        // in a later test.
        platform::RunLoop::main().runUntilIdle();
        paneTagTable().clear();
    }
    // Opens the pane, applies the settings and only then does the first refresh, so the controls
    // start from the values given. The settings come after onWillShow(), and the refresh would
    // miss them if it came earlier.
    void openWith(std::initializer_list<std::pair<const char*, std::int64_t>> settings = {},
        platform::Value data = purposeModelData())
    {
        open(std::move(data));
        ASSERT_NE(pane, nullptr);
        pane->onWillShow();
        for (const auto& [code, value] : settings)
            set(code, value);
        pane->updateControlsData(kDRXUpdateReasonFirstShow);
    }
    void set(const char* code, std::int64_t value)
    {
        // Writes to the settings directly, past the controls. A refused write fails the test and
        // names the code, but the ASSERT leaves only this helper.
        ASSERT_EQ(settings().setDataByDataID(UDRXV2DataTranslation::getDataIDFromString(code), value), 0) << code;
    }
    void allow(const char* code, std::initializer_list<const char*> values)
    {
        // Replaces the allowed choices in the model itself and takes the code without its prefix:
        // "Manu" changes the range of NVIJ_Manu. The views follow at their next refresh.
        modelDataOf(settings()).get("Ranges").set(std::string("NVIJ_") + code, texts(values));
    }
    CDRXV2PDEDataManager& settings() { return *system->get()->getPDEDataManager(); }
    // Null when the control is of another class than the one asked for, so the caller has to check
    // the result before use.
    template <class T> T* paneControl(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(paneID, found);
        return dynamic_cast<T*>(found.get());
    }
    platform::ui::PopUpButton& popup() { return *pane->findView<platform::ui::PopUpButton>("purpose"); }
    // An empty text stands for no selected tab, so the comparison fails instead of dereferencing
    // null.
    std::string selectedTab(const char* identifier)
    {
        auto* item = pane->findView<platform::ui::TabView>(identifier)->selectedItem();
        return item ? item->identifier() : std::string();
    }
    CDRXV2PurposeSettingDetailsDialogButton* opener() { return paneControl<CDRXV2PurposeSettingDetailsDialogButton>(103); }
    CDRXV2PDEDialogView* dialog() { return opener() ? opener()->getDialogView() : nullptr; }
    // Searches the dialog's own container, where pane IDs are separate from the pane's. The dialog
    // itself is not checked, so it must have been handed to the button.
    template <class T> T* dialogControl(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        dialog()->getPDEDialogViewController()->getControlContainer()->findControl(paneID, found);
        return dynamic_cast<T*>(found.get());
    }
    template <class T = platform::ui::View> T* dialogView(const char* identifier)
    {
        return dynamic_cast<T*>(dialog()->findView(identifier));
    }
    // Opens the dialog with the details button and runs `inside` within its modal run, which the close
    // button ends.
    void runDialog(std::function<void()> inside)
    {
        // Queued ahead of the click, which does not return until the dialog is closed; queued
        // after it, the task could never end the modal run. A failed ASSERT in `inside` returns
        // from that lambda only, so the close button is pressed all the same.
        platform::RunLoop::main().post([this, inside] {
            inside();
            EXPECT_TRUE(dialogView<platform::ui::Button>("purposeClose")->performClick());
        });
        ASSERT_TRUE(pane->findView<platform::ui::Button>("details")->performClick());
        platform::RunLoop::main().runUntilIdle();
    }
    // The outline's groups, each with its rows as "key = value".
    Lines outlineRows()
    {
        // Reads the wrapper's items and not the view's visible rows, so the result does not depend
        // on which groups are open. The test of opening and closing groups counts the view's rows
        // instead.
        auto* outline = dialogControl<CDRXV2PurposeSettingDetailsOutlineView>(3);
        Lines lines;
        if (!outline)
            return lines;
        for (std::size_t group = 0; group < outline->numberOfChildrenOfItem(nullptr); ++group) {
            auto* groupItem = outline->childOfItem(group, nullptr);
            lines.push_back(outline->objectValueForTableColumn("Key", groupItem).toString() + ":");
            for (std::size_t row = 0; row < outline->numberOfChildrenOfItem(groupItem); ++row) {
                auto* item = outline->childOfItem(row, groupItem);
                lines.push_back("  " + outline->objectValueForTableColumn("Key", item).toString() + " = "
                    + outline->objectValueForTableColumn("Value", item).toString());
            }
        }
        return lines;
    }
    static std::size_t writes()
    {
        // Counts both codes, the same two that the test of a refused write makes fail. The count
        // runs from the last clearing of the messages, so tests clear them just before the step
        // they measure.
        const auto codes = standInMessages();
        return std::count_if(codes.begin(), codes.end(), [](std::uint32_t code) { return code == 3400 || code == 3401; });
    }
    // "title:tag", then " off" when disabled, " on" when checked, the tool tip in quotes, the picture's
    // size, and a sub menu in brackets.
    static std::vector<std::string> items(const platform::ui::Menu& menu)
    {
        // Calls itself for a sub menu, whose items thus have the same form. Each of them is
        // followed by "; ", the last one too, which is why the expected lines end in "; ]".
        std::vector<std::string> lines;
        for (const auto& item : menu.items()) {
            std::ostringstream line;
            line << item->title() << ":" << item->tag();
            if (!item->isEnabled())
                line << " off";
            if (item->state() == platform::ui::ControlState::On)
                line << " on";
            if (!item->toolTip().empty())
                line << " \"" << item->toolTip() << "\"";
            if (item->image())
                line << " " << item->image()->size().width << "x" << item->image()->size().height;
            if (item->submenu()) {
                line << " [";
                for (const auto& sub : items(*item->submenu()))
                    line << sub << "; ";
                line << "]";
            }
            lines.push_back(line.str());
        }
        return lines;
    }
};

} // namespace

TEST_F(LargeFormatPurpose, TheMenuHasOneItemPerGroupWithToolTipsAndPicturesOnlyInsideGroups)
{
    // Opens with the default purpose 104, so "Presentation" inside "Office" is the item to be
    // checked.
    openWith();
    auto* control = paneControl<CDRXV2PurposeSettingPopupButton>(105);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getDataID(), drxDataID("Manu"));
    // Menu pictures appear at half size: the 40 by 20 files as 20x10 and the 60 by 30 file of
    // purpose 105 as 30x15. Purpose 108 is off because only the full list has it.
    EXPECT_EQ(items(*popup().menu()),
        (Lines {
            "Office:1 [Document:103 \"About purpose 103\" 20x10; Presentation:104 on \"About purpose 104\" 20x10; "
            "Draft text:105 \"About purpose 105\" 30x15; ]",
            "Photo and poster:2 [Photo:106 \"About purpose 106\" 20x10; Poster:107 \"About purpose 107\" 20x10; "
            "Monochrome poster:108 off \"About purpose 108\" 20x10; ]",
            "CAD:3 [CAD colour:109 \"About purpose 109\" 20x10; CAD lines:110 \"About purpose 110\" 20x10; ]",
            "Plain drawing:111 \"About purpose 111\"",
        }))
        << "the nib's item is gone; a purpose at the top level has no picture";
    // The popup selects among its top-level items, so index 0 is the "Office" group even though
    // the title is that of the purpose inside it.
    EXPECT_EQ(popup().title(), "Presentation") << "the face names the purpose, not its group";
    EXPECT_EQ(popup().indexOfSelectedItem(), std::optional<std::size_t>(0));
}

TEST_F(LargeFormatPurpose, GroupsAreEnabledByTheirAllowedPurposesAndNeverChecked)
{
    // In the first case 107 alone keeps a group enabled, and 111 is selected as the fourth
    // top-level item, index 3. In the second, 103 and 109 enable the first and third groups, and
    // 109 selects its group at index 2.
    const struct {
        const char* name;
        std::int64_t purpose;
        std::initializer_list<const char*> allowed;
        Lines groups;
        const char* face;
        std::size_t selected;
    } cases[] = {
        { "a group with one allowed purpose, the current one elsewhere", 111, { "0", "107", "111" },
            { "Office:1 off", "Photo and poster:2", "CAD:3 off" }, "Plain drawing", 3 },
        { "the current purpose inside a group", 109, { "0", "103", "109" },
            { "Office:1", "Photo and poster:2 off", "CAD:3" }, "CAD colour", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith({ { "Manu", c.purpose } });
        // Narrowed after opening, so the second refresh has to enable or disable items in a menu
        // that has already been shown.
        allow("Manu", c.allowed);
        pane->updateControlsData(kDRXUpdateReasonShowAgain);
        // Keeps only lines with a sub menu and cuts them before the bracket, so a group wrongly
        // checked would show as "Office:1 on".
        Lines groups;
        for (const auto& line : items(*popup().menu()))
            if (line.find('[') != std::string::npos)
                groups.push_back(line.substr(0, line.find(" [")));
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(popup().title(), c.face);
        EXPECT_EQ(popup().indexOfSelectedItem(), std::optional<std::size_t>(c.selected));
        // Counts the marks in top-level and sub menu items alike. The search resumes one character
        // further on, so two marks in one line count twice. It relies on no title or tool tip in
        // the model containing " on".
        std::size_t checked = 0;
        for (const auto& line : items(*popup().menu()))
            for (auto at = line.find(" on"); at != std::string::npos; at = line.find(" on", at + 1))
                ++checked;
        EXPECT_EQ(checked, 1u) << "only the current purpose, in whichever menu it is";
    }
}

TEST_F(LargeFormatPurpose, WithNoPurposeSetThePopupShowsNone)
{
    // The pane first shows purpose 104, so a title or check mark that is not cleared would still
    // be there to be found.
    openWith();
    set("Manu", 0);
    auto* control = paneControl<CDRXV2PurposeSettingPopupButton>(105);
    ASSERT_NE(control, nullptr);
    // The control is refreshed directly and not through the pane, so that its own status can be
    // checked: having no purpose is no error.
    SNSUpdateControlInfo info {};
    info.mUpdateReason = kDRXUpdateReasonShowAgain;
    EXPECT_EQ(control->updateControlData(info), 0);
    EXPECT_EQ(popup().title(), "") << "not the purpose shown before";
    EXPECT_EQ(popup().indexOfSelectedItem(), std::nullopt);
    // The line of a group includes its sub menu, so this covers the purposes inside groups as
    // well.
    for (const auto& line : items(*popup().menu()))
        EXPECT_EQ(line.find(" on"), std::string::npos) << line;
}

TEST_F(LargeFormatPurpose, AChoiceWritesManuAloneAndCountsItAsChanged)
{
    // The second and first cases differ only in the record: choosing the purpose already in use
    // sends nothing, yet it counts as a changed setting, while choosing a group does neither.
    const struct {
        const char* name;
        std::vector<std::string> path;
        std::size_t writes;
        std::int64_t purpose;
        bool counted;
        const char* face;
    } cases[] = {
        { "a group's item writes nothing", { "CAD" }, 0, 104, false, "Presentation" },
        { "the purpose in use writes nothing", { "Office", "Presentation" }, 0, 104, true, "Presentation" },
        { "another purpose writes it", { "CAD", "CAD lines" }, 1, 110, true, "CAD lines" },
        { "one at the top level", { "Plain drawing" }, 1, 111, true, "Plain drawing" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith();
        // Opening the pane may send messages of its own, which must not count as writes of the
        // choice.
        NVIJDMStandIn_ClearMessages();
        // The path { "CAD" } ends at the group's own item, while { "CAD", "CAD lines" } goes on
        // into its sub menu.
        auto* item = popup().menu()->itemAtPath(c.path);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->perform());
        EXPECT_EQ(writes(), c.writes);
        EXPECT_EQ(setting("Manu"), c.purpose);
        const auto& changed = settings().getAppletDataManager()->getChangeSettingsArray();
        EXPECT_EQ(std::find(changed.begin(), changed.end(), "Manu") != changed.end(), c.counted);
        EXPECT_EQ(popup().title(), c.face) << "the pane shows what the settings hold";
        // The pane never sets the summary itself here; it follows from the model's links, as with
        // 110 giving "About purpose 110".
        EXPECT_EQ(pane->findView<platform::ui::TextField>("summary")->stringValue(),
            "About purpose " + std::to_string(c.purpose))
            << "the driver set the summary the purpose implies";
    }
}

TEST_F(LargeFormatPurpose, TheSummaryShowsTheCurrentPurposesPictureAndText)
{
    openWith();
    auto* picture = pane->findView<platform::ui::ImageView>("summaryPicture");
    auto* summary = pane->findView<platform::ui::TextField>("summary");
    ASSERT_NE(picture->image(), nullptr);
    // The summary shows the picture at its full width of 40, not at the half size used in the
    // menu.
    EXPECT_EQ(picture->image()->size().width, 40);
    EXPECT_EQ(summary->stringValue(), "About purpose 104");
    // Nothing is allowed for the summary from here on, and still the text must follow the purpose
    // and stay visible and enabled.
    allow("PurpSumm", {});
    set("Manu", 105);
    pane->updateControlsData(kDRXUpdateReasonShowAgain);
    ASSERT_NE(picture->image(), nullptr);
    EXPECT_EQ(picture->image()->size().width, 60);
    EXPECT_EQ(summary->stringValue(), "About purpose 105");
    EXPECT_FALSE(summary->isHidden()) << "shown whatever the summary allows";
    EXPECT_TRUE(summary->isEnabled());
    // The settings model gives purpose 111 no picture name: its refresh fails and the picture stays.
    set("Manu", 111);
    pane->updateControlsData(kDRXUpdateReasonShowAgain);
    ASSERT_NE(picture->image(), nullptr);
    // 60 is the width of purpose 105's picture, left from the refresh before. The text changes all
    // the same, so the failing picture does not stop the summary's refresh.
    EXPECT_EQ(picture->image()->size().width, 60);
    EXPECT_EQ(summary->stringValue(), "About purpose 111");
}

TEST_F(LargeFormatPurpose, TheTabViewsFollowTheModeTheSimpleModeAndWhetherAPurposeIsSet)
{
    // The ink tab depends on the purpose alone. The colour control offers a choice only with no
    // purpose and several colour modes: purpose 0 with three modes gives CCor.PU, with one mode
    // CCor.ST, and purpose 104 gives CCor.ST despite three modes.
    const struct {
        const char* name;
        std::int64_t purpose, mode, simple;
        std::initializer_list<const char*> colourModes;
        const char *ink, *colourControl, *modes, *simpleTab;
    } cases[] = {
        { "no purpose, colour modes to choose from", 0, 3, 0, { "0", "1", "3" }, "INK.PU", "CCor.PU", "Mode.3", "SMPL.0" },
        { "no purpose, one colour mode", 0, 1, 1, { "0" }, "INK.PU", "CCor.ST", "Mode.1", "SMPL.1" },
        { "a purpose", 104, 1, 1, { "0", "1", "3" }, "INK.ST", "CCor.ST", "Mode.1", "SMPL.1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith({ { "Manu", c.purpose }, { "Mode", c.mode }, { "SmplMode", c.simple } });
        // The allowed colour modes are changed after the first refresh, so the tabs have to be
        // chosen again by the next one.
        allow("CMat", c.colourModes);
        pane->updateControlsData(kDRXUpdateReasonShowAgain);
        EXPECT_EQ(selectedTab("ink"), c.ink);
        EXPECT_EQ(selectedTab("colourControl"), c.colourControl);
        EXPECT_EQ(selectedTab("modes"), c.modes);
        EXPECT_FALSE(pane->findView("modes")->isHidden());
        EXPECT_EQ(selectedTab("simple"), c.simpleTab);
    }
    // A mode no page lists: the plain tab view's rule hides the pages.
    set("Mode", 2);
    // The layout has pages for modes 1 and 3 only, so mode 2 matches neither.
    pane->updateControlsData(kDRXUpdateReasonShowAgain);
    EXPECT_TRUE(pane->findView("modes")->isHidden());
}

TEST_F(LargeFormatPurpose, TheColourCaptionNamesTheCorrectionOrTheColourModeByInkAndMode)
{
    // The correction is 0 throughout, so differences come from ink and colour mode. Colour mode 1
    // gives "Glint" with ink 0 and with ink 1, while colour mode 3 gives "No Colour Adjustment"
    // with ink 1 but "None" with ink 5.
    const struct {
        std::int64_t ink, colourMode;
        const char* caption;
    } cases[] = {
        { 0, 0, "None" },
        { 5, 3, "None" },
        { 0, 1, "Glint" },
        { 1, 0, "None" },
        { 1, 3, "No Colour Adjustment" },
        { 1, 1, "Glint" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ink) + " " + std::to_string(c.colourMode));
        openWith({ { "Ink_", c.ink }, { "CMat", c.colourMode }, { "CCor", 0 } });
        EXPECT_EQ(pane->findView<platform::ui::TextField>("colourCaption")->stringValue(), c.caption);
        EXPECT_FALSE(pane->findView("colourCaption")->isHidden());
    }
}

TEST_F(LargeFormatPurpose, TheDialogListsEveryPurposeButTheFirstAndOpensOnThePurposeInUse)
{
    // The list starts at 103, so purpose 107 is expected in row 107 - 103 = 4.
    openWith({ { "Manu", 107 } });
    ASSERT_NE(dialog(), nullptr);
    EXPECT_NE(dynamic_cast<CDRXV2PurposeSetingDetailsDialogView*>(dialog()), nullptr);
    EXPECT_EQ(dialog()->priorityID(), 2u);
    EXPECT_EQ(dialog()->dialogTitle(), "Purpose Details");
    // These pane IDs count within the dialog: 3 is its outline here and has no relation to the IDs
    // of the pane.
    const struct {
        std::int32_t paneID;
        const char* className;
    } wrappers[] = { { 1, "CDRXV2PurposeSettingListTableView" }, { 2, "CDRXV2PurposeSettingImageView" },
        { 3, "CDRXV2PurposeSettingDetailsOutlineView" }, { 4, "CDRXV2PurposeAlertSystemIconImageView" },
        { 5, "CDRXV2PurposeAlertTextField" }, { 1000, "CDRXV2DialogCloseButton" },
        { 9999, "CDRXV2PurposeSettingDetailsDialogHelpButton" } };
    for (const auto& w : wrappers) {
        SCOPED_TRACE(w.className);
        auto* control = dialogControl<CDRXV2Control>(w.paneID);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getControlClassName(), w.className);
    }
    auto* list = dialogView<platform::ui::TableView>("purposeList");
    ASSERT_NE(list, nullptr);
    Lines rows;
    // Declared outside the lambda because the limits are compared with this frame after the dialog
    // has closed.
    platform::ui::Rect firstFrame {};
    runDialog([&] {
        for (std::size_t row = 0; row < list->numberOfRows(); ++row)
            rows.push_back(list->objectValue(*list->columns().front(), row).toString());
        EXPECT_EQ(list->selectedRow(), 4) << "Poster, the purpose in use";
        EXPECT_EQ(list->lastScrolledRow(), 4);
        EXPECT_EQ(dialogView<platform::ui::TextField>("purposeSummary")->stringValue(), "About purpose 107");
        // Taken while the dialog is open, before anything resizes the window.
        firstFrame = opener()->getDialogWindow()->frame();
    });
    EXPECT_EQ(rows, (Lines { "Document", "Presentation", "Draft text", "Photo", "Poster", "Monochrome poster",
                        "CAD colour", "CAD lines", "Plain drawing" }))
        << "no row for the first value";
    auto* window = opener()->getDialogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->style().resizable);
    // The first frame becomes the smallest size, and one and a half times that the largest.
    EXPECT_EQ(window->minSize().width, firstFrame.width);
    EXPECT_EQ(window->maxSize().height, firstFrame.height * 1.5);
    // Later openings keep the limits the first one fixed.
    window->setFrame({ 0, 0, firstFrame.width * 1.2, firstFrame.height * 1.2 });
    set("Manu", 0);
    // The window is now 1.2 times its first size, which lies within the limits. Limits worked out
    // anew from the present frame would give a minimum width of 1.2 times the first one, and the
    // checks below would fail.
    runDialog([&] { EXPECT_EQ(list->selectedRow(), -1) << "the first value has no row"; });
    EXPECT_EQ(window->minSize().width, firstFrame.width);
    EXPECT_EQ(window->maxSize().width, firstFrame.width * 1.5);
}

TEST_F(LargeFormatPurpose, ChoosingInTheDialogExplainsThePurposeAndWritesNothing)
{
    openWith();
    // Rows 6, 5 and 7 are purposes 109, 108 and 110. A purpose not allowed now keeps its text and
    // picture and gains the caution; one without a preset loses the picture and shows the alert
    // text instead, without the caution. Purpose 110 must stay last, because the outline is read
    // after the loop.
    const struct {
        const char* name;
        std::size_t row;
        const char* text;
        bool caution;
        bool picture;
    } cases[] = {
        { "an allowed purpose", 6, "About purpose 109", false, true },
        { "one not allowed now", 5, "About purpose 108", true, true },
        { "one without a preset", 7, "No preset for this purpose.", false, false },
    };
    // Cleared before the dialog opens, so the count covers opening, choosing and closing.
    NVIJDMStandIn_ClearMessages();
    runDialog([&] {
        auto* list = dialogView<platform::ui::TableView>("purposeList");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(list->clickRow(c.row));
            EXPECT_EQ(dialogView<platform::ui::TextField>("purposeSummary")->stringValue(), c.text);
            EXPECT_FALSE(dialogView("purposeSummary")->isHidden());
            EXPECT_EQ(!dialogView("purposeAlert")->isHidden(), c.caution);
            EXPECT_EQ(dialogView<platform::ui::ImageView>("purposePicture")->image() != nullptr, c.picture);
        }
        // These are the rows of the colour lists, so a purpose without a preset still names its
        // settings and lacks only their values.
        EXPECT_EQ(outlineRows(), (Lines { "Print settings:", "  Colour = -", "  Colour Mode = -", "  Colour Correction = -",
                                     "  Print Quality = -", "  Bidirectional = -", "  Fine detail = -", "Colour settings:",
                                     "  Gamma = -", "  Brightness = -", "  Contrast = -", "  Saturation = -", "  Cyan = -",
                                     "  Magenta = -", "  Yellow = -" }))
            << "no preset: every value is a dash";
    });
    EXPECT_EQ(writes(), 0u);
    EXPECT_EQ(setting("Manu"), 104) << "closing keeps the purpose";
    EXPECT_EQ(popup().title(), "Presentation");
}

TEST_F(LargeFormatPurpose, TheOutlineListsTheSettingsOfThePurposesColourKind)
{
    // Grey purposes have one row fewer than colour ones: the correction appears under the title
    // "Colour Mode", with the same value "Photo" that colour purposes show as "Colour Correction".
    const Lines greyPrint = { "Print settings:", "  Colour = Black and White", "  Colour Mode = Photo",
        "  Print Quality = Fast", "  Bidirectional = On", "  Fine detail = Off" };
    const Lines colourPrint = { "Print settings:", "  Colour = Colour", "  Colour Mode = Colour Controls",
        "  Colour Correction = Photo", "  Print Quality = High", "  Bidirectional = On", "  Fine detail = Off" };
    const Lines colourSettings = { "Colour settings:", "  Gamma = 2.2", "  Brightness = 0", "  Contrast = 0",
        "  Saturation = 0", "  Cyan = 0", "  Magenta = 0", "  Yellow = 0" };
    // The first list is taken by value, so appending to it leaves the shared constants unchanged
    // for the other cases.
    auto join = [](Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The row plus 103 is the purpose. Both 108 and 103 are grey, but only 103 has rows under the
    // colour settings. For 104 the preset holds quality "1", which reads "Fast" elsewhere; since
    // that purpose is in use, the user's "Standard" is expected instead.
    const struct {
        const char* name;
        std::size_t row;
        Lines rows;
    } cases[] = {
        { "108: grey print settings only, the correction titled as the colour mode", 5,
            join(greyPrint, { "Colour settings:" }) },
        { "103: both grey lists", 0,
            join(greyPrint, { "Colour settings:", "  Gamma = 2.2", "  Brightness = 0", "  Contrast = 0" }) },
        { "106: both colour lists, no colour-space row from 10.6 on", 3, join(colourPrint, colourSettings) },
        { "104, the purpose in use: quality, direction and detail as the user set them", 1,
            join({ "Print settings:", "  Colour = Colour", "  Colour Mode = Colour Controls", "  Colour Correction = Photo",
                     "  Print Quality = Standard", "  Bidirectional = On", "  Fine detail = Off" },
                colourSettings) },
    };
    // Opens on the default 104, which the last case needs as the purpose in use.
    openWith();
    runDialog([&] {
        auto* list = dialogView<platform::ui::TableView>("purposeList");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(list->clickRow(c.row));
            EXPECT_EQ(outlineRows(), c.rows);
        }
        // In force until the lambda ends. The last case left row 1 selected, so clicking row 3 is
        // a new selection and makes the outline choose its rows again under the older system
        // version.
        ScopedOSVersion older("10.5.8");
        ASSERT_TRUE(list->clickRow(3));
        EXPECT_EQ(outlineRows().back(), "  Hide colour space = No") << "before 10.6 the colour space has its row";
    });
}

TEST_F(LargeFormatPurpose, ARefusedWriteFailsTheChoiceAndLeavesNoUsageRecord)
{
    openWith();
    // Set only after the pane has opened, so the refusal affects the choice below and not the
    // opening.
    modelDataOf(settings()).set("FailingMessages", platform::Value::array({ 3400, 3401 }));
    auto* item = popup().menu()->itemAtPath({ "CAD", "CAD colour" });
    ASSERT_NE(item, nullptr);
    // The result is not checked here; what matters is that the setting, the record of changes and
    // the popup's title all stay as they were.
    item->perform();
    EXPECT_EQ(setting("Manu"), 104);
    const auto& changed = settings().getAppletDataManager()->getChangeSettingsArray();
    EXPECT_EQ(std::find(changed.begin(), changed.end(), "Manu"), changed.end());
    EXPECT_EQ(popup().title(), "Presentation");
}

TEST_F(LargeFormatPurpose, TheOutlineOpensItsGroupsOnOpeningOnlyAndRefusesEverySelection)
{
    openWith();
    runDialog([&] {
        auto* outline = dialogView<platform::ui::OutlineView>("purposeSettings");
        ASSERT_NE(outline, nullptr);
        // The two group rows count as well: 2 + 6 + 7 = 15.
        EXPECT_EQ(outline->numberOfRows(), 2u + 6u + 7u) << "both groups open with the colour lists";
        // Row 0 is the first group, so row 1 is a setting inside it.
        outline->clickRow(1);
        EXPECT_EQ(outline->selectedRow(), -1) << "no row can be selected";
        ASSERT_TRUE(outline->clickDisclosure(0));
        // Closing the first group takes its six settings away and keeps its own row: 15 - 6 = 9.
        EXPECT_EQ(outline->numberOfRows(), 2u + 7u);
        // Row 3 is purpose 106, a colour purpose with the same lists as 104, so the count would
        // return to 15 if the refresh opened the group again.
        ASSERT_TRUE(dialogView<platform::ui::TableView>("purposeList")->clickRow(3));
        EXPECT_EQ(outline->numberOfRows(), 2u + 7u) << "a selection's refresh leaves the closed group closed";
    });
    // A second run of the same dialog, whose first group was left closed by the run above.
    runDialog([&] {
        EXPECT_EQ(dialogView<platform::ui::OutlineView>("purposeSettings")->numberOfRows(), 2u + 6u + 7u)
            << "opening the dialog opens the groups again";
    });
}
