// The script engine on its programs (10 M integer additions into a 32-bit and into a 64-bit sum,
// 1 M string appends of one operand and of two, one text of 1 M appends, 1 M script calls with
// 32-bit and 64-bit arguments) against the same programs in Lua 5.4 and against a plain C++ loop,
// all in the same run, taking turns. Each benchmark reports "speed_vs_lua" (Lua's time over ours,
// the median of the rounds: 1 or more is at or past Lua) and "ratio_vs_cpp" (our time over the
// C++ loop's).
//
// Then three programs shaped like the engine's own work, each beside the same algorithm in Lua
// (bench/programs/<name>.scr and .lua): a long XML-ish reply built from records with 64-bit
// fields, hex and text functions; lookups by binary search through a chain of calls with MidB
// and Compare; a tally over millions of records with 64-bit sums, remainders, shifts and
// branches. Each reports "speed_vs_lua" and the peak memory of a run of each side ("peak_MB",
// "lua_peak_MB": the rise of the resident set over the run).
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/xml-script/CKLScript.h>
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptCompiler.h>
#include <netsetup/xml-script/CKLScriptParams.h>

#include <benchmark/benchmark.h>

#include <testing/ThreadTime.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <malloc.h>

namespace {

double secondsOf(const std::function<void()>& work)
{
    double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

const char* const kSource =
    "int Sum() { int i; int s; s = 0; for (i = 0; i < 10000000; i++) { s = s + i; } return s; }\n"
    "int Build() { int j; int i; int n; string s; n = 0;\n"
    "  for (j = 0; j < 1000; j++) { s = \"\"; for (i = 0; i < 1000; i++) { s = s + \"abc\"; } n = n + LenB(s); }\n"
    "  return n; }\n"
    "int Add(int a, int b) { return a + b; }\n"
    "int Calls() { int i; int s; s = 0; for (i = 0; i < 1000000; i++) { s = Add(s, i); } return s; }\n"
    // What a real counter does: a 64-bit sum, 64-bit arguments.
    "int64 Sum64() { int i; int64 s; s = 0; for (i = 0; i < 10000000; i++) { s = s + i; } return s; }\n"
    "int64 Add64(int64 a, int64 b) { return a + b; }\n"
    "int64 Calls64() { int64 i; int64 s; s = 0; for (i = 0; i < 1000000; i++) { s = Add64(s, i); } return s; }\n"
    // A row of a report built from a separator and a piece at a time.
    "int Rows() { int j; int i; int n; string row; string sep; string piece; n = 0; sep = \", \"; piece = \"abc\";\n"
    "  for (j = 0; j < 1000; j++) { row = \"\"; for (i = 0; i < 1000; i++) { row = row + sep + piece; } n = n + LenB(row); }\n"
    "  return n; }\n"
    // One long text of 1 M appends.
    "int Long() { int i; string s; s = \"\"; for (i = 0; i < 1000000; i++) { s = s + \"abc\"; } return LenB(s); }\n";

const char* const kLuaSum = "local s = 0 for i = 0, 9999999 do s = s + i end return s";
// The same loop as the script's, its condition tested and its variable stepped by the program.
const char* const kLuaWhileSum = "local s = 0 local i = 0 while i < 10000000 do s = s + i i = i + 1 end return s";
const char* const kLuaBuild = "local n = 0 for j = 0, 999 do local s = '' for i = 0, 999 do s = s .. 'abc' end "
                              "n = n + #s end return n";
const char* const kLuaCalls = "local function add(a, b) return a + b end local s = 0 "
                              "for i = 0, 999999 do s = add(s, i) end return s";
const char* const kLuaRows = "local n = 0 local sep, piece = ', ', 'abc' for j = 0, 999 do local row = '' "
                             "for i = 0, 999 do row = row .. sep .. piece end n = n + #row end return n";
// Lua's texts are immutable, so a long one is built the way Lua programs build it: in a table.
const char* const kLuaLong = "local t = {} for i = 1, 1000000 do t[i] = 'abc' end return #table.concat(t)";

struct Scripts {
    CKLScriptCollection collection;
    Scripts()
    {
        CKLMemoryStream stream;
        stream.Open(KL_OPEN_MODE_WRITE);
        stream.Write(reinterpret_cast<const unsigned char*>(kSource), static_cast<int>(std::char_traits<char>::length(kSource)));
        stream.Close();
        CKLScriptCompiler compiler;
        compiler.Compile("bench.scr", stream, collection);
    }
    long long run(const char* function)
    {
        CKLScriptParams params;
        collection.GetAt(function)->ExecScript(params, collection, nullptr, nullptr);
        return params.GetReturn()->ToInt64(0);
    }
};

long long runLua(lua_State* lua, const char* chunk)
{
    luaL_loadstring(lua, chunk);
    lua_call(lua, 0, 1);
    long long result = lua_tointeger(lua, -1);
    lua_pop(lua, 1);
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void compare(benchmark::State& state, const char* function, const char* luaChunk, long long expected,
             const std::function<long long()>& plain)
{
    Scripts scripts;
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    std::vector<double> vsLua, vsCpp;
    for (auto _ : state) {
        long long result = 0, peerResult = 0, plainResult = 0;
        const double ours = secondsOf([&] { result = scripts.run(function); });
        const double peer = secondsOf([&] { peerResult = runLua(lua, luaChunk); });
        const double cpp = secondsOf([&] { plainResult = plain(); });
        // Lua's integers are 64-bit: its sum matches the 32-bit programs' in their width.
        const bool peerAgrees = peerResult == expected || static_cast<int32_t>(peerResult) == expected;
        if (result != expected || plainResult != expected || !peerAgrees) {
            state.SkipWithError("a program computed another result");
            break;
        }
        vsLua.push_back(ours > 0 ? peer / ours : 0);
        vsCpp.push_back(cpp > 0 ? ours / cpp : 0);
    }
    lua_close(lua);
    state.counters["speed_vs_lua"] = median(vsLua);
    state.counters["ratio_vs_cpp"] = median(vsCpp);
}

// The C++ loops keep their values in memory the optimiser must honour, as the interpreter would.
long long plainSum()
{
    int32_t s = 0;
    for (int32_t i = 0; i < 10000000; ++i) {
        s = static_cast<int32_t>(static_cast<uint32_t>(s) + static_cast<uint32_t>(i));
        benchmark::DoNotOptimize(s);
    }
    return s;
}

long long plainBuild()
{
    long long n = 0;
    for (int j = 0; j < 1000; ++j) {
        std::string s;
        for (int i = 0; i < 1000; ++i) {
            s += "abc";
            benchmark::DoNotOptimize(s.data());
        }
        n += static_cast<long long>(s.size());
    }
    return n;
}

[[gnu::noinline]] int32_t plainAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

long long plainCalls()
{
    int32_t s = 0;
    for (int32_t i = 0; i < 1000000; ++i) {
        s = plainAdd(s, i);
        benchmark::DoNotOptimize(s);
    }
    return s;
}

long long plainSum64()
{
    int64_t s = 0;
    for (int32_t i = 0; i < 10000000; ++i) {
        s += i;
        benchmark::DoNotOptimize(s);
    }
    return s;
}

[[gnu::noinline]] int64_t plainAdd64(int64_t a, int64_t b) { return a + b; }

long long plainCalls64()
{
    int64_t s = 0;
    for (int64_t i = 0; i < 1000000; ++i) {
        s = plainAdd64(s, i);
        benchmark::DoNotOptimize(s);
    }
    return s;
}

long long plainRows()
{
    long long n = 0;
    const std::string sep = ", ", piece = "abc";
    for (int j = 0; j < 1000; ++j) {
        std::string row;
        for (int i = 0; i < 1000; ++i) {
            row += sep;
            row += piece;
            benchmark::DoNotOptimize(row.data());
        }
        n += static_cast<long long>(row.size());
    }
    return n;
}

long long plainLong()
{
    std::string s;
    for (int i = 0; i < 1000000; ++i) {
        s += "abc";
        benchmark::DoNotOptimize(s.data());
    }
    return static_cast<long long>(s.size());
}

void BM_ScriptIntegerLoop(benchmark::State& state) { compare(state, "Sum", kLuaSum, plainSum(), plainSum); }
void BM_ScriptIntegerWhileLoop(benchmark::State& state)
{
    compare(state, "Sum", kLuaWhileSum, plainSum(), plainSum);
}
void BM_ScriptStringBuild(benchmark::State& state) { compare(state, "Build", kLuaBuild, 3000000, plainBuild); }
void BM_ScriptCalls(benchmark::State& state) { compare(state, "Calls", kLuaCalls, plainCalls(), plainCalls); }
void BM_ScriptInteger64Loop(benchmark::State& state) { compare(state, "Sum64", kLuaSum, 49999995000000, plainSum64); }
void BM_ScriptCalls64(benchmark::State& state) { compare(state, "Calls64", kLuaCalls, 499999500000, plainCalls64); }
void BM_ScriptRowBuild(benchmark::State& state) { compare(state, "Rows", kLuaRows, 5000000, plainRows); }
void BM_ScriptLongText(benchmark::State& state) { compare(state, "Long", kLuaLong, 3000000, plainLong); }

// The rise of the resident set over a piece of work, in megabytes: the heap is trimmed and the
// high-water mark reset before it, so neither side is billed for pages the other left behind.
class PeakMemory {
public:
    PeakMemory()
    {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        m_base = statusKilobytes("VmRSS:");
    }
    double megabytes() const { return static_cast<double>(statusKilobytes("VmHWM:") - m_base) / 1024; }

private:
    static long statusKilobytes(const std::string& field)
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.compare(0, field.size(), field) == 0)
                return std::stol(line.substr(field.size()));
        return 0;
    }
    long m_base = 0;
};

std::string programText(const std::string& file)
{
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/netsetup/xml-script/bench/programs/" + file);
    if (!in)
        throw std::runtime_error("no program " + file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One program of the engine's work run by both sides with the same arguments, taking turns and
// swapping who goes first each round.
void compareProgram(benchmark::State& state, const char* name, const char* function, std::vector<int> arguments)
{
    CKLScriptCollection collection;
    const std::string source = programText(std::string(name) + ".scr");
    CKLMemoryStream stream;
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(reinterpret_cast<const unsigned char*>(source.data()), static_cast<int>(source.size()));
    stream.Close();
    CKLScriptCompiler compiler;
    compiler.Compile(name, stream, collection);

    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    const std::string chunk = programText(std::string(name) + ".lua");
    luaL_loadstring(lua, chunk.c_str());
    lua_call(lua, 0, 1);
    const int program = luaL_ref(lua, LUA_REGISTRYINDEX);

    std::vector<double> vsLua;
    double peak = 0, luaPeak = 0;
    long long round = 0;
    for (auto _ : state) {
        long long result = 0, peerResult = 0;
        double ours = 0, peer = 0;
        auto runOurs = [&] {
            PeakMemory memory;
            ours = secondsOf([&] {
                CKLScriptParams params;
                for (int argument : arguments)
                    params.Add()->Set(argument);
                collection.GetAt(function)->ExecScript(params, collection, nullptr, nullptr);
                result = params.GetReturn()->ToInt64(0);
            });
            peak = std::max(peak, memory.megabytes());
        };
        auto runLua = [&] {
            lua_gc(lua, LUA_GCCOLLECT, 0);
            PeakMemory memory;
            peer = secondsOf([&] {
                lua_rawgeti(lua, LUA_REGISTRYINDEX, program);
                for (int argument : arguments)
                    lua_pushinteger(lua, argument);
                lua_call(lua, static_cast<int>(arguments.size()), 1);
                peerResult = lua_tointeger(lua, -1);
                lua_pop(lua, 1);
            });
            luaPeak = std::max(luaPeak, memory.megabytes());
        };
        if (round++ % 2 == 0) {
            runOurs();
            runLua();
        } else {
            runLua();
            runOurs();
        }
        if (result != peerResult) {
            state.SkipWithError("the two sides computed other results");
            break;
        }
        vsLua.push_back(ours > 0 ? peer / ours : 0);
    }
    lua_close(lua);
    state.counters["speed_vs_lua"] = median(vsLua);
    state.counters["peak_MB"] = peak;
    state.counters["lua_peak_MB"] = luaPeak;
}

void BM_ScriptReplyProgram(benchmark::State& state) { compareProgram(state, "reply", "Reply", {20000}); }
void BM_ScriptLookupProgram(benchmark::State& state) { compareProgram(state, "lookup", "Lookups", {512, 200000}); }
void BM_ScriptTallyProgram(benchmark::State& state) { compareProgram(state, "tally", "Tally", {3000000}); }

} // namespace

BENCHMARK(BM_ScriptIntegerLoop)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScriptIntegerWhileLoop)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScriptStringBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScriptCalls)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScriptInteger64Loop)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScriptCalls64)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScriptRowBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScriptLongText)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScriptReplyProgram)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScriptLookupProgram)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScriptTallyProgram)->Unit(benchmark::kMillisecond)->Iterations(5);
