// Lines to CUPS: printer message prefixes and texts, progress lines, the safe format.
#include <driver/filter/pipeline/CPTEPageInfoManager.h>
#include <driver/filter/pipeline/CPTEProxyManager.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

#include <gtest/gtest.h>

using platform::Value;

namespace {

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
    if (text)
        m.set("com.apple.printing.ErrorText", text);
    return m;
}

} // namespace

TEST(ProxyManagerTest, PrinterMessagesGetTheirPrefix)
{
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
    EXPECT_EQ(lineFor(Value::dictionary({{"ErrorStringKind", 1}})), "STATE: + \n");
}

TEST(ProxyManagerTest, MessageWithoutKindIsDropped)
{
    EXPECT_EQ(lineFor(Value::dictionary({{"com.apple.printing.ErrorText", "x"}}), kDriverParamErr), "");
}

TEST(ProxyManagerTest, ProgressNeedsCounters)
{
    CPTEProxyManager proxy;
    testing::internal::CaptureStderr();
    EXPECT_EQ(proxy.DispPrintingProgress(), kDriverMemFullErr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ProxyManagerTest, ProgressUsesTheSingularKeyForOneCopy)
{
    Value settings = Value::dictionary({{"DuplexPrint", 0}, {"Collate", 1}, {"ReverseOrder", 0}, {"PageNumber", 3},
        {"CopyNumber", 1}, {"CopyMode", 1}, {"HDDPrintMode", 0}, {"HDDPrintSendingFinished", 0}});
    CCFDictionary dictionary(UPlatformRef::Borrow(settings), 1);
    CPTEPageInfoManager info;
    ASSERT_EQ(info.OnInitialize(&dictionary), kDriverNoErr);
    CPTEProxyManager proxy;
    proxy.OnInitialize(&info);
    testing::internal::CaptureStderr();
    for (unsigned long s = 1; s <= 3; ++s) {
        info.SetCurrentPageInfo(s);
        proxy.DispPrintingProgress();
    }
    // Without a string table the key itself is the text.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "INFO:Filter.Localize.Key.PrintProgress.Singular\nINFO:Filter.Localize.Key.PrintProgress.Singular\n"
        "INFO:Filter.Localize.Key.PrintProgress.Singular\n");
}

TEST(ProxyManagerTest, FormatFillsOnlyIntegerConversions)
{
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
