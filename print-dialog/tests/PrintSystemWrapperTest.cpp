// Tests of the wrappers of the print system's objects: ownership of the held object, the status
// convention, the print session's data and destination, and the printer read from a queue.
#include "CalderinTestSupport.h"
#include <testing/PrivateCupsServer.h>

#include <calderin/CDRXV2PMObject.h>
#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPaper.h>
#include <calderin/CDRXV2PMPaperList.h>
#include <calderin/CDRXV2PMPrinter.h>
#include <calderin/CDRXV2PrintSession.h>

#include <platform/core/URL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <limits>

using calderin_test::ScopedOSVersion;
using platform::Value;
using platform::print::DestinationSession;
using platform::print::Printer;
using platform::print::PrintSession;

namespace {

// These tests check the wrappers around the print system's objects against real objects and a
// private CUPS server. Reference counts show who owns what: a wrapper either retains the object it
// is given or takes over the caller's reference, and gives it back when it ends or takes another.
// The session tests need no server; the printer tests add queues to one first and then look them
// up by ID. The last fixture opens the dialog as well, to see that an attached printer overrides
// the model data. Held is merely an object with a count to watch.
class Held : public platform::Object { };

TEST(PMObjectTest, emptyWrapperRetainsAndReleasesNothing)
{
    auto wrapper = platform::makeRef<CDRXV2PMObject>();
    EXPECT_FALSE(wrapper->isValid());
    // With nothing held, retaining and releasing do nothing and still report success, so callers
    // need no check for an empty wrapper.
    EXPECT_EQ(wrapper->retainPMObject(), kDRXNoErr);
    EXPECT_EQ(wrapper->releasePMObject(), kDRXNoErr);
    EXPECT_EQ(wrapper->detach(), nullptr);
}

TEST(PMObjectTest, attachOwnsOrRetainsAndReleasesOnEnd)
{
    auto object = platform::makeRef<Held>();
    {
        auto wrapper = platform::makeRef<CDRXV2PMObject>();
        // The flag true makes the wrapper add its own reference: the count goes from the 1 of the
        // local reference to 2, and falls back to 1 when the block ends.
        wrapper->attach(object.get(), true);
        EXPECT_EQ(object->retainCount(), 2u);
        // The object held already, attached again, takes no second reference.
        wrapper->attach(object.get(), true);
        EXPECT_EQ(object->retainCount(), 2u);
        // Attaching the object already held changes nothing with the flag false either: the count
        // stays at 2, so the wrapper neither drops nor adds a reference.
        wrapper->attach(object.get(), false);
        EXPECT_EQ(object->retainCount(), 2u);
        EXPECT_TRUE(wrapper->isValid());
    }
    EXPECT_EQ(object->retainCount(), 1u);

    // Without the flag the wrapper takes over the caller's reference.
    auto other = platform::makeRef<Held>();
    auto wrapper = platform::makeRef<CDRXV2PMObject>();
    // This extra reference is the one the wrapper takes over, so the count stays at 2 after
    // attaching. Without it the wrapper would later release the reference that the local variable
    // owns.
    object->retain();
    wrapper->attach(object.get(), false);
    EXPECT_EQ(object->retainCount(), 2u);
    // Taking a new object releases the old one, so the first falls from 2 to 1 while the new one
    // rises to 2.
    wrapper->attach(other.get(), true);
    EXPECT_EQ(object->retainCount(), 1u);
    EXPECT_EQ(other->retainCount(), 2u);
}

TEST(PMObjectTest, detachHandsTheReferenceOver)
{
    auto object = platform::makeRef<Held>();
    auto wrapper = platform::makeRef<CDRXV2PMObject>();
    wrapper->attach(object.get(), true);
    const platform::Object* handed = wrapper->detach();
    EXPECT_EQ(handed, object.get());
    EXPECT_FALSE(wrapper->isValid());
    // The wrapper no longer holds anything, so its end leaves the count at 2.
    wrapper.reset();
    EXPECT_EQ(object->retainCount(), 2u);
    // After detaching, the caller owns the reference and has to release it by hand, or the object
    // is never freed.
    handed->release();
}

TEST(PrintSessionWrapperTest, sessionDataRoundTrips)
{
    CDRXV2PrintSession session;
    Value out;
    // Without a session every operation fails.
    EXPECT_EQ(session.setData("k", Value::integer(1)), kDRXParamErr);
    EXPECT_EQ(session.getData("k", out), kDRXParamErr);
    ASSERT_EQ(session.createSession(), kDRXNoErr);

    // Presence is answered as a status, not as a truth value: kDRXNoErr means the key is there and
    // kDRXParamErr that it is missing.
    EXPECT_EQ(session.isExistData("Count"), kDRXParamErr);
    ASSERT_EQ(session.setData("Count", std::int32_t { -7 }), kDRXNoErr);
    EXPECT_EQ(session.isExistData("Count"), kDRXNoErr);
    ASSERT_EQ(session.getData("Count", out), kDRXNoErr);
    EXPECT_EQ(out.toInteger(), -7);

    // The ends of the range and -1 show that the full width and the sign survive being stored as
    // session data.
    for (std::intptr_t value : { std::intptr_t { 0 }, std::intptr_t { -1 }, std::numeric_limits<std::intptr_t>::max(),
             std::numeric_limits<std::intptr_t>::min() }) {
        SCOPED_TRACE(value);
        // A start value that is none of those tested, so a read that writes nothing is noticed.
        std::intptr_t back = 12345;
        ASSERT_EQ(session.setDataAsPointer("Pointer", value), kDRXNoErr);
        ASSERT_EQ(session.getDataAsPointer("Pointer", back), kDRXNoErr);
        EXPECT_EQ(back, value);
    }
    std::intptr_t untouched = 3;
    ASSERT_EQ(session.setData("Text", Value("no number")), kDRXNoErr);
    // Text is not converted, and neither failure may write to the out value, which has to keep its
    // 3.
    EXPECT_EQ(session.getDataAsPointer("Text", untouched), kDRXParamErr);
    EXPECT_EQ(session.getDataAsPointer("Missing", untouched), kDRXParamErr);
    EXPECT_EQ(untouched, 3);
}

TEST(PrintSessionWrapperTest, wrapsTheHostSessionRetained)
{
    auto host = platform::makeRef<DestinationSession>();
    host->setDataInSession("kPMPPDReference", Value("/tmp/q.ppd"));
    {
        // The flag true makes the wrapper retain the host's session, so the host's own reference
        // is still good after the wrapper ends.
        CDRXV2PrintSession session(host.get(), true);
        EXPECT_EQ(host->retainCount(), 2u);
        EXPECT_EQ(session.isExistData("kPMPPDReference"), kDRXNoErr);
        // The returned status says whether the error could be stored, not what the error is. The
        // error itself goes to the host's session, as host->error() shows after clearing.
        EXPECT_EQ(session.setError(-9704), kDRXNoErr);
        EXPECT_EQ(session.getError(), -9704);
        EXPECT_EQ(session.clearError(), kDRXNoErr);
        EXPECT_EQ(host->error(), 0);
    }
    EXPECT_EQ(host->retainCount(), 1u);
    // A session that keeps no error refuses one.
    auto plain = platform::makeRef<PrintSession>();
    CDRXV2PrintSession session(plain.get(), true);
    EXPECT_EQ(session.setError(1), kDRXParamErr);
    // Where no error can be kept, reading still answers 0, which looks the same as no error.
    EXPECT_EQ(session.getError(), 0);
}

TEST(PrintSessionWrapperTest, destinationFillsOnlyWhatIsAsked)
{
    CDRXV2PrintSession session;
    ASSERT_EQ(session.createSession(), kDRXNoErr);
    auto settings = Value::dictionary();
    std::uint16_t type = 0;
    std::string format = "unchanged", location = "unchanged";
    // A null pointer means that value is not wanted. A new session answers type 1 without any
    // destination having been set.
    ASSERT_EQ(session.getDestination(settings, &type, nullptr, nullptr), kDRXNoErr);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(format, "unchanged");
    EXPECT_EQ(location, "unchanged");

    ASSERT_EQ(session.setDestination(settings, 2, "application/pdf", "file:///tmp/out.pdf"), kDRXNoErr);
    ASSERT_EQ(session.getDestination(settings, &type, &format, &location), kDRXNoErr);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(format, "application/pdf");
    EXPECT_EQ(location, "file:///tmp/out.pdf");

    // Refused destinations and missing print settings are -50, whatever the cause.
    EXPECT_EQ(session.setDestination(settings, 9, "", ""), kDRXParamErr);
    EXPECT_EQ(session.setDestination(Value(), 1, "", ""), kDRXParamErr);
    EXPECT_EQ(session.getDestination(Value(), &type, nullptr, nullptr), kDRXParamErr);

    Value list;
    // The number is a destination type: type 4 offers one format, while type 0 is refused.
    ASSERT_EQ(session.copyOutputFormatList(4, list), kDRXNoErr);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(session.copyOutputFormatList(0, list), kDRXParamErr);
}

TEST(PrintSessionWrapperTest, validateAndDefaultTakeDictionariesOnly)
{
    CDRXV2PrintSession session;
    ASSERT_EQ(session.createSession(), kDRXNoErr);
    auto pageFormat = Value::dictionary({ { "Orientation", 2 } });
    auto settings = Value::dictionary({ { "Copies", 3 } });
    // Both flags start as true, so finding false proves that validation wrote them.
    bool pageChanged = true, settingsChanged = true;
    ASSERT_EQ(session.validatePMObject(&pageFormat, &settings, &pageChanged, &settingsChanged), kDRXNoErr);
    EXPECT_FALSE(pageChanged);
    EXPECT_FALSE(settingsChanged);
    // Each argument may be left out, even all four. A ticket that is given has to be a dictionary,
    // so text is refused.
    EXPECT_EQ(session.validatePMObject(nullptr, nullptr, nullptr, nullptr), kDRXNoErr);
    Value notATicket("text");
    EXPECT_EQ(session.validatePMObject(nullptr, &notATicket, nullptr, nullptr), kDRXParamErr);

    // Defaulting empties the dictionary it is given, so the Copies entry is lost. The page format
    // was not passed and keeps its one entry.
    ASSERT_EQ(session.defaultPMObject(nullptr, &settings), kDRXNoErr);
    EXPECT_TRUE(settings.empty());
    EXPECT_EQ(pageFormat.size(), 1u);
    EXPECT_EQ(session.showPrintDialog(), kDRXParamErr);
}

// Sets up a private server with two queues for each test: Desk_7 with a name, a location and a
// PPD, and guest@far without any of these. The second serves the cases that need a queue without
// papers or with an at sign in its name.
class PrinterWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isReady());
        ASSERT_TRUE(server.addQueue("Desk_7", "Desk printer", "Room 12",
            std::string(SUITE_SOURCE_DIR) + "/platform/print/tests/data/model7.ppd"));
        ASSERT_TRUE(server.addQueue("guest@far", "", "", {}));
    }
    PrivateCupsServer server;
};

