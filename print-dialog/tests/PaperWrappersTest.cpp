// Tests of the paper, paper-information and page-format wrappers: custom papers, the ticket's rectangles
// and the adjusted rectangles by orientation, scale and margins.
#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPaper.h>
#include <calderin/CDRXV2PMPaperInfo.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/UDRXV2PMRect.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::Value;

namespace {

// Exercises the paper, paper-information and page-format wrappers on plain values, without opening
// a dialog. A custom paper fills a page format, which derives the adjusted rectangles from
// margins, orientation and scale and can hand the paper back. Failing calls return -50, and many
// tests preset the output to prove that it stays as it was. Rectangles and margins both run top,
// left, bottom, right, so this one helper compares either.
void expectRect(const PMRect& actual, const PMRect& expected)
{
    EXPECT_DOUBLE_EQ(actual.top, expected.top);
    EXPECT_DOUBLE_EQ(actual.left, expected.left);
    EXPECT_DOUBLE_EQ(actual.bottom, expected.bottom);
    EXPECT_DOUBLE_EQ(actual.right, expected.right);
}

// Takes width before height, while the rectangle wants bottom before right, hence the swapped
// order below. EXPECT is used because ASSERT cannot be used in a function that returns a value.
platform::Ref<CDRXV2PMPaper> customPaper(double width, double height, PMPaperMargins margins)
{
    auto paper = platform::makeRef<CDRXV2PMPaper>();
    EXPECT_EQ(paper->createPaper(nullptr, "Custom.Mine", "Mine", PMRect { 0, 0, height, width }, margins), 0);
    return paper;
}

TEST(PaperWrapperTest, aCustomPaperAnswersItsOwnIDSizeAndMargins)
{
    auto paper = customPaper(300, 400, { 10, 20, 30, 40 });
    ASSERT_TRUE(paper->isValid());
    std::string text;
    // A custom paper has an ID and a name but no PPD name to answer with.
    EXPECT_EQ(paper->getPPDPaperName(text), -50);
    EXPECT_EQ(paper->getPaperID(text), 0);
    EXPECT_EQ(text, "Custom.Mine");
    EXPECT_EQ(paper->getPaperName(nullptr, text), 0);
    EXPECT_EQ(text, "Mine");
    EXPECT_TRUE(paper->isCustomPaper());
    PMRect size;
    ASSERT_EQ(paper->getPaperSize(size), 0);
    expectRect(size, { 0, 0, 400, 300 });
    EXPECT_DOUBLE_EQ(UDRXV2PMRect::width(size), 300);
    PMPaperMargins margins;
    ASSERT_EQ(paper->getPaperMargin(margins), 0);
    expectRect(margins, { 10, 20, 30, 40 });
}

TEST(PaperWrapperTest, aRefusedCustomPaperLeavesTheWrapperEmpty)
{
    // Starts from a valid paper, so the first refusal below has something to clear.
    auto paper = customPaper(300, 400, {});
    ASSERT_TRUE(paper->isValid());
    // Each entry leaves no usable area. Left 300 and right 0 give a width of -300, and margins of
    // 150 + 150 use up all 300 points of width. NaN compares false with everything, so a plain
    // "less than or equal to zero" test would let it through.
    const struct {
        const char* name;
        PMRect size;
        PMPaperMargins margins;
    } refused[] = {
        { "no width", { 0, 0, 400, 0 }, {} },
        { "turned edges", { 0, 300, 400, 0 }, {} },
        { "margins meet", { 0, 0, 400, 300 }, { 0, 150, 0, 150 } },
        { "not a number", { 0, 0, std::numeric_limits<double>::quiet_NaN(), 300 }, {} },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paper->createPaper(nullptr, "Custom.Bad", "Bad", c.size, c.margins), -50);
        // A refused createPaper does not fall back to the earlier paper: it empties the wrapper,
        // and the getters then fail without writing to their outputs.
        EXPECT_FALSE(paper->isValid());
        std::string text = "unchanged";
        EXPECT_EQ(paper->getPaperID(text), -50);
        EXPECT_EQ(text, "unchanged");
        EXPECT_FALSE(paper->isCustomPaper());
        PMRect size;
        EXPECT_EQ(paper->getPaperSize(size), -50);
    }
}

