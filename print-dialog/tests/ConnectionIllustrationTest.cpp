// The large-format print-setting pane's connection picture over the classic model with a scripted
// status model: the picture by the status update's reason and the printer's reachability, the float
// window's message by the request's error condition, and a pane of another kind refused. Also the ink
// tab view of the pane's colour options, known by its first item.
#include "ClassicModelSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ConnectionIllustrationPreview.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>

#include <platform/core/Clock.h>
#include <platform/ui/Application.h>
#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Image.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/TabView.h>
#include <platform/ui/Window.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <testing/FreshShared.h>

using namespace calderin_test;
using platform::ui::Color;

namespace {

// The image starts hidden and without a picture, so a test can tell a refresh that reached the
// view from one that gave up early. Its tag 1012 must stay equal to the key in SetUp's tag table
// and to the ID that preview() looks up; shown() finds it by the identifier.
constexpr const char* connectionLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 300 200">
    <ImageView identifier="connection" tag="1012" frame="10 10 16 16" hidden="YES"/>
  </TagTablePaneView>
</layout>
)";

// The status model with the last request's error condition set by the test.
class ScriptedConnection final : public CDRXV2PrinterStatusDataManager {
public:
    // Static, because the instances are made by the factory set in SetUp and the tests never hold
    // one. The value outlives a test, so SetUp puts it back to kDRXStatusReplyNone.
    static inline std::int32_t condition = kDRXStatusReplyNone;
    std::int32_t getStatusReplyErrCondition() override { return condition; }
    OSStatus backupOriginalDataValue() override { return kDRXNoErr; }
    std::int32_t sendReplyPritnerStatusMessage() override { return kDRXStatusReplyNone; }
};

// One flat colour per file lets shown() recognise a picture by reading a single pixel.
std::string flatPng(Color colour)
{
    auto rep = *platform::ui::BitmapImageRep::create(4, 4);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            rep->setColor(colour, x, y);
    const auto bytes = rep->pngData();
    return { bytes.begin(), bytes.end() };
}

// The three colours differ from each other by 1 in two channels, far beyond the 0.05 that same()
// forgives.
const Color neutral = Color::rgb(1, 0, 0);
const Color replied = Color::rgb(0, 1, 0);
const Color unreachable = Color::rgb(0, 0, 1);

// SetUp only prepares the bundle and the shared tables. Each test then calls openAs() to open a
// pane, and preview(), refresh() and shown() work on the pane opened last.
class ConnectionIllustration : public ::testing::Test, public OpenPane {
protected:
    // A member of the derived class is destroyed before the OpenPane base, and only after TearDown
    // has run, so the system reset there still goes away under the virtual clock.
    platform::ScopedVirtualClock clock;

    void SetUp() override
    {
        platform::testing::FreshShared<platform::ui::Application>::renew();
        registerPaneTestClasses();
        paneTagTable() = { { 1012, { "CDRXV2ConnectionIllustrationPreview", "" } } };
        ScriptedConnection::condition = kDRXStatusReplyNone;
        // Makes a new model on each call; they all answer with the one static condition. It is set
        // before a pane is opened, so no model is asked for without it.
        calderin_test::CallLog::shared().statusModels = [] { return platform::makeRef<ScriptedConnection>(); };
        auto resources = plugInUIResources();
        // The pane entry in openAs() says Connection_Test.nib while the bundle holds
        // Connection_Test.layout; keep the two stems equal when renaming.
        resources["Connection_Test.layout"] = connectionLayout;
        // The numbers matter: the tests expect picture 1 for the ordinary state, 2 for a reply
        // that has just arrived and 3 for an unreachable printer.
        resources["PrevConnect1.png"] = flatPng(neutral);
        resources["PrevConnect2.png"] = flatPng(replied);
        resources["PrevConnect3.png"] = flatPng(unreachable);
        sandbox.writePlugInBundle(resources);
    }
    void TearDown() override
    {
        // The system goes first, while the tag table, the model factory and the application it was
        // opened with are still there.
        system.reset();
        // The tag table and the call log are reached through functions and outlive the fixture, so
        // what SetUp put there is taken out again for the next test.
        paneTagTable().clear();
        calderin_test::CallLog::shared().statusModels = nullptr;
        platform::testing::FreshShared<platform::ui::Application>::end();
    }
    void openAs(const char* identifier, platform::Value data = classicModelData())
    {
        // The pane list is replaced by this single entry, which is why the tests can take the
        // pane's panel as panel(0). The identifier decides the kind of pane: only the large-format
        // one yields a panel object to the preview.
        data.get("MachineAttributes")
            .set("NVIJPaneInfo", platform::Value::array({ paneEntry(identifier, "Main", "Connection_Test.nib") }));
        auto captions = data.get("Captions");
        // The alert texts are written here so that the expected messages are known word for word:
        // condition 2 reads the first key, 3 the second and 4 the third.
        for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>> {
                 { "NVIJUI_PS_Alert_QueueIsStopped", "The print queue is stopped." },
                 { "NVIJUI_PS_Alert_GettingStatusTimeout", "The printer did not answer in time." },
                 { "NVIJUI_PS_Alert_GettingStatusFailed", "The printer's status could not be read." } })
            captions.set(key, platform::Value::dictionary({ { "", captionEntry(text) } }));
        data.set("Captions", captions);
        open(std::move(data));
    }
    // Null when no control has the ID or when its wrapper is of another class, so tests assert on
    // it before calling refresh(), which dereferences it. The local reference ends with the call:
    // the pointer lasts only as long as the container keeps the control and must be fetched again
    // after another open().
    CDRXV2ConnectionIllustrationPreview* preview()
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(1012, found);
        return dynamic_cast<CDRXV2ConnectionIllustrationPreview*>(found.get());
    }
    OSStatus refresh()
    {
        // The record is left at its defaults; the reason under test is set on the panel instead,
        // with setPrinterStatusReplyUpdateControlReason().
        SNSUpdateControlInfo info;
        return preview()->updateControlData(info);
    }
    // The colour of the picture the view shows; clear without one.
    Color shown()
    {
        auto image = pane->findView<platform::ui::ImageView>("connection")->image();
        // The pictures are flat, so pixel (1, 1) speaks for the whole picture.
        return image ? image->bestRepresentation(4)->colorAt(1, 1) : Color::clear();
    }
};

