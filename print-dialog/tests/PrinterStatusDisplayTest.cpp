// The classic print-setting pane's printer-status display over the classic model: the button and spinner
// through a status update on the virtual clock, the modeless dialog the printer's reply opens with its
// alert rows and the list of paper feeds, and its layout by alert count.
#include "ClassicModelSupport.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>
#include <calderin/CDRXV2PrintSettingPDEViewController.h>
#include <calderin/CDRXV2PrintSettingPanelObject.h>
#include <calderin/CDRXV2PrinterStatusDisplayButton.h>
#include <calderin/CDRXV2PrinterStatusDisplayDialogPDEViewController.h>
#include <calderin/CDRXV2PrinterStatusDisplayDialogView.h>
#include <calderin/CDRXV2PrinterStatusDisplayTableView.h>

#include <calderin/CDRXV2NibPrinterStatusDisplayDialogOKButton.h>

#include <platform/core/Clock.h>
#include <platform/core/NotificationCenter.h>
#include <platform/ui/Application.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/UserEvents.h>
#include <testing/FreshShared.h>

using namespace calderin_test;
using namespace std::chrono_literals;

namespace {

// The paper-setting status model with the printer's reply scripted: the request goes out, the first poll
// ends with `result` and the reply's feeds.
class ScriptedPaperStatus final : public CDRXV2PaperSettingInfoPrinterStatusDataManager {
public:
    // The pane creates the model through a factory, so this pointer is how a test reaches it. It
    // owns nothing and names the newest instance.
    static inline ScriptedPaperStatus* last = nullptr;
    ScriptedPaperStatus() { last = this; }
    ~ScriptedPaperStatus() override
    {
        // A replacement may be built before the older model is destroyed; the check keeps the
        // older one from wiping the pointer to its successor.
        if (last == this)
            last = nullptr;
    }

    OSStatus backupOriginalDataValue() override { return kDRXNoErr; }
    bool hasAnyStatusReplies() override { return false; }
    std::int32_t getStatusReplyErrCondition() override { return condition; }
    std::int32_t sendReplyPritnerStatusMessage() override
    {
        // Counting requests lets a test tell a click that started an update from one that was
        // ignored. The answer says no reply yet, which leaves the result to the poll.
        ++requests;
        return kDRXStatusReplyNone;
    }
    std::int32_t sendGetPritnerStatusMessage() override
    {
        // The reply takes effect here and not at the request, so a test can still change `result`
        // and `feeds` between the two ticks. `condition` keeps this value until the next poll.
        condition = result;
        mPaperSettingDataArrayP = feeds;
        return result;
    }

    // Left untouched, the script answers in time but with no feeds, which the display treats as an
    // alert.
    std::int32_t result = kDRXStatusReplyReceived;
    platform::Value feeds = platform::Value::array();
    std::int32_t condition = kDRXStatusReplyNone;
    int requests = 0;
};

// The arguments are choice values that the display turns into captions: "1", "0", "0" reads Rear
// Feed, A4, Plain Paper.
platform::Value feed(const char* source, const char* size, const char* media)
{
    return platform::Value::dictionary({ { "NVIJ_FdSo", source }, { "NVIJ_Size", size }, { "NVIJ_Medi", media } });
}

// Measures are whole numbers in fractions of the unit: tenths of a millimetre, so 2100 shows as
// 210.0, and hundredths of an inch, so 850 shows as 8.50.
platform::Value customFeed(const char* unit, std::int64_t width, std::int64_t height)
{
    auto entry = feed("3", "0", "1");
    // The entry still carries size "0", the value of A4, yet the size cell shows the custom
    // measures.
    entry.set("PaperSize", 99);
    entry.set("UserDefinitionUnit", unit);
    entry.set("UserDefinitionWidth", width);
    entry.set("UserDefinitionHeight", height);
    return entry;
}

// Time moves only when a test advances the clock, so each stage of an update can be checked before
// the next one runs.
class PrinterStatusDisplay : public ::testing::Test, public OpenPane {
protected:
    platform::ScopedVirtualClock clock;

