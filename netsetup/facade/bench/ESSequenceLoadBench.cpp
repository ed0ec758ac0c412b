// Loading an authored sequence definition of about 50 KB (the base sequence built, then one
// device family's setup sequence connected) against parsing the same document with the XML layer
// alone. The parse is measured in the same run; "ratio_vs_parse" is the load's time over it.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/managers/CESSequence.h>
#include <netsetup/managers/IESManagerIF.h>

#include <benchmark/benchmark.h>

#include "XmlParseBaseline.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Times how long CESSequence takes to build its base sequence and connect one setup sequence from
// text held in memory. The text is read from disk once; the manager stub serves it as a stream and
// the provider stub answers lookups with do-nothing procedures. Both stubs outlive the sequence
// made in each iteration, which holds their addresses.
struct TextManager : IESManagerIF {
    const std::string* text = nullptr;
    IKLStream* CreateSequenceInfoStream(const std::map<CKLString, CKLString>&) override
    {
        // Each call makes a new stream and keeps no pointer to it, so releasing it falls to the
        // caller. A call made during the load puts this copy inside the measured span, whereas the
        // baseline fills its stream before its clock starts.
        auto* stream = new CKLMemoryStream();
        fillStream(*stream, *text);
        return stream;
    }
};

bool condition(const IESManagerIF&) { return true; }
int enter(IESManagerIF&, int, int, int) { return ES_INVALID_ID; }
void leave(IESManagerIF&, int, int, int, bool) {}
void transition(IESManagerIF&, int, int, int, const CKLString&) {}

// Every name binds: the benchmark measures the loader, not a lookup table.
struct AnyProvider : IESProcProviderIF {
    PESOnEnterScreenProc GetOnEnterScreenProc(const char*, const IESManagerIF*, const InfoMap&) const override
    {
        return enter;
    }
    PESOnLeaveScreenProc GetOnLeaveScreenProc(const char*, const IESManagerIF*, const InfoMap&) const override
    {
        return leave;
    }
    PESOnScreenTransitionProc GetOnScreenTransitionProc(const char*, const IESManagerIF*, const InfoMap&) const override
    {
        return transition;
    }
    PESConditionJudgmentProc GetConditionJudgmentProc(const char*, const IESManagerIF*, const InfoMap&) const override
    {
        return condition;
    }
};

std::string definition()
{
    // A file that cannot be opened yields an empty string, which the benchmark reports as an error
    // instead of timing nothing.
    std::ifstream in(std::string(WISPEL_FACADE_RESOURCES) + "/Settings/Framework/klres320.xml", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_SequenceDefinitionLoad(benchmark::State& state)
{
    const std::string text = definition();
    if (text.empty()) {
        state.SkipWithError("definition not found");
        return;
    }
    TextManager manager;
    manager.text = &text;
    AnyProvider provider;
    double total = 0;
    for (auto _ : state) {
        CESSequence sequence;
        sequence.SetSequenceManager(&manager);
        sequence.SetProcProvider(&provider);
        // The clock starts after construction and wiring, so total covers just the two load calls;
        // the framework's own time covers the whole iteration.
        auto start = std::chrono::steady_clock::now();
        _ES_RESULT built = sequence.CreateBaseSequence();
        _ES_RESULT connected = sequence.ConnectSetupSequence("MultipleLAN");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (built != ES_RESULT_SUCCESS || connected != ES_RESULT_SUCCESS) {
            state.SkipWithError("the definition did not load");
            return;
        }
    }
    // This is a mean, while parse is the best of three passes: 0.2 s over 100 iterations gives 2
    // ms, and against a 1 ms parse the ratio is 2.
    double perLoad = total / static_cast<double>(state.iterations());
    double parse = parseSeconds(text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["ratio_vs_parse"] = parse > 0 ? perLoad / parse : 0;
}

} // namespace

BENCHMARK(BM_SequenceDefinitionLoad)->Unit(benchmark::kMillisecond);
