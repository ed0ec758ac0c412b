// Pane objects as the print dialog drives them: the view tree from the pane's layout, showing, hiding,
// saving and restoring, the pane's name, kind and type, the work before printing and paper changes.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataArray.h>

#include <platform/core/File.h>

#include <algorithm>
#include <platform/core/NotificationCenter.h>
#include <platform/ui/ViewTreeDump.h>

using namespace calderin_test;

namespace {

// Drives pane objects through a PaneSystem over a layout written into a sandboxed plug-in bundle.
// The outcome is read from two records: paneLog(), which the test classes write, and
// callsOf(model), the calls that reached the data model. Both records grow in order, so a test
// that cares only about later steps clears the log or remembers how many calls there were before
// its own step. Model data and layouts that a system should start with are put in place before the
// PaneSystem is built. The PaneTypes tests need no system and initialize a bare panel object with
// a null one.
std::string fixture(const std::string& name)
{
    auto text = platform::File::read(std::string(SUITE_SOURCE_DIR) + "/print-dialog/tests/data/" + name, 1 << 20);
    // This stays an EXPECT because an ASSERT can't be used in a function that returns a value;
    // after a failed read the test goes on with empty text.
    EXPECT_TRUE(text.hasValue());
    return text.valueOr("");
}

// GoogleTest builds a new fixture object for each test, so the sandbox and the model data start
// afresh every time. The model is declared after the sandbox and is therefore torn down before it.
class PaneObject : public ::testing::Test {
protected:
    DriverSandbox sandbox;
    ScopedModelData model { standardModelData() };

    void SetUp() override
    {
        registerPaneTestClasses();
        // The log is a static that outlives the fixture, so lines of the previous test would still
        // be in it.
        paneLog().clear();
        // Only the print-settings pane, panel 0, gets a layout here. Tests of panel 1 write a
        // ColorManagement layout themselves or rely on its absence.
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", fixture("PaneWithDialogs.layout") } });
    }

