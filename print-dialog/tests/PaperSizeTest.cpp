// The paper the settings model pushes to the driver data manager and the paper texts it writes.
#include "CalderinTestSupport.h"

#include <platform/core/UserDefaults.h>

using namespace calderin_test;

namespace {

// Drives the settings model with a paper placed in the fake callback's page format and print
// settings, then checks what lands in AppliedPaperSize and which text names the paper. Opening the
// dialog already pushes the paper, so tests call choosePaper before open when they need one.
// Rectangles run top, left, bottom, right in points: this one is 792 high and 612 wide.
const platform::Value letter = platform::Value::array({ 0.0, 0.0, 792.0, 612.0 });

class PaperSize : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        callback->m_printSettings.set("NORVO.PrintModule.Setting.PrinterName", "C208");
    }
    // The measurement unit lives in the process-wide user defaults, not in the dialog, so it is
    // removed here to keep it out of later tests.
    void TearDown() override
    {
        DialogTest::TearDown();
        platform::UserDefaults::standard().remove("AppleMeasurementUnits");
    }
    // The page setup's paper: name, its rectangles in the page format and the paper information.
    void choosePaper(const std::string& name, const std::string& infoName)
    {
        callback->m_pageFormat.set("com.apple.print.PaperInfo.PMUnadjustedPaperRect", letter);
        callback->m_pageFormat.set("com.apple.print.PaperInfo.PMUnadjustedPageRect", letter);
        callback->m_printSettings.set("com.apple.print.PageToPaperMappingMediaName", name);
        callback->m_printSettings.set("com.apple.print.subTicket.paper_info_ticket",
            platform::Value::dictionary({ { "com.apple.print.PaperInfo.PMPaperName", infoName } }));
    }
    // The dialog is opened by each test rather than in SetUp, because the callback has to hold the
    // paper first. A failed ASSERT here only leaves this helper; the calling test runs on.
    void open(platform::Value choices = platform::Value::dictionary({ { "NVIJ_PSrc", "1" } }))
    {
        auto data = standardModelData();
        data.set("Settings", choices);
        ASSERT_EQ(openWith(data), 0);
    }
    platform::Value applied() { return modelDataOf(settings()).get("AppliedPaperSize"); }
};

TEST_F(PaperSize, WithoutAPaperNothingIsPushedAndThePaperCountsAsChanged)
{
    open();
    EXPECT_TRUE(applied().isNull());
    EXPECT_TRUE(settings().isChangedPaperSize());
    EXPECT_EQ(settings().setPaperSizeInfo(), -50) << "a paper that was not handed over is no success";
}

TEST_F(PaperSize, APushIsRememberedAndAMovedEdgeIsAChange)
{
    choosePaper("na-letter", "na-letter");
    open();
    EXPECT_EQ(applied().get("Name"), platform::Value("na-letter"));
    EXPECT_EQ(callback->m_printSettings.get("NVIJ_PSrc"), platform::Value("1")) << "the paper source is stored";
    EXPECT_FALSE(settings().isChangedPaperSize());
    // Only the right edge moves: 612 to 612.1 is still the same paper, while 613 below, a full
    // point off, is a change.
    callback->m_pageFormat.set("com.apple.print.PaperInfo.PMUnadjustedPaperRect",
        platform::Value::array({ 0.0, 0.0, 792.0, 612.1 }));
    EXPECT_FALSE(settings().isChangedPaperSize()) << "within the tolerance";
    callback->m_pageFormat.set("com.apple.print.PaperInfo.PMUnadjustedPaperRect",
        platform::Value::array({ 0.0, 0.0, 792.0, 613.0 }));
    EXPECT_TRUE(settings().isChangedPaperSize());
}

