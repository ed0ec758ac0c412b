// The typed print settings and the page geometry read from them.
#include "PipelineTestSupport.h"

#include <driver/utility/CCFString.h>
#include <driver/utility/CMarginRect.h>

#include <platform/core/Date.h>

using pipeline_test::portraitSettings;
using pipeline_test::Settings;
using pipeline_test::with;
using platform::Value;

TEST(PrintSettingsTest, OptionsReadAsNumbersOrFlags)
{
    // GetOption and IsOption answer from this second dictionary; the first holds the settings that
    // GetSetting reads.
    Settings s(portraitSettings(), Value::dictionary({{"Two", "2"}, {"Letters", "x"}, {"Number", 5},
        {"When", Value(platform::Date::now())}, {"CaseTrue", "True"}, {"ExactTrue", "true"}, {"Flag", true}}));
    ASSERT_EQ(s.status(), kDriverNoErr);
    // Text is converted to a number, so "2" gives 2 and "x", with no digits, gives 0 rather than
    // the default. The default of -7 is for a missing key and for a type that is no number, such
    // as the date.
    struct Case {
        const char* key;
        long expected;
    } numbers[] = {{"Two", 2}, {"Letters", 0}, {"Number", 5}, {"When", -7}, {"Missing", -7}};
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.key);
        // 99 is neither an expected result nor the default, so a call that returned success
        // without writing its output would show.
        long value = 99;
        EXPECT_EQ(s->GetOption(c.key, &value, -7), kDriverNoErr);
        EXPECT_EQ(value, c.expected);
    }
    // As a flag, text counts only in the exact spelling "true"; "True" reads as false, just like a
    // missing key.
    EXPECT_FALSE(s->IsOption("CaseTrue"));
    EXPECT_TRUE(s->IsOption("ExactTrue"));
    EXPECT_TRUE(s->IsOption("Flag"));
    EXPECT_FALSE(s->IsOption("Missing"));
}

TEST(PrintSettingsTest, MissingSettingFailsAndLeavesTheOutput)
{
    Settings s(portraitSettings(), Value::dictionary());
    long value = 42;
    EXPECT_EQ(s->GetSetting("NoSuchKey", &value), kDriverParamErr);
    EXPECT_EQ(value, 42);
    CCFString text;
    // CopyMode is an integer where these tests set it; asking for it as a string gives the same
    // code as an absent key.
    EXPECT_EQ(s->GetSetting("CopyMode", &text), kDriverParamErr);
}

TEST(PrintSettingsTest, MissingDictionaryOrDocumentIsRefused)
{
    CPTEPrintSettings settings;
    CCFDictionary empty;
    // The null last argument is reported as kDriverMemFullErr, not as the kDriverParamErr that a
    // missing key gives.
    EXPECT_EQ(settings.OnInitialize(&empty, &empty, nullptr), kDriverMemFullErr);
}

TEST(PageGeometryTest, OrientationRotationAndAutomaticTurn)
{
    // Landscape and Rotate180 alone choose the orientation: 3 and 4 without the half turn, 6 and 5
    // with it. The automatic turn happens when Landscape and NupedLandscape differ: -90 when the
    // job is the landscape one, 90 when the N-up sheet is. In {1, 1, 1} they agree, so the angle
    // is 0 although the orientation is 5.
    struct Case {
        int landscape, rotate180, nuped;
        long orientation;
        bool autoRotate;
        long angle;
    } cases[] = {
        {0, 0, 0, 3, false, 0}, {0, 0, 1, 3, true, 90}, {1, 0, 0, 4, true, -90}, {1, 1, 0, 5, true, -90},
        {1, 1, 1, 5, false, 0}, {0, 1, 1, 6, true, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.landscape << c.rotate180 << c.nuped);
        Settings s(with(portraitSettings(), {{"Landscape", c.landscape}, {"Rotate180", c.rotate180}, {"NupedLandscape", c.nuped}}),
            Value::dictionary());
        ASSERT_EQ(s.status(), kDriverNoErr);
        // The angle starts at 1 because 0 is an expected result and has to be written by the call.
        long orientation = 0, angle = 1;
        EXPECT_EQ(s->GetLayout()->GetOrientation(&orientation), kDriverNoErr);
        EXPECT_EQ(orientation, c.orientation);
        EXPECT_EQ(s->GetLayout()->IsAutoRotate(), c.autoRotate);
        EXPECT_EQ(s->GetLayout()->GetRotationAngle(&angle), kDriverNoErr);
        EXPECT_EQ(angle, c.angle);
    }
}

TEST(PageGeometryTest, MissingOrientationFailsInitialisation)
{
    Value settings = portraitSettings().deepCopy();
    settings.remove("Rotate180");
    Settings s(settings, Value::dictionary());
    // The orientation is worked out during initialisation, so the missing key shows in status()
    // before any getter is called.
    EXPECT_EQ(s.status(), kDriverParamErr);
}

TEST(PageGeometryTest, LandscapeJobGetsUprightPaper)
{
    Settings s(with(portraitSettings(), {{"Landscape", 1}}), Value::dictionary(), pipeline_test::blankPdf(1, 842, 595));
    ASSERT_EQ(s.status(), kDriverNoErr);
    platform::graphics::Rect paper, portrait;
    s->GetPaperAndPage()->GetPaperSize(&paper);
    s->GetPaperAndPage()->GetPortraitPaperSize(&portrait);
    // The paper size follows the page as it lies, 842 wide, while the portrait size has the sides
    // swapped to 595 by 842.
    EXPECT_FLOAT_EQ(paper.width, 842);
    EXPECT_FLOAT_EQ(portrait.width, 595);
    EXPECT_FLOAT_EQ(portrait.height, 842);
}