    // Goes from the identifier to the view and from the view to its control in the container. The
    // suffix " (own)" marks a control whose class the pane's controller chose, so one string
    // checks both facts.
    static std::string controlClassOf(CDRXV2PDEView& pane, std::string_view identifier)
    {
        auto* view = pane.findView(identifier);
        platform::Ref<CDRXV2Control> control;
        if (!view || !pane.getPDEViewController()->getControlContainer()->findControlByView(view, control))
            return "<none>";
        return control->getControlClassName() + (control->getCreationData().mIsControlOfMyClass ? " (own)" : "");
    }
};

TEST_F(PaneObject, ThePanelViewWrapsEveryViewOfTheLayoutInItsControl)
{
    PaneSystem system;
    auto view = system.panel(0)->panelView();
    ASSERT_NE(view, nullptr);
    auto* pane = dynamic_cast<CDRXV2PDEView*>(view.get());
    ASSERT_NE(pane, nullptr);
    const struct {
        const char* identifier;
        const char* control;
    } cases[] = {
        { "pane", "CDRXV2View" },
        { "source", "TestControl (own)" },
        { "untaggedPopUp", "CDRXV2PopupButton" },
        { "plain", "CDRXV2Button" },
        { "label", "CDRXV2TextField" },
        { "field", "TestControl (own)" },
        { "special", "CDRXV2Box (own)" },
        { "inner", "CDRXV2Button" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.identifier);
        EXPECT_EQ(controlClassOf(*pane, entry.identifier), entry.control);
    }
    platform::Ref<CDRXV2Control> special;
    // TestViewController gives the box titled "Special" pane ID 15. Finding it by that ID must
    // lead to the same view as finding it by its identifier.
    ASSERT_TRUE(pane->getPDEViewController()->getControlContainer()->findControl(15, special));
    EXPECT_EQ(special->getNibControl(), pane->findView("special"));
}

TEST_F(PaneObject, TheShownPaneViewMatchesItsExpectedDump)
{
    PaneSystem system;
    auto view = system.panel(0)->panelView();
    ASSERT_NE(view, nullptr);
    // The dump is taken after willShow(), so it describes a pane that has had its first refresh
    // and not just the views as loaded.
    system.panel(0)->willShow();
    EXPECT_EQ(platform::ui::dumpViewTree(*view), fixture("PaneWithDialogs.dump"));
}

TEST_F(PaneObject, DialogViewsAreSetUpByPriorityAndTheFirstFloatWindowIsHandedOver)
{
    PaneSystem system;
    ASSERT_NE(system.panel(0)->panelView(), nullptr);
    // Comparing the whole vector fixes the order too: the window comes before the dialogs, and
    // each dialog is handed to its parent right after its own initialization. "second" goes to
    // "first", which has to be set up by then, while "first" and "third" go to the pane.
    EXPECT_EQ(paneLog(),
        (std::vector<std::string> { "float firstFloat", "initialize first", "pane gets first", "initialize second",
            "first gets second", "initialize third", "pane gets third" }));
}

TEST_F(PaneObject, ASecondPanelViewIsTheSameViewWithoutLoadingAgain)
{
    PaneSystem system;
    auto first = system.panel(0)->panelView();
    // With the layout file gone a second load could not succeed, so getting the same view back
    // shows that the pane kept it.
    std::filesystem::remove(sandbox.host(
        sandbox.pdeFolder() + "/Calderin.plugin/Contents/Resources/UIPluginResources/PrintSetting_C208.layout"));
    EXPECT_EQ(system.panel(0)->panelView(), first);
}

TEST_F(PaneObject, AMissingLayoutGivesNoViewAndIsTriedAgainLater)
{
    PaneSystem system;
    auto* colour = system.panel(1);
    EXPECT_EQ(colour->panelView(), nullptr);
    // The layout appears only after the first attempt returned null. The second call on the same
    // panel must look at the bundle again, so a null result may not be remembered.
    sandbox.writePlugInBundle({ { "ColorManagement_C208.layout", fixture("PaneWithDialogs.layout") } });
    EXPECT_NE(colour->panelView(), nullptr);
}

TEST_F(PaneObject, AViewWhoseSetUpFailedIsKeptAsItStands)
{
    sandbox.writePlugInBundle({ { "ColorManagement_C208.layout", fixture("PaneViewWithoutController.layout") } });
    PaneSystem system;
    auto* colour = system.panel(1);
    // The first call reports the failed set-up with null, yet the view is kept and the next call
    // returns it. A missing layout differs: there nothing is kept and the load is repeated.
    EXPECT_EQ(colour->panelView(), nullptr) << "no view controller";
    auto kept = colour->panelView();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->identifier(), "pane");
}

TEST_F(PaneObject, OlderSystemsLoadTheLayoutFromItsFileAndALayoutWithoutWindowHandsNoneOver)
{
    sandbox.writePlugInBundle({ { "ColorManagement_C208.layout", fixture("PaneViewWithoutController.layout") } });
    // The version is lowered before the system is built, so the loading of both panes runs as on
    // 10.7.5.
    ScopedOSVersion older("10.7.5");
    PaneSystem system;
    ASSERT_NE(system.panel(0)->panelView(), nullptr);
    EXPECT_EQ(paneLog().front(), "float firstFloat");
    paneLog().clear();
    // The result is not checked because the first call for this layout gives null; only the log
    // matters here.
    system.panel(1)->panelView();
    // rfind with position 0 can match only at the start, so it returns 0 just for lines that begin
    // with "float".
    for (const auto& line : paneLog())
        EXPECT_NE(line.rfind("float", 0), 0u) << line;
}

TEST_F(PaneObject, RightToLeftLanguagesUseTheArabicLayout)
{
    const struct {
        platform::Value language;
        const char* nib;
    } cases[] = {
        { "ar", "PrintSetting_C208_ar.nib" },
        { "he", "PrintSetting_C208_ar.nib" },
        { "fr", "PrintSetting_C208.nib" },
        { platform::Value(), "PrintSetting_C208.nib" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.nib);
        auto data = standardModelData();
        data.get("MachineAttributes").set("NVIJPPDCurrentLanguage", entry.language);
        // The null row stands for a key that is absent, which is not the same as a key holding
        // null, so the entry just set is taken out again.
        if (entry.language.isNull())
            data.get("MachineAttributes").remove("NVIJPPDCurrentLanguage");
        // Replaces the fixture's model data for this round only. It is declared before the system,
        // so the system is gone before the data is put back.
        ScopedModelData language(data);
        PaneSystem system;
        EXPECT_EQ(system.panel(0)->getNibName(), entry.nib);
    }
}

