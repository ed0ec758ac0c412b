// The popup wrapper in a pane the dialog builds: items by value (tag = value), the item for a value
// without one (tag 2147483647), item states by the allowed values, captions, and a choice written.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PopupButton.h>

#include <platform/ui/PopUpButton.h>

using namespace calderin_test;

namespace {

// Tag 60 is a popup of "Media" built from the setting's values; tag 61 one of "PSrc" with the nib's
// items, one of them the item for values without one; tag 62 one of "Qual" with the nib's items only.
class PopupController : public CDRXV2PDEViewController {
public:
    OSStatus getControlCreationDataByTagID(platform::ui::View*, std::int32_t tag, SNSControlCreationData& record) override
    {
        static const std::map<std::int32_t, DataID> table
            = { { 60, drxDataID("Media") }, { 61, drxDataID("PSrc") }, { 62, drxDataID("Qual") } };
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
    <PopUpButton identifier="source" tag="61" frame="10 50 200 26">
      <MenuItem title="Auto" tag="0"/>
      <MenuItem title="Tray" tag="1"/>
      <MenuItem title="Other" tag="2147483647"/>
    </PopUpButton>
    <PopUpButton identifier="quality" tag="62" frame="10 90 200 26">
      <MenuItem title="Draft" tag="1"/>
      <MenuItem title="Fine" tag="1"/>
    </PopUpButton>
  </PopupPaneView>
</layout>
)";

class PopupButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        platform::ui::ClassRegistry::shared().add<PopupPaneView>("PopupPaneView", "CDRXV2PDEView");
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
                platform::Value::dictionary({ { "0", platform::Value::array({ "Plain", "Plain paper" }) },
                    { "2", platform::Value::array({ "Photo", "Glossy photo paper" }) } }) } }));
        model.emplace(std::move(data));
        system.emplace();
        view = system->panel(0)->panelView();
        ASSERT_NE(view, nullptr);
        pane = dynamic_cast<CDRXV2PDEView*>(view.get());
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
    std::int64_t setting(const char* code)
    {
        std::int64_t value = -1;
        system->get()->getPDEDataManager()->getDataByDataID(UDRXV2DataTranslation::getDataIDFromString(code), value);
        return value;
    }
    static std::vector<std::string> enabledItems(platform::ui::PopUpButton* popup)
    {
        std::vector<std::string> lines;
        for (const auto& item : popup->menu()->items())
            lines.push_back(item->title() + ":" + std::to_string(item->tag()) + (item->isEnabled() ? "" : " off"));
        return lines;
    }

    DriverSandbox sandbox;
    std::optional<ScopedModelData> model;
    std::optional<PaneSystem> system;
    std::shared_ptr<platform::ui::View> view;
    CDRXV2PDEView* pane = nullptr;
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

TEST_F(PopupButton, AValueWithoutAnItemSelectsTheInvalidValueItemElseHidesThePopup)
{
    const struct {
        std::int64_t value;
        const char* selected;
        bool hidden;
    } cases[] = { { 1, "Tray", false }, { 7, "Other", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        system.reset();
        model.reset();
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

} // namespace
