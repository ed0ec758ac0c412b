// The roll-paper option pane over the classic model's fixture: its wrappers and tab views, the paper-source
// area and the title by roll source, the alert with its icon, the controls kept visible without choices, the
// roll width's popup and caption, and the printer's roll width applied after the refresh that asked for it.
#include "ClassicPaneTestSupport.h"

#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/CDRXV2RollPaperOptionPDEViewController.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/ClassRegistry.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>
#include <platform/ui/TextField.h>

#include <algorithm>

using namespace calderin_test;

namespace {

// The settings each refresh for a change carried, one line per refresh.
std::vector<std::string>& changeRefreshes()
{
    static std::vector<std::string> log;
    return log;
}

// Notes the settings each refresh for a change carries.
class RefreshWatcher : public CDRXV2Control {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override
    {
        if (info.mUpdateReason == kDRXUpdateReasonDataChanged) {
            std::string line;
            if (info.mDataArrayP)
                for (const auto& entry : info.mDataArrayP->getDataArray())
                    line += (line.empty() ? "" : " ")
                        + UDRXV2DataTranslation::getPPDOptionKeyFromDataID(entry->getDataID()) + "="
                        + std::to_string(entry->getDataValue());
            changeRefreshes().push_back(line);
        }
        return CDRXV2Control::updateControlData(info);
    }
};

// The pane's controller with the watcher at tag 900.
class LoggingRollPaperOptionPDEViewController : public CDRXV2RollPaperOptionPDEViewController {
public:
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override
    {
        if (tag != 900)
            return CDRXV2RollPaperOptionPDEViewController::getControlCreationDataByTagID(view, tag, record);
        record.mControlClassNameP = "RefreshWatcher";
        return kDRXNoErr;
    }
};

class LoggingRollPaperOptionView : public CDRXV2RollPaperOptionView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<LoggingRollPaperOptionPDEViewController>();
        return kDRXNoErr;
    }
};

// The shipped layout with the width's caption field and the cutter's popups 1 and 7 and check box 10
// beside the roll-option area's popup, which it carries alone.
std::string withEveryRollControl()
{
    return replacedOnce(withRollWidthCaption("RollPaperOption_C208"), R"(<Button identifier="cutLine")",
        R"(<PopUpButton identifier="cutter" tag="1" frame="165 300 220 26"/>)"
        R"(<Button identifier="cutterBox" tag="10" buttonType="checkBox" title="NVIJ_ACut" frame="10 270 220 20"/>)"
        R"(<PopUpButton identifier="cutterLast" tag="7" frame="165 240 220 26"/>)"
        R"(<Button identifier="cutLine")");
}

// The texts a person sees in the view: titles and captions of what is shown, on the selected tabs.
void collectShownTexts(platform::ui::View& view, std::vector<std::string>& out)
{
    if (view.isHidden())
        return;
    if (auto* control = dynamic_cast<platform::ui::Control*>(&view);
        control && (dynamic_cast<platform::ui::TextField*>(&view) || dynamic_cast<platform::ui::Button*>(&view)))
        out.push_back(control->stringValue());
    if (auto* tabs = dynamic_cast<platform::ui::TabView*>(&view)) {
        if (auto* item = tabs->selectedItem(); item && item->view())
            collectShownTexts(*item->view(), out);
        return;
    }
    for (const auto& child : view.subviews())
        collectShownTexts(*child, out);
}