TEST_F(PaneObject, ShowingRefreshesWithReasonZeroThenOneAndRestoreRefreshesOnlyAShownPane)
{
    PaneSystem system;
    auto* pane = system.panel(0);
    ASSERT_NE(pane->panelView(), nullptr);
    auto* model = system->getPDEDataManager();
    // Loading the view has already written float and dialog lines; from here on only refreshes
    // count.
    paneLog().clear();

    pane->willShow();
    EXPECT_TRUE(pane->isShowPDEView());
    EXPECT_EQ(callsOf(model).back(), "setIsOpenPane:1");
    // The first showing clears this flag, so the second willShow() below adds a single pair of
    // lines with reason 1 and starts no further status update.
    EXPECT_FALSE(pane->isNeedUpdatePrinterStatusOnInit());
    pane->willShow();
    // The first showing also starts the printer-status update, which refreshes with reason 1.
    EXPECT_EQ(paneLog(),
        (std::vector<std::string> { "update 10 reason 0", "update 12 reason 0", "update 10 reason 1",
            "update 12 reason 1", "update 10 reason 1", "update 12 reason 1" }));

    EXPECT_TRUE(pane->shouldHide());
    EXPECT_FALSE(pane->isShowPDEView());
    paneLog().clear();
    EXPECT_TRUE(pane->restoreValuesAndReturnError(nullptr));
    EXPECT_TRUE(paneLog().empty()) << "a hidden pane is not refreshed";
    // A hidden pane still takes the values from the print session; only the refresh of its
    // controls is left out.
    EXPECT_EQ(callsOf(model).back(), "syncDataFromPrintSession");

    pane->willShow();
    paneLog().clear();
    std::optional<platform::Error> error;
    EXPECT_TRUE(pane->restoreValuesAndReturnError(&error));
    EXPECT_FALSE(error);
    // Restoring refreshes with reason 5, which tells it apart from the reasons 0 and 1 of showing.
    EXPECT_EQ(paneLog(), (std::vector<std::string> { "update 10 reason 5", "update 12 reason 5" }));
}

TEST_F(PaneObject, SavingWritesIntoThePrintSession)
{
    PaneSystem system;
    auto* model = system->getPDEDataManager();
    // Panel 1 has no layout and its view was never asked for: saving goes through the model alone.
    EXPECT_TRUE(system.panel(1)->saveValuesAndReturnError(nullptr));
    EXPECT_EQ(callsOf(model).back(), "syncDataToPrintSession");
    // From here to the end of the test the named model call fails, and the pane has to pass that
    // on as false.
    ScopedFailingCalls failing({ "syncDataToPrintSession" });
    EXPECT_FALSE(system.panel(1)->saveValuesAndReturnError(nullptr));
}

TEST_F(PaneObject, PrintingSavesRestoresAndWritesTheJobsKeysOptionsAndUsage)
{
    PaneSystem system;
    auto* model = system->getPDEDataManager();
    // Building the system already made calls, so the count is kept and only those that follow are
    // compared.
    const auto before = callsOf(model).size();
    EXPECT_TRUE(system.panel(0)->shouldPrint());
    const std::vector<std::string> calls(
        callsOf(model).begin() + static_cast<std::ptrdiff_t>(before), callsOf(model).end());
    // The order is part of the check: values are saved and the paper size is set before the values
    // are read back, the job's keys and options follow, and the usage data comes last.
    EXPECT_EQ(calls,
        (std::vector<std::string> { "setPrintSession", "syncDataToPrintSession", "setPrintSession",
            "setPaperSizeInfo", "syncDataFromPrintSession", "PMObjectManager.onWillPrint", "CUPSOptionManager.onWillPrint",
            "updateAppletData" }));

    ScopedFailingCalls failing({ "CUPSOptionManager.onWillPrint" });
    EXPECT_FALSE(system.panel(0)->shouldPrint());
    // The successful run above left an "updateAppletData" in the list, so the test looks at the
    // last call and not for the name's absence.
    EXPECT_NE(callsOf(model).back(), "updateAppletData") << "a failure stops the sequence";
}

