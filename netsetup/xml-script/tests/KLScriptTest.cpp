// The script language: compiler, image checks, interpreter, built-ins and the host extension.
#include <netsetup/core/CKLVariant.h>
#include <netsetup/xml-script/CKLScript.h>
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptCompiler.h>
#include <netsetup/xml-script/CKLScriptParams.h>
#include <netsetup/xml-script/CKLScrDbgFileInfo.h>
#include <netsetup/xml-script/EKLScriptCompileException.h>
#include <netsetup/xml-script/EKLScriptException.h>
#include <netsetup/xml-script/IKLScriptExtendIF.h>
#include <netsetup/xml-script/KLScriptOpcodes.h>

#include "ScriptTestSupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A host object holding one value.
class HostValue : public IKLVariantObjectIF {
public:
    // The three overrides pass everything on to the one field, so a script reading the object gets
    // the field's kind and value, and a script assigning to it changes the field that the test
    // looks at after the run.
    _KL_VALUE_TYPE GetObjectValueType() const override { return value.GetValueType(); }
    void AssignVariant(const CKLVariant& source) override { value.Assign(source); }
    void ToVariant(CKLVariant& target) const override { target = value; }
    // Public so that a test can set the starting value and read the result directly, without going
    // through the interface.
    CKLVariant value;
};

// A host offering the value "Host.count" and the function "Device.Twice".
class FakeHost : public IKLScriptExtendIF {
public:
    // The second base argument is the extension to ask first, null here because this host stands
    // alone. Getters are filed under the first part of a dotted name and receive the rest.
    // Functions are filed under the last part and receive what stands before it, so "Device.Twice"
    // is found as "Twice" with the path "Device".
    FakeHost() : IKLScriptExtendIF(nullptr, nullptr)
    {
        // UseHost adds 1 to this value and doubles the sum, so 41 leads to 42 in the host and 84
        // as the answer.
        count.value.Set(41);
        // The getter hands out the address of a member and not a copy, so an assignment in the
        // script lands in this object, which has to outlive the run. A name it does not know gives
        // null.
        m_valueGetters["Host"] = [](IKLScriptExtendIF* self, CKLString&, CKLString& rest) -> IKLVariantObjectIF* {
            return rest == "count" ? &static_cast<FakeHost*>(self)->count : nullptr;
        };
        // The casts rely on self being the object whose map holds the function, even when the call
        // came in through another extension. The function reads its first argument without looking
        // at the count, so scripts must pass at least one. The answer travels back in the same
        // list that brought the arguments.
        m_functions["Twice"] = [](IKLScriptExtendIF* self, CKLString& path, CKLScriptParams& params, void*) {
            static_cast<FakeHost*>(self)->lastPath = path;
            CKLVariant result;
            result.Set(params.GetAt(0)->ToInt(0) * 2);
            params.SetReturn(result);
        };
    }
    HostValue count;
    // Holds the path of the latest call, so a test can tell which host object really carried out
    // the function.
    CKLString lastPath;
};

// Runs one function by name and gives back its answer. The arguments are copied into a fresh list,
// so the run cannot change the caller's values. Script errors are thrown as pointers and pass
// straight through, and whoever catches one must call Destroy on it.
CKLVariant run(CKLScriptCollection& collection, const char* function, std::vector<CKLVariant> args = {},
               IKLScriptExtendIF* host = nullptr)
{
    CKLScriptParams params;
    for (const CKLVariant& a : args)
        *params.Add() = a;
    CKLScript* script = collection.GetAt(function);
    // An EXPECT is needed because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. The test below it then avoids using the null pointer.
    EXPECT_NE(script, nullptr) << function;
    if (!script)
        return CKLVariant();
    script->ExecScript(params, collection, host, nullptr);
    // Returned by value, because the answer belongs to the local list, which ends with this
    // function.
    return *params.GetReturn();
}

CKLVariant intValue(int v)
{
    CKLVariant value;
    value.Set(v);
    return value;
}

// Runs a function that should fail and turns the thrown error into its code, with 0 meaning that
// no script error came. The line is written only when an error was caught, so the caller's
// variable otherwise keeps its old content. No host is passed, so names that a host would supply
// are unknown here. Exceptions of other classes are not caught.
int runError(CKLScriptCollection& collection, const char* function, std::vector<CKLVariant> args = {},
             unsigned int* line = nullptr)
{
    try {
        run(collection, function, args);
    } catch (EKLScriptException* e) {
        // The code and the line are read before Destroy, since the exception may not be touched
        // after it.
        int code = e->GetScriptErrorCode();
        if (line)
            *line = e->GetScriptLineNo();
        e->Destroy();
        return code;
    }
    return 0;
}

// Cuts the instruction bytes out of a compiled image. The header word at 22 gives the start of the
// code and the word at 26 the start of the line table, which is also where the code ends.
std::vector<uint8_t> codeOf(const CKLScript& script)
{
    const unsigned char* image = script.GetBinaryCode();
    // Header words are stored high byte first, so the bytes 0, 0, 0, 62 read as 62. The first byte
    // is widened to unsigned before the shift because a byte of 128 or more moved up by 24 bits
    // does not fit an int.
    auto be = [&](int at) { return uint32_t(image[at]) << 24 | image[at + 1] << 16 | image[at + 2] << 8 | image[at + 3]; };
    return std::vector<uint8_t>(image + be(22), image + be(26));
}

// A hand-made image of function "f" in script "s": `code`, then the line table words (none when
// empty), with the header's size and section offsets filled in.
struct HandMadeImage {
    std::vector<unsigned char> bytes;
    // Offset of the first instruction within the bytes, kept so that a test can build code
    // addresses without reading the header again.
    uint32_t codeOffset;
};

// Lays out 58 bytes of header, 4 bytes of names, the code and then the line table. The code
// therefore starts at 62. With 40 bytes of code the table starts at 102, and seven table words
// bring the whole image to 130 bytes.
HandMadeImage handMadeImage(const std::vector<unsigned char>& code, const std::vector<uint32_t>& lines)
{
    // Header, the pool "f", "s", the code and the line table, sized at once.
    const uint32_t codeOffset = 58 + 4;
    // Without line words this equals the size of the image, so the header then points just past
    // the last byte.
    const uint32_t lineOffset = codeOffset + static_cast<uint32_t>(code.size());
    // Filling with zeros also supplies the NUL after each of the two names, at 59 and 61, and
    // leaves every header byte that is not set below at 0.
    HandMadeImage image{std::vector<unsigned char>(lineOffset + 4 * lines.size(), 0), codeOffset};
    std::vector<unsigned char>& bytes = image.bytes;
    // Exactly 8 characters are copied, without the terminator. The byte after them is the version,
    // and an image with 2 there is refused as unsupported.
    std::memcpy(bytes.data(), "KLSCRIPT", 8);
    bytes[8] = 1;
    bytes[58] = 'f';
    bytes[60] = 's';
    std::copy(code.begin(), code.end(), bytes.begin() + codeOffset);
    // Table words go in high byte first, with shifts of 24, 16, 8 and 0, the same order as the
    // header words.
    for (size_t k = 0; k < lines.size(); ++k)
        for (int b = 0; b < 4; ++b)
            bytes[lineOffset + 4 * k + b] = static_cast<unsigned char>(lines[k] >> (24 - 8 * b));
    // Writes one header word in the order that codeOf reads it back. The total size goes to 9, the
    // start of the names to 14, the start of the code to both 18 and 22, and the start of the line
    // table to 26. The size has to equal the number of bytes handed over, or the image is refused.
    auto set = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    set(9, static_cast<uint32_t>(bytes.size()));
    set(14, 58);
    set(18, codeOffset);
    set(22, codeOffset);
    set(26, lineOffset);
    return image;
}

} // namespace