TEST_F(PaperSize, TheEventTypeDecidesWhetherThePaperSourceIsRecommended)
{
    // The two names differ so that the recommended name can be traced to the paper information.
    choosePaper("na-letter", "iso-letter");
    open();
    settings().setPaperSizeInfoChangedEventType(3);
    EXPECT_EQ(settings().setPaperSizeInfo(), 0);
    EXPECT_TRUE(applied().get("RecommendPaperName").isNull());
    // A push sets the event type back to 0, whichever type it was, so the type has to be set anew
    // before each push.
    EXPECT_EQ(settings().getPaperSizeInfoChangedEventType(), 0);
    settings().setPaperSizeInfoChangedEventType(2);
    EXPECT_EQ(settings().setPaperSizeInfo(), 0);
    EXPECT_EQ(applied().get("RecommendPaperName"), platform::Value("iso-letter"));
    EXPECT_EQ(settings().getPaperSizeInfoChangedEventType(), 0);
}

TEST_F(PaperSize, CustomSizesAreWrittenInTheUsersUnit)
{
    // At 72 points to the inch, 612 x 792 is 8.5 x 11 inches. Times 25.4 that gives 215.9 x 279.4
    // millimeters, or 21.59 x 27.94 centimeters. With Centimeters chosen, the UI type decides
    // between the last two.
    const struct {
        const char* units;
        const char* uiType;
        const char* expected;
    } cases[] = {
        { "Inches", nullptr, "8.50 x 11.00 Inches" },
        { "Centimeters", "FY17LFPUI", "215.9 x 279.4 Millimeters" },
        { "Centimeters", "AppleUI_WW", "21.59 x 27.94 Centimeters" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.expected);
        platform::UserDefaults::standard().set("AppleMeasurementUnits", entry.units);
        // A fresh callback drops the tickets of the previous pass, and with them the printer name
        // from SetUp, which is therefore set again.
        callback = platform::makeRef<FakeCallback>();
        callback->m_printSettings.set("NORVO.PrintModule.Setting.PrinterName", "C208");
        choosePaper("Custom.612x792", "Custom.612x792");
        open(platform::Value::dictionary({ { "NVIJ_PSrc", "1" }, { "NVIJ_Size", "-1" } }));
        if (entry.uiType)
            modelDataOf(settings()).get("MachineAttributes").set("NVIJUIType", entry.uiType);
        std::string name;
        EXPECT_EQ(settings().getLocalizedPaperSizeName(&name), 0);
        EXPECT_EQ(name, entry.expected);
        system.reset();
    }
}

TEST_F(PaperSize, NamedPapersAndTheCustomRectangle)
{
    // A bare "Custom" carries no size in its name, so the text has to be worked out from the
    // rectangle: 612 / 72 = 8.50 and 792 / 72 = 11.00.
    choosePaper("Custom", "Custom");
    open(platform::Value::dictionary({ { "NVIJ_PSrc", "1" }, { "NVIJ_Size", "-1" } }));
    platform::UserDefaults::standard().set("AppleMeasurementUnits", "Inches");
    std::string name;
    EXPECT_EQ(settings().getLocalizedPaperSizeName(&name), 0);
    EXPECT_EQ(name, "8.50 x 11.00 Inches") << "the size of the paper rectangle";
    callback->m_printSettings.set("com.apple.print.PageToPaperMappingMediaName", "Custom.100x200");
    EXPECT_EQ(settings().getLocalizedPaperSizeName(&name), 0);
    EXPECT_EQ(name, "Custom") << "the paper information's own name when the two differ";
    // The paper information still says "Custom" here, yet the mapped name wins because it is not a
    // custom one.
    callback->m_printSettings.set("com.apple.print.PageToPaperMappingMediaName", "na-legal");
    EXPECT_EQ(settings().getLocalizedPaperSizeName(&name), 0);
    EXPECT_EQ(name, "na-legal");
}

TEST_F(PaperSize, CurrentPaperInfoSupportsOnlyZeroAndOne)
{
    open();
    const struct {
        const char* value;
        bool supported;
    } cases[] = { { "0", true }, { "1", true }, { "2", false }, { "-1", false } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.value);
        modelDataOf(settings()).get("Settings").set("NVIJCurrentPaperInfo", entry.value);
        EXPECT_EQ(settings().isSupportPaperSize(), entry.supported);
    }
    // A missing value does not count as "0", which would be supported.
    modelDataOf(settings()).get("Settings").remove("NVIJCurrentPaperInfo");
    EXPECT_FALSE(settings().isSupportPaperSize());
}

} // namespace
