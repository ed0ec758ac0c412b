// Check boxes bound to a setting of two values: the tick from the value, the state from the allowed
// values, and the click written back, for each kind of box.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2CheckBox.h>
#include <calderin/CDRXV2ControlContainer.h>

#include <platform/ui/Button.h>

using namespace calderin_test;

namespace {

// Builds a pane with a single check box for each kind of box and compares what the user sees with
// the value and allowed values in the model. The class name travels from the case table through
// this shared string to BoxController, which hands it out when the pane asks what to create for
// its tag. It must therefore be set before the PaneSystem is made. The test then reads the
// platform button, clicks it where the case says so, and reads the setting back from the data
// manager.
std::string& boxClass()
{
    static std::string name;
    return name;
}

// Tag 70 is a box of the class under test bound to "Dupl".
class BoxController : public CDRXV2PDEViewController {
public:
    OSStatus getControlCreationDataByTagID(platform::ui::View*, std::int32_t tag, SNSControlCreationData& record) override
    {
        if (tag != 70)
            return kDRXParamErr;
        record.mControlClassNameP = boxClass();
        record.mDataID = drxDataID("Dupl");
        return kDRXNoErr;
    }
};

// The class name has to agree with the layout's element and with the name registered in the test;
// through it the pane gets BoxController.
class BoxPaneView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<BoxController>();
        return kDRXNoErr;
    }
};

// Tag 70 must match the one BoxController answers for, and "box" is the identifier by which the
// test finds the button.
constexpr const char* boxLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <BoxPaneView identifier="pane" frame="0 0 200 100">
    <Button identifier="box" tag="70" buttonType="checkBox" title="Duplex" frame="10 10 100 20"/>
  </BoxPaneView>
</layout>
)";

TEST(CheckBox, EachKindShowsItsPairAndWritesTheClickBack)
{
    registerPaneTestClasses();
    platform::ui::ClassRegistry::shared().add<BoxPaneView>("BoxPaneView", "CDRXV2PDEView");
    // The plain box is ticked for 1, the reversal box for 0, and the second reversal box for 2 of
    // the pair 1 and 2, where a click writes 1. A value outside the pair, such as 5, hides the
    // box. A range of one value leaves it shown but disabled. An empty range hides the plain box,
    // while the DisableRangeShowOFF kinds stay visible, disabled and unticked.
    const struct {
        const char* className;
        std::int64_t value;
        std::vector<std::int64_t> allowed;
        bool ticked; // looked at when shown
        bool hidden;
        // Compared only for a shown box, so the true in the hidden rows is not checked.
        bool enabled;
        std::int64_t written; // after a click; -1: the click is not tried
    } cases[] = {
        { "CDRXV2CheckBox", 1, { 0, 1 }, true, false, true, 0 },
        { "CDRXV2CheckBox", 0, { 0 }, false, false, false, -1 },
        { "CDRXV2CheckBox", 5, { 0, 1 }, true, true, true, -1 },
        { "CDRXV2CheckBox", -1, { 0, 1 }, true, true, true, -1 },
        { "CDRXV2ReversalCheckBox", 0, { 0, 1 }, true, false, true, 1 },
        { "CDRXV2ReversalCheckBox2", 2, { 1, 2 }, true, false, true, 1 },
        { "CDRXV2ReversalCheckBox2", 0, { 1, 2 }, false, true, true, -1 },
        { "CDRXV2DisableRangeShowOFFCheckBox", 1, {}, false, false, false, -1 },
        { "CDRXV2DisableRangeShowOFFReversalCheckBox", 0, {}, false, false, false, -1 },
        { "CDRXV2CheckBox", 1, {}, true, true, true, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + std::to_string(c.value));
        DriverSandbox sandbox;
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", boxLayout } });
        boxClass() = c.className;
        auto data = standardModelData();
        data.set("Settings", driverChoices({ { "Dupl", c.value } }));
        auto ranges = platform::Value::dictionary();
        auto texts = platform::Value::array();
        for (auto v : c.allowed)
            texts.append(std::to_string(v));
        // A case without allowed values still sets the key, with an empty array, so it tests an
        // empty range and not an absent one.
        ranges.set("NVIJ_Dupl", texts);
        data.set("Ranges", ranges);
        ScopedModelData model(std::move(data));
        // Declared after the sandbox and the model so that it is destroyed before them.
        PaneSystem system;
        auto view = system.panel(0)->panelView();
        ASSERT_NE(view, nullptr);
        auto* pane = dynamic_cast<CDRXV2PDEView*>(view.get());
        pane->updateControlsData(1);
        auto* box = pane->findView<platform::ui::Button>("box");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isHidden(), c.hidden);
        if (!c.hidden) {
            EXPECT_EQ(box->state() == platform::ui::ControlState::On, c.ticked);
            EXPECT_EQ(box->isEnabled(), c.enabled);
        }
        if (c.written < 0)
            continue;
        ASSERT_TRUE(box->performClick());
        // No clicked case expects -1, so a read that leaves the variable alone shows up as a
        // mismatch.
        std::int64_t value = -1;
        system->getPDEDataManager()->getDataByDataID(drxDataID("Dupl"), value);
        EXPECT_EQ(value, c.written);
    }
}

} // namespace
