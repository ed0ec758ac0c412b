// The print-panel host's dialog driven headless with the kit's user events: fields the host refuses
// leave the dialog open with the reason and make no job, another printer ends it with that queue, and
// closing the window cancels.
#include "CalderinTestSupport.h"

#include <testing/PrivateCupsServer.h>

#include <platform/print/PrintPanelDialog.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/TextField.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>

using namespace calderin_test;
using platform::print::PrintPanelDialog;
using platform::ui::UserEvents;

namespace {

class PrintPanelDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isReady());
        const std::string ppd = SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd";
        ASSERT_TRUE(server.addQueue("Desk_7", "Desk printer", "Room 12", ppd));
        ASSERT_TRUE(server.addQueue("Hall_9", "Hall printer", "Hall", ppd));
        ASSERT_TRUE(server.pause("Desk_7"));
        sandbox.writePlugInBundle();
        page = sandbox.host("/private/tmp/page.txt");
        writeFile(page, "one page of text\n");
        auto opened = platform::print::PrintPanelHost::open({ "Desk_7", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
        ASSERT_TRUE(opened) << opened.error().describe();
        host = std::move(*opened);
    }

    std::string status() { return host->window().findView<platform::ui::TextField>("status")->stringValue(); }

    PrivateCupsServer server;
    DriverSandbox sandbox;
    ScopedModelData model { standardModelData() };
    std::filesystem::path page;
    std::unique_ptr<platform::print::PrintPanelHost> host;
};

TEST_F(PrintPanelDialogTest, FieldsTheHostRefusesKeepTheDialogOpenWithTheReason)
{
    PrintPanelDialog dialog(*host, PrintPanelDialog::serverQueues(), "Desk_7", page);
    auto& window = host->window();
    const struct {
        const char* copies;
        const char* first;
        const char* last;
        const char* reason;
    } cases[] = {
        { "0", "", "", "copies takes 1 to 9999" },
        { "two", "", "", "copies takes 1 to 9999" },
        { "1", "4", "2", "pages takes FIRST-LAST" },
        { "1", "", "3", "pages takes FIRST-LAST" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.copies) + " " + entry.first + "-" + entry.last);
        ASSERT_TRUE(UserEvents::typeText(window, "copies", entry.copies));
        ASSERT_TRUE(UserEvents::typeText(window, "firstPage", entry.first));
        ASSERT_TRUE(UserEvents::typeText(window, "lastPage", entry.last));
        ASSERT_TRUE(UserEvents::click(window, "print"));
        EXPECT_EQ(status(), entry.reason);
        EXPECT_FALSE(dialog.outcome());
        EXPECT_EQ(dialog.job(), 0);
    }
    // Fixed, the same dialog prints.
    ASSERT_TRUE(UserEvents::typeText(window, "copies", "3"));
    ASSERT_TRUE(UserEvents::typeText(window, "firstPage", "2"));
    ASSERT_TRUE(UserEvents::typeText(window, "lastPage", ""));
    ASSERT_TRUE(UserEvents::click(window, "print"));
    EXPECT_EQ(dialog.outcome(), PrintPanelDialog::Outcome::Printed) << status();
    EXPECT_GT(dialog.job(), 0);
    EXPECT_EQ(host->printSettings().get("com.apple.print.PrintSettings.PMLastPage").toInteger(), 2);
}

TEST_F(PrintPanelDialogTest, AnotherPrinterOrClosingTheWindowEndsTheDialog)
{
    {
        PrintPanelDialog dialog(*host, PrintPanelDialog::serverQueues(), "Desk_7", page);
        ASSERT_TRUE(UserEvents::select(host->window(), "printer", 1));
        EXPECT_EQ(dialog.outcome(), PrintPanelDialog::Outcome::OtherPrinter);
        EXPECT_EQ(dialog.chosenQueue(), "Hall_9");
    }
    PrintPanelDialog dialog(*host, PrintPanelDialog::serverQueues(), "Desk_7", {});
    EXPECT_FALSE(UserEvents::click(host->window(), "print")) << "nothing to print: Print is disabled";
    ASSERT_TRUE(UserEvents::clickCloseButton(host->window()));
    EXPECT_EQ(dialog.outcome(), PrintPanelDialog::Outcome::Cancelled);
}

TEST_F(PrintPanelDialogTest, ThePaperSizePopupOffersThePpdsSizesAndItsChoiceReachesTheJob)
{
    PrintPanelDialog dialog(*host, PrintPanelDialog::serverQueues(), "Desk_7", page);
    auto& window = host->window();
    auto* paper = window.findView<platform::ui::PopUpButton>("paperSize");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->itemTitles(), (std::vector<std::string> { "A4", "Letter" }));
    EXPECT_EQ(paper->titleOfSelectedItem(), "A4") << "the PPD's default";
    EXPECT_TRUE(paper->isEnabled());

    ASSERT_TRUE(UserEvents::select(window, "paperSize", 1));
    EXPECT_EQ(host->paper().id(), "Letter");
    EXPECT_EQ(host->pageFormat().get("com.apple.print.PaperInfo.PMUnadjustedPaperRect"), platform::Value::array({ 0.0, 0.0, 792.0, 612.0 }));
    EXPECT_EQ(status(), "");
    ASSERT_TRUE(UserEvents::click(window, "print"));
    ASSERT_EQ(dialog.outcome(), PrintPanelDialog::Outcome::Printed) << status();
    EXPECT_EQ(PrivateCupsServer::jobAttributes(dialog.job())["PageSize"], "Letter");
}

TEST_F(PrintPanelDialogTest, WithoutAPpdThePaperSizePopupShowsA4AndCannotBeChosen)
{
    ASSERT_TRUE(server.addQueue("Plain", "No PPD", "Room 12"));
    auto opened = platform::print::PrintPanelHost::open({ "Plain", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
    ASSERT_TRUE(opened) << opened.error().describe();
    PrintPanelDialog dialog(**opened, PrintPanelDialog::serverQueues(), "Plain", page);
    auto* paper = (*opened)->window().findView<platform::ui::PopUpButton>("paperSize");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->itemTitles(), (std::vector<std::string> { "A4" }));
    EXPECT_EQ(paper->titleOfSelectedItem(), "A4");
    EXPECT_FALSE(paper->isEnabled());
    EXPECT_FALSE(UserEvents::select((*opened)->window(), "paperSize", 0)) << "a disabled popup takes no choice";
}

} // namespace
