// The script operators on the interpreter's values.
#include "KLScriptOperators.h"

#include "KLScriptVariantAccess.h"

#include <netsetup/core/CKLVariantOperators.h>
#include <netsetup/xml-script/KLScriptOpcodes.h>

#include <charconv>
#include <cstring>

namespace {

using V = KLScriptVariantAccess;
using Kind = KLScriptIntegerKind;

// Two integers: the answer in the left one's kind, or false for a divisor of 0, whose error is
// the operators' own.
bool integers(uint8_t op, const CKLVariant& a, const CKLVariant& b, CKLVariant& into)
{
    if (!V::isInteger(V::type(a)) || !V::isInteger(V::type(b)))
        return false;
    int64_t answer;
    if (!KLScriptOperators::integerAnswer(op, V::type(a), V::integer64(a), V::integer64(b), answer))
        return false;
    V::setInteger64(into, V::answerType(V::type(a)), answer);
    return true;
}

// A text on the left that may be added to in place: one-byte characters, no NUL byte, not empty
// (an empty one gives its set to no answer).
bool extendable(const CKLVariant& v)
{
    return V::plainText(v) && V::length(*V::text(v)) > 0;
}

CKLVariant variantOperator(uint8_t op, const CKLVariant& a, const CKLVariant& b)
{
    switch (op) {
    case SC_MUL: return a * b;
    case SC_DIV: return a / b;
    case SC_MOD: return a % b;
    case SC_ADD: return a + b;
    case SC_SUB: return a - b;
    case SC_BIT_AND: return a & b;
    case SC_BIT_XOR: return a ^ b;
    case SC_BIT_OR: return a | b;
    case SC_SHL: return a << b;
    default: return a >> b;
    }
}

bool ordered(uint8_t op, int compared)
{
    switch (op) {
    case SC_LT: return compared < 0;
    case SC_GT: return compared > 0;
    case SC_LE: return compared < 1;
    case SC_GE: return compared >= 0;
    case SC_EQ: return compared == 0;
    default: return compared != 0;
    }
}

} // namespace

namespace KLScriptOperators {

void appendPiece(CKLString& text, const CKLVariant& piece)
{
    const CKLVariant& held = V::target(piece);
    if (V::plainText(held)) {
        const CKLString& from = *V::text(held);
        text.Append(V::bytes(from), V::length(from));
        return;
    }
    if (V::isInteger(V::type(held))) {
        // An integer's text is its decimal digits, as its kind reads it.
        char digits[24];
        Kind kind;
        V::integerKind(V::type(held), kind);
        const int64_t value = V::integer64(held);
        const char* end = kind.isSigned ? std::to_chars(digits, digits + sizeof digits, value).ptr
                                        : std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(value)).ptr;
        text.Append(digits, static_cast<int>(end - digits));
        return;
    }
    CKLString from = piece.ToString(nullptr);
    const char* bytes = from;
    text.Append(bytes, static_cast<int>(strnlen(bytes, static_cast<size_t>(from.GetLength()))));
}

void binary(uint8_t op, const CKLVariant& a, const CKLVariant& b, CKLVariant& into)
{
    const CKLVariant& left = V::target(a);
    if (integers(op, left, V::target(b), into))
        return;
    if (op == SC_ADD && extendable(left)) {
        V::setText(into, *V::text(left));
        appendPiece(*V::text(into), b);
        return;
    }
    CKLVariant answer = variantOperator(op, a, b);
    V::take(into, answer);
}

void binaryInPlace(uint8_t op, CKLVariant& a, const CKLVariant& b)
{
    // Both operands are read before the answer goes into `a`.
    if (integers(op, V::target(a), V::target(b), a))
        return;
    if (op == SC_ADD && &V::target(a) == &a && extendable(a)) {
        appendPiece(*V::text(a), b);
        a.SetModify(true);
        return;
    }
    CKLVariant answer;
    binary(op, a, b, answer);
    V::take(a, answer);
}

bool test(uint8_t op, const CKLVariant& a, const CKLVariant& b)
{
    if (op == SC_AND)
        return a && b;
    if (op == SC_OR)
        return a || b;
    const CKLVariant& left = V::target(a);
    const CKLVariant& right = V::target(b);
    Kind kind;
    if (V::integerKind(V::type(left), kind) && V::isInteger(V::type(right)))
        return integerTest(op, V::integer64(left), kind.normal(V::integer64(right)), kind.isSigned);
    if (V::type(left) == KL_VT_STRING && V::plainText(right))
        return ordered(op, V::text(left)->Compare(*V::text(right)));
    switch (op) {
    case SC_LT: return a < b;
    case SC_GT: return a > b;
    case SC_LE: return a <= b;
    case SC_GE: return a >= b;
    case SC_EQ: return a == b;
    default: return a != b;
    }
}

} // namespace KLScriptOperators
