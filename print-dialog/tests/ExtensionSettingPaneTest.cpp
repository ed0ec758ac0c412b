// The extension-setting pane over the classic model's fixture: its wrappers and settings, the check boxes'
// states, the hard-disk area by the printer's status reply or the driver's attribute, and the summary of a
// mini photo printer.
#include "ClassicPaneTestSupport.h"

#include <calderin/CDRXV2ExtensionSettingPanelObject.h>

using namespace calderin_test;
using namespace status_test;

namespace {

class ExtensionSettingPane : public ClassicPaneTest {
protected:
    // Bound only by the test that delivers a status reply; in the others the printer stays silent.
    ScriptedPrinter printer;

    void openExtension(platform::Value data = classicModelData())
    {
        openPane("NVIJ_Pane_ExtensionSetting", "ExtensionSetting_C208", std::move(data));
    }
    // Gives the tests the object behind the pane, for questions that no view answers, such as the
    // summary.
    CDRXV2ExtensionSettingPanelObject& panel()
    {
        auto* object = dynamic_cast<CDRXV2ExtensionSettingPanelObject*>(system->panel(0));
        EXPECT_NE(object, nullptr);
        return *object;
    }
};

TEST_F(ExtensionSettingPane, EachViewGetsTheWrapperSettingAndPaneIDOfItsTable)
{
    openExtension();
    // The columns are identifier, pane ID, wrapper class and setting code. Only "quiet" gets the
    // reversed check box, and only the tab view has no setting of its own.
    expectWrappers({
        { "plotter", 1, "CDRXV2CheckBox", "GPlt" },
        { "pageEdge", 2, "CDRXV2CheckBox", "PGEx" },
        { "blankSave", 3, "CDRXV2CheckBox", "BSSv" },
        { "alert", 4, "CDRXV2MessageTextField", "ExtStAlK" },
        { "quiet", 5, "CDRXV2ReversalCheckBox", "Silt" },
        { "quickReview", 6, "CDRXV2CheckBox", "HQRV" },
        { "redEye", 7, "CDRXV2CheckBox", "REye" },
        { "wideEdge", 8, "CDRXV2CheckBox", "NVWX" },
        { "hardDisk", 100, "CDRXV2HDDOptionTabView", "" },
        { "hardDiskMode", 101, "CDRXV2PopupButton", "HDPrntMd" },
        { "hardDiskSeparate", 102, "CDRXV2CheckBox", "HDPrSeFi" },
    });
}

TEST_F(ExtensionSettingPane, TheCheckBoxesShowTheirSettingsAndAClickWritesTheOther)
{
    openExtension();
    // The value is put into the setting, ticked is the state expected after a refresh, and written
    // is the setting after one click. A click moves between 0 and 1 in both kinds of check box;
    // the reversed one differs only in which value shows the tick.
    const struct {
        const char* identifier;
        const char* code;
        std::int64_t value;
        bool ticked;
        std::int64_t written;
    } cases[] = {
        { "quiet", "Silt", 0, true, 1 }, // reversed: ticked at 0
        { "quiet", "Silt", 1, false, 0 },
        { "redEye", "REye", 0, false, 1 },
        { "redEye", "REye", 1, true, 0 },
        { "plotter", "GPlt", 1, true, 0 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.code << " " << entry.value);
        set(entry.code, entry.value);
        // All cases share one pane, so the refresh has to bring the box from the last click's
        // state to the value just set.
        refresh();
        EXPECT_EQ(ticked(entry.identifier), entry.ticked);
        ASSERT_TRUE(find<platform::ui::Button>(entry.identifier)->performClick());
        EXPECT_EQ(setting(entry.code), entry.written);
        EXPECT_EQ(ticked(entry.identifier), !entry.ticked);
    }
}

TEST_F(ExtensionSettingPane, WithoutAllowedValuesOnlyTheGridPlotStaysVisibleAndDisabled)
{
    // The keys stay in the model with empty arrays: the settings are known, but nothing is allowed
    // for them.
    auto data = classicModelData();
    for (const char* key : { "NVIJ_GPlt", "NVIJ_PGEx", "NVIJ_REye" })
        data.get("Ranges").set(key, platform::Value::array());
    openExtension(data);
    // Three settings lose their values, yet only the grid plot stays in view, disabled; the other
    // two hide. "quiet" keeps its values and shows that the rest of the pane is not affected.
    expectShownAndDisabled({ "plotter" });
    EXPECT_TRUE(find<platform::ui::Button>("pageEdge")->isHidden());
    EXPECT_TRUE(find<platform::ui::Button>("redEye")->isHidden());
    EXPECT_FALSE(find<platform::ui::Button>("quiet")->isHidden());
}

TEST_F(ExtensionSettingPane, TheHardDiskAreaFollowsTheStatusReplyWhereItTellsElseTheAttribute)
{
    // Where the reply and the attribute disagree, the result shows which one was used. A unit in
    // the reply wins over attribute 0, and a reply without it wins over attribute 1. Attribute 1
    // decides again when the driver does not apply the reply, or when the system is older than
    // 10.6.
    const struct {
        const char* name;
        const char* system;
        const char* fields; // none: no reply
        std::int64_t unitState;
        bool enabled;
        // Defaulted, so only the row about a reply that is not applied has to name it.
        const char* applies = "1"; // "NVIJ_PrStAppl": the driver applies the printer's values
    } cases[] = {
        { "the attribute says fitted", "10.15", nullptr, 1, true },
        { "the attribute says none", "10.15", nullptr, 0, false },
        { "a reply with the unit", "10.15", "40000000", 0, true },
        { "a reply without it, whatever the attribute", "10.15", "00000000", 1, false },
        { "a reply the driver does not apply: the attribute", "10.15", "00000000", 1, true, "0" },
        { "before 10.6 the attribute decides: no reply is asked for", "10.5", "00000000", 1, true },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The version must be in force before the pane opens, because whether a printer-status
        // model exists depends on it.
        ScopedOSVersion version(entry.system);
        auto data = classicModelData();
        data.get("MachineAttributes").set("HDDOptionUnitState", entry.unitState);
        data.get("Defaults").set("NVIJ_PrStAppl", entry.applies);
        openExtension(data);
        if (entry.fields) {
            // The older system has no model to bind a reply to. The other branch makes sure that a
            // missing model is accepted for 10.5 only, so a newer system cannot skip its reply
            // unnoticed.
            if (system->get()->getPDEDataManager()->getPrinterStatusDataManager()) {
                printer.bind(*system);
                // The first field is the same for each reply; only the content of field 0x28
                // varies with the case.
                printer.deliver(field(0x06, "0200") + field(0x28, entry.fields));
            } else {
                EXPECT_STREQ(entry.system, "10.5") << "only older systems have no printer-status model";
            }
        }
        // The reply alone is not expected to change the views; the refresh makes the area work out
        // its state again.
        refresh();
        auto* area = wrapperOf("hardDisk");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->isEnabled(), entry.enabled);
        // The control inside the area has to follow it, as a disabled tab view with a usable
        // pop-up would still let the user change the setting.
        EXPECT_EQ(find<platform::ui::PopUpButton>("hardDiskMode")->isEnabled(), entry.enabled);
    }
}

