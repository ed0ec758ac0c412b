// One step of a drag on the ZELO tone circle: the point moved, "CirX" and "CirY" written, the pane
// refreshed (the ZELO preview's engine pass among it) and the preview redrawn, against the engine pass
// alone on the same picture with the same change of point. The "ratio" counter is the step's time over
// the engine pass's.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2ZELOColorCircle.h>
#include <calderin/CDRXV2ZELOPreview.h>
#include <calderin/CDRXV2ZELOPreviewHandler.h>

#include <platform/core/File.h>
#include <platform/ui/BitmapImageRep.h>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace calderin_test;

namespace {

// The tags here are the keys of the tag table filled in Pane, and "preview" is the identifier the
// benchmark passes to findView. Change them together.
constexpr const char* layout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 400 200">
    <CDRXV2NibZELOColorCircle identifier="circle" tag="600" frame="10 10 150 150"/>
    <TextField identifier="x" tag="601" frame="170 10 40 20"/>
    <TextField identifier="y" tag="603" frame="170 40 40 20"/>
    <CDRXV2NibZELOPreview identifier="preview" tag="400" frame="240 100 68 48"/>
  </TagTablePaneView>
</layout>
)";

// Opens the layout over a sandboxed plug-in bundle and keeps the circle control for the benchmark.
// The classes, tag table, bundle and model data are all prepared before open(), which works from
// them.
struct Pane : OpenPane {
    Pane()
    {
        registerPaneTestClasses();
        paneTagTable() = { { 600, { "CDRXV2ZELOColorCircle", "" } },
            { 601, { "CDRXV2ZELOColorCircleEditTextField", "CirX" } },
            { 603, { "CDRXV2ZELOColorCircleEditTextField", "CirY" } }, { 400, { "CDRXV2ZELOPreview", "" } } };
        auto picture = platform::File::read(
            std::string(SUITE_SOURCE_DIR) + "/print-dialog/resources/UIPluginResources/ZELOPreviewImage.png", 1 << 20);
        // A picture that cannot be read is bundled as an empty entry, so the constructor carries
        // on without it.
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", layout }, { "ZELOPreviewImage.png", picture ? *picture : std::string() } });
        auto data = standardModelData();
        // The choices are the strings "-75" to "75", 151 in all. The drag's x of 0 to 63 and y of
        // 10 stay inside them.
        auto range = platform::Value::array();
        for (int v = -75; v <= 75; ++v)
            range.append(std::to_string(v));
        data.set("Settings", driverChoices({ { "CirX", 0 }, { "CirY", 0 }, { "MoGm", 3 }, { "Mobr", 0 }, { "MoCo", 0 },
                                 { "ShTo", 0 }, { "HiTo", 0 }, { "MxOD", 0 }, { "HiPS", 0 }, { "IkDt", 0 } }));
        data.set("Ranges", platform::Value::dictionary({ { "NVIJ_CirX", range }, { "NVIJ_CirY", range } }));
        open(std::move(data));
        pane->updateControlsData(1);
        // If tag 600 is not found this stays null, the benchmark's cast then gives null too, and
        // the run is skipped with an error.
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(600, found);
        circle = found;
    }
    platform::Ref<CDRXV2Control> circle;
};

// Returns the total for all repeats, not the time of one call, so two results compare only when
// their repeat counts are equal.
double secondsOf(const std::function<void()>& work, int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ToneCircleDragStep(benchmark::State& state)
{
    Pane pane;
    auto* circle = dynamic_cast<CDRXV2ZELOColorCircle*>(pane.circle.get());
    auto* preview = pane.pane->findView("preview");
    if (!circle || !preview) {
        state.SkipWithError("the pane has no tone circle or preview");
        return;
    }
    auto rep = preview->bitmapImageRepForCachingDisplay();
    int x = 0;
    const auto step = [&] {
        // x runs 7, 14, ... 63, 0 and round again: ten positions, with neighbours always
        // different, so no step repeats the point before it.
        x = (x + 7) % 70;
        // The point is set before the click handler runs, so the handler sees the new position.
        // The redraw into the bitmap comes last, to show the refreshed picture.
        circle->setCurrentPoint({ double(x), 10 });
        circle->onClicked(nullptr);
        preview->cacheDisplay(rep);
    };
    // A handler of its own on the same system, apart from the preview view, so the baseline can
    // run the engine pass without the pane.
    auto handler = platform::makeRef<CDRXV2ZELOPreviewHandler>();
    handler->onInitialize(pane.system->get());
    auto settings = ScopedModelData::current();
    int engineX = 0;
    const auto engine = [&] {
        // A separate counter with the same stride as the drag, so both sides go through the same x
        // values. The value is set in the model data directly, without going through the circle
        // control.
        engineX = (engineX + 7) % 70;
        settings.get("Settings").set("NVIJ_CirX", std::to_string(engineX));
        handler->updatePreviewImage();
    };
    for (auto _ : state)
        step();
    // The ratio comes from these two runs, not from the loop above, which gives the benchmark's
    // own reported time. Twenty repeats visit each of the ten positions exactly twice on either
    // side.
    const double stepTime = secondsOf(step, 20);
    const double engineTime = secondsOf(engine, 20);
    state.counters["ratio"] = engineTime > 0 ? stepTime / engineTime : 0;
}
BENCHMARK(BM_ToneCircleDragStep)->Unit(benchmark::kMillisecond);

} // namespace
