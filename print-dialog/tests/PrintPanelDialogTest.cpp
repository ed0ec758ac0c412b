// The print-panel host's dialog driven headless with the kit's user events: what it refuses it says in a
// person's words and makes no job, a missing document cannot be printed, another printer keeps the dialog
// open with that queue's panes or, for a queue without a plug-in, its own controls, which print there; and
// closing the window cancels.
#include "CalderinTestSupport.h"

#include <testing/PrivateCupsServer.h>

#include <platform/core/RunLoop.h>
#include <platform/print/PrintPanelDialog.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/ui/Button.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/TextField.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>

#include <algorithm>

using namespace calderin_test;
using platform::print::PrintPanelDialog;
using platform::ui::UserEvents;

namespace {

constexpr const char* kGenericPpd = SUITE_SOURCE_DIR "/print-dialog/tests/data/generic-office.ppd";

class PrintPanelDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to drive a
        // dialog without a ready scheduler and its queues.
        ASSERT_TRUE(server.isReady());
        const std::string ppd = SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd";
        ASSERT_TRUE(server.addQueue("Desk_7", "Desk printer", "Room 12", ppd));
        ASSERT_TRUE(server.addQueue("Hall_9", "Hall printer", "Hall", ppd));
        ASSERT_TRUE(server.addQueue("Office", "Office printer", "Room 3", kGenericPpd));
        // A paused queue still accepts jobs but does not print them, so their attributes can be
        // read afterwards. Hall_9 is left out because no test here prints on it.
        for (const char* queue : { "Desk_7", "Office" })
            ASSERT_TRUE(server.pause(queue)) << "the job stays to be read back";
        sandbox.writePlugInBundle();
        page = sandbox.host("/private/tmp/page.txt");
        writeFile(page, "one page of text\n");
    }

    // Opens on Desk_7 with the plug-in's path given outright, so its panes do not depend on what
    // the PPD names. On failure the reason is recorded and null is returned, which is why callers
    // assert the pointer before using it.
    std::unique_ptr<PrintPanelDialog> openDialog(std::filesystem::path file)
    {
        auto opened = PrintPanelDialog::open({ "Desk_7", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" },
            PrintPanelDialog::serverQueues(), std::move(file));
        EXPECT_TRUE(opened) << opened.error().describe();
        return opened ? std::move(*opened) : nullptr;
    }
    // A person picks the printer in the popup; the dialog builds itself anew once the popup is done.
    void choosePrinter(PrintPanelDialog& dialog, const std::string& queue)
    {
        const auto queues = PrintPanelDialog::serverQueues();
        // The popup lists the queues in the order of serverQueues(), so the place in that list is
        // the index to select.
        const auto at = std::find(queues.begin(), queues.end(), queue);
        ASSERT_NE(at, queues.end());
        ASSERT_TRUE(UserEvents::select(dialog.host().window(), "printer", std::size_t(at - queues.begin())));
        // The rebuild waits in the run loop; without this turn the old controls would still be up.
        // Look up the window and its views again after this call rather than keeping them across
        // it.
        platform::RunLoop::main().runUntilIdle();
    }

    // The members are built in this order and destroyed in reverse, so the model data and the
    // sandbox go before the scheduler. A test's own dialog is a local and goes before all of them.
    PrivateCupsServer server;
    DriverSandbox sandbox;
    ScopedModelData model { standardModelData() };
    std::filesystem::path page;
};

