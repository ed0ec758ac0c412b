// Tests of the printer and the destination session against a CUPS server of the test's own.
#include <testing/PrivateCupsServer.h>

#include <platform/print/DestinationSession.h>
#include <platform/print/Printer.h>

#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace platform;
using namespace platform::print;

namespace {

// The path points into the source tree, so tests that need a changed PPD write their own copy and
// leave this one alone. The file also serves as a plain text document for the print jobs.
const std::string kPPD = std::string(SUITE_SOURCE_DIR) + "/platform/print/tests/data/model7.ppd";

// GoogleTest builds a new fixture for each test, so queues, defaults and pauses made in one test
// are not seen by the next. The two queues are a contrast: Desk_7 has a description, a location
// and a PPD, while Plain has none of them and serves the fallback and error cases.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so the tests may take the
        // server and both queues for granted.
        ASSERT_TRUE(server.isReady());
        ASSERT_TRUE(server.addQueue("Desk_7", "Desk printer", "Room 12", kPPD));
        ASSERT_TRUE(server.addQueue("Plain", "", "", {}));
    }
    PrivateCupsServer server;
};

TEST_F(PrinterTest, readsTheQueueAttributes)
{
    auto printer = Printer::fromIdentifier("Desk_7");
    ASSERT_TRUE(printer) << printer.error().describe();
    EXPECT_EQ((*printer)->identifier(), "Desk_7");
    EXPECT_EQ((*printer)->name(), "Desk printer");
    EXPECT_EQ((*printer)->location(), "Room 12");
    EXPECT_EQ((*printer)->deviceURI(), "file:///dev/null");
    EXPECT_NE((*printer)->queueURI().find("/printers/Desk_7"), std::string::npos);
    EXPECT_FALSE((*printer)->hostName().empty());
    EXPECT_FALSE((*printer)->makeAndModel().empty());
    EXPECT_EQ((*printer)->state(), Printer::State::Idle);
    EXPECT_FALSE((*printer)->isRemote());
    EXPECT_FALSE((*printer)->isPool());
    EXPECT_TRUE((*printer)->poolMembers().empty());
}

TEST_F(PrinterTest, aQueueWithoutDescriptionIsNamedByItsIdentifier)
{
    auto printer = Printer::fromIdentifier("Plain");
    ASSERT_TRUE(printer) << printer.error().describe();
    EXPECT_EQ((*printer)->name(), "Plain");
}

TEST_F(PrinterTest, unknownOrMalformedIdentifiersNameNoPrinter)
{
    // "Nobody" is well formed but names no queue; the others are empty or hold a slash, a space or
    // a hash, which CUPS does not allow in queue names. Both kinds must end in the same error
    // code, so callers need not tell them apart.
    for (const char* identifier : { "Nobody", "", "a/b", "two words", "x#y" }) {
        SCOPED_TRACE(identifier);
        auto printer = Printer::fromIdentifier(identifier);
        ASSERT_FALSE(printer);
        EXPECT_EQ(printer.error().code(), Printer::NoSuchPrinter);
    }
}

TEST_F(PrinterTest, aPoolListsItsMembers)
{
    ASSERT_TRUE(server.addPool("Floor", { "Desk_7", "Plain" }));
    auto pool = Printer::fromIdentifier("Floor");
    ASSERT_TRUE(pool) << pool.error().describe();
    EXPECT_TRUE((*pool)->isPool());
    // Vectors compare element by element, so the members must come back in the order given to
    // addPool().
    EXPECT_EQ((*pool)->poolMembers(), (std::vector<std::string> { "Desk_7", "Plain" }));
}

TEST_F(PrinterTest, knowsWhetherItIsTheDefault)
{
    // The default is set before either printer is looked up, so the test does not depend on
    // whether isDefault() reads the server at lookup or at the call.
    ASSERT_TRUE(server.setDefault("Plain"));
    EXPECT_TRUE((*Printer::fromIdentifier("Plain"))->isDefault());
    EXPECT_FALSE((*Printer::fromIdentifier("Desk_7"))->isDefault());
}

