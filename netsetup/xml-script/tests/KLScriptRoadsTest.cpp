// Programs on the interpreter's quick road (texts added to in place, built-ins and scripts called
// from the value stack, texts lent to parameters, integer expressions worked in one step, integer
// loops with branches taken round in registers) and on the road that takes every instruction on
// its own give the same answers, marks and errors.
#include <netsetup/xml-script/IKLScriptExtendIF.h>

#include "ScriptTestSupport.h"

#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kLibrary =
    "int Seven() { return 7; }\n"
    "string Pass(string t) { return t; }\n"
    "string Ends(string t, int n) { return MidB(t, 0, n) + \"|\" + MidB(t, LenB(t) - n) + LenB(t); }\n"
    "string Change(string t) { t = t + \"!\"; return t; }\n"
    "string Hand(string t) { Scribble(t); return t; }\n"
    "string Twice(string t) { return Pass(t) + Pass(t); }\n"
    "int Div(int a, int b) { return a / b; }\n";

// A host whose function "Scribble" writes "zzz" through the reference it is given, and whose
// value "Host.name" holds the text abc.
class ScribblingHost : public IKLScriptExtendIF {
public:
    ScribblingHost() : IKLScriptExtendIF(nullptr, nullptr)
    {
        m_functions["Scribble"] = [](IKLScriptExtendIF*, CKLString&, CKLScriptParams& params, void*) {
            CKLVariant text;
            text.Set("zzz", KL_CHARSET_UTF8);
            params.GetAt(0)->Assign(text);
        };
        name.value.Set("abc", KL_CHARSET_UTF8);
        m_valueGetters["Host"] = [](IKLScriptExtendIF* self, CKLString&, CKLString& rest) -> IKLVariantObjectIF* {
            return rest == "name" ? &static_cast<ScribblingHost*>(self)->name : nullptr;
        };
    }
    class Value : public IKLVariantObjectIF {
    public:
        _KL_VALUE_TYPE GetObjectValueType() const override { return value.GetValueType(); }
        void AssignVariant(const CKLVariant& source) override { value.Assign(source); }
        void ToVariant(CKLVariant& target) const override { target = value; }
        CKLVariant value;
    } name;
};

struct Case {
    const char* body;
    // The answer both roads give; null where only their agreement is checked.
    const char* trace;
};

void expectBothRoads(const Case* cases, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.body);
        CKLScriptCollection collection;
        compile(collection, std::string(kLibrary) + "object f() { " + c.body + " }");
        ScribblingHost host;
        const std::string plain = answerOf(collection, "f", {}, 1u << 30, &host);
        EXPECT_EQ(answerOf(collection, "f", {}, 0, &host), plain);
        if (c.trace) {
            EXPECT_EQ(plain, c.trace);
        }
    }
}

} // namespace

TEST(KLScriptRoads, TextsBuiltFromPiecesOfAnyKind)
{
    const Case cases[] = {
        {"string s; int i; s = \"<\"; for (i = 0; i < 3; i++) { s = s + \"[\" + MidB(\"abcdef\", i, 2) + \"]\" + i; } return s;",
         "14[<[ab]0[bc]1[cd]2][binary:3C5B61625D305B62635D315B63645D32](is modify)"},
        {"string s; s = \"\"; s = s + Seven() + \"\" + Pass(\"\"); return s;", "14[7][binary:37](is modify)"},
        {"string s; int64 n; n = 1; n = n << 40; s = \"n=\"; s = s + n + \"/\" + Seven() * 2; return s;",
         "14[n=1099511627776/14][binary:6E3D313039393531313632373737362F3134](is modify)"},
        // A piece holding a NUL byte adds what comes before it.
        {"string s; s = \"x\"; s = s + Convert(\"ab\", \"UTF-16LE\") + \"y\"; return s;", "14[xay][binary:786179](is modify)"},
        // A piece that reads the text being built sees it as it was.
        {"string s; s = \"ab\"; s = s + Pass(s) + \"-\" + Twice(s); return s;",
         "14[abab-abab][binary:616261622D61626162](is modify)"},
        // A text of wider characters, a number and an empty start are built as new values each time.
        {"string s; s = Convert(\"ab\", \"UTF-16LE\"); s = s + \"c\" + Seven(); return LenB(s);", "6[6](is modify)"},
        {"int s; s = 1; s = s + Seven() + 2; return s;", "6[10](is modify)"},
        {"string s; string t; t = \"q\"; s = t; s = s + \"\" + Pass(\"\"); return s;", "14[q][binary:71](is modify)"},
        // An error in a later piece ends the run.
        {"string s; s = \"a\"; s = s + \"b\" + Div(1, 0); return s;", "error 9999"},
    };
    expectBothRoads(cases, std::size(cases));
}

