// The popup wrapper in a pane the dialog builds: items by value (tag = value), the item for a value
// without one (tag 2147483647), item states by the allowed values, captions, and a choice written.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2PopupButton.h>
#include <calderin/CDRXV2SubMenuPopupButton.h>

#include <platform/ui/PopUpButton.h>

using namespace calderin_test;

namespace {

// A popup whose sub menus stand for the settings their titles name.
class TreePopup : public CDRXV2DataIDRelatedSubMenuPopupButton {
public:
    std::optional<CDRXV2DataIDRelatedSubMenuInfoDic> onSetupDataIDRelatedSubMenuInfo(
        platform::ui::Menu& menu, platform::ui::MenuItem* parentItem) override
    {
        if (!parentItem)
            return CDRXV2DataIDRelatedSubMenuPopupButton::onSetupDataIDRelatedSubMenuInfo(menu, parentItem);
        return CDRXV2DataIDRelatedSubMenuInfoDic { UDRXV2DataTranslation::getDataIDFromString(menu.title()),
            std::static_pointer_cast<platform::ui::MenuItem>(parentItem->shared_from_this()) };
    }
};

// Tag 63 is a tree popup of "Media", tag 64 one whose sub menus have no setting; tag 60 is a popup of "Media" built from the setting's values; tag 61 one of "PSrc" with the nib's
// items, one of them the item for values without one; tag 62 one of "Qual" with the nib's items only.
class PopupController : public CDRXV2PDEViewController {
public:
    OSStatus getControlCreationDataByTagID(platform::ui::View*, std::int32_t tag, SNSControlCreationData& record) override
    {
        static const std::map<std::int32_t, DataID> table
            = { { 60, drxDataID("Media") }, { 61, drxDataID("PSrc") }, { 62, drxDataID("Qual") } };
        if (tag == 63 || tag == 64) {
            record.mControlClassNameP = tag == 63 ? "TreePopup" : "CDRXV2DataIDRelatedSubMenuPopupButton";
            record.mDataID = drxDataID("Media");
            return kDRXNoErr;
        }
        auto found = table.find(tag);
        if (found == table.end())
            return kDRXParamErr;
        record.mControlClassNameP = "CDRXV2PopupButton";
        record.mDataID = found->second;
        return kDRXNoErr;
    }
};

class PopupPaneView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<PopupController>();
        return kDRXNoErr;
    }
};

constexpr const char* popupLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <PopupPaneView identifier="pane" frame="0 0 400 200">
    <PopUpButton identifier="media" tag="60" frame="10 10 200 26"/>
    <PopUpButton identifier="source" tag="61" toolTip="NVIJ_SrcHint" frame="10 50 200 26">
      <MenuItem title="Auto" tag="0"/>
      <MenuItem title="Tray" tag="1"/>
      <MenuItem title="Other" tag="2147483647"/>
    </PopUpButton>
    <PopUpButton identifier="quality" tag="62" toolTip="nil" frame="10 90 200 26">
      <MenuItem title="Draft" tag="1"/>
      <MenuItem title="Fine" tag="1"/>
    </PopUpButton>
    <PopUpButton identifier="tree" tag="63" toolTip="nil " frame="10 130 200 26">
      <MenuItem title="Plain" tag="0"/>
      <MenuItem title="Photo" tag="2">
        <Menu title="PSrc">
          <MenuItem title="Auto" tag="0"/>
          <MenuItem title="Tray" tag="1">
            <Menu title="Qual">
              <MenuItem title="Draft" tag="3"/>
              <MenuItem title="Fine" tag="4"/>
            </Menu>
          </MenuItem>
          <MenuItem title="Again" tag="5">
            <Menu title="Media">
              <MenuItem title="Matte" tag="1"/>
            </Menu>
          </MenuItem>
        </Menu>
      </MenuItem>
    </PopUpButton>
    <PopUpButton identifier="bare" tag="64" frame="10 170 200 26">
      <MenuItem title="Plain" tag="0"/>
      <MenuItem title="Photo" tag="2">
        <Menu title="PSrc">
          <MenuItem title="Tray" tag="1"/>
        </Menu>
      </MenuItem>
    </PopUpButton>
  </PopupPaneView>
</layout>
)";