class RollPaperOptionPane : public ClassicPaneTest {
protected:
    void SetUp() override
    {
        ClassicPaneTest::SetUp();
        platform::ui::ClassRegistry::shared().add<LoggingRollPaperOptionView>(
            "LoggingRollPaperOptionView", "CDRXV2RollPaperOptionView");
        CDRXV2Control::registerControlClass(
            "RefreshWatcher", "CDRXV2Control", [] { return platform::makeRef<RefreshWatcher>(); });
        changeRefreshes().clear();
    }
    // The pane's layout with the width's caption field and every other control of the cutter and of
    // saving roll paper the pane can carry, unless another layout is given.
    void openRoll(platform::Value data = rollModel(), std::optional<std::string> layout = std::nullopt)
    {
        openPane("NVIJ_Pane_RollPaperOption", "RollPaperOption_C208", std::move(data),
            layout ? std::move(layout) : withEveryRollControl());
    }
    // The pane whose refreshes for changes are logged, over a status model the test posts replies to.
    void openScripted(platform::Value data = rollModel())
    {
        ScriptedPaperSettingStatus::install();
        auto layout = withEveryRollControl();
        for (int tag = 0; tag < 2; ++tag)
            layout = replacedOnce(layout, "CDRXV2RollPaperOptionView", "LoggingRollPaperOptionView");
        layout = replacedOnce(layout, R"(<TabView identifier="rollArea")",
            R"(<View identifier="watcher" tag="900" frame="0 0 1 1"/><TabView identifier="rollArea")");
        openRoll(std::move(data), layout);
        printer.bind(*system);
    }
    ScriptedPrinter printer;
    std::string widthShown() { return find<platform::ui::PopUpButton>("width")->titleOfSelectedItem(); }
};

TEST_F(RollPaperOptionPane, EachViewGetsTheWrapperSettingAndPaneIDOfItsTables)
{
    openRoll();
    expectWrappers({
        { "rollArea", 6, "CDRXV2RollPaperOptionEntireTabView", "" },
        { "sourceArea", 100, "CDRXV2RollPaperOptionPaperSourceTabView", "PSrc" },
        { "optionArea", 4, "CDRXV2RollPaperOptionTabView", "RPOp" },
        { "title", 11, "CDRXV2RollPaperOptionTitleTextField", "" },
        { "cutter", 1, "CDRXV2PopupButton", "ACut" },
        { "cutterHere", 5, "CDRXV2PopupButton", "ACut" },
        { "cutterLast", 7, "CDRXV2PopupButton", "ACut" },
        { "cutterBox", 10, "CDRXV2CheckBox", "ACut" },
        { "cutLine", 2, "CDRXV2CheckBox", "PLin" },
        { "saveRoll", 3, "CDRXV2CheckBox", "SRol" },
        { "saveRollHere", 202, "CDRXV2CheckBox", "SRol" },
        { "alert", 8, "CDRXV2MessageTextField", "RPOptAlK" },
        { "alertIcon", 9, "CDRXV2SystemIconImageView", "RPOptAlK" },
        { "cutSheet", 200, "CDRXV2PopupButton", "CutS" },
        { "frame", 201, "CDRXV2CheckBox", "PFra" },
        { "frameFront", 300, "CDRXV2CheckBox", "PFra" },
        { "saveBanner", 400, "CDRXV2CheckBox", "SRol" },
        { "width", 500, "CDRXV2RollPaperWidthPopupButton", "RoWd" },
        { "widthText", 501, "CDRXV2RollPaperWidthTextField", "RoWd" },
        { "autoRotate", 502, "CDRXV2CheckBox", "ARot" },
    });
    EXPECT_TRUE(find<platform::ui::ImageView>("alertIcon")->image()) << "the caution icon";
}

TEST_F(RollPaperOptionPane, ThePaperSourceAreaAndTheTitleFollowWhetherTheSourceIsARoll)
{
    openRoll();
    const struct {
        std::int64_t paperSource;
        const char* tab;
        bool enabled;
    } cases[] = {
        { 1, "PSrc.11", false },
        { 11, "PSrc.11", true },
        { 13, "PSrc.13", true },
        { 12, "PSrc.3.12", true },
        { 3, "PSrc.11", false }, // listed with 12, but no roll
        { 7, "PSrc.11", false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.paperSource);
        set("PSrc", entry.paperSource);
        refresh();
        EXPECT_EQ(selectedTab("sourceArea"), entry.tab);
        EXPECT_EQ(wrapperOf("sourceArea")->isEnabled(), entry.enabled);
        EXPECT_FALSE(find<platform::ui::TabView>("sourceArea")->isHidden());
        EXPECT_EQ(find<platform::ui::TextField>("title")->isEnabled(), entry.enabled);
        EXPECT_EQ(find<platform::ui::Button>("frame")->isEnabled(), entry.enabled) << "the area's controls follow it";
    }
}