    void SetUp() override
    {
        // The application object is shared by the process; a new one keeps windows and key state
        // of an earlier test out of this one.
        platform::testing::FreshShared<platform::ui::Application>::renew();
        // The factory must be in place before openClassic(), since the status model is made while
        // the pane opens.
        calderin_test::CallLog::shared().statusModels = [] { return platform::makeRef<ScriptedPaperStatus>(); };
    }
    void TearDown() override
    {
        // The view leaves the window before the system behind it is destroyed. The application
        // ends last, after the objects that may use it.
        if (m_window)
            m_window->setContentView(nullptr);
        system.reset();
        calderin_test::CallLog::shared().statusModels = nullptr;
        platform::testing::FreshShared<platform::ui::Application>::end();
    }

    void openClassic(platform::Value data = classicModelWithStatusTexts())
    {
        sandbox.writePlugInBundle(plugInUIResources());
        open(std::move(data));
        // A failing ASSERT here returns from this helper only; the calling test goes on, which is
        // why tests check the button, the dialog or the model themselves.
        ASSERT_NE(pane, nullptr);
        // The print dialog's window, on which the display centres itself.
        m_window = std::make_shared<platform::ui::Window>(platform::ui::Rect { 200, 100, 500, 600 });
        // The window's frame has its centre at 200 + 500 / 2 = 450 and 100 + 600 / 2 = 400, the
        // point where the display is expected on its first show.
        m_window->setContentView(view);
        m_window->makeKeyAndOrderFront();
        // Showing the panel starts the first status update, so a test finds one already running
        // unless the printer is a pool.
        system->panel(0)->willShow();
    }
    CDRXV2PrinterStatusDisplayButton* button()
    {
        // The control is looked up by its tag, 38. A missing control or one of another class gives
        // null, which dialog() and dialogWindow() pass on.
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(38, found);
        return dynamic_cast<CDRXV2PrinterStatusDisplayButton*>(found.get());
    }
    platform::ui::Button* statusButton() { return pane->findView<platform::ui::Button>("status"); }
    platform::ui::ProgressIndicator* spinner() { return pane->findView<platform::ui::ProgressIndicator>("spinner"); }
    CDRXV2PrinterStatusDisplayDialogView* dialog()
    {
        return button() ? dynamic_cast<CDRXV2PrinterStatusDisplayDialogView*>(button()->getDialogView()) : nullptr;
    }
    platform::ui::Window* dialogWindow() { return button() ? button()->getDialogWindow() : nullptr; }
    std::string alertText(int row)
    {
        // Rows count from 0 to 2. The dialog and the field are used unchecked, so both must exist.
        return dialog()->findView<platform::ui::TextField>("alertMessage" + std::to_string(row))->stringValue();
    }
    bool alertIconShown(int row)
    {
        return dialog()->findView<platform::ui::ImageView>("alertIcon" + std::to_string(row))->image() != nullptr;
    }
    platform::ui::TableView* list() { return dialog()->findView<platform::ui::TableView>("statusFeeds"); }
    std::string cell(const char* column, std::size_t row)
    {
        // The column identifier is an option name such as NVIJ_Size and must exist in the table,
        // as the lookup is dereferenced unchecked.
        auto* table = list();
        return table->objectValue(*table->columnWithIdentifier(column), row).toString();
    }
    // The request at the first tick, the poll at the second.
    void runUpdate()
    {
        // Two steps of 500 ms keep the ticks apart: the request goes out in the first and the
        // scripted reply arrives in the second.
        clock->advance(500ms);
        clock->advance(500ms);
    }

