// Page counters of the progress line.
#include <driver/filter/pipeline/CPTEPageInfoManager.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The defaults form a complete set of keys, so a test can remove or spoil one entry and know that
// it alone causes the failure.
platform::Value counters(int pages, int copies, int collate, int duplex)
{
    return platform::Value::dictionary({{"DuplexPrint", duplex}, {"Collate", collate}, {"ReverseOrder", 0},
        {"PageNumber", pages}, {"CopyNumber", copies}, {"CopyMode", 1}, {"HDDPrintMode", 0},
        {"HDDPrintSendingFinished", 0}});
}

// Feeds the serials 1 to `images` to one manager and collects a (copy, page) pair after each. The
// caller passes the length of its expected list, so that list also sets how many serials are
// tried.
std::vector<std::pair<int, int>> copyAndPage(const platform::Value& settings, unsigned long images)
{
    CCFDictionary dictionary(UPlatformRef::Borrow(settings), 1);
    CPTEPageInfoManager info;
    EXPECT_EQ(info.OnInitialize(&dictionary), kDriverNoErr);
    std::vector<std::pair<int, int>> out;
    for (unsigned long s = 1; s <= images; ++s) {
        EXPECT_EQ(info.SetCurrentPageInfo(s), kDriverNoErr);
        out.emplace_back(info.GetCurrentNumberOfCopies(), info.GetCurrentNumberOfPages());
    }
    return out;
}

} // namespace

TEST(PageInfoTest, SerialsGiveCopyAndPage)
{
    using Pairs = std::vector<std::pair<int, int>>;
    // With 3 pages and 2 copies, serial 4 is copy 2 of page 1 when collated but copy 2 of page 2
    // when uncollated.
    struct Case {
        const char* name;
        int pages, copies, collate, duplex;
        Pairs expected;
    } cases[] = {
        {"collated", 3, 2, 1, 0, Pairs{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}},
        {"uncollated one-sided", 3, 2, 0, 0, Pairs{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}},
        // Front and back of one sheet for each copy before the next pair of pages.
        {"uncollated two-sided", 4, 2, 0, 1, Pairs{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(copyAndPage(counters(c.pages, c.copies, c.collate, c.duplex), c.expected.size()), c.expected);
    }
}

TEST(PageInfoTest, DuplexRoundsAnOddPageCountUpAndHalvesTheSheets)
{
    platform::Value settings = counters(3, 2, 1, 1);
    CCFDictionary dictionary(UPlatformRef::Borrow(settings), 1);
    CPTEPageInfoManager info;
    ASSERT_EQ(info.OnInitialize(&dictionary), kDriverNoErr);
    EXPECT_EQ(info.GetNumberOfPages(), 4);
    // Three pages round up to 4, which is 2 sheets for each copy, and 2 copies make 4 sheets.
    EXPECT_EQ(info.GetEntireNumberOfPhysicalPapers(), 4);
    ASSERT_EQ(info.SetCurrentPageInfo(3), kDriverNoErr);
    // Serial 3 is the front of the second sheet.
    EXPECT_EQ(info.GetCurrentNumberOfPhysicalPapers(), 2);
}

TEST(PageInfoTest, MissingRequiredSettingFails)
{
    platform::Value settings = counters(3, 1, 1, 0);
    // The other keys stay valid, so the error can only come from the absent one.
    settings.remove("ReverseOrder");
    CCFDictionary dictionary(UPlatformRef::Borrow(settings), 1);
    CPTEPageInfoManager info;
    EXPECT_EQ(info.OnInitialize(&dictionary), kDriverParamErr);
}

TEST(PageInfoTest, ZeroCopiesFromTheConvertManagerAreRefusedInsteadOfDividing)
{
    platform::Value settings = counters(3, 0, 0, 0);
    CCFDictionary dictionary(UPlatformRef::Borrow(settings), 1);
    CPTEPageInfoManager info;
    // Initialisation accepts the zero; the refusal comes when a serial has to be turned into a
    // copy and page.
    ASSERT_EQ(info.OnInitialize(&dictionary), kDriverNoErr);
    EXPECT_EQ(info.SetCurrentPageInfo(1), kDriverParamErr);
}

TEST(PageInfoTest, UnknownCollateValueIsRefused)
{
    platform::Value settings = counters(3, 1, 7, 0);
    CCFDictionary dictionary(UPlatformRef::Borrow(settings), 1);
    CPTEPageInfoManager info;
    // As with zero copies, the bad value passes initialisation and is refused at the first serial.
    ASSERT_EQ(info.OnInitialize(&dictionary), kDriverNoErr);
    EXPECT_EQ(info.SetCurrentPageInfo(1), kDriverParamErr);
}