TEST_F(RollPaperOptionPane, OnTheShippedLayoutEachSourceShowsOneCutterAndOneSaveRollPaper)
{
    openRoll(rollModel(), pluginLayout("RollPaperOption_C208"));
    const struct {
        std::int64_t paperSource;
        const char* saveRollPaper; // the one box of saving roll paper shown
    } cases[] = {
        { 1, "saveRollHere" }, // no roll: the first roll's tab, disabled
        { 11, "saveRollHere" },
        { 12, "saveRoll" },
        { 13, "saveBanner" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.paperSource);
        set("PSrc", entry.paperSource);
        refresh();
        std::vector<std::string> texts;
        collectShownTexts(*pane, texts);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Automatic Cutting:"), 1);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Automatic Cutting"), 0) << "no check box beside the popup";
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Save Roll Paper"), 1);
        EXPECT_FALSE(find<platform::ui::Button>(entry.saveRollPaper)->isHidden());
        EXPECT_FALSE(find<platform::ui::PopUpButton>("cutterHere")->isHidden());
    }
}

TEST_F(RollPaperOptionPane, TheAlertAndItsIconShowAndHideTogether)
{
    openRoll();
    for (std::int64_t alert : { 1, 0, 1 }) {
        SCOPED_TRACE(alert);
        set("RPOptAlK", alert);
        refresh();
        EXPECT_EQ(find<platform::ui::TextField>("alert")->isHidden(), alert == 0);
        EXPECT_EQ(find<platform::ui::ImageView>("alertIcon")->isHidden(), alert == 0);
        if (alert) {
            EXPECT_EQ(find<platform::ui::TextField>("alert")->stringValue(), "Load the roll before printing.");
        }
    }
}

TEST_F(RollPaperOptionPane, TheCutterControlsStayVisibleAndDisabledWithOneChoiceOrNone)
{
    for (const bool one : { true, false }) {
        SCOPED_TRACE(one ? "one value" : "none");
        auto data = rollModel();
        allowOnlyTheDefaultOrNone(
            data, { "NVIJ_ACut", "NVIJ_RoWd", "NVIJ_PLin", "NVIJ_PFra", "NVIJ_RPOp", "NVIJ_CutS" }, one);
        openRoll(data);
        set("PSrc", 11);
        refresh();
        expectShownAndDisabled({ "cutter", "cutterHere", "cutterBox", "cutLine", "width", "frame" });
        // A popup with its one value stays usable unless the pane says otherwise, as it does for 1 and 5.
        EXPECT_FALSE(find<platform::ui::PopUpButton>("cutterLast")->isHidden());
        EXPECT_EQ(find<platform::ui::PopUpButton>("cutterLast")->isEnabled(), one);
        EXPECT_FALSE(find<platform::ui::TabView>("optionArea")->isHidden());
        EXPECT_FALSE(wrapperOf("optionArea")->isEnabled());
        // Without that rule a popup with no allowed value hides.
        EXPECT_EQ(find<platform::ui::PopUpButton>("cutSheet")->isHidden(), !one);
    }
}

TEST_F(RollPaperOptionPane, TheWidthPopupHoldsEveryWidthAndTheFieldItsCaptionWithoutTabs)
{
    openRoll();
    EXPECT_EQ(find<platform::ui::PopUpButton>("width")->itemTitles(),
        (std::vector<std::string> { "24 in\t(610 mm)", "420 mm\t(16.5 in)", "36 in\t\t(914 mm)" }))
        << "the layout's own item is gone";
    const struct {
        std::size_t item;
        std::int64_t written;
        const char* shown;
    } cases[] = {
        { 2, 3, "36 in (914 mm)" }, // two tabs: one blank, then nothing
        { 0, 1, "24 in (610 mm)" },
        { 1, 2, "420 mm (16.5 in)" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.shown);
        ASSERT_TRUE(find<platform::ui::PopUpButton>("width")->chooseItem(entry.item));
        EXPECT_EQ(setting("RoWd"), entry.written);
        EXPECT_EQ(find<platform::ui::TextField>("widthText")->stringValue(), entry.shown);
    }
}