// Each body becomes a function of its own collection, so no case sees the names of another.
// Answers are compared as text.
TEST(KLScriptRun, StatementsAndOperators)
{
    struct Case {
        // A sum binds tighter than a difference and a product tighter than a quotient. So 10 - 4 +
        // 2 is 10 - 6, which is 4, and 8 / 4 * 2 is 8 / 8, which is 1. An escaped quote does not
        // end a text, and its backslash stays in the text.
        const char* body;
        // Null means that the body must not compile, because it declares the same name twice.
        const char* expected;
    } cases[] = {
        {"return 1;", "1"},
        {"int x; x = 10 - 4 + 2; return x;", "4"},
        {"int x; x = 8 / 4 * 2; return x;", "1"},
        {"int x; x = 7; if (x > 5) { x = 1; } else if (x > 2) { x = 2; } else { x = 3; } return x;", "1"},
        {"int x; x = 3; if (x > 5) { x = 1; } else if (x > 2) { x = 2; } else { x = 3; } return x;", "2"},
        {"int i; int s; s = 0; for (i = 0; i < 5; i++) { s = s + i; } return s;", "10"},
        {"int i; for (i = 0; ; i++) { if (i == 3) { break; } } return i;", "3"},
        {"int i; i = 0; for (; i < 100; ++i) { for (;;) { break; } if (i == 7) { break; } } return i;", "7"},
        {"int x; int y; x = 7; y = x++; return y * 10 + x;", "78"},
        {"int x; x = 7; ++x; return x;", "8"},
        {"int x; int y; x = 5; y = -x; return y;", "-5"},
        {"bool b; b = !0; return b;", "true"},
        {"bool b; b = !1; return b;", "false"},
        {"int x; x = ~0; return x;", "-1"},
        {"int x; x = 1 << 4 | 1; return x;", "17"},
        {"int x; x = -8 >> 1; return x;", "-4"},
        {"bool b; b = 1 < 2 && 3 >= 3; return b;", "true"},
        {"bool b; b = 0 || 2 != 2; return b;", "false"},
        {"string s; s = \"ab\" + 5; return s;", "ab5"},
        {"uint x; x = 0x1F; return x;", "31"},
        {"double d; d = 2.5 * 2; return d;", "5.0"},
        {"int x; x = 2.9; return x;", "2"},
        {"int x; x = \"12\"; return x;", "12"},
        {"string s; s = \"a\\\"b\"; return s;", "a\\\"b"},
        {"object o; o = 1; return 3;", "3"},
        {"int x; x = 5; int x; return x;", nullptr},
        {"return Len(\"abc\") + LenB(\"\xE3\x81\x82\");", "6"},
        {"return Other(4, 5);", "9"},
        {"// a comment\nreturn 2; // another\n", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CKLScriptCollection collection;
        // The return type string turns every answer into text, so one kind of comparison serves
        // numbers, bools and texts. The closing brace is added right after the body, so a body
        // ending in a line comment must bring its own newline, or the brace would be part of the
        // comment.
        std::string source = std::string("int Other(int a, int b) { return a + b; }\nstring f() { ") + c.body + " }";
        if (!c.expected) {
            try {
                compile(collection, source);
                ADD_FAILURE() << "compiled";
            } catch (EKLScriptCompileException* e) {
                EXPECT_EQ(e->GetCompileErrorCode(), KL_SCE_DOUBLE_NAME_ERROR);
                e->Destroy();
            }
            // A refused body leaves nothing to run, so the case ends here.
            continue;
        }
        // The catch takes the base class of the errors, so a failing compile and a failing run are
        // both reported with their trace and the remaining cases still run.
        try {
            compile(collection, source);
            EXPECT_EQ(klText(run(collection, "f").ToString(nullptr)), c.expected);
        } catch (EKLException* e) {
            ADD_FAILURE() << klText(e->ToTraceString());
            e->Destroy();
        }
    }
}

TEST(KLScriptRun, ParametersRecursionAndHost)
{
    CKLScriptCollection collection;
    compile(collection,
            "int Fact(int n) { if (n <= 1) { return 1; } return n * Fact(n - 1); }\n"
            "void Touch(int p) { p = 99; }\n"
            "int Caller() { int v; v = 5; Touch(v); return v; }\n"
            "int UseHost() { Host.count = Host.count + 1; return Device.Twice(Host.count); }\n"
            "int Forever(int n) { return Forever(n + 1); }\n"
            "int Unknown() { return missing; }\n"
            "int NoFunction() { return nothing(1); }\n"
            "int NotNumber() { int x; x = 1 + \"x\"; return x; }\n");
    EXPECT_EQ(run(collection, "Fact", {intValue(5)}).ToInt(0), 120);
    // Touch assigns 99 to its own parameter, which must not reach the caller's variable.
    EXPECT_EQ(run(collection, "Caller").ToInt(0), 5);
    FakeHost host;
    // The script reads the host value, writes the sum back and reads it again for the call, so the
    // answer is right only if the assignment reached the host before the second read.
    EXPECT_EQ(run(collection, "UseHost", {}, &host).ToInt(0), 84);
    EXPECT_EQ(host.count.value.ToInt(0), 42);
    EXPECT_EQ(klText(host.lastPath), "Device");

    // Both too few and too many arguments are refused; missing ones are not filled in.
    EXPECT_EQ(runError(collection, "Fact"), EKLScriptException::PARAMS_COUNT_ERROR);
    EXPECT_EQ(runError(collection, "Fact", {intValue(1), intValue(2)}), EKLScriptException::PARAMS_COUNT_ERROR);
    // Recursion without end has to stop with a script error and not use up the stack of the
    // thread.
    EXPECT_EQ(runError(collection, "Forever", {intValue(0)}), EKLScriptException::STACK_ERROR);
    unsigned int line = 0;
    // Unknown variables and functions pass the compiler, since a host may supply them at run time.
    // The error comes only when the instruction runs, and it names the line of that instruction.
    EXPECT_EQ(runError(collection, "Unknown", {}, &line), EKLScriptException::NO_VARIABLE_ERROR);
    EXPECT_EQ(line, 6u);
    EXPECT_EQ(runError(collection, "NoFunction", {}, &line), EKLScriptException::NO_FUNCTION_ERROR);
    EXPECT_EQ(line, 7u);
    // A text that is not a number cannot be added to an int, although one such as "12" is
    // converted.
    EXPECT_EQ(runError(collection, "NotNumber"), EKLScriptException::UNEXPECTED_ERROR);
}

// Pins the instruction bytes themselves, so a change in the compiler's output shows here even when
// programs still give the same answers.
TEST(KLScriptCompiler, EmittedCode)
{
    CKLScriptCollection collection;
    compile(collection, "int f() { return 1; }\nvoid g() { }\nvoid h() { int a; a++; ++a; }");
    // The operand of the push takes four bytes, high byte first. Nothing follows the return, while
    // the void function without one gets a closing SC_FINISH.
    EXPECT_EQ(codeOf(*collection.GetAt("f")), (std::vector<uint8_t>{SC_PUSH_INT, 0, 0, 0, 1, SC_RETURN_VALUE}));
    EXPECT_EQ(codeOf(*collection.GetAt("g")), (std::vector<uint8_t>{SC_FINISH}));
    std::vector<uint8_t> h = codeOf(*collection.GetAt("h"));
    // The declaration takes 6 bytes, each load 5, each step 1 and the finish 1, which makes 19.
    // The second load therefore starts at 12 and the second step is at 17. The check must stop the
    // test on a mismatch because the lines below index into the vector.
    ASSERT_EQ(h.size(), 6u + 5 + 1 + 5 + 1 + 1);
    EXPECT_EQ(h[6], SC_LOAD);
    EXPECT_EQ(h[11], SC_POST_INC);
    EXPECT_EQ(h[17], SC_PRE_INC);
    EXPECT_EQ(klText(collection.GetAt("f")->GetScriptName()), "test.scr");
    // An address outside the code has no line, which is given as 0.
    EXPECT_EQ(collection.GetAt("f")->CodePointerToLineNo(nullptr), 0u);

    CKLScriptCollection twice;
    // A later function replaces an earlier one of the same name, so the collection holds one entry
    // and the call answers 2. This is not a compile error, unlike two variables of one name.
    compile(twice, "int f() { return 1; }\nint f() { return 2; }");
    EXPECT_EQ(twice.GetCount(), 1);
    EXPECT_EQ(run(twice, "f").ToInt(0), 2);

    CKLScriptCollection empty;
    // A source with nothing but blanks and comments is valid and adds no function.
    compile(empty, "  // only a comment\n\t\r\n");
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(KLScriptCompiler, ErrorsCarryCodeLineAndColumn)
{
    // The table also fixes what the language leaves out. Parentheses do not group expressions, a
    // declaration takes no starting value, and the body of an else must be a block or another if.
    // Returns inside both branches of an if do not count as the function's return, so one has to
    // follow them.
    struct Case {
        const char* source;
        int code;
        int line;
    } cases[] = {
        {"int f() { if (a) { return 1; } else { return 2; } }", KL_SCE_NOT_RETURN_ERROR, 1},
        {"int f() {\n  int a;\n}", KL_SCE_NOT_RETURN_ERROR, 3},
        {"int f() { return; }", KL_SCE_NOT_RETURN_VALUE_ERROR, 1},
        {"void f() { break; }", KL_SCE_BAD_BREAK_ERROR, 1},
        {"void f(int a, int a) { }", KL_SCE_DOUBLE_NAME_ERROR, 1},
        {"void f(int a int b) { }", KL_SCE_NOT_CONMA_ERROR, 1},
        {"void f() { int x = 1; }", KL_SCE_NOT_SEMICOLON_ERROR, 1},
        {"void f() { int x; x = (1 + 2) * 3; }", KL_SCE_SYNTAX_ERROR, 1},
        {"void f() { int x; x = f((1)); }", KL_SCE_SYNTAX_ERROR, 1},
        {"void f() { string s; s = \"open\n\"; }", KL_SCE_NOT_DOUBLE_QUOTATION_ERROR, 2},
        {"f() { }", KL_SCE_NOT_VARIABLE_ERROR, 1},
        {"int { }", KL_SCE_NOT_FUNCTION_NAME_ERROR, 1},
        {"int f { }", KL_SCE_NOT_START_PER_ERROR, 1},
        {"int f(int a { }", KL_SCE_NOT_CONMA_ERROR, 1},
        {"void f(int) { }", KL_SCE_NOT_PARAM_NAME_ERROR, 1},
        {"void f() return; }", KL_SCE_NOT_START_BLOCK_ERROR, 1},
        {"void f() {\n\n  return;", KL_SCE_NOT_END_BLOCK_ERROR, 3},
        {"void f() { int; }", KL_SCE_NOT_VARIABLE_NAME_ERROR, 1},
        {"void f() { if (1) { } else { } else { } }", KL_SCE_DOUBLE_ELSE_ERROR, 1},
        {"void f() { if (1) { } else return; }", KL_SCE_SYNTAX_ERROR, 1},
        {"void f() { a = 1); }", KL_SCE_PER_COUNT_ERROR, 1},
        {"void f() { g(1; }", KL_SCE_PER_COUNT_ERROR, 1},
        {"void f() { a = if; }", KL_SCE_SYNTAX_ERROR, 1},
        {"void f() { a = 1 }", KL_SCE_SYNTAX_ERROR, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        CKLScriptCollection collection;
        try {
            compile(collection, c.source, "bad.scr");
            ADD_FAILURE() << "compiled";
        } catch (EKLScriptCompileException* e) {
            EXPECT_EQ(e->GetCompileErrorCode(), c.code);
            EXPECT_EQ(e->GetScriptLineNo(), c.line);
            // The name given to compile has to come back in the error, so a message can point to
            // the right script.
            EXPECT_EQ(klText(e->GetScriptName()), "bad.scr");
            e->Destroy();
        }
    }
    // Built on the stack only to check the trace text, so it is not passed to Destroy. The
    // arguments after the source position are the script name, the line, the column and the code.
    EKLScriptCompileException e("KLScript", "x", 1, "s", 2, 3, KL_SCE_SYNTAX_ERROR);
    EXPECT_EQ(klText(e.ToTraceString()),
              "EKLScriptCompileException: Script name=s: Line=2: Postion=3: Error=SYNTAX_ERROR(1001)");
}

TEST(KLScriptCompiler, BlocksNestOnlyAsDeepAsTheBound)
{
    // Builds a function whose blocks are nested to the given depth. A depth of 1 gives "void f() {
    // }" and a depth of 3 gives two more braces on either side of the inner pair.
    auto nested = [](int depth) {
        // The function's own block counts as the first.
        return "void f() " + std::string(static_cast<size_t>(depth - 1), '{') + "{ }" +
               std::string(static_cast<size_t>(depth - 1), '}');
    };
    CKLScriptCollection accepted;
    // A depth equal to the bound must still compile, which pins the edge from below. An exception
    // here would fail the test.
    compile(accepted, nested(CKLScriptCompiler::kMaxBlockDepth).c_str(), "deep.scr");
    CKLScriptCollection refused;
    try {
        // The depth lies far beyond the bound. The answer has to be an ordinary compile error,
        // because a compiler that called itself for each block without a bound could exhaust the
        // thread's stack here.
        compile(refused, nested(100000).c_str(), "deeper.scr");
        ADD_FAILURE() << "compiled";
    } catch (EKLScriptCompileException* e) {
        EXPECT_EQ(e->GetCompileErrorCode(), KL_SCE_SYNTAX_ERROR);
        e->Destroy();
    }
}

// Each case damages a valid image in one place and expects the error for that kind of damage. A
// refused image must also leave the script with nothing to run.
TEST(KLScriptImage, RefusedImages)
{
    CKLScriptCollection collection;
    compile(collection, "int f(int a) {\n if (a) { return 1; }\n return 2; }");
    const CKLScript& good = *collection.GetAt("f");
    // A copy that can be changed; the compiled script itself stays intact and is used again at the
    // end of the test.
    std::vector<unsigned char> image(good.GetBinaryCode(), good.GetBinaryCode() + good.GetBinarySize());
    auto be = [&](int at) { return uint32_t(image[at]) << 24 | image[at + 1] << 16 | image[at + 2] << 8 | image[at + 3]; };
    uint32_t codeOffset = be(22);
    struct Case {
        const char* label;
        // Makes one change to a copy of the image. The "size" case adds a byte so that the length
        // no longer matches the header. The "offset" case puts the line table one byte past the
        // end, and since it stores the number in a single byte it needs an image shorter than 255
        // bytes. The "jump" case changes the third of the four target bytes, which makes the
        // target at least 32512, far outside this code.
        std::function<void(std::vector<unsigned char>&)> change;
        int code;
    } cases[] = {
        {"short", [](auto& i) { i.resize(40); }, EKLScriptException::INVALID_SIZE},
        {"magic", [](auto& i) { i[0] = 'X'; }, EKLScriptException::NOT_SCRIPT_CODE},
        {"version", [](auto& i) { i[8] = 2; }, EKLScriptException::UNSUPPORTED_VERSION},
        {"size", [](auto& i) { i.push_back(0); }, EKLScriptException::INVALID_SIZE},
        {"offset", [](auto& i) { i[29] = static_cast<unsigned char>(i.size() + 1); i[28] = 0; i[27] = 0; i[26] = 0; },
         EKLScriptException::INVALID_POINTER},
        {"opcode", [&](auto& i) { i[codeOffset + 5] = 0x7F; }, EKLScriptException::NOT_SCRIPT_CODE},
        {"jump", [&](auto& i) { i[codeOffset + 8] = 0x7F; }, EKLScriptException::INVALID_POINTER},
        {"reference", [&](auto& i) { i[codeOffset + 1] = 0x7F; }, EKLScriptException::INVALID_POINTER},
    };
    // The changes above count on a five-byte load at the start of the code, followed by the
    // conditional jump. If the compiler emitted something else, they would damage other bytes than
    // the labels say, so the test stops here.
    ASSERT_EQ(image[codeOffset], SC_LOAD);
    ASSERT_EQ(image[codeOffset + 5], SC_JUMP_IF_FALSE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from the unchanged image, so the damage of one does not add to that of
        // the next.
        std::vector<unsigned char> bad = image;
        c.change(bad);
        CKLScript script;
        try {
            script.SetBinaryCode(bad.data(), static_cast<unsigned int>(bad.size()), true);
            ADD_FAILURE() << "accepted";
        } catch (EKLScriptException* e) {
            EXPECT_EQ(e->GetScriptErrorCode(), c.code);
            e->Destroy();
        }
        // One argument is supplied, as the function expects, so a wrong count cannot be the reason
        // for the error below.
        CKLScriptParams params;
        *params.Add() = intValue(1);
        try {
            script.ExecScript(params, collection, nullptr, nullptr);
            ADD_FAILURE() << "ran";
        } catch (EKLScriptException* e) {
            EXPECT_EQ(e->GetScriptErrorCode(), EKLScriptException::NO_CODE);
            e->Destroy();
        }
    }
    CKLScript copy;
    // Assignment must give the copy an image of its own. The different addresses show that, and
    // the function name shows that the copied image can be read.
    copy = good;
    EXPECT_NE(copy.GetBinaryCode(), good.GetBinaryCode());
    EXPECT_EQ(klText(copy.GetFunctionName()), "f");
}

// The kind byte of a declaration is the one place changed here. A script may not declare a
// variable of the reference kind, because such a value stands for an address and not for data of
// its own.
TEST(KLScriptImage, DeclaredReferenceIsRefused)
{
    CKLScriptCollection collection;
    compile(collection, "void g() { int a; }");
    const CKLScript& good = *collection.GetAt("g");
    std::vector<unsigned char> image(good.GetBinaryCode(), good.GetBinaryCode() + good.GetBinarySize());
    uint32_t codeOffset = uint32_t(image[22]) << 24 | image[23] << 16 | image[24] << 8 | image[25];
    // A declaration is the opcode, a four-byte name reference and the kind, so the kind is at
    // offset 5. The check makes sure that the byte changed next really is that one.
    ASSERT_EQ(image[codeOffset], SC_DECLARE);
    image[codeOffset + 5] = KL_VT_VARIANTPTR;
    CKLScript script;
    try {
        script.SetBinaryCode(image.data(), static_cast<unsigned int>(image.size()), true);
        ADD_FAILURE() << "accepted";
    } catch (EKLScriptException* e) {
        EXPECT_EQ(e->GetScriptErrorCode(), EKLScriptException::INVALID_POINTER);
        e->Destroy();
    }
}

TEST(KLScriptImage, LineTable)
{
    // Entries (0, 5), (12, 6), (30, 8) over a code of 40 bytes.
    HandMadeImage made = handMadeImage(std::vector<unsigned char>(40, SC_FINISH), {2, 0, 5, 12, 6, 30, 8});
    std::vector<unsigned char>& image = made.bytes;
    uint32_t codeOffset = made.codeOffset;
    // Declared after the image, and so destroyed before it. The lookups below pass addresses
    // inside the test's own buffer, which works only while the script reads that buffer in place.
    CKLScript script;
    script.SetBinaryCode(image.data(), static_cast<unsigned int>(image.size()), true);
    const unsigned char* code = image.data() + codeOffset;
    EXPECT_EQ(script.CodePointerToLineNo(code), 5u);
    EXPECT_EQ(script.CodePointerToLineNo(code + 11), 5u);
    EXPECT_EQ(script.CodePointerToLineNo(code + 12), 6u);
    EXPECT_EQ(script.CodePointerToLineNo(code + 29), 6u);
    // The last entry's line reaches to the end of the code, so errors on a function's last line
    // name it; past the code there is no line.
    EXPECT_EQ(script.CodePointerToLineNo(code + 30), 8u);
    EXPECT_EQ(script.CodePointerToLineNo(code + 39), 8u);
    EXPECT_EQ(script.CodePointerToLineNo(code + 40), 0u);
    EXPECT_EQ(klText(script.GetScriptName()), "s");
}

// Each expression is the return value of a string function, so numbers and bools arrive as text.
// Binary results are passed through BinaryToHexString or DataLength to make them visible.
TEST(KLScriptBuiltins, Table)
{
    // A start beyond the end or below 0 gives an empty result, and a count that reaches past the
    // end is cut to what is there. Start and count must not simply be added as ints: in Mid("abc",
    // 1, 2147483647) the sum would overflow, yet the answer is "bc".
    struct Case {
        // Numbers are read from binary high byte first unless "little" is given, so 1234 is 4660
        // one way and 13330 the other. Writing goes the other way round: ULongToBinary(1) puts the
        // low byte first unless "Big" is asked for. Two bytes read as a UInt32 fill the high half,
        // so 0102 becomes 16908288, while a single byte gives 0.
        const char* expression;
        const char* expected;
    } cases[] = {
        {"Mid(\"abcdef\", 2)", "cdef"},
        {"Mid(\"abcdef\", 2, 3)", "cde"},
        {"Mid(\"abc\", 1610612737)", ""},
        {"Mid(\"abc\", 1, 2147483647)", "bc"},
        {"MidB(\"abc\", 2147483647, 2)", ""},
        {"Mid(\"abc\", -1493172223)", ""},
        {"MidB(\"abcdef\", 1, 2)", "bc"},
        {"Compare(\"a\", \"a\")", "0"},
        {"CompareNoCase(\"ABC\", \"abc\")", "0"},
        {"StringToUInt(\"42\")", "42"},
        {"StringToHexString(\"AB\")", "4142"},
        {"BinaryToHexString(HexStringToBinary(\"0x0102\"))", "0102"},
        {"BinaryToHexString(HexStringToBinary(\"abc\"))", "0ABC"},
        {"HexStringToString(\"4142ZZ\")", "AB"},
        {"DataLength(HexStringToBinary(\"41ZZ\"))", "0"},
        {"BinaryToHexString(SubBinary(HexStringToBinary(\"01020304\"), 1, 10))", "020304"},
        {"DataLength(SubBinary(HexStringToBinary(\"01020304\"), 4))", "0"},
        {"DataLength(SubBinary(HexStringToBinary(\"01020304\"), -1))", "0"},
        {"BinaryToHexString(MergeBinary(HexStringToBinary(\"01\"), HexStringToBinary(\"02\")))", "0102"},
        {"BinaryToUShort(HexStringToBinary(\"1234\"))", "4660"},
        {"BinaryToUShort(HexStringToBinary(\"1234\"), \"little\")", "13330"},
        {"BinaryToUInt32(HexStringToBinary(\"0102\"))", "16908288"},
        {"BinaryToUInt32(HexStringToBinary(\"01\"))", "0"},
        {"BinaryToHexString(UInt32ToBinary(1, \"Big\"))", "00000001"},
        {"BinaryToHexString(ULongToBinary(1))", "01000000"},
        {"BinaryToByte(ByteToBinary(300))", "44"},
        {"IPv4StringToUInt32(\"192.168.1.10\")", "3232235786"},
        {"IPv4StringToULong(\"1.2.3.300\")", "16909100"},
        {"IsIPv4String(\"\")", "false"},
        {"IsIPv4String(\"10.0.0.1\")", "true"},
        {"ConvertNetworkAddress(\"192.168.1.77\", \"255.255.255.0\")", "192.168.1.0"},
        {"BinaryToString(StringToBinary(\"hi\", 1))", "hi"},
        {"Len(BinaryToString(HexStringToBinary(\"41004200\"), \"UTF-16LE\"))", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        CKLScriptCollection collection;
        try {
            compile(collection, std::string("string f() { return ") + c.expression + "; }");
            // Called from the value stack on a quick run, through an argument list on a bounded one.
            for (unsigned long bound : {0ul, 1ul << 30}) {
                // The limit is one static setting shared by all scripts, so it stays in force for
                // later tests until it is put back to 0. The bound of 1 << 30 is far above what
                // these programs use; it selects the other road and does not end the run.
                CKLScript::SetInstructionLimit(bound);
                EXPECT_EQ(klText(run(collection, "f").ToString(nullptr)), c.expected) << bound;
            }
            CKLScript::SetInstructionLimit(0);
        } catch (EKLException* e) {
            // An exception skips the reset above, so it is done here as well, before anything
            // else.
            CKLScript::SetInstructionLimit(0);
            ADD_FAILURE() << klText(e->ToTraceString());
            e->Destroy();
        }
    }
    CKLScriptCollection collection;
    compile(collection, "int f() {\n  return Compare(\"a\");\n}\nint g() { return BinaryToByte(HexStringToBinary(\"0102\")); }");
    for (unsigned long bound : {0ul, 1ul << 30}) {
        CKLScript::SetInstructionLimit(bound);
        // Set back in each round, so the 2 found in the first round cannot pass for the result of
        // the second.
        unsigned int line = 0;
        EXPECT_EQ(runError(collection, "f", {}, &line), EKLScriptException::PARAMS_COUNT_ERROR);
        EXPECT_EQ(line, 2u);
        EXPECT_EQ(runError(collection, "g"), EKLScriptException::PARAMS_COUNT_ERROR);
    }
    CKLScript::SetInstructionLimit(0);
}

TEST(KLScriptParams, CopiesReferencesAndExtensionsAskTheirSuperFirst)
{
    CKLVariant target;
    target.Set(3);
    CKLScriptParams a;
    // Given an address, Set stores a reference to the target and not its value, so the target must
    // outlive the lists that refer to it.
    a.Add()->Set(&target);
    CKLScriptParams b;
    // The address only serves as a value that is not null. It does not belong to an extension, so
    // nothing may call through it.
    b.SetSuperExtendIF(reinterpret_cast<IKLScriptExtendIF*>(&a));
    b = a;
    // Copying a list copies the reference itself: the copy points to the same target and does not
    // hold a value of its own.
    EXPECT_EQ(b.GetAt(0)->GetValueType(), KL_VT_VARIANTPTR);
    EXPECT_EQ(b.GetAt(0)->GetVariantPtr(), &target);

    // Assigning a list or a collection to itself keeps what it owns.
    CKLScriptParams& alias = a;
    // The assignment is from the list to itself. An operator that dropped its old entries before
    // copying would be left with nothing, and the count below would show it.
    a = alias;
    ASSERT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetAt(0)->GetVariantPtr(), &target);
    CKLScriptCollection collection;
    compile(collection, "int f() { return 1; }");
    // The cast selects the assignment of the base class, which has to withstand assignment to
    // itself just as the list does. The function must still be there to run afterwards.
    auto& base = static_cast<TKLStringKeyCollectionBase<CKLScript, CKLScriptIterator, CKLScriptConstIterator>&>(collection);
    base = base;
    EXPECT_EQ(run(collection, "f").ToInt(0), 1);

    CKLScriptParamsStack stack;
    // An empty stack answers null for its top entry, and popping it does nothing.
    EXPECT_EQ(stack.Top(), nullptr);
    stack.Pop();

    FakeHost super;
    // An extension that offers the same function name as the one it was given to ask first. If the
    // order were reversed, its own function would run.
    class Outer : public IKLScriptExtendIF {
    public:
        explicit Outer(IKLScriptExtendIF* s) : IKLScriptExtendIF(nullptr, s)
        {
            // Reaching this body means that the super was not asked first, so it fails the test at
            // once.
            m_functions["Twice"] = [](IKLScriptExtendIF*, CKLString&, CKLScriptParams&, void*) { FAIL(); };
        }
    } outer(&super);
    CKLScriptParams params;
    *params.Add() = intValue(4);
    // The name is split at its last dot, so the path is "a.b". The path arrives in the super,
    // which shows that the function got the super as its self and not the outer extension.
    EXPECT_TRUE(outer.ExecExtendFunction("a.b.Twice", params, nullptr, nullptr));
    EXPECT_EQ(klText(super.lastPath), "a.b");
    // The list names the extension by which the call came in, even though the super carried it
    // out.
    EXPECT_EQ(params.GetSuperExtendIF(), &outer);
    EXPECT_EQ(params.GetReturn()->ToInt(0), 8);
    // The super's own member is handed on by address, so a write through the outer extension would
    // reach it. A name that neither extension knows gives null.
    EXPECT_EQ(outer.GetExtendValue("Host.count"), &super.count);
    EXPECT_EQ(outer.GetExtendValue("Other.count"), nullptr);
    // An unknown function is reported by the return value and does not throw.
    EXPECT_FALSE(outer.ExecExtendFunction("Nope", params, nullptr, nullptr));
}

TEST(KLScriptDebugInfo, LoadSplitsLinesAndRecordsErrors)
{
    CKLScrDbgFileInfo info;
    CKLMemoryStream stream;
    // The literal is split after the byte order mark because the a would otherwise be read as
    // another digit of the last hex escape. The text holds all the rules at once: the mark is
    // dropped, a carriage return with a line feed is one break, a carriage return alone is also a
    // break, and a tab becomes four spaces.
    fillStream(stream, "\xEF\xBB\xBF" "a\r\n\tb\rc");
    info.Load(stream);
    std::vector<std::string> lines;
    for (const CKLString& l : info.GetLines())
        lines.push_back(klText(l));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "    b", "c"}));
    CKLMemoryStream empty;
    fillStream(empty, "");
    info.Load(empty);
    // An empty text still counts as one line. Loading again replaces the lines read before.
    EXPECT_EQ(info.GetLines().size(), 1u);
    EXPECT_FALSE(info.IsBreakPoint(1));
    // This exception and the two below live on the stack, so Destroy is not called on them.
    EKLNullObjectException nullObject("KLStd", "x", 1);
    info.SetException(&nullObject);
    // An error that is not a script error has no script line, so the text names its class and the
    // line is 0.
    EXPECT_EQ(klText(info.GetLastErrorText()), "EKLNullObjectException");
    EXPECT_EQ(info.GetLastErrorLine(), 0u);
    // From here to the end of the test this name hides the helper function run.
    EKLScriptException run("KLScript", "KLScript", 1, EKLScriptException::NO_VARIABLE_ERROR, "setup", 12);
    EXPECT_EQ(klText(run.ToTraceString()), "EKLScriptException: Script name=setup: Script line=12: Error=NO_VARIABLE_ERROR(3004)");
    // A code without a name is printed as its number alone, and a null script name is printed as
    // an empty one.
    EKLScriptException odd("KLScript", "KLScript", 1, static_cast<EKLScriptException::KL_SCRIPT_ERROR>(42), nullptr, 0);
    EXPECT_EQ(klText(odd.ToTraceString()), "EKLScriptException: Script name=: Script line=0: Error=(42)");
}

