// The 0.1-second timer of the output-bin and double-sided panes that keeps the printed sheet's
// orientation ("OSOr") in step with the page format, on the virtual clock.
#include "CalderinTestSupport.h"
#include "ClassicPaneTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPrintSettings.h>

#include <platform/core/Clock.h>
#include <platform/ui/Application.h>

#include <algorithm>
#include <chrono>
#include <testing/FreshShared.h>

using namespace calderin_test;
using namespace std::chrono_literals;

namespace {

// Tag 10 ties three places together: this field, the tag table filled in SetUp and the log line
// counted by refreshes(). The text starts right after the parenthesis because an XML declaration
// must come first in its document.
constexpr const char* paneLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 400 300">
    <TextField identifier="sheet" tag="10" editable="false" frame="10 10 100 20"/>
  </TagTablePaneView>
</layout>
)";

class SheetOrientationTimer : public ::testing::Test, public OpenPane {
protected:
    // Time moves only when a test advances it, so 99 and 100 milliseconds can be told apart
    // exactly.
    platform::ScopedVirtualClock clock;

    void SetUp() override
    {
        platform::testing::FreshShared<platform::ui::Application>::renew();
        registerPaneTestClasses();
        // Has to be filled before openPane, as it links the field with tag 10 to the setting
        // "OSOr".
        paneTagTable() = { { 10, { "TestControl", "OSOr" } } };
    }
    // The pane of that identifier over a model that offers "OSOr" (and with `booklet` "Bklt").
    void openPane(const char* identifier, bool booklet = true, bool sheetOption = true)
    {
        // The pane entry below names "Sheet.nib" while the file supplied is "Sheet.layout". They
        // share the stem, so rename both together.
        sandbox.writePlugInBundle({ { "Sheet.layout", paneLayout } });
        auto data = standardModelData();
        data.get("MachineAttributes").set("NVIJPaneInfo", platform::Value::array({ paneEntry(identifier, "Pane", "Sheet.nib") }));
        // This list decides what the printer offers; leaving out a name is how a test gets a
        // printer without that setting.
        auto options = platform::Value::array({ "NVIJ_PSrc" });
        if (sheetOption)
            options.append("NVIJ_OSOr");
        if (booklet)
            options.append("NVIJ_Bklt");
        data.get("Options").set("0", options);
        // Starts at 0, which is portrait, so a first landscape page counts as a change.
        data.get("Defaults").set("NVIJ_OSOr", "0");
        data.get("Defaults").set("NVIJ_Bklt", "0");
        data.get("Ranges").set("NVIJ_OSOr", platform::Value::array({ "0", "1" }));
        open(std::move(data));
        ASSERT_NE(pane, nullptr);
    }
    CDRXV2PDEPanelObject& panel() { return *system->panel(0); }
    void show()
    {
        SNSPDEPanelObjectWillShow record {};
        ASSERT_EQ(panel().onWillShow(&record), 0);
    }
    void hide()
    {
        SNSPDEPanelObjectShouldHide record {};
        ASSERT_EQ(panel().onShouldHide(&record), 0);
    }
    void setPage(std::uint16_t orientation, std::int32_t rows, std::int32_t columns)
    {
        // Changes only the page format. The pane is not told, and the tests rely on the timer to
        // notice.
        setPageLayout(*system->get()->getPDEDataManager(), orientation, rows, columns);
    }
    static std::size_t writes()
    {
        // Kept in one local so that begin and end belong to the same container.
        const auto codes = standInMessages();
        // Either code counts as a write. The count covers the whole log, so the tests compare it
        // before and after a step.
        return std::count_if(codes.begin(), codes.end(), [](std::uint32_t code) { return code == 3400 || code == 3401; });
    }
    static std::size_t refreshes()
    {
        // Matches the whole line, so a refresh of another tag or for another reason is not
        // counted.
        return std::count(paneLog().begin(), paneLog().end(), "update 10 reason 3");
    }
};