TEST_F(RollPaperOptionPane, ADriverWithoutRollWidthsStillHasThePane)
{
    auto data = rollModel();
    data.get("Ranges").remove("NVIJ_RoWd");
    data.get("Defaults").remove("NVIJ_RoWd");
    openRoll(data);
    EXPECT_EQ(find<platform::ui::PopUpButton>("width")->numberOfItems(), 0u);
    EXPECT_FALSE(find<platform::ui::Button>("autoRotate")->isHidden()) << "the other controls as ever";
}

// A status model of another kind, before any reply, has no roll width to apply; the popup still shows the
// setting, so it never contradicts the caption beside it.
TEST_F(RollPaperOptionPane, UnderAnotherKindOfStatusModelTheWidthPopupStillShowsTheSetting)
{
    auto data = rollModel();
    data.get("MachineAttributes").remove("NVIJUIType");
    openRoll(data);
    auto* status = system->get()->getPDEDataManager()->getPrinterStatusDataManager();
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(dynamic_cast<CDRXV2LFPPaperSettingInfoPrinterStatusDataManager*>(status), nullptr);
    for (std::int64_t width : { 3, 2, 1 }) {
        SCOPED_TRACE(width);
        set("RoWd", width);
        SNSUpdateControlInfo info { nullptr, kDRXUpdateReasonShowAgain, nullptr };
        EXPECT_EQ(wrapperOf("width")->updateControlData(info), 0);
        EXPECT_EQ(widthShown(), find<platform::ui::PopUpButton>("width")->itemTitles()[std::size_t(width - 1)]);
    }
    // A click on "ARot" before any reply applies nothing, and the pane refreshes whole.
    ASSERT_TRUE(find<platform::ui::Button>("autoRotate")->performClick());
    EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), 0u);
    EXPECT_EQ(widthShown(), "24 in\t(610 mm)");
    EXPECT_EQ(find<platform::ui::TextField>("widthText")->stringValue(), "24 in (610 mm)");
}

