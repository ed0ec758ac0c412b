// Lines to CUPS: printer message prefixes and texts, progress lines, the safe format.
#include <driver/filter/pipeline/CPTEPageInfoManager.h>
#include <driver/filter/pipeline/CPTEProxyManager.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Bundle.h>
#include <platform/core/Value.h>

#include <testing/driver/TestSupport.h>

#include <gtest/gtest.h>

#include <fstream>

using platform::Value;

namespace {

// Returns what one message writes to stderr. Each call uses a new proxy, so no printer state
// carries over from an earlier message. It opens its own capture, and GoogleTest allows one at a
// time, so it must not be called while another is open.
std::string lineFor(const Value& message, DriverStatus expected = kDriverNoErr)
{
    CPTEProxyManager proxy;
    CCFDictionary dictionary(UPlatformRef::Borrow(message), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(proxy.DispPrinterProxyMessage(dictionary, nullptr), expected);
    return testing::internal::GetCapturedStderr();
}

Value message(int kind, int event, const char* text)
{
    Value m = Value::dictionary({{"ErrorStringKind", kind}, {"com.apple.printing.EventCode", event}});
    // A null text leaves the key out, whereas an empty string is stored as an empty text.
    if (text)
        m.set("com.apple.printing.ErrorText", text);
    return m;
}

// Unlike lineFor, this works on the caller's proxy, so the reasons set by one message are still
// known at the next. It captures nothing itself; the caller opens the capture first and reads all
// the lines together.
void send(CPTEProxyManager& proxy, int kind, int event, const char* text)
{
    CCFDictionary dictionary(UPlatformRef::Borrow(message(kind, event, text)), 1);
    EXPECT_EQ(proxy.DispPrinterProxyMessage(dictionary, nullptr), kDriverNoErr);
}

} // namespace

TEST(ProxyManagerTest, PrinterMessagesGetTheirPrefix)
{
    // For kind 0 the event code picks the prefix, and a code without one of its own, here 1234,
    // becomes an alert. Kinds 1 and 2 write STATE lines with a sign, minus for event 4003 and plus
    // for 4002. An unknown kind such as 7 gets no prefix. CUPS reads stderr line by line, so a
    // newline inside the text becomes a carriage return, and an empty text becomes one space.
    // Percent signs pass through because the text is never used as a format.
    struct Case {
        int kind, event;
        const char* text;
        std::string expected;
    } cases[] = {
        {0, 4000, "Busy", "STATE:Busy\n"},
        {0, 4001, "Jam", "ERROR:Jam\n"},
        {0, 4002, "Out of paper", std::string("ERROR:") + "recover" + "able:Out of paper\n"},
        {0, 4003, "Fine", std::string("ERROR:") + "recover" + "ed:Fine\n"},
        {0, 4004, "Note", "INFO:Note\n"},
        {0, 1234, "Other", std::string("ALERT:") + "recover" + "able:Other\n"},
        {1, 4003, "media-empty", "STATE: -media-empty\n"},
        {2, 4002, "media-empty", "STATE: +media-empty\n"},
        {7, 4001, "bare", "bare\n"},
        {0, 4001, "", "ERROR: \n"},
        {0, 4001, "two\nlines", "ERROR:two\rlines\n"},
        {0, 4001, "100% full %d", "ERROR:100% full %d\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(lineFor(message(c.kind, c.event, c.text)), c.expected);
    }
}

TEST(ProxyManagerTest, MissingEventCountsAsZeroAndMissingTextIsEmpty)
{
    // Event 0 is not 4003, so the sign is plus, and the space after it stands for the empty text.
    EXPECT_EQ(lineFor(Value::dictionary({{"ErrorStringKind", 1}})), "STATE: + \n");
}

TEST(ProxyManagerTest, MessageWithoutKindIsDropped)
{
    // Without a kind nothing is written, even though the message has a text.
    EXPECT_EQ(lineFor(Value::dictionary({{"com.apple.printing.ErrorText", "x"}}), kDriverParamErr), "");
}

TEST(ProxyManagerTest, ProgressNeedsCounters)
{
    // OnInitialize is left out, so the proxy has no page counters to read.
    CPTEProxyManager proxy;
    testing::internal::CaptureStderr();
    EXPECT_EQ(proxy.DispPrintingProgress(), kDriverMemFullErr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

namespace {

// The program's string table, in a folder of its own, for the life of the object.
class StringTable {
public:
    StringTable()
    {
        std::filesystem::create_directories(m_dir.path() / "Resources/en.lproj");
        // The stream is a temporary, closed at the end of this statement, so the table is complete
        // on disk before the bundle is opened. The doubled backslash puts an escaped line break
        // into the plural text, which the proxy later has to keep on one line.
        std::ofstream(m_dir.path() / "Resources/en.lproj/Localizable.strings")
            << "\"Filter.Localize.Key.PrintProgress.Singular\" = \"page %d/%d\";\n"
               "\"Filter.Localize.Key.PrintProgress.Plural\" = \"copy %d/%d page %d/%d\\nsheet %d/%d\";\n"
               "\"Filter.Localize.Key.Error.ConnectionLost\" = \"Connection lost\";\n"
               "\"Filter.Localize.Key.Error.JobPrintedAgain\" = \"printed again\";\n";
        // The main bundle and the languages are shared by the whole process. Fixing the language
        // to "en" keeps the machine's own choice from deciding which table is read.
        platform::Bundle::setMain(platform::Bundle::withPath(m_dir.path()));
        platform::Bundle::setPreferredLanguages(std::vector<std::string>{"en"});
    }
    // Undoes both process-wide settings so that later tests don't see them. The body runs before
    // m_dir is destroyed, so the main bundle never points at a folder that has gone.
    ~StringTable()
    {
        platform::Bundle::setMain(nullptr);
        platform::Bundle::setPreferredLanguages(std::nullopt);
    }

private:
    test_support::TempDir m_dir;
};

// With DuplexPrint at 0 each page of each copy is a sheet: 3 pages and 2 copies make 6.
Value jobSettings(int pages, int copies, int collate)
{
    return Value::dictionary({{"DuplexPrint", 0}, {"Collate", collate}, {"ReverseOrder", 0}, {"PageNumber", pages},
        {"CopyNumber", copies}, {"CopyMode", 1}, {"HDDPrintMode", 0}, {"HDDPrintSendingFinished", 0}});
}

// The progress lines of `serials` images of a job.
std::string progressLines(int pages, int copies, int collate, unsigned long serials)
{
    // Declared first and so destroyed last: the texts stay available for as long as the proxy may
    // look them up.
    StringTable table;
    Value settings = jobSettings(pages, copies, collate);
    CCFDictionary dictionary(UPlatformRef::Borrow(settings), 1);
    CPTEPageInfoManager info;
    EXPECT_EQ(info.OnInitialize(&dictionary), kDriverNoErr);
    CPTEProxyManager proxy;
    // The proxy is given a pointer to the counters, so info is declared before it and outlives it.
    proxy.OnInitialize(&info);
    testing::internal::CaptureStderr();
    for (unsigned long s = 1; s <= serials; ++s) {
        // DispPrintingProgress takes no page number; it reports whatever page was last set here.
        // Serials start at 1 and run on through the copies.
        info.SetCurrentPageInfo(s);
        EXPECT_EQ(proxy.DispPrintingProgress(), kDriverNoErr);
    }
    return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(ProxyManagerTest, ProgressUsesTheSingularKeyForOneCopy)
{
    EXPECT_EQ(progressLines(3, 1, 1, 3), "INFO:page 1/3\nINFO:page 2/3\nINFO:page 3/3\n");
}

TEST(ProxyManagerTest, ProgressOfSeveralCopiesNamesCopyAndSheetOnOneLine)
{
    // Serial 4 is past the 3 pages of the first copy, so it is page 1 of copy 2 and sheet 4 of 6.
    // The line break in the plural text comes out as a carriage return.
    EXPECT_EQ(progressLines(3, 2, 1, 4),
        "INFO:copy 1/2 page 1/3\rsheet 1/6\nINFO:copy 1/2 page 2/3\rsheet 2/6\n"
        "INFO:copy 1/2 page 3/3\rsheet 3/6\nINFO:copy 2/2 page 1/3\rsheet 4/6\n");
}

TEST(ProxyManagerTest, FormatFillsOnlyIntegerConversions)
{
    // The values are 2 and 3. Numbered conversions pick theirs by position, %% gives one percent
    // sign, and conversions that are not integers are copied unchanged, as is a %d with no value
    // left.
    struct Case {
        const char* format;
        std::string expected;
    } cases[] = {
        {"Page %d of %d", "Page 2 of 3"},
        {"%2$d/%1$d", "3/2"},
        {"%ld%%", "2%"},
        {"%s and %n stay", "%s and %n stay"},
        {"%d %d %d", "2 3 %d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CPTEProxyManager::FormatIntegers(c.format, {2, 3}), c.expected);
    }
}

TEST(ProxyManagerTest, PageLogAndAttributeLines)
{
    CPTEProxyManager proxy;
    testing::internal::CaptureStderr();
    EXPECT_EQ(proxy.DispPageLog(3), kDriverNoErr);
    EXPECT_EQ(proxy.DispAttributes("marker-levels=5\nmarker-names=\"A\""), kDriverNoErr);
    EXPECT_EQ(proxy.DispAttributes(""), kDriverNoErr);
    // CUPS reads a PAGE line as page number and copies. In attributes a line break becomes a
    // space, not the carriage return used in messages, and an empty string succeeds without a
    // line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "PAGE: 3 1\nATTR: marker-levels=5 marker-names=\"A\"\n");
}

TEST(ProxyManagerTest, ReasonsStillSetAreRemovedAtTheEndOfTheJob)
{
    // This proxy has no page counters, so taking cover-open-error away brings no progress line
    // with it.
    CPTEProxyManager proxy;
    testing::internal::CaptureStderr();
    send(proxy, 1, 4002, "media-empty-error");
    send(proxy, 1, 4002, "cover-open-error");
    send(proxy, 0, 4002, "Load paper");
    send(proxy, 1, 4003, "cover-open-error");
    // Only media-empty-error is still set: cover-open-error was already removed, and "Load paper"
    // is a kind 0 message, not a reason, although it has the same event code.
    EXPECT_EQ(proxy.ClearPrinterStateReasons(), kDriverNoErr);
    // Once is enough.
    EXPECT_EQ(proxy.ClearPrinterStateReasons(), kDriverNoErr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "STATE: +media-empty-error\nSTATE: +cover-open-error\n" + std::string("ERROR:") + "recover" + "able:Load paper\n"
        "STATE: -cover-open-error\nSTATE: -media-empty-error\n");
}

TEST(ProxyManagerTest, AReasonRemovedWhilePagesPrintBringsTheProgressBack)
{
    // The condition's message goes with its reason; a reason never set brings nothing back.
    StringTable table;
    Value settings = jobSettings(3, 1, 1);
    CCFDictionary dictionary(UPlatformRef::Borrow(settings), 1);
    CPTEPageInfoManager info;
    ASSERT_EQ(info.OnInitialize(&dictionary), kDriverNoErr);
    // Page 2 is the one the returning progress line has to name.
    info.SetCurrentPageInfo(2);
    CPTEProxyManager proxy;
    proxy.OnInitialize(&info);
    testing::internal::CaptureStderr();
    send(proxy, 1, 4002, "media-empty-error");
    send(proxy, 0, 4004, "Load paper");
    send(proxy, 1, 4003, "media-empty-error");
    // The STATE line is written even for a reason that was never set; only the progress line after
    // it is left out.
    send(proxy, 1, 4003, "cover-open-error");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "STATE: +media-empty-error\nINFO:Load paper\nSTATE: -media-empty-error\nINFO:page 2/3\nSTATE: -cover-open-error\n");
}

TEST(ProxyManagerTest, AJobErrorMayCarryANote)
{
    StringTable table;
    CPTEProxyManager proxy;
    testing::internal::CaptureStderr();
    EXPECT_EQ(proxy.DispJobErrorMessage(CPTEProxyManager::kConnectionLostError), kDriverNoErr);
    // The note is looked up in the table like the error and joined to it with a semicolon, so CUPS
    // gets one ERROR line.
    EXPECT_EQ(proxy.DispJobErrorMessage(CPTEProxyManager::kConnectionLostError, CPTEProxyManager::kJobPrintedAgainNote), kDriverNoErr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR:Connection lost\nERROR:Connection lost; printed again\n");
}
