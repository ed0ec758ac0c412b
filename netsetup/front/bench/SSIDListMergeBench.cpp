// One cycle of the SSID-list task's merge over a scan of N networks into a list that already holds them
// (each is seen again, the usual case), against deep-copying the same network dictionaries, which every
// merge must do at least once. The ratio printed is merge time over copy time.
#include <netsetup/front/WispelSSIDList.h>

#include "CopyBaseline.h"

#include <testing/ThreadTime.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

using platform::Value;

namespace {

Value scanOf(int count)
{
    Value scan = Value::array();
    for (int n = 0; n < count; ++n)
        scan.append(Value::dictionary({ { "SSID", "network-" + std::to_string(n) }, { "Is5GHz", n % 3 == 0 },
            { "Channel", 1 + n % 11 }, { "RSSI", -40 - n % 50 }, { "MACAddress", "00:11:22:33:44:" + std::to_string(n % 100) },
            { "HasPassword", true }, { "HasSecurity", true }, { "IsAdhoc", false }, { "IsDirectSSID", false } }));
    return scan;
}

void BM_MergeSSIDList(benchmark::State& state)
{
    Value scan = scanOf(static_cast<int>(state.range(0)));
    Value merged = Value::array();
    WispelMergeSSIDList(merged, scan, 0);
    double now = 0;
    double total = 0;
    for (auto _ : state) {
        now += 3;
        double start = threadSeconds();
        benchmark::DoNotOptimize(WispelMergeSSIDList(merged, scan, now));
        total += threadSeconds() - start;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    setRatioToCopy(state, total, scan);
}

void BM_CopyScanDictionaries(benchmark::State& state)
{
    Value scan = scanOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(copyOfEntries(scan));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_MergeSSIDList)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyScanDictionaries)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
