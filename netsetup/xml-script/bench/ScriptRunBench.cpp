// The script engine on three micro-programs (10 M integer additions, 1 M string concatenations,
// 1 M script calls) against the same programs in Lua 5.4 and against a plain C++ loop, all in the
// same run. Each benchmark reports "speed_vs_lua" (Lua's time over ours: 0.5 or more is within
// twice Lua's time) and "ratio_vs_cpp" (our time over the C++ loop's).
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/xml-script/CKLScript.h>
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptCompiler.h>
#include <netsetup/xml-script/CKLScriptParams.h>

#include <benchmark/benchmark.h>

#include <ThreadTime.h>
#include <lua.hpp>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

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
    "int Calls() { int i; int s; s = 0; for (i = 0; i < 1000000; i++) { s = Add(s, i); } return s; }\n";

const char* const kLuaSum = "local s = 0 for i = 0, 9999999 do s = s + i end return s";
// The same loop as the script's, its condition tested and its variable stepped by the program.
const char* const kLuaWhileSum = "local s = 0 local i = 0 while i < 10000000 do s = s + i i = i + 1 end return s";
const char* const kLuaBuild = "local n = 0 for j = 0, 999 do local s = '' for i = 0, 999 do s = s .. 'abc' end "
                              "n = n + #s end return n";
const char* const kLuaCalls = "local function add(a, b) return a + b end local s = 0 "
                              "for i = 0, 999999 do s = add(s, i) end return s";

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

void compare(benchmark::State& state, const char* function, const char* luaChunk, long long expected,
             const std::function<long long()>& plain)
{
    Scripts scripts;
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    double ours = 0, peer = 0, cpp = 0;
    for (auto _ : state) {
        long long result = 0, peerResult = 0, plainResult = 0;
        ours += secondsOf([&] { result = scripts.run(function); });
        peer += secondsOf([&] { peerResult = runLua(lua, luaChunk); });
        cpp += secondsOf([&] { plainResult = plain(); });
        benchmark::DoNotOptimize(peerResult);
        if (result != expected || plainResult != expected) {
            state.SkipWithError("a program computed another result");
            break;
        }
    }
    lua_close(lua);
    state.counters["speed_vs_lua"] = ours > 0 ? peer / ours : 0;
    state.counters["ratio_vs_cpp"] = cpp > 0 ? ours / cpp : 0;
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

void BM_ScriptIntegerLoop(benchmark::State& state) { compare(state, "Sum", kLuaSum, plainSum(), plainSum); }
void BM_ScriptIntegerWhileLoop(benchmark::State& state)
{
    compare(state, "Sum", kLuaWhileSum, plainSum(), plainSum);
}
void BM_ScriptStringBuild(benchmark::State& state) { compare(state, "Build", kLuaBuild, 3000000, plainBuild); }
void BM_ScriptCalls(benchmark::State& state) { compare(state, "Calls", kLuaCalls, plainCalls(), plainCalls); }

} // namespace

BENCHMARK(BM_ScriptIntegerLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptIntegerWhileLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptStringBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptCalls)->Unit(benchmark::kMillisecond)->Iterations(3);