TEST(PaperInfoTest, readsNamesAndRectanglesOfFourNumbersOnly)
{
    auto info = platform::makeRef<CDRXV2PMPaperInfo>();
    info->attach(Value::dictionary({
        { CDRXV2PMPaperInfo::paperNameKey, "A4" },
        { CDRXV2PMPaperInfo::ppdPaperNameKey, "A4.Borderless" },
        { CDRXV2PMPaperInfo::unadjustedPaperRectKey, Value::array({ 0, 0, 842, 595 }) },
        { CDRXV2PMPaperInfo::unadjustedPageRectKey, Value::array({ 8.5, 8, 834, 587 }) },
        // A rectangle the host wrote short, or with text in it, is no rectangle of zeros.
        { CDRXV2PMPaperInfo::adjustedPaperRectKey, Value::array({ 0, 0, 842 }) },
        { CDRXV2PMPaperInfo::adjustedPageRectKey, Value::array({ 0, "left", 834, 587 }) },
        { "Five", Value::array({ 0, 0, 1, 1, 1 }) },
        { "Infinite", Value::array({ 0, 0, std::numeric_limits<double>::infinity(), 1 }) },
    }));
    std::string text;
    EXPECT_EQ(info->getPaperName(text), 0);
    EXPECT_EQ(text, "A4");
    EXPECT_EQ(info->getPPDPaperName(text), 0);
    EXPECT_EQ(text, "A4.Borderless");
    PMRect rect;
    ASSERT_EQ(info->getUnadjustedPaperRect(rect), 0);
    expectRect(rect, { 0, 0, 842, 595 });
    ASSERT_EQ(info->getUnadjustedPageRect(rect), 0);
    expectRect(rect, { 8.5, 8, 834, 587 });
    // Values that no entry contains, so that a partly written rectangle would show. The text
    // entry, for example, has a valid first number that must not reach rect.top.
    rect = PMRect { 1, 2, 3, 4 };
    for (const char* key : { CDRXV2PMPaperInfo::adjustedPaperRectKey, CDRXV2PMPaperInfo::adjustedPageRectKey, "Five",
             "Infinite", "Missing", CDRXV2PMPaperInfo::paperNameKey }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(info->getValue(key, rect), -50);
        expectRect(rect, { 1, 2, 3, 4 });
    }
    // The type check works both ways: a rectangle is not handed out as text.
    EXPECT_EQ(info->getValue(CDRXV2PMPaperInfo::unadjustedPaperRectKey, text), -50);

    // Attaching something other than a dictionary also drops the one held before, so the name that
    // could be read above is gone.
    info->attach(Value::array({ 1 }));
    EXPECT_TRUE(info->getPMPaperInfoDictionary().isNull());
    EXPECT_EQ(info->getPaperName(text), -50);
}

TEST(PaperInfoTest, thePrintSettingsHandOutAWrapperThatKeepsTheTicket)
{
    auto settings = platform::makeRef<CDRXV2PMPrintSettings>();
    ASSERT_EQ(settings->createPrintSettings(), 0);
    platform::Ref<CDRXV2PMPaperInfo> info;
    // The call reports failure but still hands out a wrapper, one with a null dictionary. Callers
    // must go by the return code, not by whether the reference is set.
    EXPECT_EQ(settings->getPaperInfoDictionary(info), -50);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->getPMPaperInfoDictionary().isNull());

    ASSERT_EQ(settings->setCFTypeRef("com.apple.print.subTicket.paper_info_ticket",
                  Value::dictionary({ { CDRXV2PMPaperInfo::paperNameKey, "Letter" } }), false),
        0);
    ASSERT_EQ(settings->getPaperInfoDictionary(info), 0);
    // Releases the print settings before the name is read, so the wrapper must keep the ticket
    // alive by itself.
    settings = nullptr;
    std::string name;
    EXPECT_EQ(info->getPaperName(name), 0);
    EXPECT_EQ(name, "Letter");
}