bool same(const Color& a, const Color& b)
{
    // The tolerance absorbs rounding on the way through the PNG. Alpha is compared too, so a clear
    // result is not mistaken for an opaque colour.
    return std::abs(a.red - b.red) < 0.05 && std::abs(a.green - b.green) < 0.05 && std::abs(a.blue - b.blue) < 0.05
        && std::abs(a.alpha - b.alpha) < 0.05;
}

} // namespace

TEST_F(ConnectionIllustration, ThePictureAndMessageFollowTheReasonAndTheRequestsCondition)
{
    openAs("NVIJ_Pane_LFPV2_PrintSetting");
    ASSERT_NE(preview(), nullptr);
    auto* panel = system->panel(0);
    ASSERT_TRUE(panel->isSupportPrinterStatusReply());
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect { 0, 0, 200, 60 });
    ASSERT_EQ(preview()->createFloatWindowController(window), 0);
    auto* floatWindow = preview()->getFloatWindowController();
    ASSERT_NE(floatWindow, nullptr);
    EXPECT_EQ(floatWindow->getFloatMessage(), std::nullopt) << "a new float window says nothing";

    // Reasons 2 and 3 give no alarm even with conditions 3 and 4. With reasons 0 and 1 the
    // condition decides: 2, 3 and 4 mean unreachable, while 1 and kDRXStatusReplyNone leave the
    // neutral picture.
    const struct {
        std::int32_t reason;
        std::int32_t condition;
        Color picture;
        std::optional<std::string> message;
    } cases[] = {
        { 0, kDRXStatusReplyNone, neutral, std::nullopt },
        { 2, 3, replied, std::nullopt },    // a reply has just arrived: no alarm whatever came before
        { 3, 4, neutral, std::nullopt },    // the user stopped the update
        { 0, 2, unreachable, "The print queue is stopped." },
        { 0, 3, unreachable, "The printer did not answer in time." },
        { 1, 4, unreachable, "The printer's status could not be read." },
        { 0, 1, neutral, std::nullopt },    // a condition that is no error keeps the printer reachable
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << "reason " << entry.reason << ", condition " << entry.condition);
        // A leftover text makes the rows without a message prove that the refresh clears the old
        // one, not merely that none was set.
        floatWindow->setFloatMessage("stale");
        // Both inputs must be in place before refresh(), which picks the picture and the message
        // from them in one go.
        panel->setPrinterStatusReplyUpdateControlReason(entry.reason);
        ScriptedConnection::condition = entry.condition;
        ASSERT_EQ(refresh(), 0);
        EXPECT_TRUE(same(shown(), entry.picture));
        // The layout hides the view, so the first row shows that a refresh reveals it; the later
        // rows show that it stays visible.
        EXPECT_FALSE(pane->findView("connection")->isHidden()) << "always shown once refreshed";
        EXPECT_EQ(floatWindow->getFloatMessage(), entry.message);
    }
}

TEST_F(ConnectionIllustration, AnUnreachablePrinterIsNoAlarmWhileItsStatusIsStillBeingAsked)
{
    openAs("NVIJ_Pane_LFPV2_PrintSetting");
    ASSERT_NE(preview(), nullptr);
    auto* panel = system->panel(0);
    // Condition 3 alone would give the unreachable picture, as the end of this test shows; only
    // the update in progress holds it back.
    ScriptedConnection::condition = 3;
    ASSERT_EQ(panel->updatePrinterStatus(), 0);
    // Guards the next check: if the update had already ended, a neutral picture would say nothing
    // about the waiting state.
    ASSERT_TRUE(panel->isUpdatingPrinterStatus());
    ASSERT_EQ(refresh(), 0);
    EXPECT_TRUE(same(shown(), neutral));

    // The condition is still 3 here, so the change from neutral to unreachable comes from ending
    // the update alone.
    panel->stopUpdatePrinterStatus();
    ASSERT_EQ(refresh(), 0);
    EXPECT_TRUE(same(shown(), unreachable));
}