TEST_F(PrinterWrapperTest, readsThePrinterOfAQueue)
{
    CDRXV2PMPrinter printer;
    ASSERT_EQ(printer.createPMPrinterWithPrinterID("Desk_7"), kDRXNoErr);
    ASSERT_TRUE(printer.isValid());
    // The wrapper is the only owner here: looking the printer up leaves no second reference
    // behind.
    EXPECT_EQ(printer.getPMPrinter()->retainCount(), 1u);
    std::string text;
    EXPECT_EQ(printer.getPrinterID(text), kDRXNoErr);
    EXPECT_EQ(text, "Desk_7");
    EXPECT_EQ(printer.getPrinterName(text), kDRXNoErr);
    EXPECT_EQ(text, "Desk printer");
    EXPECT_EQ(printer.getLocation(text), kDRXNoErr);
    EXPECT_EQ(text, "Room 12");
    EXPECT_EQ(printer.getDeviceURI(text), kDRXNoErr);
    EXPECT_EQ(text, "file:///dev/null");
    // Only the status is checked, as the host name depends on where the test runs.
    EXPECT_EQ(printer.getHostName(text), kDRXNoErr);
    Printer::State state {};
    EXPECT_EQ(printer.getState(state), kDRXNoErr);
    EXPECT_EQ(state, Printer::State::Idle);
    EXPECT_FALSE(printer.isSharedPrinter());
    EXPECT_FALSE(printer.isPrinterPool());

    std::uint32_t count = 0;
    ASSERT_EQ(printer.getPrinterResolutionCount(count), kDRXNoErr);
    PMResolution resolution;
    // Resolutions are counted from 1 up to and including count, so 0 and count + 1 are both
    // refused. Papers, in contrast, are counted from 0.
    for (std::uint32_t index = 1; index <= count; ++index) {
        ASSERT_EQ(printer.getIndexedPrinterResolution(index, resolution), kDRXNoErr);
        EXPECT_GT(resolution.hRes, 0);
    }
    EXPECT_EQ(printer.getIndexedPrinterResolution(0, resolution), kDRXParamErr);
    EXPECT_EQ(printer.getIndexedPrinterResolution(count + 1, resolution), kDRXParamErr);
}

TEST_F(PrinterWrapperTest, thePaperListHoldsTheQueuesPageSizes)
{
    CDRXV2PMPrinter printer;
    ASSERT_EQ(printer.createPMPrinterWithPrinterID("Desk_7"), kDRXNoErr);
    auto list = platform::makeRef<CDRXV2PMPaperList>();
    EXPECT_EQ(list->getCount(), 0u);
    ASSERT_EQ(list->createPaperList(printer), kDRXNoErr);
    ASSERT_EQ(list->getCount(), 2u);

    auto paper = platform::makeRef<CDRXV2PMPaper>();
    const struct {
        const char* id;
        double width, height;
    } expected[] = { { "A4", 595, 842 }, { "Letter", 612, 792 } };
    for (std::uint32_t index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        // The same paper wrapper is filled again on each pass and lets go of the paper before.
        ASSERT_EQ(list->getPMPaperAt(index, *paper), kDRXNoErr);
        std::string text;
        EXPECT_EQ(paper->getPaperID(text), kDRXNoErr);
        EXPECT_EQ(text, expected[index].id);
        EXPECT_EQ(paper->getPPDPaperName(text), kDRXNoErr);
        EXPECT_EQ(text, expected[index].id);
        EXPECT_FALSE(paper->isCustomPaper());
        PMRect size, margins;
        ASSERT_EQ(paper->getPaperSize(size), kDRXNoErr);
        EXPECT_EQ(size.right, expected[index].width);
        EXPECT_EQ(size.bottom, expected[index].height);
        ASSERT_EQ(paper->getPaperMargin(margins), kDRXNoErr);
        EXPECT_EQ(margins.top, 8);
        EXPECT_EQ(margins.left, 8);
    }
    // The list has two papers, so index 2 is just past the end. The failed call must leave the
    // paper from the last pass, Letter, in the wrapper.
    EXPECT_EQ(list->getPMPaperAt(2, *paper), kDRXParamErr);
    std::string id;
    ASSERT_EQ(paper->getPaperID(id), kDRXNoErr);
    EXPECT_EQ(id, "Letter");

    // Found by the exact ID only.
    EXPECT_TRUE(list->findPMPaper("A4", *paper));
    ASSERT_EQ(paper->getPaperID(id), kDRXNoErr);
    EXPECT_EQ(id, "A4");
    EXPECT_FALSE(list->findPMPaper("letter", *paper));
    EXPECT_FALSE(list->findPMPaper("", *paper));

    auto format = platform::makeRef<CDRXV2PMPageFormat>();
    ASSERT_EQ(format->createPageFormatWithPMPaper(printer, "Letter"), kDRXNoErr);
    PMRect paperRect, pageRect;
    ASSERT_EQ(format->getUnadjustedPaperRect(paperRect, pageRect), kDRXNoErr);
    EXPECT_EQ(paperRect.bottom, 792);
    // The page rectangle is the paper less its margins of 8: 612 wide gives a right edge of 604.
    EXPECT_EQ(pageRect.top, 8);
    EXPECT_EQ(pageRect.right, 604);
    // The queue's PPD has no such paper, so no page format can be made from it.
    EXPECT_EQ(format->createPageFormatWithPMPaper(printer, "Legal"), kDRXParamErr);

    ASSERT_EQ(format->createPageFormatWithPMPaper(printer, "Letter"), kDRXNoErr);
    ASSERT_EQ(format->setOrientation(2), kDRXNoErr);
    // Naming the formatting printer also replaces the paper, here Letter by A4, while the
    // orientation stays at 2. Code that wants a certain paper must therefore choose it after
    // naming the printer.
    ASSERT_EQ(format->setFormattingPrinterName(printer), kDRXNoErr);
    std::string name;
    EXPECT_EQ(format->getPaperName(name), kDRXNoErr);
    EXPECT_EQ(name, "A4");
    std::uint16_t orientation = 0;
    EXPECT_EQ(format->getOrientation(orientation), kDRXNoErr);
    EXPECT_EQ(orientation, 2);

    // A queue without a PPD offers no papers.
    ASSERT_EQ(printer.createPMPrinterWithPrinterID("guest@far"), kDRXNoErr);
    // The failed call also empties the list, which held two papers until now. Old papers must not
    // be offered for a new queue.
    EXPECT_EQ(list->createPaperList(printer), kDRXParamErr);
    EXPECT_EQ(list->getCount(), 0u);
    EXPECT_EQ(format->setFormattingPrinterName(printer), kDRXParamErr);
    // The page format can still give a paper name after the refusal, so it was not emptied.
    EXPECT_EQ(format->getPaperName(name), kDRXNoErr);
}

TEST_F(PrinterWrapperTest, anUnknownQueueLeavesTheWrapperEmpty)
{
    CDRXV2PMPrinter printer;
    ASSERT_EQ(printer.createPMPrinterWithPrinterID("Desk_7"), kDRXNoErr);
    // An unknown queue is not reported as an error: the status is kDRXNoErr, but the printer held
    // before is gone. Callers have to ask isValid() before they use the wrapper; the getters then
    // fail and leave their out values alone.
    EXPECT_EQ(printer.createPMPrinterWithPrinterID("Nobody"), kDRXNoErr);
    EXPECT_FALSE(printer.isValid());
    std::string text = "unchanged";
    EXPECT_EQ(printer.getPrinterID(text), kDRXParamErr);
    EXPECT_EQ(printer.getPrinterName(text), kDRXParamErr);
    Printer::State state {};
    EXPECT_EQ(printer.getState(state), kDRXParamErr);
    EXPECT_EQ(text, "unchanged");
}

TEST_F(PrinterWrapperTest, sharedMeansAnAtSignOnlyOnOlderSystems)
{
    // The at sign in the queue's name counts on 10.4 only. From 10.5 on the same queue is not
    // reported as shared.
    struct Case {
        const char* system;
        const char* queue;
        bool shared;
    } cases[] = {
        { "10.4.11", "guest@far", true },
        { "10.4.11", "Desk_7", false },
        { "10.5", "guest@far", false },
        { "10.15.7", "guest@far", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.queue);
        ScopedOSVersion version(c.system);
        CDRXV2PMPrinter printer;
        ASSERT_EQ(printer.createPMPrinterWithPrinterID(c.queue), kDRXNoErr);
        EXPECT_EQ(printer.isSharedPrinter(), c.shared);
    }
    // This version holds to the end of the test. Below 10.4 making any printer fails, even for a
    // queue that exists.
    ScopedOSVersion tooOld("10.3.9");
    CDRXV2PMPrinter printer;
    EXPECT_EQ(printer.createPMPrinterWithPrinterID("Desk_7"), kDRXParamErr);
    EXPECT_EQ(printer.createGenericPrinter(), kDRXParamErr);
}

TEST_F(PrinterWrapperTest, printsAFileURLOnly)
{
    CDRXV2PMPrinter printer;
    ASSERT_EQ(printer.createPMPrinterWithPrinterID("Desk_7"), kDRXNoErr);
    auto settings = Value::dictionary();
    auto pageFormat = Value::dictionary();
    Value types;
    // The list of types is only checked for being a filled array, since its contents depend on the
    // server.
    ASSERT_EQ(printer.getMimeTypes(settings, types), kDRXNoErr);
    EXPECT_TRUE(types.isArray());
    EXPECT_FALSE(types.empty());
    // The PPD doubles as a plain text file to print, as it is sure to exist.
    std::string file = platform::URL::fileURL(std::string(SUITE_SOURCE_DIR) + "/platform/print/tests/data/model7.ppd")
                           .toString();
    EXPECT_EQ(printer.printWithFile(settings, pageFormat, "text/plain", file), kDRXNoErr);
    // The three fail for different reasons: a scheme other than file, text that is no URL, and a
    // file that does not exist.
    for (const char* url : { "http://127.0.0.1/a.pdf", "not a url", "file:///nonexistent/a.pdf" }) {
        SCOPED_TRACE(url);
        EXPECT_EQ(printer.printWithFile(settings, pageFormat, "application/pdf", url), kDRXParamErr);
    }
    CDRXV2PMPrinter empty;
    EXPECT_EQ(empty.printWithFile(settings, pageFormat, "text/plain", file), kDRXParamErr);
}

// The make and model of a queue is the NickName of its PPD.
TEST_F(PrinterWrapperTest, modelNameEndsBeforeTheFirstBlankAndParenthesis)
{
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/platform/print/tests/data/model7.ppd");
    std::stringstream original;
    original << in.rdbuf();
    // The name is cut at the first blank followed by a parenthesis. "NORVO A (b) (c)" ends before
    // "(b)", not before "(c)", and "NORVO Model(7)" stays whole because no blank precedes the
    // parenthesis.
    struct Case {
        const char* nickName;
        const char* model;
    } cases[] = {
        { "NORVO Model 7 (Rev2)", "NORVO Model 7" },
        { "NORVO Model 7", "NORVO Model 7" },
        { "NORVO Model(7)", "NORVO Model(7)" },
        { "NORVO A (b) (c)", "NORVO A" },
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nickName);
        std::string text = original.str();
        auto at = text.find("*NickName: \"");
        ASSERT_NE(at, std::string::npos);
        // Replaces the entry up to the line's end but keeps the newline, so the next PPD entry
        // still starts on its own line.
        auto end = text.find('\n', at);
        text.replace(at, end - at, std::string("*NickName: \"") + c.nickName + "\"");
        std::string path = server.socketPath() + ".ppd";
        ASSERT_TRUE(platform::File::writeAtomically(path, text));
        // Each case gets a queue of its own name, Model_0 onwards, so no lookup can find the model
        // of an earlier case.
        std::string queue = "Model_" + std::to_string(index++);
        ASSERT_TRUE(server.addQueue(queue, "", "", path));
        CDRXV2PMPrinter printer;
        ASSERT_EQ(printer.createPMPrinterWithPrinterID(queue), kDRXNoErr);
        std::string model;
        ASSERT_EQ(printer.getModelName(model), kDRXNoErr);
        EXPECT_EQ(model, c.model);
    }
    CDRXV2PMPrinter empty;
    std::string model;
    EXPECT_EQ(empty.getModelName(model), kDRXParamErr);
}

TEST_F(PrinterWrapperTest, theSessionsCurrentPrinterIsAttachedRetained)
{
    CDRXV2PrintSession session;
    ASSERT_EQ(session.createSession(), kDRXNoErr);
    CDRXV2PMPrinter printer;
    // A new session has no current printer, and a failed attempt to set an unknown one comes back
    // as an error, unlike making a printer wrapper from an unknown queue.
    EXPECT_EQ(session.getCurrentPrinter(printer), kDRXParamErr);
    EXPECT_EQ(session.setCurrentPrinter("Nobody"), kDRXParamErr);
    ASSERT_EQ(session.setCurrentPrinter("Desk_7"), kDRXNoErr);
    ASSERT_EQ(session.getCurrentPrinter(printer), kDRXNoErr);
    std::string id;
    EXPECT_EQ(printer.getPrinterID(id), kDRXNoErr);
    EXPECT_EQ(id, "Desk_7");
    // One reference belongs to the session and one to the wrapper, so the wrapper's printer does
    // not depend on the session keeping it.
    EXPECT_EQ(printer.getPMPrinter()->retainCount(), 2u);
    // The member session is never made, so these do nothing.
    EXPECT_EQ(printer.getPrintSession(), nullptr);
    EXPECT_EQ(printer.updatePMPrinter(), kDRXNoErr);
}

} // namespace

namespace {

// With the host's printer attached, the settings model asks the queue whether it is a pool.
class PrinterPoolFromQueue : public calderin_test::DialogTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before the dialog is opened, and opening provides the
        // settings model that the test works on.
        DialogTest::SetUp();
        ASSERT_EQ(openWith(calderin_test::standardModelData()), 0);
        ASSERT_TRUE(server.isReady());
        ASSERT_TRUE(server.addQueue("Desk_7", "", "", {}));
        // The pool names Desk_7 as its member, so that queue is added first.
        ASSERT_TRUE(server.addPool("Floor", { "Desk_7" }));
    }
    PrivateCupsServer server;
};

TEST_F(PrinterPoolFromQueue, statusRepliesNeedAQueueThatIsNoPool)
{
    // The model data's flag no longer counts once a printer is attached.
    calderin_test::modelDataOf(settings()).set("PrinterPool", true);
    ASSERT_EQ(settings().getPMPrinter()->createPMPrinterWithPrinterID("Desk_7"), kDRXNoErr);
    EXPECT_TRUE(settings().isSupportPrinterStatusReply());
    // The flag is again the opposite of what the queue is: false for the pool, as it was true for
    // the single printer. An answer taken from the model data would be wrong both times.
    calderin_test::modelDataOf(settings()).set("PrinterPool", false);
    ASSERT_EQ(settings().getPMPrinter()->createPMPrinterWithPrinterID("Floor"), kDRXNoErr);
    EXPECT_FALSE(settings().isSupportPrinterStatusReply());
}

} // namespace