TEST_F(PrinterTest, opensTheQueuePPD)
{
    auto ppd = (*Printer::fromIdentifier("Desk_7"))->openPPD();
    ASSERT_TRUE(ppd) << ppd.error().describe();
    EXPECT_FALSE((*ppd)->modelName().empty());
    // Plain was added with an empty PPD path, and a queue without a PPD gives an error of its own
    // rather than an empty PPD.
    auto none = (*Printer::fromIdentifier("Plain"))->openPPD();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().code(), Printer::NoPPD);
}

// What the server keeps as the queue's job defaults ("lpadmin -o media-default=A6") comes with the
// options saved for its jobs; a printer of no queue has none.
TEST_F(PrinterTest, knowsTheOptionsSavedForItsJobs)
{
    ASSERT_TRUE(PrivateCupsServer::run("/usr/sbin/lpadmin", { "-p", "Desk_7", "-o", "media-default=Letter" }));
    // The printer is looked up after lpadmin has run. The option was set as "media-default" and is
    // expected back as "media", the name a job would use.
    const auto saved = (*Printer::fromIdentifier("Desk_7"))->savedOptions();
    // The pair is searched for, not compared with the whole list, because the server may report
    // other defaults beside it.
    EXPECT_NE(
        std::find(saved.begin(), saved.end(), std::pair<std::string, std::string>("media", "Letter")), saved.end())
        << ::testing::PrintToString(saved);
    EXPECT_TRUE(Printer::generic()->savedOptions().empty());
    auto ppd = (*Printer::fromIdentifier("Desk_7"))->openPPD();
    ASSERT_TRUE(ppd);
    (*ppd)->markOptions(saved);
    // The saved option is called "media" but the PPD's own keyword is PageSize, so this checks
    // that markOptions() carries one over to the other.
    EXPECT_EQ((*ppd)->chosenChoice("PageSize"), "Letter");
}

TEST_F(PrinterTest, listsTheResolutionsOfItsPPD)
{
    std::ifstream in(kPPD);
    std::stringstream text;
    text << in.rdbuf();
    std::string ppd = text.str();
    // The new group goes in front of the PageSize group's opening line, so it stands whole between
    // groups and not inside one.
    auto at = ppd.find("*OpenUI *PageSize");
    ASSERT_NE(at, std::string::npos);
    ppd.insert(at, "*OpenUI *Resolution/Resolution: PickOne\n*DefaultResolution: 600dpi\n"
                   "*Resolution 300dpi/300 dpi: \"\"\n*Resolution 600x1200dpi/Fine: \"\"\n*CloseUI: *Resolution\n");
    std::string path = server.socketPath() + ".ppd";
    ASSERT_TRUE(File::writeAtomically(path, ppd));
    ASSERT_TRUE(server.addQueue("Fine", "", "", path));
    auto printer = *Printer::fromIdentifier("Fine");
    std::vector<std::pair<int, int>> found;
    for (auto resolution : printer->resolutions())
        found.emplace_back(resolution.horizontal, resolution.vertical);
    // A choice with one number counts for both axes: "300dpi" gives 300 by 300, while
    // "600x1200dpi" gives 600 by 1200. The default, 600dpi, is not among the choices and adds no
    // entry.
    EXPECT_EQ(found, (std::vector<std::pair<int, int>> { { 300, 300 }, { 600, 1200 } }));
}

TEST_F(PrinterTest, sendsAFileAsAJob)
{
    auto printer = *Printer::fromIdentifier("Desk_7");
    EXPECT_FALSE(printer->documentFormats().empty());
    auto job = printer->printFile(kPPD, "text/plain", "a test job");
    ASSERT_TRUE(job) << job.error().describe();
    EXPECT_GT(*job, 0);
    // The queue is good and the file is not, which reads as JobRefused. The generic printer below
    // gets a readable file but has no queue, which reads as NoSuchPrinter.
    auto missing = printer->printFile("/nonexistent/file.pdf", "application/pdf", "gone");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), Printer::JobRefused);
    EXPECT_EQ(Printer::generic()->printFile(kPPD, "text/plain", "x").error().code(), Printer::NoSuchPrinter);
}

