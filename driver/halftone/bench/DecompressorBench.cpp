// The resource decompressor's throughput against zlib's inflate on the same data, measured in the
// same run. The "ratio" counter is the decompressor's throughput over inflate's (above 1: faster).
#include <Decompressor.h>
#include <MemManager.h>

#include <halftone/tools/LutBuilder.h>
#include <halftone/tools/ResourceEncoder.h>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <memory>
#include <vector>

using stipplex::tools::Bytes;

namespace {

// A colour-LUT-like input: a 33-node, 8-channel table, about 290 KB.
const Bytes& input()
{
    // Built on the first call and shared from then on, so both codecs and all three benchmarks
    // work on identical bytes: 33 * 33 * 33 nodes times 8 channels is 287,496 bytes of table.
    static const Bytes bytes = [] {
        stipplex::tools::LutBuilder lut;
        lut.grid = 33;
        lut.inkCodes = {1, 2, 3, 0, 4, 5, 7, 16};
        return lut.build();
    }();
    return bytes;
}

struct Packed {
    Bytes stipplex = stipplex::tools::ResourceEncoder::encodeStream(input());
    Bytes zlib;
    Packed()
    {
        // compressBound gives zlib's worst case, so the buffer can't be too small. compress2 then
        // overwrites `length` with the size it really used, and the second resize trims to that.
        uLongf length = compressBound(input().size());
        zlib.resize(length);
        compress2(zlib.data(), &length, input().data(), input().size(), 9);
        zlib.resize(length);
    }
};

const Packed& packed()
{
    static const Packed p;
    return p;
}

struct State {
    State()
    {
        int32_t status = 0;
        memory = QRVCreateMemMgr(&status);
        QRVDeCompNew(&state, memory);
    }
    // Only the manager is deleted: the decoder state was created from it and gets no release of
    // its own, so it must not be used after this.
    ~State() { QRVDeleteMemMgr(memory); }
    MemManageBlock* memory = nullptr;
    DecompCommonInfo* state = nullptr;
};

void decodeStipplex(State& s, Bytes& out)
{
    const Bytes& in = packed().stipplex;
    uint32_t n = QRVDecompress(in.data(), static_cast<uint32_t>(in.size()), out.data(),
        static_cast<uint32_t>(out.size()), s.state);
    benchmark::DoNotOptimize(n);
}

void decodeZlib(Bytes& out)
{
    const Bytes& in = packed().zlib;
    // In and out: the room in `out` on entry, the decoded size on return, so it is set afresh for
    // each call.
    uLongf length = out.size();
    int code = uncompress(out.data(), &length, in.data(), in.size());
    benchmark::DoNotOptimize(code);
}

void BM_Decompressor(benchmark::State& state)
{
    State s;
    Bytes out(input().size());
    for (auto _ : state)
        decodeStipplex(s, out);
    // Counts decoded bytes, not packed ones, so the two throughputs compare even though the packed
    // sizes differ.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

void BM_ZlibInflate(benchmark::State& state)
{
    Bytes out(input().size());
    for (auto _ : state)
        decodeZlib(out);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

void BM_DecompressorVsInflate(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    State s;
    Bytes out(input().size());
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        // Both decoders run back to back in each iteration, so a change in machine speed during
        // the run falls on both sums.
        auto t0 = Clock::now();
        decodeStipplex(s, out);
        auto t1 = Clock::now();
        decodeZlib(out);
        auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t2 - t1).count();
    }
    // Both produce the same number of bytes, so the throughput ratio is the inverse of the time
    // ratio: 2 ms against inflate's 3 ms gives 1.5.
    state.counters["ratio"] = ours > 0 ? theirs / ours : 0;
    state.counters["stipplex_bytes"] = static_cast<double>(packed().stipplex.size());
    state.counters["zlib_bytes"] = static_cast<double>(packed().zlib.size());
}

} // namespace

BENCHMARK(BM_Decompressor);
BENCHMARK(BM_ZlibInflate);
BENCHMARK(BM_DecompressorVsInflate);