TEST_F(SheetOrientationTimer, EachChangeOfOrientationOrLayoutIsWrittenOnceAndRefreshedOnce)
{
    openPane("NVIJ_Pane_OutputBin");
    show();
    // Orientations 2 and 4 are landscape, and a layout with unequal rows and columns flips the
    // result. Landscape with 1x2 pages therefore gives 0, and with 2x2 it gives 1. Row order
    // matters, since each row is compared with the one before: the seventh and ninth repeat the
    // previous value and must cause no write.
    const struct {
        std::uint16_t orientation;
        std::int32_t rows, columns;
        std::int64_t sheet;
    } cases[] = {
        { 2, 1, 1, 1 }, // landscape, one page a sheet
        { 1, 1, 1, 0 }, // portrait
        { 1, 1, 2, 1 }, // two pages a sheet turn the sheet
        { 2, 1, 2, 0 },
        { 2, 2, 2, 1 }, // a square layout keeps the page's orientation
        { 1, 2, 2, 0 },
        { 3, 1, 1, 0 }, // reverse portrait
        { 4, 1, 1, 1 }, // reverse landscape
        { 4, 3, 3, 1 },
    };
    std::int64_t previous = 0;
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.orientation << " " << entry.rows << "x" << entry.columns);
        setPage(entry.orientation, entry.rows, entry.columns);
        const auto writesBefore = writes();
        paneLog().clear();
        // Each row advances 99, 1 and 500 milliseconds, 600 in all, so the next row starts exactly
        // on a tick and 99 milliseconds again falls just short of the following one.
        clock->advance(99ms);
        EXPECT_EQ(writes(), writesBefore) << "not before a tenth of a second";
        clock->advance(1ms);
        EXPECT_EQ(setting("OSOr"), entry.sheet);
        // One write and one refresh if the value differs from the previous row, otherwise neither.
        const std::size_t expected = entry.sheet != previous ? 1 : 0;
        EXPECT_EQ(writes() - writesBefore, expected);
        EXPECT_EQ(refreshes(), expected) << "the refresh carries the change, as a click's does";
        clock->advance(500ms);
        EXPECT_EQ(writes() - writesBefore, expected) << "an unchanged value is not written again";
        EXPECT_EQ(refreshes(), expected);
        previous = entry.sheet;
    }
}

TEST_F(SheetOrientationTimer, TheTimerRunsOnlyWhileThePaneIsShown)
{
    openPane("NVIJ_Pane_OutputBin");
    show();
    show();
    EXPECT_TRUE(panel().isValidOSControlTimer()) << "showing again leaves one timer";
    // One hide is enough to stop the timer, even after two shows.
    hide();
    EXPECT_FALSE(panel().isValidOSControlTimer());
    // The change happens while no timer runs, yet the first tick after the next show picks it up,
    // because a tick looks at the present page format rather than at change events.
    setPage(2, 1, 1);
    clock->advance(1s);
    EXPECT_EQ(setting("OSOr"), 0) << "a hidden pane keeps nothing in step";
    show();
    clock->advance(100ms);
    EXPECT_EQ(setting("OSOr"), 1);
    // Closing the print window stops the timer by itself, without a hide before it.
    SNSPDEPanelObjectPrintWindowWillClose closing {};
    ASSERT_EQ(panel().onPrintWindowWillClose(&closing), 0);
    EXPECT_FALSE(panel().isValidOSControlTimer());
}

TEST_F(SheetOrientationTimer, WhichPrintersKeepTheSheetOrientation)
{
    const struct {
        const char* pane;
        // Whether the timer runs and whether it writes are separate: in the last row it runs, but
        // the sheet value stays 0.
        bool booklet, sheetOption, runs;
        std::int64_t sheet;
    } cases[] = {
        { "NVIJ_Pane_OutputBin", false, true, true, 1 },
        { "NVIJ_Pane_DoubleSidePrint", true, true, true, 1 },
        { "NVIJ_Pane_DoubleSidePrint", false, true, false, 0 }, // no booklets: no timer
        { "NVIJ_Pane_OutputBin", false, false, true, 0 },       // no "OSOr": the timer writes nothing
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.pane << " booklet " << entry.booklet << " OSOr " << entry.sheetOption);
        openPane(entry.pane, entry.booklet, entry.sheetOption);
        show();
        EXPECT_EQ(panel().isValidOSControlTimer(), entry.runs);
        // Landscape with one page would give 1, so a 0 means that the setting was not kept in
        // step.
        setPage(2, 1, 1);
        const auto writesBefore = writes();
        clock->advance(300ms);
        // The value is read only where the model offers the setting.
        if (entry.sheetOption) {
            EXPECT_EQ(setting("OSOr"), entry.sheet);
        }
        // Three ticks pass, but at most one write is expected, since after the first the value
        // already agrees.
        EXPECT_EQ(writes() - writesBefore, entry.sheet ? 1u : 0u);
        // Ends this row's timer before the next row opens another pane on the same clock.
        hide();
    }
}

} // namespace