TEST_F(PrinterTest, aJobCarriesItsOptions)
{
    auto printer = *Printer::fromIdentifier("Desk_7");
    // The options are an ordered list that may repeat a name: copies is given as 3 and then as 2,
    // and the job must carry 2.
    auto job = printer->printFile(kPPD, "text/plain", "with options",
        { { "copies", "3" }, { "page-ranges", "2-4" }, { "NVIJ_Qual", "5" }, { "copies", "2" } });
    ASSERT_TRUE(job) << job.error().describe();
    // The job is read back with a raw IPP request instead of through Printer, so the checks see
    // what the server stored and not what the sender believes it sent.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", *job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    // cupsDoRequest() frees the request itself, so the response is all that is left to delete at
    // the end.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ASSERT_NE(response, nullptr);
    // Looking up by type is part of the check: copies must have arrived as an integer and
    // page-ranges as a range, not as text. IPP_TAG_ZERO matches any type, so the queue's own
    // option is free in that respect.
    ipp_attribute_t* copies = ippFindAttribute(response, "copies", IPP_TAG_INTEGER);
    ipp_attribute_t* ranges = ippFindAttribute(response, "page-ranges", IPP_TAG_RANGE);
    ipp_attribute_t* quality = ippFindAttribute(response, "NVIJ_Qual", IPP_TAG_ZERO);
    ASSERT_TRUE(copies && ranges && quality);
    EXPECT_EQ(ippGetInteger(copies, 0), 2) << "the later option wins";
    int upper = 0;
    // ippGetRange() returns the lower bound and writes the upper one through the pointer, so "2-4"
    // reads as 2 and 4.
    EXPECT_EQ(ippGetRange(ranges, 0, &upper), 2);
    EXPECT_EQ(upper, 4);
    EXPECT_STREQ(ippGetString(quality, 0, nullptr), "5");
    ippDelete(response);
}

TEST_F(PrinterTest, theLiveStateIsAskedAnew)
{
    auto printer = *Printer::fromIdentifier("Plain");
    auto live = printer->liveState();
    ASSERT_TRUE(live) << live.error().describe();
    EXPECT_EQ(live->state, Printer::State::Idle);
    EXPECT_TRUE(live->reasons.empty()) << "\"none\" is no reason";
    ASSERT_TRUE(server.pause("Plain"));
    live = printer->liveState(std::chrono::seconds(0));
    ASSERT_TRUE(live) << live.error().describe();
    EXPECT_EQ(live->state, Printer::State::Stopped) << "the snapshot says idle, the server stopped";
    // state() still gives what was read at lookup, even after liveState() on the same object has
    // returned Stopped: asking live does not refresh the printer.
    EXPECT_EQ(printer->state(), Printer::State::Idle);
    EXPECT_EQ(Printer::generic()->liveState().error().code(), Printer::NoSuchPrinter);
}

TEST(PrinterCommandTest, aCommandJobReachesTheQueuesCommandFilterAndItsReasonsReadBackInServerOrder)
{
    // This test starts a server of its own because it needs the programs option, which the
    // fixture's server is not given.
    PrivateCupsServer::Options options;
    options.programs = std::string(SUITE_SOURCE_DIR) + "/platform/print/tests/data/cups";
    PrivateCupsServer server(options);
    ASSERT_TRUE(server.isReady());
    std::ifstream in(kPPD);
    std::stringstream text;
    text << in.rdbuf();
    std::string ppd = text.str();
    // The line makes state-poster the queue's filter for CUPS command files. It needs a
    // "*cupsFilter:" line in the PPD to stand before; without one, insert() throws
    // std::out_of_range.
    ppd.insert(ppd.find("*cupsFilter:"), "*cupsFilter: \"application/vnd.cups-command 0 state-poster\"\n");
    const std::string path = server.socketPath() + ".ppd";
    ASSERT_TRUE(File::writeAtomically(path, ppd));
    ASSERT_TRUE(server.addQueue("Commanded", "", "", path));
    auto printer = *Printer::fromIdentifier("Commanded");

    // Waits, bounded, until the reasons read as `expected`; the last reasons read.
    auto waitForReasons = [&](const std::vector<std::string>& expected) {
        std::vector<std::string> reasons;
        auto& loop = RunLoop::current();
        // The job runs in the server's own time, so the reasons are polled every 20 ms while the
        // loop runs. A failed query leaves the last reasons read in place.
        auto probe = loop.addRepeatingTimer(std::chrono::milliseconds(20), [&] {
            if (auto live = printer->liveState())
                reasons = live->reasons;
        });
        // Whether the wait timed out is not looked at here: the caller compares the returned
        // reasons, so a time-out shows up as a difference between expected and actual reasons.
        loop.runUntil([&] { return reasons == expected; }, std::chrono::minutes(1));
        // The timer's callback writes to the local reasons by reference, so it must be cancelled
        // before this function returns.
        probe.cancel();
        return reasons;
    };
    // The names are deliberately out of alphabetical order, so a list that had been sorted on the
    // way would fail the comparison.
    ASSERT_TRUE(printer->sendCommand("+zeta-report,alpha-report", "Printer State"));
    EXPECT_EQ(waitForReasons({ "zeta-report", "alpha-report" }), (std::vector<std::string> { "zeta-report", "alpha-report" }))
        << "reasons a command filter posts stay after its job";
    // A leading minus takes back just the reason it names; alpha-report, set by the earlier job,
    // must remain.
    ASSERT_TRUE(printer->sendCommand("-zeta-report", "Printer State"));
    EXPECT_EQ(waitForReasons({ "alpha-report" }), (std::vector<std::string> { "alpha-report" }));

    for (const char* command : { "", "two\nlines" }) {
        auto refused = printer->sendCommand(command, "bad");
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code(), Printer::JobRefused);
    }
}

