// The headless print-panel host over the plug-in and a queue of a private scheduler: the panes loaded as
// the print dialog loads them, a script of the dialog's own fields, and the job, read back over IPP with
// the copies, page range, job name and the driver options the panes chose; the panes starting from what
// the queue saved; and the own controls of a queue without a plug-in.
#include "CalderinTestSupport.h"

#include <testing/PrivateCupsServer.h>

#include <platform/print/PrintPanelHost.h>
#include <platform/ui/Button.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/Window.h>

#include <filesystem>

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
    // The panes start from these settings. They come back twice below: from driverOptions() once
    // the panes have announced them, and on the job as NVIJ_Qual 3 and NVIJ_PSrc 1.
    data.set("Settings", driverChoices({ { "PSrc", 1 }, { "Qual", 3 } }));
    ScopedModelData model(data);

    auto opened = platform::print::PrintPanelHost::open({ "Desk_7", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
    ASSERT_TRUE(opened) << opened.error().describe();
    // A reference into `opened`, valid as long as that stays in scope.
    auto& host = **opened;
    EXPECT_EQ(host.paneNames(), (std::vector<std::string> { "Print Settings", "Colour" }));

    // One command a line; a line starting with # is passed over. `show` puts a pane into the
    // window, which the contentView check needs, and `settings` prints the stored values that the
    // PMCopies check searches.
    auto output = host.runScript("# the dialog's own fields\nshow Print Settings\ncopies 3\npages 2-4\n"
                                 "job-name Host job\ncollate off\nsettings\n");
    ASSERT_TRUE(output) << output.error().describe();
    EXPECT_NE(output->find("com.apple.print.PrintSettings.PMCopies=3"), std::string::npos) << *output;
    EXPECT_NE(host.window().contentView(), nullptr) << "the shown pane is the window's content";

    const auto page = sandbox.host("/private/tmp/page.txt");
    writeFile(page, "one page of text\n");
    // A second script on the same host: the copies, pages and job name set by the first still
    // hold, as the job's attributes show. Its output starts with "job ", so substr(4) leaves the
    // number, and stoi stops at whatever follows the digits.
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

    // One bad line for each kind of refusal: a count below 1, a reversed range, an unknown
    // command, an unknown pane, and a word other than on or off.
    for (const char* bad : { "copies 0", "pages 4-2", "frobnicate", "show Nothing", "collate maybe" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(host.run(bad));
    }
    // Giving the plug-in's path does not make up for a queue the scheduler does not know.
    EXPECT_FALSE(platform::print::PrintPanelHost::open({ "Nobody", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" }));
}

// The page format handed to the plug-in is of the paper chosen from the queue's PPD (A4 for a queue
// without one), and the job carries the choice.
TEST(PrintPanelHost, ThePageFormatIsOfThePaperChosenAndTheJobCarriesIt)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(server.addQueue("Photo_7", "Photo printer", "Room 12", SUITE_SOURCE_DIR "/print-dialog/tests/data/small-photo-papers.ppd"));
    ASSERT_TRUE(server.addQueue("Desk_7", "Desk printer", "Room 12", SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd"));
    ASSERT_TRUE(server.addQueue("Plain", "No PPD", "Room 12"));
    for (const char* queue : { "Photo_7", "Desk_7", "Plain" })
        ASSERT_TRUE(server.pause(queue)) << "the job stays to be read back";
    DriverSandbox sandbox;
    sandbox.writePlugInBundle();
    ScopedModelData model(standardModelData());
    const auto page = sandbox.host("/private/tmp/page.txt");
    writeFile(page, "one page of text\n");

    using Rect = std::vector<double>;
    const struct {
        const char* queue;
        const char* script;
        const char* paper;
        // Top, left, bottom and right in points. The 4x6 sheet is 432 by 288, six by four inches
        // at 72 to the inch; a margin of 8.4 leaves 8.4 to 423.6 and 8.4 to 279.6. A6.Fullbleed
        // and the queue without a PPD have no margins, so their two rectangles are equal.
        Rect paperRect, pageRect;
        // The job's PageSize; "" for none.
        const char* pageSize;
    } cases[] = {
        { "Photo_7", "", "4x6", { 0, 0, 432, 288 }, { 8.4, 8.4, 423.6, 279.6 }, "4x6" },
        { "Photo_7", "paper A6\n", "A6", { 0, 0, 420, 298 }, { 8.4, 8.4, 411.6, 289.6 }, "A6" },
        { "Photo_7", "show Colour\npaper A6.Fullbleed\n", "A6.Fullbleed", { 0, 0, 420, 298 }, { 0, 0, 420, 298 }, "A6.Fullbleed" },
        { "Desk_7", "", "A4", { 0, 0, 842, 595 }, { 8, 8, 834, 587 }, "A4" },
        { "Plain", "", "A4", { 0, 0, 842, 595 }, { 0, 0, 842, 595 }, "" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.queue) + " " + entry.script);
        // The record outlives a host. Left in place, an earlier round's paper could satisfy the
        // check, and the Plain round, which expects none, would find one.
        ScopedModelData::current().remove("AppliedPaperSize");
        auto opened = platform::print::PrintPanelHost::open({ entry.queue, std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
        ASSERT_TRUE(opened) << opened.error().describe();
        auto& host = **opened;
        // Showing a pane first puts the change of paper after the plug-in has read the first
        // format, so it has to hear of the new one. An empty script keeps the queue's default
        // paper.
        auto output = host.runScript(std::string("show Print Settings\n") + entry.script + "settings\n");
        ASSERT_TRUE(output) << output.error().describe();
        EXPECT_EQ(host.paper().id(), entry.paper);
        // The plug-in read it and handed it to the driver: as it loaded, and as it heard of a change.
        const auto applied = ScopedModelData::current().get("AppliedPaperSize");
        // An empty pageSize marks the queue without a PPD. Its paper has the id A4 but no
        // PMPaperName, so no paper reaches the driver and the job gets no PageSize.
        if (*entry.pageSize) {
            EXPECT_EQ(applied.get("Name").toString(), entry.paper);
            EXPECT_EQ(applied.get("Paper"), platform::Value::array({ entry.paperRect[0], entry.paperRect[1], entry.paperRect[2], entry.paperRect[3] }));
        } else {
            EXPECT_TRUE(applied.isNull()) << "a paper without a name is not handed on";
        }
        EXPECT_NE(output->find(std::string("paper ") + entry.paper + "\n"), std::string::npos) << *output;
        for (const auto& [key, expected] : { std::pair { "com.apple.print.PaperInfo.PMUnadjustedPaperRect", entry.paperRect },
                 std::pair { "com.apple.print.PaperInfo.PMUnadjustedPageRect", entry.pageRect } }) {
            SCOPED_TRACE(key);
            const auto rect = host.pageFormat().get(key);
            ASSERT_TRUE(rect.isArray() && rect.size() == 4) << rect.toString();
            // Values such as 8.4 are not exact in binary, so the edges are compared within a
            // hundredth of a point.
            for (std::size_t edge = 0; edge < 4; ++edge)
                EXPECT_NEAR(rect.asArray()[edge].toReal(), expected[edge], 0.01) << "edge " << edge;
        }
        EXPECT_EQ(host.pageFormat().get("com.apple.print.PaperInfo.PMPaperName").toString(), *entry.pageSize ? entry.paper : "");

        auto job = host.print(page);
        ASSERT_TRUE(job) << job.error().describe();
        auto attributes = PrivateCupsServer::jobAttributes(*job);
        EXPECT_EQ(attributes["PageSize"], entry.pageSize);
    }
}

TEST(PrintPanelHost, APaperSizeThePpdDoesNotOfferIsRefusedAndThePaperStays)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(server.addQueue("Photo_7", "Photo printer", "Room 12", SUITE_SOURCE_DIR "/print-dialog/tests/data/small-photo-papers.ppd"));
    ASSERT_TRUE(server.addQueue("Plain", "No PPD", "Room 12"));
    DriverSandbox sandbox;
    sandbox.writePlugInBundle();
    ScopedModelData model(standardModelData());
    // Everything after the command word is the name: nothing at all gives "", and "4 x 6 in" keeps
    // its spaces and is not matched to 4x6. Plain refuses even A4, the paper it already has,
    // because there is no PPD to choose from.
    const struct {
        const char* queue;
        const char* line;
        const char* reason;
    } cases[] = {
        { "Photo_7", "paper A4", "no paper size \"A4\": the queue's PPD offers 4x6, 4x6.Fullbleed, A6, A6.Fullbleed" },
        { "Photo_7", "paper", "no paper size \"\": the queue's PPD offers 4x6, 4x6.Fullbleed, A6, A6.Fullbleed" },
        { "Photo_7", "paper 4 x 6 in", "no paper size \"4 x 6 in\": the queue's PPD offers 4x6, 4x6.Fullbleed, A6, A6.Fullbleed" },
        { "Plain", "paper A4", "no paper size \"A4\": the queue's PPD offers none, the paper stays A4" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.queue) + " " + entry.line);
        auto opened = platform::print::PrintPanelHost::open({ entry.queue, std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
        ASSERT_TRUE(opened) << opened.error().describe();
        auto& host = **opened;
        // A plain copy could share the host's dictionary and change along with it, so the last
        // comparison would hold whatever the command did. The deep copy keeps the state from
        // before.
        const auto before = host.pageFormat().deepCopy();
        auto refused = host.run(entry.line);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code(), platform::print::PrintPanelHost::NoSuchPaper);
        EXPECT_EQ(refused.error().message(), entry.reason);
        EXPECT_EQ(host.pageFormat(), before);
    }
}

} // namespace

namespace {

// The demo model's queue as its installed driver leaves it: the PPD names the plug-in and the driver
// folder, where the plug-in finds the model's driver data and its panes.
void installDemoDriver(const DriverSandbox& sandbox, bool withPlugIn = true)
{
    namespace fs = std::filesystem;
    const fs::path machine
        = sandbox.host("/Library/Printers/NORVO/Dropline2/Machine/NVDemo300.bundle/Contents/Resources");
    // The parent folders must exist first, since copy does not make them. Copying a folder onto an
    // existing one puts its contents straight into Resources.
    fs::create_directories(machine);
    fs::copy(SUITE_SOURCE_DIR "/driver/queue/data/machine", machine, fs::copy_options::recursive);
    // Leaves the model's data in place with no plug-in at the path the PPD names.
    if (!withPlugIn)
        return;
    const fs::path plugIn = sandbox.host("/Library/Printers/NORVO/Dropline2/PDE/Calderin.plugin");
    fs::create_directories(plugIn.parent_path());
    // Linked, not copied, so the build's own plug-in is the one loaded. The link's parent folder
    // has to exist by now, and a relative target would be resolved from the link's folder.
    fs::create_directory_symlink(std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin", plugIn);
}

} // namespace

// What "lpadmin -p Q -o ..." saves for the queue (CUPS's "Set Default Options") is where the panes start;
// a person's choice in them then wins, and the job carries what the panes show.
TEST(PrintPanelHost, ThePanesStartFromTheQueuesSavedDefaultsAndAPersonsChoiceWins)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(
        server.addQueue("Demo", "Demo printer", "Room 1", SUITE_SOURCE_DIR "/driver/queue/ppd/NV-Demo-300.ppd"));
    ASSERT_TRUE(server.pause("Demo")) << "the jobs stay to be read back";
    DriverSandbox sandbox;
    installDemoDriver(sandbox);
    const auto page = sandbox.host("/private/tmp/page.txt");
    writeFile(page, "one page of text\n");
    // quality and redEye are what the panes show before a choice, jobQuality and jobRedEye what
    // the job carries after `choices`. The rows run in order on one queue: the third saves nothing
    // and starts from High, red eye on and A6 because what the second saved with lpadmin still
    // holds.
    const struct {
        const char* what;
        std::vector<std::string> saved;
        const char* choices;
        const char* quality;
        bool redEye;
        const char* jobQuality;
        const char* jobRedEye;
        const char* paper;
    } cases[] = {
        { "the PPD's own defaults", {}, "", "Normal", false, "Normal", "0", "4x6" },
        { "what lpadmin -o saved", { "-o", "cupsPrintQuality=High", "-o", "NVIJ_REye=1", "-o", "media-default=A6" }, "",
            "High", true, "High", "1", "A6" },
        { "a person's choice over them", {}, "show Print Settings\nchoose quality 0\nshow Colour\nclick redEye\n",
            "High", true, "Draft", "0", "A6" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        if (!entry.saved.empty()) {
            auto arguments = entry.saved;
            arguments.insert(arguments.begin(), { "-p", "Demo" });
            ASSERT_TRUE(PrivateCupsServer::run("/usr/sbin/lpadmin", arguments));
        }
        // No plug-in path is given, so it is found through the PPD, at the place where
        // installDemoDriver linked it.
        auto opened = platform::print::PrintPanelHost::open({ "Demo", {} });
        ASSERT_TRUE(opened) << opened.error().describe();
        auto& host = **opened;
        EXPECT_EQ(host.paper().id(), entry.paper) << "the saved media is the paper";
        // A control is looked up while its pane is in the window, so each lookup follows its own
        // show.
        ASSERT_TRUE(host.run("show Print Settings"));
        auto* quality = host.window().findView<platform::ui::PopUpButton>("quality");
        ASSERT_NE(quality, nullptr);
        EXPECT_EQ(quality->titleOfSelectedItem(), entry.quality);
        ASSERT_TRUE(host.run("show Colour"));
        auto* redEye = host.window().findView<platform::ui::Button>("redEye");
        ASSERT_NE(redEye, nullptr);
        EXPECT_EQ(redEye->state() == platform::ui::ControlState::On, entry.redEye);

        auto job = host.runScript(std::string(entry.choices) + "print " + page.string() + "\n");
        ASSERT_TRUE(job) << job.error().describe();
        // In the third row, choose 0 picks Draft and the click turns red eye from on to off, so
        // that job has Draft and 0 while A6 stays. substr(4) relies on show, choose and click
        // printing nothing ahead of "job ".
        auto attributes = PrivateCupsServer::jobAttributes(std::stoi(job->substr(4)));
        EXPECT_EQ(attributes["cupsPrintQuality"], entry.jobQuality);
        EXPECT_EQ(attributes["NVIJ_REye"], entry.jobRedEye);
        EXPECT_EQ(attributes["PageSize"], entry.paper);
    }
}

// A queue whose PPD names no plug-in has its own controls: a script drives and prints them as a person
// would. One whose PPD names a plug-in that is not there is refused, unless the queue's own controls are
// asked for, which then come with the reason.
TEST(PrintPanelHost, AQueueWithoutItsPlugInHasItsOwnControls)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(server.addQueue(
        "Office", "Office printer", "Room 3", SUITE_SOURCE_DIR "/print-dialog/tests/data/generic-office.ppd"));
    ASSERT_TRUE(
        server.addQueue("Demo", "Demo printer", "Room 1", SUITE_SOURCE_DIR "/driver/queue/ppd/NV-Demo-300.ppd"));
    ASSERT_TRUE(server.pause("Office"));
    // installDemoDriver is not called, so the plug-in the Demo PPD names is not there, while the
    // Office PPD names none. That difference decides between a refusal and an empty
    // plugInProblem().
    DriverSandbox sandbox;
    const auto page = sandbox.host("/private/tmp/page.txt");
    writeFile(page, "one page of text\n");

    auto office = platform::print::PrintPanelHost::open({ "Office", {} });
    ASSERT_TRUE(office) << office.error().describe();
    EXPECT_EQ((*office)->paneNames(), std::vector<std::string> { "Printer Options" });
    EXPECT_EQ((*office)->plugInProblem(), "");
    // Index 2 is the third choice, DuplexTumble. Resolution is not touched and still has to be
    // listed, with its default of 600dpi.
    auto output
        = (*office)->runScript("show Printer Options\nchoose Duplex 2\nsettings\nprint " + page.string() + "\n");
    ASSERT_TRUE(output) << output.error().describe();
    EXPECT_NE(output->find("option Duplex=DuplexTumble\n"), std::string::npos) << *output;
    EXPECT_NE(output->find("option Resolution=600dpi\n"), std::string::npos) << "every option as shown: " << *output;
    // The settings come before the job line in this output, so the number is taken from after the
    // last "job " and not from a fixed place.
    EXPECT_EQ(PrivateCupsServer::jobAttributes(std::stoi(output->substr(output->rfind("job ") + 4)))["Duplex"],
        "DuplexTumble");

    auto refused = platform::print::PrintPanelHost::open({ "Demo", {} });
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message().find(
                  "names (*APDialogExtension \"/Library/Printers/NORVO/Dropline2/PDE/Calderin.plugin\") is not at"),
        std::string::npos)
        << refused.error().message();
    // The third value asks for the queue's own controls. The missing plug-in then no longer fails
    // the open, and its reason moves to plugInProblem().
    auto own = platform::print::PrintPanelHost::open({ "Demo", {}, true });
    ASSERT_TRUE(own) << own.error().describe();
    EXPECT_EQ((*own)->paneNames(), std::vector<std::string> { "Printer Options" });
    EXPECT_NE((*own)->plugInProblem().find("is not at"), std::string::npos) << (*own)->plugInProblem();
    ASSERT_TRUE((*own)->run("show Printer Options"));
    // The popup goes by the PPD option's name, cupsPrintQuality, and not by `quality`, the name in
    // the plug-in's pane.
    EXPECT_EQ(
        (*own)->window().findView<platform::ui::PopUpButton>("cupsPrintQuality")->titleOfSelectedItem(), "Normal");
}
