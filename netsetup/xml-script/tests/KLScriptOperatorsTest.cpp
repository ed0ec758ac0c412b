// The script operators as the interpreter applies them, against the variant operators themselves.
#include <netsetup/core/CKLVariantOperators.h>

#include "ScriptTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace {

struct Operator {
    const char* text;
    std::function<CKLVariant(const CKLVariant&, const CKLVariant&)> apply;
};

CKLVariant truth(bool value)
{
    CKLVariant v;
    v.Set(value);
    return v;
}

const std::vector<Operator>& operators()
{
    static const std::vector<Operator> all = {
        {"*", [](auto& a, auto& b) { return a * b; }},
        {"/", [](auto& a, auto& b) { return a / b; }},
        {"%", [](auto& a, auto& b) { return a % b; }},
        {"+", [](auto& a, auto& b) { return a + b; }},
        {"-", [](auto& a, auto& b) { return a - b; }},
        {"&", [](auto& a, auto& b) { return a & b; }},
        {"^", [](auto& a, auto& b) { return a ^ b; }},
        {"|", [](auto& a, auto& b) { return a | b; }},
        {"<<", [](auto& a, auto& b) { return a << b; }},
        {">>", [](auto& a, auto& b) { return a >> b; }},
        {"<", [](auto& a, auto& b) { return truth(a < b); }},
        {">", [](auto& a, auto& b) { return truth(a > b); }},
        {"<=", [](auto& a, auto& b) { return truth(a <= b); }},
        {">=", [](auto& a, auto& b) { return truth(a >= b); }},
        {"==", [](auto& a, auto& b) { return truth(a == b); }},
        {"!=", [](auto& a, auto& b) { return truth(a != b); }},
        {"&&", [](auto& a, auto& b) { return truth(a && b); }},
        {"||", [](auto& a, auto& b) { return truth(a || b); }},
    };
    return all;
}

// What the variant operator answers, as a returned value is stored, or the script error that its
// refusal becomes.
std::string expectedAnswer(const Operator& op, const CKLVariant& a, const CKLVariant& b)
{
    try {
        CKLVariant answer = op.apply(a, b);
        CKLVariant returned;
        returned.Assign(answer);
        return kindAndTrace(returned);
    } catch (EKLException* e) {
        e->Destroy();
        return "error " + std::to_string(EKLScriptException::UNEXPECTED_ERROR);
    }
}

} // namespace

struct Kind {
    const char* name;
    _KL_VALUE_TYPE type;
};

// The kinds the language declares, one of each way the operators treat an integer (signed or
// not, narrow, 32 or 64 bits), and the others.
const Kind kKinds[] = {{"char", KL_VT_CHAR},     {"byte", KL_VT_BYTE},     {"int", KL_VT_INT},
                       {"uint", KL_VT_UINT},     {"int64", KL_VT_INT64},   {"uint64", KL_VT_UINT64},
                       {"double", KL_VT_DOUBLE}, {"string", KL_VT_STRING}, {"bool", KL_VT_BOOLEAN}};

class KLScriptOperatorsOnTheLeft : public testing::TestWithParam<Kind> {};

// Every operator with a left operand of the kind and a right one of every kind, each as its kind
// reads a few texts (negative, small, zero, the largest "int", not a number): returned at once,
// stored into a variable of the left one's kind, tested by a branch, and worked in a loop, on a
// quick run and on one that takes every instruction on its own. The answers returned are the
// variant operators' own, and both runs agree on everything.
TEST_P(KLScriptOperatorsOnTheLeft, GiveTheVariantOperatorsAnswers)
{
    const Kind& left = GetParam();
    const char* const texts[] = {"-7", "3", "0", "2147483647", "ab"};
    auto valueOf = [](_KL_VALUE_TYPE type, const char* text) {
        CKLVariant source, value;
        source.Set(text, KL_CHARSET_UTF8);
        value.Convert(type, source);
        return value;
    };
    for (const Kind& right : kKinds) {
        for (const Operator& op : operators()) {
            const std::string l = left.name, r = right.name, o = op.text;
            const std::string head = "(" + l + " a, " + r + " b) { ";
            CKLScriptCollection collection;
            compile(collection, "object Returned" + head + "return a " + o + " b; }\n"
                                "object Stored" + head + l + " t; t = a " + o + " b; return t; }\n"
                                "object Tested" + head + "if (a " + o + " b) { return 1; } return 0; }\n"
                                "object Looped" + head + l + " t; int i; t = a;"
                                " for (i = 0; i < 3; i++) { t = t " + o + " b; } return t; }\n");
            for (const char* x : texts) {
                for (const char* y : texts) {
                    const std::vector<CKLVariant> args{valueOf(left.type, x), valueOf(right.type, y)};
                    SCOPED_TRACE(l + " " + x + " " + o + " " + r + " " + y);
                    const std::string expected = expectedAnswer(op, args[0], args[1]);
                    EXPECT_EQ(answerOf(collection, "Returned", args, 0), expected);
                    EXPECT_EQ(answerOf(collection, "Returned", args, 1u << 30), expected);
                    for (const char* shape : {"Stored", "Tested", "Looped"})
                        EXPECT_EQ(answerOf(collection, shape, args, 0), answerOf(collection, shape, args, 1u << 30))
                            << shape;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KLScriptOperatorsOnTheLeft, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });
