// The print settings wrapper: numbers by key and their exactness, the system's own settings with their
// defaults, n-up, order and mirror, the borderless scaling text, and the ticket flattened to a file.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPrintSettings.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <cstdint>
#include <limits>

using namespace calderin_test;
using platform::Value;

namespace {

// These tests drive the wrappers of print settings and page formats against tickets, the
// dictionaries that hold their values. A test attaches a ticket, calls setters and getters, and
// checks the status, the out value and often the raw entry, because callers depend on how a value
// is stored as well as on how it reads back. Failures are -50 throughout, and several tests check
// that a failed call leaves the ticket or the out value as it was. The file tests redirect the
// system root to a temporary folder first, and the version tests change the reported system only
// within a block.
platform::Ref<CDRXV2PMPrintSettings> ticketWith(std::initializer_list<std::pair<const std::string, Value>> values)
{
    auto settings = platform::makeRef<CDRXV2PMPrintSettings>();
    // A fatal assertion cannot be used in a function that returns a value, so a failed attach is
    // recorded and the wrapper is returned all the same.
    EXPECT_EQ(settings->attach(Value::dictionary(values)), 0);
    return settings;
}

TEST(PrintSettingsWrapper, NumbersByKeyReadOnlyWhatTheirKindHoldsExactly)
{
    // A number is given out only if the requested kind can hold it exactly. 2^40 is too big for 32
    // bits but exact as a double; 2^60 + 1 needs 61 significant bits, so a double would drop the
    // final 1 and both reads fail. A boolean counts as the integer 1 but not as a real, and text
    // is never parsed, even when it is "7".
    const struct {
        const char* name;
        Value stored;
        OSStatus int32Status;
        std::int32_t int32;
        OSStatus realStatus;
    } cases[] = {
        { "integer", Value::integer(7), 0, 7, 0 },
        { "whole real", Value::real(3.0), 0, 3, 0 },
        { "real with a fraction", Value::real(2.5), -50, 0, 0 },
        { "beyond 32 bits", Value::integer(std::int64_t(1) << 40), -50, 0, 0 },
        { "beyond a double's 53 bits", Value::integer((std::int64_t(1) << 60) + 1), -50, 0, -50 },
        { "text", Value::string("7"), -50, 0, -50 },
        { "boolean", Value::boolean(true), 0, 1, -50 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = ticketWith({ { "key", c.stored } });
        std::int32_t int32 = 0;
        EXPECT_EQ(settings->getValue("key", int32), c.int32Status);
        // The out value is compared only after a successful read; on failure this test asks for
        // nothing but the status.
        if (c.int32Status == 0) {
            EXPECT_EQ(int32, c.int32);
        }
        double real = 0;
        EXPECT_EQ(settings->getValue("key", real), c.realStatus);
    }
    std::int32_t missing = 0;
    EXPECT_EQ(ticketWith({})->getValue("key", missing), -50) << "a key the ticket lacks fails";
}

TEST(PrintSettingsWrapper, UnsignedNumbersKeepTheirBitsUnderTheSignedKind)
{
    auto settings = ticketWith({});
    // The ticket's integers are signed, so the bits are kept and the value is not: 0xFFFFFFFF and
    // the largest 64-bit number both end up as -1. Whoever reads the raw entry has to turn it back
    // into an unsigned number.
    ASSERT_EQ(settings->setValue("u32", std::uint32_t(0xFFFFFFFF), true), 0);
    ASSERT_EQ(settings->setValue("u64", std::numeric_limits<std::uint64_t>::max(), false), 0);
    ASSERT_EQ(settings->setValue("f64", 1.5, false), 0);
    EXPECT_EQ(settings->getPrintSettings().get("u32"), Value::integer(-1));
    EXPECT_EQ(settings->getPrintSettings().get("u64"), Value::integer(-1));
    bool flag = false;
    // Any number other than zero reads as true, here the -1 stored above.
    EXPECT_EQ(settings->getValue("u32", flag), 0);
    EXPECT_TRUE(flag);
    double real = 0;
    EXPECT_EQ(settings->getValue("f64", real), 0);
    EXPECT_EQ(real, 1.5);
}

TEST(PrintSettingsWrapper, TheSystemsOwnSettingsAndTheirDefaults)
{
    auto empty = ticketWith({});
    std::uint32_t copies = 0;
    bool collate = false;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    // Copies, collation and the page span have defaults, so an empty ticket still answers with
    // success. The job name has none and fails.
    EXPECT_EQ(empty->getCopies(copies), 0);
    EXPECT_EQ(copies, 1u);
    EXPECT_EQ(empty->getCollate(collate), 0);
    EXPECT_TRUE(collate);
    EXPECT_EQ(empty->getFirstPage(&first, &last), 0);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, std::numeric_limits<std::uint32_t>::max()) << "every page";
    std::string name;
    EXPECT_EQ(empty->getJobName(name), -50);

    // The pages to print (2 to 4) and the page range (1 to 9) are separate entries. They differ
    // here so that a getter reading the wrong one is caught.
    auto settings = ticketWith({ { "com.apple.print.PrintSettings.PMFirstPage", Value::integer(2) },
        { "com.apple.print.PrintSettings.PMLastPage", Value::integer(4) },
        { "com.apple.print.PrintSettings.PMPageRange", Value::array({ 1, 9 }) } });
    EXPECT_EQ(settings->setCopies(3, false), 0);
    // Zero copies are refused, and the 3 set just before must survive, as the read further down
    // shows.
    EXPECT_EQ(settings->setCopies(0, false), -50);
    EXPECT_EQ(settings->setCollate(false), 0);
    EXPECT_EQ(settings->setJobName("Roll job"), 0);
    EXPECT_EQ(settings->getCopies(copies), 0);
    EXPECT_EQ(copies, 3u);
    EXPECT_EQ(settings->getCollate(collate), 0);
    EXPECT_FALSE(collate);
    EXPECT_EQ(settings->getFirstPage(nullptr, &last), 0) << "either out value may be absent";
    EXPECT_EQ(last, 4u);
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
    EXPECT_EQ(settings->getPageRange(&minimum, &maximum), 0);
    EXPECT_EQ(minimum, 1u);
    EXPECT_EQ(maximum, 9u);
    EXPECT_EQ(settings->getJobName(name), 0);
    EXPECT_EQ(name, "Roll job");
    // Extended data without any bytes, a null pointer with length 0, is refused.
    EXPECT_EQ(settings->setExtendedData(1, 0, nullptr), -50);
}

TEST(PrintSettingsWrapper, NUpOrderAndMirror)
{
    // The switch decides first: when it is off or absent, rows, columns and direction are all 1
    // whatever the ticket holds. When it is on, each missing part falls back to 1 by itself. The
    // switch may be the number 1 instead of a boolean. The direction is cut to 16 bits, so 0x10004
    // comes out as 4.
    const struct {
        const char* name;
        Value ticket;
        bool nUp;
        std::uint32_t rows, columns;
        std::uint16_t direction;
    } cases[] = {
        { "off, whatever the rows", Value::dictionary({ { "com.apple.print.PrintSettings.PMLayoutNUp", false },
                                         { "com.apple.print.PrintSettings.PMLayoutRows", 3 } }), false, 1, 1, 1 },
        { "on with all parts", Value::dictionary({ { "com.apple.print.PrintSettings.PMLayoutNUp", true },
                                    { "com.apple.print.PrintSettings.PMLayoutRows", 2 },
                                    { "com.apple.print.PrintSettings.PMLayoutColumns", 3 },
                                    { "com.apple.print.PrintSettings.PMLayoutDirection", 0x10004 } }), true, 2, 3, 4 },
        { "on, parts missing", Value::dictionary({ { "com.apple.print.PrintSettings.PMLayoutNUp", 1 },
                                   { "com.apple.print.PrintSettings.PMLayoutColumns", 2 } }), true, 1, 2, 1 },
        { "no ticket entry", Value::dictionary(), false, 1, 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = platform::makeRef<CDRXV2PMPrintSettings>();
        ASSERT_EQ(settings->attach(c.ticket), 0);
        // Starts as the opposite of the expected answer, and the others start at 0, so an out
        // value that is never written cannot pass by accident.
        bool nUp = !c.nUp;
        std::uint32_t rows = 0;
        std::uint32_t columns = 0;
        std::uint16_t direction = 0;
        EXPECT_EQ(settings->getNUp(nUp, rows, columns, direction), 0);
        EXPECT_EQ(nUp, c.nUp);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(direction, c.direction);
    }

    std::uint32_t order = 7;
    // Unlike the n-up values, the output order has no default: a missing entry fails and the
    // caller's 7 stays.
    EXPECT_EQ(ticketWith({})->getOutputOrder(order), -50);
    EXPECT_EQ(order, 7u) << "left unset";
    EXPECT_EQ(ticketWith({ { "OutputOrder", "Reverse" } })->getOutputOrder(order), 0);
    EXPECT_EQ(order, 1u);
    // The comparison is exact in case. "TRUE" is no failure, it simply means not mirrored.
    for (const char* mirror : { "true", "TRUE" }) {
        bool flip = false;
        EXPECT_EQ(ticketWith({ { "mirror", mirror } })->getFlipHorizontal(flip), 0);
        EXPECT_EQ(flip, std::string(mirror) == "true") << mirror;
    }
}

TEST(PrintSettingsWrapper, TheBorderlessScalingFactorIsRoundedUpToHundredths)
{
    // The factor is taken to hundredths and rounded up, so the stored scale never falls short of
    // the one asked for: 1.0234 is 102.34 hundredths, becomes 103 and is stored as "1.03". A plain
    // round-up would turn 1.1 into "1.11", because the product is a hair above 110, so such tiny
    // excesses must be ignored. The 1.0001 case limits how much may be ignored: its 100.01 still
    // has to become 101.
    const struct {
        double factor;
        const char* stored;
    } cases[] = {
        { 1.0, "1.00" },
        { 1.0001, "1.01" },
        { 1.0234, "1.03" },
        { 1.02, "1.02" },
        { 1.1, "1.10" }, // its product with 100 lies just above 110 in binary
        { 1.15, "1.15" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        auto settings = ticketWith({});
        ASSERT_EQ(settings->setCUPSBorderlessScalingFactor(c.factor), 0);
        EXPECT_EQ(settings->getPrintSettings().get("cupsBorderlessScalingFactor"), Value(c.stored));
    }
    auto settings = ticketWith({});
    // Releasing the factor writes "1.00" into the ticket; the key is there afterwards, not
    // removed.
    EXPECT_EQ(settings->releaseCUPSBorderlessScalingFactor(), 0);
    EXPECT_EQ(settings->getPrintSettings().get("cupsBorderlessScalingFactor"), Value("1.00"));
    // Infinity has no hundredths to write, so it is refused.
    EXPECT_EQ(settings->setCUPSBorderlessScalingFactor(std::numeric_limits<double>::infinity()), -50);
}

TEST(PrintSettingsWrapper, AFlattenedTicketReadsBackAndABadFileLeavesTheTicket)
{
    TemporaryFolder folder;
    // From here to the end of the test, paths such as /Library/ticket.plist resolve inside the
    // temporary folder, so the machine's own Library is not touched.
    platform::ScopedSystemRoot root(folder.path());
    std::filesystem::create_directories(folder.path() / "Library");
    auto settings = ticketWith({ { "NVIJ_Qual", "3" }, { "com.apple.print.PrintSettings.PMCopies", 2 } });
    ASSERT_EQ(settings->flattenPrintSettings("/Library/ticket.plist"), 0);
    // Only Library was created under the root. Flattening does not make missing folders, so this
    // path fails.
    EXPECT_EQ(settings->flattenPrintSettings("/Missing/ticket.plist"), -50);

    auto read = platform::makeRef<CDRXV2PMPrintSettings>();
    ASSERT_EQ(read->createPrintSettings(), 0);
    ASSERT_EQ(read->unflattenPrintSettings("/Library/ticket.plist"), 0);
    EXPECT_EQ(read->getPrintSettings(), settings->getPrintSettings());

    // Three ways to fail: a valid property list whose root is an array and not a dictionary, a
    // file that stops in the middle of a key, and a file that does not exist. The same wrapper
    // goes through all three, so its ticket must still be the one read before.
    writeFile(folder.path() / "Library" / "array.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
    writeFile(folder.path() / "Library" / "broken.plist", "<plist><dict><key>a");
    for (const char* bad : { "/Library/array.plist", "/Library/broken.plist", "/Library/none.plist" }) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(read->unflattenPrintSettings(bad), -50);
        EXPECT_EQ(read->getPrintSettings(), settings->getPrintSettings()) << "the ticket stays";
    }
}

// Setting no value takes the key out of the ticket, as removing it does; a key the ticket lacks is
// removed all the same.
TEST(PrintSettingsWrapper, NoValueRemovesTheKey)
{
    auto settings = ticketWith({ { "NVIJ_Qual", "3" }, { "NVIJ_Medi", "2" } });
    EXPECT_EQ(settings->setCFTypeRef("NVIJ_Qual", Value(), false), 0);
    Value value;
    EXPECT_EQ(settings->getCFTypeRef("NVIJ_Qual", value), -50);
    EXPECT_EQ(settings->removeKeyValue("NVIJ_Medi", false), 0);
    // Both entries are gone, one through a null value and one through removal, and the ticket is
    // left as an empty dictionary, not as null.
    EXPECT_EQ(settings->getPrintSettings(), Value::dictionary());
    EXPECT_EQ(settings->setCFTypeRef("NVIJ_Qual", Value(), false), 0);
    EXPECT_EQ(settings->removeKeyValue("NVIJ_Medi", true), 0);
    // Although removing an absent key succeeds, an empty key is refused.
    EXPECT_EQ(settings->setCFTypeRef("", Value(), false), -50);
    EXPECT_EQ(platform::makeRef<CDRXV2PMPrintSettings>()->removeKeyValue("NVIJ_Qual", false), -50) << "no ticket";
}

TEST(PrintSettingsWrapper, TheNamedSettingsOfColourPaperAndLayout)
{
    auto settings = ticketWith({ { "AP_ColorMatchingMode", "AP_ApplicationColorMatching" },
        { "com.apple.print.PageToPaperMappingType", Value::integer(2) },
        { "com.apple.print.PrintSettings.PMBorder", Value::boolean(true) } });
    std::string text;
    EXPECT_EQ(settings->getColorMatchingMode(text), 0);
    EXPECT_EQ(text, "AP_ApplicationColorMatching");
    std::int32_t type = 0;
    EXPECT_EQ(settings->getPageToPaperMappingType(type), 0);
    EXPECT_EQ(type, 2);
    bool border = false;
    EXPECT_EQ(settings->getIsPMBorder(border), 0);
    EXPECT_TRUE(border);

    // The top bit is set, so the stored number is negative: 0x80000001 becomes -2147483647. The
    // same value as a wider positive integer would not compare equal.
    EXPECT_EQ(settings->setColorSyncProfileID(0x8000'0001u, true), 0);
    EXPECT_EQ(settings->getPrintSettings().get("com.apple.print.PrintSettings.PMColorSyncProfileID"),
        Value::integer(std::int32_t(0x8000'0001u))) << "its bits, as a 32-bit number";
    EXPECT_EQ(settings->setPageToPaperMediaName("A3"), 0);
    EXPECT_EQ(settings->getPageToPaperMediaName(text), 0);
    EXPECT_EQ(text, "A3");
    EXPECT_EQ(settings->setHandOffColorSpace("sRGB"), 0);
    EXPECT_EQ(settings->getHandOffColorSpace(text), 0);
    EXPECT_EQ(text, "sRGB");

    // One-sided unless the print settings say otherwise; both need 10.4.
    std::uint32_t duplex = 0;
    EXPECT_EQ(settings->getDuplex(duplex), 0);
    EXPECT_EQ(duplex, 1u);
    EXPECT_EQ(settings->setDuplex(3), 0);
    EXPECT_EQ(settings->getDuplex(duplex), 0);
    EXPECT_EQ(duplex, 3u);

    // The keys and a copy of the whole ticket, from 10.5 on; the copy is the caller's own.
    Value keys;
    EXPECT_EQ(settings->copyKeys(keys), 0);
    // Three entries came with the ticket, and the setters added four: profile, media name, colour
    // space and duplex. A setter that wrote a second key would show up here.
    EXPECT_EQ(keys.size(), 7u);
    Value copy;
    EXPECT_EQ(settings->copyAsDictionary(copy), 0);
    EXPECT_EQ(copy, settings->getPrintSettings());
    // Changing the copy must not reach the ticket, which the next read confirms.
    copy.set("AP_ColorMatchingMode", "changed");
    EXPECT_EQ(settings->getColorMatchingMode(text), 0);
    EXPECT_EQ(text, "AP_ApplicationColorMatching");

    auto empty = ticketWith({});
    // These three settings have no defaults, unlike duplex, which answered 1 before it was set.
    EXPECT_EQ(empty->getColorMatchingMode(text), -50);
    EXPECT_EQ(empty->getPageToPaperMappingType(type), -50);
    EXPECT_EQ(empty->getIsPMBorder(border), -50);
    {
        // The reported version holds until the block ends. On 10.4 the two copying calls fail
        // while duplex still works; on 10.3.9 duplex fails as well, for reading and for setting.
        ScopedOSVersion older("10.4");
        EXPECT_EQ(settings->copyKeys(keys), -50);
        EXPECT_EQ(settings->copyAsDictionary(copy), -50);
        EXPECT_EQ(settings->getDuplex(duplex), 0);
    }
    {
        ScopedOSVersion older("10.3.9");
        EXPECT_EQ(settings->getDuplex(duplex), -50);
        EXPECT_EQ(settings->setDuplex(2), -50);
    }
}

// Every field of a page format survives its flattened data; damaged data is refused and leaves the page
// format as it was.
TEST(PageFormatWrapper, AFlattenedPageFormatReadsBackWholeAndDamagedDataIsRefused)
{
    TemporaryFolder folder;
    platform::ScopedSystemRoot root(folder.path());
    std::filesystem::create_directories(folder.path() / "Library");
    // Rectangles are stored in the order top, left, bottom, right, so portrait A4 is 0, 0, 842,
    // 595, with the height before the width.
    auto rect = [](double top, double left, double bottom, double right) { return Value::array({ top, left, bottom, right }); };
    const auto ticket = Value::dictionary({ { "com.apple.print.PageFormat.PMOrientation", Value::integer(2) },
        { "com.apple.print.PageFormat.PMScaling", 85.0 }, { "com.apple.print.PageFormat.PMVerticalScaling", 85.0 },
        { "com.apple.print.PaperInfo.PMPaperName", "iso-a4" }, { "com.apple.print.PaperInfo.ppd.PMPaperName", "A4" },
        { "com.apple.print.PaperInfo.PMCustomPaper", Value::boolean(false) },
        { "com.apple.print.PageFormat.FormattingPrinter", "Office_Printer" },
        { "com.apple.print.PaperInfo.PMUnadjustedPaperRect", rect(0, 0, 842, 595) },
        { "com.apple.print.PaperInfo.PMUnadjustedPageRect", rect(12, 12, 830, 583) } });
    auto format = platform::makeRef<CDRXV2PMPageFormat>();
    // The wrapper gets a deep copy, so the constant ticket stays an independent reference for all
    // the comparisons below, whatever the wrapper does to its own.
    ASSERT_EQ(format->attach(ticket.deepCopy()), 0);
    ASSERT_EQ(format->flattenPageFormat("/Library/format.plist"), 0);
    std::string data;
    ASSERT_EQ(format->createDataRepresentation(data), 0);

    auto read = platform::makeRef<CDRXV2PMPageFormat>();
    ASSERT_EQ(read->createPageFormat(), 0);
    ASSERT_EQ(read->unflattenPageFormat("/Library/format.plist"), 0);
    EXPECT_EQ(read->getPageFormat(), ticket);
    Value before, after;
    // Equal raw tickets were checked above. This compares what each wrapper itself gives out as a
    // dictionary.
    ASSERT_EQ(format->copyAsDictionary(before), 0);
    ASSERT_EQ(read->copyAsDictionary(after), 0);
    EXPECT_EQ(after, before) << "orientation, scale, paper, printer and every rectangle";

    // Damages one entry of an otherwise good ticket and writes it as XML. As the undamaged ticket
    // reads back, a refusal can only come from that entry.
    auto replaced = [&](const char* key, Value value) {
        auto damaged = ticket.deepCopy();
        damaged.set(key, std::move(value));
        return platform::PropertyList::write(damaged, platform::PropertyListFormat::Xml).value();
    };
    // The first three are refused for their form, the rest for one value of the wrong type, size
    // or range. Reading data is stricter than reading the orientation from an attached ticket: the
    // text "2" is refused here, while getOrientation on such a ticket answers 1.
    const struct {
        const char* name;
        std::string data;
    } damaged[] = {
        { "cut short", data.substr(0, data.size() / 2) },
        { "no property list", "orientation=2" },
        { "an array", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>" },
        { "orientation 5", replaced("com.apple.print.PageFormat.PMOrientation", Value::integer(5)) },
        { "orientation as text", replaced("com.apple.print.PageFormat.PMOrientation", "2") },
        { "scale 0", replaced("com.apple.print.PageFormat.PMScaling", 0.0) },
        { "a rectangle of three numbers", replaced("com.apple.print.PaperInfo.PMUnadjustedPaperRect", Value::array({ 0, 0, 842 })) },
        { "a rectangle edge as text", replaced("com.apple.print.PaperInfo.PMUnadjustedPageRect", Value::array({ 0, 0, "842", 595 })) },
        { "a paper name as number", replaced("com.apple.print.PaperInfo.PMPaperName", Value::integer(4)) },
    };
    // One wrapper takes all the damaged data in turn. If a refused read replaced even a part of
    // the page format, the comparison would fail at that case.
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read->createWithDataRepresentation(c.data), -50);
        EXPECT_EQ(read->getPageFormat(), ticket) << "the page format stays";
    }
    writeFile(folder.path() / "Library" / "broken.plist", "<plist><dict><key>a");
    EXPECT_EQ(read->unflattenPageFormat("/Library/broken.plist"), -50);
    EXPECT_EQ(read->unflattenPageFormat("/Library/none.plist"), -50);
    EXPECT_EQ(read->getPageFormat(), ticket);
}

TEST(PageFormatWrapper, TheOrientationIsPortraitUnlessTheTicketSaysOtherwise)
{
    // Anything that is not a number counts as nothing stored: the text "2" gives portrait, 1, and
    // the call still reports success.
    const struct {
        const char* name;
        Value stored;
        std::uint16_t orientation;
    } cases[] = {
        { "nothing stored", Value(), 1 },
        { "landscape", Value::integer(2), 2 },
        { "reverse landscape", Value::integer(4), 4 },
        { "no number", Value::string("2"), 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ticket = Value::dictionary();
        // A null value in the table means that the key is left out of the ticket altogether.
        if (!c.stored.isNull())
            ticket.set("com.apple.print.PageFormat.PMOrientation", c.stored);
        auto format = platform::makeRef<CDRXV2PMPageFormat>();
        ASSERT_EQ(format->attach(ticket), 0);
        std::uint16_t orientation = 0;
        EXPECT_EQ(format->getOrientation(orientation), 0);
        EXPECT_EQ(orientation, c.orientation);
    }
    auto format = platform::makeRef<CDRXV2PMPageFormat>();
    ASSERT_EQ(format->attach(Value::dictionary()), 0);
    ASSERT_EQ(format->setOrientation(3), 0);
    std::uint16_t orientation = 0;
    EXPECT_EQ(format->getOrientation(orientation), 0);
    EXPECT_EQ(orientation, 3);
}

} // namespace
