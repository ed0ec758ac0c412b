// One tick of the output-bin pane's 0.1-second timer that keeps the printed sheet's orientation in step,
// in the pane built from its layout over the classic model, on the virtual clock: an idle tick (the page
// unchanged: reads only) and a changing tick (the page turned: one write and one refresh of the pane),
// each against an empty tick of the same timer. The counters give each tick's driver data manager
// messages and its time over the empty tick's ("ratio").
#include "ClassicPaneTestSupport.h"

#include <calderin/CDRXV2Timer.h>

#include <platform/core/Clock.h>
#include <platform/ui/Application.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

using namespace calderin_test;
using namespace std::chrono_literals;

namespace {

// The pane as its tests open it.
struct OutputBin : ClassicPaneTest {
    OutputBin()
    {
        ClassicPaneTest::SetUp();
        auto data = classicModelData();
        data.get("Defaults").set("NVIJ_OSOr", "0");
        data.get("Ranges").set("NVIJ_OSOr", platform::Value::array({ "0", "1" }));
        openPane("NVIJ_Pane_OutputBin", "OutputBin_C208", std::move(data));
    }
    void TestBody() override {}
};

double secondsOf(const std::function<void()>& work, int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::size_t messageCount()
{
    return NVIJDMStandIn_Messages(nullptr, 0);
}

void BM_SheetOrientationTick(benchmark::State& state)
{
    const bool changing = state.range(0) != 0;
    platform::ScopedVirtualClock clock;
    OutputBin pane;
    if (!pane.pane) {
        state.SkipWithError("the output-bin pane did not open");
        return;
    }
    auto& settings = *pane.system->get()->getPDEDataManager();
    auto* panel = pane.system->panel(0);
    SNSPDEPanelObjectWillShow shown {};
    panel->onWillShow(&shown);
    int turn = 0;
    const auto tick = [&] {
        if (changing)
            setPageLayout(settings, ++turn % 2 ? 2 : 1, 1, 1);
        clock->advance(100ms);
    };
    for (auto _ : state)
        tick();
    constexpr int repeats = 50;
    NVIJDMStandIn_ClearMessages();
    const double tickTime = secondsOf(tick, repeats);
    const double messages = static_cast<double>(messageCount()) / repeats;

    // The same timer with nothing to do, the pane's own stopped.
    SNSPDEPanelObjectShouldHide hidden {};
    panel->onShouldHide(&hidden);
    auto empty = CDRXV2Timer::scheduledTimerWithTimeInterval(0.1, [] {}, true);
    NVIJDMStandIn_ClearMessages();
    const double emptyTime = secondsOf([&] { clock->advance(100ms); }, repeats);
    empty->invalidate();
    state.counters["messages"] = messages;
    state.counters["empty messages"] = static_cast<double>(messageCount()) / repeats;
    state.counters["ratio"] = emptyTime > 0 ? tickTime / emptyTime : 0;
}
BENCHMARK(BM_SheetOrientationTick)->Arg(0)->ArgName("changing")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetOrientationTick)->Arg(1)->ArgName("changing")->Unit(benchmark::kMicrosecond);

} // namespace