TEST(PageGeometryTest, ConversionSizeScalesOnlyUpForBorderless)
{
    // The width is 595 times the zoom times the borderless factor, with a factor below 1 raised to
    // 1. So 0.9 leaves 595, 1.05 gives 624.75, and a zoom of 0.5 still shrinks the page to 297.5.
    struct Case {
        double borderless, zoom, width;
    } cases[] = {{0.9, 1.0, 595}, {1.05, 1.0, 595 * 1.05}, {1.0, 0.5, 297.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.borderless);
        Settings s(with(portraitSettings(), {{"BorderlessScalingFactor", c.borderless}, {"ZoomExpandRate", c.zoom}}),
            Value::dictionary());
        platform::graphics::Rect size;
        ASSERT_EQ(s->GetPaperAndPage()->GetPDFConvetPaperSize(&size), kDriverNoErr);
        EXPECT_NEAR(size.width, c.width, 0.01);
    }
    Value settings = portraitSettings().deepCopy();
    settings.remove("ZoomExpandRate");
    Settings missing(settings, Value::dictionary());
    platform::graphics::Rect untouched{1, 2, 3, 4};
    // A missing zoom is reported by the getter, which must not write a half-computed size: the
    // width keeps its 3.
    EXPECT_EQ(missing->GetPaperAndPage()->GetPDFConvetPaperSize(&untouched), kDriverParamErr);
    EXPECT_FLOAT_EQ(untouched.width, 3);
}

TEST(PageGeometryTest, NUpCellDividesWidthByRowsAndHeightByColumns)
{
    Settings s(portraitSettings(), Value::dictionary({{"com.apple.print.PrintSettings.PMLayoutRows", 2},
        {"com.apple.print.PrintSettings.PMLayoutColumns", 1}}));
    EXPECT_TRUE(s->GetLayout()->IsNUpLayout());
    platform::graphics::Rect cell;
    ASSERT_EQ(s->GetLayout()->GetBasePageArea({0, 0, 595, 842}, &cell), kDriverNoErr);
    // The margin of 8.503937 comes off both sides before the division. With 2 rows and 1 column
    // the width is halved to about 288.996 and the height stays whole at about 824.992.
    EXPECT_NEAR(cell.width, (595 - 2 * 8.503937) / 2, 0.001);
    EXPECT_NEAR(cell.height, 842 - 2 * 8.503937, 0.001);
}

TEST(PageGeometryTest, GridValuesBelowOneCountAsOne)
{
    // Both values are negative on purpose: multiplied as they are they would make 6 cells, so each
    // has to be raised to 1 before the product is taken.
    Settings s(portraitSettings(), Value::dictionary({{"com.apple.print.PrintSettings.PMLayoutRows", -2},
        {"com.apple.print.PrintSettings.PMLayoutColumns", -3}}));
    EXPECT_FALSE(s->GetLayout()->IsNUpLayout());
}

TEST(PageGeometryTest, MarginsArePositiveAndUseTheDefaultBaseResolution)
{
    // The page lies partly outside the paper on the left.
    Settings s(with(portraitSettings(), {{"OriginalPaperRect", Value::array({0, 0, 842, 595})},
        {"OriginalPageRect", Value::array({10, -5, 832, 585})}, {"InputResolutionH", 720.0}}),
        Value::dictionary());
    // The rectangles are given as top, left, bottom, right. The left margin is -5 - 0, returned as
    // 5 without its sign, and the right one is 595 - 585 = 10.
    CMarginRect points, pixels;
    ASSERT_EQ(s->GetPaperAndPage()->GetMargin(&points, 0), kDriverNoErr);
    EXPECT_DOUBLE_EQ(points.top, 10);
    EXPECT_DOUBLE_EQ(points.left, 5);
    EXPECT_DOUBLE_EQ(points.right, 10);
    ASSERT_EQ(s->GetPaperAndPage()->GetMargin(&pixels, 1), kDriverNoErr);
    // The top margin of 10 doubles at a resolution of 720, the ratio that a base of 360 gives; a
    // base of 72 would make it 100.
    EXPECT_DOUBLE_EQ(pixels.top, 20);
}

TEST(CopyModeTest, CopyCountFollowsTheCopyMode)
{
    // Modes 1 and 2 return CopyNumber, but mode 3 returns 1 even with a CopyNumber of 5.
    struct Case {
        int mode, copies;
        unsigned long expected;
    } cases[] = {{1, 5, 5}, {2, 3, 3}, {3, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Settings s(with(portraitSettings(), {{"CopyMode", c.mode}, {"CopyNumber", c.copies}}), Value::dictionary());
        unsigned long count = 0;
        EXPECT_EQ(s->GetCopyMode()->GetCopyCount(&count), kDriverNoErr);
        EXPECT_EQ(count, c.expected);
    }
    Value settings = portraitSettings().deepCopy();
    settings.remove("CopyNumber");
    Settings missing(settings, Value::dictionary());
    unsigned long count = 0;
    EXPECT_EQ(missing->GetCopyMode()->GetCopyCount(&count), kDriverParamErr);
}

TEST(PageGeometryTest, FirstPageWithoutAreaIsRefused)
{
    std::string pdf = test_support::readFile(std::filesystem::path(QUILLRUN_TEST_DATA) / "empty_media_box.pdf");
    // The document is refused at initialisation, so no getter can hand out a paper size taken from
    // a page without area.
    Settings s(portraitSettings(), Value::dictionary(), std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
    EXPECT_EQ(s.status(), kDriverParamErr);
}