TEST(KLScriptRoads, TextsLentToParametersStayTheCallersOwn)
{
    const Case cases[] = {
        {"string s; s = \"abcdef\"; return Ends(s, 2) + Ends(\"xyz\", 1) + Pass(s + \"!\");",
         "14[ab|ef6x|z3abcdef!][binary:61627C656636787C7A3361626364656621](is modify)"},
        {"string s; string r; s = \"a\"; r = Change(s); return s + r;", "14[aa!][binary:616121](is modify)"},
        // A host given a parameter reading the caller's text writes into a copy of the parameter's own.
        {"string s; string r; s = \"abc\"; r = Hand(s); return s + \"/\" + r;",
         "14[abc/zzz][binary:6162632F7A7A7A](is modify)"},
        {"string s; s = \"abc\"; Hand(s); Hand(\"x\"); return s + Hand(s) + s;",
         "14[abczzzabc][binary:6162637A7A7A616263](is modify)"},
        // Empty texts and texts of another set are copied as their conversion gives them.
        {"return Pass(\"\");", "14[](is modify)"},
        {"return Pass(Convert(\"ab\", \"UTF-16LE\"));", nullptr},
        {"string s; s = Convert(\"\", \"UTF-16LE\"); return Pass(s);", nullptr},
        {"return Twice(Twice(\"ab\"));", "14[abababab][binary:6162616261626162](is modify)"},
        // A host value as an argument is read through the host, for a script and for a built-in.
        {"return Pass(Host.name) + MidB(Host.name, 1) + LenB(Host.name);", "14[abcbc3][binary:616263626333](is modify)"},
    };
    expectBothRoads(cases, std::size(cases));
}

TEST(KLScriptRoads, IntegerExpressionsInOneStep)
{
    const Case cases[] = {
        {"int64 x; int i; x = 12345; for (i = 0; i < 5; i++) { x = x * 48271 % 2147483647; } return x;",
         "10[887213142](is modify)"},
        {"int64 x; int k; x = 1234567; k = x >> 10 & 7; return k;", "6[5](is modify)"},
        {"uint u; int k; u = 4294967295; k = u >> 28 ^ 0x1F; return k;", "6[16](is modify)"},
        {"int a; bool b; a = 3; b = a + 1 < 5; return b;", "1[true](is modify)"},
        {"int a; int b; a = 3; b = 7; if (a * 2 > b + 1) { return 1; } return 2;", "6[2](is modify)"},
        {"byte b; b = 200; b = b * 2 + 100 % 7; return b;", "3[146](is modify)"},
        {"int i; string s; s = \"abcdefgh\"; return MidB(s, i * 2 + 1, 2) + MidB(s, 8 - 3 * 2);",
         "14[bccdefgh][binary:6263636465666768](is modify)"},
        {"int i; int s; s = 0; for (i = 3; i > -3; i--) { s = s + 12 / i; } return s;", "error 9999"},
        {"int a; string t; a = 5; t = a * 3 - 1; return t;", "14[14][binary:3134](is modify)"},
        {"int a; a = 5; a = a - 2 - 1; return a;", "6[2](is modify)"},
        {"int a; int b; a = 2; b = 0; b = a + b++ * 3; return b;", nullptr},
    };
    expectBothRoads(cases, std::size(cases));
}