TEST_F(RollPaperOptionPane, EveryKindOfStatusModelAppliesThePrintersWidthAndWithoutTheDriversSayNoneDoes)
{
    const struct {
        const char* name;
        bool largeFormat; // else a classic model with its own status model
        const char* applies; // "NVIJ_PrStAppl"
        std::int64_t width;
    } cases[] = {
        { "the large-format kind", true, "1", 3 },
        { "a classic model's kind", false, "1", 3 },
        { "the driver applies nothing", true, "0", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = rollModel();
        data.get("Defaults").set("NVIJ_PrStAppl", c.applies);
        if (c.largeFormat) {
            openScripted(data);
        } else {
            calderin_test::CallLog::shared().statusModels = nullptr;
            data.get("MachineAttributes").remove("NVIJUIType");
            openRoll(data);
            printer.bind(*system);
        }
        printer.deliver(rollOf36Inches);
        ASSERT_TRUE(find<platform::ui::Button>("autoRotate")->performClick());
        platform::RunLoop::current().runUntilIdle();
        EXPECT_EQ(setting("RoWd"), c.width);
        EXPECT_EQ(find<platform::ui::TextField>("widthText")->stringValue(), c.width == 3 ? "36 in (914 mm)" : "420 mm (16.5 in)");
    }
}

// The printer's width, written inside the refresh that a tick of "ARot" causes, would pass by the controls
// refreshed before the popup: it is written once that refresh has ended and refreshed as a change of its own.
TEST_F(RollPaperOptionPane, ThePrintersRollWidthIsWrittenAfterTheRefreshAndRefreshedOnce)
{
    openScripted();
    set("PSrc", 11);
    printer.deliver(rollOf36Inches);
    refresh();
    ASSERT_EQ(platform::RunLoop::current().runUntilIdle(), 0u) << "a refresh without the tick applies nothing";
    ASSERT_EQ(setting("RoWd"), 2);
    NVIJDMStandIn_ClearMessages();
    changeRefreshes().clear();

    ASSERT_TRUE(find<platform::ui::Button>("autoRotate")->performClick());
    EXPECT_EQ(setting("ARot"), 1);
    EXPECT_EQ(setting("RoWd"), 2) << "nothing is written inside the refresh";
    EXPECT_EQ(widthShown(), "420 mm\t(16.5 in)");
    EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), 1u) << "one queued write, no more";
    EXPECT_EQ(setting("RoWd"), 3);
    EXPECT_EQ(widthShown(), "36 in\t\t(914 mm)");
    EXPECT_EQ(find<platform::ui::TextField>("widthText")->stringValue(), "36 in (914 mm)");
    EXPECT_EQ(writes(), 2u) << "the tick and the width, each once";
    EXPECT_EQ(changeRefreshes(), (std::vector<std::string> { "NVIJ_ARot=1", "NVIJ_RoWd=3" }));

    // Unticking asks for nothing, and a width already matching the printer's is not written again.
    ASSERT_TRUE(find<platform::ui::Button>("autoRotate")->performClick());
    ASSERT_TRUE(find<platform::ui::Button>("autoRotate")->performClick());
    EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), 1u);
    EXPECT_EQ(writes(), 4u);
    EXPECT_EQ(changeRefreshes().size(), 4u);
}

// The width the status model applies waits in the controller's one queue: what else waits is written in
// the same turn and one refresh carries it all; a value queued for the width gives way to the model's write.
TEST_F(RollPaperOptionPane, TheAppliedWidthWaitsInTheControllersQueueWithTheOtherQueuedWrites)
{
    openScripted();
    set("PSrc", 11);
    set("PLin", 0);
    printer.deliver(rollOf36Inches);
    refresh();
    ASSERT_EQ(platform::RunLoop::current().runUntilIdle(), 0u);
    changeRefreshes().clear();
    auto* controller = pane->getPDEViewController();
    ASSERT_EQ(controller->queueChangeDataAfterRefresh(drxDataID("RoWd"), 1), 0);
    ASSERT_EQ(controller->queueChangeDataAfterRefresh(drxDataID("PLin"), 1), 0);

    ASSERT_TRUE(find<platform::ui::Button>("autoRotate")->performClick());
    EXPECT_EQ(setting("RoWd"), 2) << "nothing is written before the turn";
    EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), 1u) << "one turn for all that waited";
    EXPECT_EQ(setting("RoWd"), 3) << "the printer's width, not the value queued before it";
    EXPECT_EQ(setting("PLin"), 1);
    EXPECT_EQ(changeRefreshes(), (std::vector<std::string> { "NVIJ_ARot=1", "NVIJ_PLin=1 NVIJ_RoWd=3" }));
}

TEST_F(RollPaperOptionPane, NothingIsAppliedWhileThePrinterIsDisconnected)
{
    openScripted();
    set("PSrc", 11);
    printer.deliver(rollOf36Inches);
    printer.queue->state = platform::print::Printer::State::Stopped;
    ASSERT_EQ(printer.status()->sendGetPritnerStatusMessage(), kDRXStatusReplyQueueStopped);
    ASSERT_TRUE(printer.status()->isDisconnectedFromPrinter());
    ASSERT_TRUE(find<platform::ui::Button>("autoRotate")->performClick());
    EXPECT_EQ(setting("ARot"), 1);
    EXPECT_EQ(platform::RunLoop::current().runUntilIdle(), 0u);
    EXPECT_EQ(setting("RoWd"), 2);
}

} // namespace