class PopupButton : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        platform::ui::ClassRegistry::shared().add<PopupPaneView>("PopupPaneView", "CDRXV2PDEView");
        CDRXV2Control::registerControlClass(
            "TreePopup", "CDRXV2DataIDRelatedSubMenuPopupButton", [] { return platform::makeRef<TreePopup>(); });
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", popupLayout } });
    }
    void open(platform::Value settings, platform::Value ranges, platform::Value allRanges)
    {
        auto data = standardModelData();
        data.set("Settings", std::move(settings));
        data.set("Ranges", std::move(ranges));
        data.set("AllRanges", std::move(allRanges));
        data.set("Captions",
            platform::Value::dictionary({ { "NVIJ_Media",
                                              platform::Value::dictionary({ { "", platform::Value::array({ "Media", "The paper in use" }) },
                                                  { "0", platform::Value::array({ "Plain", "Plain paper" }) },
                                                  { "2", platform::Value::array({ "Photo", "Glossy photo paper" }) } }) },
                { "NVIJ_Qual", platform::Value::dictionary({ { "", platform::Value::array({ "Quality", "How fine" }) } }) },
                { "NVIJ_SrcHint",
                    platform::Value::dictionary({ { "", platform::Value::array({ "", "Where the paper comes from" }) } }) } }));
        OpenPane::open(std::move(data));
        ASSERT_NE(pane, nullptr);
        pane->updateControlsData(1);
    }
    platform::ui::PopUpButton* popup(const char* identifier)
    {
        return pane->findView<platform::ui::PopUpButton>(identifier);
    }
    CDRXV2PopupButton* wrapper(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(paneID, found);
        return dynamic_cast<CDRXV2PopupButton*>(found.get());
    }
    static std::vector<std::string> enabledItems(platform::ui::PopUpButton* popup)
    {
        std::vector<std::string> lines;
        for (const auto& item : popup->menu()->items())
            lines.push_back(item->title() + ":" + std::to_string(item->tag()) + (item->isEnabled() ? "" : " off"));
        return lines;
    }

};

TEST_F(PopupButton, ItemsAreTheSettingsValuesWithCaptionsAndTheAllowedOnesEnabled)
{
    open(driverChoices({ { "Media", 2 }, { "PSrc", 1 }, { "Qual", 1 } }),
        driverRanges({ { "Media", { 0, 2 } }, { "PSrc", { 0, 1 } }, { "Qual", { 1 } } }),
        driverRanges({ { "Media", { 0, 1, 2 } }, { "PSrc", { 0, 1, 5 } }, { "Qual", {} } }));
    auto* media = popup("media");
    EXPECT_EQ(enabledItems(media), (std::vector<std::string> { "Plain:0", ":1 off", "Photo:2" }));
    EXPECT_EQ(media->itemAt(2)->toolTip(), "Glossy photo paper");
    EXPECT_EQ(media->titleOfSelectedItem(), "Photo");
    EXPECT_FALSE(media->isHidden());
    EXPECT_TRUE(media->isEnabled());

    auto* quality = popup("quality");
    EXPECT_EQ(quality->numberOfItems(), 2u) << "a setting with no values keeps the nib's items";
    EXPECT_EQ(quality->titleOfSelectedItem(), "Draft") << "the first of two items with one tag";
    EXPECT_TRUE(quality->isEnabled()) << "a popup with one allowed value stays usable";
}

// A popup's own tool hint, as every control's: the option its nib tool tip names, none for a nib tool tip
// of exactly "nil", else the help text of its setting (also for a tool tip that only resembles "nil").
TEST_F(PopupButton, APopupsToolHintComesFromItsNibKeyOrItsSettingAndNilRemovesIt)
{
    open(driverChoices({ { "Media", 2 }, { "PSrc", 1 }, { "Qual", 1 } }),
        driverRanges({ { "Media", { 0, 2 } }, { "PSrc", { 0, 1 } }, { "Qual", { 1 } } }),
        driverRanges({ { "Media", { 0, 1, 2 } }, { "PSrc", { 0, 1, 5 } }, { "Qual", {} } }));
    EXPECT_EQ(popup("source")->toolTip(), "Where the paper comes from");
    EXPECT_EQ(popup("quality")->toolTip(), "");
    EXPECT_EQ(popup("media")->toolTip(), "The paper in use");
    EXPECT_EQ(popup("tree")->toolTip(), "The paper in use");
}

// A DataID-related popup whose sub menus got no record: its root items are refreshed and captioned, the
// refresh fails at the first sub menu, and that menu's items keep the nib's titles.
TEST_F(PopupButton, ADataIDPopupWithoutSubMenuRecordsStopsAtItsFirstSubMenu)
{
    open(driverChoices({ { "Media", 2 }, { "PSrc", 1 }, { "Qual", 1 } }),
        driverRanges({ { "Media", { 0, 2 } }, { "PSrc", { 0, 1 } }, { "Qual", { 1 } } }),
        driverRanges({ { "Media", { 0, 1, 2 } }, { "PSrc", { 0, 1, 5 } }, { "Qual", {} } }));
    SNSUpdateControlInfo info { nullptr, kDRXUpdateReasonShowAgain, nullptr };
    EXPECT_EQ(wrapper(64)->updateControlData(info), -50);
    auto* bare = popup("bare");
    EXPECT_EQ(bare->itemAt(1)->title(), "Photo");
    EXPECT_EQ(bare->itemAt(1)->state(), platform::ui::ControlState::On) << "the root menu was refreshed";
    EXPECT_EQ(bare->itemAt(1)->submenu()->itemAt(0)->title(), "Tray") << "no setting, no caption";
}