TEST_F(PrinterTest, theSessionTakesItsPrinterByIdentifier)
{
    auto session = makeRef<DestinationSession>();
    EXPECT_FALSE(session->currentPrinter());
    ASSERT_TRUE(session->setCurrentPrinterWithIdentifier("Desk_7"));
    EXPECT_EQ(session->currentPrinter()->identifier(), "Desk_7");
    // A failed choice keeps the printer chosen before.
    EXPECT_FALSE(session->setCurrentPrinterWithIdentifier("Nobody"));
    // A null printer is refused like an unknown identifier and does not clear the choice.
    EXPECT_FALSE(session->setCurrentPrinter(nullptr));
    EXPECT_EQ(session->currentPrinter()->identifier(), "Desk_7");
}

} // namespace

TEST(DestinationSessionTest, acceptsOnlyDestinationsItCanServe)
{
    // Type 1 needs neither format nor location. Type 2 is refused with an empty or an http
    // location and accepted with a file one, and type 5 is refused without a location. Types 0, 4
    // and 6 are refused here.
    struct Case {
        std::uint16_t type;
        const char* format;
        const char* location;
        bool accepted;
    } cases[] = {
        { 1, "", "", true },
        { 1, "application/postscript", "", true },
        { 2, "application/pdf", "file:///tmp/out.pdf", true },
        { 2, "application/pdf", "", false },
        { 2, "application/pdf", "http://host/out.pdf", false },
        { 4, "application/postscript", "", false },
        { 0, "", "", false },
        { 6, "", "", false },
        { 5, "application/pdf", "file:///Library/PDF%20Services/Save", true },
        { 5, "application/pdf", "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.format + " " + c.location);
        // A new session for each case means that a refused destination is checked against the
        // starting type, Printer, and not against what an earlier case left behind.
        auto session = makeRef<DestinationSession>();
        EXPECT_EQ(bool(session->setDestination(c.type, c.format, c.location)), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(session->destinationType(), DestinationSession::DestinationType::Printer);
        }
    }
    auto session = makeRef<DestinationSession>();
    // An empty format is filled in for type 2: it reads back as application/pdf.
    ASSERT_TRUE(session->setDestination(2, "", "file:///tmp/out.pdf"));
    EXPECT_EQ(session->destinationFormat(), "application/pdf");
    EXPECT_EQ(session->destinationLocation(), "file:///tmp/out.pdf");
    ASSERT_TRUE(session->setDestination(5, "", "file:///Library/PDF%20Services/Save"));
    EXPECT_EQ(session->destinationLocation(), "file:///Library/PDF%20Services/Save") << "the workflow is kept";
    // The same session is used again on purpose: going back to type 1 must drop both the location
    // passed here and the workflow kept from the call before.
    ASSERT_TRUE(session->setDestination(1, "", "file:///ignored"));
    EXPECT_EQ(session->destinationLocation(), "");
}