TEST_F(PaneObject, NameKindAndSupportedOptions)
{
    PaneSystem system;
    auto* pane = system.panel(0);
    EXPECT_EQ(pane->panelName(), "Print Settings");
    EXPECT_EQ(pane->panelKind(), std::optional<std::string>("com.norvo.print.Calderin.test.C208.PrntSetg"));
    // The model name changes after panel 0 has built its kind and before panel 1 has. Panel 0
    // therefore keeps C208 and panel 1 takes "Other"; asking panel 1 earlier would spoil the
    // comparison.
    modelDataOf(system->getPDEDataManager()).get("MachineAttributes").set("ModelName", "Other");
    EXPECT_EQ(pane->panelKind(), std::optional<std::string>("com.norvo.print.Calderin.test.C208.PrntSetg"))
        << "the kind is built once";
    EXPECT_EQ(system.panel(1)->panelKind(), std::optional<std::string>("com.norvo.print.Calderin.test.Other.ColoMang"));
    EXPECT_EQ(pane->supportedPPDOptionKeys(), platform::Value::array({ "NVIJ_PSrc", "NVIJ_Qual" }));
}

TEST(PaneTypes, TheIdentifierGivesTheTypeAndThePostScriptVariantsTheSame)
{
    // The PS_ form is not accepted for every pane: NVIJ_Pane_OutputBin gives 18 but
    // NVIJ_Pane_PS_OutputBin gives 0, the type of an unknown identifier.
    const struct {
        const char* identifier;
        std::uint32_t type;
    } cases[] = {
        { "NVIJ_Pane_PrintSetting", 10 },
        { "NVIJ_Pane_PS_PrintSetting", 10 },
        { "NVIJ_Pane_ColorManagement", 11 },
        { "NVIJ_Pane_PS_RollPaperOption", 15 },
        { "NVIJ_Pane_PageLayoutOption", 17 },
        { "NVIJ_Pane_OutputBin", 18 },
        { "NVIJ_Pane_PS_OutputBin", 0 },
        { "NVIJ_Pane_LFPV2_PrintSetting", 0 },
        { "Other", 0 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.identifier);
        auto pane = platform::makeRef<CDRXV2PDEPanelObject>();
        // Initialization succeeds for unknown identifiers as well, so type 0 is the only sign that
        // the pane was not recognized.
        ASSERT_EQ(pane->onInitialize(nullptr, entry.identifier, "Title", "Pane.nib"), 0);
        EXPECT_EQ(pane->getMachinePluginType(), entry.type);
    }
}

TEST(PaneTypes, AnUnknownIdentifierHasNoKindAndAPaneWithoutTitleFailsItsName)
{
    auto pane = platform::makeRef<CDRXV2PDEPanelObject>();
    ASSERT_EQ(pane->onInitialize(nullptr, "Other", "", "Pane.nib"), 0);
    EXPECT_FALSE(pane->panelKind());
    SNSPDEPanelObjectGetPanelName name {};
    // With an empty title the message answers -50, while panelName() turns that failure into an
    // empty string.
    EXPECT_EQ(pane->onNSPDEPanelObjectMessage(kDRXPanelMessageGetPanelName, &name), -50);
    EXPECT_EQ(pane->panelName(), "");
}

TEST(PaneTypes, MessageFourteenFailsAndLeavesTheRecordAsItWas)
{
    auto pane = platform::makeRef<CDRXV2PDEPanelObject>();
    SNSPDEPanelObjectShouldPrint record {};
    EXPECT_EQ(pane->onNSPDEPanelObjectMessage(14, &record), -50);
    EXPECT_FALSE(record.mAnswer);
    EXPECT_EQ(pane->onNSPDEPanelObjectMessage(-1, &record), -50);
}