    std::shared_ptr<platform::ui::Window> m_window;
};

TEST_F(PrinterStatusDisplay, theButtonAndTheSpinnerFollowTheUpdate)
{
    openClassic();
    ASSERT_NE(button(), nullptr);
    ASSERT_NE(dialog(), nullptr) << "the pane hands the display its dialog";
    // Taken after openClassic(), because opening the pane is what creates the model.
    auto* status = ScriptedPaperStatus::last;
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(button()->getToolTip(), "Shows the paper loaded in the printer.");

    // The first showing started an update: the button waits, the spinner spins.
    ASSERT_TRUE(system->panel(0)->isUpdatingPrinterStatus());
    EXPECT_FALSE(statusButton()->isHidden());
    EXPECT_FALSE(statusButton()->isEnabled());
    EXPECT_FALSE(spinner()->isHidden());
    EXPECT_TRUE(spinner()->isAnimating());
    // A click while it runs starts nothing new.
    statusButton()->performClick();
    clock->advance(500ms);
    // One request after the first tick covers both the update begun by the first showing and the
    // click during it.
    EXPECT_EQ(status->requests, 1);

    // The request is already out, but the feeds are read at the poll, so setting them now is early
    // enough for this reply.
    status->feeds = platform::Value::array({ feed("1", "0", "0") });
    clock->advance(500ms);
    EXPECT_FALSE(system->panel(0)->isUpdatingPrinterStatus());
    EXPECT_TRUE(statusButton()->isEnabled());
    EXPECT_TRUE(spinner()->isHidden());
    EXPECT_FALSE(spinner()->isAnimating());
    ASSERT_NE(dialogWindow(), nullptr);
    EXPECT_TRUE(dialogWindow()->isVisible());

    // A click hides the display and asks again; the reply shows it once more.
    ASSERT_TRUE(statusButton()->performClick());
    EXPECT_FALSE(dialogWindow()->isVisible());
    // The disabled button shows that the same click which hid the display also began a new update.
    EXPECT_FALSE(statusButton()->isEnabled());
    runUpdate();
    EXPECT_EQ(status->requests, 2);
    EXPECT_TRUE(dialogWindow()->isVisible());

    // OK hides it and so does the pane when it hides its dialogs.
    ASSERT_TRUE(dialog()->findView<platform::ui::Button>("statusOK")->performClick());
    EXPECT_FALSE(dialogWindow()->isVisible());
    // The display can be shown again without a new request, which sets up the second way of hiding
    // it.
    ASSERT_EQ(button()->showModelessDialog(), 0);
    EXPECT_TRUE(dialogWindow()->isVisible());
    auto* controller = dynamic_cast<CDRXV2PrintSettingPDEViewController*>(pane->getPDEViewController());
    ASSERT_EQ(controller->hideDialog(), 0);
    EXPECT_FALSE(dialogWindow()->isVisible());
}

// The panel always has its general status model, but the getter for the paper-setting kind gives
// it out only if it is of that class.
TEST_F(PrinterStatusDisplay, thePaneHandsOutItsStatusModelOnlyWhenItKnowsThePrintersPaper)
{
    openClassic();
    auto* panel = dynamic_cast<CDRXV2PrintSettingPanelObject*>(system->panel(0));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(ScriptedPaperStatus::last, nullptr);
    EXPECT_EQ(panel->getPaperSettingInfoPrinterStatusDataManager(), ScriptedPaperStatus::last);

    // A status model of the plain kind: none, and the display built on it opens nothing.
    m_window->setContentView(nullptr);
    // The factory is swapped before the second openClassic(), so the new pane gets a model without
    // paper information.
    calderin_test::CallLog::shared().statusModels = [] { return platform::makeRef<CDRXV2PrinterStatusDataManager>(); };
    openClassic();
    // The panel is fetched again because opening built a new pane; the earlier pointer belongs to
    // the first one.
    panel = dynamic_cast<CDRXV2PrintSettingPanelObject*>(system->panel(0));
    ASSERT_NE(panel, nullptr);
    // The general getter still returns a model, so the null below comes from its kind and not from
    // a missing model.
    ASSERT_NE(panel->getPrinterStatusDataManager(), nullptr);
    EXPECT_EQ(panel->getPaperSettingInfoPrinterStatusDataManager(), nullptr);
}

TEST_F(PrinterStatusDisplay, aPoolShowsNeitherButtonNorSpinner)
{
    auto data = classicModelWithStatusTexts();
    // The flag has to be in the model data before opening, since willShow() inside openClassic()
    // decides whether to start an update.
    data.set("PrinterPool", true);
    openClassic(std::move(data));
    ASSERT_NE(button(), nullptr);
    EXPECT_FALSE(system->panel(0)->isUpdatingPrinterStatus());
    EXPECT_TRUE(statusButton()->isHidden());
    EXPECT_TRUE(spinner()->isHidden());
    EXPECT_FALSE(spinner()->isAnimating());
}

// One scripted reply with the list rows, first alert row and dialog height it should lead to.
struct ReplyCase {
    const char* name;
    std::int32_t result;
    platform::Value feeds;
    std::size_t rows;
    bool alert;
    double height; // of the dialog: 300 in the layout, less 52 for each row not shown
};

TEST_F(PrinterStatusDisplay, aScriptedReplyOpensTheDisplayWithItsAlertAndFeeds)
{
    // The layout has three alert rows. Three feeds raise no alert, giving 300 - 3 * 52 = 144; a
    // timeout or an empty reply raises one, giving 300 - 2 * 52 = 196.
    const ReplyCase cases[] = {
        { "three feeds", kDRXStatusReplyReceived,
            platform::Value::array({ feed("1", "0", "0"), feed("3", "1", "2"), customFeed("Millimeters", 2100, 2970) }),
            3, false, 144 },
        { "no answer in time", kDRXStatusReplyTimedOut, platform::Value::array(), 0, true, 196 },
        { "a reply without feeds", kDRXStatusReplyReceived, platform::Value::array(), 0, true, 196 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openClassic();
        ASSERT_NE(ScriptedPaperStatus::last, nullptr);
        ScriptedPaperStatus::last->result = c.result;
        ScriptedPaperStatus::last->feeds = c.feeds;
        // This holds in later rounds too because the system is reset at the end of each, so every
        // case begins with a new display.
        EXPECT_EQ(dialogWindow(), nullptr) << "nothing is shown before the reply";
        runUpdate();
        ASSERT_NE(dialogWindow(), nullptr);
        EXPECT_TRUE(dialogWindow()->isVisible());
        EXPECT_TRUE(dialogWindow()->isKeyWindow());
        EXPECT_TRUE(dialogWindow()->worksWhenModal());
        EXPECT_TRUE(dialogWindow()->style().resizable);
        EXPECT_EQ(dialogWindow()->level(), platform::ui::WindowLevel::PopUpMenu);
        EXPECT_EQ(dialogWindow()->title(), "Printer Status");
        EXPECT_EQ(list()->numberOfRows(), c.rows);
        // A timeout and a reply without feeds lead to the same text, so the message does not tell
        // them apart.
        EXPECT_EQ(alertText(0), c.alert ? "The printer's paper could not be read." : "");
        EXPECT_EQ(alertIconShown(0), c.alert);
        for (int row : { 1, 2 }) {
            EXPECT_EQ(alertText(row), "");
            EXPECT_FALSE(alertIconShown(row));
        }
        // The dialog's height by the alert count; the list right under the alert area.
        EXPECT_EQ(dialogWindow()->frame().height, c.height);
        EXPECT_EQ(dialog()->frame().height, c.height);
        const auto alerts = dialog()->findView("statusAlerts")->frame();
        const auto table = dialog()->findView("statusTable")->frame();
        EXPECT_EQ(alerts.height, c.alert ? 52 : 0);
        // The vertical axis runs upwards. At height 196 the table fills 0 to 144 and the alert
        // area 144 to 196; at height 144 the alert area has no height and the table fills the
        // dialog.
        EXPECT_EQ(alerts.y + alerts.height, c.height) << "the alert area hangs from the top";
        EXPECT_EQ(table.y + table.height, alerts.y);
        EXPECT_EQ(table.height, 144);
        if (c.alert) {
            const auto row0 = dialog()->findView("alertMessage0")->frame();
            EXPECT_GE(row0.y, 0);
            EXPECT_LE(row0.y + row0.height, alerts.height) << "the shown row lies inside its area";
        }
        // Width free between half and twice the first width, height fixed; centred on the pane's window.
        EXPECT_EQ(dialogWindow()->minSize(), (platform::ui::Size { 210, c.height }));
        EXPECT_EQ(dialogWindow()->maxSize(), (platform::ui::Size { 840, c.height }));
        const auto frame = dialogWindow()->frame();
        EXPECT_EQ(frame.x + frame.width / 2, 450);
        EXPECT_EQ(frame.y + frame.height / 2, 400);
        if (c.rows == 3) {
            EXPECT_EQ(cell("NVIJ_FdSo", 0), "Rear Feed");
            EXPECT_EQ(cell("NVIJ_Size", 0), "A4");
            EXPECT_EQ(cell("NVIJ_Medi", 0), "Plain Paper");
            EXPECT_EQ(cell("NVIJ_FdSo", 1), "Front Feed");
            EXPECT_EQ(cell("NVIJ_Size", 1), "Letter");
            EXPECT_EQ(cell("NVIJ_Medi", 1), "Glossy Photo Paper");
            EXPECT_EQ(cell("NVIJ_Size", 2), "Custom (210.0 x 297.0 mm)");
        }
        // Same order as in TearDown: the window gives up the view before the system goes. The
        // check covers an openClassic() that failed before making a window.
        if (m_window)
            m_window->setContentView(nullptr);
        system.reset();
    }
}

TEST_F(PrinterStatusDisplay, cellsThatCannotBeMadeShowADash)
{
    openClassic();
    // Each entry spoils one thing at a time, and the order matters because the checks below
    // address the rows by index.
    ScriptedPaperStatus::last->feeds = platform::Value::array({
        customFeed("Inches", 850, 1100),
        customFeed("Millimeters", 2100, 0),
        customFeed("Furlongs", 2100, 2970),
        customFeed("", 2100, 2970),
        // A feed source and a size without a caption; the media of the row still shows.
        feed("7", "42", "5"),
        feed("InvalidDataValue", "0", "0"),
    });
    runUpdate();
    ASSERT_NE(dialog(), nullptr);
    ASSERT_EQ(list()->numberOfRows(), 6u);
    EXPECT_EQ(cell("NVIJ_Size", 0), "Custom (8.50 x 11.00 in)");
    // A height of zero makes the measures unusable, so the cell falls back to the dash, as it does
    // for the unknown unit in the next row.
    EXPECT_EQ(cell("NVIJ_Size", 1), "-");
    EXPECT_EQ(cell("NVIJ_Size", 2), "-");
    // An empty unit is not treated like an unknown one: the paper still counts as custom, just
    // without measures.
    EXPECT_EQ(cell("NVIJ_Size", 3), "Custom");
    EXPECT_EQ(cell("NVIJ_FdSo", 4), "-");
    EXPECT_EQ(cell("NVIJ_Size", 4), "-");
    // The dash is decided cell by cell: this row has no caption for its source or size, yet its
    // media is shown.
    EXPECT_EQ(cell("NVIJ_Medi", 4), "Printable Disc");
    EXPECT_EQ(cell("NVIJ_FdSo", 5), "-");
    EXPECT_EQ(cell("NVIJ_Medi", 5), "Plain Paper");
    auto* table = list();
    // The column carries no identifier, so the table cannot match it to an option and returns a
    // null value instead of a dash.
    platform::ui::TableColumn other;
    EXPECT_TRUE(table->objectValue(other, 0).isNull()) << "another column shows nothing";
}

TEST_F(PrinterStatusDisplay, aLaterShowKeepsTheUsersWidthAndPlaceAndLaysOutAgain)
{
    openClassic();
    auto* status = ScriptedPaperStatus::last;
    // Starting with an alert makes the first height 196, so the later reply with a feed must
    // change the layout to 144.
    status->result = kDRXStatusReplyTimedOut;
    runUpdate();
    ASSERT_NE(dialogWindow(), nullptr);
    ASSERT_EQ(dialogWindow()->frame().height, 196);

    // The user widens the dialog past its limit and moves it; its height cannot change.
    ASSERT_TRUE(platform::ui::UserEvents::resize(*dialogWindow(), { 1000, 400 }));
    // The requested width of 1000 is cut to the maximum of 840, and the requested height of 400 to
    // 196, since the height's limits are equal.
    EXPECT_EQ(dialogWindow()->frame().width, 840);
    EXPECT_EQ(dialogWindow()->frame().height, 196);
    dialogWindow()->setFrameOrigin({ 20, 30 });

    status->result = kDRXStatusReplyReceived;
    status->feeds = platform::Value::array({ feed("1", "0", "0") });
    // The click hides the dialog and starts the second update; the window itself is kept, and with
    // it the width and origin the user chose.
    ASSERT_TRUE(statusButton()->performClick());
    runUpdate();
    ASSERT_TRUE(dialogWindow()->isVisible());
    const auto frame = dialogWindow()->frame();
    EXPECT_EQ(frame.width, 840);
    EXPECT_EQ(frame.height, 144);
    EXPECT_EQ(frame.x, 20) << "not centred again";
    EXPECT_EQ(dialog()->frame().width, 840);
    // The width limits still come from the first width of 420. Had they been worked out again from
    // 840, they would be 420 and 1680.
    EXPECT_EQ(dialogWindow()->minSize(), (platform::ui::Size { 210, 144 }));
    EXPECT_EQ(dialogWindow()->maxSize(), (platform::ui::Size { 840, 144 }));
    EXPECT_EQ(alertText(0), "");
    EXPECT_EQ(list()->numberOfRows(), 1u);
}

TEST_F(PrinterStatusDisplay, onOlderSystemsTheOKClickComesAsANotification)
{
    // The version is set before the pane opens and stays in force to the end of the test, so
    // building the dialog and clicking see the same system.
    ScopedOSVersion older("10.6.8");
    openClassic();
    ScriptedPaperStatus::last->result = kDRXStatusReplyTimedOut;
    runUpdate();
    ASSERT_NE(dialogWindow(), nullptr);
    ASSERT_TRUE(dialogWindow()->isVisible());
    auto* ok = dialog()->findView<CDRXV2NibPrinterStatusDisplayDialogOKButton>("statusOK");
    ASSERT_NE(ok, nullptr);

    // The button's action reaches no wrapper; the click's own notification does.
    ok->performClick();
    // performClick() runs the button's action without a mouse event, so on this system it leaves
    // the dialog open.
    EXPECT_TRUE(dialogWindow()->isVisible());
    const auto frame = ok->frame();
    // The click goes to the middle of the button through the window, the way a real mouse press
    // arrives, and this is what posts the notification.
    ASSERT_TRUE(dialogWindow()->mouseDownAt({ frame.x + frame.width / 2, frame.y + frame.height / 2 }));
    EXPECT_FALSE(dialogWindow()->isVisible());

    // A notification while the dialog is not shown leaves it so.
    platform::NotificationCenter::defaultCenter().post(CDRXV2NibPrinterStatusDisplayDialogOKButton::clickNotification);
    EXPECT_FALSE(dialogWindow()->isVisible());
}

// The counterpart of the test above, run without a set system version: here the action closes the
// dialog and the notification has no effect.
TEST_F(PrinterStatusDisplay, fromTenSevenOnTheOKButtonsActionHidesTheDialog)
{
    openClassic();
    ScriptedPaperStatus::last->result = kDRXStatusReplyTimedOut;
    runUpdate();
    ASSERT_NE(dialogWindow(), nullptr);
    // No notification is posted or heard.
    platform::NotificationCenter::defaultCenter().post(CDRXV2NibPrinterStatusDisplayDialogOKButton::clickNotification);
    // The notification posted by hand must go unheard; if it were heard, the dialog would be
    // hidden before the click below.
    EXPECT_TRUE(dialogWindow()->isVisible());
    auto* ok = dialog()->findView<CDRXV2NibPrinterStatusDisplayDialogOKButton>("statusOK");
    ASSERT_NE(ok, nullptr);
    const auto frame = ok->frame();
    // The same press as in the older case, but now it works through the button's action, as the
    // notification has just been shown to do nothing.
    ASSERT_TRUE(dialogWindow()->mouseDownAt({ frame.x + frame.width / 2, frame.y + frame.height / 2 }));
    EXPECT_FALSE(dialogWindow()->isVisible());
}

} // namespace
