// The output-bin and double-sided panes, built from their layouts, keep the printed sheet's orientation
// ("OSOr") in step with the page orientation and the pages-per-sheet layout every 0.1 second on the
// virtual clock: each change is written once and refreshes the pane once, and nothing else is written.
#include "ClassicPaneTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2DoubleSidePrintView.h>
#include <calderin/CDRXV2OutputBinView.h>

#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Application.h>

#include <chrono>

using namespace calderin_test;
using namespace std::chrono_literals;

namespace {

using CountingOutputBinView = CountingPaneView<CDRXV2OutputBinView, CDRXV2OutputBinPDEViewController>;
using CountingDoubleSidePrintView = CountingPaneView<CDRXV2DoubleSidePrintView, CDRXV2DoubleSidePrintPDEViewController>;

class OutputPanesSheetOrientation : public ClassicPaneTest {
protected:
    platform::ScopedVirtualClock clock;

    void SetUp() override
    {
        ClassicPaneTest::SetUp();
        registerPaneTestClasses();
        auto& registry = platform::ui::ClassRegistry::shared();
        registry.add<CountingOutputBinView>("CountingOutputBinView", "CDRXV2PDEView");
        registry.add<CountingDoubleSidePrintView>("CountingDoubleSidePrintView", "CDRXV2PDEView");
    }
    void show()
    {
        SNSPDEPanelObjectWillShow record {};
        ASSERT_EQ(system->panel(0)->onWillShow(&record), 0);
        platform::RunLoop::current().runUntilIdle();
    }
};

TEST_F(OutputPanesSheetOrientation, EachChangeIsWrittenOnceAndRefreshesThePaneOnce)
{
    const struct {
        const char* identifier;
        const char* name;
        const char* rootClass;
        const char* counting;
    } panes[] = {
        { "NVIJ_Pane_OutputBin", "OutputBin_C208", "CDRXV2OutputBinView", "CountingOutputBinView" },
        { "NVIJ_Pane_DoubleSidePrint", "DoubleSidePrint_C208", "CDRXV2DoubleSidePrintView",
            "CountingDoubleSidePrintView" },
    };
    // Orientation 1 portrait, 2 landscape, 3 reverse portrait, 4 reverse landscape; rows by columns.
    const struct {
        std::uint16_t orientation;
        std::int32_t rows, columns;
        std::int64_t sheet;
    } steps[] = {
        { 2, 1, 1, 1 }, // landscape, one page a sheet
        { 1, 1, 1, 0 }, // portrait
        { 1, 1, 2, 1 }, // two pages a sheet turn the sheet
        { 2, 1, 2, 0 },
        { 2, 2, 2, 1 }, // a square layout keeps the page's orientation
        { 1, 2, 2, 0 },
        { 1, 3, 3, 0 },
        { 3, 1, 1, 0 },
        { 3, 2, 1, 1 },
        { 4, 1, 1, 1 },
        { 4, 4, 4, 1 },
        { 4, 1, 2, 0 },
    };
    for (const auto& kind : panes) {
        SCOPED_TRACE(kind.identifier);
        auto data = classicModelData();
        // The double-sided pane keeps the sheet only for printers that print booklets.
        data.get("Defaults").set("NVIJ_OSOr", "0");
        data.get("Ranges").set("NVIJ_OSOr", platform::Value::array({ "0", "1" }));
        data.get("Options").get("0").append("NVIJ_Bklt");
        openPane(kind.identifier, kind.name, std::move(data),
            withRootClass(pluginLayout(kind.name), kind.rootClass, kind.counting));
        auto& settings = *system->get()->getPDEDataManager();
        setPageLayout(settings, 1, 1, 1);
        show();
        ASSERT_TRUE(system->panel(0)->isValidOSControlTimer());
        clock->advance(100ms);
        ASSERT_EQ(setting("OSOr"), 0);
        std::int64_t previous = 0;
        for (const auto& step : steps) {
            SCOPED_TRACE(testing::Message() << step.orientation << " " << step.rows << "x" << step.columns);
            setPageLayout(settings, step.orientation, step.rows, step.columns);
            const auto writesBefore = writes();
            writeRefreshes() = 0;
            clock->advance(99ms);
            EXPECT_EQ(writes(), writesBefore) << "not before a tenth of a second";
            clock->advance(1ms);
            platform::RunLoop::current().runUntilIdle();
            EXPECT_EQ(setting("OSOr"), step.sheet);
            const std::size_t expected = step.sheet != previous ? 1 : 0;
            EXPECT_EQ(writes() - writesBefore, expected) << "the change alone is written";
            EXPECT_EQ(writeRefreshes(), static_cast<int>(expected)) << "and refreshes the pane once";
            clock->advance(500ms);
            platform::RunLoop::current().runUntilIdle();
            EXPECT_EQ(writes() - writesBefore, expected) << "an unchanged value is not written again";
            EXPECT_EQ(writeRefreshes(), static_cast<int>(expected));
            previous = step.sheet;
        }
        SNSPDEPanelObjectShouldHide hide {};
        ASSERT_EQ(system->panel(0)->onShouldHide(&hide), 0);
        EXPECT_FALSE(system->panel(0)->isValidOSControlTimer());
    }
}

} // namespace