TEST_F(PopupButton, AValueWithoutAnItemSelectsTheInvalidValueItemElseHidesThePopup)
{
    const struct {
        std::int64_t value;
        const char* selected;
        bool hidden;
    } cases[] = { { 1, "Tray", false }, { 7, "Other", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        open(driverChoices({ { "PSrc", c.value }, { "Media", 9 } }),
            driverRanges({ { "PSrc", { 0, 1 } }, { "Media", { 0, 1 } } }),
            driverRanges({ { "PSrc", {} }, { "Media", { 0, 1 } } }));
        EXPECT_EQ(popup("source")->titleOfSelectedItem(), c.selected);
        EXPECT_EQ(popup("source")->isHidden(), c.hidden);
        EXPECT_TRUE(popup("media")->isHidden()) << "neither the value's item nor the invalid-value item";
    }
}

TEST_F(PopupButton, ChoosingAnItemWritesItsTagAndAValueNoItemCarriesIsRefused)
{
    open(driverChoices({ { "Media", 0 } }), driverRanges({ { "Media", { 0, 1, 2 } } }),
        driverRanges({ { "Media", { 0, 1, 2 } } }));
    ASSERT_TRUE(popup("media")->chooseItem(2));
    EXPECT_EQ(setting("Media"), 2);
    EXPECT_EQ(wrapper(60)->getControlValue(), 2);

    EXPECT_EQ(wrapper(60)->setControlValue(5), -50);
    EXPECT_EQ(popup("media")->indexOfSelectedItem(), 2u) << "the selection is left alone";
    EXPECT_EQ(wrapper(60)->getControlEventInfo()->getLastControlValue(), 2);
    EXPECT_EQ(wrapper(60)->setControlValue(0x1'0000'0001), 0) << "matched by its low 32 bits";
    EXPECT_EQ(popup("media")->indexOfSelectedItem(), 1u);
    EXPECT_TRUE(wrapper(60)->getControlMenu()->isRootMenu());
    EXPECT_FALSE(wrapper(60)->getControlMenu()->isAutoenablesItems());
}

TEST_F(PopupButton, ALeafOfASubMenuTreeWritesThePathRootFirstAndChecksIt)
{
    open(driverChoices({ { "Media", 0 }, { "PSrc", 0 }, { "Qual", 3 } }),
        driverRanges({ { "Media", { 0, 1, 2 } }, { "PSrc", { 0, 1 } }, { "Qual", { 3, 4 } } }),
        driverRanges({ { "Media", { 0, 1, 2 } } }));
    auto* tree = popup("tree");
    auto* fine = tree->menu()->itemAtPath({ "Photo", "Tray", "Fine" });
    ASSERT_NE(fine, nullptr);
    auto* popupWrapper = dynamic_cast<TreePopup*>(wrapper(63));
    ASSERT_NE(popupWrapper, nullptr);

    auto path = platform::makeRef<CDRXV2DataArray>();
    ASSERT_EQ(popupWrapper->createDataArrayWithMenuItem(*fine, *path), 0);
    std::vector<std::string> pairs;
    for (const auto& data : path->getDataArray())
        pairs.push_back(data->getDataIDString() + "=" + data->getDataValueString());
    EXPECT_EQ(pairs, (std::vector<std::string> { "NVIJ_Media=2", "NVIJ_PSrc=1", "NVIJ_Qual=4" }));

    ASSERT_TRUE(fine->perform());
    EXPECT_EQ(setting("Media"), 2);
    EXPECT_EQ(setting("PSrc"), 1);
    EXPECT_EQ(setting("Qual"), 4);
    EXPECT_EQ(fine->state(), platform::ui::ControlState::On);
    EXPECT_EQ(tree->menu()->itemAtPath({ "Photo" })->state(), platform::ui::ControlState::On);
    EXPECT_EQ(tree->menu()->itemAtPath({ "Photo", "Tray", "Draft" })->state(), platform::ui::ControlState::Off);
    EXPECT_EQ(tree->title(), "Photo");

    auto* matte = tree->menu()->itemAtPath({ "Photo", "Again", "Matte" });
    ASSERT_NE(matte, nullptr);
    path = platform::makeRef<CDRXV2DataArray>();
    ASSERT_EQ(popupWrapper->createDataArrayWithMenuItem(*matte, *path), 0);
    std::int64_t media = -1;
    ASSERT_EQ(path->findDataValue(drxDataID("Media"), media), 0);
    EXPECT_EQ(media, 1) << "the chosen item's value, not its ancestor's";
    EXPECT_EQ(path->getDataCount(), 2u);
    EXPECT_EQ(path->getData(0)->getDataID(), drxDataID("Media")) << "in the place of the root's, written first";

    EXPECT_EQ(popupWrapper->onClicked(tree->menu()->itemAtPath({ "Photo", "Again" })), 0);
    EXPECT_EQ(setting("PSrc"), 1) << "an item that opens a sub menu writes nothing";
}

} // namespace