TEST_F(PrintPanelDialogTest, RefusedFieldsAreSaidInAPersonsWordsAndKeepTheDialogOpen)
{
    auto dialog = openDialog(page);
    ASSERT_TRUE(dialog);
    auto& window = dialog->host().window();
    // The first three rows leave the pages empty, so the copies alone are wrong: below 1, not a
    // number, one above 9999. In the last three the copies are good: 4 comes after 2, a last page
    // without a first is not read as 1 to 3, and pages do not start at 0.
    const struct {
        const char* copies;
        const char* first;
        const char* last;
        const char* reason;
    } cases[] = {
        { "0", "", "", "Enter a number of copies from 1 to 9999." },
        { "two", "", "", "Enter a number of copies from 1 to 9999." },
        { "10000", "", "", "Enter a number of copies from 1 to 9999." },
        { "1", "4", "2", "Enter the pages from 1 up, the first no later than the last." },
        { "1", "", "3", "Enter the pages from 1 up, the first no later than the last." },
        { "1", "0", "3", "Enter the pages from 1 up, the first no later than the last." },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.copies) + " " + entry.first + "-" + entry.last);
        ASSERT_TRUE(UserEvents::typeText(window, "copies", entry.copies));
        ASSERT_TRUE(UserEvents::typeText(window, "firstPage", entry.first));
        ASSERT_TRUE(UserEvents::typeText(window, "lastPage", entry.last));
        // The click itself succeeds: the button stays enabled and the fields are checked when it
        // is pressed. A refusal shows as a status text with no outcome and a job number of 0.
        ASSERT_TRUE(UserEvents::click(window, "print"));
        EXPECT_EQ(dialog->status(), entry.reason);
        EXPECT_FALSE(dialog->outcome());
        EXPECT_EQ(dialog->job(), 0);
    }
    // Fixed, the same dialog prints.
    ASSERT_TRUE(UserEvents::typeText(window, "copies", "3"));
    ASSERT_TRUE(UserEvents::typeText(window, "firstPage", "2"));
    ASSERT_TRUE(UserEvents::typeText(window, "lastPage", ""));
    ASSERT_TRUE(UserEvents::click(window, "print"));
    EXPECT_EQ(dialog->outcome(), PrintPanelDialog::Outcome::Printed) << dialog->status();
    EXPECT_GT(dialog->job(), 0);
    // A first page of 2 with an empty last page means that one page, so the last page is stored as
    // 2 and the range is not left open.
    EXPECT_EQ(dialog->host().printSettings().get("com.apple.print.PrintSettings.PMLastPage").toInteger(), 2);
}

// A document that is not there cannot be printed: Print is disabled and the dialog says which file is
// missing; a printer that takes no job says so in a person's words.
TEST_F(PrintPanelDialogTest, AMissingDocumentOrAPrinterThatTakesNoJobIsSaid)
{
    {
        // SetUp writes page.txt and no sample.pdf, so this document is missing. The script's print
        // command does not go through the disabled button, so it has to find the missing file
        // itself, and it answers in the same words.
        auto dialog = openDialog(sandbox.host("/private/tmp/sample.pdf"));
        ASSERT_TRUE(dialog);
        auto* print = dialog->host().window().findView<platform::ui::Button>("print");
        ASSERT_NE(print, nullptr);
        EXPECT_FALSE(print->isEnabled());
        EXPECT_FALSE(UserEvents::click(dialog->host().window(), "print"));
        EXPECT_EQ(dialog->status(), "The file sample.pdf cannot be found.");
        auto script = dialog->host().run("print " + sandbox.host("/private/tmp/sample.pdf").string());
        ASSERT_FALSE(script);
        EXPECT_EQ(script.error().message(), "The file sample.pdf cannot be found.") << "a script is told the same";
    }
    // This folder exists, since SetUp wrote page.txt into it: being there is not enough, the path
    // has to be a file.
    auto folder = openDialog(sandbox.host("/private/tmp"));
    ASSERT_TRUE(folder);
    EXPECT_FALSE(folder->host().window().findView<platform::ui::Button>("print")->isEnabled())
        << "a folder is no document";

    // Rejecting differs from pausing: the queue now takes no new job. The document is fine, so
    // Print stays enabled and the refusal comes after the click. The check below compares the
    // start of the text and leaves open what follows the colon.
    ASSERT_TRUE(PrivateCupsServer::run("/usr/sbin/cupsreject", { "-r", "Out of paper", "Desk_7" }));
    auto dialog = openDialog(page);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(UserEvents::click(dialog->host().window(), "print"));
    EXPECT_FALSE(dialog->outcome());
    EXPECT_EQ(dialog->status().rfind("Desk printer did not take the document: ", 0), 0u) << dialog->status();
}