// Three answers are told apart: an empty string for condition 1, the caption for condition 2, and
// no value when condition 2 has no caption in the model.
TEST_F(ConnectionIllustration, AConditionWithoutTextAnswersNoMessageAndOtherConditionsAnEmptyOne)
{
    auto data = classicModelData();
    openAs("NVIJ_Pane_LFPV2_PrintSetting", data);
    ASSERT_NE(preview(), nullptr);
    ScriptedConnection::condition = 1;
    EXPECT_EQ(preview()->getDisconnectedAlertMessageString(), std::string());
    ScriptedConnection::condition = 2;
    EXPECT_EQ(preview()->getDisconnectedAlertMessageString(), "The print queue is stopped.");

    // A model whose texts lack the condition's key.
    data.set("Captions", platform::Value::dictionary());
    // The pane list is set by hand because openAs() would put the alert captions back.
    data.get("MachineAttributes")
        .set("NVIJPaneInfo", platform::Value::array({ paneEntry("NVIJ_Pane_LFPV2_PrintSetting", "Main", "Connection_Test.nib") }));
    open(std::move(data));
    // The second open() made a new pane, so the preview is looked up afresh. The condition is
    // still 2 from above, so only the missing caption can change the answer.
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->getDisconnectedAlertMessageString(), std::nullopt);
}

TEST_F(ConnectionIllustration, OnAPaneOfAnotherKindTheRefreshFailsAndThePictureStays)
{
    openAs("NVIJ_Pane_PrintSetting");
    // The tag table gives the view its wrapper whatever the pane's identifier, so the preview
    // exists here too; what it lacks is the large-format panel object.
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->getLFPV2PrintSettingPanelObject(), nullptr);
    EXPECT_EQ(refresh(), kDRXParamErr);
    // Clear is what shown() answers without an image. Together with the hidden flag from the
    // layout it proves that the failed refresh did not touch the view.
    EXPECT_TRUE(same(shown(), Color::clear()));
    EXPECT_TRUE(pane->findView("connection")->isHidden());
}

TEST_F(ConnectionIllustration, AMissingPictureFailsTheRefreshAndKeepsThePictureShown)
{
    openAs("NVIJ_Pane_LFPV2_PrintSetting");
    ASSERT_NE(preview(), nullptr);
    // Puts picture 1 in the view first, so the end of the test can tell a kept picture from an
    // empty view.
    ASSERT_EQ(refresh(), 0);
    ASSERT_TRUE(same(shown(), neutral));
    // Counts the deleted files. With 0 the refresh below would find its picture and the test would
    // check nothing.
    std::size_t removed = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.host(sandbox.pdeFolder())))
        if (entry.path().filename() == "PrevConnect2.png")
            removed += std::filesystem::remove(entry.path());
    ASSERT_EQ(removed, 1u);
    // Reason 2 asks for PrevConnect2.png for the first time, after its removal. The test relies on
    // the picture being loaded only when it is needed.
    system->panel(0)->setPrinterStatusReplyUpdateControlReason(2);
    EXPECT_EQ(refresh(), kDRXParamErr);
    EXPECT_TRUE(same(shown(), neutral));
}

// The first item's identifier must begin with NLIn.0, NLIn.1 or NLIn.3; a further part is
// accepted, so NLIn.0.5 and NLIn.1.6 count. NLIn.2 does not, nor does a tab view without items.
TEST(LargeFormatColourOptionTabView, IsKnownByTheInkIdentifierOfItsFirstItem)
{
    const struct {
        std::vector<const char*> items;
        bool known;
    } cases[] = {
        { { "NLIn.0", "NLIn.1" }, true },
        { { "NLIn.0.5" }, true },
        { { "NLIn.1" }, true },
        { { "NLIn.1.6", "NLIn.0" }, true },
        { { "NLIn.3" }, true },
        { { "NLIn.2" }, false },
        { { "CMOp.0", "NLIn.1" }, false },    // only the first item counts
        { {}, false },
    };
    for (const auto& entry : cases) {
        auto tabs = std::make_shared<platform::ui::TabView>();
        for (const char* identifier : entry.items) {
            tabs->addItem(std::make_shared<platform::ui::TabViewItem>(identifier));
        }
        EXPECT_EQ(CDRXV2LFPV2ColorControlOptionTabView::isMyClassView(tabs.get()), entry.known)
            << (entry.items.empty() ? "no items" : entry.items.front());
    }
    // A view that is no tab view is refused rather than cast blindly. The temporary lives until
    // the end of the statement, so its raw pointer is valid during the call.
    EXPECT_FALSE(CDRXV2LFPV2ColorControlOptionTabView::isMyClassView(std::make_shared<platform::ui::View>().get()));
    // Creating the control by name shows that the class is registered, and the kind check that it
    // was registered below CDRXV2TabView.
    auto control = CDRXV2Control::createControl("CDRXV2LFPV2ColorControlOptionTabView");
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isControlKindOfClass("CDRXV2TabView"));
}
