// The headless print-panel host over the plug-in and a queue of a private scheduler: the panes loaded as
// the print dialog loads them, a script of the dialog's own fields, and the job, read back over IPP with
// the copies, page range, job name and the driver options the panes chose.
#include "CalderinTestSupport.h"

#include <testing/PrivateCupsServer.h>

#include <platform/print/PrintPanelHost.h>
#include <platform/ui/Window.h>

using namespace calderin_test;

namespace {

TEST(PrintPanelHost, AScriptedDialogPrintsAJobWithItsSettings)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(server.addQueue("Desk_7", "Desk printer", "Room 12", SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd"));
    ASSERT_TRUE(server.pause("Desk_7")) << "the job stays to be read back";
    DriverSandbox sandbox;
    sandbox.writePlugInBundle();
    auto data = standardModelData();
    data.set("Settings", driverChoices({ { "PSrc", 1 }, { "Qual", 3 } }));
    ScopedModelData model(data);

    auto opened = platform::print::PrintPanelHost::open({ "Desk_7", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& host = **opened;
    EXPECT_EQ(host.paneNames(), (std::vector<std::string> { "Print Settings", "Colour" }));

    auto output = host.runScript("# the dialog's own fields\nshow Print Settings\ncopies 3\npages 2-4\n"
                                 "job-name Host job\ncollate off\nsettings\n");
    ASSERT_TRUE(output) << output.error().describe();
    EXPECT_NE(output->find("com.apple.print.PrintSettings.PMCopies=3"), std::string::npos) << *output;
    EXPECT_NE(host.window().contentView(), nullptr) << "the shown pane is the window's content";

    const auto page = sandbox.host("/private/tmp/page.txt");
    writeFile(page, "one page of text\n");
    auto job = host.runScript("print " + page.string() + "\n");
    ASSERT_TRUE(job) << job.error().describe();
    ASSERT_TRUE(job->starts_with("job ")) << *job;
    const int number = std::stoi(job->substr(4));
    EXPECT_EQ(host.driverOptions().at("NVIJ_Qual"), "3") << "the panes announce their options before printing";

    auto attributes = PrivateCupsServer::jobAttributes(number);
    EXPECT_EQ(attributes["copies"], "3");
    EXPECT_EQ(attributes["page-ranges"], "2-4");
    EXPECT_EQ(attributes["job-name"], "Host job") << *output;
    EXPECT_EQ(attributes["NVIJ_Qual"], "3");
    EXPECT_EQ(attributes["NVIJ_PSrc"], "1");

    for (const char* bad : { "copies 0", "pages 4-2", "frobnicate", "show Nothing", "collate maybe" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(host.run(bad));
    }
    EXPECT_FALSE(platform::print::PrintPanelHost::open({ "Nobody", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" }));
}

} // namespace