TEST_F(PrintPanelDialogTest, AnotherPrinterKeepsTheDialogOpenWithItsPanesAndClosingTheWindowCancels)
{
    auto dialog = openDialog(page);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(UserEvents::typeText(dialog->host().window(), "copies", "2"));
    choosePrinter(*dialog, "Hall_9");
    EXPECT_FALSE(dialog->outcome());
    EXPECT_EQ(dialog->chosenQueue(), "Hall_9");
    EXPECT_EQ(dialog->host().window().findView<platform::ui::PopUpButton>("printer")->titleOfSelectedItem(), "Hall_9");
    EXPECT_EQ(dialog->host().window().findView<platform::ui::TextField>("copies")->stringValue(), "2")
        << "the copies stay";
    // Its PPD names no plug-in: its own controls; back on the first queue the plug-in's panes come again.
    EXPECT_EQ(dialog->host().paneNames(), std::vector<std::string> { "Printer Options" });
    // Both queues were made with the same PPD; the plug-in's panes return because openDialog gave
    // its path for Desk_7. Hall_9 was given no path and has to go by its PPD.
    choosePrinter(*dialog, "Desk_7");
    EXPECT_EQ(dialog->host().paneNames(), (std::vector<std::string> { "Print Settings", "Colour" }));
    EXPECT_EQ(dialog->status(), "");

    ASSERT_TRUE(UserEvents::clickCloseButton(dialog->host().window()));
    EXPECT_EQ(dialog->outcome(), PrintPanelDialog::Outcome::Cancelled);
}

// A queue whose PPD names a plug-in that is not installed: the dialog stays open with its own options and
// says so, why in the tool tip.
TEST_F(PrintPanelDialogTest, AQueueWhosePlugInIsMissingShowsItsOwnOptionsAndSaysSo)
{
    // The sandbox has no plug-in at the path this PPD names, so the dialog falls back to the PPD's
    // options. The status line stays short and the path goes into the tool tip, which is compared
    // up to "is not at".
    ASSERT_TRUE(
        server.addQueue("Demo", "Demo printer", "Room 1", SUITE_SOURCE_DIR "/driver/queue/ppd/NV-Demo-300.ppd"));
    auto dialog = openDialog(page);
    ASSERT_TRUE(dialog);
    choosePrinter(*dialog, "Demo");
    EXPECT_FALSE(dialog->outcome());
    EXPECT_EQ(dialog->host().paneNames(), std::vector<std::string> { "Printer Options" });
    EXPECT_EQ(dialog->status(), "Only this printer's own options can be shown.");
    const auto* status = dialog->host().window().findView("status");
    ASSERT_NE(status, nullptr);
    EXPECT_NE(status->toolTip().find(
                  "(*APDialogExtension \"/Library/Printers/NORVO/Dropline2/PDE/Calderin.plugin\") is not at"),
        std::string::npos)
        << status->toolTip();
}

// A queue made with a PPD of another maker, which names no plug-in: the dialog stays open over it, shows
// its own options at the queue's defaults (what lpadmin -o set), and prints there with them.
TEST_F(PrintPanelDialogTest, AQueueWithoutAPlugInShowsItsOwnControlsAndPrintsThere)
{
    // Saved before the dialog opens. An untouched queue with this PPD has 600dpi, so the 300 DPI
    // expected in the rows below shows that the queue's saved default is read and not just the
    // PPD's.
    ASSERT_TRUE(PrivateCupsServer::run("/usr/sbin/lpadmin", { "-p", "Office", "-o", "Resolution=300dpi" }));
    auto dialog = openDialog(page);
    ASSERT_TRUE(dialog);
    choosePrinter(*dialog, "Office");
    EXPECT_FALSE(dialog->outcome());
    ASSERT_EQ(dialog->chosenQueue(), "Office");
    EXPECT_EQ(dialog->status(), "") << "nothing went wrong: the queue asks for no plug-in";
    auto& window = dialog->host().window();
    EXPECT_EQ(window.findView<platform::ui::PopUpButton>("pane")->titleOfSelectedItem(), "Printer Options");
    EXPECT_EQ(window.findView<platform::ui::PopUpButton>("paperSize")->itemTitles(),
        (std::vector<std::string> { "A4", "US Letter" }));
    const struct {
        const char* option;
        const char* label;
        std::vector<std::string> choices;
        const char* shown;
    } rows[] = {
        { "Duplex", "2-Sided Printing:", { "Off", "Long-Edge (Portrait)", "Short-Edge (Landscape)" }, "Off" },
        { "Resolution", "Resolution:", { "300 DPI", "600 DPI" }, "300 DPI" },
        { "Toner", "Toner Saving:", { "Off", "On" }, "Off" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option);
        auto* popup = window.findView<platform::ui::PopUpButton>(row.option);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->itemTitles(), row.choices);
        EXPECT_EQ(popup->titleOfSelectedItem(), row.shown);
        // A row's label is a view named after its option, so Duplex has DuplexLabel.
        EXPECT_EQ(window.findView<platform::ui::TextField>((std::string(row.option) + "Label").c_str())->stringValue(),
            row.label);
    }
    EXPECT_EQ(window.findView("PageSize"), nullptr) << "the paper size is the dialog's own row";

    // Index 1 is the second title: Long-Edge, which the job carries as DuplexNoTumble, and then US
    // Letter, carried as Letter. Resolution and Toner are not touched, yet the job must hold them
    // as they were shown.
    ASSERT_TRUE(UserEvents::select(window, "Duplex", 1));
    ASSERT_TRUE(UserEvents::select(window, "paperSize", 1));
    ASSERT_TRUE(UserEvents::click(window, "print"));
    ASSERT_EQ(dialog->outcome(), PrintPanelDialog::Outcome::Printed) << dialog->status();
    auto job = PrivateCupsServer::jobAttributes(dialog->job());
    // The dialog was opened on Desk_7, so the printer URI has to show that the job went to the
    // queue chosen afterwards.
    EXPECT_NE(job["job-printer-uri"].find("/printers/Office"), std::string::npos) << job["job-printer-uri"];
    EXPECT_EQ(job["Duplex"], "DuplexNoTumble");
    EXPECT_EQ(job["Resolution"], "300dpi");
    EXPECT_EQ(job["Toner"], "false") << "the server keeps it as a boolean";
    EXPECT_EQ(job["PageSize"], "Letter");

    // The summary names the queue's own options as they are shown.
    ASSERT_TRUE(dialog->host().show(platform::print::PrintPanelHost::summaryPaneName));
    auto summary = dialog->host().run("summary");
    ASSERT_TRUE(summary);
    EXPECT_NE(summary->find("Printer Options: 2-Sided Printing = Long-Edge (Portrait)\n"), std::string::npos)
        << *summary;
}