// Results of programs over every kind of operand the interpreter's quick paths meet, pinned to
// the value, kind and trace of the answer the plain evaluation gives.
TEST(KLScriptRun, QuickPathsGiveThePlainAnswers)
{
    // The left operand decides the kind of a sum or comparison. With u = 5 and i = -7, u + i is
    // the uint 4294967294 but i + u is the int -2. In the same way 5 < 4294967295 is false with an
    // int on the left, since the right side is then read as -1. The target comes in only
    // afterwards: 10 * 2147483647 wraps to -10 as an int before it is stored in an int64.
    struct Case {
        // Loops that end by wrapping are counted by hand. With a byte running up from 250 while it
        // is above 5, the steps pass 250 to 255 and reach 0, which is six rounds, so n * 1000 + b
        // is 6000.
        const char* body;
        // The number before the bracket is the kind of the answer: 1 bool, 2 char, 3 byte, 4
        // short, 5 ushort, 6 int, 7 uint, 10 int64, 11 uint64, 13 double and 14 string. After a
        // text that is not empty come its bytes in hex.
        const char* trace;
    } cases[] = {
        {"int x; x = 2147483647; x = x + 1; return x;", "6[-2147483648](is modify)"},
        {"int x; x = -2147483647; x = x - 2; return x;", "6[2147483647](is modify)"},
        {"int x; x = 65536; x = x * 65537; return x;", "6[65536](is modify)"},
        {"int x; int y; x = 7; y = 3; return x * y - x + y;", "6[11](is modify)"},
        {"int i; int s; s = 0; for (i = 0; i < 100; i++) { s = s + i * i; } return s;", "6[328350](is modify)"},
        // Loops of integer sums and steps alone, which a quick run takes round in registers.
        {"int i; int s; s = 2147483600; for (i = 0; i < 100; i++) { s = s + i; } return s;",
         "6[-2147478746](is modify)"},
        {"int i; int p; p = 1; for (i = 10; i >= 1; i--) { p = p * 3; } return p * 100 + i;", "6[5904900](is modify)"},
        {"int i; int n; n = 20; for (i = 0; i < n; i++) { n = n - 1; } return i * 100 + n;", "6[1010](is modify)"},
        {"int i; int s; s = 7; for (i = 5; i < 5; i++) { s = s + 1; } return s * 10 + i;", "6[75](is modify)"},
        {"int i; int s; s = 0; for (i = 0; i == 0; i++) { s = s + 5; } return s * 10 + i;", "6[51](is modify)"},
        {"int i; int s; int t; s = 0; for (i = 0; i < 10; i++) { t = i * i; s = s + t; } return s * 100 + t;",
         "6[28581](is modify)"},
        {"int i; int j; int s; s = 0; for (i = 0; i < 30; i++) { for (j = 0; j < i; j++) { s = s + j; } } return s;",
         "6[4060](is modify)"},
        {"int i; int j; int a; int b; a = 2; b = 0; i = 0; j = 0;"
         " for (; j != 24; ) { a = a * 3; b = b - a; a = a - 2; b = b + 1; j = j + 2; i++; } return a + b + i;",
         "6[-265730](is modify)"},
        {"int i; int s; s = 0; for (i = 3; i > 0; --i) { s = 10 * s; s = s + i; } return s;", "6[321](is modify)"},
        {"double d; int i; d = 0.5; for (i = 0; i < 4; i++) { d = d + i; } return d;", "13[6.5](is modify)"},
        {"uint u; int s; s = 0; for (u = 0; u < 4; u++) { s = s + u; } return s;", "6[6](is modify)"},
        {"int i; int j; i = 2147483647; j = i++; return j;", "6[2147483647](is modify)"},
        {"int i; int j; i = 2147483647; j = i++; return i;", "6[-2147483648](is modify)"},
        {"int i; i = -2147483647; --i; --i; return i;", "6[2147483647](is modify)"},
        {"int i; int j; i = 5; j = i--; return j * 10 + i;", "6[54](is modify)"},
        {"int i; i = 5; return ++i + i;", "6[12](is modify)"},
        {"uint u; int i; u = 5; i = -7; return u + i;", "7[4294967294](is modify)"},
        {"uint u; int i; u = 5; i = -7; return i + u;", "6[-2](is modify)"},
        {"int i; uint u; i = 5; u = 4294967295; return i < u;", "1[false](is modify)"},
        {"int i; i = 5; return i == \"5\";", "1[true](is modify)"},
        {"int i; i = 5; return i != 5 || i >= 6 || i <= 4 || i > 5 || i < 5;", "1[false](is modify)"},
        {"int i; i = 5; return i == 5 && i >= 5 && i <= 5 && i > 4 && i < 6;", "1[true](is modify)"},
        {"int x; x = \"41\"; x = x + 1; return x;", "6[42](is modify)"},
        {"int x; x = 3; x = x + 2.75; return x;", "6[5](is modify)"},
        {"double d; d = 1.5; d = d + 1; return d;", "13[2.5](is modify)"},
        {"int64 x; x = 2147483647; x = x + 1; return x;", "10[2147483648](is modify)"},
        {"string s; int i; for (i = 0; i < 5; i++) { s = s + i; } return s;", "14[01234][binary:3031323334](is modify)"},
        {"string s; s = \"ab\"; s = s + s; s = s + \"\"; return s;", "14[abab][binary:61626162](is modify)"},
        {"string s; s = \"\"; s = s + \"\"; return s;", "14[](is modify)"},
        {"string s; s = \"x\"; s = s + 1.5; s = s + true; return s;", "14[x1.5true][binary:78312E3574727565](is modify)"},
        {"string s; string t; s = \"a\"; t = \"b\"; s = t + s; return s;", "14[ba][binary:6261](is modify)"},
        {"string s; s = \"n\"; s = s + Mid(\"abcdef\", 2); return s;", "14[ncdef][binary:6E63646566](is modify)"},
        {"int s; s = 1; s = s + \"2\"; return s;", "6[3](is modify)"},
        {"int i; int s; s = 0; for (i = 0; Other(i, 0) < 4; i++) { s = Other(s, i); } return s;", "6[6](is modify)"},
        {"int i; i = 0; for (;;) { i++; if (i >= 3) { break; } } return i;", "6[3](is modify)"},
        {"bool b; int i; i = 0; b = true; for (; b; ) { i++; b = i < 4; } return i;", "6[4](is modify)"},
        {"return Other(2147483647, 1);", "6[-2147483648](is modify)"},
        {"int x; x = 7; return Other(Other(x, 2), x);", "6[16](is modify)"},
        {"return Other(\"4\", 5);", "6[9](is modify)"},
        {"uint u; u = 4294967295; return Other(u, 1);", "6[0](is modify)"},
        // Every integer kind, in loops, sums, tests, steps and frameless calls: each wraps at its own width.
        {"char c; int i; c = 120; for (i = 0; i < 10; i++) { c = c + 1; } return c;", "2[-126](is modify)"},
        {"byte b; int i; b = 250; for (i = 0; i < 10; i++) { b = b + 1; } return b;", "3[4](is modify)"},
        {"short h; int i; h = 32760; for (i = 0; i < 10; i++) { h = h + 1; } return h;", "4[-32766](is modify)"},
        {"ushort h; int i; h = 5; for (i = 0; i < 10; i++) { h = h - 1; } return h;", "5[65531](is modify)"},
        {"int64 s; int i; s = 0; for (i = 0; i < 100000; i++) { s = s + i; } return s;", "10[4999950000](is modify)"},
        {"int64 s; int64 i; s = 1; for (i = 0; i < 70; i++) { s = s * 3; } return s;", "10[2293070008301402073](is modify)"},
        {"uint64 u; int i; u = 0; for (i = 0; i < 3; i++) { u = u - 1; } return u;", "11[18446744073709551613](is modify)"},
        {"uint u; int n; n = 0; for (u = 2; u != -2; u--) { n++; } return n;", "6[4](is modify)"},
        {"byte b; int n; n = 0; for (b = 250; b > 5; b++) { n++; } return n * 1000 + b;", "6[6000](is modify)"},
        // 200 read as a "char" is -56.
        {"char c; int n; n = 0; for (c = 0; c < 200; c++) { n++; } return n;", "6[0](is modify)"},
        {"int32 x; int i; x = 0; for (i = 0; i < 5; i++) { x = x + i; } return x;", "6[10](is modify)"},
        {"int i; int64 s; s = 0; for (i = 2147483640; i > 0; i++) { s = s + i; } return s * 10 + i;",
         "10[169651207832](is modify)"},
        {"int64 s; s = 2147483647; s = s * 4; return s;", "10[8589934588](is modify)"},
        {"int64 s; int i; i = 2147483647; s = 10 * i; return s;", "10[-10](is modify)"},
        {"uint u; int64 s; u = 4294967295; s = u + 1; return s;", "10[0](is modify)"},
        {"int64 s; uint u; u = 4294967295; s = 0; s = s + u; return s;", "10[4294967295](is modify)"},
        {"int64 s; s = 0; s = s - 1; return s > 5;", "1[false](is modify)"},
        {"uint64 u; u = 0; u = u - 1; return u > 5;", "1[true](is modify)"},
        {"char c; c = -1; return c == 255;", "1[true](is modify)"},
        {"byte b; b = 255; return b == -1;", "1[true](is modify)"},
        {"short h; int i; i = 70000; h = i; return h;", "4[4464](is modify)"},
        {"int64 i; int64 j; i = 5; j = i++; return j * 10 + i;", "10[56](is modify)"},
        {"ushort h; h = 0; h--; return h;", "5[65535](is modify)"},
        {"int64 s; int64 i; s = 0; for (i = 0; i < 1000; i++) { s = Wide(s, i); } return s;", "10[499500](is modify)"},
        {"return Wide(2147483647, 1);", "10[2147483648](is modify)"},
        {"int64 s; s = Other(2147483647, 1); return s;", "10[-2147483648](is modify)"},
        {"return Low(250, 10);", "3[4](is modify)"},
        {"int s; s = Low(250, 10); return s;", "6[4](is modify)"},
        {"ushort a; a = 1; return Down(a, 2);", "5[65535](is modify)"},
        {"int64 big; big = 2147483647; big = big * 2; return Other(big, 0);", "6[-2](is modify)"},
        // Frameless calls inside integer loops.
        {"int s; int i; s = 0; for (i = 0; i < 300; i++) { s = Low(i, 0); } return s;", "6[43](is modify)"},
        {"int64 s; int i; s = 0; for (i = 0; i < 2; i++) { s = Down(i, 3); } return s;", "10[65534](is modify)"},
        {"int s; int i; s = 1; for (i = 0; i < 3; i++) { s = Other(s, s); } return s;", "6[8](is modify)"},
        {"uint64 s; int i; s = 5; for (i = 0; i < 3; i++) { s = Wide(s, -1); } return s;", "11[2](is modify)"},
        // Texts built from several operands at once, in place where that gives the same text.
        {"string s; int i; s = \"a\"; for (i = 0; i < 3; i++) { s = s + \"-\" + i; } return s;",
         "14[a-0-1-2][binary:612D302D312D32](is modify)"},
        {"string s; s = \"ab\"; s = s + \"-\" + s; return s;", "14[ab-ab][binary:61622D6162](is modify)"},
        {"string s; string t; s = \"x\"; t = \"y\"; s = s + t + t + 1 + 2.5; return s;",
         "14[xyy12.5][binary:78797931322E35](is modify)"},
        {"string s; s = \"q\"; s = s + \"\" + \"\"; return s;", "14[q][binary:71](is modify)"},
        // One-operand appends that the quick loop takes between its test and its step.
        {"string s; string t; int i; t = \"ab\"; for (i = 0; i < 3; i++) { s = s + t; } return s + i;",
         "14[ababab3][binary:61626162616233](is modify)"},
        {"string s; int i; s = \"<\"; for (i = 0; i < 4; i++) { s = s + \"-\"; if (i == 1) { s = s + i; } } return s;",
         "14[<--1--][binary:3C2D2D312D2D](is modify)"},
        {"int x; x = 1; x = x + 2 + 3; return x;", "6[6](is modify)"},
        {"string s; int64 n; s = \"n\"; n = 2147483647; n = n + 1; s = s + n + \"/\" + n; return s;",
         "14[n2147483648/2147483648][binary:6E323134373438333634382F32313437343833363438](is modify)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CKLScriptCollection collection;
        // The helpers differ in the width of their parameters and results, so a call converts on
        // the way in and on the way out. Low(250, 10) adds up to 260 and comes back as the byte 4,
        // and Down(1, 2) comes back as 65535.
        std::string source = std::string("int Other(int a, int b) { return a + b; }\n"
                                         "int64 Wide(int64 a, int64 b) { return a + b; }\n"
                                         "byte Low(byte a, int b) { return a + b; }\n"
                                         "ushort Down(ushort a, ushort b) { return a - b; }\n"
                                         "string f() { ") + c.body + " }";
        // Replaces the six letters of "string" by "object", so that the answer keeps its own kind.
        // With a string result every answer would be of kind 14, and the kinds in the table could
        // not be checked.
        source.replace(source.find("string f()"), 6, "object");
        try {
            compile(collection, source);
            // A bounded run takes every instruction on its own: both ways give the same answer.
            for (unsigned long limit : {0ul, 1ul << 30}) {
                CKLScript::SetInstructionLimit(limit);
                // A fresh list for each round, so an answer left by the first run cannot be taken
                // for that of the second.
                CKLScriptParams params;
                collection.GetAt("f")->ExecScript(params, collection, nullptr, nullptr);
                // A reference into the list, valid until the end of this round. The kind and the
                // mark are read as the run left them.
                const CKLVariant& answer = *params.GetReturn();
                EXPECT_EQ(std::to_string(answer.GetValueType()) + klText(answer.ToTraceString()), c.trace) << limit;
            }
            CKLScript::SetInstructionLimit(0);
        } catch (EKLException* e) {
            CKLScript::SetInstructionLimit(0);
            ADD_FAILURE() << klText(e->ToTraceString());
            e->Destroy();
        }
    }
}

// A text that doubles in a loop ends the run with an error before memory runs out, whether it
// grows in place or is built anew each time.
TEST(KLScriptRun, ATextDoublingWithoutEndStopsTheRun)
{
    // The programs reach the size by different ways: adding a text to itself, building it in a
    // second variable, adding several pieces, and passing it through a script call. The fourth
    // does not double but grows by 72 characters a round, so it takes many more rounds. No
    // instruction limit is set, so the growth itself has to end the run.
    for (const char* body : {"string s; s = \"ab\"; for (;;) { s = s + s; } return s;",
             "string s; string t; s = \"ab\"; for (;;) { t = s + s; s = t; } return s;",
             "string s; s = \"ab\"; for (;;) { s = s + \"-\" + s; } return s;",
             "string s; string t; t = \"abcdefghijklmnopqrstuvwxyz0123456789\"; for (;;) { s = s + t + t; } return s;",
             "string s; string t; s = \"ab\"; for (;;) { t = s; s = s + Same(t) + \"\"; } return s;"}) {
        SCOPED_TRACE(body);
        CKLScriptCollection collection;
        // The return after the endless loop is not reached, but a function with a result does not
        // compile without one.
        compile(collection, std::string("string Same(string x) { return x; }\nstring f() { ") + body + " }");
        CKLScriptParams params;
        try {
            collection.GetAt("f")->ExecScript(params, collection, nullptr, nullptr);
            ADD_FAILURE() << "the run ended without an error";
        } catch (EKLException* e) {
            // The base class is caught first and the script error looked for afterwards, so an
            // error of another class becomes a failed check and does not leave the test as an
            // exception.
            auto* scriptError = dynamic_cast<EKLScriptException*>(e);
            ASSERT_NE(scriptError, nullptr);
            EXPECT_EQ(scriptError->GetScriptErrorCode(), EKLScriptException::UNEXPECTED_ERROR);
            e->Destroy();
        }
    }
}

// A hand-made image may leave a value for code after a jump to use; the interpreter keeps it.
TEST(KLScriptImage, ValuesLeftBeforeAJumpStayForTheCodeAfterIt)
{
    // The pushes are at 0 and 5, the jump at 10, the finish at 15 and the return at 16, and the
    // jump target counts from the start of the code. The jump takes the 0 and goes to 16, where
    // the return finds the 7 pushed first. If values were cleared at the jump, the return would
    // have nothing to give.
    std::vector<unsigned char> image =
        handMadeImage({SC_PUSH_INT, 0, 0, 0, 7, SC_PUSH_INT, 0, 0, 0, 0, SC_JUMP_IF_FALSE, 0, 0, 0, 16, SC_FINISH,
                       SC_RETURN_VALUE},
                      {})
            .bytes;
    CKLScript script;
    script.SetBinaryCode(image.data(), static_cast<unsigned int>(image.size()), true);
    // Empty, because the code calls no other function; the run only needs a collection to be
    // passed.
    CKLScriptCollection collection;
    CKLScriptParams params;
    script.ExecScript(params, collection, nullptr, nullptr);
    EXPECT_EQ(params.GetReturn()->ToInt(0), 7);
}

// Script-to-script calls take their arguments off the value stack on a quick run and through a
// list on a bounded one: both give the same answers, errors and effects on the caller's variables.
TEST(KLScriptRun, CallsGiveTheAnswersOfTheListRoad)
{
    // Set changes its own parameter, Deep calls itself without end, and Join takes a number
    // between two texts, so a call also shows conversions and the order of its arguments.
    const char* const library =
        "int Seven() { return 7; }\n"
        "string Join(string a, int b, string c) { return a + b + c; }\n"
        "int Set(int p) { p = 99; return p; }\n"
        "int Fact(int n) { if (n <= 1) { return 1; } return n * Fact(n - 1); }\n"
        "int Deep(int n) { return Deep(n); }\n"
        "int Sub(int a, int b) { return a - b; }\n"
        "int Twice(int a) { return 2 * a; }\n"
        "int Add(int a, int b) { return a + b; }\n";
    struct Case {
        // Arguments are worked out from left to right, and each keeps the value it had at that
        // moment. With x = 3, Join takes the text "3", then Set(x = 10) gives 99, and the last x
        // reads 10, which together make "39910".
        const char* body;
        // Results are converted on return and again on assignment. Sub(1, 3) is the int -2 and
        // becomes 4294967294 in a uint variable. Sub(-2147483647, 2) wraps to 2147483647, and
        // adding 3 to that wraps once more, to -2147483646.
        const char* trace;
    } cases[] = {
        {"return Seven() + Seven();", "6[14](is modify)"},
        {"string s; s = \"x\"; return Join(s, 4, \"y\");", "14[x4y][binary:783479](is modify)"},
        {"string s; s = \"x\"; return Join(Join(s, 1, s), Seven(), s + s);", "14[x1x7xx][binary:783178377878](is modify)"},
        {"int x; x = 1; return Join(\"\", x++, \"\") + x;", "14[12][binary:3132](is modify)"},
        {"int x; x = 3; return Join(\"\", x, \"\") + Set(x = 10) + x;", "14[39910][binary:3339393130](is modify)"},
        {"int v; v = 5; Set(v); return v;", "6[5](is modify)"},
        {"int i; int s; s = 0; for (i = 1; i < 6; i++) { s = s + Fact(i); } return s;", "6[153](is modify)"},
        {"return Len(Join(\"ab\", 1, \"c\"));", "6[4](is modify)"},
        {"int x; x = 3; return Sub(x, 3);", "6[0](is modify)"},
        {"int x; x = 3; return Sub(Twice(x), 3) + Sub(-2147483647, 2);", "6[-2147483646](is modify)"},
        {"uint u; u = 7; return Twice(u) + Twice(\"4\");", "6[22](is modify)"},
        {"int i; int s; s = 0; for (i = 0; i < 5; i++) { s = Add(s, i); } return s;", "6[10](is modify)"},
        {"int s; s = 1; return Twice(s = Add(s, 2)) + s;", "6[9](is modify)"},
        {"string t; t = \"x\"; t = Sub(5, 2); return t;", "14[3][binary:33](is modify)"},
        {"int s; s = 2; s = Fact(Add(s, 1)); return s;", "6[6](is modify)"},
        {"int s; string a; a = \"4\"; s = 1; s = Add(s, a); return s;", "6[5](is modify)"},
        {"uint u; u = 1; u = Sub(u, 3); return u;", "7[4294967294](is modify)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CKLScriptCollection collection;
        // The result type object keeps the kind of the answer, which the trace begins with.
        compile(collection, std::string(library) + "object f() { " + c.body + " }");
        for (unsigned long limit : {0ul, 1ul << 30}) {
            CKLScript::SetInstructionLimit(limit);
            // The try stands inside the loop, so an error in one round does not skip the other,
            // and the reset after the loop is reached in any case.
            try {
                CKLScriptParams params;
                collection.GetAt("f")->ExecScript(params, collection, nullptr, nullptr);
                const CKLVariant& answer = *params.GetReturn();
                EXPECT_EQ(std::to_string(answer.GetValueType()) + klText(answer.ToTraceString()), c.trace) << limit;
            } catch (EKLException* e) {
                ADD_FAILURE() << klText(e->ToTraceString());
                e->Destroy();
            }
        }
        CKLScript::SetInstructionLimit(0);
    }
    CKLScriptCollection collection;
    // Short passes two arguments to a function of three. This compiles, because the count is
    // checked when the call runs. Host mixes both kinds of call: the result of a script function
    // becomes the argument of a host function.
    compile(collection, std::string(library) + "int Short() { return Join(\"a\", 1); }\nint Down() { return Deep(1); }\n"
                                               "int Host() { return Device.Twice(Seven()); }\n");
    for (unsigned long limit : {0ul, 1ul << 30}) {
        SCOPED_TRACE(limit);
        CKLScript::SetInstructionLimit(limit);
        EXPECT_EQ(runError(collection, "Short"), EKLScriptException::PARAMS_COUNT_ERROR);
        // Endless calls have to end with the same stack error on both roads, although their
        // arguments are passed in different ways.
        EXPECT_EQ(runError(collection, "Down"), EKLScriptException::STACK_ERROR);
        FakeHost host;
        EXPECT_EQ(run(collection, "Host", {}, &host).ToInt(0), 14);
        // The same function without a host: the name Device.Twice is then unknown, and the run
        // must say so on both roads.
        EXPECT_EQ(runError(collection, "Host"), EKLScriptException::NO_FUNCTION_ERROR);
    }
    CKLScript::SetInstructionLimit(0);
}