TEST_F(ExtensionSettingPane, AnUnreadableUnitStateLeavesTheAreaAsItWas)
{
    auto data = classicModelData();
    // Starts from an enabled area, so that "left as it was" can be told apart from "disabled on
    // failure".
    data.get("MachineAttributes").set("HDDOptionUnitState", 1);
    openExtension(data);
    auto* area = wrapperOf("hardDisk");
    ASSERT_TRUE(area && area->isEnabled());
    // Removed from the open pane's own model, after the area has taken its first state from the
    // attribute.
    modelDataOf(system->get()->getPDEDataManager()).get("MachineAttributes").remove("HDDOptionUnitState");
    SNSUpdateControlInfo info { nullptr, kDRXUpdateReasonShowAgain, nullptr };
    // The update is called directly here because its status matters: a missing attribute is a
    // failure, -50, and not the same as a unit state of 0.
    EXPECT_EQ(area->updateControlData(info), -50);
    EXPECT_TRUE(area->isEnabled());
}

TEST_F(ExtensionSettingPane, OnlyAMiniPhotoPrinterOfferingRedEyeCorrectionHasASummary)
{
    // Both conditions are needed, and each failing row breaks just one of them.
    const struct {
        const char* name;
        const char* category;
        bool offersRedEye;
        OSStatus status;
    } cases[] = {
        { "mini photo", "MiniPhoto", true, 0 },
        { "another kind", "Ordinary", true, -50 },
        { "mini photo without red-eye correction", "MiniPhoto", false, -50 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto data = classicModelData();
        data.get("MachineAttributes").set("NVIJHelpCategory", entry.category);
        if (!entry.offersRedEye) {
            // The option list is rebuilt in its old order without the red-eye key, so nothing else
            // about the printer differs from the first case.
            auto options = platform::Value::array();
            for (const auto& key : data.get("Options").get("0").asArray())
                if (key.toString() != "NVIJ_REye")
                    options.append(key);
            data.get("Options").set("0", options);
        }
        openExtension(data);
        // Starts as a dictionary and not as null, so the null found after a failure was put there
        // by the call.
        platform::Value summary = platform::Value::dictionary();
        EXPECT_EQ(panel().getAutoSetupSummaryInfoDictionary(summary), entry.status);
        if (entry.status != 0) {
            EXPECT_TRUE(summary.isNull());
            continue;
        }
        ASSERT_TRUE(summary.isDictionary());
        // The display order lists the titles under which the same dictionary holds the texts, so
        // the one title has to appear both as an entry here and as a key.
        const auto& order = summary.get("Summary Display Order").asArray();
        ASSERT_EQ(order.size(), 1u);
        EXPECT_EQ(order[0].toString(), "Red-Eye Correction");
        EXPECT_EQ(summary.get("Red-Eye Correction").toString(), "Off");
    }
}

} // namespace
