// Paper paths of large-format printers: the flags made of paper source and feed source.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2Data.h>

using namespace calderin_test;

namespace {

// Checks how the settings model turns paper source and feed source into path flags, and how it
// sorts codes into roll, banner and cut sheet. SetUp opens a dialog on the standard model data.
// Tests then rewrite that data through choose or by direct edits and query settings() again, so
// each answer must come from the data as it stands at the call.
class PaperPath : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_EQ(openWith(standardModelData()), 0);
    }
    // The current paper path: paper source (also the original one unless given) and feed source
    // (none: the setting allows no value).
    void choose(std::int64_t paperSource, std::optional<std::int64_t> feedSource, std::optional<std::int64_t> original = {})
    {
        auto choices = platform::Value::dictionary({ { "NVIJ_PSrc", std::to_string(paperSource) },
            { "NVIJ_OrgnPSrc", std::to_string(original.value_or(paperSource)) }, { "NVIJ_CutS", "1" } });
        // An empty range goes with a missing NVIJ_FdSo choice; with a feed source, choice and
        // range are replaced together so that they agree.
        auto ranges = platform::Value::dictionary({ { "NVIJ_FdSo", platform::Value::array() } });
        if (feedSource) {
            choices.set("NVIJ_FdSo", std::to_string(*feedSource));
            ranges.set("NVIJ_FdSo", platform::Value::array({ std::to_string(*feedSource) }));
        }
        // Replaces the whole dictionary, so a feed source left by the previous case cannot leak
        // into the next.
        modelDataOf(settings()).set("Settings", choices);
        modelDataOf(settings()).set("Ranges", ranges);
    }
};

TEST_F(PaperPath, FlagsOfPaperAndFeedSources)
{
    // Source 1 gives 0x0101, 0x0201 or 0x0002 for feed sources 0, 1 and 16, so the paper source
    // alone does not settle the flags.
    const struct {
        std::int64_t paperSource;
        std::optional<std::int64_t> feedSource;
        std::uint16_t bits;
    } cases[] = {
        { 14, std::nullopt, 0x0002 },
        { 39, std::nullopt, 0x0601 },
        { 36, std::nullopt, 0x0A01 },
        { 13, std::nullopt, 0x00A6 },
        { 1, 0, 0x0101 },
        { 1, 1, 0x0201 },
        { 1, 16, 0x0002 },
        { 12, 3, 0x0062 },
        { 72, std::nullopt, 0x06A1 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.paperSource);
        choose(entry.paperSource, entry.feedSource);
        std::uint16_t bits = 0;
        EXPECT_EQ(settings().getCurrentLFPPaperPathAttribute(bits), 0);
        EXPECT_EQ(bits, entry.bits);
    }
}

TEST_F(PaperPath, APathThatIsBothCutSheetAndRollFails)
{
    choose(71, std::nullopt, 15);
    // A start value of 7 shows that a failing call leaves the output untouched.
    std::uint16_t bits = 7;
    EXPECT_EQ(settings().getCurrentLFPPaperPathAttribute(bits), -50);
    EXPECT_EQ(bits, 7);
    EXPECT_THROW(settings().getLFPPaperPathAttribute(71, kDRXInvalidDataValue), CDRXV2Exception);
}

TEST_F(PaperPath, TheOriginalPaperSourceDecidesWhetherItIsARoll)
{
    choose(3, std::nullopt, 15);
    EXPECT_TRUE(settings().isRollPaperSource(3));
    modelDataOf(settings()).get("Settings").remove("NVIJ_OrgnPSrc");
    EXPECT_FALSE(settings().isRollPaperSource(3)) << "without it the given code counts";
    EXPECT_TRUE(settings().isRollPaperSource(44));
}

TEST_F(PaperPath, Code11IsABannerOnlyWithoutCutting)
{
    choose(11, std::nullopt);
    EXPECT_FALSE(settings().isRollBannerPaperSource(11));
    modelDataOf(settings()).get("Settings").set("NVIJ_CutS", "0");
    EXPECT_TRUE(settings().isRollBannerPaperSource(11));
    modelDataOf(settings()).get("Settings").remove("NVIJ_CutS");
    EXPECT_THROW(settings().isRollBannerPaperSource(11), CDRXV2Exception) << "the failed read goes to the caller";
}

TEST_F(PaperPath, StatusRepliesNeedTenSixAndAQueueThatIsNoPool)
{
    EXPECT_TRUE(settings().isSupportPrinterStatusReply());
    {
        // The older version ends with this block; otherwise the pool check below could get its
        // false from the version.
        ScopedOSVersion older("10.5.8");
        EXPECT_FALSE(settings().isSupportPrinterStatusReply());
    }
    modelDataOf(settings()).set("PrinterPool", true);
    // The update below still returns 0 without support.
    EXPECT_FALSE(settings().isSupportPrinterStatusReply());
    EXPECT_EQ(settings().updateDataValueWithPrinterStatusReply("NVIJ_PSrc"), 0);
}

} // namespace