TEST_F(PrintPanelDialogTest, ThePaperSizePopupOffersThePpdsSizesAndItsChoiceReachesTheJob)
{
    auto dialog = openDialog(page);
    ASSERT_TRUE(dialog);
    auto& window = dialog->host().window();
    auto* paper = window.findView<platform::ui::PopUpButton>("paperSize");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->itemTitles(), (std::vector<std::string> { "A4", "Letter" }));
    EXPECT_EQ(paper->titleOfSelectedItem(), "A4") << "the PPD's default";
    EXPECT_TRUE(paper->isEnabled());

    ASSERT_TRUE(UserEvents::select(window, "paperSize", 1));
    EXPECT_EQ(dialog->host().paper().id(), "Letter");
    // The four numbers are top, left, bottom and right in points: 792 is 11 inches times 72 and
    // 612 is 8.5 times 72, so the sheet stands upright.
    EXPECT_EQ(dialog->host().pageFormat().get("com.apple.print.PaperInfo.PMUnadjustedPaperRect"),
        platform::Value::array({ 0.0, 0.0, 792.0, 612.0 }));
    EXPECT_EQ(dialog->status(), "");
    ASSERT_TRUE(UserEvents::click(window, "print"));
    ASSERT_EQ(dialog->outcome(), PrintPanelDialog::Outcome::Printed) << dialog->status();
    EXPECT_EQ(PrivateCupsServer::jobAttributes(dialog->job())["PageSize"], "Letter");
}

TEST_F(PrintPanelDialogTest, WithoutAPpdThePaperSizePopupShowsA4AndCannotBeChosen)
{
    // A queue without a PPD has no list of sizes to offer, which leaves A4 alone in the popup. The
    // dialog is opened by hand because openDialog is tied to Desk_7.
    ASSERT_TRUE(server.addQueue("Plain", "No PPD", "Room 12"));
    auto opened = PrintPanelDialog::open(
        { "Plain", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" }, PrintPanelDialog::serverQueues(), page);
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& window = (*opened)->host().window();
    auto* paper = window.findView<platform::ui::PopUpButton>("paperSize");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->itemTitles(), (std::vector<std::string> { "A4" }));
    EXPECT_EQ(paper->titleOfSelectedItem(), "A4");
    EXPECT_FALSE(paper->isEnabled());
    // Index 0 exists, so false comes from the popup being disabled and not from a bad index.
    EXPECT_FALSE(UserEvents::select(window, "paperSize", 0)) << "a disabled popup takes no choice";
}

} // namespace