// A sheet of 600 by 800 points; margins top, left, bottom, right.
struct AdjustedCase {
    const char* name;
    PMPaperMargins margins;
    std::uint16_t orientation;
    // In percent: 100 leaves the points as they are.
    double scale;
    // Both are measured from the page's top left corner. The page therefore starts at 0, 0, and
    // the paper's top and left are the margins there, negated.
    PMRect paper, page;
};

TEST(PageFormatTest, adjustedRectanglesFollowMarginsOrientationAndScale)
{
    // Portrait: the page covers 10 to 770 down and 20 to 560 across, so it becomes 760 by 540 and
    // the paper runs from -10, -20 to 790, 580. Landscape takes its top from the left margin 20
    // and its left from the bottom margin 30, giving a page of 600 - 20 - 40 = 540 by 800 - 10 -
    // 30 = 760. Scale divides: at 50 % the 760 becomes 1520, at 200 % the 800 becomes 400.
    const AdjustedCase cases[] = {
        { "portrait", { 10, 20, 30, 40 }, 1, 100, { -10, -20, 790, 580 }, { 0, 0, 760, 540 } },
        { "borderless", { 0, 0, 0, 0 }, 1, 100, { 0, 0, 800, 600 }, { 0, 0, 800, 600 } },
        // The page's top lies along the sheet's left edge, its left along the sheet's bottom.
        { "landscape", { 10, 20, 30, 40 }, 2, 100, { -20, -30, 580, 770 }, { 0, 0, 540, 760 } },
        { "reverse portrait", { 10, 20, 30, 40 }, 3, 100, { -30, -40, 770, 560 }, { 0, 0, 760, 540 } },
        { "reverse landscape", { 10, 20, 30, 40 }, 4, 100, { -40, -10, 560, 790 }, { 0, 0, 540, 760 } },
        { "half size", { 10, 20, 30, 40 }, 1, 50, { -20, -40, 1580, 1160 }, { 0, 0, 1520, 1080 } },
        { "borderless at 200 %", { 0, 0, 0, 0 }, 1, 200, { 0, 0, 400, 300 }, { 0, 0, 400, 300 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto format = platform::makeRef<CDRXV2PMPageFormat>();
        // The reference to the paper is a temporary that ends with this statement, so the format
        // has to keep what it needs of the paper.
        ASSERT_EQ(customPaper(600, 800, c.margins)->createPageFormat(*format), 0);
        ASSERT_EQ(format->setOrientation(c.orientation), 0);
        ASSERT_EQ(format->setScale(c.scale), 0);
        PMRect paper, page;
        ASSERT_EQ(format->getAdjustedPaperRect(&paper, &page), 0);
        expectRect(paper, c.paper);
        expectRect(page, c.page);
        PMRect only;
        // Either output may be null, and the other must come out the same as when both are asked
        // for.
        ASSERT_EQ(format->getAdjustedPaperRect(nullptr, &only), 0);
        expectRect(only, c.page);
        ASSERT_EQ(format->getAdjustedPaperRect(&only, nullptr), 0);
        expectRect(only, c.paper);
    }
}

TEST(PageFormatTest, aPageReachingPastTheSheetIsCutAtItsEdges)
{
    // The host's ticket states a page larger than the sheet: printing stops at the sheet's edges.
    auto format = platform::makeRef<CDRXV2PMPageFormat>();
    ASSERT_EQ(format->attach(Value::dictionary({
                  { CDRXV2PMPaperInfo::paperNameKey, "Oversized" },
                  { CDRXV2PMPaperInfo::unadjustedPaperRectKey, Value::array({ 0, 0, 800, 600 }) },
                  { CDRXV2PMPaperInfo::unadjustedPageRectKey, Value::array({ -5, 10, 805, 610 }) },
              })),
        0);
    PMRect paper, page;
    ASSERT_EQ(format->getAdjustedPaperRect(&paper, &page), 0);
    // The page is first cut to 0, 10, 800, 600, then everything moves left by 10. The paper thus
    // starts at -10 and both right edges end at 590.
    expectRect(paper, { 0, -10, 800, 590 });
    expectRect(page, { 0, 0, 800, 590 });

    auto held = platform::makeRef<CDRXV2PMPaper>();
    ASSERT_EQ(format->getPaper(*held), 0);
    PMPaperMargins margins;
    ASSERT_EQ(held->getPaperMargin(margins), 0);
    // Taken from the cut page: the overhang on the other three sides gives margins of 0, not
    // negative ones.
    expectRect(margins, { 0, 10, 0, 0 });
}

TEST(PageFormatTest, refusesWhatCannotBeReckoned)
{
    // Two entries fail only through overflow. Dividing 800 by a scale of 1e-320 percent gives
    // infinity, and edges at -1e308 and 1e308 are each finite but lie further apart than a double
    // can hold. In the last entry the page's top, 500, lies below its bottom, 300.
    const struct {
        const char* name;
        Value format;
    } cases[] = {
        { "no rectangles", Value::dictionary({ { CDRXV2PMPaperInfo::paperNameKey, "A4" } }) },
        { "no scale to divide by",
            Value::dictionary({ { CDRXV2PMPageFormat::scalingKey, 0 },
                { CDRXV2PMPaperInfo::unadjustedPaperRectKey, Value::array({ 0, 0, 800, 600 }) },
                { CDRXV2PMPaperInfo::unadjustedPageRectKey, Value::array({ 0, 0, 800, 600 }) } }) },
        { "an orientation of none of the four",
            Value::dictionary({ { CDRXV2PMPageFormat::orientationKey, 7 },
                { CDRXV2PMPaperInfo::unadjustedPaperRectKey, Value::array({ 0, 0, 800, 600 }) },
                { CDRXV2PMPaperInfo::unadjustedPageRectKey, Value::array({ 0, 0, 800, 600 }) } }) },
        { "a scale near zero",
            Value::dictionary({ { CDRXV2PMPageFormat::scalingKey, 1e-320 },
                { CDRXV2PMPaperInfo::unadjustedPaperRectKey, Value::array({ 0, 0, 800, 600 }) },
                { CDRXV2PMPaperInfo::unadjustedPageRectKey, Value::array({ 0, 0, 800, 600 }) } }) },
        { "edges far out of range",
            Value::dictionary(
                { { CDRXV2PMPaperInfo::unadjustedPaperRectKey, Value::array({ -1e308, -1e308, 1e308, 1e308 }) },
                    { CDRXV2PMPaperInfo::unadjustedPageRectKey, Value::array({ 0, 0, 10, 10 }) } }) },
        { "margins that meet",
            Value::dictionary({ { CDRXV2PMPaperInfo::unadjustedPaperRectKey, Value::array({ 0, 0, 800, 600 }) },
                { CDRXV2PMPaperInfo::unadjustedPageRectKey, Value::array({ 500, 0, 300, 600 }) } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto format = platform::makeRef<CDRXV2PMPageFormat>();
        // Attaching accepts all of these; the refusal comes only when the rectangles are worked
        // out, so a successful attach does not prove that a format is usable.
        ASSERT_EQ(format->attach(c.format), 0);
        PMRect paper { 1, 2, 3, 4 };
        EXPECT_EQ(format->getAdjustedPaperRect(&paper, nullptr), -50);
        expectRect(paper, { 1, 2, 3, 4 });
    }
    auto format = platform::makeRef<CDRXV2PMPageFormat>();
    ASSERT_EQ(format->createPageFormat(), 0);
    for (double scale : { 0.0, -50.0, std::numeric_limits<double>::quiet_NaN() })
        EXPECT_EQ(format->setScale(scale), -50);
    // Starts at 0, so the 100 below must come from the format: the default survived the three
    // refused values.
    double scale = 0;
    ASSERT_EQ(format->getScale(scale), 0);
    EXPECT_DOUBLE_EQ(scale, 100);
    double horizontal = 0, vertical = 0;
    EXPECT_EQ(format->getResolution(horizontal, vertical), 0);
    EXPECT_EQ(horizontal, 72);
    EXPECT_EQ(vertical, 72);
    EXPECT_EQ(format->setResolution(300, 300), -50);
}

TEST(PageFormatTest, thePaperAndTheSettingsTravelBetweenPageFormats)
{
    auto source = platform::makeRef<CDRXV2PMPageFormat>();
    ASSERT_EQ(customPaper(600, 800, { 10, 20, 30, 40 })->createPageFormat(*source), 0);
    ASSERT_EQ(source->setOrientation(2), 0);
    ASSERT_EQ(source->setScale(75), 0);

    auto paper = platform::makeRef<CDRXV2PMPaper>();
    ASSERT_EQ(source->getPaper(*paper), 0);
    std::string id;
    EXPECT_EQ(paper->getPaperID(id), 0);
    EXPECT_EQ(id, "Custom.Mine");
    EXPECT_TRUE(paper->isCustomPaper());
    PMRect size;
    ASSERT_EQ(paper->getPaperSize(size), 0);
    expectRect(size, { 0, 0, 800, 600 });

    // Given another paper, 100 by 200, and left at its default orientation and scale, so that the
    // values checked below can only come from the copy.
    auto target = platform::makeRef<CDRXV2PMPageFormat>();
    ASSERT_EQ(customPaper(100, 200, {})->createPageFormat(*target), 0);
    ASSERT_EQ(target->copyPageFormatSetting(*source), 0);
    std::uint16_t orientation = 0;
    double scale = 0;
    EXPECT_EQ(target->getOrientation(orientation), 0);
    EXPECT_EQ(target->getScale(scale), 0);
    EXPECT_EQ(orientation, 2);
    EXPECT_DOUBLE_EQ(scale, 75);
    EXPECT_EQ(source->getScale(scale), 0);
    EXPECT_DOUBLE_EQ(scale, 75);

    Value dictionary;
    ASSERT_EQ(source->copyAsDictionary(dictionary), 0);
    EXPECT_EQ(dictionary.get("com.apple.print.PageFormat.PMHorizontalRes").toReal(), 72);
    EXPECT_EQ(dictionary.get(CDRXV2PMPageFormat::orientationKey).toInteger(), 2);
    // setScale was the only scale call, so the one value has to appear under the vertical key too.
    EXPECT_EQ(dictionary.get(CDRXV2PMPageFormat::verticalScalingKey).toReal(), 75);
    EXPECT_EQ(dictionary.get(CDRXV2PMPaperInfo::paperNameKey).toString(), "Custom.Mine");
    EXPECT_TRUE(dictionary.get(CDRXV2PMPageFormat::customPaperKey).toBoolean());
    EXPECT_TRUE(dictionary.get(CDRXV2PMPageFormat::formattingPrinterKey).isNull());
    PMRect page;
    ASSERT_EQ(CDRXV2PMPaperInfo::rectOf(dictionary, CDRXV2PMPaperInfo::adjustedPageRectKey, page), 0);
    // Landscape at 75 %: 600 - 20 - 40 = 540 and 540 / 0.75 = 720; 800 - 10 - 30 = 760 and 760 /
    // 0.75 = 1013.33.
    expectRect(page, { 0, 0, 720, 1013.3333333333334 });

    // A created format without a paper has a scale and an orientation but no rectangles, so it can
    // give neither a dictionary nor a paper.
    auto empty = platform::makeRef<CDRXV2PMPageFormat>();
    ASSERT_EQ(empty->createPageFormat(), 0);
    // Cleared first, as the successful copy above would otherwise still be in it.
    dictionary = Value();
    EXPECT_EQ(empty->copyAsDictionary(dictionary), -50);
    EXPECT_TRUE(dictionary.isNull());
    EXPECT_EQ(empty->getPaper(*paper), -50);
    // Unlike a refused createPaper, a failed getPaper leaves the paper already in the wrapper in
    // place.
    EXPECT_TRUE(paper->isValid());
}

} // namespace
