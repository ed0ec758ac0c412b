// The baseline of the front's benchmarks: deep-copying the dictionaries a task works on, which it
// must do at least once, timed on the thread's own processor time.
#pragma once

#include <platform/core/Value.h>

#include <testing/ThreadTime.h>

#include <benchmark/benchmark.h>

#include <algorithm>

inline platform::Value copyOfEntries(const platform::Value& entries)
{
    platform::Value copy = platform::Value::array();
    for (std::size_t i = 0; i < entries.size(); ++i)
        copy.append(entries.at(i).deepCopy());
    return copy;
}

// Seconds of one copy of the entries, the best of a few rounds.
inline double copySeconds(const platform::Value& entries)
{
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
        double start = threadSeconds();
        benchmark::DoNotOptimize(copyOfEntries(entries));
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

// Sets the "ratio_vs_copy" counter: the mean time of one iteration over one copy of `entries`.
inline void setRatioToCopy(benchmark::State& state, double totalSeconds, const platform::Value& entries)
{
    double copy = copySeconds(entries);
    state.counters["ratio_vs_copy"] = copy > 0 ? totalSeconds / static_cast<double>(state.iterations()) / copy : 0;
}