TEST_F(PaneObject, APaperChangeTakesTheNewPaperAndRefreshesAShownPane)
{
    // A4 chosen in page setup, with the paper information the dialog leaves in the print settings.
    auto callback = platform::makeRef<FakeCallback>();
    // One array serves as both the paper and the page rectangle, so the sheet starts without
    // margins.
    const auto a4 = platform::Value::array({ 0.0, 0.0, 842.0, 595.0 });
    callback->m_pageFormat.set("com.apple.print.PaperInfo.PMUnadjustedPaperRect", a4);
    callback->m_pageFormat.set("com.apple.print.PaperInfo.PMUnadjustedPageRect", a4);
    callback->m_printSettings.set("com.apple.print.PageToPaperMappingMediaName", "A4");
    callback->m_printSettings.set("NORVO.PrintModule.Setting.PrinterName", "C208");
    callback->m_printSettings.set("com.apple.print.subTicket.paper_info_ticket",
        platform::Value::dictionary({ { "com.apple.print.PaperInfo.PMPaperName", "iso-a4" } }));
    ScopedModelData::current().set("Settings", platform::Value::dictionary({ { "NVIJ_PSrc", "1" } }));
    // The callback is filled before the system is built, because loading the pane already pushes
    // this paper to the model.
    PaneSystem system(callback);
    auto* model = system->getPDEDataManager();
    auto* pane = system.panel(0);
    ASSERT_NE(pane->panelView(), nullptr);
    EXPECT_FALSE(model->isChangedPaperSize()) << "loading pushed the paper";
    platform::NotificationCenter::defaultCenter().post(std::string(kDRXPaperDidChangeNotification));
    EXPECT_NE(callsOf(model).back(), "setPaperSizeInfo") << "the paper size did not change";

    EXPECT_TRUE(modelDataOf(model).get("AppliedPaperSize").get("RecommendPaperName").isNull()) << "a plain push";
    pane->willShow();
    paneLog().clear();
    // Only the paper rectangle changes and the page rectangle stays; that is enough for the model
    // to report a changed size.
    callback->m_pageFormat.set(
        "com.apple.print.PaperInfo.PMUnadjustedPaperRect", platform::Value::array({ 0.0, 0.0, 1190.0, 842.0 }));
    EXPECT_TRUE(model->isChangedPaperSize());
    const auto before = callsOf(model).size();
    platform::NotificationCenter::defaultCenter().post(std::string(kDRXPaperDidChangeNotification));
    const std::vector<std::string> calls(
        callsOf(model).begin() + static_cast<std::ptrdiff_t>(before), callsOf(model).end());
    // The push is searched for among all new calls, since the refresh that follows may add others
    // after it.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setPaperSizeInfo"), calls.end());
    EXPECT_EQ(modelDataOf(model).get("AppliedPaperSize").get("RecommendPaperName"), platform::Value("iso-a4"))
        << "a changed destination paper is pushed with the paper-source recommendation";
    EXPECT_EQ(model->getPaperSizeInfoChangedEventType(), 0);
    // Pushing the paper makes it the model's current one, so the difference is used up and the
    // same size would not be pushed again.
    EXPECT_FALSE(model->isChangedPaperSize());
    // Both panes heard it; only the shown one has controls to refresh.
    EXPECT_EQ(paneLog(), (std::vector<std::string> { "update 10 reason 1", "update 12 reason 1" }));
}

TEST_F(PaneObject, BeforeTenSevenEveryPaperChangeIsTaken)
{
    PaneSystem system;
    auto* model = system->getPDEDataManager();
    // Lowered only after the system is built, so just the handling of the notification runs as
    // 10.6.8. No paper was changed, and on newer systems this notification would push nothing.
    ScopedOSVersion older("10.6.8");
    platform::NotificationCenter::defaultCenter().post(std::string(kDRXPaperDidChangeNotification));
    EXPECT_EQ(callsOf(model).back(), "setPaperSizeInfo");
}

} // namespace