TEST(KLScriptRoads, IntegerLoopsWithBranchesInRegisters)
{
    const Case cases[] = {
        // The tally of the run benchmark, on a few records.
        {"int i; int kind; int64 x; int64 size; int64 t; int64 a; int64 b; int64 c; int64 d; int64 e;"
         " x = 12345; a = 0; b = 0; c = 0; d = 0; e = 0;"
         " for (i = 0; i < 200; i++) { x = x * 48271 % 2147483647; size = x & 1023; kind = x >> 10 & 7;"
         " if (kind == 0) { a = a + size; } else if (kind < 3) { t = size << 3; b = b + t; }"
         " else if (kind == 5) { c = c + x % 7; } else { t = size * x >> 4; d = d + t; } e = e + size; }"
         " return a + b + c + d + e;",
         nullptr},
        {"int i; int s; s = 0; for (i = 0; ; i++) { s = s + i; if (s > 100) { break; } } return s * 1000 + i;",
         "6[105014](is modify)"},
        {"int i; int s; s = 0; for (i = 0; i < 30; i++) { if (i % 3 == 0) { s = s + Seven(); } else { s = s + i; } } return s;",
         "6[370](is modify)"},
        {"int i; int j; int s; s = 0; for (i = 0; i < 20; i++) { for (j = i; j > 0; j--) { if (j & 1) { s = s + j; } } } return s;",
         nullptr},
        {"byte b; char c; uint64 u; int i; b = 7; c = 100; u = 1;"
         " for (i = 0; i < 40; i++) { b = b * 3 + i; if (b > 128) { c = c + b; } else { c = c - 1; } u = u * 5 - b; }"
         " return u + b + c;",
         nullptr},
        {"int i; int s; s = 0; for (i = 0; i < 10; i++) { int t; t = i * 2; s = s + t; } return s;", "6[90](is modify)"},
        {"int i; bool odd; int s; s = 0; for (i = 0; i < 10; i++) { odd = i & 1; if (odd) { s = s + i; } } return s;",
         "6[25](is modify)"},
        {"int i; string s; s = \"\"; for (i = 0; i < 5; i++) { if (i == 2) { s = s + \"-\"; } s = s + i; } return s;",
         "14[01-234][binary:30312D323334](is modify)"},
    };
    expectBothRoads(cases, std::size(cases));
}

// A divisor of 0 met inside a loop taken in registers ends the run with the error and the line
// of the division, as the instructions on their own end it.
TEST(KLScriptRoads, AnErrorInsideALoopInRegistersHasItsLine)
{
    CKLScriptCollection collection;
    compile(collection, "int f() {\n  int i; int s; s = 0;\n  for (i = 5; i > -5; i--) {\n    if (i % 2 == 0) {\n"
                        "      s = s + 100 / i;\n    } else {\n      s = s - 1;\n    }\n  }\n  return s;\n}\n");
    for (unsigned long bound : {0ul, 1ul << 30}) {
        SCOPED_TRACE(bound);
        CKLScript::SetInstructionLimit(bound);
        try {
            CKLScriptParams params;
            collection.GetAt("f")->ExecScript(params, collection, nullptr, nullptr);
            ADD_FAILURE() << "no error";
        } catch (EKLScriptException* e) {
            EXPECT_EQ(e->GetScriptErrorCode(), EKLScriptException::UNEXPECTED_ERROR);
            EXPECT_EQ(e->GetScriptLineNo(), 5u);
            e->Destroy();
        }
    }
    CKLScript::SetInstructionLimit(0);
}

// One collection's scripts run on several threads at once, each with its own frames, text
// objects and lent texts, and give each thread the answer they give one.
TEST(KLScriptRoads, ScriptsRunOnSeveralThreadsAtOnce)
{
    CKLScriptCollection collection;
    compile(collection, std::string(kLibrary) +
                            "object f() { string s; int i; int64 x; s = \"\"; x = 7;"
                            " for (i = 0; i < 200; i++) { x = x * 31 % 1000003; if (x & 1) { s = s + Ends(\"abcdef\", 2); } }"
                            " return \"\" + LenB(s) + \"/\" + x + Twice(MidB(s, 0, 3)); }");
    const std::string expected = answerOf(collection, "f", {}, 0);
    EXPECT_EQ(expected.substr(0, 3), "14[") << expected;
    std::vector<std::string> answers(4);
    std::vector<std::thread> threads;
    for (std::string& answer : answers)
        threads.emplace_back([&collection, &answer] {
            for (int round = 0; round < 20; ++round)
                answer = answerOf(collection, "f", {}, 0);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& answer : answers)
        EXPECT_EQ(answer, expected);
}
